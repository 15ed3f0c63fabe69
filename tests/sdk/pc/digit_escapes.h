#pragma once

#include <fmt/core.h>

#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

// Every byte as C writes it in octal ("\132") or as Lua writes it in decimal ("\90"), over layers in that order.
inline std::string DigitEscaped(std::string text, std::string_view bases) {
  for (const char base : bases) {
    std::string escaped;
    for (const unsigned char c : text) escaped += base == 'o' ? fmt::format("\\{:o}", c) : fmt::format("\\{}", c);
    text = std::move(escaped);
  }
  return text;
}

struct DigitEscapes {
  std::string what, text;
  int layers;
};

// A key behind octal and decimal escapes, mixed as a party that wants it in the log would mix them.
inline std::vector<DigitEscapes> DigitEscapesOf(const std::string& key) {
  const size_t half = key.size() / 2;
  return {
      {"octal of decimal", DigitEscaped(key, "do"), 2},
      {"decimal of octal", DigitEscaped(key, "od"), 2},
      {"half and half", DigitEscaped(key.substr(0, half), "o") + DigitEscaped(key.substr(half), "d"), 1},
      {"half and half the other way", DigitEscaped(key.substr(0, half), "d") + DigitEscaped(key.substr(half), "o"), 1},
      {"8 layers mixed", DigitEscaped(key, "oddoodod"), 8},
  };
}

}  // namespace quorlen
