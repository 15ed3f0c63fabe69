#include "core/app/packet_load_setting.h"
#include "core/app/singleton.h"
#include "support/game_test.h"

namespace quorlen {
namespace {

using App = GameTest;

TEST_F(App, DerivedSettingsFollowTheirSources) {
  Lua(R"(
    local const, Release = Client.AppConst, Client.AppConst.EnumPacketType.Release
    for _, case in ipairs{{0, Release, true}, {3, 1, true}, {3, Release, false}} do
      const.GameAgencyId, const.PacketType = case[1], case[2]
      assert(const.DebugMode == case[3])
    end
    for _, url in ipairs{"http://a/b", "http://a/b/"} do
      const.RemotaAssetsUrl = url
      assert(const.URL_FOUCE_UPDATE == "http://a/b/fouce.txt")
    end
    assert(const.GetHurtFontPath("2") == "ui/HurtFont/HurtFont2" and not const.GetHurtFontPath("4") and not const.GetHurtFontPath())
    assert(#const.AgencyPackage == 45 and const.AgencyPackage[const.EnumGameAgency.DravikGameMianFeiPLRN1] == ".dravikgamemianfeiplrn1")
    assert(const.EnumServerHost.TaviroVMTQ1 == 47 and const.WaiHanGuo_Port == "9009")
    fails("cannot be assigned", function() const.REPORT_ERROR_URL = "x" end)
  )");
}

TEST_F(App, ASettingIsSetFromItsTextForm) {
  const Ref<PacketLoadSetting> setting = Asset::Create<PacketLoadSetting>();
  for (const auto& [field, text] : {std::pair("Port", "7"), {"Host", "10"}, {"Country", "KR"}, {"OpenGM", "false"}}) {
    setting->Set(field, text);
  }
  setting->Apply();
  EXPECT_EQ(LuaText("local c = Client.AppConst; return c.Host .. c.Port .. c.Country .. tostring(c.OpenGM)"),
            "1072false");
  EXPECT_THROW(setting->Set("Port", "many"), FormatError);
}

struct Service : IServer, IServerInitHandler, IServerUninitHandler {
  void Init() override { Log::Info("init {}", name); }
  void Uninit() override { Log::Info("uninit {}", name); }
  std::string name = "plain";
};

struct Manager : Behaviour, Service {
  Manager() { name = "component"; }
};

struct Lone : SceneSingleton<Lone> {};

TEST_F(App, ServicesStartInOrderAndEndInReverse) {
  Global::Init(*SceneObject::Create("root")->AddComponent<Behaviour>());
  const auto first = Global::AddManager(std::make_shared<Service>());
  Services::AddService(first);
  Services::AddService(std::make_shared<IServer>());
  Global::AddMonoManager<Manager>(true);
  EXPECT_TRUE(SceneObject::Find("root/[Manager]"));
  EXPECT_EQ(Global::GetManager<Service>(), first.get());
  Services::InitAllServices();
  Services::RemoveServices<Manager>();
  Global::AddMonoManager<Manager>();
  Services::ClearAllServices();
  EXPECT_THAT(TakeLines(),
              ElementsAre("init plain", "init component", "uninit component", "uninit component", "uninit plain"));
  EXPECT_THAT(Services::AllService(), IsEmpty());
}

TEST_F(App, ASceneSingletonIsFoundOrMadeEvenWithoutARoot) {
  const Ref<Lone> placed = SceneObject::Create("placed")->AddComponent<Lone>();
  EXPECT_EQ(Lone::Instance(), placed);
  placed->DestroySelf();
  EXPECT_EQ(Lone::Instance()->Name(), "[Lone]");
  EXPECT_TRUE(Lone::Instance()->Owner().IsKept());
}

}  // namespace
}  // namespace quorlen
