#include "sdk/pc/key_mask.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "platform/base/encoding.h"
#include "platform/base/text.h"

namespace quorlen {
namespace {

constexpr std::string_view kMask = "***";
constexpr size_t kNone = std::string::npos;
// A key encoded more often than this is left as it is. JSON texts inside JSON strings count as layers too.
constexpr int kMaxDecodings = 8;
// The most that one escape other than an HTML reference takes: "%uD83D%uDE00".
constexpr size_t kLongestEscape = 12;
// Of a long text, what is read for each byte shown: an escape read fewer times shows less, and what a start cannot tell
// is masked.
constexpr size_t kReadPerShown = 64;
// Where a byte of a layer came from is kept in 32 bits; a longer text is read as far as that.
constexpr size_t kLongestRead = std::numeric_limits<uint32_t>::max();
constexpr long kLastCharacter = 0x10ffff;
// A backslash and digits: C's octal, or Lua's decimal. Each reading is tried in a pass of its own.
constexpr int kOctal = 8, kDecimal = 10;

int DigitOf(char c, int base) {
  const int digit = c >= '0' && c <= '9'                                         ? c - '0'
                    : base == 16 && std::isxdigit(static_cast<unsigned char>(c)) ? std::tolower(c) - 'a' + 10
                                                                                 : -1;
  return digit < base ? digit : -1;
}

// The number that `count` digits at `at` make, or -1, also for one that is no character.
long NumberAt(std::string_view text, size_t at, size_t count, int base = 16) {
  if (at + count > text.size() || count == 0) return -1;
  long value = 0;
  for (const char c : text.substr(at, count)) {
    const int digit = DigitOf(c, base);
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

// A byte written as a backslash and up to three digits of `base`, as far as they make one: its value and length.
std::pair<long, size_t> ByteDigitsAt(std::string_view text, size_t at, int base) {
  long value = 0;
  size_t count = 0;
  for (; count < 3 && at + 1 + count < text.size(); ++count) {
    const int digit = DigitOf(text[at + 1 + count], base);
    if (digit < 0 || value * base + digit > 0xff) break;
    value = value * base + digit;
  }
  return count == 0 ? std::pair<long, size_t>{-1, 0} : std::pair<long, size_t>{value, count + 1};
}

// How far past `at` the escape that starts there may read.
size_t Reach(std::string_view text, size_t at) {
  if (text[at] == '&') return ReferenceDigits(text, at).first + 1 - at;
  return text[at] == '%' || text[at] == '\\' ? kLongestEscape : 0;
}

// The escape at `at` undone onto `plain`: its length, or 0 for none. `sawDigits` notes a backslash and a digit.
size_t DecodeAt(std::string_view text, size_t at, int base, std::string& plain, bool& sawDigits) {
  const char c = text[at], next = at + 1 < text.size() ? text[at + 1] : '\0';
  long code = -1;
  std::pair<long, size_t> escape;
  if ((c == '%' || c == '\\') && next == 'u' && (escape = UnitsAt(text, at)).first >= 0) {
    AppendCharacter(plain, escape.first);
    return escape.second;
  }
  if (c == '%' && (code = NumberAt(text, at + 1, 2)) >= 0) {
    plain += static_cast<char>(code);
    return 3;
  }
  if (c == '\\' && next == 'U' && (code = NumberAt(text, at + 2, 8)) >= 0) {
    AppendCharacter(plain, code);
    return 10;
  }
  if (c == '\\' && next == 'x' && (code = NumberAt(text, at + 2, 2)) >= 0) {
    plain += static_cast<char>(code);
    return 4;
  }
  if (c == '\\' && next != '\0' && std::string_view(R"("'\/)").find(next) != std::string_view::npos) {
    plain += next;
    return 2;
  }
  if (c == '\\' && next >= '0' && next <= '9') {
    sawDigits = true;
    if ((escape = ByteDigitsAt(text, at, base)).first >= 0) {
      plain += static_cast<char>(escape.first);
      return escape.second;
    }
  }
  if (c == '&' && (escape = ReferenceAt(text, at)).first >= 0) {
    AppendCharacter(plain, escape.first);
    return escape.second;
  }
  return 0;
}

// The escape of a JSON string at `at` undone onto `plain`: its length, or 0 for none.
size_t UnescapeJsonAt(std::string_view text, size_t at, std::string& plain) {
  constexpr std::string_view kEscapes = "\"\"\\\\//b\bf\fn\nr\rt\t";
  if (text[at] != '\\' || at + 1 >= text.size()) return 0;
  std::pair<long, size_t> unit;
  if (text[at + 1] == 'u' && (unit = UnitsAt(text, at)).first >= 0) {
    AppendCharacter(plain, unit.first);
    return unit.second;
  }
  const size_t escape = kEscapes.find(text[at + 1]);
  if (escape == kNone || escape % 2 != 0) return 0;
  plain += kEscapes[escape + 1];
  return 2;
}

bool NamesAKey(std::string_view name) { return ToLower(name).find("key") != std::string::npos; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsInBareWord(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; }

// A form's decoding may have made a "+" of a key a blank, and a blank a "+": both are compared as a blank.
char Compared(char c) { return c == '+' ? ' ' : c; }

}  // namespace

// Where each byte of a layer came from in the text given: the run of its bytes from `Start` on, which the escapes of
// every layer in between made. The runs of a layer's bytes follow each other without a gap.
struct KeyMask::Sources {
  const uint32_t* from = nullptr;  // none: byte i is byte `offset + i` of the text given
  size_t offset = 0, size = 0, end = 0;

  size_t Start(size_t at) const {
    if (at >= size) return end;
    return from ? from[at] : offset + at;
  }
  // Where the run of the bytes before `stop` ends: bytes that one escape made share their start.
  size_t End(size_t stop) const {
    if (!from || stop == 0) return Start(stop);
    size_t next = stop;
    while (next < size && from[next] == from[stop - 1]) ++next;
    return Start(next);
  }
  Sources Part(size_t first, size_t stop) const {
    return {from ? from + first : nullptr, from ? 0 : offset + first, stop - first, End(stop)};
  }
};

// What a text shows: the marks that start (+1) and end (-1) each run of its bytes to mask, and where it stops being
// known.
struct KeyMask::Findings {
  std::vector<int32_t> marks;
  size_t exact = kNone;
  bool sawDigits = false;

  void MaskRun(size_t first, size_t stop) {
    if (first >= stop) return;
    ++marks[first];
    --marks[stop];
  }
  void KnownUpTo(size_t at) { exact = std::min(exact, at); }
};

namespace {

// A text decoded from another, where each of its bytes came from, and where it stops being known.
struct Layer {
  std::string text;
  std::vector<uint32_t> from;
  size_t exact = kNone;
  bool changed = false;
};

// One layer of escapes undone by `undo`, which gives the length of the escape at a place, or 0. `escapes` are the
// characters that may start one.
template <typename Undo>
Layer Undone(std::string_view text, const auto& sources, size_t exact, std::string_view escapes, Undo undo) {
  Layer plain;
  plain.text.reserve(text.size());
  plain.from.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    // Plain runs are copied whole.
    const size_t run = std::min(text.find_first_of(escapes, at), text.size());
    if (plain.exact == kNone && exact < run) plain.exact = plain.text.size() + (exact - std::min(exact, at));
    plain.text.append(text, at, run - at);
    for (; at < run; ++at) plain.from.push_back(static_cast<uint32_t>(sources.Start(at)));
    if (at == text.size()) break;
    // The decoded text stops being known at the first escape that reads where `text` is not.
    if (plain.exact == kNone && exact != kNone && at + Reach(text, at) >= exact) plain.exact = plain.text.size();
    size_t length = undo(at, plain.text);
    plain.changed |= length > 0;
    if (length == 0) {
      plain.text += text[at];
      length = 1;
    }
    plain.from.resize(plain.text.size(), static_cast<uint32_t>(sources.Start(at)));
    at += length;
  }
  // What is decoded of a text not known to its end is not known to its end either.
  if (exact != kNone) plain.exact = std::min(plain.exact, plain.text.size());
  return plain;
}

// A JSON string's content with its escapes undone.
Layer UnescapedJson(std::string_view content, const auto& sources, size_t exact) {
  return Undone(content, sources, exact, "\\",
                [&](size_t at, std::string& plain) { return UnescapeJsonAt(content, at, plain); });
}

}  // namespace

KeyMask::KeyMask(std::vector<std::string> keys) {
  for (std::string& text : keys) {
    if (text.empty()) continue;
    std::ranges::transform(text, text.begin(), Compared);
    std::vector<size_t> border(text.size(), 0);
    for (size_t at = 1, length = 0; at < text.size(); ++at) {
      while (length > 0 && text[at] != text[length]) length = border[length - 1];
      if (text[at] == text[length]) ++length;
      border[at] = length;
    }
    _longest = std::max(_longest, text.size());
    _keys.push_back({std::move(text), std::move(border)});
  }
}

// Every place of every key, in one pass over the text for each.
void KeyMask::FindKeys(std::string_view text, const Sources& sources, size_t exact, Findings& findings) const {
  for (const Key& key : _keys) {
    size_t matched = 0;
    for (size_t at = 0; at < text.size(); ++at) {
      const char c = Compared(text[at]);
      while (matched > 0 && key.text[matched] != c) matched = key.border[matched - 1];
      if (key.text[matched] == c) ++matched;
      if (matched == key.text.size()) {
        findings.MaskRun(sources.Start(at + 1 - matched), sources.End(at + 1));
        matched = key.border[matched - 1];
      }
    }
  }
  // A key that reaches where the text is not known cannot be seen.
  if (exact != kNone) findings.KnownUpTo(sources.Start(exact - std::min(exact, _longest - 1)));
}

bool KeyMask::MaskJson(std::string_view text, const Sources& sources, size_t exact, int decodings, int radix,
                       Findings& findings) const {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == kNone || (text[first] != '{' && text[first] != '[')) return false;
  const size_t end = std::min(text.size(), exact);
  // The text is read whole before anything in it is masked: a text that turns out not to be JSON costs no more.
  struct Part {
    size_t first, stop;
    bool isString, isCut, isKeyValue;
  };
  std::vector<Part> parts;
  // Of each open array or object: whether it is an object, and whether its values are a key's.
  std::vector<std::pair<bool, bool>> levels;
  bool expectsName = false, valueOfKey = false;
  size_t at = first;
  while (at < end && (at == first || !levels.empty())) {
    const char c = text[at];
    if (IsBlank(c) || c == ':') {
      ++at;
    } else if (c == '{' || c == '[') {
      levels.emplace_back(c == '{', c == '[' && valueOfKey);
      expectsName = c == '{';
      ++at;
    } else if (c == '}' || c == ']') {
      if (levels.empty() || levels.back().first != (c == '}')) return false;
      levels.pop_back();
      ++at;
    } else if (c == ',') {
      if (levels.empty()) return false;
      expectsName = levels.back().first;
      valueOfKey = !expectsName && levels.back().second;
      ++at;
    } else if (c == '"') {
      size_t close = at + 1;
      while (close < end && text[close] != '"') close += text[close] == '\\' ? 2 : 1;
      const bool isCut = close >= end;
      if (isCut && exact == kNone) return false;
      const size_t stop = std::min(close, end);
      parts.push_back({at + 1, stop, true, isCut, !expectsName && valueOfKey});
      valueOfKey = expectsName && NamesAKey(UnescapedJson(text.substr(at + 1, stop - at - 1), Sources{}, kNone).text);
      expectsName = false;
      at = close + 1;
    } else {
      const size_t wordEnd = std::find_if_not(text.begin() + at, text.begin() + end, IsInBareWord) - text.begin();
      if (wordEnd == at) return false;
      if (wordEnd == end && exact != kNone) break;
      parts.push_back({at, wordEnd, false, false, valueOfKey});
      valueOfKey = false;
      at = wordEnd;
    }
  }
  const bool isClosed = levels.empty() && at > first;
  if (isClosed ? text.find_first_not_of(" \t\r\n", at) < end : exact == kNone) return false;
  if (exact != kNone) findings.KnownUpTo(sources.Start(std::min(at, end)));

  for (const Part& part : parts) {
    const std::string_view content = text.substr(part.first, part.stop - part.first);
    const Sources contentSources = sources.Part(part.first, part.stop);
    if (part.isKeyValue) {
      if (part.isCut) findings.KnownUpTo(contentSources.Start(0));
      findings.MaskRun(contentSources.Start(0), contentSources.end);
    } else if (part.isString) {
      const Layer plain = UnescapedJson(content, contentSources, part.isCut ? content.size() : kNone);
      const Sources plainSources{plain.from.data(), 0, plain.text.size(), contentSources.end};
      Mask(plain.text, plainSources, plain.exact, decodings - 1, radix, findings);
    } else {
      FindKeys(content, contentSources, kNone, findings);
    }
  }
  return true;
}

void KeyMask::Mask(std::string_view text, const Sources& sources, size_t exact, int decodings, int radix,
                   Findings& findings) const {
  // A JSON text is masked as a whole, and never decoded further but in its strings. A key may span its marks too.
  FindKeys(text, sources, exact, findings);
  if (decodings > 0 && MaskJson(text, sources, exact, decodings, radix, findings)) return;
  Layer layer;
  Sources layerSources = sources;
  for (; decodings > 0; --decodings) {
    Layer plain = Undone(text, layerSources, exact, "%\\&", [&](size_t at, std::string& decoded) {
      return DecodeAt(text, at, radix, decoded, findings.sawDigits);
    });
    if (!plain.changed) {
      if (plain.exact != kNone) findings.KnownUpTo(layerSources.Start(plain.exact));
      break;
    }
    layer = std::move(plain);
    layerSources = {layer.from.data(), 0, layer.text.size(), sources.end};
    text = layer.text;
    exact = layer.exact;
    FindKeys(text, layerSources, exact, findings);
    if (MaskJson(text, layerSources, exact, decodings - 1, radix, findings)) break;
  }
}

std::string KeyMask::Shown(std::string_view text, size_t read, size_t limit) const {
  read = std::min(read, kLongestRead);
  const size_t exact = text.size() > read ? read : kNone;
  text = text.substr(0, read);
  Findings findings{.marks = std::vector<int32_t>(text.size() + 1)};
  const Sources whole{nullptr, 0, text.size(), text.size()};
  Mask(text, whole, exact, kMaxDecodings, kOctal, findings);
  if (findings.sawDigits) Mask(text, whole, exact, kMaxDecodings, kDecimal, findings);

  // Each run of masked bytes shows as one mask.
  const size_t known = std::min(findings.exact, text.size());
  std::string shown;
  int depth = 0;
  bool isMasked = false;
  for (size_t at = 0; at < known; ++at) {
    depth += findings.marks[at];
    if (depth == 0) {
      shown += text[at];
    } else if (!isMasked) {
      shown += kMask;
    }
    isMasked = depth > 0;
  }
  // The mask that marks the end of what is known stands for a key's that reaches it.
  if (findings.exact != kNone && isMasked) shown.resize(shown.size() - kMask.size());
  const size_t shownExact = findings.exact == kNone ? kNone : shown.size();

  const auto cut = [&](size_t at) {
    while (at > 0 && at < shown.size() && (static_cast<unsigned char>(shown[at]) & 0xc0) == 0x80) --at;
    return shown.substr(0, at);
  };
  if (shownExact >= limit) return cut(limit);
  return cut(std::min(shownExact, limit - std::min(limit, kMask.size()))) + std::string(kMask);
}

std::string KeyMask::operator()(std::string_view text) const { return Shown(text, text.size(), kNone); }

std::string KeyMask::operator()(std::string_view text, size_t limit) const {
  return Shown(text, limit * kReadPerShown, limit);
}

}  // namespace quorlen
