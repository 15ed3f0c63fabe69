#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace quorlen {

// A JSON value. Members keep their order. Asking for the wrong kind raises a format error.
class Json {
 public:
  using Array = std::vector<Json>;
  using Members = std::vector<std::pair<std::string, Json>>;
  enum class Kind { Null, Bool, Integer, Real, Text, Array, Object };

  // Deeper nesting is refused, so code may walk a value recursively.
  static constexpr int kMaxDepth = 256;

  Json();
  Json(bool value);
  Json(int64_t value);
  Json(std::integral auto value) : Json(static_cast<int64_t>(value)) {}
  Json(double value);
  Json(std::string value);
  Json(const char* value);
  Json(Array value);
  Json(Members value);
  Json(const Json&);
  Json(Json&&) noexcept;
  Json& operator=(const Json&);
  Json& operator=(Json&&) noexcept;
  ~Json();

  // Raises a format error that gives the line.
  static Json Parse(std::string_view text);
  std::string Dump(bool pretty = false) const;

  Kind GetKind() const { return static_cast<Kind>(_value.index()); }
  bool Is(Kind kind) const { return GetKind() == kind; }

  bool AsBool() const;
  int64_t AsInteger() const;
  // Of an integer too.
  double AsReal() const;
  const std::string& AsText() const;
  const Array& AsArray() const;
  const Members& AsMembers() const;

  // Of an object. `Find` gives null for a missing member, `At` raises.
  const Json* Find(std::string_view name) const;
  const Json& At(std::string_view name) const;

 private:
  class Builder;
  template <Kind kind>
  const auto& Expect() const;

  std::variant<std::monostate, bool, int64_t, double, std::string, Array, Members> _value;
};

}  // namespace quorlen
