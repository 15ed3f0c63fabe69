#pragma once

#include <string>
#include <vector>

namespace quorlen {

// Starts another program and does not wait for it. No shell reads the path or the arguments. Raises an I/O error when
// it cannot be started.
void StartProgram(const std::string& path, const std::vector<std::string>& arguments);

// Hands an address to the desktop's handler of its scheme. The empty text opens nothing. A text without a scheme, which
// the opener could take for an option or a file, is refused. Failures are logged.
void OpenUrl(const std::string& url);

}  // namespace quorlen
