/*
 * Measures what the Lua side costs: calls across the binding, JSON, the per-frame update of script
 * objects, and sproto messages and schemas. Each benchmark sets up its data in Lua, fetches
 * functions from there as Actions and times them from C++. Nearly all timings are divided by a
 * loop of math.abs calls or of bare lua_pcall, run on the same machine, so that the targets do not
 * depend on its speed. Asserts in the sproto and JSON scripts pin the size of the data, because a
 * target holds only for the data it was set with.
 */
#include <lauxlib.h>
#include <lua.h>

#include <algorithm>

#include "bench.h"
#include "lua/host/lua_service.h"
#include "platform/base/files.h"
#include "support/game.h"

namespace quorlen::bench {
namespace {

// A function that runs `statement` many times.
Action Loop(Game& game, std::string_view statement) {
  // What the statements use is fetched into locals once, outside the returned function, so the
  // loop does not pay for looking up globals. Each call compiles its own chunk, so the `x` that
  // one statement writes is not the `x` of another loop.
  const std::string source = fmt::format(R"(
    local abs, static, object = math.abs, Client.Input.GetMouseButton, Client.SceneObject("bench")
    local transform, x = object.transform, -1
    return function() for _ = 1, 200000 do {} end end)",
                                         statement);
  return game.Lua(source).If<ScriptFunction>()->As<Action>();
}

const Benchmark kBinding("script binding", [] {
  Game game;
  const Action abs = Loop(game, "abs(x)");
  // Both sides run 200,000 rounds, so the ratio also holds for a single call, with the cost of the
  // loop itself included on both sides. A limit of 1.6 allows 80 ns for a static call where
  // math.abs takes 50.
  AtMost("a static call / math.abs", Ratio(Loop(game, "static(1)"), abs), 1.6);
  AtMost("a method call / math.abs", Ratio(Loop(game, "transform:GetSiblingIndex()"), abs), 4);
  AtMost("a field read / math.abs", Ratio(Loop(game, "x = object.layer"), abs), 3.2);
  AtMost("a field write / math.abs", Ratio(Loop(game, "object.layer = 3"), abs), 3.2);
});

// A document of 6,000 records (about 630 KB of JSON), against a million calls of math.abs. Each timing follows a full
// collection, so that one does not pay for the garbage of another.
const Benchmark kJson("json", [] {
  Game game;
  // `calls`, `encode` and the others are globals, so that they can be fetched by name afterwards;
  // `doc` and the validators are locals that live on in the functions that use them. The document
  // is parsed here once, so `stringify` and the two validations do not pay for parsing.
  game.Lua(R"(
    json = require "rapidjson"
    records = {}
    for i = 1, 6000 do
      records[i] = {id = i, name = "item" .. i, price = i * 1.25, tags = {"a", "b", "c"}, ok = i % 2 == 0,
                    nested = {x = i, y = -i}}
    end
    text = json.encode(records)
    assert(#text > 600000 and #text < 660000)
    local abs, x = math.abs, -1
    calls = function() for _ = 1, 1000000 do abs(x) end end
    encode = function() for _ = 1, 3 do json.encode(records) end end
    decode = function() for _ = 1, 3 do json.decode(text) end end
    local doc = json.Document(text)
    stringify = function() for _ = 1, 3 do doc:stringify() end end
    -- Any JSON at all, through a reference and a choice at each value; and the records as a game would check them.
    local anything = json.SchemaValidator(json.SchemaDocument [[{"$ref": "#/definitions/any", "definitions": {"any":
      {"anyOf": [{"type": "object", "additionalProperties": {"$ref": "#/definitions/any"}},
                 {"type": "array", "items": {"$ref": "#/definitions/any"}},
                 {"type": ["string", "number", "boolean", "null"]}]}}}]])
    local items = json.SchemaValidator(json.SchemaDocument [[{"type": "array", "items": {"type": "object",
      "properties": {"id": {"type": "integer"}, "name": {"type": "string", "pattern": "^item[0-9]+$"},
                     "price": {"type": "number"}, "tags": {"type": "array", "items": {"enum": ["a", "b", "c"]}},
                     "ok": {"type": "boolean"}, "nested": {"type": "object"}},
      "required": ["id", "name", "price"]}}]])
    validateAnything = function() assert(anything:validate(doc)) end
    validateItems = function() assert(items:validate(doc)) end)");
  // Compiles "return " and the text, so it takes a whole function expression as well as a global's
  // name, as `collect` below shows.
  const auto function = [&](std::string_view name) {
    return game.Lua(fmt::format("return {}", name)).If<ScriptFunction>()->As<Action>();
  };
  const Action calls = function("calls"), encode = function("encode"), decode = function("decode"),
               stringify = function("stringify"), validateAnything = function("validateAnything"),
               validateItems = function("validateItems");
  const Action collect = function("function() collectgarbage('collect') end");
  // The two take turns, so that the machine's load hits both.
  const auto ratio = [&](const Action& work) {
    double fastest = 1e9, fastestCalls = 1e9;
    for (int round = 0; round < 7; ++round) {
      collect();
      fastestCalls = std::min(fastestCalls, Seconds(calls));
      collect();
      fastest = std::min(fastest, Seconds(work));
    }
    return fastest / fastestCalls;
  };
  // The limits of the first three count three passes: 0.8 leaves one encoding about 0.27 of the
  // time of a million calls. The two validations run once per timing.
  AtMost("encoding it three times / a million math.abs calls", ratio(encode), 0.8);
  AtMost("decoding it three times / a million math.abs calls", ratio(decode), 1.5);
  AtMost("writing its document three times / a million math.abs calls", ratio(stringify), 0.26);
  AtMost("validating its document as any JSON / a million math.abs calls", ratio(validateAnything), 2.0);
  AtMost("validating its document's items / a million math.abs calls", ratio(validateItems), 0.22);
});

constexpr int kScriptObjects = 10000;

// Gives the frame's worth of "update" functions to a bare loop of protected calls.
int BareLoop(lua_State* L) {
  // Index 1 is the table of functions. Each round pushes a function and its argument, and
  // lua_pcall takes both off and leaves no result, so the stack does not grow over 10,000 rounds
  // as long as the functions raise no error.
  for (int i = 1; i <= kScriptObjects; ++i) {
    lua_rawgeti(L, 1, i);
    lua_pushnumber(L, Game::kFrameSeconds);
    lua_pcall(L, 1, 0, 0);
  }
  return 0;
}

const Benchmark kUpdate("script objects", [] {
  Game game;
  game.WriteScript("mover", "local age = 0; function update(dt) age = age + dt end; updates[#updates + 1] = update");
  // Has to run before the first object is spawned, as each run of the "mover" script appends its
  // own `update` to this table. The bare loop later calls the very functions that the frames call.
  game.Lua("updates = {}");
  const Ref<SceneObject> first =
      game.Spawn(R"({"name": "m", "components": {"LuaBehaviour": {"_script": "mover"}, "LuaUpdateBehaviour": {}}})");
  // Starts at 1 because `first` is one of the 10,000; BareLoop reads exactly that many entries.
  for (int i = 1; i < kScriptObjects; ++i) SceneObject::Instantiate(*first);
  LuaService::Vm().AddModule("bare", [](lua_State* L) { return lua_pushcfunction(L, BareLoop), 1; });
  const auto bare =
      game.Lua("local loop = require 'bare'; return function() loop(updates) end").If<ScriptFunction>()->As<Action>();
  const Action frame = [&] { game.Frames(); };
  // Lets the work of the objects' first frames pass before the timing and the allocation count.
  game.Frames(3);
  AtMost("10,000 objects' update / a bare lua_pcall loop", Ratio(frame, bare, 100), 2.5);
  // Counts malloc, calloc and realloc on this thread, so a single allocation in the 100 frames
  // misses the target.
  AtMost("allocations in 100 steady frames", Allocations([&] { game.Frames(100); }), 0);
});

// The best of seven timings, each after a full collection.
double BestOfSeven(const Action& work) {
  double best = 1e9;
  for (int round = 0; round < 7; ++round) {
    LuaService::Vm().CollectGarbage();
    best = std::min(best, Seconds(work));
  }
  return best;
}

const Benchmark kSproto("sproto.core", [] {
  Game game;
  // The schema text is parsed by the sample's own Lua parser, which must be in place before the
  // script below requires it.
  game.WriteScript("schema_parser",
                   ReadFile(SourcePath("sample/Assets/LuaScripts/game/protocol/schema_parser.lua.bytes")));
  // The message mixes strings, doubles, booleans, arrays, nested items and binary data, and `big`
  // is 1 << 40, a number that does not fit in 32 bits. `packed` is made once outside `decodes`, so
  // that loop pays for unpacking and decoding alone.
  game.Lua(R"(
    local core = require "sproto.core"
    local st = core.querytype(core.newproto(require("schema_parser").parse [[
      .Item { id 0 : integer  name 1 : string  price 2 : double  count 3 : integer  ok 4 : boolean }
      .Msg { id 0 : integer  name 1 : string  items 2 : *Item  scores 3 : *integer  flags 4 : *boolean  blob 5 : binary
             ratio 6 : double  big 7 : integer }
    ]]), "Msg")
    local items, scores, flags = {}, {}, {}
    for i = 1, 20 do items[i] = {id = i, name = "item" .. i, price = i * 1.5, count = i * 1000, ok = i % 2 == 0} end
    for i = 1, 30 do scores[i] = i * 12345 end
    for i = 1, 10 do flags[i] = i % 3 == 0 end
    local message = {id = 7, name = "hello world", items = items, scores = scores, flags = flags,
                     blob = ("\1\2\3"):rep(20), ratio = 0.5, big = 1 << 40}
    local encode, decode, pack, unpack, abs = core.encode, core.decode, core.pack, core.unpack, math.abs
    local packed = pack(encode(st, message))
    assert(#encode(st, message) == 1015 and #packed == 612, "the message is not the one of the figures")
    function calls() local x = -1 for _ = 1, 1000000 do abs(x) end end
    function encodes() for _ = 1, 2000 do pack(encode(st, message)) end end
    function decodes() for _ = 1, 2000 do decode(st, unpack(packed)) end end)");
  const auto function = [&](const char* name) {
    return game.Lua(std::string("return ") + name).If<ScriptFunction>()->As<Action>();
  };
  const double calls = BestOfSeven(function("calls"));
  // If a million calls take 10 ms, 0.7 leaves 7 ms for 2,000 messages, or 3.5 microseconds for
  // each encode and pack.
  AtMost("2,000 encodes and packs / a million math.abs calls", BestOfSeven(function("encodes")) / calls, 0.7);
  AtMost("2,000 unpacks and decodes / a million math.abs calls", BestOfSeven(function("decodes")) / calls, 1.2);
});

// Schemas made and deleted: one of 300 types, against a million calls of math.abs; and the heap after a million small
// ones, which a script that makes a schema per connection reaches in time.
const Benchmark kSprotoSchemas("sproto.core schemas", [] {
  Game game;
  game.WriteScript("schema_parser",
                   ReadFile(SourcePath("sample/Assets/LuaScripts/game/protocol/schema_parser.lua.bytes")));
  // The types form a ring: type i names type i % 300 + 1 as its `next`, so Type1 names Type2 and
  // Type300 names Type1. Types are thus named ahead of their own definition. The text is parsed
  // once, so `makes` and `churn` time newproto and deleteproto without the parser.
  game.Lua(R"(
    local core, parser = require "sproto.core", require "schema_parser"
    local lines = {}
    for i = 1, 300 do
      lines[i] = (".Type%d { id 0 : integer  name 1 : string  next 2 : Type%d  list 3 : *integer  ok 4 : boolean }")
        :format(i, i % 300 + 1)
    end
    local big, small = parser.parse(table.concat(lines, "\n")), parser.parse ".P { x 0 : integer }"
    local newproto, deleteproto, abs = core.newproto, core.deleteproto, math.abs
    local sp = newproto(big)
    assert(core.querytype(sp, "Type300") and not core.querytype(sp, "Type301"), "the schema is not the one of the figures")
    deleteproto(sp)
    function calls() local x = -1 for _ = 1, 1000000 do abs(x) end end
    function makes() for _ = 1, 100 do deleteproto(newproto(big)) end end
    function churn() for _ = 1, 1000000 do deleteproto(newproto(small)) end end
    function warm() for _ = 1, 10000 do deleteproto(newproto(small)) end end)");
  const auto function = [&](const char* name) {
    return game.Lua(std::string("return ") + name).If<ScriptFunction>()->As<Action>();
  };
  const double calls = BestOfSeven(function("calls"));
  // `makes` runs 100 pairs, so the first division gives the seconds of one pair and the second
  // sets them against the million calls.
  AtMost("a newproto of 300 types (and its deleteproto) / a million math.abs calls",
         BestOfSeven(function("makes")) / 100 / calls, 0.15);
  // 10,000 schemas first, so that memory which is taken once and then reused is not counted as
  // growth. A full collection precedes both readings, or garbage that waits to be freed would
  // count as kept.
  function("warm")();
  LuaService::Vm().CollectGarbage();
  const int64_t before = HeapBytes();
  function("churn")();
  LuaService::Vm().CollectGarbage();
  // 65,536 bytes over a million schemas is under 0.07 byte each, so leaking a single byte per
  // schema would miss it.
  AtMost("bytes the heap grows by over a million schemas made and deleted", HeapBytes() - before, 65536);
});

}  // namespace
}  // namespace quorlen::bench
