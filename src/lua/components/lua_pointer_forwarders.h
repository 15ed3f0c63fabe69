#pragma once

#include <array>
#include <string>

#include "lua/components/lua_behaviour.h"
#include "lua/host/lua_service.h"
#include "platform/toolkit/event_handlers.h"

// Components that pass pointer events on to named script functions. A forwarder is one family of events, which says
// what it hears, joined to one of two ways of getting its script table. A function that the table lacks is skipped.
namespace quorlen {

class PointerEvents : public Behaviour,
                      public IPointerClickHandler,
                      public IPointerDownHandler,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerUpHandler {
 public:
  static constexpr std::array kFunctionNames{"onPointerClick", "onPointerDown", "onPointerEnter", "onPointerExit",
                                             "onPointerUp"};

  void OnPointerClick(PointerEventData& data) final { Forward(0, data); }
  void OnPointerDown(PointerEventData& data) final { Forward(1, data); }
  void OnPointerEnter(PointerEventData& data) final { Forward(2, data); }
  void OnPointerExit(PointerEventData& data) final { Forward(3, data); }
  void OnPointerUp(PointerEventData& data) final { Forward(4, data); }

 private:
  // `event` is a position in `kFunctionNames`.
  virtual void Forward(size_t event, PointerEventData& data) = 0;
};

class DragEvents : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  static constexpr std::array kFunctionNames{"onMouseDragStart", "onMouseDrag", "onMouseDragEnd"};

  void OnBeginDrag(PointerEventData& data) final { Forward(0, data); }
  void OnDrag(PointerEventData& data) final { Forward(1, data); }
  void OnEndDrag(PointerEventData& data) final { Forward(2, data); }

 private:
  virtual void Forward(size_t event, PointerEventData& data) = 0;
};

// Reads its functions at its wake-up from the table of a script object, which it wakes first.
template <class Events>
class ScriptObjectForwarder : public Events {
 public:
  Ref<LuaBehaviour> _lua;

 protected:
  void Created() override {
    const ScriptTable table = _lua->AwakeTable();
    _vmEnd = LuaService::OnUninitBefore.Subscribe([this] { Uninit(); });
    for (size_t i = 0; i < _functions.size(); ++i) _functions[i] = table.Get<Function>(Events::kFunctionNames[i]);
  }
  void Destroyed() override { Uninit(); }

 private:
  using Function = Callback<void(PointerEventData&)>;

  void Forward(size_t event, PointerEventData& data) override {
    if (_functions[event]) _functions[event](data);
  }
  void Uninit() {
    _vmEnd.Reset();
    _functions = {};
  }

  std::array<Function, Events::kFunctionNames.size()> _functions;
  Subscription _vmEnd;
};

// Is given its table by its owner, usually a window. Its functions take `Args`.
template <class Events, class... Args>
class OwnedForwarder : public Events, public ILuaInitHandler {
 public:
  void OnInit(const ScriptTable& table) override {
    OnUninit();
    _table = table;
    if (!table) return Log::Error("_table is null");
    if (!CanForward()) return;
    for (size_t i = 0; i < _functions.size(); ++i) {
      _functions[i] = table.Get<Function>(functionNames[i].empty() ? Events::kFunctionNames[i] : functionNames[i]);
    }
  }
  void OnUninit() override {
    _table = nullptr;
    _functions = {};
  }

  // Where one is not empty it replaces the default name. Files know each by that default.
  std::array<std::string, Events::kFunctionNames.size()> functionNames;

 protected:
  using Function = Callback<void(Args...)>;

  virtual bool CanForward() { return true; }
  void Call(size_t event, Args... args) const {
    if (_functions[event]) _functions[event](args...);
  }
  void Destroyed() override { OnUninit(); }

 private:
  ScriptTable _table;
  std::array<Function, Events::kFunctionNames.size()> _functions;
};

template <class Forwarder, size_t event>
struct FunctionName {
  static const std::string& Get(Forwarder& self) { return self.functionNames[event]; }
  static void Set(Forwarder& self, std::string name) { self.functionNames[event] = std::move(name); }
};

// Describes an `OwnedForwarder`'s function names.
template <class Forwarder, size_t event = 0>
void DescribeFunctionNames(Type<Forwarder> type) {
  using Name = FunctionName<Forwarder, event>;
  type.template Field<&Name::Get, &Name::Set>(Forwarder::kFunctionNames[event]);
  if constexpr (event + 1 < Forwarder::kFunctionNames.size()) DescribeFunctionNames<Forwarder, event + 1>(type);
}

class LuaBehaviourMouseClickHandler : public ScriptObjectForwarder<PointerEvents> {};

class LuaBehaviourMouseDragHandler : public ScriptObjectForwarder<DragEvents> {};

class LuaMousePointClickHandler : public OwnedForwarder<PointerEvents, PointerEventData&> {
  void Forward(size_t event, PointerEventData& data) override { Call(event, data); }
};

class LuaMouseDragHandler : public OwnedForwarder<DragEvents, PointerEventData&> {
  void Forward(size_t event, PointerEventData& data) override { Call(event, data); }
};

}  // namespace quorlen
