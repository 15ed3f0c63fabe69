/*
 * Builds an image's mesh as one rectangle or, when sliced, as up to nine cells, and tells the
 * layout what size the sprite asks for. A sprite without a texture yields an empty mesh and a
 * subscription that marks the content changed when an atlas registers.
 */
#include "platform/toolkit/image.h"

namespace quorlen {

Ref<Texture> Image::MainTexture() const { return OverrideSprite() ? OverrideSprite()->GetTexture() : nullptr; }

void Image::SetNativeSize() {
  if (!MainTexture()) return;
  const Vector2 size = OverrideSprite()->GetRect().Size();
  for (int axis = 0; axis < 2; ++axis) GetRectTransform().SetSize(axis, size[axis]);
}

LayoutSizes Image::Measure(int axis) {
  Sprite* sprite = OverrideSprite().Get();
  if (!sprite) return {0, 0};
  // Border holds the low sides in x and y and the high sides in z and w, so axis 0 adds x and z.
  return {0,
          _kind == Kind::Sliced ? sprite->Border()[axis] + sprite->Border()[axis + 2] : sprite->GetRect().Size()[axis]};
}

void Image::Populate(Geometry& mesh) {
  const Rect rect = GetRectTransform().GetRect();
  const Color32 color = Color32::From(GetColor());
  Sprite* sprite = OverrideSprite().Get();
  const Ref<Texture> texture = MainTexture();
  // Dropped at each build, so an image that no longer lacks its texture stops listening.
  _atlasWait.Reset();
  if (sprite && !texture) {
    _atlasWait = SpriteAtlas::OnRegistered().Subscribe([self = Ref(this)](Ref<SpriteAtlas>) {
      if (self) self->ContentChanged();
    });
    return;
  }
  if (!(rect.width > 0 && rect.height > 0)) return;
  const Rect uv = sprite ? sprite->Uv() : Rect{0, 0, 1, 1};
  if (!sprite || _kind == Kind::Simple) return mesh.AddRect(rect, uv, color);

  // Borders that do not fit shrink together.
  const Vector4 border = sprite->Border();
  const Vector2 low(border.x, border.y), high(border.z, border.w);
  // A width of 30 with borders of 20 and 20 gives 30 / 40 = 0.75, so both become 15 and the empty
  // middle is skipped below. The small lower limit avoids dividing by zero without borders.
  const Vector2 fit = glm::min(Vector2(1), rect.Size() / glm::max(low + high, Vector2(1e-3f)));
  const Vector2 lines[] = {rect.Min(), rect.Min() + low * fit, rect.Max() - high * fit, rect.Max()};
  const Vector2 uvLines[] = {uv.Min(), uv.Min() + low / texture->Size(), uv.Max() - high / texture->Size(), uv.Max()};
  const auto cell = [](const Vector2* at, int x, int y) {
    return RectBetween({at[x].x, at[y].y}, {at[x + 1].x, at[y + 1].y});
  };
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      const Rect part = cell(lines, x, y);
      if (part.width > 0 && part.height > 0) mesh.AddRect(part, cell(uvLines, x, y), color);
    }
  }
}

}  // namespace quorlen
