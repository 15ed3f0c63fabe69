#pragma once

#include "platform/engine/behaviour.h"

namespace quorlen {

// Runs the main Lua VM for as long as it lives, and ticks it every second of game time.
class LuaServiceStarup : public Behaviour {
 protected:
  void Created() override;
  void Destroyed() override;
};

}  // namespace quorlen
