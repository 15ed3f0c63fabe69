/*
 * Tests the input component of a 3D city shown behind a window: dragging the camera, tapping
 * buildings, flying to one and back, and freezing the view. The fixture builds a camera, three
 * buildings and the panel, then passes Lua callbacks that append to the text "calls" and store tag
 * places in "tags". Tests act through the pointer handlers and OpenForm, advance time, and read
 * the camera and those Lua values.
 */
#include "lua/host/lua_service.h"
#include "scene/world/home_input.h"
#include "support/near.h"
#include "support_toolkit/canvas_test.h"

namespace quorlen {
namespace {

class City : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    const auto eye = Spawn(R"({"name": "", "components": {"Camera": {"backgroundColor": "#00FF00"}, "Skybox": {}}})");
    eye->SetName("Main Camera");
    camera = eye->GetComponent<Camera>();
    // The camera starts at (-9, 9, 52) and sees A at the origin. B's collider at z 90 lies behind
    // it and C's at x 400 far to the side, so both need hidden tags.
    Spawn(R"({"name": "", "children": [{"name": "zhucheng", "children": [{"name": "bulidings", "children": [
        {"name": "A", "components": {"HomeItem": {"FormName": "hall"}, "BoxCollider": {"size": [6, 6, 8]}}},
        {"name": "B", "components": {"HomeItem": {"FormName": "behind"}, "BoxCollider": {"center": [0, 0, 90]}}},
        {"name": "C", "components": {"HomeItem": {"FormName": "aside"}, "BoxCollider": {"center": [400, 0, 0]}}}]}]}]})")
        ->SetName("Main City");
    Add("Still", {0, 0, 800, 600}, R"("RawImage": {})");
    city = Add("Panel", {0, 0, 400, 300}, R"("HomeInput": {"sky_rot_speed": 100,
                   "sky_mat_array": [{"shader": "Skybox/Panoramic", "color": "#0000FF"}]})")
               .GetComponent<HomeInput>();
    Lua(R"(city, calls, tags = find("Panel", "HomeInput"), "", {}
           city:Init(function(name) calls = calls .. "check " .. name .. ";" end,
                     function(name) calls = calls .. "show " .. name .. ";" end,
                     function(name, place) tags[name] = place end, canvas.transform:Find("Still"))
           city:SetCityActive(true))");
  }

  Vector3 Eye() const { return camera->GetTransform().Position(); }

  Ref<Camera> camera;
  Ref<HomeInput> city;
};

TEST_F(City, DragsStayInBoundsAndTagsAndTheSkyFollow) {
  PointerEventData drag;
  drag.delta = {50, -25};
  city->onMouseDrag(drag);
  Advance(5);
  // A drag moves the camera by a fifth of its delta: 50 gives x -9 + 10 = 1, and -25 gives z 52 -
  // 5 = 47. The huge drag then stops at the bounds, x 15 and z 25.
  EXPECT_THAT(Eye(), IsAt(1, 9, 47));
  drag.delta = {5000, -5000};
  city->onMouseDrag(drag);
  Advance(1);
  EXPECT_THAT(Eye(), IsAt(15, 9, 25));

  // Tags are placed in canvas units, which span two screen pixels each.
  const Vector3 seen = camera->WorldToScreenPoint({}) / 2.f;
  EXPECT_THAT(LuaService::Get<Vector3>("tags.hall"), IsAt(seen.x, seen.y, 0));
  EXPECT_EQ(LuaService::Get<Vector3>("tags.behind"), HomeInput::kHiddenTag);
  EXPECT_EQ(LuaService::Get<Vector3>("tags.aside"), HomeInput::kHiddenTag);

  const Ref<Material> sky = city->sky_mat_array[0];
  // 6 seconds at 100 degrees each make 600, which wraps to 240.
  EXPECT_NEAR(sky->GetFloat("_Rotation"), 240, 3);
  // Frames go on after Lua has shut down, so the tag callback must no longer be called.
  LuaService::Uninit();
  Frames();
  city->DestroyImmediate();
  EXPECT_EQ(sky->GetFloat("_Rotation"), 0);
}

TEST_F(City, ATapFindsABuildingAndTheFlightThereAndBackPausesInput) {
  PointerEventData tap;
  // The first tap misses every building, and the one between drag start and drag end is ignored.
  // Only the last one asks Lua about the hall.
  city->onPointerClick(&tap);
  tap.position = Vector2(camera->WorldToScreenPoint({}));
  city->onMouseDragStart(&tap);
  city->onPointerClick(&tap);
  city->onMouseDragEnd(&tap);
  city->onPointerClick(&tap);
  city->OpenForm("unknown");
  EXPECT_TRUE(city->CanPointClickCheck());

  city->OpenForm("hall");
  // A second request during a flight is dropped; "behind" never appears in the calls.
  city->OpenForm("behind");
  EXPECT_FALSE(EventSystem::Current());
  Advance(1);
  EXPECT_TRUE(EventSystem::Current());
  // This is 10 units from the building, 22 degrees above the horizontal: 10 * sin 22 = 3.746 and
  // 10 * cos 22 = 9.272.
  EXPECT_THAT(Eye(), IsAt(0, 3.746, 9.272));
  city->onPointerClick(&tap);
  EXPECT_EQ(LuaText("return calls"), "check hall;show hall;");

  city->CloseForm();
  Advance(1);
  EXPECT_THAT(Eye(), IsAt(-9, 9, 52));
  EXPECT_TRUE(city->CanPointClickCheck());
}

TEST_F(City, EventsComeBackHoweverAFlightIsCutShort) {
  // The destruction has to come last, because it leaves no city for another round. A cut flight
  // must not show its form either.
  for (const Action& cut : {Action([&] { city->CloseForm(); }), Action([&] { city->DestroyImmediate(); })}) {
    city->OpenForm("hall");
    Advance(0.5);
    EXPECT_FALSE(EventSystem::Current());
    cut();
    EXPECT_TRUE(EventSystem::Current());
    Advance(1.5);
  }
  EXPECT_EQ(LuaText("return calls"), "");
}

TEST_F(City, AHiddenCityLeavesAStillPicture) {
  // The camera's background is green, so blue proves that the sky was drawn.
  EXPECT_EQ(Picture().At(400, 590), kBlue);
  city->SetCityActive(false);
  EXPECT_FALSE(camera->IsEnabled() || SceneObject::Find("Main City/zhucheng") || city->CanPointClickCheck());
  city->sky_mat_array[0]->SetMainColor({1, 0, 0});
  // The sky is red by now, but the hidden city still shows the picture taken before.
  EXPECT_EQ(Picture().At(400, 590), kBlue);
  city->SetCityActive(true);
  EXPECT_EQ(Picture().At(400, 590), kRed);
}

// The window that runs a city outlives its scene, and so its camera.
TEST_F(City, TapsAndDragsWithoutTheCameraDoNothing) {
  camera->Owner().DestroyImmediate();
  PointerEventData pointer;
  pointer.delta = {50, -25};
  EXPECT_NO_THROW(city->onPointerClick(&pointer));
  EXPECT_NO_THROW(city->onPointerClick(nullptr));
  EXPECT_NO_THROW(city->onMouseDrag(pointer));
  Advance(1);
  EXPECT_EQ(LuaText("return calls"), "");
}

}  // namespace
}  // namespace quorlen
