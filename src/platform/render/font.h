#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/render/texture.h"

namespace quorlen {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// An installed typeface, by family. A ".font" file loads as one: {"family": "Noto Sans CJK KR"}. A character that it
// lacks comes from another installed one. Nothing is opened until it is first measured. Lengths are pixels, y up.
class Font : public Asset {
 public:
  // Sizes are held between 1 and this.
  static constexpr int kMaxSize = 300;

  struct LineMetrics {
    float ascent;   // above the baseline
    float descent;  // below it, positive
    float height;   // from one baseline to the next
  };
  struct Glyph {
    float advance = 0;
    Rect box;  // of its picture, from the pen on the baseline; empty for a blank
  };

  Font() : Font("Noto Sans CJK SC") {}
  explicit Font(std::string family);
  static Font& Default();
  // What a ".ttf" or ".otf" file loads as: its own glyphs come before its family's. Raises for damaged bytes.
  static Ref<Font> FromFile(std::string bytes);

  const std::string& Family() const { return _family; }
  void SetFamily(std::string family);

  LineMetrics Metrics(int size);
  // Measures, and draws nothing.
  Glyph GetGlyph(char32_t character, int size, FontStyle style = FontStyle::Normal);
  // Where the glyph's box lies in `Atlas`, after drawing it there if need be. Empty without a display.
  Rect GlyphUv(char32_t character, int size, FontStyle style = FontStyle::Normal);

  // The glyphs of every font: white, with their shape in alpha.
  static Texture& Atlas();
  // Changes when the atlas was full and has started afresh, which voids every earlier `GlyphUv`.
  static int AtlasVersion();

 private:
  struct Faces;

  ~Font() override;
  Faces& Opened();

  std::string _family;
  std::optional<std::string> _file;
  std::unique_ptr<Faces> _faces;
};

}  // namespace quorlen
