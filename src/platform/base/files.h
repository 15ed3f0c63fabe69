#pragma once

#include <string>
#include <string_view>

namespace quorlen {

// Raises an I/O error that names the file and the cause.
std::string ReadFile(const std::string& path);
// The same for bytes from outside: anything but a regular file (a folder, a FIFO, a device) is refused at once, without
// waiting for a writer, and so is a file longer than `limit`.
std::string ReadRegularFile(const std::string& path, size_t limit);

// Makes the missing folders, then replaces the file in one step: after a failure or a kill it holds all of the old
// bytes or all of the new. What a killed writer left beside it goes at the next write.
void WriteFileSafely(const std::string& path, std::string_view bytes);

}  // namespace quorlen
