#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/event.h"
#include "platform/script/script_class.h"

// In every pool `T` is what holds an item: a `Ref` or a `std::shared_ptr`.
namespace quorlen {

// Runs `onEnd` as the main VM ends, before its scripts go.
Subscription WhenVmEnds(const Action& onEnd);

// At the end of the main VM, drops `maker` if a script gave it, and the handlers of `events`.
template <class Maker, class... Events>
Subscription DropScriptsAtVmEnd(Maker& maker, Events&... events) {
  return WhenVmEnds([&maker, &events...] {
    if (maker.Script()) maker = nullptr;
    (events.Clear(), ...);
  });
}

template <class T>
class IObjectPool {
 public:
  virtual ~IObjectPool() = default;

  virtual T Spawn() = 0;
  virtual void Despawn(T item) = 0;
  virtual void DespawnAll() = 0;
  virtual void Clear() = 0;
};

// What an item may implement to take part.
template <class T>
class IPoolItemCreateHandler {
 public:
  virtual ~IPoolItemCreateHandler() = default;
  // The pool owns its items, so they keep it weakly.
  virtual void OnCreate(std::weak_ptr<IObjectPool<T>> pool) = 0;
};

class IPoolItemSpawnHandler {
 public:
  virtual ~IPoolItemSpawnHandler() = default;
  virtual void OnSpawn() = 0;
};

class IPoolItemDespawnHandler {
 public:
  virtual ~IPoolItemDespawnHandler() = default;
  virtual void OnDespawn() = 0;
};

template <class T>
using CreateFunction = Callback<T()>;

struct PoolCreateFuncException : Error {
  PoolCreateFuncException() : Error("创建对象池对象错误:_createFunc为空") {}
};

// The spawn and despawn protocol, without a limit on size. Make every pool with `std::make_shared`.
template <class T>
class BaseObjectPool : public IObjectPool<T>, public std::enable_shared_from_this<BaseObjectPool<T>> {
 public:
  explicit BaseObjectPool(quorlen::CreateFunction<T> createFunc) : CreateFunction(std::move(createFunc)) {}

  // The item that came back last, or a new one. An idle item that has been destroyed is passed over.
  T Spawn() override {
    T item;
    while (!item && !Objects.empty()) {
      item = std::move(Objects.back());
      Objects.pop_back();
      DoPopItem(item);
      if (!item) std::erase(AllObjects, item);
    }
    if (!item) DoCreate(item = Make());
    DoSpawn(item);
    if (auto* handler = HandlerOf<IPoolItemSpawnHandler>(item)) handler->OnSpawn();
    OnSpawnObject.Raise(item);
    return item;
  }

  void Despawn(T item) override {
    if (!item) return;
    if (DoCheckHavItem(item)) return Log::Warning("{}对象被多次回收，请检查代码!", TypeName(typeid(Item)));
    DoDespawn(item);
    if (auto* handler = HandlerOf<IPoolItemDespawnHandler>(item)) handler->OnDespawn();
    OnDespawnObject.Raise(item);
    Objects.push_back(std::move(item));
  }

  void DespawnAll() override {
    for (const T& item : std::vector<T>(AllObjects)) Despawn(item);
  }

  // Forgets every item, the spawned ones too.
  void Clear() override {
    DoClear();
    Objects.clear();
    AllObjects.clear();
  }

  Event<const T&> OnCreateObject;
  Event<const T&> OnSpawnObject;
  Event<const T&> OnDespawnObject;

 protected:
  virtual void DoCreate(const T& item) = 0;
  virtual void DoPopItem(const T& item) = 0;
  virtual void DoSpawn(const T& item) = 0;
  // Whether the item is idle.
  virtual bool DoCheckHavItem(const T& item) const = 0;
  virtual void DoDespawn(const T& item) = 0;
  virtual void DoClear() = 0;

  std::vector<T> AllObjects;
  std::vector<T> Objects;  // the idle ones, as a stack
  quorlen::CreateFunction<T> CreateFunction;

 private:
  using Item = std::remove_reference_t<decltype(*std::declval<T>())>;

  template <class Handler>
  static Handler* HandlerOf(const T& item) {
    if constexpr (std::is_polymorphic_v<Item> && !std::is_final_v<Item>) {
      return item ? dynamic_cast<Handler*>(std::to_address(item)) : nullptr;
    } else if constexpr (std::is_base_of_v<Handler, Item>) {
      return item ? &*item : nullptr;
    } else {
      return nullptr;
    }
  }

  T Make() {
    if (!CreateFunction) throw PoolCreateFuncException();
    T item = CreateFunction();
    if (!item) throw MissingArgumentError("the pool's create function made nothing");
    // An item that is destroyed while it is out never comes back, so the list drops those before it grows.
    if (AllObjects.size() == AllObjects.capacity()) std::erase_if(AllObjects, [](const T& each) { return !each; });
    AllObjects.push_back(item);
    if (auto* handler = HandlerOf<IPoolItemCreateHandler<T>>(item)) handler->OnCreate(this->weak_from_this());
    OnCreateObject.Raise(item);
    return item;
  }
};

// A pool that does nothing to its items.
template <class T>
class ObjectPool : public BaseObjectPool<T> {
 public:
  using BaseObjectPool<T>::BaseObjectPool;

 protected:
  void DoCreate(const T&) override {}
  void DoPopItem(const T& item) override { _hashSet.erase(item); }
  void DoSpawn(const T&) override {}
  bool DoCheckHavItem(const T& item) const override { return _hashSet.contains(item); }
  void DoDespawn(const T& item) override { _hashSet.insert(item); }
  void DoClear() override { _hashSet.clear(); }

 private:
  std::unordered_set<T> _hashSet;
};

}  // namespace quorlen
