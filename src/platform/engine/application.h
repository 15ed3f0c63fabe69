#pragma once

#include <string>
#include <vector>

#include "platform/base/event.h"

namespace quorlen {

// The running program: where its files are, how fast it runs, and how it ends.
class Application {
 public:
  // The built-in files, and the user's cache and preferences.
  static const std::string& AppFolder();
  static const std::string& DataFolder();
  // The program's path and the launch arguments, without the options.
  static const std::vector<std::string>& Arguments();

  // Frames a second; 0 or less for no limit.
  static inline int targetFrameRate = 0;
  // When false, frames pause while the window does not have the focus.
  static inline bool runInBackground = false;

  // An exit status is 0 to this; any other ends the program with EXIT_FAILURE.
  static constexpr int kHighestStatus = 255;

  // Asks to end after this frame. `wantsToQuit`, when set, may refuse.
  static void Quit(int status = 0);
  // Ends after this frame without asking. A failing status takes the place of a pending success.
  static void ForceQuit(int status);
  static inline Callback<bool()> wantsToQuit;
  static bool IsQuitPending();
  // True once the frames have ended and the engine is shutting down.
  static bool IsQuitting();
  // Raised first of all at shutdown, while everything is still alive.
  static Event<>& OnQuitting();

 private:
  friend class Engine;

  static inline std::string _appFolder, _dataFolder;
  static inline std::vector<std::string> _arguments;
  static inline int _status = 0;
  static inline bool _quitPending = false, _quitting = false;
};

}  // namespace quorlen
