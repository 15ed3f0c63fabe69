/*
 * Runs Lua scripts against a schema codec, sproto.core, that writes tables as tagged records and
 * also packs plain strings. The fixture builds one schema, a `hero` value and its encoded `bytes`,
 * and the tests read those globals: one for the exact format, one for error texts, one for damaged
 * input.
 */
#include "support/game_test.h"

namespace quorlen {
namespace {

class RecordModuleTest : public GameTest {
 protected:
  RecordModuleTest() {
    // The hero gathers edge values: both integer extremes, zeros inside a string, false, empty
    // records and an empty array. Tag 1000 lies far past the others, so `Older`, which knows just
    // that tag, has to skip everything before it.
    Lua(R"(
      core, json = require "sproto.core", require "rapidjson"
      schema = core.schema {
        Hero = {id = {1, "integer"}, name = {2, "string"}, speed = {3, "double"}, alive = {4, "boolean"},
                pet = {5, "Hero"}, scores = {7, "integer[]"}, friends = {8, "Hero[]"}, last = {1000, "string[]"}},
        Older = {last = {1000, "string[]"}},
        Other = {id = {1, "string"}},
      }
      hero = {id = math.mininteger, name = "A\0\0\0da", speed = 1.5, alive = false, pet = {pet = {}},
              scores = {0, -1, math.maxinteger}, friends = {{id = 1}, {}, {scores = {}}}, last = {"", "x"}}
      bytes = schema:encode("Hero", hero))");
  }
};

TEST_F(RecordModuleTest, WritesTheDocumentedBytesAndReadsThemBack) {
  // The first 12 is the length of what follows. Each key is (tag step - 1) * 4 plus a kind:
  // `scores` follows tag 2 with tag 7, so (5 - 1) * 4 + 3 = 19. Integers are zigzagged, -2 to 3
  // and 64 to 128, which takes the two bytes 128 and 1.
  Lua(R"(
    assert(schema:encode("Hero", {id = -2, name = "Al", scores = {1, 64}}) == "\12\0\3\2\2Al\19\4\0\2\128\1")
    assert(schema:encode("Hero", {unknown = 1}) == "\0")
    local sorted = {sort_keys = true}
    assert(json.encode(schema:decode("Hero", bytes), sorted) == json.encode(hero, sorted))
    assert(json.encode(schema:decode("Older", bytes), sorted) == json.encode({last = hero.last}, sorted))

    assert(core.pack("a\0b\0\0\0") == "\6\2a\0b\130")
    for _, text in ipairs {"", "\0", bytes, ("\0"):rep(129), ("x"):rep(127) .. "\0\0" .. ("y"):rep(300)} do
      assert(core.unpack(core.pack(text)) == text)
    end)");
}

TEST_F(RecordModuleTest, NamesWhatIsWrongWithASchemaOrAValue) {
  // The cycle `hero.pet = hero` comes last because it spoils the shared value.
  Lua(R"(
    fails("A.x: the schema has no type 'B'", core.schema, {A = {x = {1, "B[]"}}})
    fails("A.x: 0 is not between", core.schema, {A = {x = {0, "string"}}})
    fails("the tag 1 twice", core.schema, {A = {x = {1, "A"}, y = {1, "A"}}})
    fails("by field name", core.schema, {A = {{1, "A"}}})
    fails("no type 'Nobody'", schema.encode, schema, "Nobody", {})
    fails("Hero.pet: Hero.id: expected an integer", schema.encode, schema, "Hero", {pet = {id = 1.5}})
    fails("Other.id: the message has a value of another type", schema.decode, schema, "Other", bytes)
    fails("16 MiB", schema.encode, schema, "Hero", {name = ("x"):rep(1 << 24)})
    hero.pet = hero
    fails("nested too deeply", schema.encode, schema, "Hero", hero))");
}

TEST_F(RecordModuleTest, DamagedBytesAreAnError) {
  // The random edits assert nothing about the result, since a changed byte may still be valid;
  // they must just return or raise. The 70 nested pets use a fixed two-byte length, whose upper
  // bit 128 says that another byte follows.
  Lua(R"(
    local function decode(text) return schema:decode("Hero", text) end
    math.randomseed(1)
    for read, whole in pairs {[decode] = bytes, [core.unpack] = core.pack(bytes)} do
      for length = 0, #whole - 1 do fails("cut short", read, whole:sub(1, length)) end
      fails("bytes follow", read, whole .. "\0")
      fails("more than 64 bits", read, ("\255"):rep(11))
      for _ = 1, 3000 do
        local at = math.random(#whole)
        pcall(read, whole:sub(1, at - 1) .. string.char(math.random(0, 255)) .. whole:sub(at + 1))
      end
    end
    fails("16 MiB", core.unpack, "\255\255\255\255\15")
    fails("passes the end", core.unpack, "\1\255")
    local deep = "\0"
    for _ = 1, 70 do deep = string.char((#deep + 1) & 127 | 128, (#deep + 1) >> 7) .. "\18" .. deep end
    fails("nested too deeply", decode, deep))");
}

}  // namespace
}  // namespace quorlen
