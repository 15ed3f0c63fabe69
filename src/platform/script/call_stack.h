#pragma once

#include <source_location>
#include <string>
#include <vector>

#include "platform/script/marshal.h"

namespace quorlen {

// Where a call came from, innermost first. As the last parameter of a described function it takes no argument, and
// holds the frames of the calling script.
struct CallStack {
  struct Frame {
    std::string file;
    std::string function;
  };

  // Of host code, which knows its own place only.
  static CallStack Here(std::source_location place = std::source_location::current()) {
    return {{{place.file_name(), place.function_name()}}};
  }

  // "file function\r\n" for each frame.
  std::string ToString() const;

  std::vector<Frame> frames;
};

template <>
struct script::Marshal<CallStack> {
  // Scripts pass nothing for it: it is their own call stack.
  static std::string Name(const ClassNamer&) { return ""; }
  static bool Is(lua_State*, int) { return true; }
  static CallStack Read(lua_State* L, int);
};

}  // namespace quorlen
