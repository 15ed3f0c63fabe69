/*
 * Presents the display's window as the desktop's only one and passes message boxes on to the
 * display.
 */
#include "platform/device/desktop_windows.h"

#include "platform/render/display.h"

namespace quorlen {

std::vector<DesktopWindows::Handle> DesktopWindows::TopLevel() {
  if (!Display::IsOpen()) return {};
  return {Display::WindowHandle()};
}

// Without an open display no handle matches, whatever its value.
bool DesktopWindows::Exists(Handle window) { return Display::IsOpen() && window == Display::WindowHandle(); }

std::string DesktopWindows::Title(Handle window) { return Exists(window) ? Display::Title() : std::string(); }

bool DesktopWindows::ShowMessage(const std::string& caption, const std::string& text) {
  return Display::ShowMessage(caption, text);
}

}  // namespace quorlen
