/*
 * Loads objects from files by location, whatever its case, and keeps them for the next request.
 * The extension picks an import function, which gets the bytes and the source and may load further
 * files through it. A source's own reference keeps an object alive until `UnloadUnused` finds no
 * other. `FolderSource` supplies files from a folder, and `Resources` finds them by name without
 * extension.
 */
#include "platform/engine/asset_source.h"

#include <fmt/core.h>

#include <algorithm>
#include <filesystem>

#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/base/threads.h"
#include "platform/engine/application.h"
#include "platform/engine/scene_builder.h"

namespace quorlen {
namespace {

namespace fs = std::filesystem;

// Made on first use, so a format registered during static initialization finds it ready.
std::map<std::string, AssetFormat::Import>& Formats() {
  static std::map<std::string, AssetFormat::Import> formats;
  return formats;
}

// Never freed, so a source destroyed at exit, such as the static one in `LoadNamed`, can still
// take itself out.
auto& sources = *new std::vector<AssetSource*>;

std::string ExtensionOf(std::string_view location) { return ToLower(fs::path(location).extension().string()); }

Ref<Object> ImportText(std::string bytes, AssetSource&) { return Asset::Create<TextAsset>(std::move(bytes)); }

Ref<Object> ImportTemplate(std::string bytes, AssetSource& source) {
  SceneBuilder builder;
  builder.Load({Json::Parse(bytes)}, source);
  builder.MakeTemplate();
  return builder.Tops().front();
}

Ref<Object> ImportData(std::string bytes, AssetSource& source) { return LoadDataAsset(Json::Parse(bytes), source); }

const AssetFormat kFormats[] = {{".txt", ImportText},
                                {".bytes", ImportText},
                                {".json", ImportText},
                                {".prefab", ImportTemplate},
                                {".asset", ImportData}};

// A template is in use while anything outside it refers to it or to one of its components. References from inside
// cannot be told apart, so a template that has those stays loaded.
bool IsUnused(const Ref<Object>& object) {
  const auto* root = dynamic_cast<const SceneObject*>(object.Get());
  // The one reference is the source's own.
  return object->RefCount() == 1 && (!root || std::ranges::none_of(root->Components(), &Object::RefCount));
}

}  // namespace

// The extension needs its dot and lower case to be found. The first import for an extension stays;
// a later one is ignored.
AssetFormat::AssetFormat(std::string_view extension, Import import) { Formats().emplace(extension, import); }

bool AssetFormat::IsKnown(std::string_view location) { return Formats().contains(ExtensionOf(location)); }

AssetSource::AssetSource() { sources.push_back(this); }

AssetSource::~AssetSource() { std::erase(sources, this); }

Ref<Object> AssetSource::Load(std::string_view location) {
  if (!Contains(location)) return nullptr;
  const std::string key = ToLower(location);
  // A `Ref` to a destroyed object tests false, so such an entry is loaded anew.
  if (const auto found = _loaded.find(key); found != _loaded.end() && found->second) return found->second;
  RequireStackRoom();
  // The key stays in `_loading` while its import runs. If A loads B and B loads A, the second
  // request for A fails here instead of recursing without end.
  if (!_loading.insert(key).second) throw FormatError(fmt::format("{} refers to itself", location));
  // Takes the key out on a failure too, so the file can be tried again. It is made after the check
  // above, so a refused inner call leaves the outer call's key alone.
  struct Done {
    ~Done() { loading.erase(key); }
    std::set<std::string>& loading;
    const std::string& key;
  } done{_loading, key};

  const auto format = Formats().find(ExtensionOf(location));
  // An unknown extension is read as text.
  const AssetFormat::Import import = format == Formats().end() ? ImportText : format->second;
  const Ref<Object> object = At(location, [&] { return import(Read(location), *this); });
  // "ui/Door.prefab" is named "Door" unless the import set a name.
  if (object->Name().empty()) object->SetName(fs::path(location).stem().string());
  return _loaded[key] = object;
}

bool AssetSource::IsLoaded(std::string_view location) const {
  const auto found = _loaded.find(ToLower(location));
  return found != _loaded.end() && found->second;
}

void AssetSource::UnloadUnused() {
  const auto unload = [](const Ref<Object>& object) {
    if (object && IsUnused(object)) object->DestroyImmediate();
    // Drops the entries just destroyed and those destroyed elsewhere.
    return !object;
  };
  std::erase_if(_loaded, [&](const auto& entry) { return unload(entry.second); });
  std::erase_if(_forgotten, unload);
}

// The next `Load` reads each file again, while objects still in use live on in `_forgotten` until
// they are unused.
void AssetSource::ForgetLoaded() {
  for (auto& entry : std::exchange(_loaded, {})) _forgotten.push_back(std::move(entry.second));
}

void AssetSource::UnloadUnusedEverywhere() {
  // Sources go first: what they hold has a reference, so `Asset::UnloadUnused` would pass over it.
  for (AssetSource* source : sources) source->UnloadUnused();
  Asset::UnloadUnused();
}

void AssetSource::UnloadEverything() {
  for (AssetSource* source : sources) {
    source->ForgetLoaded();
    for (const Ref<Object>& object : std::exchange(source->_forgotten, {})) {
      if (object) object->DestroyImmediate();
    }
  }
  Asset::UnloadAll();
}

// Lists the files once, so one added later is not found. A missing root raises, but a missing
// subfolder gives an empty source.
FolderSource::FolderSource(const std::string& root, const std::string& subfolder) {
  std::error_code error;
  const fs::path base = fs::canonical(root, error);
  if (error) throw IoError(fmt::format("cannot read {}: {}", root, error.message()));
  _root = base.string();
  const auto options = fs::directory_options::skip_permission_denied;
  for (const auto& entry : fs::recursive_directory_iterator(base / subfolder, options, error)) {
    // Links are resolved, and a target outside the root is left out. The added slash keeps
    // "/data/app2" from passing as part of "/data/app".
    if (!entry.is_regular_file(error) || !fs::canonical(entry, error).string().starts_with(_root + '/')) continue;
    const std::string location = entry.path().lexically_relative(base).string();
    // Of two files that differ only in case, the first visited stays.
    _files.emplace(ToLower(location), location);
  }
}

bool FolderSource::Contains(std::string_view location) const { return _files.contains(ToLower(location)); }

std::string FolderSource::Read(std::string_view location) {
  const auto found = _files.find(ToLower(location));
  if (found == _files.end()) throw KeyNotFoundError(fmt::format("there is no file {}", location));
  return ReadFile(JoinPath(_root, found->second));
}

std::vector<std::string> FolderSource::Locations() const {
  std::vector<std::string> locations;
  for (const auto& entry : _files) locations.push_back(entry.second);
  return locations;
}

Ref<Object> Resources::LoadNamed(std::string_view name) {
  // Built on the first call, so the application folder must be set by then.
  static FolderSource source(Application::AppFolder(), "resources");
  const std::string wanted = ToLower(JoinPath("resources", name));
  for (const std::string& location : source.Locations()) {
    // Locations come in alphabetical order, so "icon.json" wins over "icon.png" for the name
    // "icon".
    if (ToLower(fs::path(location).replace_extension().string()) == wanted) return source.Load(location);
  }
  return nullptr;
}

}  // namespace quorlen
