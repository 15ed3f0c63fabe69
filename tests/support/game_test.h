#pragma once

#include <gmock/gmock.h>

#include "support/game.h"

namespace quorlen {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The text of the error that `work` raises.
inline std::string ErrorOf(const Action& work) {
  try {
    work();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "(nothing was raised)";
}

// A test in a running game. It fails on a warning or an error that it did not take with `TakeErrors`.
class GameTest : public testing::Test, public Game {
 protected:
  void TearDown() override {
    Stop();
    EXPECT_THAT(TakeErrors(), IsEmpty());
  }
};

}  // namespace quorlen
