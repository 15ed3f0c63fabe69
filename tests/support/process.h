#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/paths.h"

namespace quorlen {

// A child process in a group of its own, with its output captured. The group is killed with this object.
class Process {
 public:
  // `environment` holds "NAME=value" entries to add, or "NAME" entries to remove.
  explicit Process(const std::vector<std::string>& command, const std::vector<std::string>& environment = {});
  Process(const Process&) = delete;
  ~Process();

  // The exit status; 128 and the signal for a process that a signal ended. Raises when the time is up.
  int Wait(double seconds = 120);
  // Whether the text appeared on either stream before the process ended or the time was up.
  bool WaitForText(std::string_view text, double seconds = 60);
  void Signal(int signal) const;

  std::string Output() const;
  std::string Errors() const;
  // In bytes. Known once it has ended.
  long PeakMemory() const { return _peakMemory; }

 private:
  bool HasEnded();

  ScratchFolder _streams;
  int _id;
  int _status = -1;
  long _peakMemory = 0;
};

// Lets this process take only `more` bytes of address space beyond what it has. For a child of a death test: a
// sanitized build cannot run under such a limit.
void LimitAddressSpace(unsigned long more);

// A loopback TCP port that was free a moment ago.
int FreePort();

}  // namespace quorlen
