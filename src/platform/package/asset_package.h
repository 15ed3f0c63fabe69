#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/asset_source.h"
#include "platform/engine/operation.h"
#include "platform/package/bundle_store.h"
#include "platform/package/downloader.h"
#include "platform/package/project.h"

namespace quorlen {

// An asynchronous load of one location.
class AssetLoad : public Operation {
 public:
  // None until it has succeeded.
  Ref<Object> asset;
};

class VersionRequest : public Operation {
 public:
  // Empty until it has succeeded.
  std::string version;
};

// A named, versioned set of content files. Nothing that it downloads is used before it matches a signed manifest.
class AssetPackage : public AssetSource {
 public:
  struct HostSettings {
    std::string mainHost, fallbackHost;
    // That of the key which signs the manifests.
    std::string publicKey;
    std::shared_ptr<IQueryServices> query;
  };

  // Null when no package has that name. A package lives as long as the process.
  static AssetPackage* Find(std::string_view name);
  static AssetPackage& GetOrCreate(const std::string& name);

  // Once a package's asynchronous loads have taken this many seconds of a frame, the rest wait for the next.
  static inline double frameBudget = 1e9;

  explicit AssetPackage(std::string name);

  // The three ways to initialise it. One that raises leaves the package as it was.

  // Serves what lies below Assets/ in a content folder, with the version and the tags of its package.json.
  void Simulate(const std::string& projectFolder);
  // Serves the app's own files.
  void UseBuiltIn(std::shared_ptr<IDecryptionServices> decryption);
  // Serves the version that this install last took from the host, or else the built-in one.
  void UseHost(std::shared_ptr<IDecryptionServices> decryption, HostSettings host);

  const std::string& Version() const { return _manifest.Version(); }
  std::vector<std::string> LocationsTagged(std::string_view tag) const;
  // The location of the first file that is called `name` and `extension`; `name` itself when there is none.
  std::string LocationNamed(std::string_view name, std::string_view extension) const;

  // The steps of an update. Without a host they succeed at once, with the current version and nothing to download.
  std::shared_ptr<VersionRequest> RequestVersion(bool appendTimeStamp, double timeout);
  // Makes that version the current one, for later starts too.
  std::shared_ptr<Operation> UpdateManifest(const std::string& version, double timeout);
  // For what is missing of the bundles with any of the tags and of their dependencies; without tags, of all bundles.
  std::shared_ptr<Downloader> CreateDownloader(const std::optional<std::vector<std::string>>& tags,
                                               Downloader::Limits limits);
  std::shared_ptr<Operation> ClearUnusedCacheFiles();

  bool Contains(std::string_view location) const override { return _manifest.BundleOf(location) != nullptr; }
  // Blocks while a bundle that is not there yet is fetched.
  std::string Read(std::string_view location) override;
  // Finishes in a later frame.
  std::shared_ptr<AssetLoad> LoadAsync(std::string location);
  // Also closes the bundles from which nothing is loaded any more.
  void UnloadUnused() override;
  int OpenBundleCount() const { return _store ? _store->OpenCount() : 0; }

 private:
  struct Host;
  struct PendingLoad {
    std::shared_ptr<AssetLoad> load;
    std::string location;
    std::vector<std::shared_ptr<BundleStore::Search>> searches;
  };

  void UseBundles(Manifest manifest, std::shared_ptr<IDecryptionServices> decryption, std::shared_ptr<const Host> host);
  void RunLoads();
  void Complete(const PendingLoad& pending);

  const std::string _name;
  Manifest _manifest;
  // One of these two serves the files.
  std::unique_ptr<Project> _project;
  std::unique_ptr<BundleStore> _store;
  std::shared_ptr<const Host> _host;
  std::deque<PendingLoad> _loads;
  Subscription _frames;
};

}  // namespace quorlen
