#pragma once

#include <string>
#include <vector>

#include "platform/base/callback.h"
#include "platform/script/value.h"

namespace quorlen {

// The shared battle worker: one `ThreadList` whose runs take turns on a pool thread. Its scripts deliver their own
// results, through `ThreadUtilitys::ToMainThread`. At shutdown the running battle is cut short and the rest dropped.
class ThreadForFight {
 public:
  using Completion = Callback<void(const Value&)>;

  // Read when a `ThreadList` is built.
  static std::string LuaStartName;
  static std::vector<std::string> LuaPath;

  // Queues a run; the first call builds the worker. `parma` is copied now, and raises unless it is plain data. `action`
  // is never called.
  static void InitLua(const Value& svrDataTable, const Completion& action, const Value& parma);
  static void TestTable(const ScriptTable& table);
};

}  // namespace quorlen
