#include "platform/base/json.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/base/errors.h"
#include "platform/base/json_library.h"

namespace quorlen {
namespace {

constexpr const char* kKindNames[] = {"null", "a boolean", "an integer", "a number", "a text", "an array", "an object"};

template <class Writer>
void Write(Writer& writer, const Json& json) {
  switch (json.GetKind()) {
    case Json::Kind::Null:
      writer.Null();
      break;
    case Json::Kind::Bool:
      writer.Bool(json.AsBool());
      break;
    case Json::Kind::Integer:
      writer.Int64(json.AsInteger());
      break;
    case Json::Kind::Real:
      if (!std::isfinite(json.AsReal())) throw FormatError("JSON cannot hold a number that is not finite");
      writer.Double(json.AsReal());
      break;
    case Json::Kind::Text:
      writer.String(json.AsText().data(), json.AsText().size());
      break;
    case Json::Kind::Array:
      writer.StartArray();
      for (const Json& item : json.AsArray()) Write(writer, item);
      writer.EndArray();
      break;
    case Json::Kind::Object:
      writer.StartObject();
      for (const auto& [name, value] : json.AsMembers()) {
        writer.Key(name.data(), name.size());
        Write(writer, value);
      }
      writer.EndObject();
      break;
  }
}

}  // namespace

class Json::Builder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Builder> {
 public:
  bool Null() { return Put(Json()); }
  bool Bool(bool value) { return Put(value); }
  // Numbers come as text: the library's own conversion is inexact, or reads out of bounds when asked to be exact.
  bool RawNumber(const char* text, size_t size, bool) {
    int64_t integer = 0;
    const auto [end, error] = std::from_chars(text, text + size, integer);
    if (error == std::errc() && end == text + size) return Put(integer);
    double real = 0;
    return std::from_chars(text, text + size, real).ec == std::errc() && Put(real);
  }
  bool String(const char* text, size_t size, bool) { return Put(std::string(text, size)); }
  bool Key(const char* text, size_t size, bool) {
    std::get<Members>(_open.back()._value).emplace_back(std::string(text, size), Json());
    return true;
  }
  bool StartObject() { return Open(Members()); }
  bool StartArray() { return Open(Array()); }
  bool EndObject(size_t) { return Close(); }
  bool EndArray(size_t) { return Close(); }

  Json root;

 private:
  bool Open(Json container) {
    _open.push_back(std::move(container));
    return _open.size() <= kMaxDepth;
  }

  bool Close() {
    Json container = std::move(_open.back());
    _open.pop_back();
    return Put(std::move(container));
  }

  bool Put(Json value) {
    if (_open.empty()) {
      root = std::move(value);
    } else if (auto* array = std::get_if<Array>(&_open.back()._value)) {
      array->push_back(std::move(value));
    } else {
      std::get<Members>(_open.back()._value).back().second = std::move(value);
    }
    return true;
  }

  std::vector<Json> _open;
};

Json::Json() = default;
Json::Json(bool value) : _value(value) {}
Json::Json(int64_t value) : _value(value) {}
Json::Json(double value) : _value(value) {}
Json::Json(std::string value) : _value(std::move(value)) {}
Json::Json(const char* value) : _value(std::string(value)) {}
Json::Json(Array value) : _value(std::move(value)) {}
Json::Json(Members value) : _value(std::move(value)) {}
Json::Json(const Json&) = default;
Json::Json(Json&&) noexcept = default;
Json& Json::operator=(const Json&) = default;
Json& Json::operator=(Json&&) noexcept = default;
Json::~Json() = default;

Json Json::Parse(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  rapidjson::MemoryStream stream(text.data(), text.size());
  Builder builder;
  const auto result = rapidjson::Reader().Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag>(
      stream, builder);
  if (result && stream.Tell() == text.size()) return std::move(builder.root);

  const char* reason = result ? "Invalid character." : rapidjson::GetParseError_En(result.Code());
  if (result.Code() == rapidjson::kParseErrorTermination) reason = "Nested too deeply, or a number is out of range.";
  const auto before = text.substr(0, result ? stream.Tell() : result.Offset());
  throw FormatError(fmt::format("line {}: {}", std::ranges::count(before, '\n') + 1, reason));
}

std::string Json::Dump(bool pretty) const {
  rapidjson::StringBuffer buffer;
  if (pretty) {
    rapidjson::PrettyWriter writer(buffer);
    Write(writer, *this);
  } else {
    rapidjson::Writer writer(buffer);
    Write(writer, *this);
  }
  return {buffer.GetString(), buffer.GetSize()};
}

template <Json::Kind kind>
const auto& Json::Expect() const {
  constexpr size_t index = static_cast<size_t>(kind);
  if (!Is(kind)) throw FormatError(fmt::format("expected {}, found {}", kKindNames[index], kKindNames[_value.index()]));
  return std::get<index>(_value);
}

bool Json::AsBool() const { return Expect<Kind::Bool>(); }

int64_t Json::AsInteger() const { return Expect<Kind::Integer>(); }

double Json::AsReal() const { return Is(Kind::Integer) ? static_cast<double>(AsInteger()) : Expect<Kind::Real>(); }

const std::string& Json::AsText() const { return Expect<Kind::Text>(); }

const Json::Array& Json::AsArray() const { return Expect<Kind::Array>(); }

const Json::Members& Json::AsMembers() const { return Expect<Kind::Object>(); }

const Json* Json::Find(std::string_view name) const {
  for (const auto& [key, value] : AsMembers()) {
    if (key == name) return &value;
  }
  return nullptr;
}

const Json& Json::At(std::string_view name) const {
  const Json* member = Find(name);
  if (!member) throw FormatError(fmt::format("\"{}\" is missing", name));
  return *member;
}

}  // namespace quorlen
