#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/json.h"
#include "platform/base/maths.h"

// Plain records as JSON objects, for files that other tools read and write. A vector is {"x", "y", "z"}. A record lists
// its fields with `void VisitFields(auto visit)`, which calls `visit(name, field)` for each, in the file's order.
namespace quorlen::json_record {

// With the fewest digits that give the same float. Raises for one that is not finite.
Json Write(float value);
Json Write(Vector3 value);
void Read(const Json& json, int& value);
void Read(const Json& json, float& value);
void Read(const Json& json, Vector3& value);
inline void Read(const Json& json, bool& value) { value = json.AsBool(); }
inline void Read(const Json& json, std::string& value) { value = json.AsText(); }

template <class T>
Json Write(T& value) {
  if constexpr (std::is_constructible_v<Json, T>) {
    return Json(value);
  } else if constexpr (requires { typename T::element_type; }) {
    return value ? Write(*value) : throw MissingArgumentError("a record is missing");
  } else if constexpr (requires { value.begin(); }) {
    Json::Array items;
    for (auto& item : value) items.push_back(Write(item));
    return items;
  } else {
    Json::Members members;
    value.VisitFields([&](const char* name, auto& field) { members.emplace_back(name, Write(field)); });
    return members;
  }
}

// Fields that the JSON leaves out keep their values, and members that the record lacks are passed over.
template <class T>
void Read(const Json& json, T& value) {
  if constexpr (requires { typename T::element_type; }) {
    value = std::make_shared<typename T::element_type>();
    Read(json, *value);
  } else if constexpr (requires { value.begin(); }) {
    value.clear();
    for (const Json& item : json.AsArray()) Read(item, value.emplace_back());
  } else {
    value.VisitFields([&](const char* name, auto& field) {
      if (const Json* member = json.Find(name)) Read(*member, field);
    });
  }
}

}  // namespace quorlen::json_record
