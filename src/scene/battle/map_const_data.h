/*
 * Holds the map as plain records, each of which names its fields one by one to a visitor.
 * MapConstData is the root: it owns the cells, the big cells and the camera data, which refer to
 * each other by index and not by pointer.
 */
#pragma once

#include <memory>
#include <vector>

#include "platform/base/maths.h"

// What the map tool exports for the battle scripts. Cells and big cells are numbered row by row.
namespace quorlen {

struct GridInfo {
  // Equal to the cell's place in MapConstData::gridInfo, as the map tool fills it.
  int gridIdx = 0;
  int bigGridIdx = 0;
  Vector3 gridPos{0};  // column, 0, row
  Vector3 realPos{0};  // of its centre

  // The texts are the names under which the fields are exported, so changing one changes what a
  // reader of the export must look up.
  void VisitFields(auto visit) {
    visit("gridIdx", gridIdx);
    visit("bigGridIdx", bigGridIdx);
    visit("gridPos", gridPos);
    visit("realPos", realPos);
  }
};

struct BigGridInfo {
  int bigIdx = 0;
  // Indices into MapConstData::gridInfo, row by row within the big cell.
  std::vector<int> childsIdx;

  void VisitFields(auto visit) {
    visit("bigIdx", bigIdx);
    visit("childsIdx", childsIdx);
  }
};

// The anchors and the times of a `FightCameraNew`.
struct CameraConst {
  // Parallel to each other and to fieldOfView, with one entry per anchor.
  std::vector<Vector3> camPos, camAngle;
  std::vector<float> fieldOfView;
  float beginStayTime = 0, threeToTwoTime = 0, stayTime = 0, twoToOneTime = 0;

  void VisitFields(auto visit) {
    visit("camPos", camPos);
    visit("camAngle", camAngle);
    visit("fieldOfView", fieldOfView);
    visit("beginStayTime", beginStayTime);
    visit("threeToTwoTime", threeToTwoTime);
    visit("stayTime", stayTime);
    visit("twoToOneTime", twoToOneTime);
  }
};

struct MapConstData {
  int mapWidth = 0, mapHeight = 0, gridSize = 0;
  Vector3 gizmosPos{0}, battlePos{0};
  std::vector<int> initPosOwn, initPosEnemy;
  // Null in a map that is built for drawing; Save fills it before the export.
  std::shared_ptr<CameraConst> camConst;
  std::vector<std::shared_ptr<GridInfo>> gridInfo;
  std::vector<std::shared_ptr<BigGridInfo>> bigGridInfo;
  bool skillTestMode = false;

  void VisitFields(auto visit) {
    visit("mapWidth", mapWidth);
    visit("mapHeight", mapHeight);
    visit("gridSize", gridSize);
    visit("gizmosPos", gizmosPos);
    visit("battlePos", battlePos);
    visit("initPosOwn", initPosOwn);
    visit("initPosEnemy", initPosEnemy);
    visit("camConst", camConst);
    visit("gridInfo", gridInfo);
    visit("bigGridInfo", bigGridInfo);
    visit("skillTestMode", skillTestMode);
  }
};

}  // namespace quorlen
