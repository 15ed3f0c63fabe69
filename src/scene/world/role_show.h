#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animation.h"

// Figures that walk in loops, for decoration.
namespace quorlen {

// A pause at one point of a path, before the figure walks on from it.
struct StayAction {
  int pathIndex = -1;
  float stayTime = 0;
  std::string aniName;
  bool doRotate = false;
  Vector3 rotTarget{0};

  void VisitFields(auto visit) {
    visit("pathIndex", pathIndex);
    visit("stayTime", stayTime);
    visit("aniName", aniName);
    visit("doRotate", doRotate);
    visit("rotTarget", rotTarget);
  }
};

// A file in roleMoveConfigs: points in the figure's parent's space, walked in order and then back to the first.
struct PathAction {
  std::string name;
  float moveSpeed = 1;
  std::string aniName;
  std::vector<Vector3> pathList;
  std::vector<std::shared_ptr<StayAction>> stayList;

  void VisitFields(auto visit) {
    visit("name", name);
    visit("moveSpeed", moveSpeed);
    visit("aniName", aniName);
    visit("pathList", pathList);
    visit("stayList", stayList);
  }
};

// One figure: the name of its path's file, and where it is on that path. Segment i leads from point i to the next.
class RoleShowData : public Behaviour {
 public:
  // Puts it at the first point. Raises for two pauses at one point.
  void Begin(const PathAction& path);
  // A path that is empty or takes no time leaves it where it is.
  void Advance(double seconds);

  std::string scriptName;
  Ref<Animation> ani;
  std::string walkAniName;
  int nowPathIndex = 0;
  double passTime = 0;  // at this point and on its segment
  std::vector<Vector3> pathList;
  std::vector<Quaternion> pathRotList;
  std::vector<float> timeList;
  std::map<int, std::shared_ptr<StayAction>> stayDic;

 private:
  const StayAction* StayAt(int point) const;
  double LoopSeconds() const;
  // Gives the time that is left over at the end of the segment.
  double AdvanceOnSegment(double seconds);
  void Play(const std::string& clip);
  void TurnToward(Quaternion heading, double seconds);
};

// Moves the figures at and below its object.
class RoleShowManger : public Behaviour {
 public:
  std::vector<Ref<RoleShowData>> roleShowActions;
  int arrayLength = 0;

 private:
  void Created() override;
  void FixedUpdate() override;
};

}  // namespace quorlen
