#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/base/object.h"

namespace quorlen {

struct TypeInfo;

// Shared data that is in no scene: a texture, a sound, a record of settings. It lives until it is destroyed, or until
// an unload finds that nothing refers to it.
class Asset : public Object {
 public:
  template <class T, class... Args>
  static Ref<T> Create(Args&&... args) {
    return new T(std::forward<Args>(args)...);
  }

  // Destroys the assets that no `Ref` refers to.
  static void UnloadUnused();
  static void UnloadAll();

  const std::string& Name() const override { return _name; }
  void SetName(std::string name) override { _name = std::move(name); }

  // What a file gets when it names this asset for a field of another type, or with "#" and a name. None by default.
  virtual Ref<Object> ConvertTo(const TypeInfo& wanted);
  virtual Ref<Object> Part(std::string_view name);

 protected:
  Asset();
  ~Asset() override;

 private:
  std::string _name;
};

// A file as it is.
class TextAsset : public Asset {
 public:
  explicit TextAsset(std::string bytes) : _bytes(std::move(bytes)) {}

  const std::string& Bytes() const { return _bytes; }
  // Without a byte-order mark.
  std::string_view Text() const;

 private:
  std::string _bytes;
};

}  // namespace quorlen
