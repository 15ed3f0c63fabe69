#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/base/event.h"
#include "platform/render/texture.h"

namespace quorlen {

// A rectangle of a texture. One that names only an atlas's tag binds late: when it is first used it asks for that
// atlas, and becomes like the atlas's sprite of its name.
class Sprite : public Asset {
 public:
  static void Describe(Type<Sprite>& type);

  Sprite() = default;
  // An empty `rect` is the whole texture.
  explicit Sprite(Ref<Texture> texture, Rect rect = {}, Vector4 border = {})
      : _texture(std::move(texture)), _rect(rect), _border(border) {}

  // None while its atlas has not come.
  Ref<Texture> GetTexture();
  // In pixels from the texture's bottom left.
  Rect GetRect();
  // The same in texture coordinates.
  Rect Uv();
  // The left, bottom, right and top edges that slicing does not stretch, in pixels.
  Vector4 Border();
  // From (0, 0) at its bottom left to (1, 1).
  Vector2 Pivot();
  float PixelsPerUnit();

 private:
  friend class SpriteAtlas;

  ~Sprite() override;
  // The sprite whose picture it shows: itself, or its atlas's.
  Sprite& Bound();

  Ref<Texture> _texture;
  Rect _rect;
  Vector4 _border{0};
  Vector2 _pivot{0.5f};
  float _pixelsPerUnit = 100;
  std::string _atlasTag;
  bool _requested = false;
  Ref<Sprite> _inAtlas;
};

// Named sprites of one texture. A ".spriteatlas" file loads as one, and "location#name" picks a sprite.
class SpriteAtlas : public Asset {
 public:
  using Reply = Callback<void(Ref<SpriteAtlas>)>;

  static void Describe(Type<SpriteAtlas>& type);

  // Raised with the tag of an atlas that a sprite needs and that is not registered. The reply registers the atlas; it
  // may come later, or never.
  static Event<const std::string&, const Reply&>& OnRequested();
  static Event<Ref<SpriteAtlas>>& OnRegistered();

  // None when it has no such sprite.
  Ref<Sprite> GetSprite(std::string_view name);
  Ref<Object> Part(std::string_view name) override { return GetSprite(name); }

 private:
  friend class Sprite;

  static Ref<SpriteAtlas> Registered(const std::string& tag);
  static void Request(const std::string& tag);

  Ref<Texture> _texture;
  std::map<std::string, Ref<Sprite>, std::less<>> _sprites;
};

}  // namespace quorlen
