#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorlen {

// The desktop's windows, as far as the program can see them: its own. A headless run has none.
class DesktopWindows {
 public:
  using Handle = int64_t;  // 0 is none

  static std::vector<Handle> TopLevel();
  static bool Exists(Handle window);
  // Empty for a window that does not exist.
  static std::string Title(Handle window);

  // Waits until the player has closed the box. False when there is no desktop to show it on.
  static bool ShowMessage(const std::string& caption, const std::string& text);
};

}  // namespace quorlen
