#pragma once

#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/json.h"
#include "platform/reflect/type_info.h"

// How each kind of saved field is read from JSON and copied.
namespace quorlen {

// Finds what a file's references name.
class FieldLoader {
 public:
  // Raises unless `reference` names a `wanted`.
  virtual Ref<Object> Resolve(const Json& reference, const TypeInfo& wanted) = 0;

 protected:
  ~FieldLoader() = default;
};

// Redirects the references inside a copy.
class Copier {
 public:
  // The copy of `original` where that is being copied too, else `original`.
  virtual Ref<Object> Map(const Ref<Object>& original) = 0;

 protected:
  ~Copier() = default;
};

// Runs `work`, and puts `place` in front of the text of an error that leaves it.
template <class Work>
auto At(std::string_view place, Work work) {
  try {
    return work();
  } catch (const Error& error) {
    throw FormatError(std::string(place) + ": " + error.what());
  }
}

namespace saved {

int64_t LoadInteger(const Json& json, int64_t lowest, int64_t highest);
float LoadFloat(const Json& json);
// By name or by number.
int64_t LoadEnum(const Json& json, const TypeInfo& type);
// An array of numbers. A colour is also "#RRGGBB" or "#RRGGBBAA", and a rotation also three Euler angles.
void LoadMathValue(const Json& json, Vector2& value);
void LoadMathValue(const Json& json, Vector3& value);
void LoadMathValue(const Json& json, Vector4& value);
void LoadMathValue(const Json& json, Quaternion& value);
void LoadMathValue(const Json& json, Color& value);
void LoadMathValue(const Json& json, Rect& value);

template <class T, template <class...> class Template>
inline constexpr bool kIs = false;
template <template <class...> class Template, class... Args>
inline constexpr bool kIs<Template<Args...>, Template> = true;

template <class T>
concept Plain = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> || MathValue<T>;

template <class T>
concept FixedList =
    std::is_same_v<T, std::array<typename T::value_type, std::tuple_size<T>::value>> && Plain<typename T::value_type>;

// Anything else is a described record, read from a JSON object.
template <class T>
void Load(T& value, const Json& json, FieldLoader& loader) {
  if constexpr (std::is_same_v<T, bool>) {
    value = json.AsBool();
  } else if constexpr (std::is_integral_v<T>) {
    using Limits = std::numeric_limits<T>;
    value = static_cast<T>(LoadInteger(json, Limits::min(), sizeof(T) == 8 ? INT64_MAX : Limits::max()));
  } else if constexpr (std::is_floating_point_v<T>) {
    value = std::is_same_v<T, float> ? LoadFloat(json) : static_cast<T>(json.AsReal());
  } else if constexpr (std::is_enum_v<T>) {
    value = static_cast<T>(LoadEnum(json, TypeInfo::Of<T>()));
  } else if constexpr (std::is_same_v<T, std::string>) {
    value = json.AsText();
  } else if constexpr (MathValue<T>) {
    LoadMathValue(json, value);
  } else if constexpr (kIs<T, Ref>) {
    using Target = std::remove_pointer_t<decltype(value.Get())>;
    value = json.Is(Json::Kind::Null) ? nullptr : loader.Resolve(json, TypeInfo::Of<Target>()).template As<Target>();
  } else if constexpr (kIs<T, std::optional>) {
    json.Is(Json::Kind::Null) ? value.reset() : Load(value.emplace(), json, loader);
  } else if constexpr (kIs<T, std::shared_ptr>) {
    value = std::make_shared<typename T::element_type>();
    Load(*value, json, loader);
  } else if constexpr (kIs<T, std::vector>) {
    value.clear();
    for (const Json& item : json.AsArray()) {
      typename T::value_type element{};
      At(std::to_string(value.size()), [&] { Load(element, item, loader); });
      value.push_back(std::move(element));
    }
  } else if constexpr (FixedList<T>) {
    std::vector<typename T::value_type> items;
    Load(items, json, loader);
    if (items.size() != value.size()) throw FormatError("expected " + std::to_string(value.size()) + " elements");
    for (size_t i = 0; i < items.size(); ++i) value[i] = std::move(items[i]);
  } else if constexpr (requires { typename T::mapped_type; }) {
    value.clear();
    for (const auto& member : json.AsMembers())
      At(member.first, [&] { Load(value[member.first], member.second, loader); });
  } else {
    TypeInfo::Of<T>().Load(&value, json, loader);
  }
}

// A record's copy takes its saved fields only.
template <class T>
T Copy(const T& value, Copier& copier) {
  if constexpr (Plain<T> || FixedList<T>) {
    return value;
  } else if constexpr (kIs<T, Ref>) {
    using Target = std::remove_pointer_t<decltype(value.Get())>;
    return copier.Map(value.template As<Object>()).template As<Target>();
  } else if constexpr (kIs<T, std::optional>) {
    return value ? T(Copy(*value, copier)) : T();
  } else if constexpr (kIs<T, std::shared_ptr>) {
    return value ? std::make_shared<typename T::element_type>(Copy(*value, copier)) : nullptr;
  } else if constexpr (kIs<T, std::vector>) {
    T copy;
    copy.reserve(value.size());
    for (const typename T::value_type& element : value) copy.push_back(Copy(element, copier));
    return copy;
  } else if constexpr (requires { typename T::mapped_type; }) {
    T copy;
    for (const auto& [key, mapped] : value) copy.emplace(key, Copy(mapped, copier));
    return copy;
  } else {
    T copy{};
    TypeInfo::Of<T>().Copy(&copy, const_cast<T*>(&value), copier);
    return copy;
  }
}

}  // namespace saved
}  // namespace quorlen
