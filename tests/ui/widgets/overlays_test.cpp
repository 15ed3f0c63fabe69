/*
 * Builds small canvases from JSON and checks what reaches the pointer and what is drawn. The
 * Guides tests click or move the mouse and judge by the lines Lua prints or by asserts inside Lua.
 * The Effects tests judge mostly by pixels, often through Sides, which compares a point on the
 * left of a 100 pixel square with one on the right. They share two textures that SetUp writes
 * before a test adds its objects.
 */
#include "platform/render/renderer.h"
#include "support_toolkit/canvas_test.h"
#include "ui/widgets/masks.h"
#include "ui/widgets/out_line_gradient.h"

namespace quorlen {
namespace {

using Guides = CanvasTest;

TEST_F(Guides, AnOverlayHandsThePointerToTheOneObjectBeneath) {
  Add("Deeper", {0, 0, 100, 100}, R"("Image": {}, "Button": {})");
  // Button has no graphic of its own: the click lands on its child Face and climbs to the parent
  // that handles it. Deeper covers the same square, so its name would be printed if the click went
  // on past the first object.
  Add("Button", {0, 0, 100, 100}, R"("Button": {})", ".", R"({"name": "Face", "components": {"Image": {}}})");
  Add("Overlay", {0, 0, 800, 600}, R"("Image": {}, "ThroughUI": {}, "UIEventGuider": {})");
  Lua(R"(for _, name in ipairs{"Deeper", "Button"} do find(name, "Button").onClick:Add(function() print(name) end) end
         find("Overlay", "UIEventGuider"):AddListener(function(typ, data) print(typ) last = data end))");
  mouse.Click({50, 50});
  mouse.Click({500, 500});
  // At (50, 50) the button answers before the overlay's listener hears of type 2. At (500, 500)
  // nothing lies beneath, yet the listener still gets all three events.
  EXPECT_THAT(TakeLines(), ElementsAre("0", "1", "Button", "2", "0", "1", "2"));

  // ExecutePointerClick returns true although the event was used just before, and leaves it unused
  // again. ExecuteDrag returns false, as neither Face nor its parents handle drags. A destroyed
  // object counts as destroyed just as nil does.
  Lua(R"(local ThroughUI, face = Client.ThroughUI, find("Button/Face", "Image").gameObject
         find("Overlay", "ThroughUI"):OnSubmit(Client.BaseEventData())
         last:Use()
         assert(ThroughUI.ExecutePointerClick(face, last) and not last.used and not ThroughUI.ExecuteDrag(face, last))
         assert(not ThroughUI.IsDestroy(face))
         face:DestroyImmediate()
         assert(ThroughUI.IsDestroy(face) and ThroughUI.IsDestroy(nil) and not ThroughUI.ExecutePointerClick(face, last)))");
  EXPECT_THAT(TakeLines(), ElementsAre("Button"));
}

TEST_F(Guides, HelpersFindWhatIsUnderAPointAndWhereThatIs) {
  // The world positions checked below depend on a camera, so a canvas drawn by its parent's camera
  // replaces the fixture's own.
  canvas->DestroyImmediate();
  canvas = Spawn(R"({"name": "UI", "components": {"Camera": {"orthographic": true}, "LuaUIRoot": {"_settings": {}}},
      "children": [{"name": "Main", "components": {"Canvas": {"renderMode": "ScreenSpaceCamera", "worldCamera": ".."},
                                                   "GraphicRaycaster": {}, "EventSystem": {}}}]})");
  Add("cell", {0, 0, 100, 100}, R"("Image": {})", "Main");
  // The row has no graphic, only its child has. TransformInList wants the object itself to be hit
  // and so refuses the row, while TransformsInList wants a direct child to be hit: it accepts the
  // row and Main, but not the cell or Main's parent.
  Add("row", {0, 0, 100, 100}, "", "Main", R"({"name": "cell_3", "components": {"Image": {}}})");
  Frames();
  mouse.MoveTo({50, 50});
  // The 800 by 600 canvas has its origin in the middle, so (50, 50) becomes (-350, -250). The
  // camera shows 10 units over 600 pixels, 60 pixels a unit: the cell's top left corner, at pixel
  // (0, 100), is (-400 / 60, -200 / 60). WorldToUIPosition gives zero until a camera is tagged
  // MainCamera. Ten damping steps of 0.02 seconds reach 100 * (1 - 3 * exp(-2)), about 59.4, which
  // needs the speed kept between calls.
  Lua(R"(local Ray, Guide, main = Client.ChangeRayCast, Client.NoviceGuide, Client.UIHelper.MainCanvas.transform
         local caster, at, cell = main:GetComponent(Client.GraphicRaycaster), Client.Vector2(50, 50), main:Find("cell")
         local function near(v, x, y) assert(math.abs(v.x - x) + math.abs(v.y - y) < 0.01, tostring(v)) end
         assert(Ray.MousePosOnUi() and Ray.CheckGuiRaycastObjects(main, Client.EventSystem.current))
         assert(Ray.TransformInList(caster, at, cell) and not Ray.TransformInList(caster, at, main:Find("row")))
         assert(Ray.TransformsInList(at, main:Find("row")) and Ray.TransformsInList(at, main))
         assert(not Ray.TransformsInList(at, cell) and not Ray.TransformsInList(at, main.parent))
         assert(Ray.GetTransformInGrid(caster, at, "cell").name == "cell_3" and not Ray.GetTransformInGrid(caster, at, "row"))

         near(Ray.ScreenToUIPosition(main, at), -350, -250)
         near(Guide.ScreenPointToLocalPointInRectangle(cell, Client.Vector3(60, 70, 9), Client.UIHelper.UICamera), 10, 20)
         near(Guide.GetWorldCorners(cell:GetComponent(Client.Image))[1], -20 / 3, -10 / 3)
         near(Ray.WorldToUIPosition(Client.Vector3(1, 2, 3)), 0, 0)
         main.parent.gameObject.tag = "MainCamera"
         near(Ray.WorldToUIPosition(Client.Vector2(1, 2)), 60, 120)

         local size = 0
         for frame = 1, 100 do
           local before = size
           size = Guide.GetSmoothDamp(size, 100, 0.2)
           assert(size >= before and size <= 100 and (frame ~= 10 or math.abs(size - 59.4) < 1), size)
         end)");
}

class Effects : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    // Clear on the left and solid on the right.
    Bitmap half(16, 16, kGreen);
    for (int y = 0; y < 16; ++y) std::fill_n(half.Pixels() + y * 16, 8, Color32{0, 0, 0, 0});
    WriteAsset("Assets/half.png", half.ToPng());
    WriteAsset("Assets/red.png", Bitmap(16, 16, kRed).ToPng());
  }
  // At 20 and at 80 pixels from the left.
  std::pair<Color32, Color32> Sides() {
    // Both points come from one picture, so they show the same moment.
    const Bitmap picture = Picture();
    return {picture.At(20, 50), picture.At(80, 50)};
  }
};

TEST_F(Effects, ASpriteMaskSpansWhicheverSpriteIsShown) {
  // The sprite is a corner of its texture. Sampled by texture coordinates, 0 to 0.25, the mask
  // would be clear on both sides; the sprite set below, 0.5 to 1, would be solid on both.
  Add("Icon", {0, 0, 100, 100}, R"("Image": {"sprite": {"texture": "Assets/red.png", "rect": [0, 0, 4, 4]}},
                                   "UIMask": {"maskTex": "Assets/half.png"})");
  EXPECT_EQ(Sides(), std::pair(kBlack, kRed));
  Image& image = Get<Image>("Icon");
  image.SetSprite(Asset::Create<Sprite>(image.MainTexture(), Rect{8, 8, 8, 8}));
  Get<UIMask>("Icon").SetColorGray();
  EXPECT_EQ(Sides().first, kBlack);
  EXPECT_THAT(Sides().second, IsColor(128, 0, 0));
  // Removing the mask must give the image its full colour back, neither cut nor grey.
  Get<UIMask>("Icon").DestroyImmediate();
  EXPECT_EQ(Sides(), std::pair(kRed, kRed));
}

TEST_F(Effects, AnAlphaClipCutsTheImagesBelowItWhereverItMoves) {
  Add("Clip", {0, 0, 100, 100}, R"("Image": {"sprite": "Assets/half.png"}, "MaskAlphaClip": {})", ".",
      R"({"name": "Wide", "components": {"RectTransform": {"sizeDelta": [400, 50]}, "Image": {"color": "#0000FF"}}})");
  EXPECT_EQ(Sides(), std::pair(kBlack, kBlue));
  // The anchored position is that of the centre, so this moves the clip 50 to the left. Its solid
  // half now spans 0 to 50, which holds 20 but not 80, though Wide still reaches both.
  Get<RectTransform>("Clip").SetAnchoredPosition({0, 50});
  EXPECT_EQ(Sides(), std::pair(kBlue, kBlack));
}

TEST_F(Effects, AShaderMaskCutsTheRenderersItIncludesAtItsRectangle) {
  // Half the height is 300, so one world unit is one pixel and the corner of the view is the
  // world's origin.
  Spawn(R"({"name": "Camera", "components": {"Transform": {"localPosition": [400, 300, -10]},
                                             "Camera": {"orthographic": true, "orthographicSize": 300}}})");
  // A blue square, 500 wide, that stays where it is born.
  const std::string particle = R"("ParticleSystem": {"burst": 1, "speed": 0, "lifetime": 1000, "startSize": 500,
      "endSize": 500, "startColor": "#0000FF", "endColor": "#0000FF"})";
  const struct {
    std::string include, part;
    bool cut;
  } cases[] = {
      {"includeMeshRender",
       R"("Transform": {"localScale": [500, 500, 1]}, "MeshRenderer": {"shape": "Quad", "color": "#0000FF"})", true},
      {"includeParticle", particle, true},
      {"includeMeshRender", particle, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("{} {}", c.include, c.part));
    // Otherwise the lookups by path below could find the previous case's mask.
    if (Transform* old = canvas->GetTransform().Find("Mask")) old->Owner().DestroyImmediate();
    Add("Mask", {0, 0, 50, 100}, fmt::format(R"("UIShaderMask": {{"{}": true}})", c.include), ".",
        fmt::format(R"({{"name": "Part", "components": {{{}}}}})", c.part));
    // An unlit material shows plain blue in a scene without lights. The particle cases have no
    // mesh and skip this.
    if (const Ref<MeshRenderer> mesh = Get<Transform>("Mask/Part").GetComponent<MeshRenderer>())
      mesh->SetSharedMaterial(Material::DefaultFor("Unlit"));
    EXPECT_EQ(Sides(), std::pair(kBlue, kBlue));
    // Nothing is cut until this call.
    Get<UIShaderMask>("Mask").OnLoadItem();
    EXPECT_EQ(Sides(), c.cut ? std::pair(kBlue, kBlack) : std::pair(kBlue, kBlue));
    // The rectangle now starts at 40, and the cut follows without another OnLoadItem.
    Get<RectTransform>("Mask").Anchor({0, 0}, {0, 0}, {40, 0}, {100, 100});
    EXPECT_EQ(Sides(), c.cut ? std::pair(kBlack, kBlue) : std::pair(kBlue, kBlue));
  }
}

TEST_F(Effects, AnOutlineLiesBehindItsGraphicInTheGradientsColours) {
  Add("Box", {100, 100, 100, 100},
      R"("Image": {}, "OutLineGradient": {"EffectDistance": [4, 1], "BottomToTopColor": ["#FF0000", "#0000FF"]})");
  const Bitmap picture = Picture();
  EXPECT_EQ(picture.At(150, 150), Color32());
  EXPECT_EQ(picture.At(94, 150), kBlack);
  // The outline reaches 4 pixels sideways, so 98 and 202 lie in it and 94 does not. Its colour
  // follows the height: red at the bottom, an even mix halfway, blue at the top.
  EXPECT_THAT(picture.At(98, 101), IsColor(255, 0, 0, 8));
  EXPECT_THAT(picture.At(202, 150), IsColor(128, 0, 128, 8));
  EXPECT_THAT(picture.At(98, 199), IsColor(0, 0, 255, 8));
  // Four shifted copies and the graphic itself, at six vertices a quad.
  EXPECT_EQ(Get<Image>("Box").GetMesh().Vertices().size(), 30);

  OutLineGradient& outline = Get<OutLineGradient>("Box");
  outline.BottomToTopColor = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  outline.followAlpha = true;
  const auto colourOfSecond = [&](float secondY, float thirdY) {
    Geometry mesh;
    const Color32 faint{0, 0, 0, 9};
    mesh.AddQuad({{0, 0, 0}}, {{0, secondY, 0}, faint}, {{1, thirdY, 0}}, {{1, 0, 0}});
    outline.ModifyMesh(mesh);
    // The copies come before the graphic, so this vertex belongs to the outline.
    return mesh.Vertices()[1].color;
  };
  // Height 5 of 10 is the middle of three stops; the alpha of 9 is the vertex's own, because of
  // followAlpha.
  EXPECT_EQ(colourOfSecond(5, 10), (Color32{0, 255, 0, 9}));
  // A mesh without height has no range to divide by and takes the first stop.
  EXPECT_EQ(colourOfSecond(0, 0), (Color32{255, 0, 0, 9}));
}

TEST_F(Effects, AGradientSwingsWithTheFixedClockOnceItHasTwoStops) {
  Add("Box", {100, 100, 100, 100}, R"("Image": {}, "OutLineGradient": {"BottomToTopColor": ["#FFFFFF"]},
      "UpdateGradientColor": {"outLineGradient": ".", "tweenTime": 2, "updateColors": ["#FF0000", "#00FF00", "#000000", "#0000FF"]})");
  // A reference to the component's own list, so the resize below is what lets the swing begin.
  std::vector<Color>& stops = Get<OutLineGradient>("Box").BottomToTopColor;
  Advance(0.48);
  EXPECT_THAT(stops, ElementsAre(kWhite));
  stops.resize(2);
  // The first two update colours drive the bottom and the last two the top. One tweenTime apart,
  // both stand at opposite ends.
  for (const auto& [seconds, bottom, top] : {std::tuple(0.5, kGreen, kBlue), {2, kRed, kBlack}}) {
    Advance(seconds);
    EXPECT_EQ(Color32::From(stops[1]), top);
    // The mesh must be rebuilt too, not just the stops changed.
    EXPECT_EQ(Get<Image>("Box").GetMesh().Vertices()[0].color, bottom);
  }
}

}  // namespace
}  // namespace quorlen
