/*
 * Measures a label, and turns its letters into quads or character boxes. Set parses the text when
 * its content has changed and breaks it at one font size. All methods share one layout that holds
 * the result of the latest Set, so measuring replaces the lines that drawing reads; ForEachShown
 * therefore calls Set again, with the size to be shown, before it walks them.
 */
#include "platform/toolkit/text.h"

#include <algorithm>
#include <cmath>

namespace quorlen {

void Text::ContentChanged() {
  _parsed = false;
  Graphic::ContentChanged();
}

Text::Setting Text::Set(int size, bool wrap) {
  if (!std::exchange(_parsed, true)) _layout.SetText(ShownText(), _richText);
  size = std::clamp(size, 1, Font::kMaxSize);
  Canvas* canvas = GetCanvas();
  // The cap keeps size times scale within the largest font size. Where it applies, a unit gets
  // fewer pixels than the canvas has.
  const float scale = std::min(canvas ? canvas->ScaleFactor() : 1, static_cast<float>(Font::kMaxSize) / size);
  const int pixelSize = std::max(1, ToInt(size * scale + 0.5f));
  Font& font = _font ? *_font : Font::Default();
  wrap &= _horizontal == HorizontalOverflow::Wrap;
  _layout.Break(font, pixelSize, _style, wrap ? GetRectTransform().GetRect().width * scale : INFINITY);

  const Font::LineMetrics metrics = font.Metrics(pixelSize);
  const float lineStep = metrics.height * _lineSpacing;
  // Break leaves at least one line, so the subtraction cannot wrap around. Three lines with a step
  // of 30, ascent 20 and descent 6 are 86 pixels high.
  const float height = (_layout.Lines().size() - 1) * lineStep + metrics.ascent + metrics.descent;
  return {&font, pixelSize, scale, metrics, lineStep, Vector2(_layout.Width(), height) / scale};
}

float Text::PreferredWidth() { return std::ceil(Set(_size, false).size.x); }

float Text::PreferredHeight() { return std::ceil(Set(_size, true).size.y); }

int Text::ShownFontSize() {
  if (!_bestFit) return _size;
  const Vector2 room = GetRectTransform().GetRect().Size() + 0.01f;
  int low = std::clamp(_minSize, 1, Font::kMaxSize), high = std::clamp(_maxSize, low, Font::kMaxSize);
  while (low < high) {
    // Rounded up, because low = middle must make progress: between 10 and 11 it tries 11, where 10
    // would repeat for ever. From 10 to 40 it tries 25 first, then 33 if that fits.
    const int middle = (low + high + 1) / 2;
    const Vector2 size = Set(middle, true).size;
    if (size.x <= room.x && size.y <= room.y) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  // The lower bound itself is not tested, so it is returned even when the text does not fit at it.
  return low;
}

// Calls `visit(letter, pen, setting)`, with the pen on the baseline, in pixels from the label's pivot.
void Text::ForEachShown(auto visit) {
  const Setting setting = Set(ShownFontSize(), true);
  const Rect& rect = GetRectTransform().GetRect();
  const Vector2 room = rect.Size() * setting.scale;
  const auto heightOf = [&](size_t lines) {
    return (lines - 1) * setting.lineStep + setting.metrics.ascent + setting.metrics.descent;
  };
  size_t lineCount = _layout.Lines().size();
  while (_vertical == VerticalOverflow::Truncate && lineCount > 1 && heightOf(lineCount) > room.y + 0.5f) --lineCount;

  const float top = rect.Max().y * setting.scale - (room.y - heightOf(lineCount)) * AlignmentShare(_alignment, 1);
  for (size_t row = 0; row < lineCount; ++row) {
    const TextLayout::Line& line = _layout.Lines()[row];
    Vector2 pen(rect.x * setting.scale + (room.x - line.width) * AlignmentShare(_alignment, 0),
                top - setting.metrics.ascent - row * setting.lineStep);
    for (size_t i = line.begin; i < line.end; ++i) {
      const TextLayout::Letter& letter = _layout.Letters()[i];
      // Only the visited position is rounded to whole pixels. The pen keeps its fraction, so
      // rounding errors do not add up along a line.
      visit(letter, glm::floor(pen + 0.5f), setting);
      pen.x += letter.glyph.advance;
    }
  }
}

std::vector<Text::Character> Text::Characters() {
  std::vector<Character> characters;
  ForEachShown([&](const TextLayout::Letter& letter, Vector2 pen, const Setting& setting) {
    const Vector2 min = pen - Vector2(0, setting.metrics.descent);
    const Vector2 max = pen + Vector2(letter.glyph.advance, setting.metrics.ascent);
    characters.push_back({letter.offset, RectBetween(min / setting.scale, max / setting.scale)});
  });
  return characters;
}

void Text::Populate(Geometry& mesh) {
  ForEachShown([&](const TextLayout::Letter& letter, Vector2 pen, const Setting& setting) {
    const Rect& box = letter.glyph.box;
    if (box.width <= 0) return;
    // A tag replaces the label's colour but not its alpha, so that coloured words fade with the
    // rest: an opaque tag in a label with alpha 0.5 is drawn at 0.5.
    const Color color = letter.color ? *letter.color * Color{1, 1, 1, GetColor().a} : GetColor();
    mesh.AddRect(RectBetween((pen + box.Min()) / setting.scale, (pen + box.Max()) / setting.scale),
                 setting.font->GlyphUv(letter.code, setting.pixelSize, _style), Color32::From(color));
  });
}

}  // namespace quorlen
