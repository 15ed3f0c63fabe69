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
         ToLower(url.substr(0, scheme.size())) == ToLower(scheme) && url.find('\0') == url.npos;
}

bool IsWebAddress(std::string_view url) {
  return std::ranges::any_of(std::initializer_list<std::string_view>{"http", "https"}, [&](std::string_view scheme) {
    return HasScheme(url, scheme) && url.substr(scheme.size() + 1).starts_with("//");
  });
}

std::string MaskUserInfo(std::string_view text) {
  constexpr std::string_view kMark = "://";
  std::string masked;
  for (size_t mark; (mark = text.find(kMark)) != text.npos;) {
    const size_t start = mark + kMark.size();
    // Where the host ends, or, in a text that is not an address, the word.
    const size_t end = std::min(text.find_first_of("/?#\\ \t\r\n\"'<>", start), text.size());
    const size_t at = text.substr(start, end - start).rfind('@');
    if (at == text.npos || at == 0) {
      masked.append(text.substr(0, end));
    } else {
      masked.append(text.substr(0, start)).append("***");
      masked.append(text.substr(start + at, end - start - at));
    }
    text.remove_prefix(end);
  }
  return masked.append(text);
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
