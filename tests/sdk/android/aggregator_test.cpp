#include "platform/device/aggregator_plugin.h"
#include "platform/engine/preferences.h"
#include "sdk/channel_test.h"

namespace quorlen {
namespace {

// Only calls without a reply of their own, and those that carry a role, are written to "calls";
// the others show through the results they cause. The role and order are overwritten by each call,
// so they hold the latest one.
struct StandInPlugin final : AggregatorPlugin {
  void SetListener(Ref<AggregatorListener> given) override { listener = given; }
  void Init() override { listener->onInitSuccess(); }
  void ShowPrivacy() override { calls += "privacy "; }
  void Login() override { listener->onLoginSuccess({"u1", "name", "SECRET"}); }
  void Logout() override { listener->onLogoutSuccess(); }
  void CreateRole(const AggregatorRole& given) override { Report("create ", given); }
  void EnterGame(const AggregatorRole& given) override { Report("enter ", given); }
  void UpdateRole(const AggregatorRole& given) override { Report("update ", given); }
  void Pay(const AggregatorOrder& givenOrder, const AggregatorRole& givenRole) override {
    order = givenOrder;
    Report("pay ", givenRole);
    listener->onPaySuccess({});
  }
  bool HasExitDialog() override { return true; }
  void Exit() override { listener->onExitSuccess(); }
  void ExitGame() override { calls += "exit "; }

  void Report(const char* call, const AggregatorRole& given) {
    calls += call;
    role = given;
  }

  Ref<AggregatorListener> listener;
  std::string calls;
  AggregatorRole role;
  AggregatorOrder order;
};

// Writes an unset field as "null" and an empty one as nothing, because the two mean different
// things to the plug-in.
std::string Join(std::initializer_list<std::optional<std::string>> texts) {
  std::string joined;
  for (const auto& text : texts) joined += text.value_or("null") + ',';
  return joined;
}

struct Aggregator : ChannelTest {
  Aggregator() { AggregatorPlugin::Install(plugin); }
  const std::shared_ptr<StandInPlugin> plugin = std::make_shared<StandInPlugin>();
};

TEST_F(Aggregator, ASessionRunsOnEveryChannel) {
  // Channel 4 has a consent gate. With the consent already stored, its session runs like the
  // others; otherwise it would ask first and InitSDK would give no result yet.
  Preferences::SetInt("privacy4", 1);
  for (const int agency : {4, 6, 9, 13, 15, 16, 24, 27}) {
    SCOPED_TRACE(agency);
    Start(agency);
    EXPECT_EQ(Heard(), "");
    Lua("sdk:InitSDK() sdk:Login() sdk:Pay(params{amount = '6', count = '1', price = '6'}) sdk:Logout() sdk:Uninit()");
    EXPECT_EQ(Heard(),
              "InitSDK result=true error=初始化成功; Login result=true token=SECRET uid=u1; Pay result=true; "
              "Logout result=true error=注销成功");
    // Uninit ends in ExitGame, not Exit, although the plug-in claims a dialog of its own. The
    // exchange empties the record for the next agency.
    EXPECT_EQ(std::exchange(plugin->calls, {}), "pay exit ");

    plugin->listener->onSwitchAccountSuccess({"u2", "name", "SECRET2"});
    // These arrive unasked, as when a player switches accounts inside the plug-in. The cancelled
    // and the failed payment together give a single Pay result.
    plugin->listener->onPayCancel({});
    plugin->listener->onPayFailed({});
    plugin->listener->onLoginFailed("why");
    EXPECT_EQ(Heard(),
              "SwitchAccount result=true token=SECRET2 uid=u2; Pay result=false error=支付失败; "
              "Login result=false error=why");
    // Only these three channels also log the reason for a failed login.
    EXPECT_EQ(TakeLines().back().ends_with("why"), agency == 4 || agency == 15 || agency == 16);
    if (agency != 4) Lua("fails('not implemented', sdk.ShowPrivace, sdk)");
  }
}

TEST_F(Aggregator, RecordsAreFilledByKey) {
  Start(6);
  // The level is a number, not a text, so it must arrive as null. The four role reports reach the
  // plug-in as three calls.
  Lua(R"(
    args = params{gameRoleBalance = "bal", gameRoleID = "rid", gameRoleLevel = 12, gameRoleName = "rn", partyName = "pn",
                  serverID = "sid", serverName = "sn", vipLevel = "vip", roleCreateTime = "ct", gameRolePower = "pow",
                  goodsID = "gid", goodsName = "gn", goodsDesc = "gd", quantifier = "q", cpOrderID = "cp",
                  extrasParams = "x", amount = "19.5", count = "3", price = "6.5"}
    sdk:SendCreateRole(args) sdk:SendLoginRole(args) sdk:SendUpLevelRole(args) sdk:UpRoleInfo(args))");
  const AggregatorRole& r = plugin->role;
  const auto role = [&] {
    return Join({r.balance, r.roleId, r.roleLevel, r.roleName, r.partyName, r.serverId, r.serverName, r.vipLevel,
                 r.creationTime, r.power, r.gender, r.friendList});
  };
  // Gender and friend list have no key of their own and are sent empty, not null.
  EXPECT_EQ(role(), "bal,rid,null,rn,pn,sid,sn,vip,ct,pow,,,");

  // ShowPage pays just as Pay does. The count 'one' fails to parse before the plug-in is reached,
  // so "pay" is recorded once and the order keeps the values of the first payment.
  Lua("sdk:ShowPage(args) args:Set('count', 'one') fails('format', sdk.Pay, sdk, args)");
  EXPECT_EQ(plugin->calls, "create enter update pay ");
  // A payment fills a fresh role and leaves power, gender and friend list unset.
  EXPECT_EQ(role(), "bal,rid,null,rn,pn,sid,sn,vip,ct,null,null,null,");
  const AggregatorOrder& o = plugin->order;
  EXPECT_EQ(Join({o.goodsId, o.goodsName, o.goodsDescription, o.quantifier, o.cpOrderId, o.callbackUrl, o.extras}),
            "gid,gn,gd,q,cp,null,x,");
  EXPECT_EQ(std::tuple(o.amount, o.count, o.price), std::tuple(19.5, 3, 6.5));
}

TEST_F(Aggregator, TheConsentGateAsksUntilThePlayerAgrees) {
  Start(43);
  Lua("sdk:InitSDK()");
  // Refusing quits the game and stores nothing, so the next InitSDK asks again. Initialisation
  // waits for the consent; once that is stored, the third InitSDK goes straight through, which is
  // why "privacy" is recorded only twice.
  plugin->listener->onPrivaceRefuse();
  EXPECT_TRUE(Application::IsQuitPending());
  EXPECT_FALSE(Preferences::HasKey("privacy43"));
  Lua("sdk:InitSDK()");
  EXPECT_EQ(Heard(), "");
  plugin->listener->onPrivaceAgree();
  EXPECT_EQ(Heard(), "InitSDK result=true error=初始化成功");
  EXPECT_EQ(Preferences::GetInt("privacy43"), 1);
  Lua("sdk:InitSDK()");
  EXPECT_EQ(Heard(), "InitSDK result=true error=初始化成功");
  EXPECT_EQ(plugin->calls, "privacy privacy ");
}

TEST_F(Aggregator, WithoutAPluginNothingSucceeds) {
  AggregatorPlugin::Install(nullptr);
  Start(4);
  Lua("sdk:InitSDK() sdk:Login() sdk:Pay(params{amount = '6', count = '1', price = '6'}) sdk:Logout()");
  EXPECT_EQ(AwaitResult(),
            "InitSDK result=false error=no aggregator plug-in is installed; "
            "Login result=false error=no aggregator plug-in is installed; Pay result=false error=支付失败");
  // A logout has no failure result to report, so it shows only in the log. The failed start must
  // not count as consent either.
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("cannot log out")));
  EXPECT_FALSE(Preferences::HasKey("privacy4"));
}

}  // namespace
}  // namespace quorlen
