#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/event.h"

namespace quorlen {

// Where the rest of the platform joins the frame, in the frame's order.
enum class Phase {
  Input,
  Io,
  // FirstFrame and the fixed steps run here.
  UiEvents,
  // Update and the routines run here.
  Tweens,
  Animation,
  // LateUpdate runs here.
  Layout,
  Draw,
  // End-of-frame routines run here, while the drawn frame can still be read.
  Present,

  // Once, after the last frame. `Stopping` comes before the pool threads are joined, and `Shutdown` after every scene
  // object is destroyed. `Release` follows the freeing of all objects, for what their destructors need.
  Stopping,
  Shutdown,
  Release,
};

// The frame loop.
class Engine {
 public:
  struct Settings {
    std::string appFolder;
    std::string dataFolder;
    std::vector<std::string> arguments;
    // With `stepped`, time passes only through `Frame`. Without, the real-time clock is the machine's.
    bool stepped = true;
  };

  // Call once, on the thread that will run the frames.
  static void Start(Settings settings);
  // Runs one frame of `seconds` of unscaled time.
  static void Frame(double seconds);
  // Runs frames until a quit, SIGINT or SIGTERM, or for `frames`. With a `step`, each has that length and none sleeps.
  static void Run(std::optional<double> step, std::optional<int64_t> frames);
  // Destroys everything, in order, and gives the exit status. When that takes longer than a few seconds, it logs which
  // script VMs held it up and ends the process.
  static int Stop();

  // A handler's error is logged.
  static Event<>& On(Phase phase);

  // Since SIGINT or SIGTERM came, on any thread. Work that blocks a frame gives up on it.
  static bool IsInterrupted();

  // Told by the window. See `Application::runInBackground`.
  static void SetFocused(bool focused);

 private:
  static void RunFixedSteps();
};

}  // namespace quorlen
