#pragma once

#include <cstdlib>
#include <filesystem>

#include "platform/base/files.h"
#include "support/game.h"

namespace quorlen {

// A program, first on the search path, that records the arguments which it is started with.
class RecordingProgram {
 public:
  RecordingProgram(Game& game, const std::string& name)
      : path(game.scratch.Write("bin/" + name,
                                "#!/bin/sh\nprintf '%s\\n' \"$@\" >\"$0.$$\"\nmv \"$0.$$\" \"$0.out\"\n")),
        _game(game) {
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    setenv("PATH", (game.scratch.Path("bin") + ":/usr/bin:/bin").c_str(), 1);
  }

  // Waits for its next run, and gives the arguments, a line each.
  std::string TakeArguments() const {
    const std::string record = path + ".out";
    if (!_game.RunUntil([&] { return std::filesystem::exists(record); })) return "(it did not run)";
    const std::string arguments = ReadFile(record);
    std::filesystem::remove(record);
    return arguments;
  }

  const std::string path;

 private:
  Game& _game;
};

}  // namespace quorlen
