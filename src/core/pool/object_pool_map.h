#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/pool/object_pool.h"

namespace quorlen {

// Pools by name, each made on first use. The end of the main VM drops a pool maker of a script, and the handlers.
template <class T>
class ObjectPoolMap {
 public:
  using Pool = std::shared_ptr<IObjectPool<T>>;
  using CreatePool = Callback<Pool(const std::string& poolName)>;

  explicit ObjectPoolMap(CreatePool createObjectPoolFunction)
      : _createObjectPoolFunction(std::move(createObjectPoolFunction)) {}
  ObjectPoolMap(const ObjectPoolMap&) = delete;
  ObjectPoolMap& operator=(const ObjectPoolMap&) = delete;

  Pool GetOrCreatePool(const std::string& poolName) {
    if (const auto found = _poolMap.find(poolName); found != _poolMap.end()) return found->second;
    Pool pool = _createObjectPoolFunction(poolName);
    if (!pool) throw MissingArgumentError("no pool was made for " + poolName);
    return _poolMap.emplace(poolName, std::move(pool)).first->second;
  }

  T Spawn(const std::string& poolName) { return GetOrCreatePool(poolName)->Spawn(); }

  void DewpawnAllAtAllPool() {
    for (const auto& entry : Pools(_poolMap)) entry.second->DespawnAll();
  }

  void ClearAllPool() {
    for (const auto& entry : Pools(_poolMap)) entry.second->Clear();
    _poolMap.clear();
  }

  // For the map's owner to raise; the map itself does not.
  Event<const std::string&, const T&> OnCreateObject;

 private:
  using Pools = std::map<std::string, Pool>;

  Pools _poolMap;
  CreatePool _createObjectPoolFunction;
  const Subscription _vmEnding = DropScriptsAtVmEnd(_createObjectPoolFunction, OnCreateObject);
};

}  // namespace quorlen
