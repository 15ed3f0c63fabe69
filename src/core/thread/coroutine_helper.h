#pragma once

#include <memory>
#include <string>

#include "core/thread/coroutine_driver.h"

namespace quorlen {

// The application's one global routine driver, and the maker of others.
class CoroutineHelper {
 public:
  // Made on first use.
  static const std::shared_ptr<ICoroutineDriver>& Global();
  static int StartCoroutine(Routine routine);
  // Neither makes the global driver.
  static void StopCoroutine(int index);
  static void StopAllCoroutine();

  static std::shared_ptr<ICoroutineDriver> Create(bool isDontDestroy, std::string name);
  static std::shared_ptr<ICoroutineDriver> Create(std::string name, bool isDontDestroy);

 private:
  static inline std::shared_ptr<ICoroutineDriver> _global;
};

}  // namespace quorlen
