#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/callback.h"
#include "platform/script/value.h"

namespace quorlen {

// Values of any type by text key, in the order they were first set.
class SDKArgs {
 public:
  using Entry = std::pair<std::string, Value>;

  SDKArgs() = default;
  SDKArgs(std::initializer_list<Entry> entries) : _entries(entries) {}

  void Set(std::string_view key, Value value);
  // Raises when the key is there already.
  void Add(std::string_view key, Value value);
  bool Remove(std::string_view key);
  void Clear() { _entries.clear(); }

  bool ContainsKey(std::string_view key) const { return Find(key); }
  int Count() const { return static_cast<int>(_entries.size()); }
  const std::vector<Entry>& Entries() const { return _entries; }

  // Nil for an absent key.
  Value Get(std::string_view key) const;
  // Raises for an absent key.
  const Value& At(std::string_view key) const;
  // The value if it is exactly a `T`, else `def`. An `int` is an integer that fits in 32 bits.
  template <class T>
  T Get(std::string_view key, T def) const {
    const Value value = Get(key);
    if constexpr (std::is_same_v<T, int>) {
      const int64_t* integer = value.If<int64_t>();
      return integer && std::in_range<int>(*integer) ? static_cast<int>(*integer) : def;
    } else {
      return value.If<T>() ? *value.If<T>() : def;
    }
  }
  // None when the key is absent or holds no text.
  std::optional<std::string> Text(std::string_view key) const;
  // Raises an invalid-cast error unless the key holds a list of texts.
  std::vector<std::string> Texts(std::string_view key) const;
  // The key's text read as an `int`, an `int64_t`, a finite `double` or a `bool`; blanks may surround it. Raises a
  // missing-argument, format or overflow error that names the key.
  template <class T>
  T Parse(std::string_view key) const;

 private:
  const Value* Find(std::string_view key) const;

  std::vector<Entry> _entries;
};

// What scripts pass to an adapter.
class SDKParams : public SDKArgs {
 public:
  using SDKArgs::SDKArgs;
};

// What an adapter reports. It nearly always begins with "result", true for a success.
class SDKResult : public SDKArgs {
 public:
  using SDKArgs::SDKArgs;
};

// A listener. `api` names the operation that the result answers.
using SDKAllCallback = Callback<void(const std::string& api, const std::shared_ptr<SDKResult>& result)>;
using SDKCallback = Callback<void(const std::shared_ptr<SDKResult>& result)>;

}  // namespace quorlen
