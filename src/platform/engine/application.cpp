/*
 * Keeps the program's folders, arguments and exit state. Quitting here only records a status and a
 * flag; the process runs on.
 */
#include "platform/engine/application.h"

#include <cstdlib>
#include <utility>

namespace quorlen {

const std::string& Application::AppFolder() { return _appFolder; }

const std::string& Application::DataFolder() { return _dataFolder; }

const std::vector<std::string>& Application::Arguments() { return _arguments; }

void Application::Quit(int status) {
  // Once an end is pending, `wantsToQuit` is not asked again.
  if (!_quitPending && (!wantsToQuit || wantsToQuit())) ForceQuit(status);
}

void Application::ForceQuit(int status) {
  // The system keeps the status's lowest byte alone, where 256 would read as success.
  if (status < 0 || status > kHighestStatus) status = EXIT_FAILURE;
  // The first call sets the status, later ones replace only 0: 0 then 3 gives 3, 3 then 5 stays 3.
  if (!std::exchange(_quitPending, true) || _status == 0) _status = status;
}

bool Application::IsQuitPending() { return _quitPending; }

bool Application::IsQuitting() { return _quitting; }

Event<>& Application::OnQuitting() {
  static Event<> event;
  return event;
}

}  // namespace quorlen
