/*
 * Pins down what scripts and channels rely on: which adapter each agency id creates, what the
 * constant sets are called and hold, how listeners are called while their list changes, and how
 * argument records store and parse values. The adapter test replaces the Java bridge with one that
 * answers nothing, so no runtime is needed. The others go through Lua, except the parsing test,
 * which builds a record directly.
 */
#include "platform/reflect/type_info.h"
#include "sdk/channel_test.h"
#include "sdk/core/game_sdk.h"
#include "sdk/core/sdk_base_behaviour.h"

namespace quorlen {
namespace {

using Contract = ChannelTest;

// Accepts a static call with whatever arguments it gets and returns an empty value, so adapters
// that talk to Java during Init can be created without a VM.
struct SilentJava final : JavaBridge {
  JavaValue CallStatic(const std::string&, const std::string&, const std::vector<JavaValue>&) override { return {}; }
};

TEST_F(Contract, EveryAgencyGetsItsAdapterOrTheErrorLine) {
  const struct {
    std::vector<int> ids;
    std::string adapter, object;
  } rows[] = {
      {{1}, "UCGame.UCGameSDK", "UCGameSDK"},
      {{2}, "ZevraGame.ZevraGameSDK", "[ZevraGameSDK]"},
      {{3}, "UlvaneGame.UlvaneGameSDK", "UlvaneGameSDK"},
      {{4, 43, 44}, "TaviroGame.TaviroQuickGameSDK", "[QuickGameSDK]"},
      {{5}, "QQGame.QQGameSDK", "[QQGameSDK]"},
      {{6}, "VarnholtGame.VarnholtQuickGameSDK", "[QuickGameSDK]"},
      {{7}, "YueNanGame.YueNanKXVAGameSDK", "YueNanGameKXVASDK"},
      {{9}, "LorvikQuickGame.LorvikQuickGameGameSDK", "[LorvikQuickGameSDK]"},
      {{10}, "SanLiuLingGame.SanLiuLingGameSDK", "[360GameSDK]"},
      {{11}, "TazmirGame.TazmirGameSDK", "TazmirGameSDK"},
      {{12}, "UlvaneYelmarGame.UlvaneYelmarGameSDK", "UJGameYelmarSdk"},
      {{13}, "PashtiQuickGame.PashtiQuickGameSDK", "[PashtiQuickGameSDK]"},
      {{14}, "PashtiSelfGame.PashtiSelfGameSDK", "PashtiSelfGameSDK"},
      {{15}, "NimbreQuickGame.NimbreQuickGameSDK", "[NimbreQuickGameSDK]"},
      {{16}, "GorlanQuickGame.GorlanQuickGameSDK", "[GorlanQuickGameSDK]"},
      {{18, 20}, "HanGuoGame.HanGuoGameSDK", "[HanGuoGameSDK]"},
      {{21, 23}, "TaviroPcGame.TaviroPcGameSDK", "New Object"},
      {{22}, "TaviroPCQQGame.TaviroPCQQGameSDK", "[TaviroPCQQGameSDK]"},
      {{24}, "TaviroDouYinGame.TaviroQuickDouYinGameSDK", "[TaviroQuickDouYinGameSDK]"},
      {{25}, "TaviroQuickDouYinGameTwo.TaviroQuickDouYinTwoGameSDK", "TaviroQuickDouYinTwoGameSDK"},
      {{26}, "Taviro6281Game.Taviro6281GameSDK", "Taviro6281GameSDK"},
      {{27}, "Taviro6281QuickGame.Taviro6281QuickGameSDK", "[Taviro6281QuickGame]"},
      {{29, 30, 31, 32, 33, 34, 35, 36, 42}, "DravikMonvelGame.MonvelGameSDK", "DV_MonvelSdk"},
      {{37}, "RusvanPCQQGame.RusvanPCQQGameSDK", "[RusvanPCQQGameSDK]"},
  };
  JavaBridge::current = std::make_shared<SilentJava>();
  // The range runs past both ends of the table and through its gaps, so ids such as -1, 0, 8, 17
  // and 45 must give the error line instead of an adapter.
  for (int id = -1; id <= 45; ++id) {
    SCOPED_TRACE(id);
    AppConst::GameAgencyId = id;
    // Init returns false here even for ids that do get an adapter, so success is judged by SDK()
    // and the log.
    EXPECT_FALSE(GameSDK::Init(nullptr));
    // Taken in each round, before the checks, so that an id's errors cannot be mistaken for those
    // of the next one.
    const std::vector<std::string> errors = TakeErrors();
    // The count is used as a yes or no; an id without a row leaves the search at the end of the
    // table.
    const auto row = std::ranges::find_if(rows, [&](const auto& r) { return std::ranges::count(r.ids, id); });
    const Ref<Behaviour> adapter = GameSDK::SDK().As<Behaviour>();
    if (row == std::end(rows)) {
      EXPECT_FALSE(adapter);
      EXPECT_THAT(errors, ElementsAre(fmt::format("{}---------sdk组件添加异常---------", id)));
      // Adding and removing a listener must not raise an error even when there is no adapter to
      // hold it.
      Lua("Client.GameSDK.AddListeener(listen) Client.GameSDK.RemoveListeener(listen)");
      continue;
    }
    EXPECT_EQ(TypeInfo::Of(*adapter).fullName, "SDK." + row->adapter);
    EXPECT_EQ(adapter->Name(), row->object);
    // Only ids 21 and 23 leave their object as New Object, and it is the only one that is not
    // kept.
    EXPECT_EQ(adapter->Owner().IsKept(), row->object != "New Object");
    EXPECT_THAT(TakeLines(), Contains(fmt::format("{}----添加SDK组件--------------", id)));
  }
}

// Scripts find each channel's apis and keys by the set's name. Some values come from the channel's own table.
TEST_F(Contract, EachChannelNamesItsConstantSets) {
  // Set before the constants are read: the GAME_ID row expects this 77 back, which shows that the
  // constant follows the setting.
  Settings().UCGameId = 77;
  // Values are compared letter for letter, so spellings such as vsing, platfoemtype and
  // upDateRoleInfo must stay exactly as they are.
  const struct {
    const char *set, *constant, *value;
  } rows[] = {
      {"UlvaneGameSDKConst", "MESSAGE_OBJ_NAME", "UlvaneGameSDK"},
      {"UlvaneGameSDKConst", "JAVA_CLASS_NAME", "com.varnholtgm.hvpx.MainActivity"},
      {"UlvaneGameSDKConst", "INIT", "initUJSDK"},
      {"UlvaneGameSDKConst", "UP_ROLE_INFO", "upRoleInfo"},
      {"UlvaneGameSDKConst", "EXCHANGE_RATE", "exchangeRate"},
      {"Taviro6281GameSDKConst", "INIT", "init6281SDK"},
      {"Taviro6281GameSDKConst", "GAMEEXIT", "gameExit"},
      {"Taviro6281GameSDKConst", "PROFESSION", "profession"},
      {"UlvaneYelmarGameSDKConst", "MESSAGE_OBJ_NAME", "UJGameYelmarSdk"},
      {"UlvaneYelmarGameSDKConst", "INIT", "initSDK"},
      {"UlvaneYelmarGameSDKConst", "EXIT", "exit"},
      {"MonvelGameSDKConst", "JAVA_CLASS_NAME", "com.varnholtgm.vmtqsdk_monvel.MainActivity"},
      {"MonvelGameSDKConst", "ROLE_CREATOR_TIME", "roleCreatorTime"},
      {"TazmirGameSDKConst", "INIT", "initTQSDK"},
      {"TazmirGameSDKConst", "LOGOUT", "logOut"},
      {"TazmirGameSDKConst", "UP_ROLE_INFO", "upDateRoleInfo"},
      {"TazmirGameSDKConst", "PLATFORMTYPE", "platfoemtype"},
      {"PashtiSelfGameSDKConst", "INIT", "initPXSDK"},
      {"PashtiSelfGameSDKConst", "PRODUCT_Name", "productName"},
      {"YueNanKXVAGameSDKConst", "MESSAGE_OBJ_NAME", "YueNanGameKXVASDK"},
      {"YueNanKXVAGameSDKConst", "INIT", "initYNSDK"},
      {"YueNanKXVAGameSDKConst", "EVENT_TYPE", "eventType"},
      {"UCCommandKey", "UNINIT", "exitGameSDK"},
      {"UCSDKParamKey", "JAVA_CLASS", "com.varnholte.ucsdk.ASUCGameSDK"},
      {"UCGameSDKConst", "GAME_ID", "77"},
      {"UCGameSDKConst", "ORIENTATION", "1"},
      {"UCSDKSettings", "SdkPermission", "true"},
      {"UCOrientation", "LANDSCAPE", "1"},
      {"ZevraGameSDKCommandKey", "HAS_EXIT_GAME_DIALOG", "HasExitGameDialog"},
      {"ZevraGameSDKParamKey", "VSIGN", "vsing"},
      {"ZevraGameSDKConst", "MESSAGE_OBJ_NAME", "[ZevraGameSDK]"},
      {"ZevraGameSDKConst", "DEBUG_MODE", "false"},
      {"TaviroQuickGameSDKCommandKey", "UNINIT", "ExitSDK"},
      {"VarnholtQuickGameSDKParamKey", "GOODS_AMOUNT", "amount"},
      {"LorvikQuickGameSDKResultKey", "VSIGN", "vsing"},
      {"PashtiQuickGameSDKCommandKey", "SWITCHACCOUNT", "SwitchAccount"},
      {"NimbreQuickGameSDKParamKey", "CP_ORDERID", "cpOrderID"},
      {"GorlanQuickGameSDKResultKey", "UID", "uid"},
      {"TaviroQuickDouYinGameSDKParamKey", "GOODS_DESC", "goodsDesc"},
      {"Taviro6281QuickGameSDKCommandKey", "PAY", "Pay"},
      {"TaviroQuickDouYinTwoGameSDKCommandKey", "UNINIT", "ExitSDK"},
      {"TaviroQuickDouYinTwoGameSDKParamKey", "AMOUNT_INCENT", "AmountInCent"},
      {"TaviroQuickDouYinTwoGameSDKResultKey", "TIME", "time"},
      {"HanGuoGameSDKConstKey", "IDPBINDORBOTBIND", "idpBindOrNotBind"},
      {"HanGuoGameSDKConstKey", "FIREBASEANALYTICSKEY", "firebaseanalyticskey"},
      {"QQGameSDKConstKey", "SNADBOX", "sandbox"},
      {"TaviroPCQQGameSDKConstKey", "GOODS_TOKEN_URL", "goodstokenurl"},
      {"RusvanPCQQGameSDKConstKey", "APP_ID", "appid"},
      {"SanLiuLingGameSDKConstKey", "PAY_STRPAYKEY", "strPayKey"},
      {"TaviroPcGameSDKCommandKey", "INIT", "InitSDK"},
      {"TaviroPcHFGameSDKCommandKey", "AUTH_KEY", "auth_key"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.set);
    // tostring lets a single text column cover whatever type a constant has, as with 77 and false.
    EXPECT_EQ(LuaText(fmt::format("return tostring(Client.{}.{})", row.set, row.constant)), row.value);
  }
  // The adapter's class name doubles the word Game, but its sets do not: the LorvikQuickGameSDK
  // prefix is the one that exists.
  EXPECT_EQ(LuaText("return tostring(Client.LorvikQuickGameGameSDKCommandKey)"), "nil");
}

TEST_F(Contract, ListenersAreCalledByPositionOnTheLiveList) {
  Start(25);
  // In the first report a removes itself, b slides into its place and is skipped, and the walk
  // goes on to both entries of c. Each c takes d out if present and appends it again, so d is
  // still reached: accd. Removing c drops one of its two entries, and b then runs, raises its
  // error and does not stop the others: bcd. Finally, breed appends itself on every call, so a
  // walk that chased the growing end would never return.
  Lua(R"(
    local calls
    local function named(name, action)
      return function() calls = calls .. name; if action then action() end end
    end
    local function report() calls = ""; sdk:InitSuccess(); return calls end
    local a, b, c, d
    d = named("d")
    a = named("a", function() sdk:RemoveListeener(a) end)
    b = named("b", function() error("broken listener") end)
    c = named("c", function() sdk:RemoveListeener(d); sdk:AddListeener(d) end)
    for _, listener in ipairs{a, b, c, c} do Client.GameSDK.AddListeener(listener) end
    sdk:AddListeener(nil)
    sdk:RemoveListeener(nil)
    assert(report() == "accd")
    Client.GameSDK.RemoveListeener(c)
    assert(report() == "bcd")
    sdk:RemoveListeener(b)

    local function breed() sdk:AddListeener(breed) end
    sdk:AddListeener(breed)
    report())");
  // Exactly one error, because b is skipped in the first report and removed before the last.
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("broken listener")));
}

TEST_F(Contract, RecordsAreOrderedDictionariesThatNeverConvert) {
  // Set replaces, so k, five, none and self make a Count of 4, the nil entry included. A default
  // also states the wanted type: the text "5" read with default 7 gives 7, not 5. A stored nil
  // satisfies a text default but not a number. A result is accepted where an SDKArgs is asked for,
  // but not where an SDKParams is. A nil key is tolerated only together with a default. Lua's
  // usual implementation assigns from right to left, so object is stored before result and comes
  // first in the key order.
  Lua(R"(
    local args = Client.SDKParams()
    args:Set("k", 1) args:Set("k", 2) args:Set("five", "5") args:Set("none", nil) args.self = args
    assert(args.Count == 4 and args.k == 2 and args:Get("self") == args and args:Get("missing") == nil)
    assert(args:Get("missing", "x") == "x" and args:Get("five", 7) == 7 and args:Get("k", 7) == 2)
    assert(args:Get("none", "x") == nil and args:Get("none", 7) == 7 and args:Get(nil, 7) == 7)
    assert(not pcall(args.Set, args, nil, 1) and not pcall(args.Get, args, nil))
    local result, other = Client.SDKResult(), Client.SDKResult()
    args.result, args.object = result, Client.SceneObject("kept")
    assert(args:Get("result", other) == result and args:Get("result", Client.SDKArgs()) == result)
    assert(args:Get("self", other) == other and args:Get("result", args) == args and args:Get("object", other) == other and args:Get("k", other) == other)
    assert(args:Get("object", Client.SceneObject("def")).name == "kept")
    fails("already", args.Add, args, "k", 3)
    assert(args:Remove("five") and not args:Remove("five"))
    local keys = ""
    for key in pairs(args) do keys = keys .. key .. " " end
    assert(keys == "k none self object result "))");
}

TEST(Records, NumbersAreParsedStrictly) {
  // Blanks around the text, a plus sign, leading zeros and any letter case of true are accepted.
  // 2147483648 is one more than a 32-bit int can hold.
  const SDKParams args{{"blanks", " +007 "}, {"real", "6.5"}, {"huge", "2147483648"}, {"nan", "nan"},
                       {"empty", ""},        {"number", 5},   {"flag", " tRUE "}};
  EXPECT_EQ(args.Parse<int>("blanks"), 7);
  EXPECT_EQ(args.Parse<double>("real"), 6.5);
  EXPECT_EQ(args.Parse<int64_t>("huge"), 2147483648);
  EXPECT_TRUE(args.Parse<bool>("flag"));
  // A fraction is not cut down to 6; it counts as badly formed, as do the empty text and nan.
  EXPECT_THROW(args.Parse<int>("real"), FormatError);
  EXPECT_THROW(args.Parse<int>("empty"), FormatError);
  EXPECT_THROW(args.Parse<double>("nan"), FormatError);
  EXPECT_THROW(args.Parse<bool>("real"), FormatError);
  // Well formed but too large is a separate error from badly formed.
  EXPECT_THROW(args.Parse<int>("huge"), OverflowError);
  // The entry exists but holds the number 5, not text, and Parse treats that as a missing
  // argument.
  EXPECT_THROW(args.Parse<int>("number"), MissingArgumentError);
}

}  // namespace
}  // namespace quorlen
