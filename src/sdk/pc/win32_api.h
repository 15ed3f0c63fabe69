#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/base/callback.h"
#include "platform/device/desktop_windows.h"
#include "platform/device/native_library.h"

namespace quorlen {

class ByteBuffer;

// The library and window functions that the PC channels and their scripts know from Windows, on this platform.
class Win32API {
 public:
  using Module = NativeLibrary::Handle;
  using Window = DesktopWindows::Handle;
  using Text = std::optional<std::string>;

  static Module GetModuleHandle(const Text& name) { return NativeLibrary::Find(name.value_or("")); }
  static Module LoadLibrary(const std::string& path) { return NativeLibrary::Load(path); }
  // Where a library's own dependencies are looked for is written in the library, so the flags change nothing.
  static Module LoadLibraryEx(const std::string& path, int64_t /*file*/, int /*flags*/) { return LoadLibrary(path); }
  static int64_t GetProcAddress(Module module, const std::string& name);
  static bool FreeLibrary(Module module) { return NativeLibrary::Free(module); }
  static void SetLastError(int code);

  // False when `visit` stopped the walk, by giving false.
  static bool EnumWindows(const Callback<bool(Window, int64_t)>& visit, int64_t parameter);
  // The program has no child windows.
  static Window GetParent(Window) { return 0; }
  // The owning thread and process; zeros for a window that does not exist.
  static std::pair<int, int> GetWindowThreadProcessId(Window window);
  // In bytes. `GetWindowText` writes at most `size`, the closing zero included, and gives the count before that.
  static int GetWindowTextLength(Window window);
  static int GetWindowText(Window window, ByteBuffer& buffer, int size);
  // Has one button. 1 when it was shown, else 0.
  static int MessageBox(Window owner, const Text& text, const Text& caption, int type);

  // The program's first top-level window, or 0.
  static Window GetProcessWnd();
};

// How a text that may be missing is passed to a library.
inline const char* CText(const Win32API::Text& text) { return text ? text->c_str() : nullptr; }

}  // namespace quorlen
