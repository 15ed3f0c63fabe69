#include "sdk/pc/key_mask.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "platform/base/encoding.h"
#include "platform/base/json.h"
#include "platform/base/text.h"

namespace quorlen {
namespace {

constexpr std::string_view kMask = "***";
constexpr size_t kNone = std::string::npos;
// A key encoded more often than this is left as it is. JSON texts inside JSON strings count as layers too.
constexpr int kMaxDecodings = 8;
// The most that one escape other than an HTML reference takes: "%uD83D%uDE00".
constexpr size_t kLongestEscape = 12;
// Of a long text, what is read for each byte shown: decoding shrinks a text, and what it cannot tell is masked.
constexpr size_t kReadPerShown = 64;
constexpr long kLastCharacter = 0x10ffff;

// The number that `count` hexadecimal or decimal digits at `at` make, or -1, also for one that is no character.
long NumberAt(std::string_view text, size_t at, size_t count, int base = 16) {
  if (at + count > text.size() || count == 0) return -1;
  long value = 0;
  for (const char c : text.substr(at, count)) {
    const int digit = c >= '0' && c <= '9' ? c - '0'
                      : base == 16 && std::isxdigit(static_cast<unsigned char>(c))
                          ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                          : -1;
    if (digit < 0) return -1;
    value = value * base + digit;
    if (value > kLastCharacter) return -1;
  }
  return value;
}

void AppendCharacter(std::string& text, long code) {
  const auto point = static_cast<uint32_t>(code);
  const char bytes[] = {static_cast<char>(point), static_cast<char>(point >> 8), static_cast<char>(point >> 16),
                        static_cast<char>(point >> 24)};
  text += Decode({bytes, sizeof bytes}, Encoding::UTF32);
}

// A UTF-16 escape at `at`, "\uXXXX" or "%uXXXX", with a surrogate pair written as two: its code and length, or -1.
std::pair<long, size_t> UnitsAt(std::string_view text, size_t at) {
  const long high = NumberAt(text, at + 2, 4);
  if (high < 0) return {-1, 0};
  const long low = text.substr(at + 6).starts_with(text.substr(at, 2)) ? NumberAt(text, at + 8, 4) : -1;
  if (high >= 0xd800 && high < 0xdc00 && low >= 0xdc00 && low < 0xe000) {
    return {0x10000 + ((high - 0xd800) << 10) + (low - 0xdc00), 12};
  }
  return {high, 6};
}

// Where the digits of an HTML character reference at `at` ("&#65;" or "&#x41;") end, and where they start.
std::pair<size_t, size_t> ReferenceDigits(std::string_view text, size_t at) {
  if (!text.substr(at).starts_with("&#")) return {at, at};
  const bool isHex = text.substr(at + 2).starts_with('x') || text.substr(at + 2).starts_with('X');
  const size_t digits = at + 2 + isHex;
  return {std::min(text.find_first_not_of(isHex ? "0123456789abcdefABCDEF" : "0123456789", digits), text.size()),
          digits};
}

// An HTML character reference at `at`, its ";" left out or not: its code and length, or -1.
std::pair<long, size_t> ReferenceAt(std::string_view text, size_t at) {
  const auto [end, digits] = ReferenceDigits(text, at);
  size_t first = text.find_first_not_of('0', digits);
  first = first < end ? first : end - (end > digits);
  const bool isHex = digits > at + 2;
  return {NumberAt(text, first, end - first, isHex ? 16 : 10), end + (text.substr(end).starts_with(';')) - at};
}

// How far past `at` the escape that starts there may read.
size_t Reach(std::string_view text, size_t at) {
  if (text[at] == '&') return ReferenceDigits(text, at).first + 1 - at;
  return text[at] == '%' || text[at] == '\\' ? kLongestEscape : 0;
}

// Notes where the decoded text stops being known: at the first escape that reads where `text` is not.
void NoteExact(std::string_view text, size_t at, size_t exact, const std::string& plain, size_t& plainExact) {
  if (plainExact == kNone && exact != kNone && at + Reach(text, at) >= exact) plainExact = plain.size();
}

// What is decoded of a text not known to its end is not known to its end either.
size_t EndExact(size_t exact, const std::string& plain, size_t plainExact) {
  return exact == kNone ? kNone : std::min(plainExact, plain.size());
}

// One layer of the usual escapes undone, and where the result stops being known.
std::pair<std::string, size_t> Decode(std::string_view text, size_t exact) {
  std::string plain;
  plain.reserve(text.size());
  size_t plainExact = kNone;
  for (size_t at = 0; at < text.size(); ++at) {
    NoteExact(text, at, exact, plain, plainExact);
    const char c = text[at], next = at + 1 < text.size() ? text[at + 1] : '\0';
    long code = -1;
    std::pair<long, size_t> escape;
    if ((c == '%' || c == '\\') && next == 'u' && (escape = UnitsAt(text, at)).first >= 0) {
      AppendCharacter(plain, escape.first);
      at += escape.second - 1;
    } else if (c == '%' && (code = NumberAt(text, at + 1, 2)) >= 0) {
      plain += static_cast<char>(code);
      at += 2;
    } else if (c == '\\' && next == 'x' && (code = NumberAt(text, at + 2, 2)) >= 0) {
      plain += static_cast<char>(code);
      at += 3;
    } else if (c == '\\' && next != '\0' && std::string_view(R"("'\/)").find(next) != std::string_view::npos) {
      plain += next;
      ++at;
    } else if (c == '&' && (escape = ReferenceAt(text, at)).first >= 0) {
      AppendCharacter(plain, escape.first);
      at += escape.second - 1;
    } else {
      plain += c;
    }
  }
  return {plain, EndExact(exact, plain, plainExact)};
}

// The content of a JSON string with its escapes undone, and where that stops being known.
std::pair<std::string, size_t> UnescapeJson(std::string_view text, size_t exact) {
  constexpr std::string_view kEscapes = "\"\"\\\\//b\bf\fn\nr\rt\t";
  std::string plain;
  size_t plainExact = kNone;
  for (size_t at = 0; at < text.size(); ++at) {
    NoteExact(text, at, exact, plain, plainExact);
    const size_t escape = at + 1 < text.size() && text[at] == '\\' ? kEscapes.find(text[at + 1]) : kNone;
    std::pair<long, size_t> unit;
    if (text[at] == '\\' && text.substr(at + 1).starts_with('u') && (unit = UnitsAt(text, at)).first >= 0) {
      AppendCharacter(plain, unit.first);
      at += unit.second - 1;
    } else if (escape != kNone && escape % 2 == 0) {
      plain += kEscapes[escape + 1];
      ++at;
    } else {
      plain += text[at];
    }
  }
  return {plain, EndExact(exact, plain, plainExact)};
}

// Where `key` stands in `text` from `from` on, a "+" standing for a blank as in a form, and a blank for a "+" that a
// form's decoding took for one.
size_t FindKey(std::string_view text, std::string_view key, size_t from) {
  if (key.find_first_of(" +") == key.npos) return text.find(key, from);
  const auto found = std::search(text.begin() + from, text.end(), key.begin(), key.end(), [](char t, char k) {
    return t == k || (t == '+' && k == ' ') || (t == ' ' && k == '+');
  });
  return found == text.end() ? kNone : found - text.begin();
}

bool NamesAKey(std::string_view name) { return ToLower(name).find("key") != std::string::npos; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsInBareWord(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; }

// The JSON string of `text`, without its closing quotation mark.
std::string QuotedJson(std::string_view text) {
  std::string quoted = Json(std::string(text)).Dump();
  quoted.pop_back();
  return quoted;
}

}  // namespace

// A text as far as it is masked. Its start up to `exact` is what the whole text would give, and the rest, if any,
// must not be shown; `exact` is none when all of it is known.
struct KeyMask::Masked {
  std::string text;
  size_t exact = kNone;
  bool found = false;
};

KeyMask::KeyMask(std::vector<std::string> keys) : _keys(std::move(keys)) {
  std::erase(_keys, "");
  // One key may be part of another.
  std::ranges::sort(_keys, std::greater(), [](const std::string& key) { return key.size(); });
}

KeyMask::Masked KeyMask::MaskLiteral(std::string_view text, size_t exact) const {
  // A key that reaches where the text is not known cannot be seen.
  const size_t longest = _keys.empty() ? 1 : _keys.front().size();
  Masked masked{std::string(text), exact == kNone ? kNone : exact - std::min(exact, longest - 1)};
  for (const std::string& key : _keys) {
    std::string replaced;
    // Where the known start ends once this key is masked: in a run of the text between two keys, or at a mask.
    size_t from = 0, exactAfter = kNone;
    for (size_t at; (at = FindKey(masked.text, key, from)) != kNone; from = at + key.size()) {
      if (exactAfter == kNone && masked.exact < at + key.size()) {
        exactAfter = replaced.size() + std::min(masked.exact, at) - from;
      }
      replaced.append(masked.text, from, at - from).append(kMask);
      masked.found = true;
    }
    if (from == 0) continue;
    if (exactAfter == kNone && masked.exact != kNone) exactAfter = replaced.size() + masked.exact - from;
    masked.text = std::move(replaced.append(masked.text, from));
    masked.exact = exactAfter;
  }
  return masked;
}

std::optional<KeyMask::Masked> KeyMask::MaskJson(std::string_view text, size_t exact, int decodings) const {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == kNone || (text[first] != '{' && text[first] != '[')) return std::nullopt;
  const size_t end = std::min(text.size(), exact);
  Masked masked{std::string(text.substr(0, first))};
  // Of each open array or object: whether it is an object, and whether its values are a key's.
  std::vector<std::pair<bool, bool>> levels;
  bool expectsName = false, valueOfKey = false;
  const auto cutHere = [&] { masked.exact = std::min(masked.exact, masked.text.size()); };
  size_t at = first;
  while (at < end && (at == first || !levels.empty())) {
    const char c = text[at];
    if (IsBlank(c) || c == ':') {
      masked.text += text[at++];
    } else if (c == '{' || c == '[') {
      levels.emplace_back(c == '{', c == '[' && valueOfKey);
      expectsName = c == '{';
      masked.text += text[at++];
    } else if (c == '}' || c == ']') {
      if (levels.empty() || levels.back().first != (c == '}')) return std::nullopt;
      levels.pop_back();
      masked.text += text[at++];
    } else if (c == ',') {
      if (levels.empty()) return std::nullopt;
      expectsName = levels.back().first;
      valueOfKey = !expectsName && levels.back().second;
      masked.text += text[at++];
    } else if (c == '"') {
      size_t close = at + 1;
      while (close < end && text[close] != '"') close += text[close] == '\\' ? 2 : 1;
      const bool isCut = close >= end;
      if (isCut && exact == kNone) return std::nullopt;
      const std::string_view content = text.substr(at + 1, std::min(close, end) - at - 1);
      const auto [plain, plainExact] = UnescapeJson(content, isCut ? content.size() : kNone);
      if (expectsName || !valueOfKey) {
        const Masked shown = Mask(plain, plainExact, decodings - 1);
        if (shown.found || shown.exact != kNone) {
          if (shown.exact != kNone)
            masked.exact = masked.text.size() + QuotedJson(shown.text.substr(0, shown.exact)).size();
          masked.text += QuotedJson(shown.text) + '"';
          masked.found |= shown.found;
        } else {
          masked.text.append(text, at, close + 1 - at);
        }
        valueOfKey = expectsName && NamesAKey(plain);
      } else if (isCut || (!plain.empty() && plain != kMask)) {
        masked.text += '"';
        if (isCut) cutHere();
        masked.text += std::string(kMask) + '"';
        masked.found = true;
        valueOfKey = false;
      } else {
        masked.text.append(text, at, close + 1 - at);
        valueOfKey = false;
      }
      expectsName = false;
      at = close + 1;
    } else {
      const size_t wordEnd = std::find_if_not(text.begin() + at, text.begin() + end, IsInBareWord) - text.begin();
      if (wordEnd == at) return std::nullopt;
      if (wordEnd == end && exact != kNone) break;
      const Masked word = MaskLiteral(text.substr(at, wordEnd - at), kNone);
      masked.text += valueOfKey || word.found ? kMask : word.text;
      masked.found |= valueOfKey || word.found;
      valueOfKey = false;
      at = wordEnd;
    }
  }
  const bool isClosed = levels.empty() && at > first;
  if (isClosed ? text.find_first_not_of(" \t\r\n", at) < end : exact == kNone) return std::nullopt;
  if (exact != kNone) cutHere();
  if (at < end) masked.text.append(text, at, end - at);
  return masked;
}

KeyMask::Masked KeyMask::Mask(std::string_view text, size_t exact, int decodings) const {
  // A JSON text is masked as a whole, and never decoded further but in its strings.
  if (decodings > 0) {
    if (std::optional<Masked> json = MaskJson(text, exact, decodings)) return *std::move(json);
  }
  Masked masked = MaskLiteral(text, exact);
  for (; decodings > 0; --decodings) {
    auto [plain, plainExact] = Decode(masked.text, masked.exact);
    if (plain == masked.text) {
      masked.exact = std::min(masked.exact, plainExact);
      break;
    }
    std::optional<Masked> json = MaskJson(plain, plainExact, decodings - 1);
    const bool wasFound = masked.found;
    masked = json ? *std::move(json) : MaskLiteral(plain, plainExact);
    masked.found |= wasFound;
    if (json) break;
  }
  // The decoded form is shown of a text that is not known whole: its raw start might hold a key's escapes.
  if (!masked.found && exact == kNone) return {std::string(text)};
  return masked;
}

std::string KeyMask::operator()(std::string_view text) const { return Mask(text, kNone, kMaxDecodings).text; }

std::string KeyMask::operator()(std::string_view text, size_t limit) const {
  const size_t read = limit * kReadPerShown;
  const Masked masked = Mask(text.substr(0, read), text.size() > read ? read : kNone, kMaxDecodings);
  const auto cut = [&](size_t at) {
    while (at > 0 && at < masked.text.size() && (static_cast<unsigned char>(masked.text[at]) & 0xc0) == 0x80) --at;
    return masked.text.substr(0, at);
  };
  if (masked.exact >= limit) return cut(limit);
  return cut(std::min(masked.exact, limit - std::min(limit, kMask.size()))) + std::string(kMask);
}

}  // namespace quorlen
