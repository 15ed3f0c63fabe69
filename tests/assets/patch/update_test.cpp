#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "support/publisher.h"
#include "support/web_host.h"

namespace quorlen {
namespace {

using testing::HasSubstr;

// The real program.
class Update : public testing::Test {
 protected:
  Process Start(const std::string& app, const std::string& data, const std::string& url, const std::string& script,
                const std::vector<std::string>& environment = {}) const {
    return Process({BuildPath("quorlen"), "--headless", "--step", "0.05", "--app", app, "--data", folder.Path(data),
                    "--set", "RemotaAssetsUrl=" + url, "--script", script},
                   environment);
  }

  const ScratchFolder folder;
};

TEST_F(Update, TheSampleUpdatesOnceOverHttpsWithATrustedCertificate) {
  const Nginx nginx(BuildPath("host"));
  const std::string script = folder.Write("start.lua", R"(
    print(Client.AppConst.Versions, require("release").name, Client.AssetHelper.LoadAsset("Assets/AssetsPackages/texts/news.txt").text)
    Client.Application.Quit(0))");
  Process wary = Start(BuildPath("app"), "data", nginx.SecureUrl(), script);
  ASSERT_TRUE(wary.WaitForText(".version?"));
  EXPECT_THAT(wary.Errors(), HasSubstr("certificate"));

  for (const char* expected :
       {"True\n后台下载····Tags \nFound total 1 files", "False\nNot found any download files !"}) {
    Process client =
        Start(BuildPath("app"), "data", nginx.SecureUrl(), script, {"SSL_CERT_FILE=" + nginx.CertificateFile()});
    EXPECT_EQ(client.Wait(), 0);
    EXPECT_THAT(client.Output(), HasSubstr(expected));
    EXPECT_THAT(client.Output(), HasSubstr("1.1.0\tSpring update\tThe spring update"));
    EXPECT_EQ(client.Errors(), "");
  }
}

TEST_F(Update, OneChannelsSdkMustAnswerBeforeThePackageStarts) {
  Process client({BuildPath("quorlen"), "--headless", "--step", "0.05", "--mode", "offline", "--data",
                  folder.Path("data"), "--set", "GameAgencyId=10", "--script",
                  folder.Write("start.lua", "Client.Application.Quit(0)")});
  EXPECT_EQ(client.Wait(), 0);
  EXPECT_THAT(client.Output(), HasSubstr("result  False\nCallBack360-------------api  Init\ns是否为第一次进游戏"));
}

TEST_F(Update, AMissingPackagedResourceEndsTheProgram) {
  const std::string script = folder.Write("start.lua", "");
  for (const std::string file : {"PatchWindow.prefab", "PacketLoadSetting.asset"}) {
    const std::string app = folder.Path(file);
    std::filesystem::copy(BuildPath("app"), app, std::filesystem::copy_options::recursive);
    std::filesystem::remove(app + "/resources/" + file);
    Process client = Start(app, "data", "", script);
    EXPECT_EQ(client.Wait(), 1);
    EXPECT_THAT(client.Errors(), HasSubstr(file));
  }
}

TEST_F(Update, AfterAKillAtAnyPointTheNextStartHasTheRightContent) {
#ifdef __SANITIZE_ADDRESS__
  constexpr int kPoints = 10;  // a sanitized program takes long to start
#else
  constexpr int kPoints = 50;
#endif
  constexpr int kAtOnce = 5, kBundles = 12;
  const Publisher publisher(R"([{"folder": "Assets", "tags": ["first"], "split": true, "builtIn": false}])");
  for (int i = 0; i < kBundles; ++i) {
    const std::string noise = Noise(10'000 * (i + 1), i);
    publisher.Write("Assets/" + std::to_string(i) + "/file", noise);
    folder.Write("expected/" + std::to_string(i), noise);
  }
  const std::string app = folder.Path("app"), idle = folder.Write("idle.lua", "");
  const std::string check = folder.Write("check.lua", "local folder = '" + folder.Path("expected/") + R"('
    local right = Client.AppConst.Versions == "1.1.0"
    for i = 0, 11 do
      local _, bytes = Client.AssetPackageManager.LoadLuaScripts("Assets/" .. i .. "/file")
      right = right and bytes == io.open(folder .. i, "rb"):read("a")
    end
    Client.Application.Quit(right and 0 or 3))");
  publisher.PackApp(app);
  publisher.Publish("1.1.0");
  const UnrulyHost host(publisher.WebRoot());
  host.Misbehave("", "slow");

  // Half the points lie in the steps before the download, the manifest's among them, and half in the download, where
  // files are half written.
  constexpr const char *kBegun = "开启补丁更新流程", *kFound = "Found total", *kEnded = "开始游戏";
  using Clock = std::chrono::steady_clock;
  const auto [steps, download] = [&] {
    Process client = Start(app, "timed", host.Url(), idle);
    client.WaitForText(kBegun);
    const Clock::time_point begun = Clock::now();
    client.WaitForText(kFound);
    const Clock::time_point found = Clock::now();
    client.WaitForText(kEnded);
    return std::pair(found - begun, Clock::now() - found);
  }();

  std::atomic<int> next = 0, inDownload = 0;
  const auto killAndRestart = [&] {
    for (int point; (point = next++) < kPoints;) {
      const std::string data = "data" + std::to_string(point);
      Process victim = Start(app, data, host.Url(), idle);
      victim.WaitForText(kBegun);
      const bool late = point >= kPoints / 2;
      if (late) victim.WaitForText(kFound);
      std::this_thread::sleep_for((late ? download : steps) * (point % (kPoints / 2)) / (kPoints / 2));
      victim.Signal(SIGKILL);
      victim.Wait();
      const std::string output = victim.Output();
      inDownload += output.find(kFound) != std::string::npos && output.find(kEnded) == std::string::npos;

      Process client = Start(app, data, host.Url(), check);
      EXPECT_EQ(client.Wait(), 0) << "killed at point " << point;
      EXPECT_EQ(client.Errors(), "");
    }
  };
  {
    std::vector<std::jthread> threads;
    for (int i = 0; i < kAtOnce; ++i) threads.emplace_back(killAndRestart);
  }
  EXPECT_GE(inDownload, kPoints / 4);
}

}  // namespace
}  // namespace quorlen
