#pragma once

// What a folder's types.cpp includes to describe its classes.

#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/reflect/saved.h"
#include "platform/reflect/type_info.h"
#include "platform/script/binding.h"

namespace quorlen {

using DefaultArguments = std::shared_ptr<const std::vector<Value>>;

// The values of a method's last parameters where a script leaves them out or passes nil.
template <class... Values>
DefaultArguments Defaults(const Values&... values) {
  return std::make_shared<const std::vector<Value>>(std::vector<Value>{Value(values)...});
}

// One of a set of overloaded functions: `Overload<void(int)>(&Driver::Stop)`.
template <class Signature, class Class>
constexpr auto Overload(Signature Class::*member) {
  return member;
}
template <class Signature>
constexpr auto Overload(Signature* function) {
  return function;
}

// The part of `Type` that does not depend on the class.
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : _info(info) {}

  void AddConstant(std::string_view name, Value value);
  void AddBase(const ScriptClass* const* type, void* (*upcast)(void*));

  // One line on what the member described last does, for the script reference. `arguments` names what scripts pass to
  // a function, all of it or none.
  TypeBuilder& Doc(std::string_view text, std::initializer_list<std::string_view> arguments = {});
  // Names the arguments without a text.
  TypeBuilder& Arguments(std::initializer_list<std::string_view> names);
  // One line on what the class is for.
  TypeBuilder& About(std::string_view text);

 protected:
  struct PropertyParts {
    bool isStatic;
    ScriptMember::Body get;
    ScriptMember::Body set;
    ScriptTypeName type;
    bool isVariable;
    bool isEvent;
  };

  void AddOverload(std::string_view name, ScriptMember::Overload overload);
  void AddProperty(std::string_view name, const PropertyParts& parts);
  void AddSavedField(std::string_view name, decltype(TypeInfo::SavedField::load) load,
                     decltype(TypeInfo::SavedField::copy) copy);
  void AddMessage(std::string_view name, decltype(TypeInfo::Message::deliver) deliver);

  TypeInfo& _info;
  bool _anyThread = false;

 private:
  // Of what was described last.
  std::string* _documented = nullptr;
  ScriptMember::Overload* _overload = nullptr;
  ScriptMember* _member = nullptr;

  ScriptMember& Member(std::string_view name);
};

// The description of one class. Wherever it takes a function, that is a member function, a static or free function, or
// a lambda without captures; the last three receive the object, if they need one, as their first parameter.
template <class T>
class Type : public TypeBuilder {
 public:
  using TypeBuilder::TypeBuilder;

  // Scripts may use the members described after this call from any thread.
  Type& AnyThread() {
    _anyThread = _info.anyThread = true;
    return *this;
  }

  // Overloads are tried in the order they are described. Metamethod names ("__add", "__len") define operators. A pair
  // or a tuple gives several results.
  template <auto function>
  Type& Method(std::string_view name, const DefaultArguments& defaults = {}) {
    AddOverload(name, script::Function<T, function>::Overload(defaults));
    return *this;
  }

  Type& Doc(std::string_view text, std::initializer_list<std::string_view> arguments = {}) {
    TypeBuilder::Doc(text, arguments);
    return *this;
  }
  Type& Arguments(std::initializer_list<std::string_view> names) {
    TypeBuilder::Arguments(names);
    return *this;
  }
  Type& About(std::string_view text) {
    TypeBuilder::About(text);
    return *this;
  }

  // Of a plain class.
  template <class... Args>
  Type& Constructor(const DefaultArguments& defaults = {}) {
    return Factory<&Construct<Args...>>(defaults);
  }
  // A function that stands in for a constructor.
  template <auto function>
  Type& Factory(const DefaultArguments& defaults = {}) {
    return Method<function>(ScriptClass::kConstructor, defaults);
  }

  template <auto get, auto set = nullptr>
  Type& Indexer() {
    if constexpr (!std::is_null_pointer_v<decltype(set)>) Method<set>(ScriptClass::kSetIndexed);
    return Method<get>(ScriptClass::kGetIndexed);
  }

  // What scripts read and write: a variable (also a static, a constant or an event), or a getter and maybe a setter.
  template <auto get, auto set = nullptr>
  Type& Property(std::string_view name) {
    ScriptMember::Body setter = nullptr;
    if constexpr (script::Variable<get>) {
      using Bound = script::Data<T, get>;
      if constexpr (Bound::kIsWritable) setter = &Bound::Set;
      AddProperty(name, {!Bound::kIsMember, &Bound::Get, setter, &script::NameOf<typename Bound::Stored>, true,
                         Bound::kIsEvent});
    } else {
      using Bound = script::Function<T, get>;
      if constexpr (!std::is_null_pointer_v<decltype(set)>) setter = &script::Function<T, set>::Set;
      AddProperty(name, {Bound::kArity == 0, &Bound::Get, setter, &script::ResultsOf<typename Bound::Result>, false,
                         Bound::kIsEvent});
    }
    return *this;
  }

  // A variable that scripts read but do not assign.
  template <auto variable>
  Type& ReadOnly(std::string_view name) {
    using Bound = script::Data<T, variable>;
    AddProperty(name, {!Bound::kIsMember, &Bound::Get, nullptr, &script::NameOf<typename Bound::Stored>, true,
                       Bound::kIsEvent});
    return *this;
  }

  Type& Constant(std::string_view name, Value value) {
    AddConstant(name, std::move(value));
    return *this;
  }

  // What files set and copies take over, and scripts do not see: a data member, or a getter and a setter.
  template <auto get, auto set = nullptr>
  Type& Saved(std::string_view name) {
    AddSavedField(name, &LoadField<get, set>, &CopyField<get, set>);
    return *this;
  }

  // Both `Saved` and a `Property`.
  template <auto get, auto set = nullptr>
  Type& Field(std::string_view name) {
    return Saved<get, set>(name).template Property<get, set>(name);
  }

  // A method that can also be reached by name, through `SceneObject::SendMessage`. It takes nothing, a text or a
  // `Value`.
  template <auto function>
  Type& Message(std::string_view name) {
    AddMessage(name, [](void* object, const Value& argument) {
      T& self = *static_cast<T*>(object);
      if constexpr (std::is_invocable_v<decltype(function), T&>) {
        Invoke<function>(self);
      } else if constexpr (std::is_invocable_v<decltype(function), T&, const Value&>) {
        Invoke<function>(self, argument);
      } else {
        Invoke<function>(self, argument.ToString());
      }
    });
    return Method<function>(name);
  }

  // Lets a script table stand for this interface. `Adapter` implements it, and is made from the table.
  template <class Adapter>
  Type& FromTable() {
    _info.fromTable = [](ScriptTable table) {
      return script::InstanceOf(std::shared_ptr<T>(std::make_shared<Adapter>(std::move(table))));
    };
    return *this;
  }

 private:
  template <class... Args>
  static auto Construct(Args... args) {
    if constexpr (MathValue<T>) {
      return T{args...};
    } else {
      return std::make_shared<T>(std::forward<Args>(args)...);
    }
  }

  template <auto function, class... Args>
  static decltype(auto) Invoke(T& self, Args&&... args) {
    if constexpr (std::is_member_object_pointer_v<decltype(function)>) {
      return (self.*function);
    } else if constexpr (std::is_member_function_pointer_v<decltype(function)>) {
      return (self.*function)(std::forward<Args>(args)...);
    } else {
      return function(self, std::forward<Args>(args)...);
    }
  }

  template <auto get, auto set>
  static void LoadField(void* object, const Json& json, FieldLoader& loader) {
    T& self = *static_cast<T*>(object);
    if constexpr (script::Variable<get>) {
      saved::Load(self.*get, json, loader);
    } else {
      std::decay_t<decltype(Invoke<get>(self))> value{};
      saved::Load(value, json, loader);
      Invoke<set>(self, std::move(value));
    }
  }

  template <auto get, auto set>
  static void CopyField(void* to, void* from, Copier& copier) {
    auto value = saved::Copy(Invoke<get>(*static_cast<T*>(from)), copier);
    if constexpr (script::Variable<get>) {
      static_cast<T*>(to)->*get = std::move(value);
    } else {
      Invoke<set>(*static_cast<T*>(to), std::move(value));
    }
  }
};

// Where a `TypeModule` adds its types.
class Types {
 public:
  // Adds `T` with its described direct bases. A class with private members to describe declares
  // `static void Describe(Type<T>&)`, which is called here; any other is described on the result.
  template <class T, class... Bases>
  Type<T> Add(std::string_view fullName) {
    static_assert(
        !std::is_base_of_v<Object, T> || std::is_same_v<T, Object> || (std::is_base_of_v<Object, Bases> || ...),
        "name the base class");
    TypeInfo& info = Register(fullName, typeid(T));
    classOf<T> = &info;
    if constexpr (MathValue<T>) info.inlineSize = sizeof(T);
    if constexpr (std::is_base_of_v<Object, T> && requires { new T; }) info.create = []() -> Object* { return new T; };
    Type<T> type(info);
    (type.AddBase(&classOf<Bases>, &Upcast<T, Bases>), ...);
    if constexpr (requires { T::Describe(type); }) T::Describe(type);
    return type;
  }

  // A type that has been added, to give it further members.
  template <class T>
  Type<T> Extend() {
    return Type<T>(const_cast<TypeInfo&>(TypeInfo::Of<T>()));
  }

  // Files and scripts may give only these values, unless the enum `isFlags`.
  template <class E>
  TypeBuilder AddEnum(std::string_view fullName, std::initializer_list<std::pair<std::string_view, E>> values,
                      bool isFlags = false) {
    TypeInfo& info = Register(fullName, typeid(E));
    classOf<E> = &info;
    info.isEnum = true;
    info.isFlags = isFlags;
    for (const auto& [name, value] : values) TypeBuilder(info).AddConstant(name, value);
    return TypeBuilder(info);
  }

  // A class of nothing but constants, with no C++ class behind it.
  TypeBuilder AddConstants(std::string_view fullName) { return TypeBuilder(Register(fullName, typeid(void))); }

 private:
  template <class T, class Base>
  static void* Upcast(void* object) {
    return static_cast<Base*>(static_cast<T*>(object));
  }

  TypeInfo& Register(std::string_view fullName, const std::type_info& cppType);
};

}  // namespace quorlen
