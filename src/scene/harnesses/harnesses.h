#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/toolkit/image.h"

// Test benches that designers put into scenes by hand. The game uses none of them.
namespace quorlen {

// Places buff and skill effects under the children of its `Parents`. Lists in its commands are separated by "#".
class FightTest : public Behaviour {
 public:
  // The command is "parents|buffs".
  void OnClickCreateBuff();
  // The command is groups of "parents|skills|children", separated by "@". No count of children means one.
  void OnClickCreateSki(bool isBegin);

  std::vector<Ref<SceneObject>> Parents;
  std::string _buffStr, _skiStr;

 protected:
  // The template at that location. This bench has none.
  virtual Ref<SceneObject> DoLoad(const std::string& /*path*/) { return nullptr; }

 private:
  void FirstFrame() override { _listParents = Parents; }

  // Without a `count`, under every child.
  void Place(std::string_view parents, std::string_view numbers, std::optional<int> count, std::string_view pattern);

  std::vector<Ref<SceneObject>> _listParents;
};

// Runs two chained jobs and logs their result.
class JobForFight : public Behaviour {
 private:
  void FirstFrame() override;
};

// An image that starts without its sprite.
class TestAtlas : public Image {
 private:
  void Created() override { SetSprite(nullptr); }
};

// Shows the consent panel under `canvas`.
class TestGameStart : public Behaviour {
 public:
  Ref<SceneObject> canvas;

 private:
  void FirstFrame() override;
};

// On `change`, moves `target` to the middle of the view of "fightCamera".
class TestPosition : public Behaviour {
 public:
  // Of a polygon in the x-y plane. An area's centroid is rounded to whole numbers, and is 0 when there is no area.
  Vector2 GetCenterPoint(const std::optional<std::vector<Vector3>>& points) const;

  std::vector<Ref<Transform>> point;
  Ref<Transform> center;
  bool change = false;
  Ref<SceneObject> target;

 private:
  void Update() override;
};

}  // namespace quorlen
