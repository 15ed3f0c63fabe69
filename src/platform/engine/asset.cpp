/*
 * Lists every living asset, entered by its constructor and removed by its destructor, so that
 * unloading can visit them all. The list itself is never freed, so assets that die at exit can
 * still leave it.
 */
#include "platform/engine/asset.h"

#include <map>
#include <vector>

namespace quorlen {
namespace {

// By instance id, so that they are visited in the order they were made.
auto& assets = *new std::map<int, Asset*>;

template <class Predicate>
void DestroyWhere(Predicate predicate) {
  // Gathered first, because a destructor erases from the map being walked.
  std::vector<Asset*> doomed;
  for (const auto& [id, asset] : assets) {
    if (!asset->IsDying() && predicate(*asset)) doomed.push_back(asset);
  }
  for (Asset* asset : doomed) asset->DestroyImmediate();
}

}  // namespace

Asset::Asset() { assets.emplace(InstanceId(), this); }

Asset::~Asset() { assets.erase(InstanceId()); }

void Asset::UnloadUnused() {
  DestroyWhere([](const Asset& asset) { return asset.RefCount() == 0; });
}

void Asset::UnloadAll() {
  DestroyWhere([](const Asset&) { return true; });
}

Ref<Object> Asset::ConvertTo(const TypeInfo&) { return nullptr; }

Ref<Object> Asset::Part(std::string_view) { return nullptr; }

// The view points into `_bytes`, so it must not outlive the asset.
std::string_view TextAsset::Text() const {
  return std::string_view(_bytes).substr(_bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0);
}

}  // namespace quorlen
