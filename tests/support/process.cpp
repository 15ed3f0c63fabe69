/*
 * Starts a program with its two output streams sent to scratch files, and polls for its end.
 * Whoever notices the end first stores the status, and from then on the id is neither waited for
 * nor signalled through `Signal`. The text of the streams is read anew from the files on each
 * call, so it can be looked at while the program runs.
 */
#include "support/process.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include "platform/base/errors.h"
#include "platform/base/files.h"

namespace quorlen {
namespace {

template <class Condition>
bool PollUntil(double seconds, Condition condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The pointers lead into `texts`, which must outlive them. The null at the end is what exec needs
// to find the end of the list.
std::vector<char*> Pointers(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) entries.emplace_back(*entry);
  for (const std::string& change : changes) {
    // "A=1" gives the prefix "A=", so the old entry goes and the new one is added. A bare "A"
    // gives the same prefix but does not start with it, so the entry is only removed.
    const std::string prefix = change.substr(0, change.find('=')) + '=';
    std::erase_if(entries, [&](const std::string& entry) { return entry.starts_with(prefix); });
    if (change.starts_with(prefix)) entries.push_back(change);
  }
  return entries;
}

}  // namespace

Process::Process(const std::vector<std::string>& command, const std::vector<std::string>& environment) {
  // The files must exist before the fork, as the child opens them without creating them. The lists
  // are built here too, so that the child need not allocate.
  const std::string output = _streams.Write("output", ""), errors = _streams.Write("errors", "");
  const std::vector<std::string> entries = EnvironmentWith(environment);
  const std::vector<char*> arguments = Pointers(command), variables = Pointers(entries);
  _id = fork();
  if (_id < 0) throw IoError("cannot start " + command.front());
  if (_id > 0) return;
  // Its own group lets the destructor reach the program's children as well.
  setpgid(0, 0);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The copies that dup2 makes stay open across exec, while the opened originals close.
  dup2(open("/dev/null", O_RDONLY | O_CLOEXEC), STDIN_FILENO);
  dup2(open(output.c_str(), O_WRONLY | O_CLOEXEC), STDOUT_FILENO);
  dup2(open(errors.c_str(), O_WRONLY | O_CLOEXEC), STDERR_FILENO);
  execvpe(arguments.front(), arguments.data(), variables.data());
  // Reached only when exec fails. It skips the exit handlers and buffers inherited from the
  // parent.
  _exit(127);
}

Process::~Process() {
  kill(-_id, SIGKILL);
  // The child may not have formed its group yet, so it is also killed by its own id, then reaped.
  Signal(SIGKILL);
  if (_status < 0) waitpid(_id, nullptr, 0);
}

bool Process::HasEnded() {
  int status = 0;
  rusage usage{};
  if (_status < 0 && wait4(_id, &status, WNOHANG, &usage) == _id) {
    // A program ended by SIGKILL, signal 9, gives 137.
    _status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Linux counts this in units of 1024 bytes.
    _peakMemory = usage.ru_maxrss * 1024;
  }
  return _status >= 0;
}

int Process::Wait(double seconds) {
  if (!PollUntil(seconds, [this] { return HasEnded(); }))
    throw Error("the process did not end:\n" + Output() + Errors());
  return _status;
}

bool Process::WaitForText(std::string_view text, double seconds) {
  const auto found = [&] { return (Output() + Errors()).find(text) != std::string::npos; };
  PollUntil(seconds, [&] { return HasEnded() || found(); });
  // Looks once more, as the last output may have come just before the end was seen.
  return found();
}

void Process::Signal(int signal) const {
  if (_status < 0) kill(_id, signal);
}

std::string Process::Output() const { return ReadFile(_streams.Path("output")); }

std::string Process::Errors() const { return ReadFile(_streams.Path("errors")); }

void LimitAddressSpace(unsigned long more) {
  long pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  rlimit space{};
  getrlimit(RLIMIT_AS, &space);
  // Only the soft limit changes, counted from the pages that are mapped now.
  space.rlim_cur = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + more;
  setrlimit(RLIMIT_AS, &space);
}

int FreePort() {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  // The port is left at 0, so the system picks one, and getsockname reads it back.
  sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  socklen_t size = sizeof address;
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  const bool bound = bind(listener, generic, size) == 0 && getsockname(listener, generic, &size) == 0;
  close(listener);
  if (!bound) throw IoError("no port is free");
  return ntohs(address.sin_port);
}

}  // namespace quorlen
