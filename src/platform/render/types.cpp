/*
 * Describes the rendering types to the reflection system under their "Engine." names. `kTypes`
 * passes on a function that registers assets, cameras and renderers in turn, followed by a few
 * plain values. Sprites, atlases and materials list their members in a static `Describe` of their
 * own, which can reach private fields, so the registration only names them. The strings are the
 * outside names of the members, and renaming a C++ member does not change them.
 */
#include "platform/reflect/type.h"
#include "platform/render/display.h"
#include "platform/render/font.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/tween/tweens.h"

namespace quorlen {

// Several names appear twice on purpose. The saved entries are the sprite's own fields, while the
// properties go through the getters and follow the atlas: a sprite with an empty rectangle keeps
// it as saved data, yet its `rect` property gives the size of the whole texture. `_requested` and
// `_inAtlas` are left out, as they are found again at run time. In the factory, a missing
// rectangle means the whole texture and a missing border means none.
void Sprite::Describe(Type<Sprite>& type) {
  type.Factory<[](Ref<Texture> texture, std::optional<Rect> rect, std::optional<Vector4> border) {
        return Create<Sprite>(std::move(texture), rect.value_or(Rect()), border.value_or(Vector4(0)));
      }>()
      .Saved<&Sprite::Name, &Sprite::SetName>("name")
      .Saved<&Sprite::_atlasTag>("atlas")
      .Saved<&Sprite::_texture>("texture")
      .Saved<&Sprite::_rect>("rect")
      .Saved<&Sprite::_border>("border")
      .Saved<&Sprite::_pivot>("pivot")
      .Saved<&Sprite::_pixelsPerUnit>("pixelsPerUnit")
      .Property<&Sprite::GetTexture>("texture")
      .Property<&Sprite::GetRect>("rect")
      .Property<&Sprite::Border>("border")
      .Property<&Sprite::Pivot>("pivot")
      .Property<&Sprite::PixelsPerUnit>("pixelsPerUnit");
}

// The texture and the sprites are saved but have no property, so `GetSprite` is the way to them
// here. It also fills in a sprite's missing name and texture, which reading the map directly would
// skip.
void SpriteAtlas::Describe(Type<SpriteAtlas>& type) {
  type.Saved<&SpriteAtlas::_texture>("texture")
      .Saved<&SpriteAtlas::_sprites>("sprites")
      .Method<&SpriteAtlas::GetSprite>("GetSprite");
}

namespace {

// A material file's group of properties of one kind. Materials are never copied field by field, so it has no getter.
template <class T, auto set>
struct PropertyGroup {
  static std::map<std::string, T> Get(Material&) { return {}; }
  // Each entry goes through the material's setter under its own name, and properties that the map
  // does not mention stay as they are.
  static void Set(Material& material, const std::map<std::string, T>& values) {
    for (const auto& [name, value] : values) (material.*set)(name, value);
  }
  static void Describe(Type<Material>& type, std::string_view name) { type.Saved<&Get, &Set>(name); }
};

// Stands in as the getter beside `SetShader`, so that the field is the shader's name and not a
// pointer to it. The text is copied because `Name()` gives only a view.
std::string ShaderName(Material& material) { return std::string(material.GetShader().Name()); }

}  // namespace

void Material::Describe(Type<Material>& type) {
  // There are two ways to make one: from the name of a shader, or as a clone of another material.
  type.Factory<[](std::string_view shader) { return Create<Material>(shader); }>()
      .Factory<&Material::Clone>()
      .Field<&ShaderName, &Material::SetShader>("shader")
      .Field<&Material::MainColor, &Material::SetMainColor>("color")
      .Field<&Material::MainTexture, &Material::SetMainTexture>("mainTexture")
      .Method<&Material::GetFloat>("GetFloat")
      .Method<&Material::SetFloat>("SetFloat")
      .Method<&Material::GetColor>("GetColor")
      .Method<&Material::SetColor>("SetColor")
      .Method<&Material::GetVector>("GetVector")
      .Method<&Material::SetVector>("SetVector")
      .Method<&Material::GetTexture>("GetTexture")
      .Method<&Material::SetTexture>("SetTexture");
  // One group for each kind of value, since each has a setter of its own. A "floats" group with
  // "_Rotation" at 90 ends in `SetFloat("_Rotation", 90)`.
  PropertyGroup<float, &Material::SetFloat>::Describe(type, "floats");
  PropertyGroup<Color, &Material::SetColor>::Describe(type, "colors");
  PropertyGroup<Vector4, &Material::SetVector>::Describe(type, "vectors");
  PropertyGroup<Ref<Texture>, &Material::SetTexture>::Describe(type, "textures");
}

namespace {

void DescribeAssets(Types& types) {
  // `GetPixel` and `EncodeToPNG` both begin with `ReadPixels`, which returns a whole bitmap and
  // for a render texture reads it back from the card. A loop over many pixels repeats that for
  // each of them.
  types.Add<Texture, Asset>("Engine.Texture")
      .Property<&Texture::Width>("width")
      .Property<&Texture::Height>("height")
      .Method<&Texture::AsSprite>("AsSprite")
      .Method<[](Texture& texture, int x, int y) { return texture.ReadPixels().At(x, y).ToColor(); }>("GetPixel")
      .Method<[](Texture& texture) { return texture.ReadPixels().ToPng(); }>("EncodeToPNG");
  // The depth defaults to 24, which brings a depth and a stencil buffer. It takes an explicit 0 to
  // go without them.
  types.Add<RenderTexture, Texture>("Engine.RenderTexture")
      .Factory<[](int width, int height, int depth) { return Asset::Create<RenderTexture>(width, height, depth); }>(
          Defaults(24));
  types.Add<Sprite, Asset>("Engine.Sprite");
  types.Add<SpriteAtlas, Asset>("Engine.SpriteAtlas");
  types.Add<Material, Asset>("Engine.Material");
  types.Add<Mesh, Asset>("Engine.Mesh");
  types.AddEnum<FontStyle>("Engine.FontStyle", {{"Normal", FontStyle::Normal},
                                                {"Bold", FontStyle::Bold},
                                                {"Italic", FontStyle::Italic},
                                                {"BoldAndItalic", FontStyle::BoldAndItalic}});
  // The family is saved together with its setter, but the property has the getter alone.
  types.Add<Font, Asset>("Engine.Font")
      .Factory<[](std::string family) { return Asset::Create<Font>(std::move(family)); }>()
      .Saved<&Font::Family, &Font::SetFamily>("family")
      .Property<&Font::Family>("family")
      .Property<&Font::Default>("default");
}

// Binds the template to one field, which leaves an ordinary function that can be listed as a
// method of the camera.
Tween& TweenSize(Camera& camera, float size, float seconds) {
  return Tweens::To<&Camera::orthographicSize>(camera, size, seconds);
}

void DescribeCameras(Types& types) {
  using Clear = Camera::ClearFlags;
  types.AddEnum<Clear>("Engine.CameraClearFlags", {{"Skybox", Clear::Skybox},
                                                   {"SolidColor", Clear::SolidColor},
                                                   {"Depth", Clear::Depth},
                                                   {"Nothing", Clear::Nothing}});
  // Plain members are listed as fields. The main camera, the pixel sizes and the aspect come from
  // getters and have no setter.
  types.Add<Camera, Behaviour>("Engine.Camera")
      .Property<&Camera::Main>("main")
      .Field<&Camera::orthographic>("orthographic")
      .Field<&Camera::orthographicSize>("orthographicSize")
      .Field<&Camera::fieldOfView>("fieldOfView")
      .Field<&Camera::nearClipPlane>("nearClipPlane")
      .Field<&Camera::farClipPlane>("farClipPlane")
      .Field<&Camera::depth>("depth")
      .Field<&Camera::clearFlags>("clearFlags")
      .Field<&Camera::backgroundColor>("backgroundColor")
      .Field<&Camera::cullingMask>("cullingMask")
      .Field<&Camera::targetTexture>("targetTexture")
      .Property<&Camera::PixelWidth>("pixelWidth")
      .Property<&Camera::PixelHeight>("pixelHeight")
      .Property<&Camera::Aspect>("aspect")
      .Method<&Camera::WorldToViewportPoint>("WorldToViewportPoint")
      .Method<&Camera::ViewportToWorldPoint>("ViewportToWorldPoint")
      .Method<&Camera::ScreenToViewportPoint>("ScreenToViewportPoint")
      .Method<&Camera::ViewportToScreenPoint>("ViewportToScreenPoint")
      .Method<&Camera::WorldToScreenPoint>("WorldToScreenPoint")
      .Method<&Camera::ScreenToWorldPoint>("ScreenToWorldPoint")
      .Method<&Camera::ScreenPointToRay>("ScreenPointToRay")
      .Method<&Camera::Render>("Render")
      .Method<&TweenSize>("TweenOrthographicSize");
  types.Add<Skybox, Behaviour>("Engine.Skybox").Field<&Skybox::material>("material");
}

void DescribeRenderers(Types& types) {
  // Reading `material` or `materials` changes the renderer, because it puts copies of its own in
  // the place of shared ones. Reading the shared pair does not, though after such a read it gives
  // the copies as well. Both pairs write to the same list. `bounds` calls a virtual method, so the
  // kinds that override it need no entry of their own.
  types.Add<Renderer, Behaviour>("Engine.Renderer")
      .Field<&Renderer::SharedMaterials, &Renderer::SetSharedMaterials>("sharedMaterials")
      .Field<&Renderer::SharedMaterial, &Renderer::SetSharedMaterial>("sharedMaterial")
      .Property<&Renderer::OwnMaterials, &Renderer::SetSharedMaterials>("materials")
      .Property<&Renderer::OwnMaterial, &Renderer::SetSharedMaterial>("material")
      .Property<&Renderer::GetBounds>("bounds")
      .Field<&Renderer::SortingLayerName, &Renderer::SetSortingLayerName>("sortingLayerName")
      .Field<&Renderer::sortingOrder>("sortingOrder");
  // A new shape needs a line here to have a name, besides its case in `Build`.
  types.AddEnum<Shape>("Engine.Shape", {{"Cube", Shape::Cube},
                                        {"Sphere", Shape::Sphere},
                                        {"Cylinder", Shape::Cylinder},
                                        {"Cone", Shape::Cone},
                                        {"Quad", Shape::Quad},
                                        {"Plane", Shape::Plane}});
  types.Add<MeshRenderer, Renderer>("Engine.MeshRenderer")
      .Field<&MeshRenderer::shape>("shape")
      .Field<&MeshRenderer::color>("color");
  types.Add<SpriteRenderer, Renderer>("Engine.SpriteRenderer")
      .Field<&SpriteRenderer::sprite>("sprite")
      .Field<&SpriteRenderer::color>("color");
  // `positions` is only listed as saved. Other access goes through the count and the two methods,
  // which check their range.
  types.Add<LineRenderer, Renderer>("Engine.LineRenderer")
      .Saved<&LineRenderer::positions>("positions")
      .Property<&LineRenderer::PositionCount, &LineRenderer::SetPositionCount>("positionCount")
      .Method<&LineRenderer::GetPosition>("GetPosition")
      .Method<&LineRenderer::SetPosition>("SetPosition")
      .Field<&LineRenderer::useWorldSpace>("useWorldSpace")
      .Field<&LineRenderer::startWidth>("startWidth")
      .Field<&LineRenderer::endWidth>("endWidth")
      .Field<&LineRenderer::startColor>("startColor")
      .Field<&LineRenderer::endColor>("endColor");
}

const TypeModule kTypes([](Types& types) {
  DescribeAssets(types);
  DescribeCameras(types);
  DescribeRenderers(types);

  types.Add<Ray>("Engine.Ray")
      .Factory<[](Vector3 origin, Vector3 direction) {
        // A direction of (0, 0, 5) is stored as (0, 0, 1). Both members are read-only, so a ray
        // made here keeps its unit direction.
        return Ray{origin, Normalized(direction)};
      }>()
      .ReadOnly<&Ray::origin>("origin")
      .ReadOnly<&Ray::direction>("direction")
      .Method<&Ray::GetPoint>("GetPoint");
  // The centre and the size are the stored members, and the two corners come from getters.
  types.Add<Bounds>("Engine.Bounds")
      .ReadOnly<&Bounds::center>("center")
      .ReadOnly<&Bounds::size>("size")
      .Property<&Bounds::Min>("min")
      .Property<&Bounds::Max>("max");

  // Width and height have no setters of their own: they change together through `SetSize`, which
  // checks both.
  types.Add<Screen>("Engine.Screen")
      .Property<&Screen::Width>("width")
      .Property<&Screen::Height>("height")
      .Method<&Screen::SetSize>("SetSize");
  types.Add<Display>("Engine.Display")
      .Property<&Display::IsOpen>("isOpen")
      .Property<&Display::Title, &Display::SetTitle>("title")
      .Property<&Display::DrawCalls>("drawCalls");
});

}  // namespace
}  // namespace quorlen
