#pragma once

#include "platform/base/object.h"
#include "sdk/core/isdk.h"

namespace quorlen {

struct TypeInfo;

// Makes and holds the adapter of the build's channel.
class GameSDK {
 public:
  // Makes a new adapter for `AppConst::GameAgencyId`, registers `callback` with it and starts it. An id without an
  // adapter is logged. The result is always none: read `SDK`.
  static Ref<ISDK> Init(const SDKAllCallback& callback);
  // None before `Init`, and for an id without an adapter.
  static Ref<ISDK> SDK() { return _sdk; }

  // On the current adapter, if there is one.
  static void AddListeener(const SDKAllCallback& callback);
  static void RemoveListeener(const SDKAllCallback& callback);

  // An adapter of that class on a new object, on every call.
  static Ref<ISDK> GetOrCreate(const TypeInfo& adapter);

 private:
  static inline Ref<ISDK> _sdk;
};

}  // namespace quorlen
