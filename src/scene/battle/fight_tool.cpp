/*
 * Computes paths, ranges and targets on the battle grid, and serves the stored line-ups. FindPath
 * builds its cells with AddStraight after bounding the input. FindAttack and TsetFunc walk a Lua
 * list through ForEachUnit, which puts each unit at a fixed stack place for UnitField to read.
 */
#include "scene/battle/fight_tool.h"

#include <climits>
#include <cmath>

#include "platform/base/log.h"
#include "platform/script/script.h"

namespace quorlen {
namespace {

// From here on a float cannot tell one cell from the next.
constexpr float kMaxCoordinate = 1 << 24;
// Bounds the memory and time of one path, at 4194304 columns and rows together.
constexpr float kMaxPathCells = 1 << 22;

// Adds the cells that follow `from` along one axis and lie strictly before `end`.
void AddStraight(std::vector<Vector3>& path, Vector3 from, int axis, float end) {
  const float start = from[axis], direction = end > start ? 1 : -1, length = std::abs(end - start);
  for (float step = 1; step <= length; ++step) {
    from[axis] = start + step * direction;
    if ((end - from[axis]) * direction > 0) path.push_back(from);
  }
}

// Where a visit of `ForEachUnit` finds its unit on the stack.
constexpr int kUnit = 2;

// The list's length is read again after every unit.
void ForEachUnit(const ScriptTable& list, auto visit) {
  // Setting the top back to 1 leaves just the list on the stack, dropping the unit and whatever
  // fields the visit pushed. That keeps the next unit at kUnit and the stack from growing. `key`
  // lives outside the try block so that the error can name the unit.
  list.With([&](lua_State* L) {
    int key = 1;
    try {
      for (; key < INT_MAX && key <= script::TableLength(L, 1); ++key) {
        script::GetElement(L, 1, key);
        visit(L, key);
        script::SetTop(L, 1);
      }
    } catch (const script::StackError& error) {
      throw InvalidCastError(fmt::format("unit {}: {}", key, error.what()));
    }
  });
}

// Leaves the field's value on the stack; ForEachUnit clears it after the visit.
template <class T>
T UnitField(lua_State* L, const char* name) {
  script::GetField(L, kUnit, name);
  return script::Marshal<T>::Read(L, script::Top(L));
}

}  // namespace

std::vector<Vector3> FightMovePath::FindPath(Vector3 curPos, Vector3 tarPos) {
  constexpr int kX = 0, kZ = 2;
  for (const float coordinate : {curPos.x, curPos.z, tarPos.x, tarPos.z}) {
    // The negated comparison also rejects NaN, for which every ordered comparison is false.
    if (!(std::abs(coordinate) < kMaxCoordinate)) {
      throw OutOfRangeError(fmt::format("{} is not a grid coordinate", coordinate));
    }
  }
  const float columns = std::abs(tarPos.x - curPos.x), rows = std::abs(tarPos.z - curPos.z);
  if (columns + rows > kMaxPathCells) throw OutOfRangeError("the path is too long");

  std::vector<Vector3> path;
  Vector3 corner(curPos.x, 0, curPos.z);
  if (rows == 0) {
    AddStraight(path, corner, kX, tarPos.x);
  } else {
    // From (0, 0) to (3, 2) in x and z, the loop adds (1, 0) and (2, 0) and stops short of the
    // corner (3, 0). AddStraight then starts from that corner without adding it and gives (3, 1),
    // so the path cuts the corner diagonally.
    const float cornerX = curPos.x + std::trunc(tarPos.x - curPos.x);
    const float direction = tarPos.x > curPos.x ? 1 : -1;
    for (float step = 1; step + 1 <= columns; ++step) path.emplace_back(curPos.x + step * direction, 0, curPos.z);
    corner.x = cornerX;
    AddStraight(path, corner, kZ, tarPos.z);
  }
  return path;
}

bool FightTool::IsInAttRange(Vector3 gridPos, int attRange, Vector3 tarPos) {
  const float range = static_cast<float>(attRange);
  return tarPos.x >= gridPos.x - range && tarPos.x <= gridPos.x + range && tarPos.z >= gridPos.z - range &&
         tarPos.z <= gridPos.z + range;
}

float FightTool::Distance(Vector3 gridPos, Vector3 tarPos) {
  const Vector3 between = gridPos - tarPos;
  return glm::dot(between, between);
}

int FightTool::FindAttack(const ScriptTable& tarList, Vector3 gridPos, int attRange) {
  float best = 9999;
  int result = 0;
  ForEachUnit(tarList, [&](lua_State* L, int key) {
    const auto position = UnitField<Vector3>(L, "GridPos");
    // The range is tested first, so "HP" is read just for units inside it.
    if (!IsInAttRange(gridPos, attRange, position) || UnitField<int64_t>(L, "HP") <= 0) return;
    // The strict comparison keeps the earlier key when two units are equally far. A unit must also
    // be nearer than the starting 9999 to be chosen.
    if (const float distance = std::sqrt(Distance(gridPos, position)); distance < best) {
      best = distance;
      result = key;
    }
  });
  return result;
}

void FightTool::TsetFunc(const ScriptTable& obj) {
  ForEachUnit(obj, [](lua_State* L, int) { Log::Info("{}", UnitField<int64_t>(L, "Index")); });
}

LineData::Lineup& LineData::GetLineup(int idx) {
  // clang-format off
  static Lineup all[] = {
      {0, 0, 0, 0,  1, 0, 1, 0,  0, 1, 0, 0,  1, 0, 1, 0,  0, 0, 0, 0},
      {0, 0, 0, 0,  0, 1, 0, 0,  1, 0, 1, 0,  1, 1, 1, 0,  0, 0, 0, 0},
      {0, 0, 0, 0,  1, 1, 1, 0,  1, 0, 1, 0,  1, 1, 1, 0,  0, 0, 0, 0},
      {0, 1, 0, 0,  1, 0, 1, 0,  0, 1, 0, 1,  1, 0, 1, 0,  0, 1, 0, 0}};
  // clang-format on
  if (idx < 0 || idx >= std::ssize(all)) throw OutOfRangeError(fmt::format("there is no line-up {}", idx));
  return all[idx];
}

}  // namespace quorlen
