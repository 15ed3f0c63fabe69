/*
 * Runs Lua snippets against the engine's transform bindings and checks the resulting positions
 * inside the script, so a wrong value shows up as a failed Lua `assert`. The flight test keeps its
 * shots in Lua globals, because they must outlive the snippet that starts them while C++ advances
 * the time between checks.
 */
#include "support/game_test.h"

namespace quorlen {
namespace {

using Transforms = GameTest;

TEST_F(Transforms, SettersChangeOneComponentAndChain) {
  // With the parent at (10, 20, 30), local y 2 becomes world y 22, while SetPosX and SetPosZ take
  // world values whatever the parent; later local x 0 and z 1 give world 10 and 31.
  Lua(R"(
    local parent, t = Client.SceneObject("parent").transform, Client.SceneObject("child").transform
    parent.position = Client.Vector3(10, 20, 30)
    t:SetParent(parent)
    assert(t:SetPosX(1):SetLocalPosY(2):SetPosZ(3) == t and t.position == Client.Vector3(1, 22, 3))
    assert(Client.EngineAPIEX.SetPosY(t, 5):SetLocalPosX(0):SetLocalPosZ(1).position == Client.Vector3(10, 5, 31))
    fails("RectTransform", t.SetAnchoredPosX, t, 1)
    local rect = Client.SceneObject("rect"):AddComponent(Client.RectTransform)
    rect:SetAnchoredPosX(4):SetAnchoredPosY(5):SetAnchoredPosZ(6)
    assert(rect.anchoredPosition == Client.Vector2(4, 5) and rect.localPosition.z == 6)
  )");
}

TEST_F(Transforms, TheArcPeaksHalfWayAndEndsAtAnyTarget) {
  // The fourth shot loses its object in mid-flight, so its coroutine has to cope with a transform
  // that is gone.
  Lua(R"(
    function fly(target, speed)
      local t = Client.SceneObject("shot").transform
      Client.CoroutineHelper.StartCoroutine(Client.CoordinateUtilitys.MoveAtParabolic(t, target, speed, 2))
      return t
    end
    function near(t, x, y, by) return Client.Vector3.Distance(t.position, Client.Vector3(x, y, 0)) <= by end
    level, high, close = fly(Client.Vector3(10, 0, 0), 5), fly(Client.Vector3(10, 7, 0), 77), fly(Client.Vector3(0.05), 5)
    fly(Client.Vector3(10, 0, 0), 5).gameObject:Destroy()
  )");
  // Ten units at speed 5 take two seconds, so one second is half way, where the arc reaches its
  // height of 2.
  Advance(1);
  Lua("assert(near(level, 5, 2, 0.11))");
  Advance(2);
  // A tolerance of 0 asks for the exact target; the shot aimed only 0.05 away has to stay at its
  // start.
  Lua("assert(near(level, 10, 0, 0.1) and near(high, 10, 7, 0) and near(close, 0, 0, 0))");
}

}  // namespace
}  // namespace quorlen
