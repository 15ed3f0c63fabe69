/*
 * Stands in for the Korean channel by reading the parameters of its operations and writing log
 * lines. Values that may be absent go through `TextOf`, while numbers and booleans that the script
 * must supply go through `Parse`. The class keeps no state of its own between the calls, so none
 * of them depends on an earlier one.
 */
#include "sdk/android/hanguo_game_sdk.h"

#include "platform/base/text.h"

namespace quorlen {
namespace {

// A key that is absent or holds no text becomes an empty text, so the log line is still written.
std::string TextOf(const SDKParams& args, std::string_view key) { return args.Text(key).value_or(""); }

// Reads the values for the check alone and drops them: a key without an integer raises here.
void RequireIntegers(const SDKParams& args, std::initializer_list<std::string_view> keys) {
  for (const std::string_view key : keys) args.Parse<int>(key);
}

}  // namespace

void HanGuoGameSDK::Created() {
  Log::Info("HanGuoGameSDK Awake-----1");
  KeepAs("[HanGuoGameSDK]");
}

void HanGuoGameSDK::DoLogin() { Log::Error("韩国sdk登录接口调用-----------"); }
void HanGuoGameSDK::DoLogout() { Log::Error("韩国sdk登出接口DoLogout----------  "); }
void HanGuoGameSDK::DeleteAccount() { Log::Error("账号删除接口调用-------------"); }

void HanGuoGameSDK::DoPay(const SDKParams& args) {
  Log::Error("=支付初始化---具体某一个档位==marketPid===    {}", TextOf(args, "marketPid"));
  Log::Error("=支付初始化---具体某一个档位==iapPayload===    {}", TextOf(args, "iapPayload"));
}

void HanGuoGameSDK::AccountConnectOrDisConnectIDP(const SDKParams& args) {
  const bool state = args.Parse<bool>("idpState");
  const int provider = args.Parse<int>("providerType");
  // Checked before the log line, so a bad level or balance leaves no line even when the other two
  // values were good.
  RequireIntegers(args, {"gameRoleLevel", "gameRoleBalance"});
  Log::Error("{}   idp联动的绑定和解绑-------------{}", provider, BoolText(state));
}

void HanGuoGameSDK::ShowConflictSelect(const SDKParams& args) {
  // Read as 64 bits, unlike the level and the server id: 3000000000 is accepted here and would not
  // fit an int.
  const auto player = args.Parse<int64_t>("idpBindPlayerId");
  RequireIntegers(args, {"gameRoleLevel", "gameRoleBalance", "curServerId"});
  Log::Info("idp关联冲突了---QX----1------playerid------hanguo-----{}", player);
}

void HanGuoGameSDK::DisplayPopups(const SDKParams& args) {
  Log::Info("-------韩国sdk弹窗接口-------------2------------{}", BoolText(args.Parse<bool>("isDisplayPopups")));
}

void HanGuoGameSDK::UpdateShowPromotion() {
  Log::Info("-------韩国sdk游戏显示新消息页面---------长时间沉迷游戏，数据可能不会更新到最新强行更新----------------");
}

void HanGuoGameSDK::SetEngagementListener() { Log::Info("-------韩国sdk游戏UE事件相关接口-------------------------"); }

void HanGuoGameSDK::SetEngagementReady(const SDKParams& args) {
  Log::Info("------韩国sdk游戏UE事----------------curServerId---------{}", TextOf(args, "curServerId"));
}

void HanGuoGameSDK::GetRemotePush() { Log::Info("===============GetRemotePush===== QX============="); }
void HanGuoGameSDK::GetBadgeInfo() { Log::Info("示新消息页面 关闭的时候调用GetBadgeInfo红点刷新接口===1 QX==="); }

void HanGuoGameSDK::SendSFirebaseAnalyticsEvent(const SDKParams& args) {
  Log::Info("追踪键值 firebase   QX{}", TextOf(args, "firebaseanalyticskey"));
}

}  // namespace quorlen
