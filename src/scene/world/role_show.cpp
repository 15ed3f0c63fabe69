/*
 * Walks figures around closed paths that are read from JSON text assets, pausing at the points
 * that have a `StayAction`. The manager sets its figures up once and then advances them by the
 * fixed step. `Begin` works out a duration and a heading for each segment in advance, and
 * `Advance` spends the elapsed time on one segment after another, carrying what is left over into
 * the next.
 */
#include "scene/world/role_show.h"

#include <algorithm>
#include <cmath>

#include "assets/service/asset_helper.h"
#include "platform/base/json_record.h"
#include "platform/engine/clock.h"
#include "platform/reflect/saved.h"

namespace quorlen {
namespace {

constexpr double kTurnSeconds = 0.5;

bool SetUp(RoleShowData& figure) {
  if (figure.scriptName.empty()) return false;
  const std::string location = "Assets/AssetsPackages/roleMoveConfigs/" + figure.scriptName + ".txt";
  const Ref<TextAsset> file = AssetHelper::LoadAsset<TextAsset>(location);
  const auto begin = [&] {
    PathAction path;
    json_record::Read(Json::Parse(file->Text()), path);
    figure.Begin(path);
  };
  // The asset is tested first because `begin` reads through it.
  return file && LogErrors([&] { At(location, begin); });
}

}  // namespace

void RoleShowData::Begin(const PathAction& path) {
  stayDic.clear();
  for (const auto& stay : path.stayList) {
    if (!stayDic.emplace(stay->pathIndex, stay).second)
      throw FormatError(fmt::format("point {} has two pauses", stay->pathIndex));
  }
  ani = GetComponent<Animation>();
  walkAniName = path.aniName;
  pathList = path.pathList;
  timeList.clear();
  pathRotList.clear();
  for (size_t point = 0; point < pathList.size(); ++point) {
    // The modulo closes the loop: with 4 points, segment 3 leads from point 3 back to point 0.
    const Vector3 way = pathList[(point + 1) % pathList.size()] - pathList[point];
    timeList.push_back(std::max(0.f, glm::length(way) / path.moveSpeed));
    // The height is left out of the heading, so a figure stays upright on a slope.
    pathRotList.push_back(LookRotation({way.x, 0, way.z}));
  }
  nowPathIndex = 0;
  passTime = 0;
  if (!pathList.empty()) GetTransform().SetLocalPosition(pathList.front());
}

const StayAction* RoleShowData::StayAt(int point) const {
  const auto found = stayDic.find(point);
  return found == stayDic.end() ? nullptr : found->second.get();
}

double RoleShowData::LoopSeconds() const {
  double seconds = 0;
  for (int point = 0; point < std::ssize(timeList); ++point) {
    const StayAction* stay = StayAt(point);
    seconds += timeList[point] + (stay ? stay->stayTime : 0);
  }
  return seconds;
}

void RoleShowData::Advance(double seconds) {
  // Scripts may have changed the lists.
  const int points = static_cast<int>(pathList.size());
  if (nowPathIndex < 0 || nowPathIndex >= points || std::ssize(timeList) != points || std::ssize(pathRotList) != points)
    return;
  const double loop = LoopSeconds();
  // The negated test turns away NaN as well as zero.
  if (!(loop > 0)) return;
  // Whole loops change nothing, and what remains passes each point once at most.
  if (seconds > loop) seconds = std::fmod(seconds, loop);
  // One pass more than there are points, because a walk that starts midway on a segment can come
  // back to that same segment at the end.
  for (int passed = 0; passed <= points; ++passed) {
    seconds = AdvanceOnSegment(seconds);
    if (!(seconds > 0)) return;
    passTime = 0;
    nowPathIndex = (nowPathIndex + 1) % points;
  }
}

// `passTime` covers the pause and the walk together. With a pause of 2 seconds and a segment of 3,
// a `passTime` of 4 gives 2 seconds walked and a result of -1, so `Advance` stops there; a
// `passTime` of 6 gives 4 walked and 1 second for the next segment.
double RoleShowData::AdvanceOnSegment(double seconds) {
  const int point = nowPathIndex;
  passTime += seconds;
  double walked = passTime;
  if (const StayAction* stay = StayAt(point)) {
    if (passTime < stay->stayTime) {
      Play(stay->aniName);
      if (stay->doRotate) TurnToward(FromEuler(stay->rotTarget), passTime);
    }
    walked -= stay->stayTime;
  }
  // Still pausing, or just at its end: 0 tells `Advance` that no time is left.
  if (!(walked > 0)) return 0;
  Play(walkAniName);
  TurnToward(pathRotList[point], walked);
  const Vector3 next = pathList[(point + 1) % pathList.size()];
  GetTransform().SetLocalPosition(Lerp(pathList[point], next, static_cast<float>(walked / timeList[point])));
  return walked - timeList[point];
}

void RoleShowData::Play(const std::string& clip) {
  // A clip that is already playing is left alone, since this runs at every step and would start
  // the fade over.
  if (ani && !clip.empty() && !ani->IsPlaying(clip)) ani->CrossFade(clip);
}

void RoleShowData::TurnToward(Quaternion heading, double seconds) {
  const float share = Clamp01(static_cast<float>(seconds / kTurnSeconds));
  // The share applies to the current rotation, not to the one at the start: at 0.25 seconds half
  // of the remaining turn is made, and from 0.5 seconds on the heading is met exactly.
  GetTransform().SetLocalRotation(Slerp(GetTransform().LocalRotation(), heading, share));
}

void RoleShowManger::Created() {
  const std::vector<Ref<RoleShowData>> figures = Owner().GetComponentsInChildren<RoleShowData>();
  roleShowActions = figures;
  arrayLength = static_cast<int>(figures.size());
  if (!std::ranges::all_of(figures, [](const auto& figure) { return SetUp(*figure); })) Log::Error("名称错误");
}

void RoleShowManger::FixedUpdate() {
  for (const Ref<RoleShowData>& figure : roleShowActions) {
    if (figure) figure->Advance(Time::kFixedStep);
  }
}

}  // namespace quorlen
