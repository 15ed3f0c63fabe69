/*
 * Draws small scenes and checks single pixels of the picture, where the middle is at (100, 50) and
 * rows count from the bottom. Most tests use the fixture's camera and add squares, sprites, lines
 * or an overlay; the same scene is often changed and drawn again to show that one setting alone
 * made the difference. The last tests need no such scene: they look into the font's atlas, at
 * errors from damaged files, and at a screenshot by the game program itself.
 */
#include "assets/service/asset_helper.h"
#include "platform/base/files.h"
#include "platform/render/font.h"
#include "platform/render/renderer.h"
#include "support/process.h"
#include "support_render/drawing_test.h"

namespace quorlen {
namespace {

// Red below and green above on the left, blue on the right.
std::string PatchesPng() {
  Bitmap patches(8, 8, {0, 0, 255});
  for (int y = 0; y < 8; ++y) std::fill_n(patches.Pixels() + y * 8, 4, y < 4 ? Color32{255, 0, 0} : Color32{0, 255, 0});
  return patches.ToPng();
}

// The camera shows 20 by 10 units around the origin, at 10 pixels a unit.
class Rendering : public DrawingTest {
 protected:
  // The background #202020 is the colour (32, 32, 32) that the tests expect wherever nothing is
  // drawn.
  const Ref<Camera> camera = Spawn(R"({"name": "Camera", "tag": "MainCamera", "components": {
      "Transform": {"localPosition": [0, 0, -10]}, "Camera": {"orthographic": true, "backgroundColor": "#202020"}}})")
                                 ->GetComponent<Camera>();

  // Four units wide around the middle, so it covers columns 80 to 120 and rows 30 to 70. A greater
  // z is farther from the camera.
  Ref<MeshRenderer> AddSquare(Color color, float z, std::string_view shader = "Sprites/Default") {
    const Ref<MeshRenderer> square = SceneObject::Create()->AddComponent<MeshRenderer>();
    square->shape = Shape::Quad;
    square->color = color;
    square->SetSharedMaterial(Material::DefaultFor(shader));
    square->GetTransform().SetLocalPosition({0, 0, z});
    square->GetTransform().SetLocalScale(Vector3(4));
    return square;
  }
};

// Each step lets a stronger rule overturn the one before: red wins by being nearer, green by its
// order, red again by its layer, and at last the opaque wall in front of both.
TEST_F(Rendering, BlendedDrawsGoByLayerThenOrderThenDistanceAndOpaqueOnesHideThem) {
  const auto red = AddSquare({1, 0, 0}, 0), green = AddSquare({0, 1, 0}, 1);
  EXPECT_THAT(Draw().At(100, 50), IsColor(255, 0, 0));
  green->sortingOrder = 1;
  EXPECT_THAT(Draw().At(100, 50), IsColor(0, 255, 0));
  red->SetSortingLayerName("UI");
  EXPECT_THAT(Draw().At(100, 50), IsColor(255, 0, 0));
  const auto wall = AddSquare({0, 0, 1}, -1, "Unlit");
  EXPECT_THAT(Draw().At(100, 50), IsColor(0, 0, 255));
  // The hidden squares are still drawn; the wall covers them by depth and does not remove them
  // from the queue.
  EXPECT_EQ(Display::DrawCalls(), 3);

  wall->Owner().SetLayer(5);
  // A mask of 1 lets only layer 0 through, so the wall on layer 5 is left out. With red disabled
  // and green destroyed, the background is all that remains.
  camera->cullingMask = 1;
  red->SetEnabled(false);
  green->Owner().DestroyImmediate();
  EXPECT_THAT(Draw().At(100, 50), IsColor(32, 32, 32));
}

TEST_F(Rendering, EveryShapeShowsItsNearSideMirroredOrNot) {
  const auto solid = AddSquare({1, 0, 0}, 0, "Unlit");
  // Stands just behind the middle of the solid. If the solid showed its far side instead of its
  // near one, this green square would be in front of it.
  AddSquare({0, 1, 0}, 0.01f, "Unlit");
  for (const Shape shape : {Shape::Cube, Shape::Sphere, Shape::Cylinder, Shape::Cone, Shape::Quad}) {
    // A negative width turns the winding of the triangles round, which would make the near side
    // count as the back if nothing allowed for it.
    for (const float width : {4.f, -4.f}) {
      solid->shape = shape;
      solid->GetTransform().SetLocalScale({width, 4, 4});
      EXPECT_THAT(Draw().At(100, 50), IsColor(255, 0, 0)) << static_cast<int>(shape) << " " << width;
    }
  }
}

TEST_F(Rendering, ConversionsAgreeWithWhatIsDrawn) {
  const Vector3 point(3, 2, 1);
  const auto marker = AddSquare({1, 1, 0}, 0);
  marker->GetTransform().SetLocalPosition(point);
  marker->GetTransform().SetLocalScale(Vector3(0.5f));
  // Tilted about all three axes, so that a mistake in any one of them moves the point off the
  // marker.
  camera->GetTransform().SetLocalEulerAngles({-5, 8, 20});
  for (const bool orthographic : {true, false}) {
    camera->orthographic = orthographic;
    const Vector3 screen = Camera::Main()->WorldToScreenPoint(point);
    EXPECT_THAT(Draw().At(ToInt(screen.x), ToInt(screen.y)), IsColor(255, 255, 0));
    EXPECT_LT(glm::distance(camera->ScreenToWorldPoint(screen), point), 1e-3);
    EXPECT_TRUE(marker->GetBounds().Entry(camera->ScreenPointToRay(Vector2(screen))));
    // Twenty pixels aside both ways is well past the small marker.
    EXPECT_FALSE(marker->GetBounds().Entry(camera->ScreenPointToRay(Vector2(screen) + 20.f)));
  }
}

TEST_F(Rendering, TheOverlayIsClippedByRectanglesAndNestedMasks) {
  struct Overlay : Drawable {
    void Submit(DrawQueue& queue) override {
      // Submitted for cameras too; the overlay is the pass that has no camera.
      if (queue.GetCamera()) return;
      // The first rectangle only pushes the mask and leaves no colour. The second is drawn where
      // the mask stands at 1 and within the lower 50 rows, so red remains only for columns below
      // 100 and rows below 50, as the three pixels at the edges show.
      const Material* material = &Material::DefaultFor("UI/Default");
      queue.Add({},
                {.geometry = &rects, .material = material, .indexCount = 6, .stencil = {0, Stencil::Op::Push, false}});
      queue.Add(
          {}, {.geometry = &rects, .material = material, .firstIndex = 6, .clip = Rect{0, 0, 200, 50}, .stencil = {1}});
    }
    Geometry rects;
  } overlay;
  // Each rectangle adds six indices, so the second begins at index 6, as the draw above expects.
  overlay.rects.AddRect({0, 0, 100, 100}, {});
  overlay.rects.AddRect({0, 0, 200, 100}, {}, {255, 0, 0});
  overlay.SetShown(true);
  const Bitmap picture = Draw();
  EXPECT_THAT(picture.At(99, 49), IsColor(255, 0, 0));
  EXPECT_THAT(picture.At(100, 49), IsColor(32, 32, 32));
  EXPECT_THAT(picture.At(99, 50), IsColor(32, 32, 32));
}

TEST_F(Rendering, SpritesComeFromImagesAndFromAtlasesThatBindLate) {
  WriteAsset("Assets/patches.png", PatchesPng());
  WriteAsset("Assets/AssetsPackages/Atlas/atlas_hud/hud.spriteatlas",
             R"({"texture": "Assets/patches.png", "sprites": {"top": {"rect": [0, 4, 4, 4], "pixelsPerUnit": 1}}})");
  AssetHelper::UnloadUnusedAssets();
  Spawn(R"({"name": "Sprites", "children": [
      {"name": "Whole", "components": {"Transform": {"localPosition": [-5, 0, 0], "localScale": [100, 100, 1]},
                                       "SpriteRenderer": {"sprite": "Assets/patches.png"}}},
      {"name": "Late", "components": {"Transform": {"localPosition": [5, 0, 0]},
                                      "SpriteRenderer": {"sprite": {"atlas": "hud", "name": "top"}}}},
      {"name": "Lost", "components": {"SpriteRenderer": {"sprite": {"atlas": "missing", "name": "top"}}}}]})");
  // The atlas is given only by its name. The square at 5 units to the right must show its upper
  // left patch, four pixels at one to the unit, and the sprite whose atlas is missing must not
  // spoil the others.
  const Bitmap picture = Draw();
  EXPECT_THAT(picture.At(30, 30), IsColor(255, 0, 0));
  EXPECT_THAT(picture.At(30, 70), IsColor(0, 255, 0));
  EXPECT_THAT(picture.At(70, 50), IsColor(0, 0, 255));
  EXPECT_THAT(picture.At(150, 50), IsColor(0, 255, 0));
  Frames(2);
  // Several frames have asked for the atlas by now, yet it is registered once.
  EXPECT_THAT(TakeLines(), testing::Contains("Registered hud.").Times(1));
}

TEST_F(Rendering, ARenderersOwnMaterialLeavesTheSharedOneAlone) {
  WriteAsset("Assets/red.mat", R"({"shader": "Particles/Alpha", "color": "#FF0000", "floats": {"_MaxY": 0}})");
  const auto square = AddSquare(kWhite, 0);
  const auto shared = AssetHelper::LoadAsset<Material>("Assets/red.mat");
  square->SetSharedMaterial(shared);
  // The renderer's own copy keeps the red colour and the upper limit of the shared material and
  // adds a limit on the left. Only the lower right quarter stays visible.
  square->OwnMaterial()->SetFloat("_MinX", 0);
  const Bitmap picture = Draw();
  EXPECT_THAT(picture.At(105, 45), IsColor(255, 0, 0));
  EXPECT_THAT(picture.At(95, 45), IsColor(32, 32, 32));
  EXPECT_THAT(picture.At(105, 55), IsColor(32, 32, 32));
  // Still the distant default, so the new limit went into the copy alone.
  EXPECT_LT(shared->GetFloat("_MinX"), -1000);
}

TEST_F(Rendering, ScriptsDrawLinesSkiesAndStillPicturesAndCaptureTheScreen) {
  WriteAsset("Assets/patches.png", PatchesPng());
  Lua(R"(
    camera = Client.Camera.main
    camera.orthographic = false
    sky = Client.Material("Skybox/Panoramic")
    sky.mainTexture = Client.AssetHelper.LoadAsset("Assets/patches.png")
    sky:SetFloat("_Rotation", 90)
    camera.gameObject:AddComponent(Client.Skybox).material = sky
    local line = Client.SceneObject():AddComponent(Client.LineRenderer)
    line:SetPosition(1, {x = 5, y = 0, z = 0})
    line.startWidth, line.endWidth = 1, 1
    fails("no point 2", line.SetPosition, line, 2, {x = 0, y = 0, z = 0})
    fails("no shader", Client.Material, "Nothing")
    Client.Global.CaptureCamera())");
  // The line runs from the middle to the right. The sky, turned by 90 degrees, shows the side of
  // the picture that is green above and red below; 270 brings the blue side round.
  const Bitmap picture = Draw();
  EXPECT_THAT(picture.At(120, 50), IsColor(255, 255, 255));
  EXPECT_THAT(picture.At(100, 95), IsColor(0, 255, 0));
  Lua(R"(
    assert(Client.Global.LastCaptureTexture:GetPixel(100, 5) == Client.Color(1, 0, 0))
    sky:SetFloat("_Rotation", 270)
    camera.targetTexture = Client.RenderTexture(32, 32, 16)
    camera:Render()
    assert(camera.targetTexture:GetPixel(16, 30) == Client.Color(0, 0, 1)))");
  // The camera now draws into its texture, so the screen stays black where the line was.
  EXPECT_THAT(Draw().At(120, 50), IsColor(0, 0, 0));
}

TEST_F(Rendering, GlyphsOfEveryEditionDifferAndSurviveAFullAtlas) {
  Font& font = Font::Default();
  // Adds up the alpha of a glyph's pixels in the atlas, as a simple fingerprint that tells glyphs
  // apart and shows whether one is blank.
  const auto inkOf = [&](char32_t character) {
    const Rect uv = font.GlyphUv(character, 40), box = font.GetGlyph(character, 40).box;
    const Bitmap atlas = Font::Atlas().ReadPixels();
    EXPECT_EQ(uv.Size() * Font::Atlas().Size(), box.Size());
    int ink = 0;
    for (int y = 0; y < box.height; ++y) {
      for (int x = 0; x < box.width; ++x)
        ink += atlas.At(ToInt(uv.x * atlas.Width()) + x, ToInt(uv.y * atlas.Height()) + y).a;
    }
    return ink;
  };
  const int chinese = inkOf(U'国');
  EXPECT_EQ(std::set({0, chinese, inkOf(U'한'), inkOf(U'ệ'), inkOf(0x10FFFD)}).size(), 5u);
  // Fills the atlas with the largest glyphs until its version changes. The first glyph must then
  // come out with the same ink, wherever it now lies.
  for (char32_t character = U'一'; Font::AtlasVersion() == 0; ++character) font.GlyphUv(character, Font::kMaxSize);
  EXPECT_EQ(inkOf(U'国'), chinese);
}

// A picture cut off after 50 bytes, one of a foreign format and a material with an unknown shader:
// each error must contain the location.
TEST_F(GameTest, DamagedPicturesAndMaterialsNameTheirFile) {
  const std::pair<const char*, std::string> cases[] = {{"Assets/cut.png", PatchesPng().substr(0, 50)},
                                                       {"Assets/other.png", "GIF89a"},
                                                       {"Assets/lost.mat", R"({"shader": "Nothing"})"}};
  for (const auto& [location, bytes] : cases) {
    WriteAsset(location, bytes);
    EXPECT_THAT(ErrorOf([&] { AssetPackageManager::AssetsPackage().Load(location); }), HasSubstr(location));
  }
}

TEST(Screenshot, HoldsTheFrameInWhichAScriptQuit) {
  const ScratchFolder scratch;
  // The camera's great depth puts its colour over whatever the sample project draws. The size is
  // set and the game quits within the same script, so the picture must still be made after both.
  const std::string script = scratch.Write("start.lua", R"(
    local camera = Client.SceneObject():AddComponent(Client.Camera)
    camera.backgroundColor, camera.depth = Client.Color(1, 0.5, 0), 1000
    Client.Screen.SetSize(64, 48)
    Client.Application.Quit(3))");
  Process game({BuildPath("quorlen"), "--mode", "simulate", "--project", SourcePath("sample"), "--data",
                scratch.Path("data"), "--step", "0.02", "--script", script, "--screenshot", scratch.Path("shot.png")},
               {"DISPLAY", "WAYLAND_DISPLAY"});
  // The status given to Quit comes out as that of the process.
  ASSERT_EQ(game.Wait(), 3) << game.Errors();
  const Bitmap shot = Bitmap::FromPng(ReadFile(scratch.Path("shot.png")));
  EXPECT_EQ(shot.Width(), 64);
  // Half intensity becomes 128, as 127.5 is rounded up.
  EXPECT_THAT(shot.At(1, 1), IsColor(255, 128, 0));
}

}  // namespace
}  // namespace quorlen
