/*
 * Registers the battle types with the reflection layer under the names that scripts use, and
 * adapts calls whose native form does not suit a script. `kTypes` at the end drives it: its
 * function runs the helpers for the behaviours and the map tool, then adds the static tools and
 * the thread classes. Small free functions reshape arguments or results for `ThreadList`. Line-ups
 * take a path of their own, as views through which a script reads and writes the stored numbers in
 * place.
 */
#include "core/thread/thread_utilitys.h"
#include "platform/reflect/type.h"
#include "scene/battle/fight_behaviours.h"
#include "scene/battle/fight_hud.h"
#include "scene/battle/fight_tool.h"
#include "scene/battle/map_battle_editor.h"
#include "scene/battle/thread_for_fight.h"
#include "scene/battle/thread_list.h"

namespace quorlen {
namespace {

// A view of a stored line-up or row itself, which any thread may use.
template <class List>
struct MarshalStored {
  static auto& At(void* list, size_t position) { return (*static_cast<List*>(list))[position]; }
  // A row yields its number and a line-up yields a further view of the row, so a script reaches a
  // number in two steps. The position goes straight into `operator[]`, so it must already count
  // from 0 and stay below the size that the view reports.
  static void PushAt(lua_State* L, void* list, size_t position) {
    if constexpr (std::is_same_v<List, LineData::Row>) {
      script::PushInteger(L, At(list, position));
    } else {
      MarshalStored<LineData::Row>::Push(L, At(list, position));
    }
  }
  static void SetAt([[maybe_unused]] lua_State* L, [[maybe_unused]] void* list, [[maybe_unused]] size_t position) {
    if constexpr (std::is_same_v<List, LineData::Row>) {
      At(list, position) = script::Marshal<int>::Read(L, 3);
    } else {
      // Only whole rows are refused: writing a number goes through the row's own view and lands in
      // the branch above.
      throw InvalidOperationError("a line-up's rows cannot be replaced");
    }
  }
  static void Push(lua_State* L, List& list) {
    static constexpr script::ViewKind kView{[](void* self) { return static_cast<List*>(self)->size(); }, PushAt, SetAt};
    // The aliasing constructor over an empty pointer gives a `shared_ptr` that points at `list`
    // but owns nothing and frees nothing. The stored list therefore has to outlive each view of
    // it.
    script::PushView(L, kView, std::shared_ptr<void>(std::shared_ptr<void>(), &list));
  }
};

}  // namespace

// Makes a marshalled `Lineup` a view of the stored one. The specialization has to stand before the
// code that first needs it, the registration of `GetLineup` below. A row needs none, because
// `PushAt` calls `MarshalStored` for it directly.
template <>
struct script::Marshal<LineData::Lineup> : MarshalStored<LineData::Lineup> {};

void FightCamera::Describe(Type<FightCamera>& type) {
  type.Saved<&FightCamera::_minXDown>("_minXDown")
      .Saved<&FightCamera::_maxXUp>("_maxXUp")
      .Saved<&FightCamera::_minZRight>("_minZRight")
      .Saved<&FightCamera::_maxZLeft>("_maxZLeft")
      .Saved<&FightCamera::_speed>("_speed")
      .Field<&FightCamera::isLerp>("isLerp")
      .Field<&FightCamera::_Lerpspeed>("_Lerpspeed")
      .Property<&FightCamera::Max, &FightCamera::SetMax>("Max")
      .Method<&FightCamera::WorldToScreenPoint>("WorldToScreenPoint");
}

void FightSceneController::Describe(Type<FightSceneController>& type) {
  type.Saved<&FightSceneController::_renderers>("_renderers")
      .Saved<&FightSceneController::_luminance>("_luminance")
      .Property<&FightSceneController::Luminance, &FightSceneController::SetLuminance>("Luminance");
}

namespace {

// Takes its arguments in the order of `ThreadForFight::InitLua`, and like it never calls the
// completion. A first argument of "abc" reaches the run as that text, while a table becomes nil.
// The run is over when this returns.
void GoLua(ThreadList& list, const Value& svrDataTable, const ThreadForFight::Completion&, const Value& parma) {
  list.GoLua(ThreadList::TextOrNil(svrDataTable), PlainData(parma));
}

// A chunk that returns nothing gives nil.
template <auto run, class... Args>
std::optional<std::vector<Value>> RunChunk(ThreadList& list, Args... args) {
  // A chunk ending in `return 1, 2` gives a list of two values. The argument types are named at
  // the registration, and `env` is passed here each time, because a member's default arguments do
  // not apply through a pointer.
  std::vector<Value> results = (list.*run)(args...);
  return results.empty() ? std::nullopt : std::optional(std::move(results));
}

// The flag spares a script the test for null: (true, bytes) for a module that some root has,
// (false, null) otherwise.
auto LoaderScript(ThreadList& list, const std::string& filePath) {
  const ScriptBytes script = list.CustomLoader(filePath);
  return std::pair(script != nullptr, script);
}

void DescribeBehaviours(Types& types) {
  types.Add<FightCameraNew, Behaviour>("FightCameraNew")
      .Field<&FightCameraNew::_trans>("_trans")
      .Field<&FightCameraNew::_pos>("_pos")
      .Field<&FightCameraNew::_angle>("_angle")
      .Field<&FightCameraNew::Move1Time>("Move1Time")
      .Field<&FightCameraNew::stay>("stay")
      .Field<&FightCameraNew::animStay>("animStay")
      .Field<&FightCameraNew::C3ToC2>("C3ToC2")
      .Field<&FightCameraNew::C2ToC1>("C2ToC1")
      .Field<&FightCameraNew::PlayAnim1>("PlayAnim1")
      .Field<&FightCameraNew::PlayAnim2>("PlayAnim2");
  types.Add<FightCamera, Behaviour>("FightCamera");
  types.Add<FightSceneController, Behaviour>("FightSceneController");
  types.Add<FightSolMove, Behaviour>("FightSolMove")
      .Method<&FightSolMove::StartMove>("StartMove")
      .Method<&FightSolMove::EndMove>("EndMove");
  types.Add<FightUIFollow, Behaviour>("FightUIFollow")
      .Method<&FightUIFollow::Init>("Init")
      .Method<&FightUIFollow::CalWorldPositionToLocalRect>("CalWorldPositionToLocalRect");
  types.Add<FightLineRenderUpdate, Behaviour>("FightLineRenderUpdate").Method<&FightLineRenderUpdate::Init>("Init");
  types.Add<FightIconCutOut, Behaviour>("FightIconCutOut").Method<&FightIconCutOut::Init>("Init");
  types.Add<FightPassSkiSetActive, Behaviour>("FightPassSkiSetActive");
}

void DescribeMapTool(Types& types) {
  using Tool = MapBattleEditor;
  types.Add<Tool, Behaviour>("MapBattleEditor")
      .Field<&Tool::mapWidth>("mapWidth")
      .Field<&Tool::mapHeight>("mapHeight")
      .Field<&Tool::gridSize>("gridSize")
      .Field<&Tool::bigGridWidth>("bigGridWidth")
      .Field<&Tool::bigGridHeight>("bigGridHeight")
      .Field<&Tool::gizmosPos>("gizmosPos")
      .Field<&Tool::initPosOwn>("initPosOwn")
      .Field<&Tool::initPosEnemy>("initPosEnemy")
      .Field<&Tool::fightCamera>("fightCamera")
      .Field<&Tool::mapName_yewai>("mapName_yewai")
      .Field<&Tool::mapName_shamo>("mapName_shamo")
      .Field<&Tool::mapName_xuedi>("mapName_xuedi")
      .Field<&Tool::saveData>("saveData")
      .Field<&Tool::showIdx>("showIdx")
      .Field<&Tool::skillTestMode>("skillTestMode")
      .Field<&Tool::initGridIdx>("initGridIdx")
      .Field<&Tool::jsonPath>("jsonPath")
      .Method<&Tool::GetRealPos>("GetRealPos")
      .Method<&Tool::ReadJson>("ReadJson");

  types.Add<GridInfo>("GridInfo")
      .Constructor<>()
      .Property<&GridInfo::gridIdx>("gridIdx")
      .Property<&GridInfo::bigGridIdx>("bigGridIdx")
      .Property<&GridInfo::gridPos>("gridPos")
      .Property<&GridInfo::realPos>("realPos");
  types.Add<BigGridInfo>("BigGridInfo")
      .Constructor<>()
      .Property<&BigGridInfo::bigIdx>("bigIdx")
      .Property<&BigGridInfo::childsIdx>("childsIdx");
  types.Add<CameraConst>("CameraConst")
      .Constructor<>()
      .Property<&CameraConst::camPos>("camPos")
      .Property<&CameraConst::camAngle>("camAngle")
      .Property<&CameraConst::fieldOfView>("fieldOfView")
      .Property<&CameraConst::beginStayTime>("beginStayTime")
      .Property<&CameraConst::threeToTwoTime>("threeToTwoTime")
      .Property<&CameraConst::stayTime>("stayTime")
      .Property<&CameraConst::twoToOneTime>("twoToOneTime");
  types.Add<MapConstData>("MapConstData")
      .Constructor<>()
      .Property<&MapConstData::mapWidth>("mapWidth")
      .Property<&MapConstData::mapHeight>("mapHeight")
      .Property<&MapConstData::gridSize>("gridSize")
      .Property<&MapConstData::gizmosPos>("gizmosPos")
      .Property<&MapConstData::battlePos>("battlePos")
      .Property<&MapConstData::initPosOwn>("initPosOwn")
      .Property<&MapConstData::initPosEnemy>("initPosEnemy")
      .Property<&MapConstData::camConst>("camConst")
      .Property<&MapConstData::gridInfo>("gridInfo")
      .Property<&MapConstData::bigGridInfo>("bigGridInfo")
      .Property<&MapConstData::skillTestMode>("skillTestMode");
}

const TypeModule kTypes([](Types& types) {
  DescribeBehaviours(types);
  DescribeMapTool(types);

  // Both names lead to one function, and `FightTool` below repeats the pair, so a change to
  // `FightMovePath::FindPath` shows under four script names.
  types.Add<FightMovePath>("FightMovePath")
      .AnyThread()
      .Method<&FightMovePath::FindPath>("FindPath")
      .Method<&FightMovePath::FindPath>("FindPathArray");
  types.Add<FightTool>("FightTool")
      .AnyThread()
      .Method<&FightMovePath::FindPath>("FindPath")
      .Method<&FightMovePath::FindPath>("FindPathArray")
      .Method<&FightTool::IsInAttRange>("IsInAttRange")
      .Method<&FightTool::Distance>("Distance")
      .Method<&FightTool::FindAttack>("FindAttack")
      .Method<&FightTool::TsetFunc>("TsetFunc");
  types.Add<LineData>("LineData").AnyThread().Method<&LineData::GetLineup>("GetLineup");

  // `AnyThread` opens the chain of the three types above, but here it follows the settings,
  // `InitLua` and `AsyncActionLight`, with `TestTable` alone behind it. Mind on which side of it a
  // new member goes.
  types.Add<ThreadForFight>("ThreadForFight")
      .Property<&ThreadForFight::LuaStartName>("LuaStartName")
      .Property<&ThreadForFight::LuaPath>("LuaPath")
      .Method<&ThreadForFight::InitLua>("InitLua")
      .Method<&ThreadUtilitys::AsyncActionLight>("AsyncActionLight")
      .AnyThread()
      .Method<&ThreadForFight::TestTable>("TestTable");
  // A script's `ThreadList` comes from the default constructor, so its VM is `MainOnly` and has
  // the default name. `DoString` may be called with the text alone: the chunk is then named
  // "chunk" and gets no `env`. `DoFile` has no such defaults here.
  types.Add<ThreadList>("ThreadList")
      .Constructor<>()
      .Method<&GoLua>("GoLua")
      .Method<&ThreadList::OnDispose>("OnDispose")
      .Method<&RunChunk<&ThreadList::DoFile, std::string, ScriptTable>>("DoFile")
      .Method<&RunChunk<&ThreadList::DoString, std::string_view, std::string, ScriptTable>>("DoString",
                                                                                            Defaults("chunk", nullptr))
      .Method<&LoaderScript>("LoaderScript")
      .Method<&ThreadList::CustomLoader>("CustomLoader");
});

}  // namespace
}  // namespace quorlen
