#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace quorlen {

// Opens `path` with `flags`, and with O_CLOEXEC, only where it is a regular file. Nothing waits: a pipe, a device, a
// socket or a folder of that name raises an I/O error that says so, as other failures do. The caller closes the
// descriptor.
// `verb` says what failed: "cannot {verb} {path}: …".
int OpenRegularFile(const std::string& path, int flags, std::string_view verb);

// Opens, with `flags` and O_CREAT, a file that only this program writes, such as a part file or a temporary, and never
// through a link. A link, a folder, a pipe, a device, or a file with another name as well, that stands in its place is
// removed, and so is any file there where `flags` hold O_EXCL; then a new file takes the name. Where `home` is given
// and the file's folder leads out of it, only a name goes, never a folder with what it holds, which is an error
// instead. The caller closes the descriptor.
int OpenOwnFile(const std::string& path, int flags, std::string_view verb, const std::string& home = {});

// Removes what `path` names, never through a link: a folder with all that it holds, however deep, and anything else as
// a name alone. It keeps no more than three descriptors open, so a folder nested past the process's limit of open files
// goes too; none of what it meets is opened but folders. Raises an I/O error where something stays.
void RemoveTree(const std::string& path);

// Makes `home`, and then the folder `path` within it and those on the way, all places of this program's own: anything
// in one of them but a folder, or a link to one, is removed first, such as a file, a pipe, or a link that leads
// elsewhere (the link alone); but nothing in a folder that a link leads to out of `home`. Raises an I/O error, "cannot
// make {folder}: …", where one cannot be made.
void MakeOwnFolders(const std::string& home, const std::string& path);

// Renames `from` in the folder `fromFolder` (a descriptor, or AT_FDCWD) to `to` in `toFolder` unless something has that
// name already, which it never replaces: false with `errno` EEXIST then. On a file system that cannot rename so, a file
// gets the second name as a link and loses the first.
bool RenameWithoutReplacing(int fromFolder, const char* from, int toFolder, const char* to);

// Whether `path` lies inside `folder` once the links of both are followed.
bool LiesWithin(const std::string& path, const std::string& folder);

// Whether a read takes a named pipe, and waits for its writer: only where the user named the file on purpose, such as
// a script given on the command line.
enum class Pipes { Refused, Read };

// A regular file's bytes. Raises an I/O error that names the file and the cause, also for a file longer than `limit`.
std::string ReadFile(const std::string& path, Pipes pipes = Pipes::Refused,
                     size_t limit = std::numeric_limits<size_t>::max());
// The same, but none where there is no file, nor a folder for it.
std::optional<std::string> ReadFileIfAny(const std::string& path, size_t limit = std::numeric_limits<size_t>::max());

// Makes the missing folders, then replaces the file in one step: after a failure or a kill it holds all of the old
// bytes or all of the new. What a killed writer left beside it goes at the next write. `home` is as for `OpenOwnFile`.
void WriteFileSafely(const std::string& path, std::string_view bytes, const std::string& home = {});
// Where `file` names what a killed writer left in the place of a safe write's new bytes, the name of the file that they
// were for.
std::optional<std::string> LeftTemporaryTarget(std::string_view file);

}  // namespace quorlen
