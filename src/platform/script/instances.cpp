// Host objects inside scripts: their userdata, their metatables, and the table that keeps one Lua value per object.

#include <fmt/core.h>

#include <cstring>
#include <new>

#include "platform/script/runtime.h"

namespace quorlen::script {
namespace {

void PushMetatable(lua_State* L, const ScriptClass& type);

// Brings the box at `index` up to date when another object has succeeded its own. Returns whether one had.
bool FollowSuccessor(lua_State* L, int index, Box& box) {
  if (!MainThread::IsCurrent() || !box.Address()) return false;
  lua_getmetatable(L, index);
  PushMetatable(L, *box.instance.type);
  // Metatables are compared, not types, because an earlier read may have updated the box and left
  // the old metatable on the userdata. That works because PushMetatable keeps one metatable per
  // class.
  const bool changed = !lua_rawequal(L, -1, -2);
  lua_setmetatable(L, index);
  lua_pop(L, 1);
  return changed;
}

// Pushes what the member table in the first upvalue has under the key at 2.
int LookUp(lua_State* L) {
  lua_pushvalue(L, 2);
  return lua_rawget(L, lua_upvalueindex(1));
}

const ScriptMember& PropertyOnTop(lua_State* L) { return *static_cast<const ScriptMember*>(lua_touserdata(L, -1)); }

[[gnu::cold]] int IndexOther(lua_State* L) {
  lua_settop(L, 2);
  Box* box = BoxAt(L, 1);
  if (!box) return 0;
  // The retry goes through the new metatable. Unless the object is succeeded once more, the second
  // arrival finds a match and goes on to the indexer.
  if (FollowSuccessor(L, 1, *box)) return lua_gettable(L, 1), 1;
  const ScriptMember* indexer = box->instance.type->FindMember(ScriptClass::kGetIndexed);
  return indexer ? std::max(TryOverloads(L, *indexer), 0) : 0;
}

int Index(lua_State* L) {
  const int kind = LookUp(L);
  if (kind == LUA_TNIL) return IndexOther(L);
  if (kind != LUA_TLIGHTUSERDATA) return 1;
  const ScriptMember& property = PropertyOnTop(L);
  return RunMember(L, property, property.get);
}

[[gnu::cold]] int AssignOther(lua_State* L) {
  const bool isMember = !lua_isnil(L, -1);
  lua_settop(L, 3);
  Box* box = BoxAt(L, 1);
  if (!box) return 0;
  if (FollowSuccessor(L, 1, *box)) return lua_settable(L, 1), 0;
  const ScriptClass& type = *box->instance.type;
  const ScriptMember* indexer = type.FindMember(ScriptClass::kSetIndexed);
  // An indexer gets only keys that name no member, so writing to a property without a setter
  // raises instead of landing in the indexer.
  if (indexer && !isMember) return CallOverloads(L, *indexer), 0;
  return luaL_error(L, "%s.%s %s", type.name.c_str(), luaL_tolstring(L, 2, nullptr),
                    isMember ? "cannot be assigned" : "does not exist");
}

int Assign(lua_State* L) {
  if (LookUp(L) != LUA_TLIGHTUSERDATA) return AssignOther(L);
  const ScriptMember& property = PropertyOnTop(L);
  // A property without a setter is still on top of the stack here, which AssignOther takes as the
  // sign that the member exists.
  return property.set ? RunMember(L, property, property.set) : AssignOther(L);
}

int Finalize(lua_State* L) {
  Box* box = BoxAt(L, 1);
  if (!box) return 0;
  // Keeps the type but no address, so that another finalizer that still reaches this object gets
  // the "has been destroyed" error from ReadAddress, which needs the type's name.
  Instance instance = std::exchange(box->instance, Instance{box->instance.type});
  box->engineObject = nullptr;
  // The collector runs on whichever thread uses the VM, so the owner is handed over unless the
  // type allows any thread. In that case it goes with the local `instance` at the return.
  if (!instance.type->anyThread) ReleaseOnMainThread(std::move(instance.owner));
  return 0;
}

int ToText(lua_State* L) {
  const Box* box = BoxAt(L, 1);
  if (!box) ThrowExpected(L, 1, "a host object");
  PushString(L, TextOf(box->instance));
  return 1;
}

// Values of two classes are unequal, not an error.
int Equal(lua_State* L) {
  const auto& member = *static_cast<const ScriptMember*>(lua_touserdata(L, lua_upvalueindex(1)));
  return std::max(TryOverloads(L, member), 0);
}

// Leaves the metatable on the stack. During the work the member table lies one slot above it, at
// `metatable + 1`. Names that start with "__" go into the first table, the rest into the second.
void BuildMetatable(lua_State* L, const ScriptClass& type) {
  luaL_checkstack(L, 8, nullptr);
  lua_newtable(L);
  const int metatable = lua_gettop(L);
  lua_pushcfunction(L, Guarded<ToText>);
  lua_setfield(L, metatable, "__tostring");
  lua_newtable(L);
  ForEachMember(type, [&](const ScriptMember& member) {
    if (member.name == "__eq") {
      lua_pushlightuserdata(L, const_cast<ScriptMember*>(&member));
      lua_pushcclosure(L, Equal, 1);
    } else {
      PushMember(L, member);
    }
    if (member.name == "ToString") {
      lua_pushvalue(L, -1);
      lua_setfield(L, metatable, "__tostring");
    }
    lua_setfield(L, member.name.starts_with("__") ? metatable : metatable + 1, member.name.c_str());
  });
  const luaL_Reg accessors[] = {{"__index", Index}, {"__newindex", Assign}, {}};
  // Pops the member table and makes it the shared upvalue that LookUp reads. Coming after the
  // members, the two accessors replace a member of the same name.
  luaL_setfuncs(L, accessors, 1);
  // Has to be in place before the metatable is set on a box, as Lua marks an object for
  // finalization at that moment. Inline values own nothing that needs releasing.
  if (type.inlineSize == 0) {
    lua_pushcfunction(L, Finalize);
    lua_setfield(L, metatable, "__gc");
  }
  SealMetatable(L, type.name.c_str());
}

void PushMetatable(lua_State* L, const ScriptClass& type) {
  // The registry key is the class's address, so a class must stay where it is while the VM is
  // open.
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &type) != LUA_TNIL) return;
  lua_pop(L, 1);
  BuildMetatable(L, type);
  lua_pushvalue(L, -1);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &type);
}

Box& PushBox(lua_State* L, const ScriptClass& type) {
  // Box and inline bytes are one allocation, which Lua frees without running a destructor, so what
  // a box owns has to leave through Finalize.
  Box& box = *new (lua_newuserdatauv(L, sizeof(Box) + type.inlineSize, 0)) Box{.instance = {&type}};
  PushMetatable(L, type);
  lua_setmetatable(L, -2);
  return box;
}

[[gnu::cold]] void* ReadAddressSlowly(lua_State* L, int index, const ScriptClass* type) {
  if (type->fromTable && lua_istable(L, index)) {
    PushInstance(L, type->fromTable(ScriptTable(L, index)));
    // The converted object takes the table's slot, which keeps it alive while the returned address
    // is in use.
    lua_replace(L, index);
  }
  Box* box = BoxAt(L, index);
  if (box && box->engineObject) RequireMainThread();
  if (box && !box->Address())
    throw StackError(index, fmt::format("the {} has been destroyed", box->instance.type->name));
  void* address = box ? box->instance.type->Cast(box->instance.address, type) : nullptr;
  if (!address) ThrowExpected(L, index, type->name);
  return address;
}

}  // namespace

// Asks the reference again on each call for an engine object. If it now leads to another object,
// the box takes over that one's class and address, so a script's old variable goes on working.
// Null once the object is destroyed.
void* Box::Address() {
  if (!engineObject) return instance.address;
  Object* current = instance.object.Get();
  if (current && current != engineObject) {
    const Instance successor = InstanceAt(*current);
    instance.type = successor.type;
    instance.address = successor.address;
    engineObject = current;
  }
  return current ? instance.address : nullptr;
}

std::string TextOf(const Instance& instance) {
  if (!instance.object.Identity() || !MainThread::IsCurrent()) return instance.type->fullName;
  return fmt::format("{} ({})", instance.object ? instance.object->Name() : "destroyed", instance.type->name);
}

bool IsInstance(lua_State* L, int index, const ScriptClass* type) {
  Box* box = BoxAt(L, index);
  if (!box) return type && type->fromTable && lua_istable(L, index);
  if (MainThread::IsCurrent()) box->Address();
  return box->instance.type->IsA(type);
}

void* ReadAddress(lua_State* L, int index, const ScriptClass* type) {
  const Box* box = BoxAt(L, index);
  // The quick way is for plain objects and for engine objects that are unchanged, on the main
  // thread. The rest goes to ReadAddressSlowly, which converts, follows a successor or raises.
  if (box && (!box->engineObject || (MainThread::IsCurrent() && box->engineObject == box->instance.object.Get()))) {
    const Instance& instance = box->instance;
    void* address =
        instance.type == type || !instance.address ? instance.address : instance.type->Cast(instance.address, type);
    if (address) return address;
  }
  return ReadAddressSlowly(L, index, type);
}

// Needs a box at `index`, so ReadAddress has to succeed first. That call also puts a box where a
// convertible table was.
std::shared_ptr<void> ReadOwner(lua_State* L, int index) {
  const std::shared_ptr<void>& owner = BoxAt(L, index)->instance.owner;
  if (!owner) ThrowExpected(L, index, "a plain object");
  return owner;
}

bool PushKnownObject(lua_State* L, const void* identity) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, VmState::Of(L).knownObjects);
  const bool known = lua_rawgetp(L, -1, identity) != LUA_TNIL;
  // When known, the value takes the slot of the lookup table and the stack grows by one. Otherwise
  // the table and the nil both go and the stack is as before.
  known ? lua_replace(L, -2) : lua_pop(L, 2);
  return known;
}

void PushInstance(lua_State* L, const Instance& given) {
  // Making the userdata may run finalizers, which may change whatever `given` is a part of.
  Instance instance = given;
  if (instance.type->inlineSize != 0) return PushMathValue(L, instance.type, instance.address);
  luaL_checkstack(L, 4, nullptr);
  const bool isEngineObject = instance.object.Identity() != nullptr;
  if (isEngineObject) RequireMainThread();
  if (isEngineObject ? !instance.object : !instance.address) return lua_pushnil(L);

  const void* identity = isEngineObject ? instance.object.Identity() : instance.address;
  if (PushKnownObject(L, identity)) {
    // A plain object has the address of its first member.
    if (isEngineObject || BoxAt(L, -1)->instance.type->IsA(instance.type)) return;
    lua_pop(L, 1);
  }
  const Object* engineObject = instance.object.Get();
  // The object's dynamic class wins when it is described, so a reference to a base class still
  // gives scripts the derived members.
  if (engineObject && ScriptClass::Find(typeid(*engineObject))) instance = InstanceOf(instance.object);
  Box& box = PushBox(L, *instance.type);
  box.instance = std::move(instance);
  box.engineObject = engineObject;
  lua_rawgeti(L, LUA_REGISTRYINDEX, VmState::Of(L).knownObjects);
  lua_pushvalue(L, -2);
  // Replaces the entry of a plain object of another class at the same address, if the check above
  // turned one down.
  lua_rawsetp(L, -2, identity);
  lua_pop(L, 1);
}

// A table tells its kind by its last component, so that overloads on 2D and 3D vectors can be told apart.
bool IsMathValue(lua_State* L, int index, const ScriptClass* type, std::span<const char* const> names) {
  if (!lua_istable(L, index)) return IsInstance(L, index, type);
  const auto has = [&](const char* name) {
    lua_pushstring(L, name);
    const bool found = lua_rawget(L, index) != LUA_TNIL;
    lua_pop(L, 1);
    return found;
  };
  if (type == classOf<Color>) return has("r");
  if (type == classOf<Vector2>) return has("x") && !has("z");
  // The table {x=1, y=2, z=3} passes for a Vector3, but not for a Vector2, which refuses a z, nor
  // for a Vector4, which wants a w.
  return has(names.back());
}

void* ReadMathValue(lua_State* L, int index, const ScriptClass* type, std::span<const char* const> names,
                    void* floats) {
  if (!lua_istable(L, index)) {
    // A 2D vector stands for a 3D one with z = 0, and a 3D one for a 2D one without its z.
    const Box* box = BoxAt(L, index);
    const auto isVector = [](const ScriptClass* c) { return c == classOf<Vector2> || c == classOf<Vector3>; };
    if (!box || box->instance.type == type || !isVector(type) || !isVector(box->instance.type)) {
      return ReadAddress(L, index, type);
    }
    // Copies x and y alone. A z in `floats` keeps the zero that the caller put there.
    return std::memcpy(floats, box->instance.address, sizeof(Vector2));
  }
  bool any = false;
  for (size_t i = 0; i < names.size(); ++i) {
    lua_pushstring(L, names[i]);
    const int kind = lua_rawget(L, index);
    if (kind != LUA_TNUMBER && kind != LUA_TNIL) throw StackError(index, fmt::format("{} is not a number", names[i]));
    const float value = static_cast<float>(lua_tonumber(L, -1));
    // Component i goes to byte 4 * i, so the type must be plain floats in the order of `names`. A
    // missing one keeps the caller's zero: {y=2} reads as (0, 2, 0) for a Vector3.
    if (kind == LUA_TNUMBER) std::memcpy(static_cast<char*>(floats) + i * sizeof value, &value, sizeof value);
    any |= kind == LUA_TNUMBER;
    lua_pop(L, 1);
  }
  if (!any) ThrowExpected(L, index, type->name);
  return floats;
}

void PushMathValue(lua_State* L, const ScriptClass* type, const void* value) {
  char bytes[sizeof(Vector4)];
  // Copied before PushBox, whose allocation may run finalizers that change or free what `value`
  // points to. The buffer limits inline types to the size of a Vector4.
  std::memcpy(bytes, value, type->inlineSize);
  Box& box = PushBox(L, *type);
  box.instance.address = std::memcpy(static_cast<void*>(&box + 1), bytes, type->inlineSize);
}

}  // namespace quorlen::script
