/*
 * Holds the global driver, made on the first call of `Global`, and forwards to it.
 */
#include "core/thread/coroutine_helper.h"

namespace quorlen {

const std::shared_ptr<ICoroutineDriver>& CoroutineHelper::Global() {
  if (!_global) _global = Create(true, std::string("[GlobalCoroutine]"));
  return _global;
}

int CoroutineHelper::StartCoroutine(Routine routine) { return Global()->Start(std::move(routine)); }

void CoroutineHelper::StopCoroutine(int index) {
  if (_global) _global->Stop(index);
}

void CoroutineHelper::StopAllCoroutine() {
  // The driver object stays and only its contents are replaced, so pointers from `Global` remain
  // good; indexes count from 0 again.
  if (_global) _global->Reset(nullptr);
}

std::shared_ptr<ICoroutineDriver> CoroutineHelper::Create(bool isDontDestroy, std::string name) {
  return std::make_shared<CoroutineDriver>(isDontDestroy, std::move(name));
}

std::shared_ptr<ICoroutineDriver> CoroutineHelper::Create(std::string name, bool isDontDestroy) {
  return Create(isDontDestroy, std::move(name));
}

}  // namespace quorlen
