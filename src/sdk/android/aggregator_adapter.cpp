/*
 * Passes the calls of scripts to the aggregator plug-in and turns the plug-in's events back into
 * named callbacks, for eight channels that differ only by their row in a table. `Init` makes the
 * adapter the plug-in's listener, and `InitSDK` then starts the plug-in, either at once or after
 * the player has accepted the privacy terms. Results go out through `ForAllCallback` under the
 * command's name, with "result" telling success from failure.
 */
#include "sdk/android/aggregator_adapter.h"

#include "core/app/app_const.h"
#include "platform/base/text.h"
#include "platform/engine/application.h"
#include "platform/engine/preferences.h"

namespace quorlen {
namespace {

// A row gives only what departs from the defaults, so most end after the two names. Adapters keep
// a reference to their row, which therefore has to live as long as they do. The size is also part
// of the return type of `Channels`, so another row means changing it there too.
constexpr std::array<AggregatorChannel, 8> kChannels{{
    {"SDK.TaviroGame.TaviroQuickGameSDK", "[QuickGameSDK]", true, true},
    {"SDK.VarnholtGame.VarnholtQuickGameSDK", "[QuickGameSDK]"},
    {"SDK.LorvikQuickGame.LorvikQuickGameGameSDK", "[LorvikQuickGameSDK]", false, false, "LorvikQuickGameSDK"},
    {"SDK.PashtiQuickGame.PashtiQuickGameSDK", "[PashtiQuickGameSDK]"},
    {"SDK.NimbreQuickGame.NimbreQuickGameSDK", "[NimbreQuickGameSDK]", true},
    {"SDK.GorlanQuickGame.GorlanQuickGameSDK", "[GorlanQuickGameSDK]", true},
    {"SDK.TaviroDouYinGame.TaviroQuickDouYinGameSDK", "[TaviroQuickDouYinGameSDK]"},
    {"SDK.Taviro6281QuickGame.Taviro6281QuickGameSDK", "[Taviro6281QuickGame]"},
}};

AggregatorPlugin& Plugin() { return AggregatorPlugin::Instance(); }

// The agency's id is part of the key: with id 12 it is "privacy12", and consent given under one id
// does not count under another.
std::string ConsentPreference() { return "privacy" + std::to_string(AppConst::GameAgencyId); }

AggregatorRole PayingRole(const SDKParams& args) {
  return {.serverName = args.Text("serverName"),
          .serverId = args.Text("serverID"),
          .roleName = args.Text("gameRoleName"),
          .roleId = args.Text("gameRoleID"),
          .balance = args.Text("gameRoleBalance"),
          .vipLevel = args.Text("vipLevel"),
          .roleLevel = args.Text("gameRoleLevel"),
          .partyName = args.Text("partyName"),
          .creationTime = args.Text("roleCreateTime")};
}

// Reports of a role carry its power, which a payment leaves out. The fields that scripts have no
// parameter for are set to empty texts.
AggregatorRole ReportedRole(const SDKParams& args) {
  AggregatorRole role = PayingRole(args);
  role.power = args.Text("gameRolePower");
  role.gender = role.partyId = role.professionId = role.profession = "";
  role.partyRoleId = role.partyRoleName = role.friendList = "";
  return role;
}

AggregatorOrder Order(const SDKParams& args) {
  AggregatorOrder order{.goodsId = args.Text("goodsID"),
                        .goodsName = args.Text("goodsName"),
                        .goodsDescription = args.Text("goodsDesc"),
                        .quantifier = args.Text("quantifier"),
                        .cpOrderId = args.Text("cpOrderID"),
                        .extras = args.Text("extrasParams")};
  // The amount is taken as it is given, not worked out from the price and the count.
  order.amount = args.Parse<double>("amount");
  order.count = args.Parse<int>("count");
  order.price = args.Parse<double>("price");
  return order;
}

void LogPayment(std::string_view label, const AggregatorPayment& pay) {
  Log::Info("{}{} ----cpOrderId----  {} ----extraParam--- {}", label, pay.orderId, pay.cpOrderId, pay.extra);
}

SDKResult LoggedIn(const AggregatorUser& user) { return {{"result", true}, {"token", user.token}, {"uid", user.uid}}; }

}  // namespace

const std::array<AggregatorChannel, 8>& AggregatorAdapter::Channels() { return kChannels; }

void AggregatorAdapter::Init() {
  Log::Info("-------------SDK初始化-{}--QX-----", _channel.asksForConsent ? "库" : "");
  // This has to come before `InitSDK`, or the plug-in's answers would not reach this adapter.
  Plugin().SetListener(this);
}

void AggregatorAdapter::InitSDK() {
  if (!_channel.asksForConsent) return Plugin().Init();
  Log::Info("-------------正式调用SDK初始化--接口-QX-----");
  ShowPrivace();
}

// Guards the three consent methods: on a channel without the privacy step they throw before they
// touch the preference or the plug-in.
void AggregatorAdapter::RequireConsentGate() const {
  if (!_channel.asksForConsent) throw NotImplementedError();
}

void AggregatorAdapter::ShowPrivace() {
  RequireConsentGate();
  Log::Info("先拉隐私-----------------");
  // Any stored value but 1 shows the terms, and the plug-in then waits for `onPrivaceAgree` to
  // start it.
  Preferences::GetInt(ConsentPreference()) == 1 ? Plugin().Init() : Plugin().ShowPrivacy();
}

void AggregatorAdapter::onPrivaceAgree() {
  RequireConsentGate();
  Log::Info("隐私同意了-----------------");
  // Remembered so that the next `InitSDK` starts the plug-in without asking.
  Preferences::SetInt(ConsentPreference(), 1);
  Plugin().Init();
}

// Stores nothing, so the terms come up again the next time the game starts.
void AggregatorAdapter::onPrivaceRefuse() {
  RequireConsentGate();
  Log::Info("隐私不同意-----------------");
  Application::Quit();
}

void AggregatorAdapter::Uninit() {
  // The answer is only logged; `Exit` is called either way, and the game itself ends in
  // `onExitSuccess`.
  Log::Info("---是否有对话框--{}", BoolText(Plugin().HasExitDialog()));
  Plugin().Exit();
}

void AggregatorAdapter::Pay(const SDKParams& args) { Plugin().Pay(Order(args), PayingRole(args)); }
void AggregatorAdapter::SendCreateRole(const SDKParams& args) { Plugin().CreateRole(ReportedRole(args)); }
void AggregatorAdapter::SendLoginRole(const SDKParams& args) { Plugin().EnterGame(ReportedRole(args)); }
void AggregatorAdapter::SendUpLevelRole(const SDKParams& args) { Plugin().UpdateRole(ReportedRole(args)); }

void AggregatorAdapter::onInitSuccess() {
  Log::Info("onInitSuccess---QX------------");
  ReportInitialised("InitSDK");
}

void AggregatorAdapter::onInitFailed(const std::string& error) {
  Log::Info("onInitFailed------QX---------{}", error);
  // The names given to `ForAllCallback` in this class are also texts in `kAggregatorCommands`;
  // change them together, or scripts that wait for the constant hear nothing.
  ForAllCallback("InitSDK", {{"result", false}, {"error", error}});
}

void AggregatorAdapter::onLoginSuccess(const AggregatorUser& user) {
  Log::Info("onLoginSuccess-------QX--------");
  ForAllCallback("Login", LoggedIn(user));
}

void AggregatorAdapter::onSwitchAccountSuccess(const AggregatorUser& user) {
  Log::Info("onSwitchAccountSuccess---QX-----------");
  ForAllCallback("SwitchAccount", LoggedIn(user));
}

void AggregatorAdapter::onLoginFailed(const std::string& error) {
  // Channels without `logsLoginError` keep the text out of the log, but the callback gets it on
  // all of them.
  Log::Info("onLoginFailed-------QX--------{}", _channel.logsLoginError ? error : "");
  ForAllCallback("Login", {{"result", false}, {"error", error}});
}

void AggregatorAdapter::onLogoutSuccess() {
  Log::Info("onLogoutSuccess---QX----------");
  // "error" carries a message on success too, so a script has to go by "result".
  ForAllCallback("Logout", {{"result", true}, {"error", "注销成功"}});
}

void AggregatorAdapter::onPaySuccess(const AggregatorPayment& pay) {
  LogPayment("onPaySuccess-----QX-----orderId-----", pay);
  // The order's ids go to the log alone; scripts learn only that the payment succeeded.
  ForAllCallback("Pay", {{"result", true}});
}

void AggregatorAdapter::onPayFailed(const AggregatorPayment& pay) {
  LogPayment("onPayFailed------QX----orderId-----", pay);
  ForAllCallback("Pay", {{"result", false}, {"error", "支付失败"}});
}

void AggregatorAdapter::onPayCancel(const AggregatorPayment& pay) {
  LogPayment("onPayCancel----------orderId-----", pay);
}

void AggregatorAdapter::onExitSuccess() {
  Log::Info("onExitSuccess-------QX--------");
  Plugin().ExitGame();
}

}  // namespace quorlen
