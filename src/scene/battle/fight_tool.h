#pragma once

#include <array>
#include <atomic>
#include <vector>

#include "platform/base/maths.h"
#include "platform/script/handles.h"

// The battle grid's helpers, for any thread. Cells have whole numbers in x and z.
namespace quorlen {

class FightMovePath {
 public:
  // The cells strictly between the two, at y = 0: along the start's row, diagonally past the corner, then along the
  // target's column. Raises for coordinates that are not finite or too large to step through.
  static std::vector<Vector3> FindPath(Vector3 curPos, Vector3 tarPos);
};

class FightTool {
 public:
  // The range is a square that includes its edge.
  static bool IsInAttRange(Vector3 gridPos, int attRange, Vector3 tarPos);
  // Squared.
  static float Distance(Vector3 gridPos, Vector3 tarPos);
  // The key of the nearest unit in range whose "HP" is above 0, by its "GridPos"; the lowest of equals; 0 for none.
  static int FindAttack(const ScriptTable& tarList, Vector3 gridPos, int attRange);
  // Logs each element's "Index".
  static void TsetFunc(const ScriptTable& obj);
};

class LineData {
 public:
  // 1 marks an occupied place. Every VM sees the stored patterns themselves, and may write to them.
  struct Row : std::array<std::atomic<int>, 4> {};
  struct Lineup : std::array<Row, 5> {};

  static Lineup& GetLineup(int idx);
};

}  // namespace quorlen
