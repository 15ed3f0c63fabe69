#include "platform/package/bundle_store.h"

#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/reflect/saved.h"
#include "platform/transport/background_io.h"

namespace quorlen {
namespace {

// The frame stands still meanwhile, so this gives up sooner than a download does, and within the time-out of an HTTP
// request, however slowly the bytes come.
constexpr FetchLimits kBlockingLimits{.retries = 1, .timeout = 10, .total = 10};

}  // namespace

BundleStore::BundleStore(std::string builtInFolder, std::optional<BundleCache> cache,
                         std::shared_ptr<IDecryptionServices> decryption)
    : _places{std::move(builtInFolder), std::move(cache)}, _decryption(std::move(decryption)) {}

std::string BundleStore::Places::Locate(const BundleInfo& bundle, const FetchLimits& limits,
                                        const std::stop_token& stop) const {
  return At("the bundle " + bundle.name, [&] {
    if (std::string path = JoinPath(builtInFolder, bundle.FileName()); IsIntact(bundle, path)) return path;
    if (!cache) throw IoError("its file is missing or damaged");
    std::string path = cache->PathOf(bundle);
    if (cache->Has(bundle)) {
      if (IsIntact(bundle, path)) return path;
      cache->Remove(bundle);
    }
    cache->Fetch(bundle, limits, stop);
    cache->Flush({bundle});
    return path;
  });
}

std::string BundleStore::Read(const BundleInfo& bundle, std::string_view location) {
  if (!_open.contains(bundle.sha256)) Open(bundle, _places.Locate(bundle, kBlockingLimits, {}));
  Opened& opened = _open.at(bundle.sha256);
  opened.holders.emplace(location);
  return opened.bundle.Read(location);
}

std::shared_ptr<BundleStore::Search> BundleStore::Find(const BundleInfo& bundle) {
  if (_open.contains(bundle.sha256)) return nullptr;
  std::weak_ptr<Search>& shared = _searches[bundle.sha256];
  if (const auto running = shared.lock(); running && !running->IsDone()) return running;
  const auto search = std::make_shared<Search>();
  search->bundle = bundle;
  shared = search;
  BackgroundIo::Run([places = _places, bundle,
                     path = search->path](std::stop_token stop) { *path = places.Locate(bundle, {}, stop); },
                    search);
  return search;
}

void BundleStore::Open(const Search& search) {
  if (_open.contains(search.bundle.sha256)) return;
  if (!search.Succeeded()) throw IoError(search.ErrorText());
  Open(search.bundle, *search.path);
}

void BundleStore::Open(const BundleInfo& bundle, const std::string& path) {
  At("the bundle " + bundle.name, [&] { _open.emplace(bundle.sha256, Opened{Bundle(Unscramble(bundle, path))}); });
}

std::string BundleStore::Unscramble(const BundleInfo& bundle, const std::string& path) const {
  if (bundle.scrambling == Scrambling::None) return ReadFile(path);
  if (!_decryption) throw InvalidOperationError("it is scrambled, and the package has no decryption service");
  const DecryptFileInfo file{bundle.name, path};
  if (bundle.scrambling == Scrambling::Offset) {
    std::string bytes = ReadFile(path);
    bytes.erase(0, _decryption->LoadFromFileOffset(file));
    return bytes;
  }
  const std::shared_ptr<Stream> stream = _decryption->LoadFromStream(file);
  std::string bytes, block(_decryption->GetManagedReadBufferSize(), '\0');
  bytes.reserve(bundle.size);
  while (const size_t count = stream->Read(block)) bytes.append(block, 0, count);
  return bytes;
}

void BundleStore::CloseUnused(const Callback<bool(const std::string&)>& isInUse) {
  for (auto& [digest, opened] : _open) std::erase_if(opened.holders, [&](const auto& held) { return !isInUse(held); });
  std::erase_if(_open, [](const auto& entry) { return entry.second.holders.empty(); });
}

}  // namespace quorlen
