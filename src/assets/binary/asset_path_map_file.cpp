/*
 * Stores a map of texts as a counted run of pairs, driven by the stream helpers.
 */
#include "assets/binary/asset_path_map_file.h"

#include <fmt/core.h>

namespace quorlen {

AssetPathMapFile::Map AssetPathMapFile::Read(std::string data) {
  AssetPathMapFile file;
  BitReadHelper::ReadToBytes(std::move(data), file);
  return std::move(file.Maper);
}

void AssetPathMapFile::WriteTo(BitWriter& writer) {
  writer.Write(static_cast<int32_t>(Maper.size()));
  for (const auto& [key, value] : Maper) {
    writer.Write(key);
    writer.Write(value);
  }
}

void AssetPathMapFile::ReadTo(BitReader& reader) {
  Map map;
  // A count of zero or below gives an empty map.
  for (int32_t left = reader.ReadInt32(); left > 0; --left) {
    // Read in its own statement, because C++ does not fix the order in which arguments are
    // evaluated.
    const std::string key = reader.ReadString();
    if (!map.emplace(key, reader.ReadString()).second)
      throw FormatError(fmt::format("the key \"{}\" is repeated", key));
  }
  Maper = std::move(map);
}

}  // namespace quorlen
