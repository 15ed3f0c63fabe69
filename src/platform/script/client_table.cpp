// The global `Client`: a table per type, under its full and its short name.

#include "platform/base/text.h"
#include "platform/script/runtime.h"

namespace quorlen::script {
namespace {

// The functions of a type's metatable have two upvalues: the class, and a table of its constants and properties.
// Methods are entries of the type's table itself, so finding one costs no call.
const ScriptClass& OwnClass(lua_State* L) {
  return *static_cast<const ScriptClass*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// Pushes what the type has under the key at 2, and gives that as a static property if it is one.
const ScriptMember* LookUpStatic(lua_State* L) {
  // Whatever is found stays on top of the stack, also when the result is null: `Index` returns it
  // and `Assign` words its error by it.
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(2)) != LUA_TLIGHTUSERDATA) return nullptr;
  const auto* property = static_cast<const ScriptMember*>(lua_touserdata(L, -1));
  return property->isStatic ? property : nullptr;
}

// Runs only for keys that the type's table lacks. A static property is read through its getter, a
// constant is given as it is, and a property of instances gives nil, as there is no object to read
// it from.
int Index(lua_State* L) {
  if (const ScriptMember* property = LookUpStatic(L)) return RunMember(L, *property, property->get);
  return lua_islightuserdata(L, -1) ? 0 : 1;
}

int Assign(lua_State* L) {
  const ScriptMember* property = LookUpStatic(L);
  if (property && property->set) return RunMember(L, *property, property->set);
  // Nil on top means an unknown key. Anything else is a constant, a property of instances or a
  // static property without a setter.
  const char* problem = lua_isnil(L, -1) ? "does not exist" : "cannot be assigned";
  return luaL_error(L, "%s.%s %s", OwnClass(L).name.c_str(), luaL_tolstring(L, 2, nullptr), problem);
}

int Construct(lua_State* L) {
  const ScriptMember* constructor = OwnClass(L).FindMember(ScriptClass::kConstructor);
  if (!constructor) return luaL_error(L, "%s has no constructor", OwnClass(L).name.c_str());
  // `__call` passes the type's table first. Without it the constructor's arguments count from 1,
  // as its overloads expect.
  if (lua_gettop(L) > 0) lua_remove(L, 1);
  return CallOverloads(L, *constructor);
}

int Name(lua_State* L) {
  PushString(L, OwnClass(L).fullName);
  return 1;
}

// Serves the copy that `Pairs` makes. The loop's first call may come without a key, and
// `lua_settop` turns that into the nil that starts a traversal.
int Next(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  lua_settop(L, 2);
  return lua_next(L, 1) ? 2 : 0;
}

// Lists a property as the word "property" or "static property": reading them all could have effects.
int Pairs(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  // Fixes the layout: the type's table at 1, `Next` at 2 and the copy at 3, where `lua_rawset`
  // below expects it. The last two are returned, and the loop walks the copy.
  lua_settop(L, 1);
  lua_pushcfunction(L, Next);
  lua_newtable(L);
  for (const int source : {1, lua_upvalueindex(2)}) {
    for (lua_pushnil(L); lua_next(L, source); lua_pop(L, 1)) {
      const auto* property = lua_islightuserdata(L, -1) ? static_cast<ScriptMember*>(lua_touserdata(L, -1)) : nullptr;
      // `lua_next` needs the original key left in place, so a second one is pushed for the copy.
      lua_pushvalue(L, -2);
      if (property && source != 1) {
        lua_pushstring(L, property->isStatic ? "static property" : "property");
      } else {
        lua_pushvalue(L, -2);
      }
      lua_rawset(L, 3);
    }
  }
  return 2;
}

// Builds the type's table and its metatable. Functions go into the table itself, constants and
// properties into the second upvalue. Inherited members come first, so a type's own member
// replaces a base's of the same name and kind.
void PushNewTypeTable(lua_State* L, const ScriptClass& type) {
  lua_newtable(L);
  const int table = lua_gettop(L);
  lua_newtable(L);
  lua_pushlightuserdata(L, const_cast<ScriptClass*>(&type));
  lua_newtable(L);
  ForEachMember(type, [&](const ScriptMember& member) {
    if (member.name.starts_with("__")) return;
    PushMember(L, member);
    // At this point -2 is the upvalue table, just below the pushed member.
    lua_setfield(L, member.overloads.empty() ? -2 : table, member.name.c_str());
  });
  const luaL_Reg functions[] = {{"__index", Index},   {"__newindex", Assign}, {"__call", Construct},
                                {"__tostring", Name}, {"__pairs", Pairs},     {}};
  // Takes the class and the member table off the stack, leaving the metatable on top.
  luaL_setfuncs(L, functions, 2);
  SealMetatable(L, "type");
  // Set last: an earlier metatable would send new functions to `Assign`, which refuses them.
  lua_setmetatable(L, table);
}

// Puts the type on top under its full name, making the namespaces on the way.
void Publish(lua_State* L, int client, const ScriptClass& type) {
  const int table = lua_gettop(L);
  lua_pushvalue(L, client);
  const std::vector<std::string> path = Split(type.fullName, '.');
  // For "A.B.C" this finds or makes A, then B within it, and puts the type there as C. Each round
  // leaves the table it reached on top. Raw access keeps the metatable of an outer type out of it.
  for (const std::string& name : path) {
    PushString(L, name);
    if (&name == &path.back() || lua_rawget(L, -2) == LUA_TNIL) {
      lua_pop(L, 1);
      &name == &path.back() ? lua_pushvalue(L, table) : lua_newtable(L);
      PushString(L, name);
      lua_pushvalue(L, -2);
      lua_rawset(L, -4);
    }
  }
  lua_settop(L, table);
}

int IsAlive(lua_State* L) {
  Box* box = BoxAt(L, 1);
  // Asked only for engine objects, so other values can be tested on any thread.
  if (box && box->engineObject) RequireMainThread();
  lua_pushboolean(L, box && box->Address());
  return 1;
}

// Gives the registry slot of the new table. With the mode "v" the table does not keep its values
// alive, so `knownObjects` cannot hold up their collection.
int NewRegistryTable(lua_State* L, const char* weakness) {
  lua_newtable(L);
  lua_newtable(L);
  lua_pushstring(L, weakness);
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

}  // namespace

// Null for a table that is not a type's: the lookup then gives nil, which has no userdata address.
const ScriptClass* TypeAt(lua_State* L, int index) {
  if (!lua_istable(L, index)) return nullptr;
  lua_rawgeti(L, LUA_REGISTRYINDEX, VmState::Of(L).typeTables);
  lua_pushvalue(L, index);
  lua_rawget(L, -2);
  const auto* type = static_cast<const ScriptClass*>(lua_touserdata(L, -1));
  lua_pop(L, 2);
  return type;
}

void PushType(lua_State* L, const ScriptClass& type) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, VmState::Of(L).typeTables);
  lua_rawgetp(L, -1, &type);
  lua_remove(L, -2);
}

// Sets the registry slots that `TypeAt` and `PushType` read, so it must run before either is used
// on this VM.
void OpenClientTable(lua_State* L) {
  VmState& vm = VmState::Of(L);
  vm.knownObjects = NewRegistryTable(L, "v");
  vm.typeTables = NewRegistryTable(L, "");
  luaL_checkstack(L, 20, nullptr);
  lua_rawgeti(L, LUA_REGISTRYINDEX, vm.typeTables);
  lua_newtable(L);
  const int client = lua_gettop(L);
  const int typeTables = client - 1;

  const std::vector<const ScriptClass*> types = ScriptClass::OuterFirst();
  // An outer type comes before those nested in it, so that `Publish` finds its table and does not
  // make a plain one in its place.
  for (const ScriptClass* type : types) {
    PushNewTypeTable(L, *type);
    Publish(L, client, *type);
    // Entered both ways: the class address leads to the table for `PushType`, and the table to the
    // class for `TypeAt`.
    lua_pushvalue(L, -1);
    lua_rawsetp(L, typeTables, type);
    lua_pushlightuserdata(L, const_cast<ScriptClass*>(type));
    lua_rawset(L, typeTables);
  }
  for (const ScriptClass* type : types) {
    // Runs after all full names are in place, so a short name never hides a namespace or a type at
    // the top level. Of two types with one short name, the earlier keeps it.
    if (lua_getfield(L, client, type->name.c_str()) == LUA_TNIL) {
      PushType(L, *type);
      lua_setfield(L, client, type->name.c_str());
    }
    lua_pop(L, 1);
  }
  lua_pushcfunction(L, Guarded<IsAlive>);
  lua_setfield(L, client, "IsAlive");
  lua_setglobal(L, "Client");
  lua_pop(L, 1);
}

}  // namespace quorlen::script
