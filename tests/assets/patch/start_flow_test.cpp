#include <fmt/core.h>

#include <cstdlib>
#include <filesystem>

#include "assets/patch/patch_messages.h"
#include "assets/patch/patch_start.h"
#include "assets/patch/patch_states.h"
#include "assets/service/asset_package_manager.h"
#include "core/app/packet_load_setting.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/engine/application.h"
#include "platform/engine/scenes.h"
#include "platform/toolkit/slider.h"
#include "platform/toolkit/text.h"
#include "support/game_test.h"
#include "support/publisher.h"
#include "support/web_host.h"
#include "support_toolkit/pointer.h"

namespace quorlen {
namespace {

namespace fs = std::filesystem;
using testing::Contains;

constexpr const char* kVersionBox = "更新版本失败，请检查网络状态.";
constexpr const char* kManifestBox = "无法更新修补程序清单，请检查网络状态.";

TEST(ServerFile, OverridesOnlyWhatItNames) {
  const struct {
    const char *text, *url, *host;
    int port;
  } cases[] = {{"no separator", "url", "host", 1}, {"new|", "new", "host", 1}, {"|new# +7\n", "url", "new", 7},
               {"|new", "url", "new", 1},          {"|#x", "url", "", 1},      {"|new#99999999999", "url", "new", 1},
               {"a|b#2#3|c", "a", "b", 2}};
  for (const auto& c : cases) {
    std::tie(AppConst::RemotaAssetsUrl, AppConst::Host, AppConst::Port) = std::tuple("url", "host", 1);
    FsmGameStartInit::ApplyServerFile(c.text);
    EXPECT_EQ(std::tie(AppConst::RemotaAssetsUrl, AppConst::Host, AppConst::Port), std::tie(c.url, c.host, c.port))
        << c.text;
  }
}

TEST(FirstStart, IsAVersionWhoseSecondPartIsZero) {
  PatchManager manager;
  for (const auto& [version, isFirst] :
       {std::pair{"1.0.0", true}, {"2. 0 ", true}, {"1.3.0", false}, {"0", false}, {"1.x", false}}) {
    manager.LocalVer = version;
    EXPECT_EQ(manager.IsFirstIntoGame(), isFirst) << version;
  }
}

// An app of version 1.0.0 and a host with 1.1.0, in which every file has changed.
class StartFlow : public GameTest {
 protected:
  StartFlow() {
    publisher.Write("Resources/Main.scene", R"({"objects": []})");
    WriteContent("old");
    publisher.PackApp(scratch.Path("app"));
    WriteContent("new");
    publisher.Publish("1.1.0");
    PacketLoadSetting::Packaged().RemotaAssetsUrl = host.Url();
  }

  void WriteContent(const char* text) const {
    for (const char* file : kFiles) publisher.Write(file, text);
  }
  static std::string Content() {
    std::string all;
    for (const char* file : kFiles) all += AssetPackageManager::AssetsPackage().Read(file);
    return all;
  }

  static Transform& Part(std::string_view path) {
    return *SceneObject::Find("PatchWindow(Clone)")->GetTransform().Find(JoinPath("UIWindow", path));
  }
  static std::string TextAt(Transform& parent, std::string_view path) {
    return parent.Find(path)->Owner().GetComponentInChildren<Text>(true)->GetText();
  }
  static std::vector<Ref<Transform>> Boxes() {
    std::vector<Ref<Transform>> boxes;
    if (const Ref<SceneObject> window = SceneObject::Find("PatchWindow(Clone)")) {
      window->ForEachComponentInChildren<Transform>(false, [&](Transform& part) {
        if (part.Name().starts_with("MessgeBox")) boxes.emplace_back(part);
      });
    }
    return boxes;
  }
  // The text of the top box, once there are that many.
  std::string AwaitBoxes(size_t count = 1) {
    if (!RunUntil([&] { return Boxes().size() == count; }, 60)) throw Error("the boxes have not come");
    return TextAt(*Boxes().back(), "txt_content");
  }
  void Press(const char* button = "btn_ok") {
    Frames();
    Mouse(*this).Click(Vector2(Boxes().back()->Find(button)->Position()));
  }
  bool AwaitMain() {
    return RunUntil([&] { return mainLoads > 0; }, 60);
  }
  bool AwaitLine(std::string_view line) {
    return RunUntil([&] {
      for (const std::string& logged : TakeLines()) log += logged + '\n';
      return log.find(line) != log.npos;
    });
  }

  static constexpr const char* kFiles[] = {"Assets/first/a/f.txt", "Assets/first/b/f.txt", "Assets/second/f.txt",
                                           "Assets/rest/f.txt"};
  const Publisher publisher{R"([{"folder": "Assets/first", "tags": ["first"], "split": true, "scrambling": "stream"},
                                {"folder": "Assets/second", "tags": ["second"], "scrambling": "offset"}])"};
  const UnrulyHost host{publisher.WebRoot()};
  std::string log;
  int mainLoads = 0;
  const Subscription loads =
      Scenes::OnLoaded().Subscribe([this](const std::string& name) { mainLoads += name == "Main"; });
};

TEST_F(StartFlow, AFirstStartWaitsOnlyForTheFirstBundles) {
  WriteFileSafely(publisher.WebRoot("svr.txt"), "|game.example.invalid#7");
  std::vector<std::string> tips;
  ListenerGroup group;
  group.Listen<PatchEventDefine::PatchStatesChange>([&](const auto& message) { tips.push_back(message.Tips); });
  Scenes::Load("Launcher");
  ASSERT_TRUE(AwaitMain());
  EXPECT_THAT(tips, ElementsAre("初始化资源包！", "获取最新的资源版本 !", "更新资源清单！", "创建补丁下载器！",
                                "开始下载补丁文件！", "开始游戏！"));
  EXPECT_EQ(AppConst::Versions + AppConst::Host, "1.1.0game.example.invalid");

  ASSERT_TRUE(AwaitLine("后台下载完成··············· all"));
  EXPECT_THAT(log, HasSubstr("True\n后台下载····Tags \nFound total 2 files that need download ！\n有资源需要更新, "
                             "个数： 2 大小： 0.1MB\n"));
  EXPECT_EQ(host.Count(".bundle"), 4);
  EXPECT_EQ(Content(), "newnewnewnew");

  Lua(R"(local manager = Client.PatchManager.Instance
         assert(manager.LocalVer == "1.0.0" and manager.Downloader.CurrentCount == 2)
         manager:Run(Client.AssetPlayMode.Offline)
         assert(manager.PlayMode == Client.AssetPlayMode.Host))");
  EXPECT_THAT(TakeErrors(), ElementsAre("补丁更新已经正在进行中!"));
}

TEST_F(StartFlow, OfflineItPlaysTheBuiltInVersion) {
  PatchStart::forcedMode = AssetPlayMode::Offline;
  Scenes::Load("Launcher");
  ASSERT_TRUE(AwaitMain());
  EXPECT_EQ(AppConst::Versions + Content(), "1.0.0oldoldoldold");
  EXPECT_EQ(host.Count("/assets"), 0);
}

TEST_F(StartFlow, EachFailureEndsInItsBoxWhoseButtonTriesAgain) {
  const auto expect = [&](const char* box, const char* warning, size_t boxes = 1) {
    EXPECT_THAT(AwaitBoxes(boxes), HasSubstr(box)) << warning;
    EXPECT_THAT(TakeErrors(), testing::AllOf(testing::SizeIs(boxes), testing::Each(HasSubstr(warning))));
  };
  const auto retry = [&](const char* path, const char* fault) {
    host.Misbehave(path, fault);
    for (size_t left = Boxes().size(); left > 0; --left) Press();
  };
  // What stands in the cache's place gives way, but the data folder is the player's.
  const std::string data = scratch.Path("data");
  fs::rename(data, data + ".aside");
  scratch.Write("data", "");
  Scenes::Load("Launcher");
  expect("未能初始化程序包 !", "cannot make");
  fs::remove(data);
  fs::rename(data + ".aside", data);

  const std::pair<const char*, const char*> faults[] = {
      {"404", "404"}, {"500", "500"}, {"cut", "remaining"}, {"endless", "too long"}};
  for (const auto& [path, box] : {std::pair{".version", kVersionBox}, {".manifest", kManifestBox}}) {
    for (const auto& [fault, warning] : faults) {
      retry(path, fault);
      expect(box, warning);
    }
  }

  const Publisher forger;
  forger.Write("Assets/first/a/f.txt", "forged");
  forger.Publish("1.1.0");
  publisher.Publish("1.0.5");
  const std::string name = "assets/DefaultPackage_1.1.0.manifest", genuine = ReadFile(publisher.WebRoot(name));
  const std::pair<std::string, const char*> manifests[] = {
      {ReplaceAll(genuine, "\"second\"", "\"first\""), "signature"},
      {ReadFile(forger.WebRoot(name)), "signature"},
      {ReadFile(publisher.WebRoot("assets/DefaultPackage_1.0.5.manifest")), "that of version 1.0.5"}};
  for (const auto& [manifest, warning] : manifests) {
    WriteFileSafely(publisher.WebRoot(name), manifest);
    retry("", "none");
    expect(kManifestBox, warning);
    EXPECT_EQ(AssetPackageManager::Version(), "1.0.0");
  }
  WriteFileSafely(publisher.WebRoot(name), genuine);

  for (const auto& [fault, warning] : {faults[0], {"flip", "does not match"}, {"endless", "longer"}, faults[2]}) {
    retry(".bundle", fault);
    expect("error: Assets/first/", warning, 2);
  }
  EXPECT_EQ(mainLoads, 0);

  // Both boxes are confirmed, and one more answer comes after the end.
  retry("", "none");
  ASSERT_TRUE(AwaitMain());
  UserEventDefine::UserTryDownloadWebFiles::SendEventMessage();
  Advance(2);
  EXPECT_EQ(mainLoads, 1);
  EXPECT_EQ(Content(), "newnewnewnew");
}

TEST_F(StartFlow, APasswordInTheHostsAddressStaysOutOfTheLog) {
  PacketLoadSetting::Packaged().RemotaAssetsUrl = ReplaceAll(host.Url(), "http://", "http://user:PASSWORD@");
  host.Misbehave("", "500");
  Scenes::Load("Launcher");
  AwaitBoxes();
  std::vector<std::string> lines = TakeLines();
  std::ranges::move(TakeErrors(), std::back_inserter(lines));
  EXPECT_THAT(lines, AllOf(Contains(HasSubstr("path---->  http://***@127.0.0.1:")),
                           Contains(HasSubstr("http://***@127.0.0.1:")), testing::Each(Not(HasSubstr("PASSWORD")))));
}

TEST_F(StartFlow, AHostsLongAddressIsCutInTheLog) {
  WriteFileSafely(publisher.WebRoot("svr.txt"), "http://" + std::string(4000, 'a') + "|");
  Scenes::Load("Launcher");
  AwaitBoxes();
  std::vector<std::string> lines = TakeLines();
  std::ranges::move(TakeErrors(), std::back_inserter(lines));
  size_t size = 0;
  for (const std::string& line : lines) size += line.size();
  EXPECT_THAT(lines, Contains(HasSubstr("bytes cut]")));
  EXPECT_LT(size, 64u << 10);
}

TEST_F(StartFlow, LaunchFilesLongerThanAnyAddressListAreTakenAsDamaged) {
  const std::string pad(8 << 20, ' ');
  WriteFileSafely(publisher.WebRoot("svr.txt"), "http://elsewhere.invalid|game.example.invalid#7" + pad);
  WriteFileSafely(publisher.WebRoot("fouce.txt"), "https://store.example.invalid/" + pad);
  Scenes::Load("Launcher");
  ASSERT_TRUE(AwaitMain());
  EXPECT_EQ(AppConst::Host, PacketLoadSetting::Packaged().Host);
  EXPECT_EQ(AppConst::RemotaAssetsUrl, host.Url());
  EXPECT_TRUE(AwaitLine("/fouce.txt"));
  for (const char* file : {"/svr.txt", "/fouce.txt"}) {
    EXPECT_THAT(log, HasSubstr(fmt::format("too long: over 4096 bytes   path---->  {}{}", host.Url(), file)));
  }
}

TEST_F(StartFlow, ARetryDuringADownloadTakesItsPlace) {
  host.Misbehave(".bundle", "stall");
  Scenes::Load("Launcher");
  ASSERT_TRUE(RunUntil([&] { return host.Count(".bundle") == 3; }));
  const auto stalled = PatchManager::Instance()->Downloader;
  host.Recover();
  UserEventDefine::UserTryDownloadWebFiles::SendEventMessage();
  ASSERT_TRUE(AwaitMain());
  EXPECT_THAT(stalled->ErrorText(), HasSubstr("cancelled"));
}

TEST_F(StartFlow, AForcedUpdateStopsItAndOffersTheStore) {
  const std::string address = "https://user:PASSWORD@store.example.invalid/a b;$(c)", opened = scratch.Path("opened");
  fs::permissions(scratch.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s|' \"$@\" >" + opened), fs::perms::owner_all);
  setenv("PATH", scratch.Path("bin").c_str(), 1);
  WriteFileSafely(publisher.WebRoot("fouce.txt"), address + "\n");
  Scenes::Load("Launcher");
  EXPECT_THAT(AwaitBoxes(), HasSubstr("检测到新版本.\n"));
  // A run without a window says why it goes no further.
  EXPECT_THAT(TakeErrors(), ElementsAre("A forced update is required: the start waits for the player to open "
                                        "https://***@store.example.invalid/a b;$(c)"));
  const Ref<Transform> box = Boxes().back();
  EXPECT_EQ(TextAt(*box, "btn_ok") + TextAt(*box, "btn_exit"), "前往更新退出游戏");
  EXPECT_EQ(box->Find("btn_ok")->LocalPosition(), Vector3(150, -180, 0));
  Press();
  EXPECT_TRUE(RunUntil([&] { return fs::exists(opened) && ReadFile(opened) == address + "|"; }));
  Advance(2);
  EXPECT_EQ(host.Count("/assets"), 0);

  // The address is not signed: only a web address is opened.
  fs::remove(opened);
  using namespace std::string_literals;
  const std::pair<std::string, std::string> refused[] = {
      {"file:///tmp/payload.desktop", "only http and https addresses are opened"},
      {"--help", "only http and https addresses are opened"},
      {"/usr/bin/id", "only http and https addresses are opened"},
      {"x-scheme-handler:y", "only http and https addresses are opened"},
      {"https://store.example.invalid/a\n[00:00.000]-[ERROR] forged", "a\n\t[00:00.000]-[ERROR] forged\": it holds a"},
      {"https://store.example.invalid/\0--help"s, R"("https://store.example.invalid/\x00--help": it holds a)"},
  };
  for (const auto& [other, error] : refused) {
    PatchEventDefine::FouceUpdate::SendEventMessage(other);
    Press();
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr(error))) << other;
  }

  PatchEventDefine::InitializeFailed::SendEventMessage();
  EXPECT_THAT(Boxes(), ElementsAre(box));
  EXPECT_EQ(TextAt(*box, "btn_ok"), "确定");
  EXPECT_FALSE(box->Find("btn_exit")->Owner().IsActiveSelf());
  PatchEventDefine::FouceUpdate::SendEventMessage(address);
  Press("btn_exit");
  EXPECT_TRUE(Application::IsQuitPending());
  EXPECT_FALSE(fs::exists(opened));
}

TEST_F(StartFlow, TheWindowShowsTheProgress) {
  SceneObject::Instantiate(*Resources::Load<SceneObject>("PatchWindow"));
  PatchEventDefine::DownloadProgressUpdate::SendEventMessage(10, 3, 10 << 20, 5 << 20);
  EXPECT_EQ(TextAt(Part("loading"), "text_desc"), "3/10 5.0MB/10.0MB");
  EXPECT_EQ(TextAt(Part("loading"), "text_ver"), "v1.0.0");
  EXPECT_FLOAT_EQ(Part("loading/slider_progress").GetComponent<Slider>()->GetValue(), 0.3f);
}

TEST_F(StartFlow, AFailedBackgroundDownloadEndsSilently) {
  host.Misbehave(".bundle", "404");
  Scenes::Load("Launcher");
  AwaitBoxes(2);
  TakeErrors();
  ASSERT_TRUE(RunUntil([&] { return host.Count(".bundle") == 3 * 4; }));
  Advance(1);
  EXPECT_THAT(TakeLines(), testing::Not(Contains("后台下载····all")));
  host.Recover();
  Lua("Client.BackgroundDownload.Instance:Download(nil)");
  EXPECT_TRUE(AwaitLine("后台下载····all\n后台下载完成··············· all"));
}

TEST_F(StartFlow, ScriptsReadScrambledFilesAndAskForPaths) {
  Lua("path = '" + scratch.Write("scrambled", "\x3b\x38\x39") + "'");
  Lua(R"(
    local stream, buffer = Client.BundleStream(path, Client.FileMode.Open), Client.ByteBuffer("......")
    assert(Client.BundleStream.KEY == 90 and stream:Read(buffer, 1, 5) == 3 and stream:Read(buffer, 0, 6) == 0)
    assert(buffer:ToString() == ".abc..")
    fails("outside", stream.Read, stream, buffer, 4, 3)
    stream:Close()
    fails("closed", stream.Read, stream, buffer, 0, 1)
    fails("cannot open", Client.BundleStream, path .. "x", Client.FileMode.Open)

    local exists = Client.StreamingAssetsHelper.FileExists
    assert(exists("resources/Main.scene") and not exists("resources") and not exists("../scrambled") and not exists(path))

    local utility = Client.Framework.Asset.AssetBundleUtility
    assert(utility.AssetBundlePathToAssetBundleName("UI/Main View.png") == "ui/mainview_png.assetbundle")
    assert(utility.AssetBundlePathToAssetBundleName("") == nil)
    fails("not implemented", utility.AssetBundlePathToAssetBundleName, "Assets/a")
    assert(utility.GetPersistentDataPath("a\\b"):find("/data/AssetBundles/a/b$"))
    assert(utility.GetStreamingAssetsDataPath():find("/app/AssetBundles$"))
  )");
}

}  // namespace
}  // namespace quorlen
