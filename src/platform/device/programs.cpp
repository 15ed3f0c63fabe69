#include "platform/device/programs.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/text.h"

namespace quorlen {
namespace {

// Not yet seen to end. Each start collects those that have.
std::vector<pid_t> children;

void Open(const std::string& url, bool accepted, std::string_view kind) {
  if (url.empty()) return;
  // A line break or a zero byte would make it another address, or another argument.
  if (HasControlCharacter(url)) {
    return Log::Error("cannot open \"{}\": it holds a control character", Log::Excerpt(url));
  }
  if (!accepted) return Log::Error("cannot open \"{}\": only {} addresses are opened", Log::Excerpt(url), kind);
  LogErrors([&] { StartProgram("xdg-open", {url}); });
}

}  // namespace

void StartProgram(const std::string& path, const std::vector<std::string>& arguments) {
  std::erase_if(children, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });

  std::vector<std::string> words{path};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) {
    if (word.find('\0') != word.npos) throw ArgumentError("a program's path or argument holds a zero byte");
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);

  // The program outlives the game, so it takes over none of the game's sockets, files and signal settings. Nor its
  // terminal: what it reads or writes there, such as an address with its password, would pass by the log and its masks.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
    posix_spawn_file_actions_addopen(&files, stream, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigfillset(&signals);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

  pid_t child = 0;
  const int error = posix_spawnp(&child, path.c_str(), &files, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  if (error != 0) throw IoError(fmt::format("cannot start {}: {}", path, std::strerror(error)));
  children.push_back(child);
}

void OpenUrl(const std::string& url) { Open(url, IsWebAddress(url), "http and https"); }

void OpenUrlOfScheme(const std::string& url, std::string_view scheme) { Open(url, HasScheme(url, scheme), scheme); }

}  // namespace quorlen
