#pragma once

#include <memory>
#include <optional>
#include <string>

#include "lua/host/lua_service.h"
#include "platform/engine/routine.h"
#include "platform/package/asset_bundle.h"

// Names that scripts still reach. None of them loads anything: bundles are the asset package's work.
namespace quorlen {

class AssetBundleLoader {
 public:
  std::shared_ptr<AssetBundle> AB() const { return nullptr; }
  std::shared_ptr<AssetBundle> Load() const { return nullptr; }
  Routine LoadAsync() const { co_return; }
  Routine Wait() const { co_return; }

  std::optional<std::string> BundleName;
  // Never raised.
  Event<std::shared_ptr<AssetBundleLoader>> OnLoaded;

 private:
  Subscription _vmEnding = LuaService::OnUninitBefore.Subscribe([this] { OnLoaded.Clear(); });
};

class AssetBundleHelper {
 public:
  static void LoadBundle(const std::string&) { throw NotImplementedError(); }
  static void LoadBundleAsync(const std::string&) { throw NotImplementedError(); }
};

class AssetBundleService {};
class AssetBundleManager {};

}  // namespace quorlen
