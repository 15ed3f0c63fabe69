#include "platform/reflect/type_info.h"
#include "sdk/channel_test.h"
#include "sdk/core/game_sdk.h"
#include "sdk/core/sdk_base_behaviour.h"

namespace quorlen {
namespace {

using Contract = ChannelTest;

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
  for (int id = -1; id <= 45; ++id) {
    SCOPED_TRACE(id);
    AppConst::GameAgencyId = id;
    EXPECT_FALSE(GameSDK::Init(nullptr));
    const std::vector<std::string> errors = TakeErrors();
    const auto row = std::ranges::find_if(rows, [&](const auto& r) { return std::ranges::count(r.ids, id); });
    const Ref<Behaviour> adapter = GameSDK::SDK().As<Behaviour>();
    if (row == std::end(rows)) {
      EXPECT_FALSE(adapter);
      EXPECT_THAT(errors, ElementsAre(fmt::format("{}---------sdk组件添加异常---------", id)));
      Lua("Client.GameSDK.AddListeener(listen) Client.GameSDK.RemoveListeener(listen)");
      continue;
    }
    EXPECT_EQ(TypeInfo::Of(*adapter).fullName, "SDK." + row->adapter);
    EXPECT_EQ(adapter->Name(), row->object);
    EXPECT_EQ(adapter->Owner().IsKept(), row->object != "New Object");
    EXPECT_THAT(TakeLines(), Contains(fmt::format("{}----添加SDK组件--------------", id)));
  }
}

TEST_F(Contract, ListenersAreCalledByPositionOnTheLiveList) {
  Start(25);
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
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("broken listener")));
}

TEST_F(Contract, RecordsAreOrderedDictionariesThatNeverConvert) {
  Lua(R"(
    local args = Client.SDKParams()
    args:Set("k", 1) args:Set("k", 2) args:Set("five", "5") args:Set("none", nil) args.self = args
    assert(args.Count == 4 and args.k == 2 and args:Get("self") == args and args:Get("missing") == nil)
    assert(args:Get("missing", "x") == "x" and args:Get("five", 7) == 7 and args:Get("k", 7) == 2)
    assert(args:Get("none", "x") == nil and args:Get("none", 7) == 7 and args:Get(nil, 7) == 7)
    assert(not pcall(args.Set, args, nil, 1) and not pcall(args.Get, args, nil))
    fails("already", args.Add, args, "k", 3)
    assert(args:Remove("five") and not args:Remove("five"))
    local keys = ""
    for key in pairs(args) do keys = keys .. key .. " " end
    assert(keys == "k none self "))");
}

TEST(Records, NumbersAreParsedStrictly) {
  const SDKParams args{{"blanks", " +007 "}, {"real", "6.5"}, {"huge", "2147483648"}, {"nan", "nan"},
                       {"empty", ""},        {"number", 5},   {"flag", " tRUE "}};
  EXPECT_EQ(args.Parse<int>("blanks"), 7);
  EXPECT_EQ(args.Parse<double>("real"), 6.5);
  EXPECT_EQ(args.Parse<int64_t>("huge"), 2147483648);
  EXPECT_TRUE(args.Parse<bool>("flag"));
  EXPECT_THROW(args.Parse<int>("real"), FormatError);
  EXPECT_THROW(args.Parse<int>("empty"), FormatError);
  EXPECT_THROW(args.Parse<double>("nan"), FormatError);
  EXPECT_THROW(args.Parse<bool>("real"), FormatError);
  EXPECT_THROW(args.Parse<int>("huge"), OverflowError);
  EXPECT_THROW(args.Parse<int>("number"), MissingArgumentError);
}

}  // namespace
}  // namespace quorlen
