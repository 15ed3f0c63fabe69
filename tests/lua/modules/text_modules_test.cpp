/*
 * Runs a Lua chunk that checks LPeg captures, including an error raised inside a capture function
 * and caught outside.
 */
#include "support/game_test.h"

namespace quorlen {
namespace {

using TextModules = GameTest;

TEST_F(TextModules, LpegMatchesAndItsErrorsAreCaught) {
  Lua(R"(
    local lpeg = require "lpeg"
    assert((lpeg.R("09") ^ 1 / tonumber):match("42x") == 42)
    fails("raised", lpeg.match, lpeg.P(1) / function() error("raised") end, "a")
  )");
}

}  // namespace
}  // namespace quorlen
