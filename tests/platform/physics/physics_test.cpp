/*
 * Casts rays from Lua at a row of boxes along one axis and checks which is hit first and how far
 * away.
 */
#include "support/game_test.h"

namespace quorlen {
namespace {

TEST_F(GameTest, ARayHitsTheNearestRunningBoxAsItIsTurnedAndScaledEvenFlat) {
  Spawn(R"({"name": "Boxes", "children": [
      {"name": "Far", "layer": "UI", "components": {"BoxCollider": {"center": [0, 0, 20], "size": [9, 9, 2]}}},
      {"name": "Near", "components": {"BoxCollider": {},
          "Transform": {"localPosition": [0, 0, 10], "localRotation": [0, 0, 45], "localScale": [2, 2, 4]}}},
      {"name": "Off", "active": false, "components": {"BoxCollider": {"center": [0, 0, 3]}}},
      {"name": "Flat", "components": {"BoxCollider": {},
          "Transform": {"localPosition": [0, 0, 40], "localScale": [3, 3, 0]}}},
      {"name": "Line", "components": {"BoxCollider": {},
          "Transform": {"localPosition": [0, 0, 50], "localScale": [3, 0, 0]}}}]})");
  // Near is 4 deep around 10, so its face is at 8, though the ray's direction is 5 long. Turned by
  // 45 degrees, its corner reaches 1.41 sideways, so 1.3 hits; the point (0.9, 0.9) lies 1.27
  // along a direction where the box ends at 1, so that ray goes on to Far at 19. A ray that starts
  // inside a box does not hit it, Line is flat in two directions and has no face, and 0 / 0 is not
  // a number.
  Lua(R"(
    local function hit(x, y, z, ...)
      local found = Client.Physics.Raycast(Client.Ray(Client.Vector3(x, y, z), Client.Vector3(0, 0, 5)), ...)
      return found and ("%s %.1f"):format(found.collider.name, found.distance)
    end
    assert(hit(1.3, 0, 0) == "Near 8.0")
    assert(hit(0.9, 0.9, 0) == "Far 19.0", "the corner is turned away")
    assert(hit(0, 0, 10) == "Far 9.0", "it starts inside")
    assert(hit(0, 0, 0, 100, 1 << 5) == "Far 19.0")
    assert(hit(1.3, 0, 30) == "Flat 10.0", "a box scaled flat is still a face")
    assert(not hit(0, 0, 0, 7.9) and not hit(0, 0, 45) and not hit(0 / 0, 0, 0)))");
}

}  // namespace
}  // namespace quorlen
