#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/asset.h"

namespace quorlen {

class AssetSource;

// Turns the files of one extension into objects. Define one at namespace scope. A file of no format is a `TextAsset`.
class AssetFormat {
 public:
  // Raises for damaged bytes. `source` resolves the file's references.
  using Import = Ref<Object> (*)(std::string bytes, AssetSource& source);

  // `extension` is lower case, with its dot.
  AssetFormat(std::string_view extension, Import import);

  static bool IsKnown(std::string_view location);
};

// Files by location, and the objects loaded from them. A location gives the same object for as long as that lives.
class AssetSource {
 public:
  AssetSource();
  AssetSource(const AssetSource&) = delete;
  virtual ~AssetSource();

  // Case does not matter in a location.
  virtual bool Contains(std::string_view location) const = 0;
  // The file's bytes. Raises when it cannot be read.
  virtual std::string Read(std::string_view location) = 0;

  // None for a location that it does not contain. Raises an error that names the file when that is damaged.
  Ref<Object> Load(std::string_view location);
  bool IsLoaded(std::string_view location) const;
  // Destroys the loaded objects that nothing else refers to.
  virtual void UnloadUnused();
  // Makes later loads read their files again. What is loaded lives on.
  void ForgetLoaded();

  // Over every source, and then every asset.
  static void UnloadUnusedEverywhere();
  static void UnloadEverything();

 private:
  std::map<std::string, Ref<Object>> _loaded;
  std::vector<Ref<Object>> _forgotten;
  std::set<std::string> _loading;
};

// The files below a folder, as they were when it was made. A link that leads out of the folder is not among them.
class FolderSource : public AssetSource {
 public:
  // Locations are relative to `root`. With `subfolder`, only what lies in that is listed.
  explicit FolderSource(const std::string& root, const std::string& subfolder = "");

  bool Contains(std::string_view location) const override;
  std::string Read(std::string_view location) override;
  // Sorted, and spelt as on the disk.
  std::vector<std::string> Locations() const;

 private:
  std::string _root;
  std::map<std::string, std::string> _files;  // by lower-cased location
};

// The resources that are packaged with the program, by name: a path below app/resources without its extension.
class Resources {
 public:
  // None when there is no such resource, or it is no `T`. Raises for a damaged one.
  template <class T = Object>
  static Ref<T> Load(std::string_view name) {
    return LoadNamed(name).As<T>();
  }

 private:
  static Ref<Object> LoadNamed(std::string_view name);
};

}  // namespace quorlen
