#pragma once

#include "platform/script/script_vm.h"

namespace quorlen {

// The native modules that scripts of every VM can `require`.
class LuaLibs {
 public:
  static void AddLibs(ScriptVm& vm);
};

}  // namespace quorlen
