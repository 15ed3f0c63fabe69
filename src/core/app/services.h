#pragma once

#include <memory>
#include <vector>

#include "platform/base/object.h"

namespace quorlen {

class IServer {
 public:
  virtual ~IServer() = default;
};

class IServerInitHandler {
 public:
  virtual ~IServerInitHandler() = default;
  virtual void Init() = 0;
};

class IServerUninitHandler {
 public:
  virtual ~IServerUninitHandler() = default;
  virtual void Uninit() = 0;
};

// The ordered registry of services: initialised in the order they were added, uninitialised in reverse. A service is a
// plain object, which the registry shares, or a component, which counts only while it lives.
class Services {
 public:
  template <class T>
  static std::shared_ptr<T> AddService(std::shared_ptr<T> service) {
    Add({service, nullptr});
    return service;
  }
  template <class T>
  static Ref<T> AddService(Ref<T> service) {
    Add({nullptr, service.template As<IServer>()});
    return service;
  }

  // The first that is a `T`; null when none is.
  template <class T>
  static T* GetService() {
    for (IServer* service : AllService()) {
      if (T* found = dynamic_cast<T*>(service)) return found;
    }
    return nullptr;
  }

  // Uninitialises and removes every `T`, last first.
  template <class T>
  static void RemoveServices() {
    RemoveWhere([](IServer* service) { return dynamic_cast<T*>(service) != nullptr; });
  }

  static void InitAllServices();
  static void ClearAllServices();
  static std::vector<IServer*> AllService();

 private:
  struct Entry {
    IServer* Get() const { return plain ? plain.get() : component.Get(); }
    bool operator==(const Entry&) const = default;

    std::shared_ptr<IServer> plain;
    Ref<IServer> component;
  };

  static void Add(Entry entry);
  static void RemoveWhere(bool (*matches)(IServer*));

  static inline std::vector<Entry> _services;
};

}  // namespace quorlen
