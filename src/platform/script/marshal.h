/*
 * Chooses at compile time, from the decayed C++ type, how a value is tested, read from the Lua
 * stack and pushed onto it. Host calls read their arguments in order through CallWithArguments and
 * push what comes back through PushResults; calls into scripts go the other way, through a
 * CallFrame in the callback's target. Numbers, text and enums cross by value, described objects as
 * userdata, and containers are built from tables on the way in but leave as views. A read that
 * finds the wrong kind throws, while a test just answers, so overloads can be tried without
 * raising. The type names built alongside serve the reference pages and follow the same choice of
 * specialization.
 */
#pragma once

#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/event.h"
#include "platform/script/stack.h"
#include "platform/script/value.h"

// How each kind of C++ type crosses the Lua stack. A `Marshal<T>` has `Is`, which tells overloads apart, `Read` and
// `Push`.
namespace quorlen::script {

template <class T>
struct Marshal;

// Decay lets `const std::string&` share the code of `std::string`, and turns a string literal,
// which is an array, into `const char*`.
template <class T>
using MarshalOf = Marshal<std::decay_t<T>>;

template <class T>
void Push(lua_State* L, T&& value) {
  MarshalOf<T>::Push(L, std::forward<T>(value));
}

// What a reference page calls a `T` that crosses: see `ScriptTypeName`. A kind that does not name itself reads as
// "any".
template <class T>
std::string NameOf(const ClassNamer& names) {
  if constexpr (requires { MarshalOf<T>::Name(names); }) {
    return MarshalOf<T>::Name(names);
  } else {
    return "any";
  }
}

// Of several parameters or results: "integer, string".
template <class... T>
std::string NamesOf([[maybe_unused]] const ClassNamer& names) {
  // The separator depends on what has been joined so far, so the first name gets none and an empty
  // pack gives an empty string.
  std::string joined;
  ((joined += (joined.empty() ? "" : ", ") + NameOf<T>(names)), ...);
  return joined;
}

// A described class. An engine object or a plain one that can share itself goes as itself, any other as a copy.
template <class T>
struct Marshal {
  static std::string Name(const ClassNamer& names) { return NameOfClass(classOf<T>, typeid(T), names); }
  static bool Is(lua_State* L, int index) { return IsInstance(L, index, classOf<T>); }
  // Gives the object itself, not a copy, so a host function that takes a reference changes what
  // the script holds. The reference is good as long as the object is.
  static T& Read(lua_State* L, int index) {
    // ReadAddress follows the class pointer without a null check, so an undescribed class has to
    // be stopped here.
    if (!classOf<T>) ThrowUndescribed(typeid(T));
    return *static_cast<T*>(ReadAddress(L, index, classOf<T>));
  }
  static void Push(lua_State* L, const T& value) {
    // Scripts know no const, so an object pushed through a const reference can still be changed by
    // them.
    T& object = const_cast<T&>(value);
    if constexpr (std::is_base_of_v<Object, T>) {
      script::Push(L, Ref<T>(object));
    } else if constexpr (requires { object.shared_from_this(); }) {
      // Shares the existing owner but points at the `T`, as shared_from_this may come from a base
      // class and return that type. An object that no shared_ptr owns makes it throw
      // std::bad_weak_ptr.
      script::Push(L, std::shared_ptr<T>(object.shared_from_this(), &object));
    } else {
      // The script gets its own object here; what it changes does not reach `value`.
      script::Push(L, std::make_shared<T>(value));
    }
  }
};

template <>
struct Marshal<std::nullptr_t> {
  static std::string Name(const ClassNamer&) { return "nil"; }
  static void Push(lua_State* L, std::nullptr_t) { PushNil(L); }
};

// A full specialization, so it wins over the one for integral types, which `bool` would match as
// well.
template <>
struct Marshal<bool> {
  static std::string Name(const ClassNamer&) { return "boolean"; }
  static bool Is(lua_State* L, int index) { return KindAt(L, index) == Kind::Boolean; }
  static bool Read(lua_State* L, int index) { return ReadBool(L, index); }
  static void Push(lua_State* L, bool value) { PushBool(L, value); }
};

// An unsigned 64-bit integer crosses as its bits.
template <std::integral T>
struct Marshal<T> {
  using Limits = std::numeric_limits<std::conditional_t<sizeof(T) == 8, int64_t, T>>;
  static std::string Name(const ClassNamer&) { return "integer"; }
  // An overload for a wider type or a float takes what does not fit.
  static bool Is(lua_State* L, int index) { return IsInteger(L, index, Limits::min(), Limits::max()); }
  // A uint8_t takes 0 to 255 and raises on 256. For 64 bits the limits are those of int64_t, so
  // the largest uint64_t is pushed as -1, and -1 is read back as that same value.
  static T Read(lua_State* L, int index) { return static_cast<T>(ReadInteger(L, index, Limits::min(), Limits::max())); }
  static void Push(lua_State* L, T value) { PushInteger(L, static_cast<int64_t>(value)); }
};

template <std::floating_point T>
struct Marshal<T> {
  static std::string Name(const ClassNamer&) { return "number"; }
  static bool Is(lua_State* L, int index) { return KindAt(L, index) == Kind::Number; }
  // A float keeps fewer digits than Lua's double: 0.1 read as a float and pushed again is no
  // longer equal to 0.1 in the script.
  static T Read(lua_State* L, int index) { return static_cast<T>(ReadNumber(L, index)); }
  static void Push(lua_State* L, T value) { PushNumber(L, value); }
};

template <class T>
requires std::is_enum_v<T>
struct Marshal<T> {
  // Scripts see its values as integers.
  static std::string Name(const ClassNamer& names) { return classOf<T> ? names(*classOf<T>) : "integer"; }
  static bool Is(lua_State* L, int index) { return IsInteger(L, index); }
  static T Read(lua_State* L, int index) { return static_cast<T>(ReadEnum(L, index, classOf<T>)); }
  static void Push(lua_State* L, T value) { PushInteger(L, static_cast<int64_t>(value)); }
};

template <class T>
struct MarshalText {
  static std::string Name(const ClassNamer&) { return "string"; }
  static bool Is(lua_State* L, int index) { return KindAt(L, index) == Kind::String; }
  // A string_view points into the string that Lua owns, so it must not outlive the value on the
  // stack. A std::string is a copy.
  static T Read(lua_State* L, int index) { return T(ReadString(L, index)); }
  static void Push(lua_State* L, std::string_view value) { PushString(L, value); }
};
template <>
struct Marshal<std::string> : MarshalText<std::string> {};
template <>
struct Marshal<std::string_view> : MarshalText<std::string_view> {};
// Wins over the pointer specialization below, so text is not taken for an object. Reading gives a
// std::string that owns its characters, and a pushed pointer must not be null, as its length is
// measured.
template <>
struct Marshal<const char*> : MarshalText<std::string> {};

// Shared bytes, or nil.
template <>
struct Marshal<std::shared_ptr<const std::string>> {
  static std::string Name(const ClassNamer&) { return "string?"; }
  static void Push(lua_State* L, const std::shared_ptr<const std::string>& bytes) {
    bytes ? PushString(L, *bytes) : PushNil(L);
  }
};

template <class T>
struct Marshal<std::optional<T>> {
  static std::string Name(const ClassNamer& names) { return Nilable(Marshal<T>::Name(names)); }
  static bool Is(lua_State* L, int index) { return IsNil(L, index) || Marshal<T>::Is(L, index); }
  static std::optional<T> Read(lua_State* L, int index) {
    if (IsNil(L, index)) return std::nullopt;
    return Marshal<T>::Read(L, index);
  }
  static void Push(lua_State* L, const std::optional<T>& value) { value ? Marshal<T>::Push(L, *value) : PushNil(L); }
};

// The three ways to refer to an object all take nil for none.
template <class T>
struct MarshalNullable {
  static std::string Name(const ClassNamer& names) { return Nilable(Marshal<T>::Name(names)); }
  static bool Is(lua_State* L, int index) { return IsNil(L, index) || IsInstance(L, index, classOf<T>); }
  // Null stands for nil alone; a value of another class raises in Read.
  static T* Address(lua_State* L, int index) { return IsNil(L, index) ? nullptr : &Marshal<T>::Read(L, index); }
};

template <class T>
struct Marshal<T*> : MarshalNullable<std::remove_const_t<T>> {
  static T* Read(lua_State* L, int index) { return Marshal::Address(L, index); }
  // Pushes what it points to by the rules of that type, so a plain object that cannot share itself
  // arrives as a copy.
  static void Push(lua_State* L, T* value) { value ? script::Push(L, *value) : PushNil(L); }
};

template <class T>
struct Marshal<Ref<T>> : MarshalNullable<T> {
  static Ref<T> Read(lua_State* L, int index) { return Marshal::Address(L, index); }
  static void Push(lua_State* L, const Ref<T>& value) {
    if (!value) return PushNil(L);
    // An object that already has its Lua value is found by identity first, which spares building
    // an Instance for it.
    if (!PushKnownObject(L, value.Identity())) PushInstance(L, InstanceOf(value));
  }
};

template <class T>
struct Marshal<std::shared_ptr<T>> : MarshalNullable<std::remove_const_t<T>> {
  static std::shared_ptr<T> Read(lua_State* L, int index) {
    // Comes before ReadOwner, which needs a box at `index`: this call raises on a wrong value and
    // replaces a convertible table by its object.
    T* address = Marshal::Address(L, index);
    // Shares the box's owner while pointing at the address cast to `T`, so the object lives on
    // after the script drops it.
    return address ? std::shared_ptr<T>(ReadOwner(L, index), address) : nullptr;
  }
  static void Push(lua_State* L, const std::shared_ptr<T>& value) {
    value ? PushInstance(L, InstanceOf(value)) : PushNil(L);
  }
};

template <MathValue T>
struct Marshal<T> {
  static std::string Name(const ClassNamer& names) { return NameOfClass(classOf<T>, typeid(T), names); }
  static std::span<const char* const> Names() {
    static constexpr const char *kAxes[] = {"x", "y", "z", "w"}, *kChannels[] = {"r", "g", "b", "a"},
                                *kSides[] = {"x", "y", "width", "height"};
    // The size gives the count: a Vector2 is two floats and takes "x" and "y" of the axes. The
    // names must follow the order of the fields in memory.
    return {std::is_same_v<T, Color> ? kChannels : std::is_same_v<T, Rect> ? kSides : kAxes, sizeof(T) / sizeof(float)};
  }
  static bool Is(lua_State* L, int index) { return IsMathValue(L, index, classOf<T>, Names()); }
  static T Read(lua_State* L, int index) {
    T fromTable{};
    // The pointer leads either into the box or to `fromTable`, which ends with this function, so
    // the value is copied out at once. Starting from zeros is what fills in missing components.
    return *static_cast<T*>(ReadMathValue(L, index, classOf<T>, Names(), &fromTable));
  }
  static void Push(lua_State* L, const T& value) { PushMathValue(L, classOf<T>, &value); }
};

// A type as an argument. Declare the parameter as a const reference.
template <std::derived_from<ScriptClass> T>
struct Marshal<T> {
  static std::string Name(const ClassNamer&) { return "type"; }
  static bool Is(lua_State* L, int index) { return TypeAt(L, index); }
  static const T& Read(lua_State* L, int index) {
    const ScriptClass* type = TypeAt(L, index);
    if (!type) ThrowExpected(L, index, "a type");
    // A reference to the class itself, as classes are compared and looked up by address; a copy
    // would match nothing.
    return static_cast<const T&>(*type);
  }
  static void Push(lua_State* L, const T& type) { PushType(L, type); }
};

template <>
struct Marshal<Value> {
  static std::string Name(const ClassNamer&) { return "any"; }
  // Accepts whatever is there, so this parameter does not help to tell two overloads apart.
  static bool Is(lua_State*, int) { return true; }
  static Value Read(lua_State* L, int index) { return Value::Read(L, index); }
  static void Push(lua_State* L, const Value& value) { value.Push(L); }
};

template <>
struct Marshal<Varargs> {
  static std::string Name(const ClassNamer&) { return "..."; }
  static bool Is(lua_State*, int) { return true; }
  static Varargs Read(lua_State* L, int index);
  static void Push(lua_State* L, const Varargs& values);
};

template <class Handle, Kind kind>
struct MarshalHandle {
  static std::string Name(const ClassNamer&) { return kind == Kind::Table ? "table?" : "function?"; }
  static bool Is(lua_State* L, int index) { return IsNil(L, index) || KindAt(L, index) == kind; }
  static Handle Read(lua_State* L, int index) {
    // Nil passes the test and gives an empty handle, so the callee has to check for one. Other
    // kinds raise.
    if (!Is(L, index)) ThrowExpected(L, index, kind == Kind::Table ? "a table" : "a function");
    return IsNil(L, index) ? Handle() : Handle(L, index);
  }
  static void Push(lua_State* L, const Handle& value) { value.Push(L); }
};
template <>
struct Marshal<ScriptTable> : MarshalHandle<ScriptTable, Kind::Table> {};
template <>
struct Marshal<ScriptFunction> : MarshalHandle<ScriptFunction, Kind::Function> {};

// A pair or a tuple is several results.
template <class T>
concept SeveralResults = requires {
  std::tuple_size<T>::value;
}
&&!requires { typename T::value_type; };

template <class T>
int PushResults(lua_State* L, T&& result) {
  using Plain = std::decay_t<T>;
  // A std::array has a tuple size too, but its `value_type` keeps it out of SeveralResults, so it
  // goes as one list.
  if constexpr (SeveralResults<Plain>) {
    // The comma fold pushes from left to right, so the first member of a pair is the script's
    // first result.
    std::apply([L](auto&... values) { (Push(L, values), ...); }, result);
    return std::tuple_size_v<Plain>;
  } else {
    Push(L, std::forward<T>(result));
    // `result` still has its values after the forward above, since Marshal<Varargs> takes a const
    // reference. Their number is known only at run time.
    if constexpr (std::is_same_v<Plain, Varargs>) return static_cast<int>(result.values.size());
    return 1;
  }
}

// What a function that returns an `R` gives scripts; empty for nothing.
template <class R>
std::string ResultsOf(const ClassNamer& names) {
  using Plain = std::decay_t<R>;
  if constexpr (std::is_void_v<R>) {
    return "";
  } else if constexpr (SeveralResults<Plain>) {
    return [&]<class... T>(std::type_identity<std::tuple<T...>>) {
      // The tuple_cat below turns a pair into a tuple, so that `T...` can be deduced from either:
      // a pair of int and std::string reads "integer, string".
      return NamesOf<T...>(names);
    }(std::type_identity<decltype(std::tuple_cat(std::declval<Plain>()))>());
  } else {
    return NameOf<R>(names);
  }
}

// What a parameter of type `A` is read as.
template <class A>
using ReadAs = decltype(MarshalOf<A>::Read(nullptr, 0));

// Reads the arguments `A` at `indices` before the call, one after another, so that an error names the first wrong one.
template <class... A, class Call>
decltype(auto) CallWithArguments([[maybe_unused]] lua_State* L, Call&& call, std::same_as<int> auto... indices) {
  // The braces matter: they fix the order of the reads from left to right, which a call in
  // parentheses would not. The tuple also keeps the values alive until the call returns.
  std::tuple<ReadAs<A>...> arguments{MarshalOf<A>::Read(L, indices)...};
  return std::apply(std::forward<Call>(call), std::move(arguments));
}

// An argument that is still good when its call has been put off.
template <class T>
concept Keepable = std::is_arithmetic_v<T> || std::is_same_v<T, std::string> || std::is_same_v<T, Value>;

template <class Result, class... Args>
struct Marshal<Callback<Result(Args...)>> {
  using Typed = Callback<Result(Args...)>;

  static std::string Name(const ClassNamer& names) {
    std::string name = "function(" + NamesOf<Args...>(names) + ")";
    if constexpr (!std::is_void_v<Result>) name += ": " + NameOf<Result>(names);
    return Nilable(std::move(name));
  }

  struct Scripted final : Typed::Target {
    explicit Scripted(ScriptFunction f) : function(std::move(f)), claim(function) {}
    const void* Identity() const override { return function.Identity(); }
    const ScriptFunction* Script() const override { return &function; }
    Result Invoke(Args... args) override {
      // A call can wait only if nobody needs its result and its arguments can be copied for later.
      // A string_view or a pointer could outlive what it refers to, so such a callback is called
      // at once.
      if constexpr (std::is_void_v<Result> && (Keepable<std::decay_t<Args>> && ...)) {
        if (claim.MayFindVmBusy())
          return claim.RunOrPutOff([function = function, args...] { Call(function, args...); });
      }
      return Call(function, std::forward<Args>(args)...);
    }
    // Static, so that a call put off needs just its copy of the function and not this target,
    // which may be gone by then.
    static Result Call(const ScriptFunction& function, Args... args) {
      CallFrame call(function, sizeof...(Args), true);
      (script::Push(call.L, std::forward<Args>(args)), ...);
      // Asking for exactly one result makes a function that returns nothing give nil, which the
      // read below then accepts or refuses by type.
      call.Run(std::is_void_v<Result> ? 0 : 1);
      if constexpr (!std::is_void_v<Result>) return MarshalOf<Result>::Read(call.L, call.FirstResult());
    }

    // Has to stay ahead of `claim`, which is constructed from this member and not from the
    // parameter that was moved away.
    ScriptFunction function;
    CallbackClaim claim;
  };

  static Typed From(ScriptFunction function) {
    // Nil arrives as an empty handle and becomes a null callback, so that the host can test for
    // it.
    if (!function) return nullptr;
    return Typed(std::shared_ptr<typename Typed::Target>(std::make_shared<Scripted>(std::move(function))));
  }

  static bool Is(lua_State* L, int index) { return Marshal<ScriptFunction>::Is(L, index); }
  static Typed Read(lua_State* L, int index) { return From(Marshal<ScriptFunction>::Read(L, index)); }
  static void Push(lua_State* L, const Typed& callback) {
    if (!callback) return PushNil(L);
    // A callback that came from a script goes back as that very function, so it does not gather a
    // wrapper with each crossing and still compares equal there.
    if (const ScriptFunction* function = callback.Script()) return function->Push(L);
    PushHostFunction(L, callback.GetTarget(), [](lua_State* state, CallbackTarget& target) {
      return CallHost(state, static_cast<typename Typed::Target&>(target), std::index_sequence_for<Args...>());
    });
  }

  template <size_t... I>
  static int CallHost([[maybe_unused]] lua_State* L, typename Typed::Target& target, std::index_sequence<I...>) {
    // For an argument read by reference, `&&` collapses to a plain reference, so the target works
    // on the script's object and not on a moved copy.
    const auto invoke = [&target](ReadAs<Args>&&... arguments) -> Result {
      return target.Invoke(std::forward<decltype(arguments)>(arguments)...);
    };
    if constexpr (std::is_void_v<Result>) {
      // Stack positions start at 1: a callback of an int and a string reads the int at 1 and the
      // string at 2.
      CallWithArguments<Args...>(L, invoke, static_cast<int>(I + 1)...);
      return 0;
    } else {
      return PushResults(L, CallWithArguments<Args...>(L, invoke, static_cast<int>(I + 1)...));
    }
  }
};

// Reads the value on top as a part of the container at `container`, and pops it.
template <class T>
T PopPart(lua_State* L, int container) {
  const int top = Top(L);
  try {
    T part = Marshal<T>::Read(L, top);
    // Pops after the read, since the value on the stack is what keeps the source alive while it is
    // converted.
    SetTop(L, top - 1);
    return part;
  } catch (const StackError& error) {
    // Blames the container's index, because the element's own slot means nothing to the caller.
    // Nested lists add one "an element: " for each level.
    throw StackError(container, std::string("an element: ") + error.what());
  }
}

template <class List>
struct MarshalList {
  using Element = typename List::value_type;

  static std::string Name(const ClassNamer& names) { return "{" + NameOf<Element>(names) + "}"; }
  static List& At(void* container) { return *static_cast<List*>(container); }
  // The functions get the container as a bare pointer that At casts unchecked, so this view must
  // be paired with a `List`. Elements are pushed as an `Element` of their own, which also turns
  // the proxy of a vector<bool> into a bool.
  static constexpr ViewKind kView{
      .size = [](void* list) { return At(list).size(); },
      .pushAt = [](lua_State* L, void* list, size_t at) { script::Push(L, Element(At(list)[at])); },
      .setAt =
          [](lua_State* L, void* list, size_t at) {
            // Object, key and value are at 1, 2 and 3. Reading before the assignment leaves the
            // list as it was when the value is of the wrong type.
            Element element = Marshal<Element>::Read(L, 3);
            At(list).at(at) = std::move(element);
          }};

  static bool Is(lua_State* L, int index) { return IsSequence(L, index); }
  static List Read(lua_State* L, int index) {
    const size_t length = SequenceLength(L, index);
    List list{};
    constexpr bool kResizable = requires { list.clear(); };
    // A std::array has no `clear` and a fixed length: an array of 3 given two elements raises "a
    // list of 3".
    if (!kResizable && length != list.size()) ThrowExpected(L, index, "a list of " + std::to_string(list.size()));
    for (size_t at = 0; at < length; ++at) {
      PushElement(L, index, at);
      if constexpr (kResizable) {
        list.push_back(PopPart<Element>(L, index));
      } else {
        list[at] = PopPart<Element>(L, index);
      }
    }
    return list;
  }
  // The view owns the list it is given, so a script that writes to it does not change the caller's
  // copy.
  static void Push(lua_State* L, List list) { PushView(L, kView, std::make_shared<List>(std::move(list))); }
};
template <class T>
struct Marshal<std::vector<T>> : MarshalList<std::vector<T>> {};
template <class T, size_t N>
struct Marshal<std::array<T, N>> : MarshalList<std::array<T, N>> {};

template <class T>
concept Map = requires {
  typename T::mapped_type;
};

// A missing key reads as nil, and assigning nil removes one.
template <Map T>
struct Marshal<T> {
  using Key = typename T::key_type;
  using Mapped = typename T::mapped_type;

  static std::string Name(const ClassNamer& names) {
    return "{[" + NameOf<Key>(names) + "] = " + NameOf<Mapped>(names) + "}";
  }
  static T& At(void* container) { return *static_cast<T*>(container); }
  static constexpr ViewKind kView{.size = [](void* map) { return At(map).size(); },
                                  .pushByKey =
                                      [](lua_State* L, void* map) {
                                        const auto found = At(map).find(Marshal<Key>::Read(L, 2));
                                        // Pushes a copy of the mapped value, not a reference into
                                        // the map, which a later erase would leave dangling.
                                        found == At(map).end() ? PushNil(L) : script::Push(L, Mapped(found->second));
                                      },
                                  .setByKey =
                                      [](lua_State* L, void* map) {
                                        if (IsNil(L, 3)) return void(At(map).erase(Marshal<Key>::Read(L, 2)));
                                        // Both reads are done before the insertion begins, so a
                                        // wrong key or value leaves the map unchanged.
                                        At(map).insert_or_assign(Marshal<Key>::Read(L, 2), Marshal<Mapped>::Read(L, 3));
                                      },
                                  .pushKeys =
                                      [](lua_State* L, void* map) {
                                        // The keys are copied out first, so a script may add or
                                        // remove entries while it walks through them.
                                        std::vector<Key> keys;
                                        for (const auto& entry : At(map)) keys.push_back(entry.first);
                                        script::Push(L, std::move(keys));
                                      }};

  static bool Is(lua_State* L, int index) {
    return KindAt(L, index) == Kind::Table || ViewedContainer(L, index, kView);
  }
  static T Read(lua_State* L, int index) {
    // Copies the viewed map whole. The view is matched against this type's own `kView`, as At
    // casts without a check.
    if (void* viewed = ViewedContainer(L, index, kView)) return At(viewed);
    if (KindAt(L, index) != Kind::Table) ThrowExpected(L, index, "a table");
    T map;
    // A round starts with key and value on the stack. PopPart takes the value and leaves the key,
    // from which NextEntry goes on.
    for (PushNil(L); NextEntry(L, index);) {
      Mapped mapped = PopPart<Mapped>(L, index);
      // Tested before reading, so the error names the container and not the key's temporary slot.
      if (!Marshal<Key>::Is(L, Top(L))) throw StackError(index, "a key is of the wrong type");
      map.insert_or_assign(Marshal<Key>::Read(L, Top(L)), std::move(mapped));
    }
    return map;
  }
  static void Push(lua_State* L, T map) { PushView(L, kView, std::make_shared<T>(std::move(map))); }
};

// An event crosses only as a view of a field.
template <class... Args>
struct Marshal<Event<Args...>> {
  using Handler = typename Event<Args...>::Handler;
  static constexpr bool kIsEvent = true;

  // Of its handlers, which scripts add with `:Add` and take away with `:Remove`.
  static std::string Name(const ClassNamer& names) { return "function(" + NamesOf<Args...>(names) + ")"; }

  static Event<Args...>& At(void* event) { return *static_cast<Event<Args...>*>(event); }
  // Has no size or element access, so scripts can add and remove handlers but not list them. Each
  // read wraps the function in a new target; what the added and the removed one share is the
  // function's Identity.
  static constexpr ViewKind kView{
      .add = [](lua_State* L, void* event) { At(event).Add(Marshal<Handler>::Read(L, 2)); },
      .remove = [](lua_State* L, void* event) { At(event).Remove(Marshal<Handler>::Read(L, 2)); }};
};

}  // namespace quorlen::script
