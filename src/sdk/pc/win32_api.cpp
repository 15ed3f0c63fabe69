#include "sdk/pc/win32_api.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/script/byte_buffer.h"

namespace quorlen {

int64_t Win32API::GetProcAddress(Module module, const std::string& name) {
  return reinterpret_cast<intptr_t>(NativeLibrary::Address(module, name));
}

void Win32API::SetLastError(int code) { errno = code; }

bool Win32API::EnumWindows(const Callback<bool(Window, int64_t)>& visit, int64_t parameter) {
  return std::ranges::all_of(DesktopWindows::TopLevel(), [&](Window window) { return visit(window, parameter); });
}

std::pair<int, int> Win32API::GetWindowThreadProcessId(Window window) {
  // Windows belong to the main thread, whose id is the process's.
  const int id = DesktopWindows::Exists(window) ? getpid() : 0;
  return {id, id};
}

int Win32API::GetWindowTextLength(Window window) { return static_cast<int>(DesktopWindows::Title(window).size()); }

int Win32API::GetWindowText(Window window, ByteBuffer& buffer, int size) {
  size = std::min(size, buffer.Length());
  if (size <= 0) return 0;
  const size_t count = DesktopWindows::Title(window).copy(buffer.Data(), size - 1);
  buffer.Data()[count] = '\0';
  return static_cast<int>(count);
}

int Win32API::MessageBox(Window, const Text& text, const Text& caption, int) {
  return DesktopWindows::ShowMessage(caption.value_or(""), text.value_or(""));
}

Win32API::Window Win32API::GetProcessWnd() {
  const std::vector<Window> windows = DesktopWindows::TopLevel();
  return windows.empty() ? 0 : windows.front();
}

}  // namespace quorlen
