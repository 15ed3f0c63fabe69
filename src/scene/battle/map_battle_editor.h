#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/editing/gizmos.h"
#include "scene/battle/fight_cameras.h"
#include "scene/battle/map_const_data.h"

namespace quorlen {

// The battle map tool. In the editing view it draws the map's cells and, when `saveData` is set, exports them as a Lua
// file in scripts/fight below the working folder.
class MapBattleEditor : public Behaviour, public IGizmoSource {
 public:
  static constexpr int kMaxCells = 1 << 16;

  MapBattleEditor();

  // The centre of the cell in column `pos.x` and row `pos.z`.
  Vector3 GetRealPos(Vector3 pos) const;
  // Checks that the file at `jsonPath` holds a map, and keeps nothing.
  void ReadJson() const;

  void DrawGizmos(Gizmos& gizmos) override;

  int mapWidth = 0, mapHeight = 0, gridSize = 0;  // world units
  int bigGridWidth = 0, bigGridHeight = 0;        // cells
  Vector3 gizmosPos{0};                           // the grid's corner
  std::vector<int> initPosOwn, initPosEnemy;      // the big cells where each side starts
  Ref<FightCameraNew> fightCamera;
  // Which map this is. A save needs exactly one.
  bool mapName_yewai = false, mapName_shamo = false, mapName_xuedi = false;
  bool saveData = false;
  bool showIdx = false;
  bool skillTestMode = false;
  std::vector<int> initGridIdx;  // for the scripts alone
  std::string jsonPath;

 private:
  static std::string ConverJsonToLua(std::string json);

  int Columns() const { return mapWidth / gridSize; }
  int Rows() const { return mapHeight / gridSize; }
  MapConstData BuildMap() const;
  CameraConst BuildCamera() const;
  void DrawGrid(Gizmos& gizmos) const;
  void DrawIndices(Gizmos& gizmos, const MapConstData& map) const;
  std::optional<std::string> MapName() const;
  void Save(MapConstData map) const;
};

}  // namespace quorlen
