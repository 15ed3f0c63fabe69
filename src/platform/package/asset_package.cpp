/*
 * Serves a package's files by location from either a project folder or a bundle store, while the
 * manifest decides which locations exist. Updates go from a version request to a manifest update
 * and then a download; their background work holds the shared, constant host and not the package,
 * which is changed only when a result is handed back. Asynchronous loads queue up with the
 * searches for their bundles, and a frame callback completes those whose searches are done, within
 * a time budget.
 */
#include "platform/package/asset_package.h"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>

#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/package/integrity.h"
#include "platform/reflect/saved.h"
#include "platform/transport/background_io.h"
#include "platform/transport/http.h"

namespace quorlen {
namespace {

namespace fs = std::filesystem;

// In bytes, 1,024 and 67,108,864. The second also bounds the kept manifest when it is read back.
constexpr size_t kMaxVersionFileSize = 1 << 10, kMaxManifestSize = 64 << 20;

// Nothing is ever erased, and a map's nodes do not move, so the pointers that `Find` gives and the
// `this` that callbacks capture stay valid.
std::map<std::string, AssetPackage, std::less<>> packages;

std::string BuiltInFolder() { return JoinPath(Application::AppFolder(), Manifest::kBuiltInFolder); }

Manifest BuiltInManifest(const std::string& package) {
  const std::string path = JoinPath(BuiltInFolder(), Manifest::BuiltInFileName(package));
  const std::string text = ReadFile(path);
  return At(path, [&] { return Manifest::Parse(text); });
}

// Those that other builds of the app kept, and what their killed writers left; but nothing through a link that leads
// out of the data folder, where the files are the player's.
void RemoveOtherManifests(const fs::path& folder, const fs::path& kept) {
  if (!LiesWithin(folder, Application::DataFolder())) {
    return Log::Info("{} leads out of {}: nothing in it is removed", folder.string(), Application::DataFolder());
  }
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    const std::string target = LeftTemporaryTarget(name).value_or(name);
    const bool isManifest = target.ends_with(".manifest") && Sha256::IsDigest(target.substr(0, target.find('.')));
    // The name up to its first dot must be a digest, so other files stay. The status is that of a
    // link itself: a link to a folder is removed, not its target.
    if (isManifest && entry.path() != kept && !fs::is_directory(entry.symlink_status(error))) fs::remove(entry, error);
  }
}

// Runs `work` in the background and, if that does not raise, `then` with its result.
template <class Work, class Then>
void Carry(std::shared_ptr<Operation> operation, Work work, Then then) {
  const auto result = std::make_shared<std::invoke_result_t<Work, std::stop_token>>();
  BackgroundIo::Run([result, work](std::stop_token stop) { *result = work(stop); },
                    [operation, result, then](const std::string& error) {
                      if (!error.empty()) return operation->Fail(error);
                      then(std::move(*result));
                      operation->Finish();
                    });
}

}  // namespace

// The content host and what is kept of it. It never changes, so any thread may use it.
struct AssetPackage::Host {
  // What `parse` makes of the file, from the first host whose file it accepts.
  template <class Parse>
  auto Get(const std::string& file, size_t maxSize, double timeout, const std::stop_token& stop, Parse parse) const {
    // A body that `parse` refuses counts like a failed request: if the main host sends a manifest
    // with a bad signature, the fallback is asked next.
    for (const std::string& address : addresses) {
      const HttpRequest request{.url = JoinPath(address, file), .timeout = timeout, .maxBodySize = maxSize};
      try {
        return At(request.url, [&] { return parse(Http::Perform(request, stop).body); });
      } catch (const Error&) {
        // Compared by value, so when both hosts have the same address the first failure is final
        // and there is no second try.
        if (address == addresses.back()) throw;
      }
    }
    throw InvalidOperationError("the package has no host");
  }

  Manifest Verify(std::string_view text) const {
    Manifest manifest = Manifest::ParseSigned(text, publicKey);
    // One key may sign the manifests of several packages, so a good signature alone does not show
    // that this one belongs here.
    if (manifest.Package() != package) throw FormatError("the manifest is that of another package");
    return manifest;
  }

  // None where there is none, or where it cannot be read, such as where it is not a regular file or is longer than any
  // manifest that the host may send; then it is replaced at the next update.
  std::optional<std::string> KeptManifest() const {
    try {
      return ReadFileIfAny(manifestPath, kMaxManifestSize);
    } catch (const IoError& error) {
      Log::Warning("The cached manifest is not used: {}", error.what());
      return std::nullopt;
    }
  }

  // Whatever stands in its place goes, as nothing but the manifest belongs there; but not out of the data folder.
  void Keep(std::string_view text) const {
    const std::string folder = fs::path(manifestPath).parent_path();
    MakeOwnFolders(Application::DataFolder(), folder);
    std::error_code error;
    if (fs::is_directory(fs::symlink_status(manifestPath, error)) && LiesWithin(folder, Application::DataFolder())) {
      RemoveTree(manifestPath);
    }
    WriteFileSafely(manifestPath, text, Application::DataFolder());
  }

  std::string package;
  std::vector<std::string> addresses;
  std::string publicKey;
  std::shared_ptr<IQueryServices> query;
  std::string manifestPath;
  BundleCache cache;
};

AssetPackage* AssetPackage::Find(std::string_view name) {
  const auto found = packages.find(name);
  return found == packages.end() ? nullptr : &found->second;
}

AssetPackage& AssetPackage::GetOrCreate(const std::string& name) {
  return packages.try_emplace(name, name).first->second;
}

// `_frames` is the last member, so the callback is subscribed once all that `RunLoads` uses
// exists, and is dropped before any of it.
AssetPackage::AssetPackage(std::string name)
    : _name(std::move(name)), _frames(Engine::On(Phase::Io).Subscribe([this] { RunLoads(); })) {}

void AssetPackage::Simulate(const std::string& projectFolder) {
  auto project = std::make_unique<Project>(projectFolder);
  _manifest = Manifest(_name, project->Version(), project->Bundles());
  _project = std::move(project);
  _store = nullptr;
  _host = nullptr;
}

void AssetPackage::UseBuiltIn(std::shared_ptr<IDecryptionServices> decryption) {
  UseBundles(BuiltInManifest(_name), std::move(decryption), nullptr);
}

void AssetPackage::UseHost(std::shared_ptr<IDecryptionServices> decryption, HostSettings settings) {
  Manifest manifest = BuiltInManifest(_name);
  // Checked up front: further down, an error over the key would be caught as a problem of the kept
  // manifest and only logged.
  At("the manifest's public key", [&] { Ed25519::RequireKey(settings.publicKey); });
  const fs::path folder = fs::path(Application::DataFolder()) / "cache" / _name;
  MakeOwnFolders(Application::DataFolder(), folder / "bundles");

  // The kept manifest is named after the built-in one, so that what an earlier install of the app kept is not found.
  const fs::path kept = folder / (Sha256::Of(manifest.Dump()) + ".manifest");
  RemoveOtherManifests(folder, kept);
  const std::vector<std::string> addresses{settings.mainHost, settings.fallbackHost};
  const auto host =
      std::make_shared<const Host>(Host{_name, addresses, settings.publicKey, settings.query, kept,
                                        BundleCache(folder / "bundles", addresses, Application::DataFolder())});
  try {
    if (const std::optional<std::string> text = host->KeptManifest()) manifest = host->Verify(*text);
  } catch (const Error& problem) {
    Log::Info("The cached manifest gives way to the built-in one: {}", problem.what());
  }
  UseBundles(std::move(manifest), std::move(decryption), host);
}

void AssetPackage::UseBundles(Manifest manifest, std::shared_ptr<IDecryptionServices> decryption,
                              std::shared_ptr<const Host> host) {
  // Made before the other members change, so that an error here leaves the earlier manifest, host
  // and project in use.
  _store = std::make_unique<BundleStore>(BuiltInFolder(), host ? std::optional(host->cache) : std::nullopt,
                                         std::move(decryption));
  _manifest = std::move(manifest);
  _host = std::move(host);
  _project = nullptr;
  ForgetLoaded();
}

std::string AssetPackage::LocationNamed(std::string_view name, std::string_view extension) const {
  // The slash makes the whole file name count: `Hero` with `.prefab` gives `/hero.prefab`, which
  // fits `Assets/UI/Hero.prefab` but not `Assets/UI/SuperHero.prefab`. Case is ignored on both
  // sides.
  const std::string ending = ToLower(fmt::format("/{}{}", name, extension));
  for (const BundleInfo& bundle : _manifest.Bundles()) {
    for (const std::string& location : bundle.locations) {
      if (ToLower(location).ends_with(ending)) return location;
    }
  }
  return std::string(name);
}

std::vector<std::string> AssetPackage::LocationsTagged(std::string_view tag) const {
  std::vector<std::string> locations;
  for (const BundleInfo& bundle : _manifest.Bundles()) {
    if (bundle.HasTag(tag)) locations.insert(locations.end(), bundle.locations.begin(), bundle.locations.end());
  }
  return locations;
}

std::shared_ptr<VersionRequest> AssetPackage::RequestVersion(bool appendTimeStamp, double timeout) {
  const auto request = std::make_shared<VersionRequest>();
  if (!_host) {
    request->version = Version();
    request->Finish();
    return request;
  }
  std::string file = Manifest::VersionFileName(_name);
  if (appendTimeStamp) file += fmt::format("?{}", std::chrono::system_clock::now().time_since_epoch().count());
  const auto fetch = [host = _host, file, timeout](std::stop_token stop) {
    return host->Get(file, kMaxVersionFileSize, timeout, stop, [](const std::string& text) {
      // Checked inside the parser, so that a refused name sends `Get` to the next host instead of
      // ending the request.
      Manifest::RequireName(Trim(text));
      return std::string(Trim(text));
    });
  };
  Carry(request, fetch, [request](std::string version) { request->version = std::move(version); });
  return request;
}

std::shared_ptr<Operation> AssetPackage::UpdateManifest(const std::string& version, double timeout) {
  const auto operation = std::make_shared<Operation>();
  if (!_host) {
    version == Version() ? operation->Finish() : operation->Fail("there is no version " + version);
    return operation;
  }
  const auto fetch = [host = _host, version, timeout](std::stop_token stop) {
    auto [manifest, text] =
        host->Get(Manifest::FileName(host->package, version), kMaxManifestSize, timeout, stop, [&](std::string body) {
          Manifest verified = host->Verify(body);
          // An older manifest has a good signature too, so without this check a host with a stale
          // file would set the package back.
          if (verified.Version() != version) throw FormatError("the manifest is that of version " + verified.Version());
          return std::pair(std::move(verified), std::move(body));
        });
    // Written before the package switches: if that fails, the operation fails too and the current
    // manifest stays. The same text is not written again.
    if (host->KeptManifest() != text) host->Keep(text);
    return std::move(manifest);
  };
  Carry(operation, fetch, [this, host = _host](Manifest manifest) {
    // The package may have been initialised again meanwhile; then the manifest belongs to a host
    // that it no longer uses, and is dropped.
    if (host != _host) return;
    _manifest = std::move(manifest);
    ForgetLoaded();
  });
  return operation;
}

std::shared_ptr<Downloader> AssetPackage::CreateDownloader(const std::optional<std::vector<std::string>>& tags,
                                                           Downloader::Limits limits) {
  std::vector<BundleInfo> missing;
  if (!_host) return std::make_shared<Downloader>(BundleCache(), missing, limits);
  Manifest::Selection wanted;
  for (const BundleInfo& bundle : _manifest.Bundles()) {
    // No list at all means every bundle, while an empty list matches none and so gives nothing to
    // download.
    if (!tags || std::ranges::any_of(*tags, [&](const auto& tag) { return bundle.HasTag(tag); }))
      wanted.push_back(&bundle);
  }
  // Dependencies count even without the tag: if a tagged bundle is cached but one that it needs is
  // not there, only the latter is missing.
  for (const BundleInfo* bundle : _manifest.WithDependencies(wanted)) {
    const bool isBuiltIn = _host->query && _host->query->QueryStreamingAssets(bundle->FileName());
    if (!isBuiltIn && !_host->cache.Has(*bundle)) missing.push_back(*bundle);
  }
  return std::make_shared<Downloader>(_host->cache, std::move(missing), limits);
}

std::shared_ptr<Operation> AssetPackage::ClearUnusedCacheFiles() {
  const auto operation = std::make_shared<Operation>();
  if (!_host) {
    operation->Finish();
    return operation;
  }
  // Collected here and handed over as a copy, since `_manifest` may be replaced while the worker
  // runs.
  std::set<std::string> used;
  for (const BundleInfo& bundle : _manifest.Bundles()) used.insert(bundle.sha256);
  BackgroundIo::Run([host = _host, used](std::stop_token) { host->cache.RemoveAllBut(used); }, operation);
  return operation;
}

std::string AssetPackage::Read(std::string_view location) {
  const BundleInfo* bundle = _manifest.BundleOf(location);
  if (!bundle) throw KeyNotFoundError(fmt::format("there is no file {}", location));
  return _project ? _project->Read(location) : _store->Read(*bundle, location);
}

std::shared_ptr<AssetLoad> AssetPackage::LoadAsync(std::string location) {
  PendingLoad pending{std::make_shared<AssetLoad>(), std::move(location)};
  // The searches start now, so that `RunLoads` can wait for them without blocking a frame. An
  // unknown location is queued as well, just without searches.
  if (const BundleInfo* own = _manifest.BundleOf(pending.location); own && _store && !IsLoaded(pending.location)) {
    for (const BundleInfo* bundle : _manifest.WithDependencies({own})) {
      if (auto search = _store->Find(*bundle)) pending.searches.push_back(std::move(search));
    }
  }
  return _loads.emplace_back(std::move(pending)).load;
}

void AssetPackage::RunLoads() {
  if (_loads.empty()) return;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(frameBudget);
  // Loads that a callback starts come after these, and wait for the next frame.
  for (size_t place = 0, left = _loads.size(); left > 0; --left) {
    // Take three loads of which the first still searches: it is skipped and `place` becomes 1;
    // erasing the second brings the third to 1. Then `left` is 0, so a load appended meanwhile is
    // not looked at.
    if (!std::ranges::all_of(_loads[place].searches, &Operation::IsDone)) {
      ++place;
      continue;
    }
    // Moved out and erased first, because a callback of the load may call `LoadAsync` and so
    // change the deque while `Complete` works.
    const PendingLoad pending = std::move(_loads[place]);
    _loads.erase(_loads.begin() + place);
    Complete(pending);
    // Checked after a load, so even a budget of 0 lets one ready load through in a frame.
    if (std::chrono::steady_clock::now() >= end) return;
  }
}

void AssetPackage::Complete(const PendingLoad& pending) {
  try {
    for (const auto& search : pending.searches) {
      // The store is null if the package has switched to a project since the load was queued; the
      // searches are then ignored.
      if (_store) At(pending.location, [&] { _store->Open(*search); });
    }
    pending.load->asset = Load(pending.location);
  } catch (const std::exception& error) {
    return pending.load->Fail(error.what());
  }
  // Outside the try, so that an exception from finishing is not turned into a failed load.
  pending.load->Finish();
}

void AssetPackage::UnloadUnused() {
  // Objects go first, since `IsLoaded` decides below which bundles are still in use.
  AssetSource::UnloadUnused();
  if (_store) _store->CloseUnused([this](const std::string& location) { return IsLoaded(location); });
}

}  // namespace quorlen
