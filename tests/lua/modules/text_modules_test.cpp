#include "support/game_test.h"

namespace quorlen {
namespace {

using TextModules = GameTest;

TEST_F(TextModules, JsonSurvivesARoundTrip) {
  Lua(R"(
    local json = require "rapidjson"
    for _, text in ipairs{'{"a":[1,null,2.5,true],"b":{},"c":[]}', '9223372036854775807', '"汉\\n"', 'null'} do
      assert(json.encode(json.decode(text)) == text, text)
    end
    assert(json.decode("[null]")[1] == json.null and math.type(json.decode("1.0")) == "float")
    assert(json.encode({[1] = "a", [3] = "c"}) == '{"1":"a","3":"c"}')
    local loop = {}
    loop[1] = loop
    fails("contains itself", json.encode, loop)
    fails("function", json.encode, {print})
    fails("not finite", json.encode, 0 / 0)
    fails("line 1", json.decode, '{"a"')
    fails("too deeply", json.decode, ("["):rep(100000))
  )");
}

TEST_F(TextModules, LpegMatchesAndItsErrorsAreCaught) {
  Lua(R"(
    local lpeg = require "lpeg"
    assert((lpeg.R("09") ^ 1 / tonumber):match("42x") == 42)
    fails("raised", lpeg.match, lpeg.P(1) / function() error("raised") end, "a")
  )");
}

}  // namespace
}  // namespace quorlen
