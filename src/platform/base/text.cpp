#include "platform/base/text.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>

#include "platform/base/errors.h"

namespace quorlen {
namespace {

std::errc ReadInt(std::string_view text, int& value) {
  text = Trim(text);
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return end == text.data() + text.size() ? error : std::errc::invalid_argument;
}

}  // namespace

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  for (size_t end; (end = text.find(separator)) != text.npos; text.remove_prefix(end + 1)) {
    pieces.emplace_back(text.substr(0, end));
  }
  pieces.emplace_back(text);
  return pieces;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  for (size_t at; !from.empty() && (at = text.find(from)) != text.npos; text.remove_prefix(at + from.size())) {
    result.append(text.substr(0, at)).append(to);
  }
  return result.append(text);
}

bool HasScheme(std::string_view url, std::string_view scheme) {
  return url.size() > scheme.size() && url[scheme.size()] == ':' &&
         ToLower(url.substr(0, scheme.size())) == ToLower(scheme) && !HasControlCharacter(url);
}

bool HasControlCharacter(std::string_view text) {
  return std::ranges::any_of(text, [](char c) { return (c >= 0 && c < ' ') || c == 0x7F; });
}

bool IsWebAddress(std::string_view url) {
  return std::ranges::any_of(std::initializer_list<std::string_view>{"http", "https"}, [&](std::string_view scheme) {
    return HasScheme(url, scheme) && url.substr(scheme.size() + 1).starts_with("//");
  });
}

namespace {

// One character of an address as it may be written in a log line: plainly, percent-encoded, or as a JSON escape.
struct Token {
  char value;   // as decoded
  size_t size;  // in the text
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The character at `at`; a zero byte of size 0 at the end.
Token TokenAt(std::string_view text, size_t at) {
  if (at >= text.size()) return {'\0', 0};
  const std::string_view rest = text.substr(at);
  const auto hexAt = [&](size_t from) {
    return HexValue(rest[from]) >= 0 && HexValue(rest[from + 1]) >= 0
               ? HexValue(rest[from]) * 16 + HexValue(rest[from + 1])
               : -1;
  };
  if (rest.size() >= 3 && rest[0] == '%' && hexAt(1) >= 0) return {static_cast<char>(hexAt(1)), 3};
  if (rest.starts_with("\\/")) return {'/', 2};
  if (rest.size() >= 6 && (rest.starts_with("\\u00") || rest.starts_with("\\U00")) && hexAt(4) >= 0 &&
      hexAt(4) < 0x80) {
    return {static_cast<char>(hexAt(4)), 6};
  }
  return {rest[0], 1};
}

bool IsIn(char c, std::string_view set) { return c != '\0' && set.find(c) != set.npos; }
bool IsAlphaNumeric(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
// What a user name may hold, beyond ASCII too.
bool IsUserCharacter(char c) { return IsAlphaNumeric(c) || IsIn(c, "-._~!$&'()*+,;=") || (c & 0x80); }
bool IsHostCharacter(char c) { return IsAlphaNumeric(c) || IsIn(c, "-._~[]") || (c & 0x80); }
bool IsControl(char c) { return HasControlCharacter({&c, 1}); }
// What may end an address in prose or markup.
constexpr std::string_view kAddressEnds = " \\\"'<>()[]{},;|!=&+*`";

// A password is rarely longer, in characters; the bound keeps a long text's masking linear. A host name is never.
constexpr size_t kMaxUserInfo = 256, kMaxHost = 255;
// How far from its start a password longer than `kMaxUserInfo` characters is looked for, in bytes: room for the
// scheme's "://" and the "@", escaped, is left within `kUserInfoReach`.
constexpr size_t kPastBound = kUserInfoReach - 32;
// A character takes at most 4 bytes, and a byte at most 6 in the text ("\u0040", "%E4"); a user name and a password
// are each at most `kMaxUserInfo` characters.
static_assert(2 * kMaxUserInfo * 4 * 3 + 4 * 6 <= kUserInfoReach);

// Counts characters, not bytes: a byte that goes on a UTF-8 sequence counts for nothing.
size_t CharactersOf(const Token& token) { return (token.value & 0xC0) != 0x80; }

// What follows a host, or a port, when an address goes on or ends there: after a scheme, also the end of the text, a
// control character, or a character that ends an address in prose or markup.
bool EndsHost(const Token& next, bool withScheme) {
  return IsIn(next.value, "/?#") ||
         (withScheme && (next.size == 0 || IsControl(next.value) || IsIn(next.value, kAddressEnds)));
}

// How surely the "@" before `at` ends a password, by what follows it.
enum class HostAfter { None, Loosely, Surely };

HostAfter HostAt(std::string_view text, size_t at, bool withScheme) {
  size_t hostSize = 0;
  Token next = TokenAt(text, at);
  for (; IsHostCharacter(next.value) && hostSize <= kMaxHost; next = TokenAt(text, at += next.size)) ++hostSize;
  if (hostSize == 0 || hostSize > kMaxHost) return HostAfter::None;
  if (EndsHost(next, withScheme)) return HostAfter::Surely;
  if (next.value != ':') return HostAfter::None;
  // A port, whose digits an address must go on or end after; "h:1@" is part of a password.
  size_t digits = 0;
  for (next = TokenAt(text, at += next.size); next.value >= '0' && next.value <= '9'; ++digits) {
    next = TokenAt(text, at += next.size);
  }
  return digits > 0 && EndsHost(next, withScheme) ? HostAfter::Surely : HostAfter::Loosely;
}

// The position of the "@" that ends the user information starting at `start`, if there is one. `withScheme`: it
// follows a scheme's "//", and so may hold a password with raw blanks, tabs, quotation marks, "/", "?", "#" and "@",
// as users write them.
std::optional<size_t> UserInfoEnd(std::string_view text, size_t start, bool withScheme) {
  size_t at = start, count = 0;
  Token token = TokenAt(text, at);
  // A user name may hold an "@", as a mailbox does ("me@mail.example:pw@host"): one that a host and a port do not
  // follow is part of it.
  std::optional<size_t> userEnd;
  for (;; token = TokenAt(text, at += token.size)) {
    for (; IsUserCharacter(token.value) && count < kMaxUserInfo; token = TokenAt(text, at += token.size)) {
      count += CharactersOf(token);
    }
    if (token.value != '@' || count == 0) break;
    // Without a scheme there is no "user@" to mask: the mailbox goes on to its password.
    const HostAfter host = HostAt(text, at + token.size, withScheme);
    if (!withScheme && host != HostAfter::Loosely) break;
    if (!withScheme) continue;
    if (!userEnd) userEnd = at;
    if (host != HostAfter::Loosely) return userEnd;
  }
  if (token.value != ':' || (!withScheme && count == 0)) return userEnd;

  // A host's port, not a password: only digits up to a path, a query or the host's end.
  size_t port = at + token.size;
  Token digit = TokenAt(text, port);
  while (digit.value >= '0' && digit.value <= '9') digit = TokenAt(text, port += digit.size);
  if (withScheme && port > at + token.size && EndsHost(digit, true)) return std::nullopt;

  // The password ends at the first "@" that a host and the host's end follow; after a scheme, at the first that a host
  // follows, or at the first at all, when no "@" is followed so.
  at += token.size;
  if (!withScheme && TokenAt(text, at).value == '/') return std::nullopt;
  // Past `kMaxUserInfo` characters the password runs to the first "@" after a scheme, and without one to the first that
  // a host follows, looked for on its line, before another address, up to `kPastBound` bytes from the start.
  std::optional<size_t> loosely, first;
  const size_t reach = start + kPastBound;
  for (count = 0; count <= kMaxUserInfo || (!loosely && !first && at < reach);
       count += CharactersOf(token), at += token.size) {
    token = TokenAt(text, at);
    const bool endsLine = token.size == 0 || (IsControl(token.value) && token.value != '\t') || IsIn(token.value, "<>");
    if (endsLine || (!withScheme && (IsIn(token.value, "\" ") || IsControl(token.value)))) break;
    // Another address starts: a password rarely holds one.
    if (token.value == ':' && (first || count >= kMaxUserInfo)) {
      const Token slash = TokenAt(text, at + token.size);
      if (slash.value == '/' && TokenAt(text, at + token.size + slash.size).value == '/') break;
    }
    if (token.value != '@' || (count == 0 && !withScheme)) continue;
    const HostAfter host = HostAt(text, at + token.size, withScheme);
    if (host == HostAfter::Surely || (host != HostAfter::None && count >= kMaxUserInfo)) return at;
    // Without a scheme, "to:me@mail.example:pw@h:1" is a label before a mailbox's address: the last "@" that a host
    // follows loosely ends the password, where none that a host surely follows comes after it.
    if (host == HostAfter::Loosely && (!loosely || !withScheme)) loosely = at;
    if (!first) first = at;
  }
  if (!withScheme) return loosely;
  if (loosely || first) return loosely ? loosely : first;
  return userEnd;
}

// A scheme written before a mailbox, whose "name:box@host" holds no password.
bool IsMailboxScheme(std::string_view word) {
  return std::ranges::any_of(std::initializer_list<std::string_view>{"mailto", "sip", "sips", "xmpp", "im"},
                             [&](std::string_view scheme) { return ToLower(word) == scheme; });
}

}  // namespace

std::string MaskUserInfo(std::string_view text) {
  const bool mayHaveAt = std::ranges::any_of(std::initializer_list<std::string_view>{"@", "%40", "\\u0040", "\\U0040"},
                                             [&](std::string_view at) { return text.find(at) != text.npos; });
  if (!mayHaveAt) return std::string(text);
  std::string masked;
  size_t copied = 0;
  char previous = '\0';
  for (size_t at = 0; at < text.size();) {
    const Token token = TokenAt(text, at);
    std::optional<size_t> end;
    size_t start = at;
    const Token next = TokenAt(text, at + token.size), second = TokenAt(text, at + token.size + next.size);
    if (token.value == ':' && next.value == '/' && second.value == '/') {
      start = at + token.size + next.size + second.size;
      end = UserInfoEnd(text, start, true);
    } else if (token.value == '/' && next.value == '/' && !IsAlphaNumeric(previous) && !IsIn(previous, ":/.%\\")) {
      // An address of the scheme of the page that it is on.
      start = at + token.size + next.size;
      end = UserInfoEnd(text, start, true);
    } else if (IsUserCharacter(token.value) && !IsUserCharacter(previous) && !IsIn(previous, "@:/%")) {
      end = UserInfoEnd(text, start, false);
      if (end && IsMailboxScheme(text.substr(start, text.find(':', start) - start))) end.reset();
    }
    if (end) {
      masked.append(text.substr(copied, start - copied)).append("***");
      copied = at = *end;
      previous = '*';
      continue;
    }
    previous = token.value;
    at += token.size;
  }
  return masked.append(text.substr(copied));
}

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  const size_t first = text.find_first_not_of(kSpace);
  return first == text.npos ? std::string_view() : text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::string_view TrimUnicode(std::string_view text) {
  // Beyond ASCII's: U+0085, U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F and U+3000.
  static constexpr std::string_view kSpaces[] = {"\xC2\x85", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003",
                                                 "\u2004",   "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A",
                                                 "\u2028",   "\u2029", "\u202F", "\u205F", "\u3000"};
  const auto sizeOf = [&](bool front) -> size_t {
    for (const std::string_view space : kSpaces) {
      if (front ? text.starts_with(space) : text.ends_with(space)) return space.size();
    }
    return 0;
  };
  for (;;) {
    text = Trim(text);
    if (const size_t size = sizeOf(true)) {
      text.remove_prefix(size);
    } else if (const size_t size = sizeOf(false)) {
      text.remove_suffix(size);
    } else {
      return text;
    }
  }
}

std::string ToLower(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  }
  return result;
}

std::string_view BoolText(bool value) { return value ? "True" : "False"; }

std::optional<int> TryParseInt(std::string_view text) {
  int value = 0;
  return ReadInt(text, value) == std::errc() ? std::optional(value) : std::nullopt;
}

int ParseInt(std::string_view text) {
  int value = 0;
  const std::errc error = ReadInt(text, value);
  if (error == std::errc::result_out_of_range) throw OverflowError(fmt::format("\"{}\" does not fit in 32 bits", text));
  if (error != std::errc()) throw FormatError(fmt::format("\"{}\" is not an integer", text));
  return value;
}

std::string JoinPath(std::string_view first, std::string_view second) {
  if (first.empty() || second.starts_with('/') || second.starts_with('\\')) return std::string(second);
  const bool separated = second.empty() || first.ends_with('/') || first.ends_with('\\');
  return fmt::format("{}{}{}", first, separated ? "" : "/", second);
}

}  // namespace quorlen
