/*
 * Turns a character, a size and a style into measurements and a place in one atlas texture that
 * all fonts share. Fontconfig ranks the installed typefaces; FreeType opens them, measures their
 * outlines and renders them. A font opens its faces on first use and remembers what it measured,
 * but renders a glyph only when its place in the atlas is asked for. When the atlas starts afresh
 * its version goes up, and a remembered glyph with an older version is rendered again on its next
 * use.
 */
#include "platform/render/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <map>
#include <unordered_map>

#include "platform/engine/asset_source.h"
#include "platform/engine/scene_builder.h"
#include "platform/render/display.h"

namespace quorlen {
namespace {

constexpr int kAtlasSide = 2048;
constexpr size_t kMaxKnownGlyphs = 1 << 16;
// White even where nothing is drawn, so filtering at a glyph's edge fades the alpha and does not
// darken the colour.
constexpr Color32 kClear{255, 255, 255, 0};
// FreeType counts in 64ths of a pixel.
constexpr float kUnit = 64;

const AssetFormat kFont(".font", [](std::string bytes, AssetSource& source) {
  return LoadDataAsset(Json::Parse(bytes), source, &TypeInfo::Of<Font>());
});

Ref<Object> ImportFontFile(std::string bytes, AssetSource&) { return Font::FromFile(std::move(bytes)); }
const AssetFormat kFontFiles[] = {{".ttf", ImportFontFile}, {".otf", ImportFontFile}};

template <auto release>
struct Releaser {
  void operator()(auto* pointer) const { release(pointer); }
};
template <class T, auto release>
using Owned = std::unique_ptr<T, Releaser<release>>;

// The installed typefaces, and those of them that are open.
class Typefaces {
 public:
  static Typefaces& Get() {
    static Typefaces typefaces;
    return typefaces;
  }

  // Best first. It leaves out those that add no character to the better ones.
  Owned<FcFontSet, FcFontSetDestroy> Matching(const std::string& family) {
    const Owned<FcPattern, FcPatternDestroy> pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    FcConfigSubstitute(_config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result;
    return Owned<FcFontSet, FcFontSetDestroy>(FcFontSort(_config.get(), pattern.get(), FcTrue, nullptr, &result));
  }

  // Null for one that cannot be read or scaled.
  FT_Face Open(const FcPattern* match) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    // The index is part of the key because one file can hold several faces. A face that fails to
    // open stays as null, so it is not tried again.
    const auto [entry, isNew] = _faces.try_emplace({reinterpret_cast<const char*>(file), index}, nullptr);
    if (isNew) FT_New_Face(_library.get(), entry->first.first.c_str(), index, &entry->second);
    return entry->second && FT_IS_SCALABLE(entry->second) ? entry->second : nullptr;
  }

  // It reads from `bytes` for as long as it lives.
  Owned<FT_FaceRec_, FT_Done_Face> OpenMemory(const std::string& bytes) {
    FT_Face face = nullptr;
    FT_New_Memory_Face(_library.get(), reinterpret_cast<const FT_Byte*>(bytes.data()), std::ssize(bytes), 0, &face);
    Owned<FT_FaceRec_, FT_Done_Face> owned(face);
    if (!face || !FT_IS_SCALABLE(face)) throw FormatError("this is not a scalable font");
    return owned;
  }

 private:
  Typefaces() : _config(FcInitLoadConfigAndFonts()) {
    FT_Library library = nullptr;
    if (!_config || FT_Init_FreeType(&library)) throw IoError("the installed fonts cannot be read");
    _library.reset(library);
  }

  Owned<FcConfig, FcConfigDestroy> _config;
  Owned<FT_LibraryRec_, FT_Done_FreeType> _library;  // owns the faces
  std::map<std::pair<std::string, int>, FT_Face> _faces;
};

// Fills the atlas row by row, and starts afresh when it is full.
struct GlyphShelves {
  Rect Add(const FT_Bitmap& coverage) {
    // The clear margin keeps filtering from reaching a neighbour.
    const int width = static_cast<int>(coverage.width), height = static_cast<int>(coverage.rows);
    Bitmap cell(width + 2, height + 2, kClear);
    for (int row = 0; row < height; ++row) {
      // Rows are stored upside down: with a height of 12, row 0 goes to cell row 12 and row 11 to
      // cell row 1, which leaves rows 0 and 13 clear.
      Color32* to = cell.Pixels() + (height - row) * cell.Width() + 1;
      for (int column = 0; column < width; ++column) to[column].a = coverage.buffer[row * coverage.pitch + column];
    }
    // This comes before `x` and `y` are read, because it restarts the shelves when the texture has
    // been lost.
    Texture& atlas = Font::Atlas();
    // At x = 2040 a cell 12 wide would end at 2052, past 2048, so it opens a new row beyond the
    // tallest cell so far.
    if (x + cell.Width() > kAtlasSide) x = 0, y = top;
    if (y + cell.Height() > kAtlasSide) Restart();
    atlas.WritePixels(cell, x, y);
    constexpr float kSide = kAtlasSide;
    const Rect uv{(x + 1) / kSide, (y + 1) / kSide, width / kSide, height / kSide};
    x += cell.Width();
    top = std::max(top, y + cell.Height());
    return uv;
  }
  void Restart() {
    x = y = top = 0;
    ++version;
  }

  Ref<Texture> texture;
  int x = 0, y = 0, top = 0;
  int version = 0;
} shelves;

int LegalSize(int size) { return std::clamp(size, 1, Font::kMaxSize); }

}  // namespace

struct Font::Faces {
  struct Known {
    Glyph glyph;
    Rect uv;
    // Never equal to the atlas's version, which counts up from 0, so a new entry is rendered on
    // first use.
    int atlasVersion = -1;
  };

  // The best face that has the character, or else the best of all.
  FT_Face FaceFor(char32_t character) const {
    if (own && FT_Get_Char_Index(own.get(), character)) return own.get();
    for (int i = 0; matches && i < matches->nfont; ++i) {
      FcCharSet* characters = nullptr;
      FcPatternGetCharSet(matches->fonts[i], FC_CHARSET, 0, &characters);
      if (!characters || !FcCharSetHasChar(characters, character)) continue;
      if (const FT_Face face = Typefaces::Get().Open(matches->fonts[i])) return face;
    }
    return best;
  }

  // Null when there is no outline to be had.
  FT_GlyphSlot Load(char32_t character, int size, FontStyle style) const {
    const FT_Face face = FaceFor(character);
    // Installed faces are shared by fonts and sizes, so the size is set before every load. The
    // slot belongs to the face, and the next load on that face overwrites it.
    if (FT_Set_Pixel_Sizes(face, 0, size) || FT_Load_Char(face, character, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT)) {
      return nullptr;
    }
    const FT_GlyphSlot slot = face->glyph;
    if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) {
      // In 64ths: at size 32 this is 64, so the outline grows a pixel wider and half a pixel
      // taller, and the advance a pixel longer.
      const FT_Pos strength = size * 2;
      FT_Outline_EmboldenXY(&slot->outline, strength, strength / 2);
      slot->advance.x += strength;
    }
    if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic) {
      // In 16.16 fixed point 0x3600 is about 0.21, so a point 100 pixels above the baseline moves
      // 21 to the right.
      const FT_Matrix slant{0x10000, 0x3600, 0, 0x10000};
      FT_Outline_Transform(&slot->outline, &slant);
    }
    return slot;
  }

  Known& Measure(char32_t character, int size, FontStyle style) {
    // Clearing voids the references returned earlier, so one must be used before the next call.
    if (known.size() >= kMaxKnownGlyphs) known.clear();
    // The character fills the upper 32 bits, and the style the lowest two below the size: size 20
    // in bold gives 20 * 4 + 1 = 81. A glyph that fails to load keeps its empty entry.
    const auto [entry, isNew] = known.try_emplace(uint64_t{character} << 32 | size << 2 | static_cast<int>(style));
    if (const FT_GlyphSlot slot = isNew ? Load(character, size, style) : nullptr) {
      FT_BBox box;
      FT_Outline_Get_CBox(&slot->outline, &box);
      const Vector2 min = glm::floor(Vector2(box.xMin, box.yMin) / kUnit);
      const Vector2 max = glm::ceil(Vector2(box.xMax, box.yMax) / kUnit);
      entry->second.glyph = {slot->advance.x / kUnit, {min.x, min.y, max.x - min.x, max.y - min.y}};
    }
    return entry->second;
  }

  Owned<FcFontSet, FcFontSetDestroy> matches;
  Owned<FT_FaceRec_, FT_Done_Face> own;  // of a font file
  FT_Face best = nullptr;
  std::unordered_map<uint64_t, Known> known;
};

Font::Font(std::string family) : _family(std::move(family)) {}

Font::~Font() = default;

Font& Font::Default() {
  static Ref<Font> font;
  if (!font) font = Create<Font>();
  return *font;
}

Ref<Font> Font::FromFile(std::string bytes) {
  // Opened here just to raise at once for damaged bytes; the face is closed again before the bytes
  // move.
  Typefaces::Get().OpenMemory(bytes);
  const Ref<Font> font = Create<Font>();
  font->_file = std::move(bytes);
  return font;
}

void Font::SetFamily(std::string family) {
  _family = std::move(family);
  _faces.reset();
}

Font::Faces& Font::Opened() {
  if (_faces) return *_faces;
  auto faces = std::make_unique<Faces>();
  faces->matches = Typefaces::Get().Matching(_family);
  if (_file) faces->own = Typefaces::Get().OpenMemory(*_file);
  faces->best = faces->own.get();
  for (int i = 0; faces->matches && i < faces->matches->nfont && !faces->best; ++i) {
    faces->best = Typefaces::Get().Open(faces->matches->fonts[i]);
  }
  if (!faces->best) throw IoError("no font is installed");
  // Stored only now, so after a failure above the next call tries again.
  return *(_faces = std::move(faces));
}

Font::LineMetrics Font::Metrics(int size) {
  const FT_Face face = Opened().best;
  // With 1000 units to the em and an ascender of 880, size 20 gives 17.6, rounded to 18. FreeType
  // counts a descender below the baseline as negative, hence the sign.
  const float scale = static_cast<float>(LegalSize(size)) / face->units_per_EM;
  return {std::round(face->ascender * scale), std::round(-face->descender * scale), std::round(face->height * scale)};
}

Font::Glyph Font::GetGlyph(char32_t character, int size, FontStyle style) {
  return Opened().Measure(character, LegalSize(size), style).glyph;
}

Rect Font::GlyphUv(char32_t character, int size, FontStyle style) {
  if (!Display::IsOpen()) return {};
  Faces::Known& known = Opened().Measure(character, LegalSize(size), style);
  if (known.atlasVersion != shelves.version && known.glyph.box.width > 0) {
    const FT_GlyphSlot slot = _faces->Load(character, LegalSize(size), style);
    if (slot && !FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT)) known.uv = shelves.Add(slot->bitmap);
    // Read after `Add`, which may have raised it. It is set even when rendering fails, so that is
    // not repeated on every call.
    known.atlasVersion = shelves.version;
  }
  return known.uv;
}

Texture& Font::Atlas() {
  if (!Display::IsOpen()) return Texture::White();
  if (!shelves.texture) {
    // A lost texture takes its glyphs with it, so the version must go up for them to be rendered
    // again.
    if (shelves.top > 0) shelves.Restart();
    shelves.texture = Create<Texture>(Bitmap(kAtlasSide, kAtlasSide, kClear));
  }
  return *shelves.texture;
}

int Font::AtlasVersion() { return shelves.version; }

}  // namespace quorlen
