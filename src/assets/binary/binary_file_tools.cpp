/*
 * Writes bundle records as one flat run of bytes and reads them back. A list is a tag, a count and
 * the files; a file is its tag, its own fields and then the tagged download and load parts.
 * Nothing names the fields, so writer and reader must keep the same order. The readers pass one
 * position along: the Get functions raise on bad data, and the TryGet functions turn that into
 * false.
 */
#include "assets/binary/binary_file_tools.h"

#include <algorithm>
#include <utility>

#include "platform/base/encoding.h"
#include "platform/base/little_endian.h"

namespace quorlen {
namespace {

constexpr std::string_view kListTag = "ABFIS", kFileTag = "ABFI", kDownloadTag = "ABFDI", kLoadTag = "ABFLI";
// Three tags, and nine fields of at least an int32.
constexpr size_t kSmallestFileInfo = kFileTag.size() + kDownloadTag.size() + kLoadTag.size() + 9 * sizeof(int32_t);

std::string_view Take(std::string_view data, int& position, size_t count) {
  // Positions are ints, so bytes beyond INT32_MAX cannot be reached, and the cast below cannot
  // overflow.
  const size_t end = std::min<size_t>(data.size(), INT32_MAX);
  if (position < 0 || position + count > end) throw OutOfRangeError("the data ends before the value does");
  // The exchange moves the position on and hands its old value to substr. When the check above
  // raises, the position has not moved.
  return data.substr(std::exchange(position, position + static_cast<int>(count)), count);
}

size_t GetCount(std::string_view data, int& position) {
  const int32_t count = BinaryFileTools::GetInt(data, position);
  if (count < 0) throw FormatError("a length is negative");
  return count;
}

// Empties the record, checks its tag, and has `read` fill it.
template <class Record>
bool TryRead(std::string_view data, int& position, std::string_view tag, Record& record, auto read) {
  record = Record();
  try {
    // VerifyFlag raises if the data ends inside the tag, so the call has to stand within the try.
    return BinaryFileTools::VerifyFlag(data, position, tag) && read();
  } catch (const Error&) {
    return false;
  }
}

}  // namespace

void BinaryFileTools::ToBytes(std::string& list, int32_t value) { list += little_endian::BytesOf(value); }

void BinaryFileTools::ToBytes(std::string& list, uint32_t value) { list += little_endian::BytesOf(value); }

void BinaryFileTools::ToBytes(std::string& list, std::string_view bytes) {
  list += little_endian::CountOf(bytes.size()).append(bytes);
}

void BinaryFileTools::ToBytes(std::string& list, const std::vector<std::string>& texts) {
  list += little_endian::CountOf(texts.size());
  for (const std::string& text : texts) ToBytes(list, text);
}

void BinaryFileTools::ToBytes(std::string& list, const ABFileLoadInfo& info) {
  // Checked before the tag is appended, so this part adds nothing when it raises. Within a whole
  // record, the fields before it are in the list already.
  if (!info.AssetPaths || !info.AllDependencies) throw MissingArgumentError("AssetPaths or AllDependencies is missing");
  list += kLoadTag;
  ToBytes(list, *info.AssetPaths);
  ToBytes(list, *info.AllDependencies);
}

void BinaryFileTools::ToBytes(std::string& list, const ABFileDownloadInfo& info) {
  list += kDownloadTag;
  ToBytes(list, info.Priority);
  ToBytes(list, info.Crc);
  // An absent hash is written as a length of zero, so it reads back as an empty text and not as
  // absent.
  ToBytes(list, info.HashCode.value_or(""));
}

void BinaryFileTools::ToBytes(std::string& list, const ABFileInfo& info) {
  list += kFileTag;
  ToBytes(list, info.ABName.value_or(""));
  ToBytes(list, info.VariantName.value_or(""));
  ToBytes(list, info.UserData.value_or(""));
  ToBytes(list, static_cast<int32_t>(info.Location));
  ToBytes(list, info.DownloadInfo);
  ToBytes(list, info.LoadInfo);
}

void BinaryFileTools::ToBytes(std::string& list, const std::vector<ABFileInfo>& infos) {
  list.append(kListTag).append(little_endian::CountOf(infos.size()));
  for (const ABFileInfo& info : infos) ToBytes(list, info);
}

void BinaryFileTools::ToBytesChars(std::string& list, std::string_view tag) {
  const std::string units = Encode(tag, Encoding::Unicode);
  // The units are UTF-16 with the low byte first, so every second byte is kept. The letter A, 41
  // 00, gives 41, and so does U+0141, 41 01.
  for (size_t at = 0; at < units.size(); at += 2) list += units[at];
}

int32_t BinaryFileTools::GetInt(std::string_view data, int& position) {
  // The same four bytes with a sign: FF FF FF FF is 4294967295 unsigned and -1 here.
  return static_cast<int32_t>(GetUInt(data, position));
}

uint32_t BinaryFileTools::GetUInt(std::string_view data, int& position) {
  return little_endian::NumberOf<uint32_t>(Take(data, position, sizeof(uint32_t)));
}

std::string BinaryFileTools::GetString(std::string_view data, int& position) {
  const int32_t length = GetInt(data, position);
  // A length of -1 is taken as 0: the text is empty and the position moves past the length alone.
  return Decode(Take(data, position, std::max(length, 0)), Encoding::UTF8);
}

std::string BinaryFileTools::GetBytes(std::string_view data, int& position) {
  const size_t length = GetCount(data, position);
  return std::string(Take(data, position, length));
}

std::vector<std::string> BinaryFileTools::GetStrings(std::string_view data, int& position) {
  std::vector<std::string> texts;
  // Nothing is reserved for the count, which comes from the data. Each text takes at least the 4
  // bytes of its length, so a false count soon runs into the end of the data and raises.
  for (size_t left = GetCount(data, position); left > 0; --left) texts.push_back(GetString(data, position));
  return texts;
}

bool BinaryFileTools::VerifyFlag(std::string_view data, int& position, std::string_view tag) {
  // Compares with a copy of the position, so that neither a wrong letter nor an early end moves
  // the caller's.
  int at = position;
  if (!std::ranges::all_of(tag, [&](char letter) { return Take(data, at, 1)[0] == letter; })) return false;
  position = at;
  return true;
}

bool BinaryFileTools::TryGetABDownloadInfo(std::string_view data, int& position, ABFileDownloadInfo& info) {
  return TryRead(data, position, kDownloadTag, info, [&] {
    info.Priority = GetInt(data, position);
    info.Crc = GetUInt(data, position);
    info.HashCode = GetString(data, position);
    return true;
  });
}

bool BinaryFileTools::TryGetABLoadInfo(std::string_view data, int& position, ABFileLoadInfo& info) {
  return TryRead(data, position, kLoadTag, info, [&] {
    info.AssetPaths = GetStrings(data, position);
    info.AllDependencies = GetStrings(data, position);
    return true;
  });
}

bool BinaryFileTools::TryGetABfileInfo(std::string_view data, int& position, ABFileInfo& info) {
  return TryRead(data, position, kFileTag, info, [&] {
    info.ABName = GetString(data, position);
    info.VariantName = GetString(data, position);
    // Taken as raw bytes, without the UTF-8 decoding that the names go through.
    info.UserData = GetBytes(data, position);
    info.Location = static_cast<ABLocationType>(GetInt(data, position));
    return TryGetABDownloadInfo(data, position, info.DownloadInfo) && TryGetABLoadInfo(data, position, info.LoadInfo);
  });
}

bool BinaryFileTools::TryGetABFileInfos(std::string_view data, std::optional<std::vector<ABFileInfo>>& infos) {
  int position = 0;
  return TryRead(data, position, kListTag, infos, [&] {
    const size_t count = GetCount(data, position);
    // The smallest file takes 14 bytes of tags and 36 of fields, 50 in all. With 120 bytes left
    // and a count of 1,000,000, only 120 / 50 = 2 records are made, so a false count cannot claim
    // much memory.
    infos.emplace(std::min(count, (data.size() - position) / kSmallestFileInfo));
    const auto read = [&](ABFileInfo& info) { return TryGetABfileInfo(data, position, info); };
    // Reading stops at the first bad record. The sizes differ when the count was cut above, so
    // such data gives false even if all the records that were made could be read.
    return std::ranges::all_of(*infos, read) && infos->size() == count;
  });
}

}  // namespace quorlen
