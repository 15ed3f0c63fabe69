// The characters of Unicode properties, as the Unicode library knows them.

#include <unicode/uchar.h>
#include <unicode/uset.h>

#include <algorithm>
#include <memory>
#include <string>

#include "lua/modules/json/json_pattern_program.h"

namespace quorlen::json::pattern {
namespace {

Ranges RangesOf(UProperty property, int32_t value) {
  const std::unique_ptr<USet, decltype(&uset_close)> set(uset_openEmpty(), uset_close);
  UErrorCode error = U_ZERO_ERROR;
  uset_applyIntPropertyValue(set.get(), property, value, &error);
  Ranges ranges;
  if (U_FAILURE(error)) return ranges;
  for (int32_t i = 0, count = uset_getItemCount(set.get()); i < count; ++i) {
    UChar32 first = 0, last = 0;
    // Items past the ranges are strings, which a property of characters has none of.
    if (uset_getItem(set.get(), i, &first, &last, nullptr, 0, &error) != 0 || U_FAILURE(error)) break;
    ranges.emplace_back(static_cast<char32_t>(first), static_cast<char32_t>(last));
  }
  return ranges;
}

// The value that `name` is one of the names of, spelt exactly so; the library also takes names that differ in case,
// spaces and underscores, which a pattern does not.
int32_t ValueNamed(UProperty property, const std::string& name) {
  const int32_t value = u_getPropertyValueEnum(property, name.c_str());
  if (value == UCHAR_INVALID_CODE) return value;
  // Each value has a short name, a long one, and at times other aliases after them.
  for (int choice = 0; choice < 8; ++choice) {
    const char* known = u_getPropertyValueName(property, value, static_cast<UPropertyNameChoice>(choice));
    if (known && name == known) return value;
  }
  return UCHAR_INVALID_CODE;
}

}  // namespace

bool PropertyRanges(std::string_view name, Ranges& ranges, const char*& why) {
  UProperty property = UCHAR_GENERAL_CATEGORY_MASK;
  std::string value(name);
  if (const size_t equals = name.find('='); equals != std::string_view::npos) {
    const std::string_view key = name.substr(0, equals);
    value = name.substr(equals + 1);
    if (key == "General_Category" || key == "gc") {
      property = UCHAR_GENERAL_CATEGORY_MASK;
    } else if (key == "Script" || key == "sc") {
      property = UCHAR_SCRIPT;
    } else if (key == "Script_Extensions" || key == "scx") {
      property = UCHAR_SCRIPT_EXTENSIONS;
    } else {
      why = "a '\\p{...}' of a property that is not General_Category, Script or Script_Extensions";
      return false;
    }
  }
  // Script_Extensions takes the names of scripts.
  const int32_t found = ValueNamed(property == UCHAR_SCRIPT_EXTENSIONS ? UCHAR_SCRIPT : property, value);
  if (found == UCHAR_INVALID_CODE) {
    why = name.find('=') == std::string_view::npos ? "a '\\p{...}' that names no general category"
                                                   : "a '\\p{...}' that names no value of its property";
    return false;
  }
  ranges = RangesOf(property, found);
  return true;
}

bool IsIdentifierCharacter(char32_t c, bool first) {
  if (c == '$' || c == '_') return true;
  const auto character = static_cast<UChar32>(c);
  if (first) return u_hasBinaryProperty(character, UCHAR_ID_START);
  return c == 0x200C || c == 0x200D || u_hasBinaryProperty(character, UCHAR_ID_CONTINUE);
}

const Ranges& SpaceRanges() {
  static const Ranges kSpaces = [] {
    // The space separators, the tab, the line terminators, the vertical tab, the form feed and the byte order mark.
    Ranges ranges = RangesOf(UCHAR_GENERAL_CATEGORY_MASK, U_GC_ZS_MASK);
    ranges.insert(ranges.end(), {{0x09, 0x0D}, {0x2028, 0x2029}, {0xFEFF, 0xFEFF}});
    std::ranges::sort(ranges);
    return ranges;
  }();
  return kSpaces;
}

}  // namespace quorlen::json::pattern
