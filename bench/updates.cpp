/*
 * Times the real client as it updates itself from a local nginx, and compares its download with
 * curl, its memory across bundle sizes, and its starts with and without oversized files in the
 * data folder. An Update packs an app, publishes the bundles and serves them; each Start then runs
 * one client process to its end and reads the timing from the texts it prints. The data folder
 * lives on between starts, so their order matters: a fresh start fills it, and the later ones
 * build on what it left.
 */
#include <fmt/core.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "bench.h"
#include "platform/base/files.h"
#include "support/publisher.h"
#include "support/web_host.h"

namespace quorlen::bench {
namespace {

namespace fs = std::filesystem;

// An app without bundles, and nginx with all of them.
class Update {
 public:
  struct Timing {
    double flow;      // from the start of the flow to its last state
    double download;  // the download step alone
    // Only ever divided by another peak, so its unit does not matter here.
    long peakMemory;
  };

  Update(int bundles, size_t size) {
    for (int i = 0; i < bundles; ++i) _publisher.Write(fmt::format("Assets/{}/file", i), Noise(size, i));
    _publisher.PackApp(_folder.Path("app"));
    _publisher.Publish("1.1.0");
  }

  // Without `afresh` the client finds what the start before it left, so a start with nothing to
  // download must follow a full one.
  Timing Start(bool afresh) const {
    if (afresh) Clear("data");
    Process client({BuildPath("quorlen"), "--headless", "--app", _folder.Path("app"), "--data", _folder.Path("data"),
                    "--set", "RemotaAssetsUrl=" + _nginx.Url(), "--script",
                    _folder.Write("quit.lua", "Client.Application.Quit(0)")});
    // Waits for three texts in turn, which must match what the client prints. The clock starts at
    // the first, so launching the process is not counted. With 0.3 s up to "download" and 1.2 s
    // after it, `flow` is 1.5 and `download` 1.2.
    client.WaitForText("开启补丁更新流程");
    const double before = Seconds([&] { client.WaitForText("download"); });
    const double download = Seconds([&] { client.WaitForText("开始游戏"); });
    if (client.Wait() != 0) throw Error(client.Errors());
    return {before + download, download, client.PeakMemory()};
  }

  // The first file of the data folder with that extension.
  std::string Find(std::string_view extension) const {
    for (const auto& entry : fs::recursive_directory_iterator(_folder.Path("data"))) {
      if (entry.path().extension() == extension) return entry.path();
    }
    throw Error(fmt::format("there is no {} file", extension));
  }

  double CurlSeconds() const {
    // Emptied before the clock starts, so that curl writes new files just as the client does after
    // a fresh start.
    Clear("curl");
    std::vector<std::string> command{"curl",           "-sSf",         "--parallel",
                                     "--parallel-max", "10",           "--remote-name-all",
                                     "--create-dirs",  "--output-dir", _folder.Path("curl")};
    for (const auto& entry : fs::directory_iterator(_publisher.WebRoot("assets"))) {
      if (entry.path().extension() == ".bundle")
        command.push_back(_nginx.Url() + "/assets/" + entry.path().filename().string());
    }
    return Seconds([&] {
      if (Process(command).Wait() != 0) throw Error("curl has failed");
    });
  }

 private:
  // The writes of one round must not be paid for by the next.
  void Clear(std::string_view folder) const {
    fs::remove_all(_folder.Path(folder));
    sync();
  }

  const ScratchFolder _folder;
  const Publisher _publisher{R"([{"folder": "Assets", "tags": ["first"], "split": true, "builtIn": false}])"};
  // Takes its folder from `_publisher`, so it must be declared after it; it is then also destroyed
  // first.
  const Nginx _nginx{_publisher.WebRoot()};
};

const Benchmark kDownload("update download", [] {
  const Update update(200, 1 << 20);
  double client = 1e9, curl = 1e9, idle = 1e9;
  // The order within a round is needed: Start(true) downloads everything, so that Start(false)
  // right after it has nothing left to fetch.
  for (int round = 0; round < 7; ++round) {
    curl = std::min(curl, update.CurlSeconds());
    client = std::min(client, update.Start(true).download);
    idle = std::min(idle, update.Start(false).flow);
  }
  AtMost(fmt::format("200 bundles of 1 MiB, verified and synced ({:.0f} ms) / curl", client * 1000), client / curl,
         1.6);
  // Four waits of 0.1 s are taken off: a flow of 0.5 s leaves 100 ms, within the 150.
  constexpr double kOwnWaits = 4 * 0.1;
  AtMost("a start with nothing to download, beyond the flow's waits, ms", (idle - kOwnWaits) * 1000, 150);
});

const Benchmark kMemory("update memory", [] {
  const auto peak = [](size_t size) { return static_cast<double>(Update(10, size).Start(true).peakMemory); };
  const double small = peak(1 << 20);
  // Holding one whole bundle in memory would take 31 MiB more, which breaks the limit of 1.1 if
  // the smaller peak is below 310 MiB.
  AtMost("peak memory with bundles of 32 MiB / of 1 MiB", peak(32 << 20) / small, 1.1);
});

// What a hostile party may leave in the data folder costs a start nothing.
const Benchmark kPlanted("update planted files", [] {
  const Update update(10, 1 << 20);
  // Fills the data folder, without which `Find` below would throw.
  update.Start(true);
  // `figure` points to the member of Timing to compare. `plant` runs before each start, as a start
  // may change or replace what was planted.
  const auto best = [&](const Action& plant, auto figure) {
    double least = 1e18;
    for (int round = 0; round < 3; ++round) {
      plant();
      least = std::min(least, static_cast<double>(update.Start(false).*figure));
    }
    return least;
  };
  const std::string manifest = update.Find(".manifest");
  const double memory = best([] {}, &Update::Timing::peakMemory);
  // Growing the file writes no data, so the 3 GiB take hardly any disk space. The int64_t is
  // needed, as 3 << 30 does not fit in an int.
  const double bigManifest = best([&] { fs::resize_file(manifest, int64_t{3} << 30); }, &Update::Timing::peakMemory);
  AtMost("peak memory of a start with a sparse kept manifest of 3 GiB / with its own", bigManifest / memory, 1.1);

  const std::string bundle = update.Find(".bundle");
  // One bundle is missing, so each start fetches just that one, which brings it back; it therefore
  // has to be removed again in each round, here and below.
  const double fetch = best([&] { fs::remove(bundle); }, &Update::Timing::flow);
  const double bigPart = best(
      [&] {
        fs::remove(bundle);
        // resize_file needs a file that exists, so an empty one is written first.
        WriteFileSafely(bundle + ".part", "");
        fs::resize_file(bundle + ".part", int64_t{8} << 30);
      },
      &Update::Timing::flow);
  AtMost("a start that fetches a bundle beside a sparse part file of 8 GiB / beside none", bigPart / fetch, 1.3);
});

}  // namespace
}  // namespace quorlen::bench
