#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "assets/binary/ab_file_info.h"

namespace quorlen {

// Writes and reads the tagged, little-endian form of the bundle records.
class BinaryFileTools {
 public:
  // Each appends to `list`. An absent array of texts in a record is an error.
  static void ToBytes(std::string& list, int32_t value);
  static void ToBytes(std::string& list, uint32_t value);
  // A text or a byte array.
  static void ToBytes(std::string& list, std::string_view bytes);
  static void ToBytes(std::string& list, const std::vector<std::string>& texts);
  static void ToBytes(std::string& list, const ABFileLoadInfo& info);
  static void ToBytes(std::string& list, const ABFileDownloadInfo& info);
  static void ToBytes(std::string& list, const ABFileInfo& info);
  static void ToBytes(std::string& list, const std::vector<ABFileInfo>& infos);
  // A tag: the low 8 bits of each character, without a length.
  static void ToBytesChars(std::string& list, std::string_view tag);

  // Each reads at `position` and moves it on. They raise where the data ends early, and all but `GetString` for a
  // negative length.
  static int32_t GetInt(std::string_view data, int& position);
  static uint32_t GetUInt(std::string_view data, int& position);
  static std::string GetString(std::string_view data, int& position);
  static std::string GetBytes(std::string_view data, int& position);
  static std::vector<std::string> GetStrings(std::string_view data, int& position);
  // Moves on only when the tag is there.
  static bool VerifyFlag(std::string_view data, int& position, std::string_view tag);

  // These never raise. After false, the position and the record are as far as reading got.
  static bool TryGetABDownloadInfo(std::string_view data, int& position, ABFileDownloadInfo& info);
  static bool TryGetABLoadInfo(std::string_view data, int& position, ABFileLoadInfo& info);
  static bool TryGetABfileInfo(std::string_view data, int& position, ABFileInfo& info);
  // `infos` is never longer than the data could fill.
  static bool TryGetABFileInfos(std::string_view data, std::optional<std::vector<ABFileInfo>>& infos);
};

}  // namespace quorlen
