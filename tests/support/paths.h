#pragma once

#include <string>
#include <string_view>

namespace quorlen {

// A path below the repository's root, and one below this preset's build folder.
std::string SourcePath(std::string_view relative);
std::string BuildPath(std::string_view relative);

// A new empty folder, removed with this object.
class ScratchFolder {
 public:
  ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ~ScratchFolder();

  std::string Path(std::string_view relative = "") const;
  // Makes the missing folders, and gives the file's path.
  std::string Write(std::string_view relative, std::string_view bytes) const;

 private:
  std::string _path;
};

}  // namespace quorlen
