#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

// Keeps empty pieces: "a||b" has three and "" has one.
std::vector<std::string> Split(std::string_view text, char separator);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
std::string_view Trim(std::string_view text);
// Also trims the rest of Unicode's white space, such as the ideographic and the no-break space.
std::string_view TrimUnicode(std::string_view text);
// Changes ASCII letters only.
std::string ToLower(std::string_view text);

// "True" or "False".
std::string_view BoolText(bool value);

// A decimal integer with an optional sign and surrounding white space. `ParseInt` raises a format or overflow error.
std::optional<int> TryParseInt(std::string_view text);
int ParseInt(std::string_view text);

// An ASCII control character: below the blank, or DEL.
bool HasControlCharacter(std::string_view text);
// An address that starts with `scheme` and a colon, the scheme in any case, without a control character such as a
// line break or a zero byte.
bool HasScheme(std::string_view url, std::string_view scheme);
// An "http://" or "https://" address, in any case, without a control character.
bool IsWebAddress(std::string_view url);
// `text` with the user information of every address in it masked as "***", in these forms:
// - after a scheme's "//", or a "//" that starts a word ("//u:pw@host/x"): "user@" and "user:password@", the user name
//   holding an "@" that no host and port follow ("me@mail.example:pw@host"), the password
//   holding anything but a line break or an angle bracket, raw blanks, tabs, quotation marks, "/", "?", "#" and "@"
//   included. It runs to the first "@" that a host name and the host's end follow, the end being a port and the
//   address going on or ending, or the address going on or ending at once: "/", "?", "#", the end of the text, a
//   control character, a blank or one of \"'<>()[]{},;|!=&+*`. Failing that it runs to the first "@" that a host
//   name follows, and then to the first "@" at all ("http://u:pw@"). "host:8080/" is a host and its port;
// - without a scheme: a word "user:password@host" that goes on as an address, with a port, path, query or fragment
//   ("u:pw@h/path"), the user name a mailbox or not ("me@mail.example:pw@h/x"); so a mailbox such as "me@host" or
//   "name:me@host" in prose stays;
// and in each, characters written percent-encoded or as JSON escapes ("http:\/\/", "%3A%2F%2F", "\u0040"). A user
// name is looked for up to 256 characters, and a password's end as above up to 256. A longer password runs to the
// first "@" after a scheme, or to the first that a host follows without one, looked for on its line, up to another
// address, and within `kUserInfoReach`.
std::string MaskUserInfo(std::string_view text);
// The most bytes that one masked user information spans, with its scheme's "://" and its escapes: a part of a text that
// starts this far before another is masked there as in the whole text.
inline constexpr size_t kUserInfoReach = 8 << 10;

// Joins with one "/" unless `first` ends in a separator. A rooted `second` is returned alone.
std::string JoinPath(std::string_view first, std::string_view second);

}  // namespace quorlen
