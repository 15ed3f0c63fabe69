#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/event.h"
#include "platform/engine/scene_object.h"
#include "platform/script/value.h"
#include "support/paths.h"

namespace quorlen {

// A headless engine on stepped clocks, with the main VM running over a scratch content folder. One per process.
class Game {
 public:
  static constexpr double kFrameSeconds = 0.02;

  Game();
  // Shuts the engine down, unless `Stop` has.
  ~Game();
  void Stop();

  void Frames(int count = 1, double seconds = kFrameSeconds);
  // Runs frames for that much unscaled time.
  void Advance(double seconds);
  // For real I/O and threads: runs frames until the condition holds. False when `seconds` of real time pass first.
  bool RunUntil(const Callback<bool()>& condition, double seconds = 30);

  // Content, by location; a script, by module name under the first root; a packaged resource, by file name. Write the
  // resources before the first is loaded.
  void WriteAsset(std::string_view location, std::string_view bytes);
  void WriteScript(std::string_view module, std::string_view source);
  void WriteResource(std::string_view file, std::string_view bytes);
  // Instantiates a template with this text.
  Ref<SceneObject> Spawn(std::string_view json, Transform* parent = nullptr);

  // Runs a chunk and gives its first result. Its error is raised. In it, `fails(text, f, ...)` asserts that the call
  // raises an error that contains `text`.
  Value Lua(std::string_view source);
  // The same, as text.
  std::string LuaText(std::string_view source) { return Lua(source).ToString(); }

  // The plain lines, and the warnings and errors, that were logged since the last such call.
  std::vector<std::string> TakeLines() { return std::exchange(_lines, {}); }
  std::vector<std::string> TakeErrors() { return std::exchange(_errors, {}); }

  // Holds app/, data/ and project/.
  const ScratchFolder scratch;

 private:
  std::vector<std::string> _lines, _errors;
  Subscription _log;
  int _templates = 0;
  bool _stopped = false;
};

}  // namespace quorlen
