// The host's lists, maps and events inside scripts.

#include <fmt/core.h>

#include <new>

#include "platform/script/runtime.h"

namespace quorlen::script {
namespace {

// The userdata block behind a script's list, map or event. The container is kept alive by `owned`,
// or lies inside the object boxed at `owner`, or belongs to a static when both are empty.
struct View {
  static inline const char kTag = 0;

  // Raises when what holds the container is gone.
  void* Container() const {
    if (!owned) RequireMainThread();
    // A destroyed owner has no address. A different address means that the box no longer stands
    // for the object that the container was taken from.
    const bool ownerGone = owner && (!owner->Address() || owner->instance.address != ownerAddress);
    if (!container || ownerGone) throw InvalidOperationError("the object that this belongs to has been destroyed");
    return container;
  }

  const void* tag = &kTag;
  const ViewKind* kind;
  void* container;
  std::shared_ptr<void> owned;
  Box* owner = nullptr;  // kept by the view's user value
  const void* ownerAddress = nullptr;
  const ScriptMember* field = nullptr;  // whose view this is, for errors
};

View& ReadView(lua_State* L, int index) {
  View* view = UserdataAt<View>(L, index);
  if (!view) ThrowExpected(L, index, "a list, a map or an event");
  return *view;
}

size_t Size(const View& view) {
  if (!view.kind->size) throw InvalidOperationError("an event has no elements");
  return view.kind->size(view.Container());
}

size_t ReadPosition(lua_State* L, const View& view) {
  const int64_t position = ReadInteger(L, 2, INT64_MIN, INT64_MAX);
  // For a list of 3, positions 0 to 2 pass; 3 and -1 raise.
  if (position < 0 || static_cast<size_t>(position) >= Size(view)) {
    throw OutOfRangeError(fmt::format("index {} is outside a list of {}, which starts at 0", position, Size(view)));
  }
  return position;
}

// Errors of a field's view name that field.
template <ScriptMember::Body body>
int OfField(lua_State* L) {
  // The first argument can be anything that a script passes, so this lookup does not raise. The
  // body's own `ReadView` reports a wrong one inside the guard.
  const View* view = UserdataAt<View>(L, 1);
  return view && view->field ? RunMember(L, *view->field, body) : RunGuarded(L, body);
}

template <auto operation>
int ChangeHandlers(lua_State* L) {
  const View& view = ReadView(L, 1);
  // `add` marks an event, for removal too, so a kind that sets it must also set `remove`.
  if (!view.kind->add) ThrowExpected(L, 1, "an event");
  (view.kind->*operation)(L, view.Container());
  return 0;
}

int Index(lua_State* L) {
  const View& view = ReadView(L, 1);
  if (view.kind->pushAt) {
    // A name looked up on a list gives nil instead of an error about positions.
    if (lua_type(L, 2) == LUA_TSTRING) return 0;
    view.kind->pushAt(L, view.Container(), ReadPosition(L, view));
  } else if (view.kind->pushByKey) {
    view.kind->pushByKey(L, view.Container());
  } else if (const std::string_view name = ReadString(L, 2); name == "Add") {
    // The function is not bound to the view. It expects the view at 1 and the handler at 2, as
    // `event:Add(handler)` passes them.
    lua_pushcfunction(L, OfField<ChangeHandlers<&ViewKind::add>>);
  } else if (name == "Remove") {
    lua_pushcfunction(L, OfField<ChangeHandlers<&ViewKind::remove>>);
  } else {
    return 0;
  }
  return 1;
}

int Assign(lua_State* L) {
  const View& view = ReadView(L, 1);
  if (view.kind->setByKey) {
    view.kind->setByKey(L, view.Container());
  } else {
    // Position and size are checked first, so assigning one past the end raises rather than
    // appends, and an event fails in `Size` before `setAt` is reached.
    const size_t position = ReadPosition(L, view);
    view.kind->setAt(L, view.Container(), position);
  }
  return 0;
}

int Length(lua_State* L) {
  lua_pushinteger(L, static_cast<lua_Integer>(Size(ReadView(L, 1))));
  return 1;
}

// Upvalues: the view, the list to walk (the view itself, or a map's keys) and the position. A key that the map lost
// while it was walked is passed over.
int Next(lua_State* L) {
  const View& walked = ReadView(L, lua_upvalueindex(2));
  const bool isList = lua_rawequal(L, lua_upvalueindex(1), lua_upvalueindex(2));
  for (;;) {
    // Drops the loop's arguments and, on later rounds, the key that was passed over, so that the
    // next key lands at 1.
    lua_settop(L, 0);
    const lua_Integer position = lua_tointeger(L, lua_upvalueindex(3));
    // The size is read afresh at each step, so a list that shrinks during the walk just ends it
    // sooner.
    if (static_cast<size_t>(position) >= Size(walked)) return 0;
    lua_pushinteger(L, position + 1);
    // Stored before the element is read, so a key that is passed over is not tried again.
    lua_replace(L, lua_upvalueindex(3));
    isList ? lua_pushinteger(L, position) : walked.kind->pushAt(L, walked.Container(), position);
    lua_pushvalue(L, 1);
    // The lookup consumes the copy and leaves key and value as the two results. With keys a, b, c
    // and b removed meanwhile, b gives nil and the loop goes on to c. A list's nil element is
    // still returned, since its position keeps the loop going.
    if (lua_gettable(L, lua_upvalueindex(1)) != LUA_TNIL || isList) return 2;
  }
}

int Pairs(lua_State* L) {
  const View& view = ReadView(L, 1);
  lua_settop(L, 1);
  // What `pushKeys` pushes must itself be a view with `pushAt`, because `Next` walks it by
  // position.
  view.kind->pushKeys ? view.kind->pushKeys(L, view.Container()) : lua_pushvalue(L, 1);
  lua_pushinteger(L, 0);
  // Takes the three values off the stack as upvalues 1 to 3, in the order that `Next` expects.
  lua_pushcclosure(L, Guarded<Next>, 3);
  return 1;
}

int Finalize(lua_State* L) {
  if (View* view = UserdataAt<View>(L, 1)) {
    // Another finalizer can still reach this view. With no container it raises instead of using
    // one that may be gone.
    view->container = nullptr;
    // Lua frees the block without running a destructor, so the share must be given up here.
    view->owned.reset();
  }
  return 0;
}

View& PushNewView(lua_State* L, const ViewKind& kind, void* container) {
  luaL_checkstack(L, 4, nullptr);
  View& view = *new (lua_newuserdatauv(L, sizeof(View), 1)) View{.kind = &kind, .container = container};
  // True only the first time in a Lua state; later views get the same metatable from the registry.
  if (luaL_newmetatable(L, "view")) {
    const luaL_Reg functions[] = {{"__index", OfField<Index>}, {"__newindex", OfField<Assign>},
                                  {"__len", OfField<Length>},  {"__pairs", OfField<Pairs>},
                                  {"__gc", Finalize},          {}};
    luaL_setfuncs(L, functions, 0);
    SealMetatable(L, "view");
  }
  // Comes after the functions are set, because Lua marks an object for finalization only if `__gc`
  // is already in the metatable.
  lua_setmetatable(L, -2);
  return view;
}

}  // namespace

void PushView(lua_State* L, const ViewKind& kind, std::shared_ptr<void> container) {
  View& view = PushNewView(L, kind, container.get());
  // Moved in once the metatable is in place, so `Finalize` is sure to release it.
  view.owned = std::move(container);
}

void PushFieldView(lua_State* L, const ViewKind& kind, void* container, int owner) {
  // A property's body runs with its member on top.
  const auto* field = static_cast<const ScriptMember*>(lua_islightuserdata(L, -1) ? lua_touserdata(L, -1) : nullptr);
  View& view = PushNewView(L, kind, container);
  view.field = field;
  if (owner == 0) return;
  view.owner = BoxAt(L, owner);
  view.ownerAddress = view.owner->instance.address;
  lua_pushvalue(L, owner);
  // The user value keeps the owner's box from being collected, so the raw `owner` pointer stays
  // valid as long as the view can be used.
  lua_setiuservalue(L, -2, 1);
}

bool IsView(lua_State* L, int index) { return UserdataAt<View>(L, index) != nullptr; }

void* ViewedContainer(lua_State* L, int index, const ViewKind& kind) {
  const View* view = UserdataAt<View>(L, index);
  // Kinds are compared by address, so one container type must use the same `ViewKind` object
  // throughout. A matching view whose owner is gone raises rather than gives null.
  return view && view->kind == &kind ? view->Container() : nullptr;
}

bool IsSequence(lua_State* L, int index) {
  const View* view = UserdataAt<View>(L, index);
  return view ? view->kind->pushAt != nullptr : lua_istable(L, index);
}

size_t SequenceLength(lua_State* L, int index) {
  if (!IsSequence(L, index)) ThrowExpected(L, index, "a list");
  if (!lua_istable(L, index)) return Size(ReadView(L, index));
  // A table with holes can claim any length.
  constexpr size_t kMaxLength = 1 << 24;
  // The raw length ignores `__len`, so no script code runs here. The limit is 16,777,216 elements.
  const size_t length = lua_rawlen(L, index);
  if (length > kMaxLength) throw StackError(index, "the list is too long");
  return length;
}

void PushElement(lua_State* L, int index, size_t position) {
  luaL_checkstack(L, 8, nullptr);
  // Positions start at 0 and Lua's sequences at 1, so position 0 reads entry 1.
  if (lua_istable(L, index)) return void(lua_rawgeti(L, index, static_cast<lua_Integer>(position) + 1));
  const View& view = ReadView(L, index);
  // The size is checked again because the list may have shrunk since the caller asked for its
  // length; a lost element reads as nil.
  position < Size(view) ? view.kind->pushAt(L, view.Container(), position) : lua_pushnil(L);
}

}  // namespace quorlen::script
