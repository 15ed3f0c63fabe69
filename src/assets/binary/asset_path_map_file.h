#pragma once

#include <map>
#include <string>

#include "assets/binary/bit_file.h"

namespace quorlen {

// A map from text to text, as a record: an int32 count, then each key followed by its value.
class AssetPathMapFile final : public IBitFile {
 public:
  using Map = std::map<std::string, std::string>;

  static Map Read(std::string data);

  void WriteTo(BitWriter& writer) override;
  // Raises for a repeated key. After an error `Maper` is as it was.
  void ReadTo(BitReader& reader) override;

  Map Maper;
};

}  // namespace quorlen
