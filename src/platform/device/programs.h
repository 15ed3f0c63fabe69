#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

// Starts another program and does not wait for it. No shell reads the path or the arguments, and the program reads
// and writes none of the game's streams: its standard ones are the null device. Raises an I/O error when it cannot be
// started.
void StartProgram(const std::string& path, const std::vector<std::string>& arguments);

// Hands an http or https address to the desktop's browser. Any other text, which the opener could take for a file, a
// program or an option, and an address with a control character, are logged and open nothing. The empty text opens
// nothing. Failures are logged.
void OpenUrl(const std::string& url);
// The same for an address of one other scheme, such as "qqgameprotocol", handed to the desktop's handler of it.
void OpenUrlOfScheme(const std::string& url, std::string_view scheme);

}  // namespace quorlen
