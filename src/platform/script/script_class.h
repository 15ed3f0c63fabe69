#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/base/callback.h"
#include "platform/base/maths.h"
#include "platform/base/object.h"

struct lua_State;

namespace quorlen {

class ScriptTable;
class Value;
struct ScriptClass;

// How a reference page names a described class.
using ClassNamer = Callback<std::string(const ScriptClass&)>;
// The Lua-facing name of a parameter's or a result's type, as the binding checks it: "integer", "Client.Vector3?".
// Empty for a parameter that scripts do not pass.
using ScriptTypeName = std::string (*)(const ClassNamer& names);

// A host object of a described class.
struct Instance {
  const ScriptClass* type = nullptr;
  void* address = nullptr;      // of the object as a `type`
  Ref<Object> object;           // of an engine object
  std::shared_ptr<void> owner;  // of any other

  // Its address as a `wanted`; null when it is none, or destroyed.
  void* As(const ScriptClass* wanted) const;
};

// What scripts can do under one name of a class.
struct ScriptMember {
  // Reads its arguments from the stack and returns how many results it pushed.
  using Body = int (*)(lua_State*);
  using Check = bool (*)(lua_State*, int index);

  struct Overload {
    Body body;
    std::span<const Check> parameters;
    bool variadic;
    std::shared_ptr<const std::vector<Value>> defaults;  // of the last parameters
    std::span<const ScriptTypeName> types;               // one for each of `parameters`
    ScriptTypeName results = nullptr;                    // empty for none
    bool onObject = false;                               // its first parameter is the object it is called on
    std::string doc;
    std::vector<std::string> argumentNames;  // of those that scripts pass, or none
  };

  std::string name;
  const ScriptClass* owner = nullptr;
  bool anyThread = false;
  bool isStatic = false;  // of a property
  std::vector<Overload> overloads;
  Body get = nullptr;  // finds the object at 1
  Body set = nullptr;  // finds the object at 1 and the value at 3
  std::shared_ptr<const Value> constant;
  // Of a property.
  ScriptTypeName type = nullptr;
  bool isVariable = false;  // a data member or a static variable, not a getter
  bool isEvent = false;
  std::string doc;  // of a property or a constant
};

// A class or an enum as scripts see it. Filled once at start-up, by its description.
struct ScriptClass {
  struct Base {
    const ScriptClass* const* type;
    void* (*upcast)(void*);
  };

  static constexpr std::string_view kConstructor = "__new", kGetIndexed = "__get", kSetIndexed = "__set";

  // Null when nothing of that C++ type is described.
  static const ScriptClass* Find(const std::type_info& type);
  static const std::vector<const ScriptClass*>& All();
  // All of them, outer types before nested ones: the order in which they claim short names.
  static std::vector<const ScriptClass*> OuterFirst();
  static void Register(const ScriptClass& type, const std::type_info& cppType);

  bool IsA(const ScriptClass* other) const;
  // `address` as a `wanted`; null when this class is none.
  void* Cast(void* address, const ScriptClass* wanted) const;
  // Its own or an inherited one; null when there is none.
  const ScriptMember* FindMember(std::string_view memberName) const;

  std::string fullName;
  std::string name;
  std::vector<Base> bases;
  std::vector<std::unique_ptr<ScriptMember>> members;
  size_t inlineSize = 0;  // of a value that lives inside its userdata
  bool isEnum = false;
  bool isFlags = false;  // of an enum whose values combine
  bool anyThread = false;
  Instance (*fromTable)(ScriptTable) = nullptr;  // of an interface that a script table can implement
  std::string doc;                               // what it is for
};

// The description of `T`; null while it has none.
template <class T>
inline const ScriptClass* classOf = nullptr;

// A class's name without its namespace, described or not.
std::string TypeName(const std::type_info& type);

template <class T>
concept MathValue = std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> ||
    std::is_same_v<T, Quaternion> || std::is_same_v<T, Color> || std::is_same_v<T, Rect>;

namespace script {

[[noreturn]] void ThrowUndescribed(const std::type_info& type);

// A described class by its name, any other by its C++ name.
std::string NameOfClass(const ScriptClass* type, const std::type_info& cppType, const ClassNamer& names);
// Of what may also be nil.
std::string Nilable(std::string name);

// An instance of the object's own class where that is described, else of `T`.
template <class T>
Instance InstanceAt(T& object) {
  using Plain = std::remove_const_t<T>;
  auto* address = const_cast<Plain*>(&object);
  if constexpr (std::is_polymorphic_v<T>) {
    if (const ScriptClass* type = ScriptClass::Find(typeid(object))) return {type, dynamic_cast<void*>(address)};
  }
  if (!classOf<Plain>) ThrowUndescribed(typeid(T));
  return {classOf<Plain>, address};
}

template <class T>
Instance InstanceOf(const Ref<T>& object) {
  Instance instance = InstanceAt(*object);
  instance.object = object.template As<Object>();
  return instance;
}

template <class T>
Instance InstanceOf(const std::shared_ptr<T>& object) {
  Instance instance = InstanceAt(*object);
  instance.owner = std::shared_ptr<void>(object, instance.address);
  return instance;
}

}  // namespace script
}  // namespace quorlen
