/*
 * Tests the adapters that pass Lua's SDK calls to static Java methods, one contract for each
 * agency. A recording bridge writes every call down as text, while replies are posted by hand to
 * the adapter's name, as the Java side would do. Most tests start an agency, compare the recorded
 * call for a Lua operation, then post replies and compare the events Lua hears. Argument order and
 * type matter as much as the values, since Java picks its method by them.
 */
#include "core/startup/app_startup.h"
#include "platform/base/text.h"
#include "platform/device/java_bridge.h"
#include "sdk/channel_test.h"

namespace quorlen {
namespace {

// Writes a call as "method(text #int null)".
struct RecordingJava final : JavaBridge {
  JavaValue CallStatic(const std::string& className, const std::string& method,
                       const std::vector<JavaValue>& arguments) override {
    lastClass = className;
    std::string list;
    // The kind of each value stays visible: 7 is a text and #7 an int, so a wrong type fails the
    // comparison even when the digits agree. Whatever is no text, int or bool is written as null.
    for (const JavaValue& value : arguments) {
      const auto* text = std::get_if<std::string>(&value);
      const auto* integer = std::get_if<int32_t>(&value);
      const auto* flag = std::get_if<bool>(&value);
      list += ' ' + (text ? *text : integer ? fmt::format("#{}", *integer) : flag ? fmt::format("{}", *flag) : "null");
    }
    calls += fmt::format("{}({})", method, Trim(list));
    return false;
  }
  std::string lastClass, calls;
};

struct JavaChannels : ChannelTest {
  JavaChannels() { JavaBridge::current = java; }

  // Takes the record as well as returning it, so each check sees only the calls since the last
  // one. Without a script it just fetches, or throws away, what a start has caused.
  std::string Calls(std::string_view script = "") {
    Lua(script);
    return std::exchange(java->calls, {});
  }
  // Posts to the name that the current adapter gives itself, so a reply only arrives if that name
  // is really registered. The frames deliver it before the events are read.
  std::string Reply(std::string_view reply, const std::string& text) {
    JavaBridge::PostMessage(LuaText("return sdk.name"), std::string(reply), text);
    Frames();
    return Heard();
  }

  // Expects these arguments, by key: "#key" is an int, and "=key" an integer written back as text.
  void ExpectArguments(std::string_view operation, std::string_view method, std::string_view keys) {
    std::string values, expected;
    // For "#type roleId =createTime" the script passes ' 001', '<roleId>' and ' 002', and "#1
    // <roleId> 2" is expected. The blank and the zeros prove that an integer was parsed and not
    // copied. The number advances only in the expected text, after the script's value has used it.
    for (int number = 1; const std::string& word : Split(keys, ' ')) {
      const bool integer = word[0] == '#' || word[0] == '=';
      const std::string key = word.substr(integer);
      const std::string text = key.starts_with("sign") ? "SECRET" + key : "<" + key + ">";
      values += fmt::format("{} = '{}', ", key, integer ? fmt::format(" 00{}", number) : text);
      expected += ' ' + (!integer ? text : fmt::format("{}{}", word[0] == '#' ? "#" : "", number++));
    }
    EXPECT_EQ(Calls(fmt::format("sdk:{}(params{{{}}})", operation, values)),
              fmt::format("{}({})", method, Trim(expected)));
  }

  const std::shared_ptr<RecordingJava> java = std::make_shared<RecordingJava>();
};

TEST_F(JavaChannels, EachSpeaksItsOwnContract) {
  const char* ulvanePay =
      "extInfo productId productName productDesc productCount productPrice currencyName exchangeRate roleId roleName "
      "serverId serverName";
  const char* ulvaneRole =
      "#type roleId roleName roleLevel serverId serverName balance partyId partyName vipLevel rolePower reincarnation "
      "profession";
  // Each row holds one agency's contract: its Java package, the calls of a plain session, the
  // names of replies and of the events they cause, and the argument keys in the order Java
  // expects. Names differ in small ways, such as logout and logOut, and have to match exactly.
  const struct {
    int agency;
    const char *javaClass, *calls, *initReply, *initApi, *loginReply, *logoutApi, *pay, *roleMethod, *role;
  } channels[] = {
      {3, "com.varnholtgm.hvpx", "initUJSDK()login()logout()", "onInitSDKSucc", "initUJSDK", "onLogin", "logout",
       ulvanePay, "upRoleInfo", ulvaneRole},
      {26, "com.varnholtgm.vmtq", "init6281SDK()login()logout()gameExit()", "onInitSDKSucc", "init6281SDK", "onLogin",
       "logout", ulvanePay, "upRoleInfo", ulvaneRole},
      {12, "com.varnholtgm.vmtqsdk_ulvane", "initSDK()login()logout()", "onInitSDKSucc", "initSDK", "onLogin", "logout",
       "productId productName productDesc productPrice productCount coinNum ratio currencyName serverId serverName "
       "roleId roleName roleLevel vipLevel =orderAddTime callBack payNotifyUrl extInfo",
       "upRoleInfo",
       "#type serverId serverName roleId roleName coinNum roleLevel vipLevel =createTime =updateTime gender "
       "occupationId occupation rolePower partyId partyName partyMasterId partyMasterName extInfo"},
      {29, "com.varnholtgm.vmtqsdk_monvel", "initSDK()login()logout()exit()", "onInitSDKSucc", "initSDK", "onLogin",
       "logout",
       "appId =orderAddTime serverId serverName roleId roleName productId productName cpOrderNumber productDesc "
       "productPrice extInfo signInfo",
       "upRoleInfo",
       "#type appId serverId serverName roleId roleName roleLevel coinNum vipLevel partyName reincarnation rolePower "
       "occupation gender requestTime signInfo"},
      {11, "com.varnholtgm.vmtq", "login()logOut()", "onInitSDK", "initTQSDK", "onLoginSucc", "logOut",
       "productPrice roleId roleName productId productDesc #rolePower #vipLevel #reincarnation serverId serverName "
       "#roleLevel extInfo",
       "upDateRoleInfo",
       "#type serverId serverName roleId roleName #professionId profession gender #roleLevel #rolePower #vipLevel "
       "#reincarnation #currencyId currencyName #balanceNum extInfo"},
      {14, "com.varnholtgm.pashtisdk_taviro", "initPXSDK()login()logOut()", "onInitSDK", "initPXSDK", "onLoginSucc",
       "logOut", "productName productDesc #amount serverName serverId roleName roleId extInfo", "upDateRoleInfo",
       "serverName serverId roleName roleId roleLevel rolePower"},
      {7, "com.velarun.ostrelo", "login()logOut()", "onInitSDK", "initYNSDK", "onLoginSucc", "logOut",
       "productId orderId orderInfo orderPrice serverId roleId extInfo", "upRoleInfo", "#eventType"},
  };
  for (const auto& c : channels) {
    SCOPED_TRACE(c.agency);
    Start(c.agency);
    // Channels 11 and 7 report success at the start without calling Java, which is why their rows
    // list no init call. They still accept an init reply later.
    EXPECT_EQ(Heard(), c.agency == 11  ? "initTQSDK result=true resultMsg=Tazmirsdk初始化成功"
                       : c.agency == 7 ? "initYNSDK result=true resultMsg=越南sdk初始化成功"
                                       : "");
    // An empty creation report must cause no Java call, so nothing for it appears in the rows.
    // Uninit shows only for the two channels that have an exit method.
    EXPECT_EQ(Calls("sdk:Login() sdk:Logout() sdk:Uninit() sdk:SendCreateRole(params{})"), c.calls);
    EXPECT_EQ(java->lastClass, std::string(c.javaClass) + ".MainActivity");
    ExpectArguments("Pay", "pay", c.pay);
    ExpectArguments("ShowPage", "pay", c.pay);
    ExpectArguments("UpRoleInfo", c.roleMethod, c.role);

    // An init message is passed on whole, even with a bar in it, while a login reply is split at
    // the bars.
    EXPECT_EQ(Reply(c.initReply, "a|b"), fmt::format("{} result=true resultMsg=a|b", c.initApi));
    EXPECT_EQ(Reply(c.loginReply, "u|SECRET|more"),
              fmt::format("login result=true uid=u token=SECRET{}", c.agency == 11 ? " platfoemtype=1" : ""));
    // Without a bar there is no uid, so the login fails, and the unsplit text is not repeated in
    // the event.
    EXPECT_EQ(Reply(c.loginReply, "SECRET"), "login result=false");
    EXPECT_EQ(Reply("onPaySuccess", "{p}"), "pay result=true resultMsg={p}");
    // The event carries the channel's own name for logging out, not the name of the reply.
    EXPECT_EQ(Reply("onLogout", ""), fmt::format("{} result=true", c.logoutApi));
    Lua("fails('not implemented', sdk.ShowPrivace, sdk)");
    EXPECT_THAT(TakeErrors(), testing::Not(Contains(HasSubstr("no receiver"))));
  }
}

// A second start leaves the first adapter in place, under the same name; the answers are for the one that asks.
TEST_F(JavaChannels, AnAdapterMadeAnewTakesTheReplies) {
  // The agency is set by hand because Init has to run twice with different listeners. The prefix
  // "again" tells which one was called, and the first must stay silent.
  AppConst::GameAgencyId = 3;
  Lua(R"(
    Client.GameSDK.Init(listen)
    Client.GameSDK.Init(function(api) heard[#heard + 1] = "again " .. api end))");
  JavaBridge::PostMessage("UlvaneGameSDK", "onLogout", "");
  Frames();
  EXPECT_EQ(Heard(), "again logout");
  // Whatever the double start logged is taken here without being examined.
  TakeErrors();
}

TEST_F(JavaChannels, ABadIntegerStopsTheCallAndAMissingTextIsNull) {
  Start(29);
  // Drops the init call, so the empty text below proves that neither failing payment reached Java.
  Calls();
  // A value counts only if it is a text: the number 7 is treated as missing, and "x" fails to
  // parse. An integer has no null to fall back on, so either case stops the call.
  EXPECT_EQ(Calls(R"(
    fails("is missing", sdk.Pay, sdk, params{orderAddTime = 7})
    fails("format", sdk.Pay, sdk, params{orderAddTime = "x"}))"),
            "");
  // A text may be missing and then becomes null; roleId = 5 is a number and goes the same way.
  EXPECT_EQ(Calls("sdk:Pay(params{orderAddTime = '7', appId = 'a', roleId = 5, signInfo = 'SECRET'})"),
            "pay(a 7 null null null null null null null null null null SECRET)");
  // The log names the signature but leaves its value out, although Java received it. Absent texts
  // are logged as empty.
  EXPECT_EQ(TakeLines().back(),
            "支付调用---Monvel------==addTime=7  appId a  serverId   serverName   roleId   roleName   productId "
            "  productName   cpOrderNumber   productDesc   price   extension   signInfo ");
}

TEST_F(JavaChannels, UCStartsOnceAndTakesOverTheQuit) {
  // The game id has to be set before the start, which already sends it to Java.
  Settings().UCGameId = 77;
  Start(1);
  const std::string init = "initUCSDK(#77 #1 false true true true)";
  EXPECT_EQ(Calls(), init);
  EXPECT_EQ(Reply("InitSdkSucc", "ok"), "initUCSDK result=true");
  // Once Java has confirmed the start, another Init makes no call but still reports success, so a
  // caller waiting for the event is not left hanging.
  EXPECT_EQ(Calls("sdk:Init()"), "");
  EXPECT_EQ(Heard(), "initUCSDK result=true");
  // This channel passes the whole reply on as the sid, without splitting it at the bar.
  EXPECT_EQ(Reply("LoginSucc", "SECRET|1"), "login result=true sid=SECRET|1");
  // The amount is sent twice because the Java method takes it in two places.
  ExpectArguments("Pay", "pay", "accountId cpOrderId amount amount notifyUrl signType sign");
  EXPECT_EQ(Reply("onCreateOrderSucc", "o"), "createOrder orderInfo=o");
  EXPECT_EQ(Reply("onShowPageResult", "m"), "showPage message=m");

  AppStartup::QuitGame();
  // Quitting first asks Java, which may show a dialog, so the application must not be ending yet.
  // A cancelled exit leaves the SDK started; a successful one clears that state, and the next Init
  // calls Java again.
  EXPECT_EQ(Calls(), "exitGameSDK()");
  EXPECT_FALSE(Application::IsQuitPending());
  EXPECT_EQ(Reply("ExitGameCanceled", "no"), "exitGameSDK result=false message=no");
  EXPECT_EQ(Reply("ExitGameSucc", ""), "exitGameSDK result=true");
  EXPECT_EQ(Calls("sdk:Init()"), init);
}

TEST_F(JavaChannels, ZevraNeedsEveryKey) {
  Start(2);
  EXPECT_EQ(Calls(), "InitSDK(false)");
  // The three role reports share one list of keys but go to Java methods of their own names.
  ExpectArguments("Pay", "Pay",
                  "productId uid roleId roleName vipLv balance currency roleLv serverId serverName gamecno channel "
                  "extraData");
  for (const char* report : {"SendCreateRole", "SendLoginRole", "SendUpLevelRole"}) {
    ExpectArguments(report, report,
                    "uid roleId roleName serverId serverName roleLv vipLv power currency balance roleCreateTime");
  }
  // Here a missing text is an error, unlike the channels that send null. Permissions must be a
  // plain list of texts: a single text, a list with a number in it and a table with named keys are
  // all refused before Java is called.
  EXPECT_EQ(Calls(R"(
    fails("was not found", sdk.Pay, sdk, params{productId = "p"})
    for _, perms in ipairs{"a", {"a", 1}, {x = "a"}} do
      fails("not a list of texts", sdk.RequestPermissions, sdk, params{perms = perms})
    end
    sdk:RequestPermissions(params{perms = {"a", "b"}}))"),
            "RequestPermissions(a b)");
  EXPECT_EQ(Reply("LoginSucc", "u|9|SECRET"), "Login result=true uid=u time=9 vsing=SECRET");
  // This login needs three parts, so a reply with uid and token alone fails.
  EXPECT_EQ(Reply("LoginSucc", "u|SECRET"), "Login result=false");
}

// These adapters have no Java side: their calls end in log lines, though channel 25 still turns a
// posted reply into an event. The exact lines are compared because they are all there is to see.
TEST_F(JavaChannels, AdaptersWithoutAnSdkOnlyLog) {
  Start(25);
  EXPECT_EQ(TakeLines().back(), "抖音sdk的初始化调用  False");
  EXPECT_EQ(Reply("InitSuccess", ""), "InitSDK result=true error=初始化成功");
  Lua("sdk:ShowPage(params{}) fails('not implemented', sdk.Uninit, sdk)");
  EXPECT_EQ(TakeLines().back(), "抖音sdk的DoPay调用  ");

  Start(18);
  // The link call needs a balance as well, and fails until one is set. InitPay is handed Lua's own
  // error function, so calling that callback would raise an error. The player id 3000000000 is
  // above 2147483647 and must come through without wrapping in 32 bits.
  Lua(R"(
    local link = params{idpState = "true", providerType = "3", gameRoleLevel = "1"}
    fails("gameRoleBalance", sdk.AccountConnectOrDisConnectIDP, sdk, link)
    link:Set("gameRoleBalance", "2")
    sdk:AccountConnectOrDisConnectIDP(link)
    sdk:Login()
    sdk:ShowPage(params{marketPid = "m", iapPayload = "p"})
    sdk:InitPay(error)
    sdk:ShowConflictSelect(params{idpBindPlayerId = "3000000000", gameRoleLevel = "1", gameRoleBalance = "2",
                                  curServerId = "4"})
    sdk:DisplayPopups(params{isDisplayPopups = "false"})
    fails("not implemented", sdk.Uninit, sdk))");
  // These lines are logged as errors although nothing failed, so they have to be taken from the
  // error list and in this order.
  EXPECT_THAT(TakeErrors(), ElementsAre("3   idp联动的绑定和解绑-------------True", "韩国sdk登录接口调用-----------",
                                        "=支付初始化---具体某一个档位==marketPid===    m",
                                        "=支付初始化---具体某一个档位==iapPayload===    p"));
  EXPECT_THAT(TakeLines(), testing::IsSupersetOf({"idp关联冲突了---QX----1------playerid------hanguo-----3000000000",
                                                  "-------韩国sdk弹窗接口-------------2------------False"}));
  // Neither an event nor a Java call may have come from any of this.
  EXPECT_EQ(Heard() + Calls(), "");
}

}  // namespace
}  // namespace quorlen
