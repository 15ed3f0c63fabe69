#pragma once

#include <string>
#include <vector>

#include "platform/toolkit/graphic.h"
#include "platform/toolkit/layout.h"
#include "platform/toolkit/text_layout.h"

namespace quorlen {

// A label. With rich text, "<color=#RRGGBB>" and "</color>" colour what lies between them.
class Text : public Graphic, public ILayoutElement {
 public:
  enum class HorizontalOverflow { Wrap, Overflow };
  // `Truncate` leaves out the lines that do not fit, but never the first.
  enum class VerticalOverflow { Truncate, Overflow };

  // A character as it is shown.
  struct Character {
    size_t offset;  // of its first byte in `ShownText`
    Rect box;       // as wide as its advance and as high as its line, in the label's space
  };

  const std::string& GetText() const { return _text; }
  void SetText(const std::string& text) { SetContent(_text, text); }
  // None is the default font.
  Ref<Font> GetFont() const { return _font; }
  void SetFont(Ref<Font> font) { SetContent(_font, font); }
  int FontSize() const { return _size; }
  void SetFontSize(int size) { SetContent(_size, size); }
  FontStyle GetFontStyle() const { return _style; }
  void SetFontStyle(FontStyle style) { SetContent(_style, style); }
  // A factor on the font's line height.
  float LineSpacing() const { return _lineSpacing; }
  void SetLineSpacing(float spacing) { SetContent(_lineSpacing, spacing); }
  bool SupportsRichText() const { return _richText; }
  void SetSupportsRichText(bool supports) { SetContent(_richText, supports); }
  Alignment GetAlignment() const { return _alignment; }
  void SetAlignment(Alignment alignment) { SetLook(_alignment, alignment); }
  HorizontalOverflow GetHorizontalOverflow() const { return _horizontal; }
  void SetHorizontalOverflow(HorizontalOverflow overflow) { SetContent(_horizontal, overflow); }
  VerticalOverflow GetVerticalOverflow() const { return _vertical; }
  void SetVerticalOverflow(VerticalOverflow overflow) { SetLook(_vertical, overflow); }

  // With best fit it takes the largest size between the two bounds at which all of it fits.
  bool BestFit() const { return _bestFit; }
  void SetBestFit(bool bestFit) { SetLook(_bestFit, bestFit); }
  int BestFitMinSize() const { return _minSize; }
  void SetBestFitMinSize(int size) { SetLook(_minSize, size); }
  int BestFitMaxSize() const { return _maxSize; }
  void SetBestFitMaxSize(int size) { SetLook(_maxSize, size); }
  int ShownFontSize();

  // Unwrapped, and wrapped to its width.
  float PreferredWidth();
  float PreferredHeight();
  // In reading order.
  std::vector<Character> Characters();

  Ref<Texture> MainTexture() const override { return Font::Atlas(); }
  LayoutSizes Measure(int axis) override { return {0, axis == 0 ? PreferredWidth() : PreferredHeight()}; }

 protected:
  // What is laid out. A label with markup of its own turns that into colour tags here.
  virtual std::string ShownText() { return _text; }

  void Populate(Geometry& mesh) override;
  void ContentChanged() override;

 private:
  // The text broken at one size. Glyphs are drawn at the screen's resolution, so a unit has `scale` pixels.
  struct Setting {
    Font* font;
    int pixelSize;
    float scale;
    Font::LineMetrics metrics;
    float lineStep;
    Vector2 size;  // in units
  };

  bool SnapsToPixels() const override { return true; }
  Setting Set(int size, bool wrap);
  void ForEachShown(auto visit);

  std::string _text;
  Ref<Font> _font;
  int _size = 24, _minSize = 10, _maxSize = 40;
  FontStyle _style = FontStyle::Normal;
  float _lineSpacing = 1;
  Alignment _alignment = Alignment::UpperLeft;
  HorizontalOverflow _horizontal = HorizontalOverflow::Wrap;
  VerticalOverflow _vertical = VerticalOverflow::Truncate;
  bool _richText = true, _bestFit = false;
  TextLayout _layout;
  bool _parsed = false;
};

}  // namespace quorlen
