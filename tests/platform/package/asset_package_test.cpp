/*
 * Runs an AssetPackage against a web host in the same test, with a scratch folder for its cache
 * and another for what ships with the app. The fixture packs the old texts into the app, publishes
 * changed ones as 1.1.0 and then points the package at both. A test usually calls Update to take
 * over the host's manifest, then Download or a load to bring bundles into the cache, and Restart
 * to see what a later start makes of the files on disk. In between it spoils transfers, cached
 * files or the folders themselves. Results are judged by error texts, where an empty one means
 * success, by the texts read back and by how many requests the host counted.
 */
#include "platform/package/asset_package.h"

#include <fmt/core.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <mutex>

#include "platform/base/files.h"
#include "platform/engine/engine.h"
#include "platform/package/bundle.h"
#include "platform/package/bundle_store.h"
#include "platform/package/downloader.h"
#include "platform/package/integrity.h"
#include "support/game_test.h"
#include "support/publisher.h"
#include "support/web_host.h"

namespace quorlen {
namespace {

namespace fs = std::filesystem;
using testing::Contains;
using Tags = std::vector<std::string>;

// Version 1.1.0 changes the folders one/ and two/, and adds three/, which one/ refers to.
class PackageTest : public GameTest {
 protected:
  // Answers from the packed folder whether a file ships with the app, so a bundle that is there
  // need not be fetched.
  struct AppFiles : IQueryServices {
    explicit AppFiles(std::string path) : folder(std::move(path)) {}
    bool QueryStreamingAssets(const std::string& file) override { return fs::exists(folder / file); }
    fs::path folder;
  };

  // The order matters: the app is packed while all three texts are still old, and only then are
  // they changed and published. Assets/same is not written again, so version 1.1.0 can go on using
  // the app's own bundle for it, and just three bundles are left to fetch.
  PackageTest() {
    for (const char* file : {"Assets/one/a.txt", "Assets/two/b.txt", "Assets/same/c.txt"}) publisher.Write(file, "old");
    publisher.PackApp(scratch.Path("app"));
    publisher.Write("Assets/one/a.txt", "new");
    publisher.Write("Assets/one/link.json", R"({"parts": ["Assets/three/d.txt#part"]})");
    publisher.Write("Assets/two/b.txt", big);
    publisher.Write("Assets/three/d.txt", "added");
    publisher.Publish("1.1.0");
    Restart();
  }

  // Sets the same package up again and leaves the data folder alone, so whatever is read next must
  // come from the files on disk, the app or the host. A main host that is given replaces only the
  // first address; the second stays the working one.
  void Restart(const std::string& mainHost = "") {
    const std::string url = host.Url() + "/assets";
    package.UseHost(nullptr, {mainHost.empty() ? url : mainHost, url, publisher.PublicKey(),
                              std::make_shared<AppFiles>(scratch.Path("app/content"))});
  }

  // The operation's error.
  std::string Await(const std::shared_ptr<Operation>& operation) {
    // An operation that never ends becomes a text of its own, so a comparison with the empty error
    // fails instead of hanging the test.
    return RunUntil([&] { return operation->IsDone(); }, 60) ? operation->ErrorText() : "it has not ended";
  }
  // Only the manifest is brought up to the version; the bundles stay missing until Download or a
  // load asks for them.
  std::string Update(const std::string& version = "1.1.0") { return Await(package.UpdateManifest(version, 60)); }
  // Without tags it goes for everything that is missing. The limits hold for each file, not for
  // the download as a whole, unless the field says otherwise.
  std::string Download(const std::optional<Tags>& tags = std::nullopt, FetchLimits limits = {}) {
    const auto downloader = package.CreateDownloader(tags, {.perFile = limits});
    downloader->Begin();
    return Await(downloader);
  }
  // The downloader is never begun: it is made only for its count of the bundles still to be
  // fetched.
  int Missing() { return package.CreateDownloader(std::nullopt, {})->TotalCount(); }

  // Only the last extension counts, so an unfinished "x.bundle.part" is not listed under
  // ".bundle". The walk does not go into folders that are links.
  std::vector<std::string> Cached(std::string_view extension) const {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(scratch.Path("data"))) {
      if (entry.path().extension() == extension) files.push_back(entry.path());
    }
    return files;
  }

  // At 100,000 bytes it is twice the file size that AFullOrUnwritableCacheIsAnError allows.
  const std::string big = Noise(100'000, 1);
  // Only one/ and two/ have rules and tags. The bundles of same/ and three/ have none, so three/
  // comes with the tag "one" only because one/ refers to it.
  const Publisher publisher{
      R"([{"folder": "Assets/one", "tags": ["one"]}, {"folder": "Assets/two", "tags": ["two"]}])"};
  // Must stand after the publisher, whose folder it serves: members are made in this order and
  // destroyed in the reverse one.
  const UnrulyHost host{publisher.WebRoot()};
  // A reference to a package that is looked up by name, not owned by the fixture, which is why the
  // constructor ends with Restart. The name is also that of its folder under data/cache.
  AssetPackage& package = AssetPackage::GetOrCreate("DefaultPackage");
};

// Follows the usual life of a package: built-in files, an update through the second host, a
// download by tag and then of the rest, a restart, and a second version that leaves one old bundle
// to clear away.
TEST_F(PackageTest, AnUpdateFetchesOnlyWhatChangedAndLasts) {
  // Nothing is expected to answer at this main address, so the requests below succeed only if the
  // package turns to its second one.
  Restart("http://127.0.0.1:1");
  // Nothing has been updated yet, so this is the app's text; the capitals show that a location is
  // found whatever its case.
  EXPECT_EQ(package.Read("assets/ONE/a.txt"), "old");
  const auto request = package.RequestVersion(true, 60);
  ASSERT_EQ(Await(request), "");
  EXPECT_EQ(host.Count(".version?"), 1);
  ASSERT_EQ(Update(request->version), "");

  const auto downloader = package.CreateDownloader(Tags{"one"}, {});
  EXPECT_EQ(downloader->TotalCount(), 2) << "its own bundle and the one it refers to";
  bool complete = false;
  // Each report overwrites the flag, so what the test sees at the end is whether the last one had
  // reached the full count and the full size.
  downloader->onProgress = [&](int total, int count, int64_t allBytes, int64_t bytes) {
    complete = count == total && bytes == allBytes;
  };
  downloader->Begin();
  EXPECT_EQ(Await(downloader), "");
  EXPECT_TRUE(complete);
  // The tag "one" has brought two bundles already; this fetches the third, that of two/.
  EXPECT_EQ(Download(), "");

  Restart();
  EXPECT_EQ(package.Version(), "1.1.0");
  EXPECT_EQ(package.Read("Assets/one/a.txt") + package.Read("Assets/same/c.txt"), "newold");
  // One each for one/, two/ and three/. A fourth would mean that same/ was fetched although the
  // app has it, or that a bundle was fetched twice.
  EXPECT_EQ(host.Count(".bundle"), 3);

  publisher.Write("Assets/two/b.txt", "newer");
  publisher.Publish("1.2.0");
  ASSERT_EQ(Update("1.2.0"), "");
  // Only two/ differs between 1.1.0 and 1.2.0, and its new bundle is not fetched here.
  EXPECT_EQ(Missing(), 1);
  EXPECT_EQ(Await(package.ClearUnusedCacheFiles()), "");
  // The old bundle of two/ is gone, as the manifest in use no longer names it; those of one/ and
  // three/ remain.
  EXPECT_EQ(Cached(".bundle").size(), 2u);
}

TEST_F(PackageTest, ABadTransferNeverEntersTheCacheAndABrokenOneResumes) {
  ASSERT_EQ(Update(), "");
  // Each case is a first try under a fault, the error it must give, the host's conduct on the
  // second try, and how many range requests both tries make together. Bytes that came complete but
  // wrong, or too many, are worth nothing, so the second try begins afresh: 0 ranges. A transfer
  // that broke off leaves a part to go on from: 1 range. For "stall" the time-out of 1.5 ends the
  // try, for "drip" the rate window of 1, as its time-out stays at 60.
  const struct {
    const char *fault, *error, *then;
    int ranges;
    double timeout = 60, rateWindow = 60;
  } cases[] = {{"flip", "does not match", "none", 0},  {"endless", "longer", "none", 0},
               {"cut", "remaining", "none", 1},        {"cut", "remaining", "whole", 1},
               {"stall", "timed out", "none", 1, 1.5}, {"drip", "timed out", "none", 1, 60, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    // Takes away the bundle of the case before, without which there would be nothing to download.
    // The manifest lies one folder higher and stays.
    fs::remove_all(scratch.Path("data/cache/DefaultPackage/bundles"));
    // The host's counts run on through the whole test, so each case compares with where it began.
    const int before = host.Count("bytes=");
    host.Misbehave(".bundle", c.fault);
    // With no retries the fault meets exactly one try, which keeps the error and the number of
    // ranges predictable.
    EXPECT_THAT(Download(Tags{"two"}, {.retries = 0, .timeout = c.timeout, .rateWindow = c.rateWindow}),
                HasSubstr(c.error));
    // A part file may well be there; what must not appear is a file under the bundle's final name.
    EXPECT_THAT(Cached(".bundle"), IsEmpty());
    host.Misbehave(".bundle", c.then);
    EXPECT_EQ(Download(Tags{"two"}, {.retries = 0}), "");
    EXPECT_EQ(host.Count("bytes=") - before, c.ranges);
    Restart();
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both texts of 100,000 bytes on a
    // mismatch.
    EXPECT_TRUE(package.Read("Assets/two/b.txt") == big);
  }
}

// A file is tried several times but reported once, when its tries are used up.
TEST_F(PackageTest, EachFileHasItsTriesAndItsReport) {
  ASSERT_EQ(Update(), "");
  host.Misbehave(".bundle", "500");
  const auto downloader = package.CreateDownloader(std::nullopt, {});
  std::vector<std::string> failed;
  downloader->onFileError = [&](const std::string& name, const std::string&) { failed.push_back(name); };
  downloader->Begin();
  EXPECT_THAT(Await(downloader), HasSubstr("500"));
  EXPECT_THAT(failed, testing::UnorderedElementsAre("Assets/one", "Assets/two", "Assets/three"));
  // Three bundles, each with a first try and the three retries that the default limits allow.
  EXPECT_EQ(host.Count(".bundle"), 3 * 4);
}

// Uses a Downloader on a cache of its own, without a package or manifest, so that the number of
// files and the gaps among them can be chosen. Two lanes share 14 files, and the very first one
// fails.
TEST_F(PackageTest, EveryFileThatFailsIsReportedAndTheOthersStillCome) {
  std::vector<BundleInfo> bundles;
  fs::create_directories(publisher.WebRoot("files"));
  for (int file = 0; file < 14; ++file) {
    const std::string bytes = Noise(1000, file);
    bundles.push_back({.name = fmt::format("Assets/{}", file), .sha256 = Sha256::Of(bytes), .size = 1000});
    // Three are missing on the host, the first among them.
    if (file % 5 != 0) WriteFileSafely(publisher.WebRoot("files/" + bundles.back().FileName()), bytes);
  }
  // Has its own folder, apart from the package's cache, and a single host address.
  const BundleCache cache(scratch.Path("files"), {host.Url() + "/files"});
  const auto downloader =
      std::make_shared<Downloader>(cache, bundles, Downloader::Limits{.parallel = 2, .perFile = {.retries = 0}});
  std::vector<std::string> failed;
  downloader->onFileError = [&](const std::string& name, const std::string&) { failed.push_back(name); };
  downloader->Begin();
  EXPECT_THAT(Await(downloader), HasSubstr("404"));
  EXPECT_THAT(failed, testing::UnorderedElementsAre("Assets/0", "Assets/5", "Assets/10"));
  // One request for each file, the missing ones included, as there are no retries.
  EXPECT_EQ(host.Count("/files/"), 14);
  // The 14 files less numbers 0, 5 and 10: only those that arrived are counted.
  EXPECT_EQ(downloader->CurrentCount(), 11);
  // A bundle must be in the cache or among the failed ones, never both and never neither.
  for (const BundleInfo& bundle : bundles) EXPECT_NE(cache.Has(bundle), std::ranges::count(failed, bundle.name) == 1);
}

TEST_F(PackageTest, AnInterruptionStopsTheLanesWithoutBlamingEachFile) {
  ASSERT_EQ(Update(), "");
  Engine::Run(std::nullopt, 0);  // which catches the signals
  // Without the handler that Run has put in place this signal would end the test program.
  ASSERT_EQ(std::raise(SIGTERM), 0);
  ASSERT_TRUE(Engine::IsInterrupted());
  // A single lane with several bundles leaves some waiting behind the first; none of them may be
  // reported as a failure of its own.
  const auto downloader = package.CreateDownloader(std::nullopt, {.parallel = 1});
  std::vector<std::string> failed;
  downloader->onFileError = [&](const std::string& name, const std::string&) { failed.push_back(name); };
  downloader->Begin();
  EXPECT_EQ(Await(downloader), "the download was cancelled");
  EXPECT_THAT(failed, testing::IsEmpty());
  EXPECT_GT(downloader->TotalCount(), 1);
  // The interruption came before Begin, so not even the first file is asked for.
  EXPECT_EQ(host.Count(".bundle"), 0);
}

// Two downloaders, an asynchronous load and a blocking read all want the same bundle while the
// slow host is still sending it. They must all succeed on one request.
TEST_F(PackageTest, DownloadersAndLoadsShareATransfer) {
  ASSERT_EQ(Update(), "");
  host.Misbehave(".bundle", "slow");
  const auto first = package.CreateDownloader(Tags{"two"}, {}), second = package.CreateDownloader(Tags{"two"}, {});
  first->Begin();
  second->Begin();
  const auto load = package.LoadAsync("Assets/two/b.txt");
  // This blocks the thread that would otherwise drive the other three, so it must be able to
  // finish the shared transfer by itself.
  EXPECT_TRUE(package.Read("Assets/two/b.txt") == big);
  EXPECT_EQ(Await(first) + Await(second) + Await(load), "");
  EXPECT_EQ(host.Count(".bundle"), 1);
}

// First shows that a load fetches its bundle and the one that it refers to, then damages both on
// disk. While the host sends damaged bytes too, a load must fail rather than fall back on the bad
// copy.
TEST_F(PackageTest, ALoadFetchesWhatIsMissingOrDamagedAndNeverUsesIt) {
  ASSERT_EQ(Update(), "");
  ASSERT_EQ(Await(package.LoadAsync("Assets/one/a.txt")), "");
  ASSERT_EQ(Cached(".bundle").size(), 2u);
  for (const std::string& file : Cached(".bundle")) {
    std::string bytes = ReadFile(file);
    // One flipped bit in the last byte leaves the size as it was, so only the content can give the
    // damage away.
    bytes.back() ^= 1;
    WriteFileSafely(file, bytes);
  }
  Restart();
  host.Misbehave(".bundle", "flip");
  // The blocking and the asynchronous way are both tried, each on a different damaged bundle.
  EXPECT_THAT(ErrorOf([&] { package.Read("Assets/one/a.txt"); }), HasSubstr("does not match"));
  EXPECT_THAT(Await(package.LoadAsync("Assets/three/d.txt")), HasSubstr("does not match"));
  host.Recover();
  EXPECT_EQ(package.Read("Assets/one/a.txt") + package.Read("Assets/three/d.txt"), "newadded");
}

// Bytes keep arriving from a dripping host, so a limit on silence alone would never end the load.
// The blocking read must give up within the 11 seconds checked here.
TEST_F(PackageTest, ALoadEndsWithinTheTimeOutHoweverSlowlyTheBytesCome) {
  ASSERT_EQ(Update(), "");
  host.Misbehave(".bundle", "drip");
  const auto began = std::chrono::steady_clock::now();
  EXPECT_THAT(ErrorOf([&] { package.Read("Assets/two/b.txt"); }), HasSubstr("timed out"));
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(), 11);
  EXPECT_THAT(Cached(".bundle"), IsEmpty());
}

// Covers the moment between checking a file and opening it, for a bundle from the app, from the
// cache and from the host, each both read and loaded.
TEST_F(PackageTest, WhatIsOpenedIsWhatWasChecked) {
  // Each file that has been found intact is swapped for a bundle that no manifest vouches for.
  std::mutex lock;
  std::vector<std::string> swapped;
  // Called with the path of a file just found intact. The forged bundle is written beside it and
  // renamed into its place, so the genuine file keeps its content under another name, and whoever
  // already has it open still reads the genuine bytes. Opening the path a second time would yield
  // "forged".
  BundleStore::onFound = [&](const std::string& path) {
    WriteFileSafely(path + ".forged", Bundle::Pack({{"Assets/one/a.txt", "forged"}}));
    fs::rename(path, path + ".genuine");
    fs::rename(path + ".forged", path);
    // The list is shared with the test's own thread, and the hook may be called from another one.
    const std::lock_guard held(lock);
    swapped.push_back(path);
  };
  // Each case brings the bundle to one place before the load: "built in" does nothing and gets the
  // app's old text, "cached" downloads it beforehand, and "fetched" leaves only the manifest, so
  // the load has to fetch the bundle itself.
  const struct {
    const char* place;
    std::function<void()> prepare;
    const char* text;
  } cases[] = {{"built in", [] {}, "old"},
               {"cached", [&] { ASSERT_EQ(Update() + Download(Tags{"one"}), ""); }, "new"},
               {"fetched",
                [&] {
                  fs::remove_all(scratch.Path("data/cache"));
                  ASSERT_EQ(Update(), "");
                },
                "new"}};
  for (const bool isAsync : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(fmt::format("{}, {}", c.place, isAsync ? "loaded" : "read"));
      fs::remove_all(scratch.Path("data/cache"));
      Restart();
      c.prepare();
      // Starts over after the preparation, so that the load has to look for the bundle on disk
      // again.
      Restart();
      std::string text;
      if (isAsync) {
        const auto load = package.LoadAsync("Assets/one/a.txt");
        ASSERT_EQ(Await(load), "");
        text = load->asset.As<TextAsset>()->Text();
      } else {
        text = package.Read("Assets/one/a.txt");
      }
      EXPECT_EQ(text, c.text);
      // Without a swap the right text would prove nothing.
      ASSERT_FALSE(swapped.empty());
      // Puts the genuine files back over the forged ones and empties the list in one go, so the
      // next case starts clean, with the app's bundle whole again.
      for (const std::string& path : std::exchange(swapped, {})) fs::rename(path + ".genuine", path);
    }
  }
  // The hook is static and refers to locals of this test, so it must not outlive them.
  BundleStore::onFound = nullptr;
}

TEST_F(PackageTest, ADamagedOrOutlivedCachedManifestGivesWayToTheBuiltInOne) {
  ASSERT_EQ(Update(), "");
  const std::string kept = Cached(".manifest").at(0);
  // One space more is enough for the kept manifest to be refused.
  WriteFileSafely(kept, ReadFile(kept) + " ");
  Restart();
  EXPECT_EQ(package.Version(), "1.0.0");

  // One longer than any that the host may send is not read.
  fs::resize_file(kept, int64_t{3} << 30);
  // The file now claims 3 GiB, 48 times the limit of 67108864 bytes, though as a hole it takes
  // hardly any disk space.
  Restart();
  EXPECT_EQ(package.Version(), "1.0.0");
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("longer than 67108864 bytes")));
  ASSERT_EQ(Update(), "");
  // The update comes upon the overlong file as well and reports it once more before replacing it.
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("longer than 67108864 bytes")));
  // Less than 1 MiB, so the long file was replaced and not written into from the start.
  EXPECT_LT(fs::file_size(kept), 1u << 20);
  Restart();
  EXPECT_EQ(package.Version(), "1.1.0");

  ASSERT_EQ(Update(), "");
  // The app now ships 2.0.0 while the cache still holds a sound manifest of 1.1.0, which must not
  // hold the newer app back.
  publisher.PackApp(scratch.Path("app"), "2.0.0");
  Restart();
  EXPECT_EQ(package.Version(), "2.0.0");
}

// Opening a pipe to read it normally waits for a writer, and none ever comes here; so the package
// must find out what the file is without waiting.
TEST_F(PackageTest, APipeInTheCacheIsReportedAndReplacedNotWaitedOn) {
  ASSERT_EQ(Update(), "");
  const std::string kept = Cached(".manifest").at(0);
  fs::remove(kept);
  ASSERT_EQ(mkfifo(kept.c_str(), 0600), 0);
  Restart();
  EXPECT_EQ(package.Version(), "1.0.0");
  EXPECT_THAT(TakeErrors(), Contains(HasSubstr(".manifest: it is not a regular file")));
  ASSERT_EQ(Update(), "");
  // Takes whatever the update logged about the pipe, without checking it.
  TakeErrors();
  EXPECT_TRUE(fs::is_regular_file(kept));
}

// Plants something other than an ordinary part file where the download is about to write. Writing
// through a link would change the file "mine" or create "nowhere", and both are checked after each
// case.
TEST_F(PackageTest, WhatStandsInAPartFilesPlaceGivesWayAndNothingElseIsWritten) {
  ASSERT_EQ(Update(), "");
  ASSERT_EQ(Download(Tags{"two"}), "");
  const std::string bundle = Cached(".bundle").at(0), part = bundle + ".part", mine = scratch.Write("mine", "mine");
  // The hard link is the subtle case: it is a regular file, so its type does not show that its
  // bytes also belong to "mine".
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"a link", [&] { fs::create_symlink(mine, part); }},
      {"a link to a device", [&] { fs::create_symlink("/dev/zero", part); }},
      {"a link that leads nowhere", [&] { fs::create_symlink(scratch.Path("nowhere"), part); }},
      {"another name of a file", [&] { fs::create_hard_link(mine, part); }},
      {"a pipe", [&] { ASSERT_EQ(mkfifo(part.c_str(), 0600), 0); }},
      {"a folder", [&] { WriteFileSafely(part + "/file", "mine"); }}};
  for (const auto& [what, plant] : cases) {
    SCOPED_TRACE(what);
    // Makes the bundle missing again. The planting needs a free place as well, so it relies on the
    // download before it having left no part file behind.
    fs::remove(bundle);
    plant();
    EXPECT_EQ(Download(Tags{"two"}, {.retries = 0}), "");
    EXPECT_FALSE(fs::exists(scratch.Path("nowhere")));
    EXPECT_EQ(ReadFile(mine), "mine");
    Restart();
    EXPECT_TRUE(package.Read("Assets/two/b.txt") == big);
  }

  // Nor does a folder in the bundle's place stop it.
  fs::remove(bundle);
  WriteFileSafely(bundle + "/file", "");
  EXPECT_EQ(Download(Tags{"two"}, {.retries = 0}), "");
  EXPECT_TRUE(fs::is_regular_file(bundle));
}

TEST_F(PackageTest, APartFileLongerThanItsBundleIsNotReadButBegunAgain) {
  ASSERT_EQ(Update(), "");
  ASSERT_EQ(Download(Tags{"two"}), "");
  const std::string bundle = Cached(".bundle").at(0);
  fs::remove(bundle);
  // Reading all of it would take far longer than the download may.
  WriteFileSafely(bundle + ".part", "");
  // 64 GiB as a hole in the file. Going on from a part means reading it first, which would not fit
  // in the total of 10 allowed below.
  fs::resize_file(bundle + ".part", int64_t{64} << 30);
  EXPECT_EQ(Download(Tags{"two"}, {.retries = 0, .total = 10}), "");
  Restart();
  EXPECT_TRUE(package.Read("Assets/two/b.txt") == big);
}

// Puts something foreign in place of each folder that the cache makes and of the kept manifest,
// then expects start, update and download to work as if nothing were there.
TEST_F(PackageTest, WhatStandsInTheCachesOwnPlacesGivesWayAndTheStartGoesOn) {
  ASSERT_EQ(Update(), "");
  const std::string cache = scratch.Path("data/cache"), kept = Cached(".manifest").at(0);
  const std::string mine = scratch.Write("mine", "mine"), nowhere = scratch.Path("nowhere");
  const std::string folders[] = {cache, cache + "/DefaultPackage", cache + "/DefaultPackage/bundles"};
  const std::pair<const char*, std::function<void(const std::string&)>> shapes[] = {
      {"a file", [](const std::string& path) { WriteFileSafely(path, "mine"); }},
      {"a pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
      {"a link to a file outside", [&](const std::string& path) { fs::create_symlink(mine, path); }},
      {"a link that leads nowhere", [&](const std::string& path) { fs::create_symlink(nowhere, path); }},
      {"a folder", [](const std::string& path) { WriteFileSafely(path + "/deeper/file", "mine"); }}};
  for (const std::string& place : {folders[0], folders[1], folders[2], kept}) {
    for (const auto& [shape, plant] : shapes) {
      // A folder is wrong only in the manifest's place, and the other shapes are tried only in the
      // folders' places. That makes 3 places times 4 shapes, plus 1: 13 cases.
      if ((place == kept) != (std::string_view(shape) == "a folder")) continue;
      SCOPED_TRACE(fmt::format("{} in the place of {}", shape, place));
      fs::remove_all(cache);
      // Makes only what lies above the place, so that the place itself is free for planting.
      fs::create_directories(fs::path(place).parent_path());
      plant(place);
      Restart();
      EXPECT_EQ(Update(), "");
      EXPECT_EQ(Download(), "");
      Restart();
      EXPECT_EQ(package.Version(), "1.1.0");
      EXPECT_EQ(package.Read("Assets/one/a.txt"), "new");
      EXPECT_EQ(ReadFile(mine), "mine");
      EXPECT_FALSE(fs::exists(nowhere));
      TakeErrors();  // a kept manifest that cannot be read is reported
    }
  }

  // But nothing goes in a folder that a link leads to out of the data folder.
  fs::remove_all(cache);
  // This file has the name of the package's folder. Going through the link would mean clearing it
  // away to make that folder.
  const std::string outside = scratch.Write("outside/DefaultPackage", "mine");
  fs::create_directory_symlink(fs::path(outside).parent_path(), cache);
  EXPECT_THAT(ErrorOf([&] { Restart(); }), HasSubstr("leads out of"));
  EXPECT_EQ(ReadFile(outside), "mine");
}

// Removing a nested folder with one descriptor open for each level would run out of them. Both the
// part file's place and the bundle's are blocked by such a folder.
TEST_F(PackageTest, AFolderNestedPastTheLimitOfOpenFilesGivesWayToo) {
  ASSERT_EQ(Update(), "");
  ASSERT_EQ(Download(Tags{"two"}), "");
  const std::string bundle = Cached(".bundle").at(0);
  // Counts the descriptors open now, so the limit leaves 64 spare however many the test program
  // holds. With 20 open the limit is 84 and the folders go 284 deep.
  const auto open = static_cast<rlim_t>(std::distance(fs::directory_iterator("/proc/self/fd"), {}));
  const rlimit few{open + 64, open + 64};
  for (const std::string& place : {bundle + ".part", bundle}) {
    SCOPED_TRACE(place);
    fs::remove(bundle);
    std::string deep = place;
    for (rlim_t level = 0; level < few.rlim_cur + 200; ++level) deep += "/d";
    fs::create_directories(deep);
    // The lowered limit, hard one included, could not be raised again without privileges, so a
    // child process takes it on and the test itself keeps its own.
    const pid_t child = fork();
    if (child == 0) {
      bool isRead = false;
      try {
        isRead = setrlimit(RLIMIT_NOFILE, &few) == 0 && package.Read("Assets/two/b.txt") == big;
      } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
      }
      // Ends the child at once, without destructors, which would otherwise remove the scratch
      // folder that the parent still needs.
      _exit(isRead ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The parent looks at what the child left on disk: the bundle in its place and no rest of the
    // nested folders.
    EXPECT_TRUE(fs::is_regular_file(bundle));
    EXPECT_FALSE(fs::exists(bundle + ".part"));
  }
}

// Moves a folder out to "mine", leaves a link to it, and adds files that look like the cache's own
// as well as files that do not. Clearing may remove the first kind only where no link inside the
// data folder leads out.
TEST_F(PackageTest, TheCacheRemovesOnlyItsOwnFilesAndNothingThroughALinkThatLeadsOut) {
  ASSERT_EQ(Update(), "");
  const std::string cache = "data/cache/DefaultPackage", stale(64, 'a');
  // Each of these misses the cache's pattern of 64 hexadecimal digits and a known extension, by
  // its name, or by being a folder with something in it.
  const std::string players[] = {cache + "/photo.jpg", cache + "/old.manifest", cache + "/bundles/notes.txt",
                                 cache + "/bundles/" + std::string(64, 'b') + ".bundle/x", cache + "/bundles/b.bundle"};
  const std::string own[] = {cache + "/" + stale + ".manifest", cache + "/bundles/" + stale + ".bundle",
                             cache + "/bundles/" + stale + ".bundle.part"};
  // The data folder itself may be a link: it comes last, as it stays one.
  for (const std::string& link : {cache, cache + "/bundles", std::string("data")}) {
    SCOPED_TRACE(link);
    const std::string folder = scratch.Path("mine");
    fs::remove_all(folder);
    fs::rename(scratch.Path(link), folder);
    fs::create_directory_symlink(folder, scratch.Path(link));
    for (const std::string& file : players) scratch.Write(file, "mine");
    for (const std::string& file : own) scratch.Write(file, "");
    Restart();
    ASSERT_EQ(Download(), "");
    ASSERT_EQ(Await(package.ClearUnusedCacheFiles()), "");
    for (const std::string& file : players) EXPECT_EQ(ReadFile(scratch.Path(file)), "mine") << file;
    for (const std::string& file : own) {
      // With bundles/ as the link, the stale manifest beside it goes and the two files behind it
      // stay. With the package's folder as the link all three stay, and with data itself as the
      // link all three go.
      EXPECT_EQ(fs::exists(scratch.Path(file)), link != "data" && file.starts_with(link + "/")) << file;
    }
    // Bundles behind a link still count as present; the link only keeps files from being removed.
    EXPECT_EQ(Missing(), 0);
    // Puts the real folder back so that the next round starts without a link.
    if (link != "data") {
      fs::remove(scratch.Path(link));
      fs::rename(folder, scratch.Path(link));
    }
  }
}

TEST_F(PackageTest, NoFolderInABundlesPlaceIsClearedAwayThroughALinkThatLeadsOut) {
  ASSERT_EQ(Update(), "");
  ASSERT_EQ(Download(Tags{"two"}), "");
  const std::string bundles = scratch.Path("data/cache/DefaultPackage/bundles"), folder = scratch.Path("mine");
  const std::string name = fs::path(Cached(".bundle").at(0)).filename();
  fs::rename(bundles, folder);
  fs::create_directory_symlink(folder, bundles);
  for (const std::string& place : {name, name + ".part"}) {
    SCOPED_TRACE(place);
    // Clears both names, so that only the place under test is blocked. It works on the real
    // folder, not through the link.
    for (const std::string& left : {name, name + ".part"}) fs::remove_all(folder + "/" + left);
    const std::string mine = scratch.Write("mine/" + place + "/file", "mine");
    // Clearing the way would delete the file inside, so the download must fail instead.
    EXPECT_THAT(Download(Tags{"two"}, {.retries = 0}), HasSubstr("leads out of"));
    EXPECT_EQ(ReadFile(mine), "mine");
  }
}

TEST_F(PackageTest, AFullOrUnwritableCacheIsAnError) {
  ASSERT_EQ(Update(), "");
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  // Only the soft limit is lowered, to half of what the big file needs; the hard one stays, so the
  // old value can be restored.
  const rlimit full{50'000, limit.rlim_max};
  setrlimit(RLIMIT_FSIZE, &full);
  const std::string error = Download(Tags{"two"});
  // Restored before anything is checked, since the limit holds for every file that the test
  // program writes.
  setrlimit(RLIMIT_FSIZE, &limit);
  EXPECT_THAT(error, HasSubstr("cannot write"));
  EXPECT_THAT(Cached(".bundle"), IsEmpty());

  // Permissions would not stop a test that runs as root, and what stands in the cache's place gives way; but the data
  // folder is the player's.
  fs::rename(scratch.Path("data"), scratch.Path("aside"));
  // A plain file where the data folder should be: no folder can be made beneath it, not even by
  // root.
  scratch.Write("data", "");
  EXPECT_THAT(Download(), HasSubstr("cannot make"));
  EXPECT_THAT(Update(), HasSubstr("cannot make"));
  EXPECT_THAT(ErrorOf([&] { Restart(); }), HasSubstr("cannot make"));
  fs::remove(scratch.Path("data"));
  fs::rename(scratch.Path("aside"), scratch.Path("data"));
}

TEST_F(PackageTest, ABundleStaysOpenWhileOneOfItsAssetsIsHeld) {
  package.UseBuiltIn(nullptr);
  // Keeping the reference is what holds the bundle open; the asset loaded next is dropped at once.
  Ref<Object> held = package.Load("Assets/one/a.txt");
  package.Load("Assets/two/b.txt");
  EXPECT_EQ(package.OpenBundleCount(), 2);
  // Closes the bundle of two/, of which nothing is held, and must leave that of one/.
  AssetSource::UnloadUnusedEverywhere();
  EXPECT_EQ(package.OpenBundleCount(), 1);
  held = nullptr;
  AssetSource::UnloadUnusedEverywhere();
  EXPECT_EQ(package.OpenBundleCount(), 0);
  // A closed bundle is opened again on demand.
  EXPECT_EQ(package.Load("Assets/one/a.txt").As<TextAsset>()->Text(), "old");
}

TEST_F(PackageTest, LoadsBeyondTheFramesBudgetWait) {
  package.Load("Assets/one/a.txt");
  // The bundle is open already, so the two loads below wait for nothing but the budget. Even a
  // budget of 0 lets one load through in each frame, otherwise none would ever end.
  AssetPackage::frameBudget = 0;
  const auto first = package.LoadAsync("Assets/one/a.txt"), second = package.LoadAsync("Assets/one/a.txt");
  Frames();
  EXPECT_TRUE(first->Succeeded() && !second->IsDone());
  Frames();
  EXPECT_TRUE(second->Succeeded());
}

}  // namespace
}  // namespace quorlen
