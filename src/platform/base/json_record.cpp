#include "platform/base/json_record.h"

#include <fmt/core.h>

#include <cmath>
#include <limits>
#include <utility>

namespace quorlen::json_record {
namespace {

constexpr const char* kAxes[] = {"x", "y", "z"};

}  // namespace

Json Write(float value) {
  if (!std::isfinite(value)) throw FormatError(fmt::format("{} cannot be written as JSON", value));
  return Json::Parse(fmt::format("{}", value)).AsReal();
}

Json Write(Vector3 value) {
  Json::Members members;
  for (int axis = 0; axis < 3; ++axis) members.emplace_back(kAxes[axis], Write(value[axis]));
  return members;
}

void Read(const Json& json, int& value) {
  if (!std::in_range<int>(json.AsInteger())) throw OverflowError(fmt::format("{} is too large", json.Dump()));
  value = static_cast<int>(json.AsInteger());
}

void Read(const Json& json, float& value) {
  if (std::abs(json.AsReal()) > std::numeric_limits<float>::max())
    throw OverflowError(fmt::format("{} is too large", json.Dump()));
  value = static_cast<float>(json.AsReal());
}

void Read(const Json& json, Vector3& value) {
  for (int axis = 0; axis < 3; ++axis) {
    if (const Json* member = json.Find(kAxes[axis])) Read(*member, value[axis]);
  }
}

}  // namespace quorlen::json_record
