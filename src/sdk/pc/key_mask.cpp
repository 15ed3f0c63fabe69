#include "sdk/pc/key_mask.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <span>
#include <utility>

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
// A backslash and digits: C's octal, or Lua's decimal. A layer is read both ways.
constexpr int kOctal = 8, kDecimal = 10;
// What the layers that reading both ways makes may hold together, in bytes for each byte read, though never less than
// for a text of `kLeastRead` bytes. Past that, what the layer that would make more stands for is not shown.
constexpr size_t kDecodedPerRead = 8, kLeastRead = 64 << 10;
// Of each key, the matches followed at once through the ways of reading one layer, and the steps that one of them may
// take back on a byte while others are followed: past either, the text is shown as far as where they started.
constexpr size_t kMaxMatches = 8, kMaxStepsBack = 64;
// Escapes that read two ways are followed through texts whose escapes are shorter than this; a longer one, an HTML
// reference of many digits, is not, and the text is shown as far as the matches under way before it.
constexpr size_t kAhead = 64;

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

// The escape at `at` undone onto `plain`: its length, or 0 for none. `twoWays` becomes the first place of a backslash
// and digits that octal and decimal read differently.
size_t DecodeAt(std::string_view text, size_t at, int base, std::string& plain, size_t& twoWays) {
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
    escape = ByteDigitsAt(text, at, base);
    if (twoWays > at && escape != ByteDigitsAt(text, at, base == kOctal ? kDecimal : kOctal)) twoWays = at;
    if (escape.first >= 0) {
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

bool IsEscapeStart(char c) { return c == '%' || c == '\\' || c == '&'; }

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
  // The starts of bytes `first` to `stop`, all within the layer.
  void AppendStarts(std::vector<uint32_t>& starts, size_t first, size_t stop) const {
    if (from) {
      starts.insert(starts.end(), from + first, from + stop);
    } else {
      for (size_t at = first; at < stop; ++at) starts.push_back(static_cast<uint32_t>(offset + at));
    }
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
  size_t decoded = 0, mostDecoded = 0;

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
  // Long runs copied as they were, which the text decoded was searched in already.
  std::vector<std::pair<size_t, size_t>> copied;
};

// A run copied shorter than this is searched again.
constexpr size_t kSearchedRun = 256;

// One layer of escapes undone by `undo`, which gives the length of the escape at a place, or 0. `escapes` are the
// characters that may start one.
template <typename Undo>
Layer Undone(std::string_view text, const auto& sources, size_t exact, std::string_view escapes, Undo undo) {
  Layer plain;
  plain.text.reserve(text.size());
  plain.from.reserve(text.size());
  std::array<bool, 256> isEscape{};
  for (const char c : escapes) isEscape[static_cast<unsigned char>(c)] = true;
  for (size_t at = 0; at < text.size();) {
    // Plain runs are copied whole.
    size_t run = at;
    while (run < text.size() && !isEscape[static_cast<unsigned char>(text[run])]) ++run;
    if (plain.exact == kNone && exact < run) plain.exact = plain.text.size() + (exact - std::min(exact, at));
    if (run - at >= kSearchedRun) plain.copied.emplace_back(plain.text.size(), plain.text.size() + run - at);
    plain.text.append(text, at, run - at);
    sources.AppendStarts(plain.from, at, run);
    at = run;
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

// One layer of every escape undone, a backslash and digits read in `base`.
Layer UnescapedAll(std::string_view text, const auto& sources, size_t exact, int base, size_t& twoWays) {
  return Undone(text, sources, exact, "%\\&",
                [&](size_t at, std::string& plain) { return DecodeAt(text, at, base, plain, twoWays); });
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
void KeyMask::FindKeys(std::string_view text, const Sources& sources, size_t exact, Findings& findings,
                       std::span<const std::pair<size_t, size_t>> searched) const {
  for (const Key& key : _keys) {
    size_t matched = 0;
    auto next = searched.begin();
    for (size_t at = 0; at < text.size(); ++at) {
      // Within a run searched already, only what a key may span across its ends is searched again.
      if (next != searched.end() && at == next->first + _longest && next->second >= at + _longest) {
        at = next->second - _longest;
        matched = 0;
      }
      if (next != searched.end() && at >= next->first + _longest) ++next;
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

bool KeyMask::MaskJson(std::string_view text, const Sources& sources, size_t exact, int decodings,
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
      Mask(plain.text, plainSources, plain.exact, decodings - 1, findings);
    } else {
      FindKeys(content, contentSources, kNone, findings);
    }
  }
  return true;
}

void KeyMask::Mask(std::string_view text, const Sources& sources, size_t exact, int decodings, Findings& findings,
                   bool isLayer, std::span<const std::pair<size_t, size_t>> searched, bool isSearched) const {
  // A JSON text is masked as a whole, and never decoded further but in its strings. A key may span its marks too.
  const std::pair<size_t, size_t> whole[] = {{0, text.size()}};
  FindKeys(text, sources, exact, findings, isSearched ? whole : searched);
  if ((decodings > 0 || isLayer) && MaskJson(text, sources, exact, decodings, findings)) return;
  if (decodings <= 0) return;
  // Where a backslash and digits read differently as octal and as decimal, each reading makes a layer, and within this
  // one each such escape may be read either way.
  size_t twoWays = kNone;
  for (const int base : {kOctal, kDecimal}) {
    const Layer plain = UnescapedAll(text, sources, exact, base, twoWays);
    if (base == kOctal && twoWays != kNone) FindMixedKeys(text, sources, exact, findings, searched);
    if (!plain.changed) {
      if (plain.exact != kNone) findings.KnownUpTo(sources.Start(plain.exact));
    } else if (twoWays != kNone && (findings.decoded += plain.text.size()) > findings.mostDecoded) {
      findings.KnownUpTo(sources.Start(0));
      return;
    } else {
      Mask(plain.text, {plain.from.data(), 0, plain.text.size(), sources.end}, plain.exact, decodings - 1, findings,
           true, plain.copied, twoWays != kNone);
    }
    if (twoWays == kNone) return;
  }
}

void KeyMask::FindMixedKeys(std::string_view text, const Sources& sources, size_t exact, Findings& findings,
                            std::span<const std::pair<size_t, size_t>> searched) const {
  struct Match {
    size_t matched, start;  // `start` in the text given
  };
  // Of one key, the matches under way at a place still ahead.
  struct Place {
    size_t count = 0;
    std::array<Match, kMaxMatches + 1> matches{};
  };
  // What an escape makes, and its length.
  struct Reading {
    std::array<char, 4> bytes{};
    size_t size = 1, length = 1;
  };
  std::string decoded;
  // One way of reading the text at `at`, or two for a backslash and digits that octal and decimal read differently.
  const auto readingsAt = [&](size_t at, std::array<Reading, 2>& readings) -> size_t {
    const char c = text[at];
    if (c == '\\' && at + 1 < text.size() && text[at + 1] >= '0' && text[at + 1] <= '9') {
      size_t count = 0;
      for (const int base : {kOctal, kDecimal}) {
        const auto [value, length] = ByteDigitsAt(text, at, base);
        const Reading reading = value < 0 ? Reading{{c}} : Reading{{static_cast<char>(value)}, 1, length};
        if (count == 0 || reading.bytes[0] != readings[0].bytes[0] || reading.length != readings[0].length) {
          readings[count++] = reading;
        }
      }
      return count;
    }
    size_t length = 0, unused = kNone;
    decoded.clear();
    if (c == '%' || c == '\\' || c == '&') length = DecodeAt(text, at, kOctal, decoded, unused);
    if (length == 0 || decoded.size() > readings[0].bytes.size()) {
      readings[0] = {{c}};
    } else {
      readings[0] = {{}, decoded.size(), length};
      std::ranges::copy(decoded, readings[0].bytes.begin());
    }
    return 1;
  };
  // The places ahead, each at its offset from the one read, of which there are fewer than `kAhead`: whether a reading
  // leads there, and of each key the matches under way there.
  std::array<bool, kAhead> isReached{};
  std::vector<std::array<Place, kAhead>> ahead(_keys.size());
  std::array<bool, 256> startsAKey{};
  for (const Key& key : _keys) startsAKey[static_cast<unsigned char>(key.text[0])] = true;
  size_t at = 0, live = 0;
  auto next = searched.begin();
  bool isLost = false;
  const auto add = [&](Place& place, Match match) {
    const auto end = place.matches.begin() + static_cast<ptrdiff_t>(place.count);
    const auto same =
        std::find_if(place.matches.begin(), end, [&](const Match& m) { return m.matched == match.matched; });
    if (same != end) {
      same->start = std::min(same->start, match.start);
    } else if (place.count == kMaxMatches) {
      isLost = true;
    } else {
      place.matches[place.count++] = match;
      ++live;
    }
  };
  isReached[0] = true;
  for (size_t pending = 1; pending > 0 && !isLost;) {
    while (!isReached[at % kAhead]) ++at;
    isReached[at % kAhead] = false;
    --pending;
    // With nothing under way, plain bytes that cannot start a key are passed over, and so is a run searched already.
    if (pending == 0 && live == 0) {
      for (; next != searched.end() && next->second <= at + _longest; ++next) {
      }
      if (next != searched.end() && at >= next->first) at = std::max(at, next->second - _longest);
      while (at < text.size() && !IsEscapeStart(text[at]) &&
             !startsAKey[static_cast<unsigned char>(Compared(text[at]))]) {
        ++at;
      }
    }
    if (at >= text.size() || (exact != kNone && at + Reach(text, at) >= exact)) {
      // A match under way reaches where the text is not known.
      isLost = exact != kNone;
      break;
    }
    std::array<Reading, 2> readings;
    const size_t count = readingsAt(at, readings);
    for (const Reading& reading : std::span(readings).first(count)) {
      // Past the places kept, the text is not followed on.
      if ((isLost |= reading.length >= kAhead)) break;
      pending += !std::exchange(isReached[(at + reading.length) % kAhead], true);
    }
    for (size_t k = 0; k < _keys.size() && !isLost; ++k) {
      const Key& key = _keys[k];
      Place& here = ahead[k][at % kAhead];
      live -= here.count;
      const bool isCrowded = count > 1 || here.count > 1;
      here.matches[here.count++] = {0, sources.Start(at)};
      for (const Reading& reading : std::span(readings).first(count)) {
        for (Match match : std::span(here.matches).first(here.count)) {
          for (const char raw : std::span(reading.bytes).first(reading.size)) {
            const char c = Compared(raw);
            for (size_t steps = 0; match.matched > 0 && key.text[match.matched] != c && !isLost; ++steps) {
              isLost = isCrowded && steps == kMaxStepsBack;
              match.matched = key.border[match.matched - 1];
            }
            if (key.text[match.matched] == c && match.matched++ == 0) match.start = sources.Start(at);
            if (match.matched == key.text.size()) {
              findings.MaskRun(match.start, sources.End(at + reading.length));
              match.matched = key.border[match.matched - 1];
            }
          }
          if (match.matched > 0) add(ahead[k][(at + reading.length) % kAhead], match);
        }
      }
      if (!isLost) here.count = 0;
    }
  }
  if (!isLost) return;
  // What the matches under way could not tell is not shown.
  size_t first = sources.Start(std::min(at, text.size()));
  for (const auto& places : ahead) {
    for (const Place& place : places) {
      for (const Match& match : std::span(place.matches).first(place.count)) first = std::min(first, match.start);
    }
  }
  findings.KnownUpTo(first);
}

std::string KeyMask::Shown(std::string_view text, size_t read, size_t limit) const {
  read = std::min(read, kLongestRead);
  const size_t exact = text.size() > read ? read : kNone;
  text = text.substr(0, read);
  Findings findings{.marks = std::vector<int32_t>(text.size() + 1),
                    .mostDecoded = std::max(text.size(), kLeastRead) * kDecodedPerRead};
  const Sources whole{nullptr, 0, text.size(), text.size()};
  Mask(text, whole, exact, kMaxDecodings, findings);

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
