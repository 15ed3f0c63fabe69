#include "lua/modules/sproto/sproto_wire.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace quorlen::sproto {
namespace {

constexpr size_t kGroup = 8;
constexpr unsigned char kRawTag = 0xff;
constexpr int kMaxRunGroups = 256;
// Groups with this many bytes other than zero join an open run of raw groups.
constexpr int kWorthRaw = 6;

// The bits set in each byte.
constexpr auto kBitCounts = [] {
  std::array<uint8_t, 256> counts{};
  for (int i = 0; i < 256; ++i) counts[i] = static_cast<uint8_t>(std::popcount(static_cast<unsigned>(i)));
  return counts;
}();

}  // namespace

PackResult Pack(std::string_view bytes, std::string& packed) {
  const size_t reserve = (bytes.size() + 2047) / 2048 * 2 + bytes.size() + 2;
  if (reserve > kMaxSize) return PackResult::TooLarge;
  packed.resize(reserve);
  char* out = packed.data();
  char* runCount = nullptr;  // of the open run, if there is one
  int runGroups = 0;
  for (size_t at = 0; at < bytes.size(); at += kGroup) {
    uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, std::min(kGroup, bytes.size() - at));
    // The top bit of each byte that is not zero, gathered into the low byte.
    constexpr uint64_t kLow = 0x7f7f7f7f7f7f7f7f;
    const uint64_t marks = (((word & kLow) + kLow) | word) & ~kLow;
    const unsigned tag = static_cast<unsigned>((marks >> 7) * 0x0102040810204080 >> 56);
    const int full = kBitCounts[tag];
    if (runCount && full >= kWorthRaw && runGroups < kMaxRunGroups) {
      std::memcpy(out, &word, kGroup);
      out += kGroup;
      ++runGroups;
      continue;
    }
    if (runCount) *runCount = static_cast<char>(runGroups - 1);
    runCount = nullptr;
    if (full == kGroup) {
      *out++ = static_cast<char>(kRawTag);
      runCount = out++;
      std::memcpy(out, &word, kGroup);
      out += kGroup;
      runGroups = 1;
      continue;
    }
    *out++ = static_cast<char>(tag);
    for (uint64_t rest = word; rest; rest >>= 8) {
      *out = static_cast<char>(rest);
      out += (rest & 0xff) != 0;
    }
  }
  if (runCount) *runCount = static_cast<char>(runGroups - 1);
  packed.resize(out - packed.data());
  return PackResult::Done;
}

PackResult Unpack(std::string_view packed, std::string& bytes) {
  // How long the bytes are, and whether the groups are whole, before any is written. A stream cut short is that,
  // however long it would be.
  size_t size = 0;
  for (size_t at = 0; at < packed.size();) {
    const auto tag = static_cast<unsigned char>(packed[at++]);
    if (tag == kRawTag) {
      if (at >= packed.size()) return PackResult::Invalid;
      const size_t raw = (static_cast<unsigned char>(packed[at++]) + 1) * kGroup;
      if (packed.size() - at < raw) return PackResult::Invalid;
      at += raw;
      size += raw;
    } else {
      const size_t full = kBitCounts[tag];
      if (packed.size() - at < full) return PackResult::Invalid;
      at += full;
      size += kGroup;
    }
  }
  if (size > kMaxSize) return PackResult::TooLarge;
  bytes.resize(size);
  char* out = bytes.data();
  for (size_t at = 0; at < packed.size();) {
    const auto tag = static_cast<unsigned char>(packed[at++]);
    if (tag == kRawTag) {
      const size_t raw = (static_cast<unsigned char>(packed[at++]) + 1) * kGroup;
      std::memcpy(out, packed.data() + at, raw);
      at += raw;
      out += raw;
      continue;
    }
    if (tag == 0) {
      std::memset(out, 0, kGroup);
    } else {
      for (size_t i = 0; i < kGroup; ++i) {
        const bool set = tag >> i & 1;
        out[i] = set ? packed[at] : '\0';
        at += set;
      }
    }
    out += kGroup;
  }
  return PackResult::Done;
}

}  // namespace quorlen::sproto
