/*
 * Implements the ordered key-value record that scripts and adapters exchange. Lookups go through
 * Find, a linear search, and the accessors differ in how they treat a missing or wrongly typed
 * value: Get and Text return an empty result, while At, Texts and Parse raise. Parse reads text
 * with the strict Read overloads and turns their error codes into errors that name the key.
 */
#include "sdk/core/sdk_args.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/base/text.h"
#include "platform/script/script.h"

namespace quorlen {
namespace {

template <class Number>
std::errc Read(std::string_view text, Number& value) {
  // from_chars accepts no leading plus, so one is dropped: "+5" reads as 5. "+-5" keeps its plus
  // and is therefore refused, where dropping it would have given -5.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up, so "12ab" is refused, and so are "inf" and "nan". An overflow
  // does consume its digits and leaves the value at 0, so its own error code gets through:
  // "99999999999" as an int is out of range.
  return end == text.data() + text.size() && std::isfinite(value) ? error : std::errc::invalid_argument;
}

// Chosen over the template for a bool. Case does not matter, so "TRUE" is true, but "1" is
// refused.
std::errc Read(std::string_view text, bool& value) {
  const std::string word = ToLower(text);
  value = word == "true";
  return value || word == "false" ? std::errc() : std::errc::invalid_argument;
}

std::optional<std::vector<Value>> ElementsOf(const Value& value) {
  if (const auto* list = value.If<Value::List>()) return **list;
  const auto* table = value.If<ScriptTable>();
  if (!table) return std::nullopt;
  std::vector<Value> elements(table->Entries().size());
  // Script positions start at 1. A table that also has named entries is larger than its sequence,
  // so the last reads give nil, which Texts then refuses.
  for (int position = 1; Value & element : elements) element = table->Get<Value>(position++);
  return elements;
}

}  // namespace

const Value* SDKArgs::Find(std::string_view key) const {
  const auto found = std::ranges::find(_entries, key, &Entry::first);
  return found == _entries.end() ? nullptr : &found->second;
}

void SDKArgs::Set(std::string_view key, Value value) {
  const auto found = std::ranges::find(_entries, key, &Entry::first);
  if (found == _entries.end()) {
    _entries.emplace_back(key, std::move(value));
  } else {
    // Replaced in place, so the key keeps its position in the order.
    found->second = std::move(value);
  }
}

void SDKArgs::Add(std::string_view key, Value value) {
  if (ContainsKey(key)) throw ArgumentError(fmt::format("the key \"{}\" has already been added", key));
  Set(key, std::move(value));
}

bool SDKArgs::Remove(std::string_view key) {
  // The initializer-list constructor does not look for duplicate keys, so every match is erased,
  // not just the first.
  return std::erase_if(_entries, [&](const Entry& entry) { return entry.first == key; }) != 0;
}

Value SDKArgs::Get(std::string_view key) const {
  const Value* value = Find(key);
  return value ? *value : Value();
}

// The reference points into the entries, so it must not be held across a Set, Remove or Clear.
const Value& SDKArgs::At(std::string_view key) const {
  const Value* value = Find(key);
  if (!value) throw KeyNotFoundError(fmt::format("the key \"{}\" was not found", key));
  return *value;
}

std::optional<std::string> SDKArgs::Text(std::string_view key) const {
  const Value value = Get(key);
  const auto* text = value.If<std::string>();
  return text ? std::optional(*text) : std::nullopt;
}

std::vector<std::string> SDKArgs::Texts(std::string_view key) const {
  const std::optional<std::vector<Value>> elements = ElementsOf(Value(At(key)));
  // A single element that is no text refuses the whole list. An empty list passes, and gives an
  // empty result.
  if (!elements || !std::ranges::all_of(*elements, &Value::If<std::string>)) {
    throw InvalidCastError(fmt::format("\"{}\" is not a list of texts", key));
  }
  std::vector<std::string> texts;
  for (const Value& element : *elements) texts.push_back(element.ToString());
  return texts;
}

template <class T>
T SDKArgs::Parse(std::string_view key) const {
  const std::optional<std::string> text = Text(key);
  if (!text) throw MissingArgumentError(fmt::format("\"{}\" is missing, or is not a text", key));
  T value{};
  const std::errc error = Read(Trim(*text), value);
  if (error == std::errc()) return value;
  if (error == std::errc::result_out_of_range) throw OverflowError(fmt::format("\"{}\" is out of range", key));
  const char* wanted = std::is_same_v<T, bool> ? "a boolean" : std::is_integral_v<T> ? "an integer" : "a number";
  throw FormatError(fmt::format("\"{}\" is not in the format of {}", key, wanted));
}

// The template's body is visible only in this file, so another type needs its own line here to
// link.
template int SDKArgs::Parse(std::string_view) const;
template int64_t SDKArgs::Parse(std::string_view) const;
template double SDKArgs::Parse(std::string_view) const;
template bool SDKArgs::Parse(std::string_view) const;

}  // namespace quorlen
