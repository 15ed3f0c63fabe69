/*
 * Turns the running Lua stack into file and function names, and those into text with a line for
 * each frame.
 */
#include "platform/script/call_stack.h"

#include <fmt/core.h>

#include "platform/script/runtime.h"

namespace quorlen {

std::string CallStack::ToString() const {
  std::string text;
  for (const Frame& frame : frames) text += fmt::format("{} {}\r\n", frame.file, frame.function);
  return text;
}

CallStack script::Marshal<CallStack>::Read(lua_State* L, int) {
  // Finding a level takes as long as it is deep.
  constexpr int kMaxFrames = 200;
  CallStack stack;
  lua_Debug frame;
  // Level 0 is the host function that is being called, so the walk starts at its caller.
  for (int level = 1; level <= kMaxFrames && lua_getstack(L, level, &frame) && lua_getinfo(L, "Sln", &frame); ++level) {
    // Lua gives -1 as the line of a C function.
    const std::string line = frame.currentline > 0 ? fmt::format(":{}", frame.currentline) : "";
    const char* unnamed = *frame.what == 'm' ? "main chunk" : "function";
    stack.frames.push_back({frame.short_src + line, frame.name ? frame.name : unnamed});
  }
  return stack;
}

}  // namespace quorlen
