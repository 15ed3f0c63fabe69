#pragma once

#include <string>
#include <vector>

#include "platform/base/text.h"
#include "platform/engine/application.h"

namespace quorlen {

// The program's path and its launch arguments, as one text. It carries the player's keys: never log it.
inline std::string WholeCommandLine() {
  std::string line;
  for (const std::string& argument : Application::Arguments()) line.append(line.empty() ? "" : " ").append(argument);
  return line;
}

// Logs whether there is a command line, and gives `present` back.
inline bool AnnounceCommandLine(bool present) {
  Log::Info("{}", present ? "启动命令行参数：" : "启动命令行参数为空! 请检查测试环境");
  return present;
}

inline bool Mentions(std::string_view argument, std::string_view mark) { return argument.find(mark) != argument.npos; }

}  // namespace quorlen
