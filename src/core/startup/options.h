#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorlen {

// What the command line asks for.
struct Options {
  static constexpr int kBadUsageStatus = 2;

  // Gives the exit status where the program should end at once: after --help, or after saying what was wrong.
  std::optional<int> Parse(int argc, char** argv);

  std::string app;
  std::string data;
  std::optional<std::string> mode;
  std::string project;
  std::vector<std::pair<std::string, std::string>> settings;
  std::optional<std::string> script;
  std::optional<std::string> edit;
  bool headless = false;
  std::optional<double> step;
  std::optional<int64_t> frames;
  std::optional<std::string> screenshot;
  // The program's path, then the launch arguments.
  std::vector<std::string> arguments;
};

}  // namespace quorlen
