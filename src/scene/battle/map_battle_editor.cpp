/*
 * Draws the battle map in the editing view and exports it as a Lua table. Each DrawGizmos checks
 * the sizes, draws the grid and rebuilds the whole map from the current fields; the indices, start
 * marks and export all use that one result. Save adds the camera data, writes the record as JSON
 * text and swaps its punctuation for Lua's.
 */
#include "scene/battle/map_battle_editor.h"

#include <algorithm>
#include <filesystem>

#include "platform/base/files.h"
#include "platform/base/json_record.h"
#include "platform/engine/application.h"
#include "platform/reflect/saved.h"

namespace quorlen {
namespace {

constexpr Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1};

// Each start is an index into bigGridInfo, and every cell of that big cell gets a sphere. Indices
// outside the map are skipped.
void MarkStarts(Gizmos& gizmos, const MapConstData& map, const std::vector<int>& starts, Color color) {
  gizmos.color = color;
  for (const int start : starts) {
    if (start < 0 || start >= std::ssize(map.bigGridInfo)) continue;
    for (const int cell : map.bigGridInfo[start]->childsIdx) gizmos.DrawSphere(map.gridInfo[cell]->realPos, 0.5f);
  }
}

}  // namespace

MapBattleEditor::MapBattleEditor() : jsonPath(Application::AppFolder() + "/{0}.json") {}

Vector3 MapBattleEditor::GetRealPos(Vector3 pos) const {
  // Adding 0.5 moves from the cell's corner to its centre. With a gridSize of 2, column 3 and row
  // 1 give (7, 0, 3) plus gizmosPos.
  return Vector3(pos.x + 0.5f, 0, pos.z + 0.5f) * static_cast<float>(gridSize) + gizmosPos;
}

void MapBattleEditor::ReadJson() const {
  const std::string text = ReadFile(jsonPath);
  MapConstData map;
  At(jsonPath, [&] { json_record::Read(Json::Parse(text), map); });
}

void MapBattleEditor::DrawGizmos(Gizmos& gizmos) {
  // All five sizes must be positive before anything else runs, because Columns, Rows, DrawGrid and
  // BuildMap divide by them.
  if (std::min({mapWidth, mapHeight, gridSize, bigGridWidth, bigGridHeight}) <= 0) return;
  // The product is taken in 64 bits so that it cannot overflow an int. Counting at least one
  // column and one row also bounds a map that has none of one but very many of the other, as
  // DrawGrid still loops over those.
  if (int64_t{std::max(Columns(), 1)} * std::max(Rows(), 1) > kMaxCells) {
    throw OverflowError(fmt::format("the map \"{}\" has more than {} cells", Name(), kMaxCells));
  }
  gizmos.matrix = GetTransform().LocalToWorld();
  DrawGrid(gizmos);
  MapConstData map = BuildMap();
  if (showIdx) DrawIndices(gizmos, map);
  MarkStarts(gizmos, map, initPosOwn, kBlue);
  MarkStarts(gizmos, map, initPosEnemy, kRed);
  // The flag is cleared before saving, so a save that fails is not tried again on the next draw.
  if (std::exchange(saveData, false)) LogErrors([&] { Save(std::move(map)); });
}

void MapBattleEditor::DrawGrid(Gizmos& gizmos) const {
  const auto draw = [&](int cells, int bigCell, Vector3 step, Vector3 length) {
    // There is one more line than there are cells, to close the far side. Lines on a big cell's
    // border are red.
    for (int i = 0; i <= cells; ++i) {
      const Vector3 start = gizmosPos + step * static_cast<float>(i);
      gizmos.color = i % bigCell == 0 ? kRed : kGreen;
      gizmos.DrawLine(start, start + length);
    }
  };
  draw(Columns(), bigGridWidth, {gridSize, 0, 0}, {0, 0, mapHeight});
  draw(Rows(), bigGridHeight, {0, 0, gridSize}, {mapWidth, 0, 0});
}

void MapBattleEditor::DrawIndices(Gizmos& gizmos, const MapConstData& map) const {
  for (const auto& big : map.bigGridInfo) {
    // The middle child is the centre cell when both sides are odd: of 3 by 3 cells it is child 4.
    const Vector3 center = map.gridInfo[big->childsIdx[big->childsIdx.size() / 2]]->realPos + map.battlePos;
    gizmos.DrawIcon(center, fmt::format("{}.png", big->bigIdx % 10));
    gizmos.DrawIcon(center - Vector3(2, 0, 0), fmt::format("{}.png", big->bigIdx / 10));
  }
}

MapConstData MapBattleEditor::BuildMap() const {
  // The values are matched to the members by position, so this list must follow the order of
  // declaration in MapConstData.
  MapConstData map{mapWidth, mapHeight, gridSize, gizmosPos, GetTransform().LocalPosition(), initPosOwn, initPosEnemy};
  map.skillTestMode = skillTestMode;
  // Whole division leaves out big cells that do not fit. With 10 columns and big cells 3 wide
  // there are 3 big columns, and the cells of column 9 keep the bigGridIdx of 0 they were made
  // with.
  const int columns = Columns(), bigColumns = columns / bigGridWidth, bigRows = Rows() / bigGridHeight;
  for (int cell = 0; cell < Rows() * columns; ++cell) {
    const Vector3 place(cell % columns, 0, cell / columns);
    map.gridInfo.push_back(std::make_shared<GridInfo>(cell, 0, place, GetRealPos(place)));
  }
  for (int index = 0; index < bigRows * bigColumns; ++index) {
    BigGridInfo& big = *map.bigGridInfo.emplace_back(std::make_shared<BigGridInfo>(index));
    // With 6 columns and big cells 3 wide and 2 high, index 3 has its corner at 1 * 2 * 6 + 1 * 3
    // = 15. Its child 4 is then 15 + 6 + 1 = 22, which is column 4 of row 3.
    const int corner = index / bigColumns * bigGridHeight * columns + index % bigColumns * bigGridWidth;
    for (int child = 0; child < bigGridWidth * bigGridHeight; ++child) {
      const int cell = corner + child / bigGridWidth * columns + child % bigGridWidth;
      big.childsIdx.push_back(cell);
      map.gridInfo[cell]->bigGridIdx = index;
    }
  }
  return map;
}

CameraConst MapBattleEditor::BuildCamera() const {
  if (!fightCamera) throw MissingArgumentError("the map has no fightCamera");
  const FightCameraNew& source = *fightCamera;
  CameraConst camera{.beginStayTime = source.stay,
                     .threeToTwoTime = source.C3ToC2,
                     .stayTime = source.animStay,
                     .twoToOneTime = source.C2ToC1};
  // Reads the anchors themselves, since the source's _pos and _angle are filled on its first
  // frame. The three lists grow together, so one index means the same anchor in each.
  for (const Ref<Transform>& anchor : source._trans) {
    const Ref<Camera> lens = anchor->GetComponent<Camera>();
    if (!lens) throw MissingArgumentError(fmt::format("the anchor \"{}\" has no camera", anchor->Name()));
    camera.camPos.push_back(anchor->LocalPosition());
    camera.camAngle.push_back(anchor->LocalEulerAngles());
    camera.fieldOfView.push_back(lens->fieldOfView);
  }
  return camera;
}

std::optional<std::string> MapBattleEditor::MapName() const {
  const int chosen = mapName_yewai + mapName_shamo + mapName_xuedi;
  if (chosen == 1)
    return mapName_yewai ? "fightMapConstYeWai" : mapName_shamo ? "fightMapConstShaMo" : "fightMapConstXueDi";
  Log::Write(LogType::Error, chosen > 1 ? "只能选择一个  地图名字--------------->" : "请选择 地图名字--------------->");
  return std::nullopt;
}

void MapBattleEditor::Save(MapConstData map) const {
  const std::optional<std::string> name = MapName();
  if (!name) return;
  // Built before the file is written, so a missing camera raises while the old export is still in
  // place.
  map.camConst = std::make_shared<CameraConst>(BuildCamera());
  const std::string path = std::filesystem::absolute("scripts/fight/" + *name + ".lua").string();
  WriteFileSafely(path, ConverJsonToLua(json_record::Write(map).Dump(true)));
  Log::Info("保存成功！！！！！！！{}", path);
}

// The record holds no texts, so its punctuation is all that differs from a Lua table's.
std::string MapBattleEditor::ConverJsonToLua(std::string json) {
  Log::Info("{}", json);
  constexpr std::pair<char, char> kSwaps[] = {{'[', '{'}, {']', '}'}, {':', '='}, {'"', ' '}};
  // For example, {"gridSize":2,"initPosOwn":[0,3]} becomes { gridSize =2, initPosOwn ={0,3}}.
  for (const auto& [from, to] : kSwaps) std::ranges::replace(json, from, to);
  return "return" + json;
}

}  // namespace quorlen
