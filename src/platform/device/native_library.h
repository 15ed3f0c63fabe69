#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorlen {

// A path with this platform's separator in place of each backslash.
std::string NativePath(std::string_view path);

// Shared libraries, by handle. 0 is none, and a handle that was never given out is harmless. "Name.dll" stands for
// "libName.so" or "Name.so". Main thread only.
class NativeLibrary {
 public:
  using Handle = int64_t;

  // A name without a folder is a library that is loaded already, or is looked for beside the program and then where the
  // system looks. `LastFailure` says why it gave 0.
  static Handle Load(std::string_view path);
  static const std::string& LastFailure();
  // The library with this file name that `Load` has loaded, from whatever folder.
  static Handle Find(std::string_view name);
  // Undoes one `Load`. The code stays in memory, so an export that someone holds can still be called.
  static bool Free(Handle library);

  // Null when there is no such library or export.
  static void* Address(Handle library, const std::string& name);
  template <class Signature>
  static Signature* Export(Handle library, const std::string& name) {
    return reinterpret_cast<Signature*>(Address(library, name));
  }
};

}  // namespace quorlen
