#pragma once

// The JSON library's own regular expressions beside the schemas' matcher: where the two differ on a pattern or a text.

#include <fmt/core.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lua/modules/json/json_pattern.h"
#include "platform/base/json_library.h"

namespace quorlen::json_pattern_oracle {

using LibraryRegex = rapidjson::internal::GenericRegex<rapidjson::UTF8<>>;

// The library reads a text as far as its first zero byte or the first sequence that is not UTF-8.
inline std::string_view LibraryPart(std::string_view bytes) {
  const std::string padded = std::string(bytes) + std::string(4, '\0');
  rapidjson::StringStream stream(padded.c_str());
  for (size_t before = 0;; before = stream.Tell()) {
    unsigned c = 0;
    if (before >= bytes.size() || !rapidjson::UTF8<>::Decode(stream, &c) || c == 0) return bytes.substr(0, before);
  }
}

// The library writes out every repetition, copy by copy, and a search follows paths whose number may grow as a power of
// the pattern's length: it is asked of short patterns with small counts.
inline bool CheapToCompile(std::string_view pattern) {
  if (pattern.size() > 64) return false;
  uint64_t product = 1;
  for (size_t i = 1; i < pattern.size(); ++i) {
    if (pattern[i - 1] != '{' && pattern[i - 1] != ',') continue;
    uint64_t count = 0;
    for (; i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9' && count <= 1000; ++i)
      count = count * 10 + (pattern[i] - '0');
    if (count > 1000 || (product *= std::max<uint64_t>(count, 1)) > 8192 / pattern.size()) return false;
  }
  return true;
}

// The library's search follows every path that reads no character, without remembering where it has been: a repetition
// of what may match nothing never ends, and repeated groups that may match nothing take a number of paths that grows
// as a power. It is asked only where each repetition is of a character, a class, or a group that cannot match nothing.
inline bool SafeToSearch(std::string_view pattern) {
  struct Level {
    bool anyNullable = false, allNullable = true;
  };
  std::vector<Level> levels(1);
  enum { kNothing, kAtom, kGroup, kRepeated } previous = kNothing;
  bool nullable = false;
  const auto commit = [&] {
    if (previous != kNothing) levels.back().allNullable = levels.back().allNullable && nullable;
    previous = kNothing;
  };
  const auto atom = [&] { commit(), previous = kAtom, nullable = false; };
  for (size_t i = 0; i < pattern.size(); ++i) {
    switch (const char c = pattern[i]) {
      case '^':
      case '$':
        break;
      case '(':
        commit(), levels.emplace_back();
        break;
      case ')': {
        commit();
        if (levels.size() == 1) return false;
        const Level level = levels.back();
        levels.pop_back();
        previous = kGroup, nullable = level.anyNullable || level.allNullable;
        break;
      }
      case '|':
        commit();
        levels.back().anyNullable = levels.back().anyNullable || levels.back().allNullable;
        levels.back().allNullable = true;
        break;
      case '[':
        if (i + 1 < pattern.size() && pattern[i + 1] == '^') ++i;
        for (++i; i < pattern.size() && pattern[i] != ']'; ++i) i += pattern[i] == '\\';
        atom();
        break;
      case '\\':
        ++i, atom();
        break;
      case '?':
      case '*':
      case '+':
      case '{': {
        bool loops = c == '*' || c == '+', none = c == '?' || c == '*';
        if (c == '{') {
          none = pattern.substr(i + 1).starts_with("0,") || pattern.substr(i + 1).starts_with("0}");
          const size_t close = pattern.find('}', i);
          if (close == std::string_view::npos) return false;
          loops = pattern[close - 1] == ',';
          i = close;
        }
        if (previous == kNothing || previous == kRepeated || (nullable && (loops || previous == kGroup))) return false;
        previous = kRepeated, nullable = nullable || none;
        break;
      }
      default:
        // A character of several bytes is one atom.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) atom();
    }
  }
  return true;
}

// The library's dialect is not ECMA-262's: there `^` and `$` tie the whole pattern to the text's ends wherever they
// stand. Where they stand first and last, and no `|` outside a group joins them to other alternatives, the two mean the
// same.
inline bool SameInBothDialects(std::string_view pattern) {
  int depth = 0;
  bool alternatives = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    switch (pattern[i]) {
      case '\\':
        ++i;
        break;
      case '[':
        for (++i; i < pattern.size() && pattern[i] != ']'; ++i) i += pattern[i] == '\\';
        break;
      case '(':
        ++depth;
        break;
      case ')':
        --depth;
        break;
      case '|':
        alternatives = alternatives || depth == 0;
        break;
      case '^':
        if (i != 0) return false;
        break;
      case '$':
        if (i + 1 != pattern.size()) return false;
        break;
    }
  }
  return !alternatives || (!pattern.starts_with('^') && !pattern.ends_with('$'));
}

inline std::string Shown(std::string_view bytes) {
  std::string shown;
  for (const char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      shown += c;
    } else {
      shown += fmt::format("\\x{:02X}", static_cast<unsigned char>(c));
    }
  }
  return shown;
}

// Whether the library takes `pattern`, whole, and reads it as ours does, so that it can judge ours on it.
inline bool LibraryReadsAlike(std::string_view pattern) {
  if (LibraryPart(pattern) != pattern || !CheapToCompile(pattern) || !SameInBothDialects(pattern) ||
      !SafeToSearch(pattern)) {
    return false;
  }
  const std::string source = std::string(pattern) + std::string(4, '\0');
  try {
    return LibraryRegex(source.c_str()).IsValid();
  } catch (const FormatError&) {
    return false;
  }
}

// Empty where the two agree on `pattern` and each of `texts`, and where the library could not be asked: where either
// refuses the pattern (the dialects differ in what they take), or where the two dialects read it apart.
inline std::string Differences(std::string_view pattern, const std::vector<std::string>& texts) {
  const std::string_view read = LibraryPart(pattern);
  std::string why;
  const auto ours = json::Pattern::Compile(read, why);
  if (!ours || !LibraryReadsAlike(read)) return "";
  const std::string source = std::string(read) + std::string(4, '\0');
  const LibraryRegex regex(source.c_str());
  for (const std::string& text : texts) {
    const std::string_view part = LibraryPart(text);
    const std::string padded = std::string(part) + std::string(4, '\0');
    const bool library = regex.Search(padded.c_str());
    uint64_t budget = uint64_t{1} << 32;
    const json::Pattern::Found found = ours->Search(part, budget);
    if (found == json::Pattern::Found::kOverBudget || library != (found == json::Pattern::Found::kYes))
      return fmt::format("/{}/ in \"{}\": the library says {}, ours {}", Shown(read), Shown(part), library,
                         found == json::Pattern::Found::kYes);
  }
  return "";
}

}  // namespace quorlen::json_pattern_oracle
