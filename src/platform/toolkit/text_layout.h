#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/render/font.h"

namespace quorlen {

// Breaks a text into lines. Lengths are pixels.
class TextLayout {
 public:
  struct Letter {
    char32_t code;
    size_t offset;               // of its first byte
    std::optional<Color> color;  // that a tag gives it
    Font::Glyph glyph;
  };
  struct Line {
    size_t begin, end;  // letters
    float width;        // without the blanks at its end
  };

  // With `richText`, "<color=#RRGGBB>" (also with alpha, or a basic colour's name) and "</color>" are tags. Bytes that
  // are not UTF-8 become the replacement character.
  void SetText(std::string_view text, bool richText);
  // Lines end at line breaks, and where they would grow past `maxWidth`: after a blank or a hyphen, beside a Chinese
  // character, or else inside the word.
  void Break(Font& font, int size, FontStyle style, float maxWidth);

  const std::vector<Letter>& Letters() const { return _letters; }
  const std::vector<Line>& Lines() const { return _lines; }
  float Width() const;

 private:
  void AddLine(size_t begin, size_t end);

  std::vector<Letter> _letters;
  std::vector<Line> _lines;
};

}  // namespace quorlen
