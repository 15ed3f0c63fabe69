/*
 * Implements the benches: effects placed from text commands, two chained jobs, a panel loaded at
 * the start, and a camera probe with a centroid calculation. The longest path is that of
 * `FightTest`, whose handlers log their command, split it with `PartsOf` and pass the lists and a
 * path pattern to `Place`. A command with too few parts or an unknown parent raises, while a
 * template that `DoLoad` does not give is skipped.
 */
#include "scene/harnesses/harnesses.h"

#include <cmath>

#include "assets/service/asset_package_manager.h"
#include "platform/base/job.h"
#include "platform/base/text.h"
#include "platform/render/camera.h"

namespace quorlen {
namespace {

// The number is padded with zeros: 7 gives "buff_07", and the patterns below put "skill_012" in
// twice for 12.
constexpr std::string_view kBuffPath = "Assets/AssetsPackages/prefabs/battle/skill/buff/buff_{0:02}.prefab";
constexpr std::string_view kSkiBeginPath =
    "Assets/AssetsPackages/prefabs/battle/skill/skill_{0:03}/skill_{0:03}_begin.prefab";
constexpr std::string_view kSkiHitPath =
    "Assets/AssetsPackages/prefabs/battle/skill/skill_{0:03}/skill_{0:03}_hit.prefab";

std::vector<std::string> PartsOf(std::string_view command, size_t count) {
  // `count` is a minimum, so surplus parts pass and go unread.
  std::vector<std::string> parts = Split(command, '|');
  if (parts.size() < count) throw FormatError(fmt::format("the command \"{}\" needs {} parts", command, count));
  return parts;
}

}  // namespace

void FightTest::OnClickCreateBuff() {
  Log::Info("_buffStr  {}", _buffStr);
  const std::vector<std::string> parts = PartsOf(_buffStr, 2);
  Place(parts[0], parts[1], std::nullopt, kBuffPath);
}

void FightTest::OnClickCreateSki(bool isBegin) {
  Log::Info("_skiStr  {}", _skiStr);
  for (const std::string& group : Split(_skiStr, '@')) {
    const std::vector<std::string> parts = PartsOf(group, 3);
    Place(parts[0], parts[1], parts[2].empty() ? 1 : ParseInt(parts[2]), isBegin ? kSkiBeginPath : kSkiHitPath);
  }
}

// The buff command "0#1|3#7" puts buffs 3 and 7 under every child of parents 0 and 1: with two
// children each, that makes eight objects. Parents are checked one at a time, so an index out of
// range raises after the earlier parents have their effects.
void FightTest::Place(std::string_view parents, std::string_view numbers, std::optional<int> count,
                      std::string_view pattern) {
  for (const std::string& text : Split(parents, '#')) {
    const int index = ParseInt(text);
    if (index < 0 || index >= std::ssize(_listParents))
      throw OutOfRangeError(fmt::format("there is no parent {}", index));
    const Ref<Transform> parent = _listParents[index]->GetTransform();
    for (int child = 0, end = count.value_or(parent->ChildCount()); child < end; ++child) {
      const Ref<Transform> place = parent->GetChild(child);
      for (const std::string& number : Split(numbers, '#')) {
        const Ref<SceneObject> original = DoLoad(fmt::format(fmt::runtime(pattern), ParseInt(number)));
        if (original) SceneObject::Instantiate(*original, &*place)->GetTransform().SetLocalPosition({});
      }
    }
  }
}

void JobForFight::FirstFrame() {
  const auto result = std::make_shared<float>();
  const Job sum = Job::Schedule([result] { *result = 10 + 10; });
  // The second job names the first as its dependency, so it finds 20 and leaves 21. `Complete`
  // waits for it before the value is read.
  Job::Schedule([result] { *result += 1; }, sum).Complete();
  Log::Info("{}", *result);
}

void TestGameStart::FirstFrame() {
  Log::Info("加载游戏对象  ------------  ");
  AssetPackage& package = AssetPackage::GetOrCreate(AssetPackageManager::kPackageName);
  const auto original = package.Load(package.LocationNamed("Privacy", ".prefab")).As<SceneObject>();
  if (!original) throw KeyNotFoundError("there is no template \"Privacy\"");
  const Ref<SceneObject> panel = SceneObject::Instantiate(*original, &canvas->GetTransform());
  Log::Info("加载游戏对象  ------------go    {}", panel->Name());
  panel->GetTransform().SetLocalPosition({});
}

void TestPosition::Update() {
  if (!std::exchange(change, false)) return;
  const Ref<SceneObject> eye = SceneObject::Find("fightCamera");
  const Ref<Camera> camera = eye ? eye->GetComponent<Camera>() : nullptr;
  if (!camera) throw KeyNotFoundError("there is no camera \"fightCamera\"");
  const Vector3 seen = camera->WorldToViewportPoint(GetTransform().LocalPosition());
  Log::Info("({}, {}, {})", seen.x, seen.y, seen.z);
  target->GetTransform().SetPosition(camera->ViewportToWorldPoint({0.5f, 0.5f, 0}));
}

Vector2 TestPosition::GetCenterPoint(const std::optional<std::vector<Vector3>>& points) const {
  if (!points) throw MissingArgumentError("获取多边形中心点坐标时传入的参数为空。");
  const std::vector<Vector3>& corners = *points;
  if (corners.empty()) return {};
  if (corners.size() == 1) return Vector2(corners[0]);
  // A third corner equal to the first only closes the segment, which has a middle but no area.
  if (corners.size() == 2 || (corners.size() == 3 && corners[0] == corners[2]))
    return Vector2(corners[0] + corners[1]) / 2.f;

  double area = 0;
  glm::dvec2 sum(0), before(corners.back());
  // Shoelace sums: `area` ends as twice the signed area, so the usual divisor of six areas becomes
  // `3 * area`. The corners (0, 0), (4, 0), (4, 2), (0, 2) give an `area` of 16 and a `sum` of
  // (96, 48), hence (2, 1). The opposite winding flips both signs and changes nothing.
  for (const Vector3& corner : corners) {
    const glm::dvec2 here(corner);
    const double cross = before.x * here.y - here.x * before.y;
    area += cross;
    sum += (std::exchange(before, here) + here) * cross;
  }
  if (area == 0) return {};
  return {std::nearbyint(sum.x / (3 * area)), std::nearbyint(sum.y / (3 * area))};
}

}  // namespace quorlen
