#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/script/handles.h"

namespace quorlen {

// Any value that can pass between the host and a script.
class Value {
 public:
  // A list made by the host. Scripts see a view of it.
  using List = std::shared_ptr<std::vector<Value>>;
  // `ScriptHandle` holds whatever has no kind of its own here, such as a coroutine or a view.
  using Variant = std::variant<std::monostate, bool, int64_t, double, std::string, ScriptTable, ScriptFunction,
                               ScriptHandle, Instance, List>;

  Value();
  Value(std::nullptr_t) : Value() {}
  template <class T>
  requires std::is_arithmetic_v<T> || std::is_enum_v<T> Value(T value) : Value(FromScalar(value)) {}
  Value(std::string value);
  Value(std::string_view value) : Value(std::string(value)) {}
  Value(const char* value) : Value(std::string(value)) {}
  Value(ScriptTable value);
  Value(ScriptFunction value);
  Value(ScriptHandle value);
  Value(Instance value);
  Value(std::vector<Value> list);
  template <class T>
  Value(const Ref<T>& object) : Value(object ? Value(script::InstanceOf(object)) : Value()) {}
  template <class T>
  Value(const std::shared_ptr<T>& object) : Value(object ? Value(script::InstanceOf(object)) : Value()) {}
  template <MathValue T>
  Value(const T& value) : Value(std::make_shared<T>(value)) {}
  template <class T>
  Value(const std::optional<T>& value) : Value(value ? Value(*value) : Value()) {}
  Value(const Value&);
  Value(Value&&) noexcept;
  Value& operator=(const Value&);
  Value& operator=(Value&&) noexcept;
  ~Value();

  bool IsNil() const { return _value.index() == 0; }
  // What it holds if that is exactly a `T` of `Variant`, else null.
  template <class T>
  const T* If() const {
    return std::get_if<T>(&_value);
  }
  // The host object that it holds if that is a living `T`, else null.
  template <class T>
  T* IfObject() const {
    const Instance* instance = If<Instance>();
    return instance ? static_cast<T*>(instance->As(classOf<T>)) : nullptr;
  }
  template <class T>
  std::shared_ptr<T> IfShared() const {
    T* object = IfObject<T>();
    return object && If<Instance>()->owner ? std::shared_ptr<T>(If<Instance>()->owner, object) : nullptr;
  }
  // Of an integer too.
  std::optional<double> IfNumber() const;
  const Variant& Get() const { return _value; }

  // The host's text form: nil is "", booleans are "True" and "False", and 2.0 is "2".
  std::string ToString() const;

  static Value Read(lua_State* L, int index);
  void Push(lua_State* L) const;

 private:
  struct Held {
    Variant value;
  };
  explicit Value(Held held);
  static Value FromBool(bool value);
  static Value FromInteger(int64_t value);
  static Value FromNumber(double value);

  template <class T>
  static Value FromScalar(T value) {
    if constexpr (std::is_same_v<T, bool>) {
      return FromBool(value);
    } else if constexpr (std::is_floating_point_v<T>) {
      return FromNumber(value);
    } else {
      return FromInteger(static_cast<int64_t>(value));
    }
  }

  Variant _value;
};

// As a function's last parameter: all the remaining arguments. As its result: that many results.
struct Varargs {
  std::vector<Value> values;
};

}  // namespace quorlen
