#include "sdk/pc/key_mask.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>

#include "platform/base/encoding.h"
#include "platform/base/errors.h"
#include "platform/base/json.h"
#include "platform/base/text.h"

namespace quorlen {
namespace {

constexpr std::string_view kMask = "***";
// A key encoded more often than this is left as it is.
constexpr int kMaxDecodings = 4;

// The number that `count` hexadecimal or decimal digits at `at` make, or -1.
long NumberAt(std::string_view text, size_t at, size_t count, int base = 16) {
  if (at + count > text.size()) return -1;
  long value = 0;
  for (const char c : text.substr(at, count)) {
    const int digit = c >= '0' && c <= '9' ? c - '0'
                      : base == 16 && std::isxdigit(static_cast<unsigned char>(c))
                          ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                          : -1;
    if (digit < 0) return -1;
    value = value * base + digit;
  }
  return value;
}

void AppendCharacter(std::string& text, long code) {
  const auto point = static_cast<uint32_t>(code);
  const char bytes[] = {static_cast<char>(point), static_cast<char>(point >> 8), static_cast<char>(point >> 16),
                        static_cast<char>(point >> 24)};
  text += Decode({bytes, sizeof bytes}, Encoding::UTF32);
}

// An HTML character reference at `at` ("&#65;" or "&#x41;"): its code and length, or -1.
std::pair<long, size_t> ReferenceAt(std::string_view text, size_t at) {
  if (!text.substr(at).starts_with("&#")) return {-1, 0};
  const bool isHex = text.substr(at + 2).starts_with('x') || text.substr(at + 2).starts_with('X');
  const size_t digits = at + 2 + isHex, end = text.find(';', digits);
  if (end == text.npos || end == digits || end - digits > 7) return {-1, 0};
  return {NumberAt(text, digits, end - digits, isHex ? 16 : 10), end + 1 - at};
}

// One layer of the usual escapes undone.
std::string Decode(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at], next = at + 1 < text.size() ? text[at + 1] : '\0';
    long code = -1;
    if (c == '+') {
      plain += ' ';
    } else if (c == '%' && (code = NumberAt(text, at + 1, 2)) >= 0) {
      plain += static_cast<char>(code);
      at += 2;
    } else if (c == '\\' && next == 'u' && (code = NumberAt(text, at + 2, 4)) >= 0) {
      at += 5;
      const long low = text.substr(at + 1).starts_with("\\u") ? NumberAt(text, at + 3, 4) : -1;
      if (code >= 0xd800 && code < 0xdc00 && low >= 0xdc00 && low < 0xe000) {
        code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
        at += 6;
      }
      AppendCharacter(plain, code);
    } else if (c == '\\' && next == 'x' && (code = NumberAt(text, at + 2, 2)) >= 0) {
      plain += static_cast<char>(code);
      at += 3;
    } else if (c == '\\' && next != '\0' && std::string_view(R"("'\/)").find(next) != std::string_view::npos) {
      plain += next;
      ++at;
    } else if (const auto [reference, length] = ReferenceAt(text, at); c == '&' && reference >= 0) {
      AppendCharacter(plain, reference);
      at += length - 1;
    } else {
      plain += c;
    }
  }
  return plain;
}

bool NamesAKey(std::string_view name) { return ToLower(name).find("key") != std::string::npos; }

}  // namespace

KeyMask::KeyMask(std::vector<std::string> keys) : _keys(std::move(keys)) {
  std::erase(_keys, "");
  // One key may be part of another.
  std::ranges::sort(_keys, std::greater(), [](const std::string& key) { return key.size(); });
}

bool KeyMask::MaskLiteral(std::string& text) const {
  bool found = false;
  for (const std::string& key : _keys) {
    if (text.find(key) == text.npos) continue;
    text = ReplaceAll(text, key, kMask);
    found = true;
  }
  return found;
}

std::optional<bool> KeyMask::MaskJson(std::string_view text, std::string& masked) const {
  const std::string_view trimmed = Trim(text);
  if (!trimmed.starts_with('{') && !trimmed.starts_with('[')) return std::nullopt;
  Json json;
  try {
    json = Json::Parse(text);
  } catch (const FormatError&) {
    return std::nullopt;
  }
  bool found = false;
  const std::function<Json(const Json&, bool)> walk = [&](const Json& value, bool isKey) -> Json {
    switch (value.GetKind()) {
      case Json::Kind::Text: {
        std::string shown = (*this)(value.AsText());
        if (isKey && !value.AsText().empty()) shown = kMask;
        found |= shown != value.AsText();
        return shown;
      }
      case Json::Kind::Integer:
      case Json::Kind::Real:
        if (!isKey && std::ranges::find(_keys, value.Dump()) == _keys.end()) return value;
        found = true;
        return std::string(kMask);
      case Json::Kind::Array: {
        Json::Array items;
        for (const Json& item : value.AsArray()) items.push_back(walk(item, isKey));
        return items;
      }
      case Json::Kind::Object: {
        Json::Members members;
        for (const auto& [name, member] : value.AsMembers()) {
          std::string shownName = (*this)(name);
          found |= shownName != name;
          members.emplace_back(std::move(shownName), walk(member, NamesAKey(name)));
        }
        return members;
      }
      default:
        return value;
    }
  };
  const Json shown = walk(json, false);
  if (found) masked = shown.Dump();
  return found;
}

std::string KeyMask::operator()(std::string_view text) const {
  std::string masked(text);
  // A JSON text is masked as a whole, or left as it is, and never decoded further.
  if (MaskJson(text, masked).has_value()) return masked;
  bool found = MaskLiteral(masked);
  for (int decodings = 0; decodings < kMaxDecodings; ++decodings) {
    std::string plain = Decode(masked);
    if (plain == masked) break;
    const std::string decoded = plain;
    if (const std::optional<bool> inJson = MaskJson(decoded, plain)) {
      found |= *inJson;
    } else {
      found |= MaskLiteral(plain);
    }
    masked = std::move(plain);
  }
  return found ? masked : std::string(text);
}

std::string KeyMask::operator()(std::string_view text, size_t limit) const {
  // The whole text is masked before it is cut: a JSON member's name, or a key cut in two, can only be told in it.
  std::string shown = (*this)(text);
  if (shown.size() <= limit) return shown;
  size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xc0) == 0x80) --cut;
  return shown.substr(0, cut);
}

}  // namespace quorlen
