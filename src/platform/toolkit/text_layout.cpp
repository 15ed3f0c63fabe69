/*
 * Turns a text into letters and cuts these into lines. SetText decodes the characters and takes
 * the colour tags out; Break then fetches glyphs for one size and finds the lines, and can be
 * repeated for other sizes without parsing again. Lines are index ranges into the letters, so
 * SetText drops them and Break must follow before they are read.
 */
#include "platform/toolkit/text_layout.h"

#include <algorithm>
#include <charconv>

#include "platform/base/encoding.h"

namespace quorlen {
namespace {

constexpr std::u32string_view kNeverFirst = U"!%),.:;?]}’”…、。〉》」』】〕！％），．：；？］｝～ー";
constexpr std::u32string_view kNeverLast = U"([{‘“〈《「『【〔（［｛";

std::optional<Color> ParseColor(std::string_view name) {
  constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"black", "#000000"}, {"white", "#FFFFFF"},  {"grey", "#808080"},   {"red", "#FF0000"},    {"green", "#008000"},
      {"blue", "#0000FF"},  {"yellow", "#FFFF00"}, {"orange", "#FFA500"}, {"purple", "#800080"}, {"cyan", "#00FFFF"}};
  for (const auto& [known, hex] : kNames) {
    // The name is swapped for its hex form, which then takes the same path as a colour written
    // out.
    if (name == known) name = hex;
  }
  if (!name.starts_with('#') || (name.size() != 7 && name.size() != 9)) return std::nullopt;
  uint32_t bits = 0;
  const char* end = name.data() + name.size();
  // Parsing stops at the first character that is no hex digit, so "#12G456" is refused.
  if (std::from_chars(name.data() + 1, end, bits, 16).ptr != end) return std::nullopt;
  // Six digits get full alpha: FF8000 becomes FF8000FF.
  if (name.size() == 7) bits = bits << 8 | 0xFF;
  return Color32{uint8_t(bits >> 24), uint8_t(bits >> 16), uint8_t(bits >> 8), uint8_t(bits)}.ToColor();
}

// The length of the tag at the start of `text`, after applying it; 0 when there is none.
size_t ReadTag(std::string_view text, std::vector<Color>& colors) {
  constexpr std::string_view kOpen = "<color=", kClose = "</color>";
  // A closing tag with nothing open is not a tag and stays visible as text.
  if (text.starts_with(kClose) && !colors.empty()) {
    colors.pop_back();
    return kClose.size();
  }
  if (!text.starts_with(kOpen)) return 0;
  // The longest colour has 9 characters, and the bracket makes 10, so a stray opening does not
  // search the whole text.
  const size_t end = text.substr(0, kOpen.size() + 10).find('>');
  const auto color = end == text.npos ? std::nullopt : ParseColor(text.substr(kOpen.size(), end - kOpen.size()));
  if (!color) return 0;
  colors.push_back(*color);
  return end + 1;
}

bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Korean is left out: it is written with blanks, and breaks at those.
bool IsIdeographic(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

bool CanBreakBetween(char32_t before, char32_t after) {
  if (IsBlank(before)) return true;
  if (!(before == '-' || IsIdeographic(before) || IsIdeographic(after))) return false;
  return kNeverFirst.find(after) == kNeverFirst.npos && kNeverLast.find(before) == kNeverLast.npos;
}

}  // namespace

void TextLayout::SetText(std::string_view text, bool richText) {
  _letters.clear();
  _lines.clear();
  std::vector<Color> colors;
  for (size_t at = 0; at < text.size();) {
    if (const size_t tag = richText && text[at] == '<' ? ReadTag(text.substr(at), colors) : 0) {
      at += tag;
      continue;
    }
    const size_t offset = at;
    std::string_view rest = text.substr(at);
    const char32_t code = TakeCharacter(rest);
    at = text.size() - rest.size();
    // Dropping the carriage return makes "\r\n" a single line break.
    if (code < ' ' && code != '\n' && code != '\t') continue;
    _letters.push_back(
        {code == '\t' ? U' ' : code, offset, colors.empty() ? std::nullopt : std::optional(colors.back())});
  }
}

void TextLayout::Break(Font& font, int size, FontStyle style, float maxWidth) {
  for (Letter& letter : _letters) {
    letter.glyph = letter.code == '\n' ? Font::Glyph() : font.GetGlyph(letter.code, size, style);
  }
  _lines.clear();
  size_t begin = 0, chance = 0;
  float width = 0;
  for (size_t i = 0; i < _letters.size();) {
    const Letter& letter = _letters[i];
    // Blanks may hang over the edge, and a letter without advance stays with the one before it.
    // Requiring i > begin gives each wrapped line at least one letter, so even a width of 0 ends.
    const bool mayStartLine = i > begin && !IsBlank(letter.code) && letter.glyph.advance > 0;
    if (mayStartLine && CanBreakBetween(_letters[i - 1].code, letter.code)) chance = i;
    width += letter.glyph.advance;
    if (letter.code != '\n' && !(mayStartLine && width > maxWidth + 0.01f)) {
      ++i;
      continue;
    }
    // A chance at or before begin belongs to an earlier line. With letters 10 wide and a limit of
    // 45, "ab cd" overflows at "d"; the chance is 3, so "cd" moves down and is measured again.
    const size_t end = letter.code != '\n' && chance > begin ? chance : i;
    AddLine(begin, end);
    i = begin = letter.code == '\n' ? end + 1 : end;
    width = 0;
  }
  // Added even when empty, so an empty text, or one that ends in a line break, still has a last
  // line.
  AddLine(begin, _letters.size());
}

void TextLayout::AddLine(size_t begin, size_t end) {
  // Blanks at the end stay in the range but not in the width, so they do not shift centred or
  // right-aligned lines.
  size_t inked = end;
  while (inked > begin && IsBlank(_letters[inked - 1].code)) --inked;
  float width = 0;
  for (size_t i = begin; i < inked; ++i) width += _letters[i].glyph.advance;
  _lines.push_back({begin, end, width});
}

float TextLayout::Width() const { return _lines.empty() ? 0 : std::ranges::max(_lines, {}, &Line::width).width; }

}  // namespace quorlen
