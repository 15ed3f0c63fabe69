#include "assets/files/file_helper.h"

#include <algorithm>
#include <cmath>

#include "net/crypt/crypt.h"
#include "platform/base/composite_format.h"
#include "platform/base/stream.h"
#include "platform/base/text.h"
#include "platform/base/threads.h"
#include "platform/engine/application.h"

namespace quorlen {
namespace {

// By their power of 1024.
constexpr std::string_view kUnits = "BKMGT";

}  // namespace

std::optional<std::string> FileRead::Result() const {
  if (IsDone() && !Succeeded()) throw IoError(ErrorText());
  return IsDone() ? _contents : std::nullopt;
}

std::string FileHelper::GetFileSize(uint64_t size, std::string_view format) {
  if (format == "B") return fmt::format("{}B", size);
  if (format.size() != 1 || kUnits.find(format) == kUnits.npos) format = "M";
  return FormatComposite("{0:F2}{1}B", {size / std::pow(1024.0, kUnits.find(format)), std::string(format)});
}

std::string FileHelper::GetFileSizeAutoFormat(uint64_t size) {
  size_t power = kUnits.size() - 1;
  while (power > 0 && size >> 10 * power == 0) --power;
  return GetFileSize(size, kUnits.substr(power, 1));
}

std::string FileHelper::GetFileExtension(std::string_view path) {
  const size_t dot = path.find_last_of("./\\");
  return dot != path.npos && path[dot] == '.' && dot + 1 < path.size() ? ToLower(path.substr(dot)) : "";
}

std::string FileHelper::FormatToEnginePath(std::string_view path) { return ReplaceAll(path, "\\", "/"); }

std::string FileHelper::FormatToSysFilePath(std::string_view path) { return ReplaceAll(path, "/", "\\"); }

std::optional<std::string> FileHelper::FullPathToAssetPath(std::string_view fullPath) {
  const std::string path = FormatToEnginePath(fullPath);
  std::string_view folder = Application::AppFolder();
  if (folder.ends_with('/')) folder.remove_suffix(1);
  if (!path.starts_with(folder)) return std::nullopt;
  return std::string(AssetsFolderName) + ReplaceAll(path, folder, "");
}

std::string FileHelper::GetBytesHash(std::string_view data) {
  std::string text;
  for (const unsigned char byte : Crypt::MD5(data)) text += fmt::format("{:x}", byte);
  return text;
}

std::string FileHelper::GetTextHash(std::string_view str, Encoding encod) { return GetBytesHash(Encode(str, encod)); }

std::string FileHelper::ReadBytes(const std::string& path) {
  FileStream file(path, FileMode::Open, FileAccess::Read);
  std::string bytes;
  const auto reserve = [&](int64_t size) {
    if (size > INT32_MAX) throw IoError(fmt::format("cannot read {}: it is too long", path));
    bytes.reserve(size);
  };
  reserve(file.Length());
  char block[1 << 14];
  while (const size_t count = file.Read(block)) {
    reserve(bytes.size() + count);
    bytes.append(block, count);
  }
  return bytes;
}

std::string FileHelper::ReadText(const std::string& path) { return DecodeMarked(ReadBytes(path)); }

std::shared_ptr<FileRead> FileHelper::ReadOnPool(std::string (*read)(const std::string&), std::string path) {
  auto task = std::make_shared<FileRead>();
  // The pool gives up its share of the task, whose callbacks must be dropped on the main thread.
  ThreadPool::Run([task, read, path = std::move(path)]() mutable {
    try {
      task->_contents = read(path);
      MainThread::Post([task = std::move(task)] { task->Finish(); });
    } catch (const std::exception& error) {
      MainThread::Post([task = std::move(task), text = std::string(error.what())] { task->Fail(text); });
    }
  });
  return task;
}

}  // namespace quorlen
