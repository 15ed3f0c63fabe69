/*
 * Finds the verified bytes of a bundle, unscrambles them and keeps the opened bundle in memory by
 * its digest. A caller either reads at once, which blocks while the bundle is located, or starts a
 * search, waits for it, opens its result and then reads. Both ways go through the same lookup and
 * the same opening step. Each read notes its location as a holder, and a bundle without holders is
 * closed at the next clean-up.
 */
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

BundleStore::Found BundleStore::Places::Locate(const BundleInfo& bundle, const FetchLimits& limits,
                                               const std::stop_token& stop) const {
  return At("the bundle " + bundle.name, [&] {
    const auto intact = [&](const std::string& path) -> std::optional<Found> {
      std::optional<std::string> bytes = ReadIntact(bundle, path);
      if (!bytes) return std::nullopt;
      if (onFound) onFound(path);
      return Found{path, std::move(*bytes)};
    };
    if (auto found = intact(JoinPath(builtInFolder, bundle.FileName()))) return std::move(*found);
    if (!cache) throw IoError("its file is missing or damaged");
    const std::string path = cache->PathOf(bundle);
    if (cache->Has(bundle)) {
      if (auto found = intact(path)) return std::move(*found);
      // The cache judges presence by size alone. A damaged file of the right size would make the
      // fetch return at once, so it has to go first.
      cache->Remove(bundle);
    }
    cache->Fetch(bundle, limits, stop);
    cache->Flush({bundle});
    // What was fetched is read again, as anything may have replaced it since.
    if (auto found = intact(path)) return std::move(*found);
    throw IoError("its file was changed once it was fetched");
  });
}

std::string BundleStore::Read(const BundleInfo& bundle, std::string_view location) {
  if (!_open.contains(bundle.sha256)) Open(bundle, _places.Locate(bundle, kBlockingLimits, {}));
  Opened& opened = _open.at(bundle.sha256);
  // Until its first read an opened bundle has no holder, so a `CloseUnused` in between closes it,
  // and the read has to locate it again.
  opened.holders.emplace(location);
  return opened.bundle.Read(location);
}

std::shared_ptr<BundleStore::Search> BundleStore::Find(const BundleInfo& bundle) {
  if (_open.contains(bundle.sha256)) return nullptr;
  std::weak_ptr<Search>& shared = _searches[bundle.sha256];
  // The map holds searches weakly: one that is running is shared, while one that is done or
  // dropped is replaced, so a failed search can be tried again.
  if (const auto running = shared.lock(); running && !running->IsDone()) return running;
  const auto search = std::make_shared<Search>();
  search->bundle = bundle;
  shared = search;
  // The task gets its own copies and the shared result, so the thread never touches the store.
  BackgroundIo::Run([places = _places, bundle,
                     found = search->found](std::stop_token stop) { *found = places.Locate(bundle, {}, stop); },
                    search);
  return search;
}

void BundleStore::Open(const Search& search) {
  if (_open.contains(search.bundle.sha256)) return;
  if (!search.Succeeded()) throw IoError(search.ErrorText());
  // Other loads that wait on the same search find the bundle open, or fail as this one does.
  Open(search.bundle, std::move(*search.found));
}

void BundleStore::Open(const BundleInfo& bundle, Found found) {
  // The bytes are unscrambled and parsed before the entry is added, so a failure leaves the bundle
  // closed.
  At("the bundle " + bundle.name,
     [&] { _open.emplace(bundle.sha256, Opened{Bundle(Unscramble(bundle, std::move(found)))}); });
}

std::string BundleStore::Unscramble(const BundleInfo& bundle, Found found) const {
  if (bundle.scrambling == Scrambling::None) return std::move(found.bytes);
  if (!_decryption) throw InvalidOperationError("it is scrambled, and the package has no decryption service");
  const DecryptFileInfo file{bundle.name, found.path};
  if (bundle.scrambling == Scrambling::Offset) {
    // An offset of 32 turns 1000 bytes into 968. One beyond the end leaves nothing, which the
    // `Bundle` constructor refuses.
    found.bytes.erase(0, std::min<uint64_t>(_decryption->LoadFromFileOffset(file), found.bytes.size()));
    return std::move(found.bytes);
  }
  return _decryption->UnscrambleStream(file, std::move(found.bytes));
}

void BundleStore::CloseUnused(const Callback<bool(const std::string&)>& isInUse) {
  for (auto& [digest, opened] : _open) std::erase_if(opened.holders, [&](const auto& held) { return !isInUse(held); });
  std::erase_if(_open, [](const auto& entry) { return entry.second.holders.empty(); });
}

}  // namespace quorlen
