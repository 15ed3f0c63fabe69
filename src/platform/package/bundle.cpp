/*
 * Packs files into one string of bytes and reads them back one at a time. Packing compresses each
 * file and appends it behind its location. Opening walks these blocks once without decompressing
 * anything and records where each frame lies, under the lower-cased location. A read looks up that
 * record and decompresses the one frame out of the bytes kept in memory.
 */
#include "platform/package/bundle.h"

#include <fmt/core.h>
#include <zstd.h>

#include "platform/base/errors.h"
#include "platform/base/little_endian.h"
#include "platform/base/text.h"

namespace quorlen {
namespace {

constexpr std::string_view kMagic = "QBN1";
constexpr size_t kMaxFileSize = 256 << 20;
// Changing it changes every bundle, which players would then download again.
constexpr int kCompressionLevel = 9;

void PutBlock(std::string& bytes, std::string_view block) {
  bytes += little_endian::BytesOf(static_cast<uint32_t>(block.size()));
  bytes += block;
}

std::string_view Take(std::string_view& rest, size_t size) {
  if (size > rest.size()) throw FormatError("the bundle is cut short");
  const std::string_view taken = rest.substr(0, size);
  rest.remove_prefix(size);
  return taken;
}

// The inner call moves `rest` past the size before the outer one cuts the block, so a size larger
// than what is left raises the error of `Take`.
std::string_view TakeBlock(std::string_view& rest) {
  return Take(rest, little_endian::NumberOf<uint32_t>(Take(rest, sizeof(uint32_t))));
}

}  // namespace

std::string Bundle::Pack(const std::map<std::string, std::string>& files) {
  std::string bytes(kMagic);
  for (const auto& [location, file] : files) {
    if (file.size() > kMaxFileSize) throw OverflowError(fmt::format("{} is larger than 256 MiB", location));
    // Room for the worst case, so that incompressible input fits too; only the first `size` bytes
    // are stored.
    std::string frame(ZSTD_compressBound(file.size()), '\0');
    const size_t size = ZSTD_compress(frame.data(), frame.size(), file.data(), file.size(), kCompressionLevel);
    if (ZSTD_isError(size)) throw Error(fmt::format("{}: {}", location, ZSTD_getErrorName(size)));
    PutBlock(bytes, location);
    PutBlock(bytes, std::string_view(frame).substr(0, size));
  }
  return bytes;
}

Bundle::Bundle(std::string bytes) : _bytes(std::move(bytes)) {
  if (!_bytes.starts_with(kMagic)) throw FormatError("it is not a bundle, or is scrambled with another key");
  for (std::string_view rest = std::string_view(_bytes).substr(kMagic.size()); !rest.empty();) {
    const std::string_view location = TakeBlock(rest), frame = TakeBlock(rest);
    // An offset stays right when the bundle is moved or copied, as a view might not. With a first
    // location of 5 bytes, its frame begins at 4 + 4 + 5 + 4 = 17. Of locations that differ only
    // in case, the first is kept.
    _entries.emplace(ToLower(location),
                     Entry{std::string(location), static_cast<size_t>(frame.data() - _bytes.data()), frame.size()});
  }
}

bool Bundle::Contains(std::string_view location) const { return _entries.contains(ToLower(location)); }

std::string Bundle::Read(std::string_view location) const {
  const auto found = _entries.find(ToLower(location));
  if (found == _entries.end()) throw KeyNotFoundError(fmt::format("the bundle has no file {}", location));
  const char* frame = _bytes.data() + found->second.offset;
  // An unreadable size comes as a huge one.
  if (const auto size = ZSTD_getFrameContentSize(frame, found->second.size); size <= kMaxFileSize) {
    std::string file(size, '\0');
    // An error code from zstd is a huge number as well, so it cannot equal `size`.
    if (ZSTD_decompress(file.data(), size, frame, found->second.size) == size) return file;
  }
  throw FormatError(fmt::format("the bundle's file {} is damaged", location));
}

std::vector<std::string> Bundle::Locations() const {
  std::vector<std::string> locations;
  for (const auto& [key, entry] : _entries) locations.push_back(entry.location);
  return locations;
}

}  // namespace quorlen
