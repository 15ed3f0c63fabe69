#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lua/components/lua_hooks.h"
#include "platform/engine/behaviour.h"

namespace quorlen {

// A badge: runs a script in a table of its own, under a name that may be chosen at run time. It starts by itself when
// it has both a script and a name.
class LuaRedPoint : public Behaviour {
 public:
  // Starts the badge, unless it has been started.
  void Init();
  // Takes whichever of the two is given, then `Init`.
  void SetAwake(const std::optional<std::string>& rpName, const std::optional<std::string>& script);
  void DoShow() const;
  // Calls the script's "onDestroy", after which the badge can be started again. Without that function, does nothing.
  void SetDestroy();

  std::string _script;
  std::string _name;
  ScriptTable lt;

 protected:
  void Created() override;
  void Destroyed() override;

 private:
  using Function = Callback<void(const ScriptTable&)>;

  void Uninit();

  Function _doShow, _onAwake, _onDestroy;
  bool is_awake = false;
  LuaHooks _hooks;
  Subscription _vmEnd;
};

// Puts a badge with one script on each of a list of targets.
class LuaRedPointList : public Behaviour {
 public:
  struct RedPoint {
    std::string _name;
    Ref<Transform> _target;
  };

  // Once. An entry that fails is a warning, and the others go on.
  void Init();

  std::string _script;
  std::vector<std::shared_ptr<RedPoint>> _redPointNameList;
  bool _doAwake = true;

 protected:
  void Created() override;

 private:
  bool _isInit = false;
};

}  // namespace quorlen
