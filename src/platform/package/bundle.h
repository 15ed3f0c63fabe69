#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

// Content files in one block of bytes, each compressed on its own. What is damaged raises a format error.
//
// The format is "QBN1" and then, for each file, its location and a zstd frame, each after its 32-bit little-endian
// size.
class Bundle {
 public:
  // The length of the prefix of a file in the offset form.
  static constexpr size_t kScrambleOffset = 32;

  // Of files by location. The same files give the same bytes.
  static std::string Pack(const std::map<std::string, std::string>& files);

  explicit Bundle(std::string bytes);

  // Case does not matter in a location.
  bool Contains(std::string_view location) const;
  std::string Read(std::string_view location) const;
  std::vector<std::string> Locations() const;

 private:
  struct Entry {
    std::string location;
    size_t offset, size;
  };

  std::string _bytes;
  std::map<std::string, Entry> _entries;  // by lower-cased location
};

}  // namespace quorlen
