#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/encoding.h"
#include "platform/engine/operation.h"

namespace quorlen {

// A file that is being read on the thread pool.
class FileRead : public Operation {
 public:
  // None until it is done. Raises the reading error.
  std::optional<std::string> Result() const;

 private:
  friend class FileHelper;

  std::optional<std::string> _contents;
};

// File sizes, paths, hashes and whole-file reads.
class FileHelper {
 public:
  static constexpr std::string_view AssetsFolderName = "Assets";

  // `format` is "B", "K", "M", "G" or "T"; any other counts as "M".
  static std::string GetFileSize(uint64_t size, std::string_view format = "M");
  // In the largest unit that the size reaches.
  static std::string GetFileSizeAutoFormat(uint64_t size);

  // In lower case, with its dot.
  static std::string GetFileExtension(std::string_view path);
  static std::string FormatToEnginePath(std::string_view path);
  static std::string FormatToSysFilePath(std::string_view path);
  // "Assets" in place of the folder of built-in files; none for a path that does not begin with that.
  static std::optional<std::string> FullPathToAssetPath(std::string_view fullPath);

  // MD5 in hexadecimal. Each byte loses its leading zero: stored hashes have that form.
  static std::string GetBytesHash(std::string_view data);
  static std::string GetTextHash(std::string_view str, Encoding encod = Encoding::UTF8);

  // Of a regular file below 2 GiB. Anything else raises an I/O error.
  static std::string ReadBytes(const std::string& path);
  // UTF-8, unless a byte-order mark names another encoding.
  static std::string ReadText(const std::string& path);
  static std::shared_ptr<FileRead> AsyncReadBytes(std::string path) { return ReadOnPool(&ReadBytes, std::move(path)); }
  static std::shared_ptr<FileRead> AsyncReadText(std::string path) { return ReadOnPool(&ReadText, std::move(path)); }

 private:
  static std::shared_ptr<FileRead> ReadOnPool(std::string (*read)(const std::string&), std::string path);
};

}  // namespace quorlen
