#pragma once

#include <type_traits>
#include <utility>

#include "platform/script/script.h"

// Makes the body of a script member from a function, a member function, a lambda without captures or a variable.
namespace quorlen::script {

// `Self` is the object of a member function, and void for any other.
template <class R, class S, class... A>
struct Shape {
  using Indices = std::index_sequence_for<A...>;
};

template <class R, class... A>
Shape<R, void, A...> ShapeOf(R (*)(A...));
template <class R, class C, class... A>
Shape<R, C, A...> ShapeOf(R (C::*)(A...));
template <class R, class C, class... A>
Shape<R, C, A...> ShapeOf(R (C::*)(A...) const);
template <class Lambda>
auto ShapeOf(Lambda lambda) -> decltype(ShapeOf(+lambda));

// The object that a member of `Class` is used on, as a `Bound`: the class being described, which need not be the one
// that declares the member.
template <class Bound>
Bound& ReadSelf(lua_State* L) {
  return *static_cast<Bound*>(ReadAddress(L, 1, classOf<Bound>));
}

template <class Bound>
bool IsSelf(lua_State* L, int index) {
  return IsInstance(L, index, classOf<Bound>);
}

// A container or an event that is given by reference is the field itself.
template <class T>
int PushField(lua_State* L, T&& field, int owner) {
  using Plain = std::decay_t<T>;
  if constexpr (std::is_same_v<T, Plain&> && requires { Marshal<Plain>::kView; }) {
    PushFieldView(L, Marshal<Plain>::kView, &field, owner);
  } else {
    Push(L, std::forward<T>(field));
  }
  return 1;
}

template <class... A>
inline constexpr std::array<ScriptMember::Check, sizeof...(A)> kChecks{&MarshalOf<A>::Is...};
template <class Bound, class... A>
inline constexpr std::array<ScriptMember::Check, sizeof...(A) + 1> kMethodChecks{&IsSelf<Bound>, &MarshalOf<A>::Is...};
template <class... A>
inline constexpr std::array<ScriptTypeName, sizeof...(A)> kTypeNames{&NameOf<A>...};

// Whether a function that is not a member takes the object that it is called on first.
template <class Bound, class... A>
constexpr bool TakesObjectFirst() {
  if constexpr (sizeof...(A) == 0) {
    return false;
  } else {
    using First = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A...>>>;
    return std::is_class_v<First> && std::is_base_of_v<First, Bound>;
  }
}

template <class Bound, auto function, class Signature = decltype(ShapeOf(function)),
          class Indices = typename Signature::Indices>
struct Function;

template <class Bound, auto function, class R, class Self, class... A, size_t... I>
struct Function<Bound, function, Shape<R, Self, A...>, std::index_sequence<I...>> {
  static constexpr bool kIsMember = !std::is_void_v<Self>;
  static constexpr size_t kArity = sizeof...(A) + kIsMember;
  static constexpr bool kIsVariadic = (std::is_same_v<std::decay_t<A>, Varargs> || ...);
  static constexpr bool kOnObject = kIsMember || TakesObjectFirst<Bound, A...>();
  using Result = R;
  static constexpr bool kIsEvent = requires { MarshalOf<R>::kIsEvent; };

  // `skip` slots lie unused before the last argument.
  template <int skip = 0>
  static R Invoke([[maybe_unused]] lua_State* L) {
    constexpr int kFirst = kIsMember ? 2 : 1;
    Bound* self = nullptr;
    if constexpr (kIsMember) self = &ReadSelf<Bound>(L);
    const auto call = [self](ReadAs<A>&&... arguments) -> R {
      if constexpr (kIsMember) {
        return (self->*function)(std::forward<decltype(arguments)>(arguments)...);
      } else {
        return function(std::forward<decltype(arguments)>(arguments)...);
      }
    };
    return CallWithArguments<A...>(L, call, static_cast<int>(I + kFirst + (I + 1 == sizeof...(A) ? skip : 0))...);
  }

  static int Call(lua_State* L) {
    if constexpr (std::is_void_v<R>) {
      Invoke(L);
      return 0;
    } else {
      return PushResults(L, Invoke(L));
    }
  }

  static int Get(lua_State* L) { return PushField(L, Invoke(L), kArity); }

  static int Set(lua_State* L) {
    Invoke<3 - kArity>(L);
    return 0;
  }

  static std::span<const ScriptMember::Check> Checks() {
    if constexpr (kIsMember) {
      return kMethodChecks<Bound, A...>;
    } else {
      return kChecks<A...>;
    }
  }

  static std::span<const ScriptTypeName> Types() {
    if constexpr (kIsMember) {
      return kTypeNames<Bound, A...>;
    } else {
      return kTypeNames<A...>;
    }
  }

  static ScriptMember::Overload Overload(std::shared_ptr<const std::vector<Value>> defaults) {
    return {&Call, Checks(), kIsVariadic, std::move(defaults), Types(), &ResultsOf<R>, kOnObject};
  }
};

template <auto pointer>
concept Variable = std::is_member_object_pointer_v<decltype(pointer)> ||
    (std::is_pointer_v<decltype(pointer)> && !std::is_function_v<std::remove_pointer_t<decltype(pointer)>>);

template <class Bound, auto pointer>
struct Data {
  static constexpr bool kIsMember = std::is_member_object_pointer_v<decltype(pointer)>;

  static auto& At([[maybe_unused]] lua_State* L) {
    if constexpr (kIsMember) {
      return ReadSelf<Bound>(L).*pointer;
    } else {
      return *pointer;
    }
  }
  using Stored = std::remove_reference_t<decltype(At(nullptr))>;
  static constexpr bool kIsWritable = std::is_copy_assignable_v<Stored>;
  static constexpr bool kIsEvent = requires { MarshalOf<Stored>::kIsEvent; };

  static int Get(lua_State* L) { return PushField(L, At(L), kIsMember); }

  static int Set(lua_State* L) {
    Stored& stored = At(L);
    // The old value goes last: dropping a callback may run code that reads this field.
    [[maybe_unused]] const Stored old = std::exchange(stored, Marshal<Stored>::Read(L, 3));
    return 0;
  }
};

}  // namespace quorlen::script
