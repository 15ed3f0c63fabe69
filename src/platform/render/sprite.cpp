/*
 * Resolves what a sprite shows, either from its own fields or from an atlas that arrives later.
 * The getters go through `Bound`, which looks for the atlas under its tag, requests it if need be,
 * and then keeps the atlas's sprite of the same name. A reply stores the atlas in `registered`,
 * whose references keep it loaded, and announces it.
 */
#include "platform/render/sprite.h"

#include "platform/engine/asset_source.h"
#include "platform/engine/scene_builder.h"

namespace quorlen {
namespace {

std::map<std::string, Ref<SpriteAtlas>> registered;

template <class T>
Ref<Object> Import(std::string bytes, AssetSource& source) {
  return LoadDataAsset(Json::Parse(bytes), source, &TypeInfo::Of<T>());
}

const AssetFormat kFormats[] = {{".sprite", Import<Sprite>}, {".spriteatlas", Import<SpriteAtlas>}};

}  // namespace

Sprite::~Sprite() {
  // Several sprites can show one texture, but it points back to one at most, so only that one may
  // reset the pointer.
  if (_texture && _texture->_sprite == this) _texture->_sprite = nullptr;
}

Sprite& Sprite::Bound() {
  if (_atlasTag.empty() || _texture) return *this;
  if (!_inAtlas) {
    // Asks once while no answer has come. The reply may arrive during the request itself, which is
    // why the registry is read again below.
    if (!SpriteAtlas::Registered(_atlasTag) && !std::exchange(_requested, true)) SpriteAtlas::Request(_atlasTag);
    if (const Ref<SpriteAtlas> atlas = SpriteAtlas::Registered(_atlasTag)) {
      _inAtlas = atlas->GetSprite(Name());
      _requested = false;
    }
  }
  return _inAtlas ? *_inAtlas : *this;
}

Ref<Texture> Sprite::GetTexture() { return Bound()._texture; }

Rect Sprite::GetRect() {
  const Sprite& bound = Bound();
  // A rectangle with either side at 0 stands for the whole texture, so on 256 by 128 pixels it
  // becomes (0, 0, 256, 128).
  if ((bound._rect.width > 0 && bound._rect.height > 0) || !bound._texture) return bound._rect;
  const Vector2 size = bound._texture->Size();
  return {0, 0, size.x, size.y};
}

Rect Sprite::Uv() {
  const Ref<Texture> texture = GetTexture();
  if (!texture) return {0, 0, 1, 1};
  const Rect rect = GetRect();
  const Vector2 size = texture->Size();
  return {rect.x / size.x, rect.y / size.y, rect.width / size.x, rect.height / size.y};
}

Vector4 Sprite::Border() { return Bound()._border; }

Vector2 Sprite::Pivot() { return Bound()._pivot; }

// Callers divide by this, so a stored 0 becomes 0.001.
float Sprite::PixelsPerUnit() { return Clamp(Bound()._pixelsPerUnit, 1e-3f, 1e6f); }

Event<const std::string&, const SpriteAtlas::Reply&>& SpriteAtlas::OnRequested() {
  static Event<const std::string&, const Reply&> event;
  return event;
}

Event<Ref<SpriteAtlas>>& SpriteAtlas::OnRegistered() {
  static Event<Ref<SpriteAtlas>> event;
  return event;
}

Ref<Sprite> SpriteAtlas::GetSprite(std::string_view name) {
  const auto found = _sprites.find(name);
  if (found == _sprites.end() || !found->second) return nullptr;
  Sprite& sprite = *found->second;
  if (sprite.Name().empty()) sprite.SetName(found->first);
  // The atlas file names the texture once, and its sprites receive it when they are first fetched.
  if (!sprite._texture) sprite._texture = _texture;
  return sprite;
}

Ref<SpriteAtlas> SpriteAtlas::Registered(const std::string& tag) {
  const auto found = registered.find(tag);
  return found == registered.end() ? nullptr : found->second;
}

void SpriteAtlas::Request(const std::string& tag) {
  // The tag is captured by value because the reply can outlive this call. Registering the same
  // atlas again raises nothing.
  OnRequested().RaiseLogged(tag, [tag](const Ref<SpriteAtlas>& atlas) {
    if (atlas && std::exchange(registered[tag], atlas) != atlas) OnRegistered().RaiseLogged(atlas);
  });
}

}  // namespace quorlen
