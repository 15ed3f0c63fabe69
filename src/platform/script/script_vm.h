#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/callback.h"
#include "platform/script/value.h"

namespace quorlen {

// A script's bytes, shared with the cache that they come from.
using ScriptBytes = std::shared_ptr<const std::string>;

// A Lua VM with the standard libraries and the global `Client`. It runs source text only, and `require` finds only what
// its loader and its native modules offer.
class ScriptVm {
 public:
  // With `Any`, the VM has a lock that every call into it takes. The main thread never waits for that: while another
  // thread has it, a callback with no result and plain arguments is put off, and any other use raises.
  enum class Threading { MainOnly, Any };
  // Gives null for a module that it does not have.
  using Loader = Callback<ScriptBytes(const std::string& module)>;

  // `name` says which VM this is when it holds something up.
  explicit ScriptVm(Threading threading = Threading::MainOnly, std::string name = "a script VM");
  ScriptVm(const ScriptVm&) = delete;
  // Ends the VM whatever is held. Handles throw from here on; calls that are running finish before the state closes.
  ~ScriptVm();

  // Collects garbage, then raises if a typed callback other than a running one is still alive.
  void RequireNoCallbacks();

  // Of an `Any` VM, whose owner calls the first in every frame: other threads stay out until those calls have run.
  void RunPutOffCalls();
  // From now on a script on any thread but the main one fails within moments, and no call is put off.
  void Interrupt();

  void SetLoader(Loader loader);
  void AddModule(const char* name, int (*open)(lua_State*));

  ScriptTable Globals() const;
  ScriptTable NewTable() const;
  // A function that returns `value`. Unlike a host function it keeps nothing from being collected.
  ScriptFunction NewGetter(const Value& value) const;

  // `environment`, when given, takes the place of the global table.
  ScriptFunction Compile(std::string_view source, const std::string& chunkName,
                         const ScriptTable& environment = {}) const;
  std::vector<Value> Run(std::string_view source, const std::string& chunkName,
                         const ScriptTable& environment = {}) const;

  // Lets go of the script values whose handles have been dropped.
  void Tick();
  void CollectGarbage();
  // How many script values the host holds, or has dropped since the last tick.
  int HandleCount() const;

  // Any thread. The names of the VMs in which a call is running, or whose state is closing, newest VM first.
  static std::vector<std::string> Running();

 private:
  std::shared_ptr<script::VmState> _state;
};

}  // namespace quorlen
