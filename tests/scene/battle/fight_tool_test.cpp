/*
 * Checks the battle helpers that scripts call: path finding on the grid, the choice of a target,
 * and the stored line-ups. The calls are made from Lua, so argument checks and the conversion of
 * results are covered as well. Expected failures go through `fails`, which is given part of the
 * message.
 */
#include "support/game_test.h"

namespace quorlen {
namespace {

using FightToolTest = GameTest;

TEST_F(FightToolTest, PathsFollowTheRowAndThenTheColumn) {
  // Both ends are given a height, which the cells must not take over. From 2 ^ 24 on, a
  // single-precision float cannot hold every whole number, so steps of one could stall. The last
  // call has ends within that limit, but 20 million cells between them.
  Lua(R"(
    function path(x, z, toX, toZ)
      local text = ""
      for _, cell in pairs(Client.FightTool.FindPath({x = x, y = 7, z = z}, {x = toX, y = 3, z = toZ})) do
        assert(cell.y == 0)
        text = text .. ("%g,%g "):format(cell.x, cell.z)
      end
      return text
    end
    for _, x in ipairs {0 / 0, math.huge, -2 ^ 24} do fails("not a grid coordinate", path, 0, 0, x, 1) end
    fails("too long", path, -1e7, 0, 1e7, 0))");
  // Neither end is part of the path. The walk follows x first, and its last step in x also takes a
  // step in z: from 0,0 to 3,2 it goes 1,0 then 2,0 then 3,1.
  const std::pair<std::string, const char*> cases[] = {{"0, 0, 3, 2", "1,0 2,0 3,1 "},
                                                       {"3, 2, 0, 0", "2,2 1,2 0,1 "},
                                                       {"0, 0, 3, 1", "1,0 2,0 "},
                                                       {"2, 5, 2, 1", "2,4 2,3 2,2 "},
                                                       {"3, 1, 0, 1", "2,1 1,1 "},
                                                       {"0, 0, 1, 0", ""},
                                                       {"2, 5, 2, 5", ""},
                                                       {"0, 0, 2.5, 0", "1,0 2,0 "},
                                                       {"0, 0, 2.5, 1.5", "1,0 2,1 "}};
  for (const auto& [ends, cells] : cases) EXPECT_EQ(LuaText("return path(" + ends + ")"), cells) << ends;
}

TEST_F(FightToolTest, ChoosesTheNearestLivingUnitInASquare) {
  // The range is a square over x and z that ignores y, while `Distance` is squared and includes y:
  // 9 + 16 = 25. Of the four units the first is dead and the second is 1 + 9 = 10 away. The other
  // two tie at 4, and the earlier one wins. The result 3 is a place in the list, counted from 1,
  // with 0 for none.
  Lua(R"(
    local tool, V = Client.FightTool, Client.Vector3
    local function unit(hp, ...) return {HP = hp, GridPos = V(...), Index = hp} end
    local here = V(0, 0, 0)
    assert(tool.IsInAttRange(here, 2, V(2, 5, -2)) and not tool.IsInAttRange(here, 2, V(3, 0, 0)))
    assert(tool.Distance(here, V(3, 4, 0)) == 25)
    assert(tool.FindAttack({}, here, 5) == 0)
    assert(tool.FindAttack({unit(0, 1, 0, 0), unit(1, 1, 3, 0), unit(1, 0, 0, 2), unit(1, 2, 0, 0)}, here, 2) == 3)
    assert(tool.FindAttack({unit(1, 0, 0, 3), unit(1, 0, 9999, 0)}, here, 2) == 0)
    fails("unit 2: expected Vector3", tool.FindAttack, {unit(1, 0, 0, 0), {}}, here, 2)
    tool.TsetFunc {unit(4, 0, 0, 0), unit(9, 0, 0, 0)})");
  EXPECT_THAT(TakeLines(), ElementsAre("4", "9"));
}

TEST_F(FightToolTest, LineupsAreTheStoredPatterns) {
  // Rows and cells count from 0. The write is seen by the next `get`, so scripts share the stored
  // pattern and do not get a copy.
  Lua(R"(
    local get = Client.LineData.GetLineup
    local row = get(3)[2]
    assert(#get(3) == 5 and #row == 4 and row[0] == 0 and row[1] == 1 and row[2] == 0 and row[3] == 1)
    row[0] = 1
    assert(get(3)[2][0] == 1)
    fails("no line-up 4", get, 4)
    fails("no line-up -1", get, -1))");
}

}  // namespace
}  // namespace quorlen
