/*
 * Expands composite format strings. FormatComposite copies plain text, undoubles braces and passes
 * what stands between a pair to Fill, which picks the argument, has Styled turn it into text and
 * pads it. Styled sends digit patterns to Patterned and handles the one-letter styles itself, with
 * Fixed and Grouped as shared steps. Bad input raises a FormatError.
 */
#include "platform/base/composite_format.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/base/errors.h"
#include "platform/base/text.h"

namespace quorlen {
namespace {

constexpr int kMaxDigits = 99, kMaxWidth = 9999;

[[noreturn]] void ThrowBadStyle(std::string_view style) {
  throw FormatError(fmt::format("\"{}\" is not a style for this number", style));
}

// Halves round away from zero, where fmt would take the even neighbour.
std::string Fixed(double value, int decimals) {
  const double scaled = value * std::pow(10, decimals);
  // 0.125 to 2 decimals scales to 12.5, a tie, so the value moves one step away from zero and
  // prints as 0.13. Doubling gives the direction for either sign.
  if (std::abs(scaled - std::trunc(scaled)) == 0.5) value = std::nextafter(value, value * 2);
  return fmt::format("{:.{}f}", value, decimals);
}

// An integer keeps the digits that a double would lose.
std::string Fixed(int64_t value, int decimals) {
  return std::to_string(value) + (decimals ? '.' + std::string(decimals, '0') : "");
}

std::string Grouped(std::string number) {
  const size_t first = number.starts_with('-');
  // Works leftward from the point, and `first` keeps a comma from following the minus: -1234567.5
  // becomes -1234,567.5 and then -1,234,567.5.
  for (size_t at = std::min(number.find('.'), number.size()); at > first + 3;) number.insert(at -= 3, ",");
  return number;
}

// "0" is a digit that is always shown, and "#" one that is shown where it counts.
std::string Patterned(auto value, std::string_view pattern) {
  if (pattern.size() > kMaxDigits || pattern.find_first_not_of("0#,.") != pattern.npos) ThrowBadStyle(pattern);
  const size_t point = std::min(pattern.find('.'), pattern.size());
  const std::string_view whole = pattern.substr(0, point),
                         fraction = pattern.substr(std::min(point + 1, pattern.size()));
  std::string text = Fixed(value, static_cast<int>(fraction.size()));
  // Drops zeros from the right as long as they stand under a "#": 1.5 in "0.0#" is first 1.50,
  // then 1.5.
  for (size_t at = fraction.size(); at > 0 && fraction[at - 1] == '#' && text.ends_with('0'); --at) text.pop_back();
  if (text.ends_with('.')) text.pop_back();
  const size_t first = text.starts_with('-'), shown = std::min(text.find('.'), text.size()) - first;
  const size_t wanted = std::ranges::count(whole, '0');
  // The missing zeros go after the minus, so -5 in "000" gives -005. They go in before the
  // grouping, so 12 in "0,000" gives 0,012.
  if (wanted > shown) text.insert(first, wanted - shown, '0');
  return whole.find(',') == whole.npos ? text : Grouped(text);
}

// Overload resolution prefers this to the template for a string, which could not be cast to a
// double.
std::string Styled(const std::string& text, std::string_view) { return text; }

template <class Number>
std::string Styled(Number value, std::string_view style) {
  const auto real = static_cast<double>(value);
  // Infinities and NaN have no digits to arrange, so they ignore the style.
  if (style.empty() || !std::isfinite(real)) return fmt::format("{}", value);
  if (style.find_first_of("0#,.") == 0) return Patterned(value, style);

  const std::optional<int> digits = TryParseInt(style.substr(1));
  // An empty optional compares below any number, so a tail that is no number fails the first test.
  // A lone letter passes and takes its default count.
  if (style.size() > 1 && !(digits >= 0 && digits <= kMaxDigits)) ThrowBadStyle(style);
  const char kind = ToLower(style.substr(0, 1))[0];
  const bool lower = kind == style[0];
  // D and X exist for integers alone; a double with either falls through to the error at the end.
  if constexpr (std::is_integral_v<Number>) {
    const int width = std::max(digits.value_or(1), 1);
    // The width counts the sign, so a negative number gets one more: -5 in D3 gives -005.
    if (kind == 'd') return fmt::format("{:0{}}", value, width + (value < 0));
    // A negative number shows its 64-bit two's complement, so -1 in X is sixteen F's.
    if (kind == 'x')
      return fmt::format(fmt::runtime(lower ? "{:0{}x}" : "{:0{}X}"), static_cast<uint64_t>(value), width);
  }
  if (kind == 'f') return Fixed(value, digits.value_or(2));
  if (kind == 'n') return Grouped(Fixed(value, digits.value_or(2)));
  if (kind == 'p') return Grouped(Fixed(real * 100, digits.value_or(2))) + " %";
  if (kind == 'e') return fmt::format(fmt::runtime(lower ? "{:.{}e}" : "{:.{}E}"), real, digits.value_or(6));
  // G without a count, or with 0, prints the shortest text that reads back as the same number.
  if (kind == 'g') return digits > 0 ? fmt::format("{:.{}g}", real, *digits) : fmt::format("{}", value);
  ThrowBadStyle(style);
}

std::string Fill(std::string_view placeholder, const std::vector<FormatArgument>& arguments) {
  // The first colon splits off the style before the commas are looked at, so a style such as "#,0"
  // may hold its own.
  const size_t colon = placeholder.find(':');
  const std::string_view style = colon == placeholder.npos ? "" : placeholder.substr(colon + 1);
  const std::vector<std::string> numbers = Split(placeholder.substr(0, colon), ',');
  const std::optional<int> index = TryParseInt(numbers[0]), width = numbers.size() > 1 ? TryParseInt(numbers[1]) : 0;
  // The negated tests also refuse an index or width that did not parse. The limit on the width
  // bounds the padding.
  if (numbers.size() > 2 || !(index >= 0) || !(width >= -kMaxWidth && width <= kMaxWidth)) {
    throw FormatError(fmt::format("\"{{{}}}\" is not a placeholder", placeholder));
  }
  if (*index >= std::ssize(arguments)) throw FormatError(fmt::format("the format has no argument {}", *index));

  const std::string text = std::visit([&](const auto& value) { return Styled(value, style); }, arguments[*index]);
  // Counts the UTF-8 bytes that begin a character, so that "é" takes one place and not two.
  const auto characters = std::ranges::count_if(text, [](char c) { return (c & 0xC0) != 0x80; });
  const std::string padding(std::max<ptrdiff_t>(std::abs(*width) - characters, 0), ' ');
  // "ab" at width -5 is followed by three spaces, at 5 preceded by them. A longer text is not cut.
  return *width < 0 ? text + padding : padding + text;
}

}  // namespace

std::string FormatComposite(std::string_view format, const std::vector<FormatArgument>& arguments) {
  std::string result;
  for (size_t at; (at = format.find_first_of("{}")) != format.npos;) {
    result += format.substr(0, at);
    const char brace = format[at];
    format.remove_prefix(at + 1);
    // Doubled braces are taken before a placeholder is looked for, so "{{0}}" gives "{0}" and
    // needs no argument.
    if (format.starts_with(brace)) {
      result += brace;
      format.remove_prefix(1);
      continue;
    }
    const size_t end = format.find('}');
    if (brace == '}' || end == format.npos) throw FormatError("the format has a brace without a partner");
    result += Fill(format.substr(0, end), arguments);
    format.remove_prefix(end + 1);
  }
  return result.append(format);
}

}  // namespace quorlen
