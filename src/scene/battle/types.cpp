#include "core/thread/thread_utilitys.h"
#include "platform/reflect/type.h"
#include "scene/battle/fight_tool.h"
#include "scene/battle/thread_for_fight.h"
#include "scene/battle/thread_list.h"

namespace quorlen {
namespace {

// A view of a stored line-up or row itself, which any thread may use.
template <class List>
struct MarshalStored {
  static auto& At(void* list, size_t position) { return (*static_cast<List*>(list))[position]; }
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
      throw InvalidOperationError("a line-up's rows cannot be replaced");
    }
  }
  static void Push(lua_State* L, List& list) {
    static constexpr script::ViewKind kView{[](void* self) { return static_cast<List*>(self)->size(); }, PushAt, SetAt};
    script::PushView(L, kView, std::shared_ptr<void>(std::shared_ptr<void>(), &list));
  }
};

}  // namespace

template <>
struct script::Marshal<LineData::Lineup> : MarshalStored<LineData::Lineup> {};

namespace {

void GoLua(ThreadList& list, const Value& svrDataTable, const ThreadForFight::Completion&, const Value& parma) {
  list.GoLua(ThreadList::TextOrNil(svrDataTable), PlainData(parma));
}

// A chunk that returns nothing gives nil.
template <auto run, class... Args>
std::optional<std::vector<Value>> RunChunk(ThreadList& list, Args... args) {
  std::vector<Value> results = (list.*run)(args...);
  return results.empty() ? std::nullopt : std::optional(std::move(results));
}

auto LoaderScript(ThreadList& list, const std::string& filePath) {
  const ScriptBytes script = list.CustomLoader(filePath);
  return std::pair(script != nullptr, script);
}

const TypeModule kRuleTypes([](Types& types) {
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

  types.Add<ThreadForFight>("ThreadForFight")
      .Property<&ThreadForFight::LuaStartName>("LuaStartName")
      .Property<&ThreadForFight::LuaPath>("LuaPath")
      .Method<&ThreadForFight::InitLua>("InitLua")
      .Method<&ThreadUtilitys::AsyncActionLight>("AsyncActionLight")
      .AnyThread()
      .Method<&ThreadForFight::TestTable>("TestTable");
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
