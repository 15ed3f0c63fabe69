/*
 * Builds paths below the source and build folders, and keeps a scratch folder that lives as long
 * as its object.
 */
#include "support/paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/base/errors.h"
#include "platform/base/text.h"

namespace quorlen {

std::string SourcePath(std::string_view relative) { return JoinPath(SOURCE_FOLDER, relative); }

std::string BuildPath(std::string_view relative) { return JoinPath(BUILD_FOLDER, relative); }

ScratchFolder::ScratchFolder() : _path(std::filesystem::temp_directory_path() / "quorlen-XXXXXX") {
  // mkdtemp writes the chosen name over the X's in place, so `_path` then holds the real folder.
  if (!mkdtemp(_path.data())) throw IoError("cannot make " + _path);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The overload with an error code does not throw for a file it cannot remove, which matters in a
  // destructor.
  std::filesystem::remove_all(_path, ignored);
}

std::string ScratchFolder::Path(std::string_view relative) const { return JoinPath(_path, relative); }

std::string ScratchFolder::Write(std::string_view relative, std::string_view bytes) const {
  const std::filesystem::path path = Path(relative);
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the end of this statement, so the file is complete when its
  // path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

}  // namespace quorlen
