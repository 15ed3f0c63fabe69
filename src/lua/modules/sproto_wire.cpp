/*
 * Packs messages by leaving out zero bytes and unpacks them again, in groups of eight. A group
 * becomes a tag byte with a bit for each byte other than zero, followed by those bytes; full
 * groups go into raw runs with a count. Both functions clear their output first, so the input must
 * not be a view of it.
 */
#include "lua/modules/sproto_wire.h"

#include <bit>

namespace quorlen::sproto {
namespace {

constexpr int kGroup = 8;
constexpr unsigned kRawTag = 0xff;
constexpr int kMaxRunGroups = 256;
// Groups with this many bytes other than zero join an open run of raw groups.
constexpr int kWorthRaw = 6;

}  // namespace

PackResult Pack(std::string_view bytes, std::string& packed) {
  // Room for the bytes and two more for each started 2048, the size of a full run of 256 groups:
  // 2048 bytes reserve 2052. When this is too large, `packed` is left as it was.
  const size_t reserve = (bytes.size() + 2047) / 2048 * 2 + bytes.size() + 2;
  if (reserve > kMaxSize) return PackResult::TooLarge;
  packed.clear();
  packed.reserve(reserve);
  size_t runCount = 0;  // where the open run's count is; 0 when none is open
  int runGroups = 0;
  for (size_t at = 0; at < bytes.size(); at += kGroup) {
    // Zeros fill up a short last group, so 10 bytes come back from `Unpack` as 16.
    char group[kGroup] = {};
    bytes.copy(group, kGroup, at);
    unsigned tag = 0;
    // The group 5, 0, 0, 7, 0, 0, 0, 0 sets bits 0 and 3, so it is packed as 9, 5, 7.
    for (int i = 0; i < kGroup; ++i) tag |= (group[i] != 0) << i;
    const int full = std::popcount(tag);
    if (runCount && full >= kWorthRaw && runGroups < kMaxRunGroups) {
      packed.append(group, kGroup);
      ++runGroups;
      continue;
    }
    // The count is one less than the groups, so that a run of 256 fits in a byte as 255.
    if (runCount) packed[runCount] = static_cast<char>(runGroups - 1);
    runCount = 0;
    if (full == kGroup) {
      packed += static_cast<char>(kRawTag);
      runCount = packed.size();
      packed += '\0';
      packed.append(group, kGroup);
      runGroups = 1;
      continue;
    }
    packed += static_cast<char>(tag);
    for (const char byte : group) {
      if (byte) packed += byte;
    }
  }
  if (runCount) packed[runCount] = static_cast<char>(runGroups - 1);
  return PackResult::Done;
}

// On failure `bytes` holds what was unpacked so far.
PackResult Unpack(std::string_view packed, std::string& bytes) {
  bytes.clear();
  bytes.reserve(packed.size() * 2);
  for (size_t at = 0; at < packed.size();) {
    const auto tag = static_cast<unsigned char>(packed[at++]);
    if (tag == kRawTag) {
      if (at >= packed.size()) return PackResult::Invalid;
      const size_t size = (static_cast<unsigned char>(packed[at++]) + 1) * kGroup;
      if (packed.size() - at < size) return PackResult::Invalid;
      if (bytes.size() + size > kMaxSize) return PackResult::TooLarge;
      bytes.append(packed.substr(at, size));
      at += size;
      continue;
    }
    if (bytes.size() + kGroup > kMaxSize) return PackResult::TooLarge;
    for (int i = 0; i < kGroup; ++i) {
      if (!(tag >> i & 1)) {
        bytes += '\0';
      } else if (at < packed.size()) {
        bytes += packed[at++];
      } else {
        return PackResult::Invalid;
      }
    }
  }
  return PackResult::Done;
}

}  // namespace quorlen::sproto
