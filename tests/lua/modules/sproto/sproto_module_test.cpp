/*
 * Drives the Lua module sproto.core through scripts in the main VM, with C++ adding what Lua
 * lacks: raw addresses, a buffer that grows, captured output and a second thread. The fixture
 * loads a binary schema bundle as `sp` and a table of worked messages, and the tests' scripts
 * build on those globals. Data runs from a Lua table through encode and pack to bytes, and back
 * through unpack and decode. Handles of schemas and types are light userdata that stop being
 * accepted once their schema is deleted. The module's numbered slots are shared between VMs, which
 * is how the thread test hands schemas over.
 */
#include <lauxlib.h>
#include <lua.h>

#include <thread>

#include "lua/host/lua_service.h"
#include "lua/modules/lua_libs.h"
#include "platform/script/byte_buffer.h"
#include "platform/script/marshal.h"
#include "support/game_test.h"
#include "support/sproto_examples.h"

namespace quorlen {
namespace {

// Bytes that no Lua string holds: `pointer.of(text)` gives a light userdata and a size.
int PointerOf(lua_State* L) {
  // Static, so that the address stays good after the return, whatever Lua does with the argument.
  // It holds one text at a time: the next call overwrites it, so a script must be done with one
  // address before it asks for another.
  static std::string held;
  size_t size = 0;
  const char* bytes = luaL_checklstring(L, 1, &size);
  held.assign(bytes, size);
  lua_pushlightuserdata(L, held.data());
  lua_pushinteger(L, static_cast<lua_Integer>(held.size()));
  return 2;
}

// Lengthens a `Client.ByteBuffer` by a thousand bytes, as the writers of records do, so that its bytes move.
int Grow(lua_State* L) {
  // Read reaches the script's own buffer and not a copy: the tests see the length of their buffer
  // change after this call.
  script::Marshal<ByteBuffer>::Read(L, 1).Append(std::string(1000, 'x'));
  return 0;
}

class SprotoTest : public GameTest {
 protected:
  SprotoTest() {
    // The module has to be registered before the script below requires it. It goes to the main VM
    // alone; the worker VM of the thread test does without it.
    LuaService::Vm().AddModule("pointer", [](lua_State* L) {
      lua_newtable(L);
      lua_pushcfunction(L, PointerOf);
      lua_setfield(L, -2, "of");
      lua_pushcfunction(L, script::Guarded<Grow>);
      lua_setfield(L, -2, "grow");
      return 1;
    });
    // The script is joined from pieces: the schema's hex lands between the quotes of
    // `unhex("...")`, and kMessages is a Lua table expression that ends the chunk. `hex` and
    // `unhex` wrap gsub in parentheses to drop its second result, the count. `failsWith` compares
    // whole messages, so it first replaces the function name in "bad argument" errors with F, as
    // the name Lua reports depends on how the function was called. `same` walks both tables, since
    // one pass would miss keys that just `b` has, and tells 3 from 3.0 by math.type.
    Lua(std::string(R"lua(
      core, pointer = require "sproto.core", require "pointer"
      function hex(bytes) return (bytes:gsub(".", function(c) return ("%02x"):format(c:byte()) end)) end
      function unhex(text) return (text:gsub("..", function(h) return string.char(tonumber(h, 16)) end)) end
      -- Raises unless `f(...)` raises exactly `text`.
      function failsWith(text, f, ...)
        local ok, problem = pcall(f, ...)
        problem = tostring(problem):gsub("^bad argument (#%d+) to '[^']*'", "bad argument %1 to 'F'")
        if ok or problem ~= text then error(("expected %q, got %q"):format(text, tostring(problem)), 2) end
      end
      -- Values alike, integers and floats apart.
      function same(a, b)
        if type(a) ~= "table" or type(b) ~= "table" then return a == b and math.type(a) == math.type(b) end
        for k, v in pairs(a) do if not same(v, b[k]) then return false end end
        for k in pairs(b) do if a[k] == nil then return false end end
        return true
      end
      bundle = unhex(")lua") +
        sproto_examples::kSchemaHex + R"lua(")
      sp = assert(core.newproto(bundle))
      messages = )lua" +
        sproto_examples::kMessages);
  }
};

// Unpacking restores whole groups of eight, so its result may be longer than the encoded bytes by
// some zeros. Decode is given that longer text on purpose: it must stop at the end of the record
// and report the encoded size as used. A case without a fifth entry decodes to the very value that
// was encoded.
TEST_F(SprotoTest, MatchesEveryWorkedExample) {
  // In a record, a 16-bit slot count comes first. An even slot above 0 holds (value + 1) * 2, a
  // slot of 0 sends its field to a chunk with a 4-byte length, and an odd slot s skips (s + 1) / 2
  // tags. So `{x = 1, tags = {"a"}}` has 3 slots: 4 for x = 1, 1 to skip tag 1, and 0 for tag 2.
  // Its chunk is 5 bytes: the length 1 in four bytes, then the letter. The bundle written by hand
  // follows the same rules, as a schema is itself a record.
  Lua(R"lua(
    for i, case in ipairs(messages) do
      local name, value, encoded, packed, decoded = table.unpack(case)
      local st = core.querytype(sp, name)
      local bytes = core.encode(st, value)
      assert(hex(bytes) == encoded, i .. ": " .. hex(bytes))
      assert(hex(core.pack(bytes)) == packed, i .. ": " .. hex(core.pack(bytes)))
      local unpacked = core.unpack(unhex(packed))
      assert(#unpacked % 8 == 0 and unpacked:sub(1, #bytes) == bytes and unpacked:sub(#bytes + 1):match("^%z*$"), i)
      local got, used = core.decode(st, unpacked)
      assert(used == #bytes and same(got, decoded or value), i)
    end
    assert(core.querytype(sp, "Unit.Stat") == core.querytype(sp, "Unit.Stat") and not core.querytype(sp, "Stat"))
    local move, ping = {core.protocol(sp, "move")}, {core.protocol(sp, 7)}
    assert(move[1] == 3 and move[2] == core.querytype(sp, "Point") and move[3] == core.querytype(sp, "move.response"))
    assert(ping[1] == "ping" and ping[2] == nil and type(ping[3]) == "userdata" and ping[3])
    assert(core.protocol(sp, "3") == nil and core.protocol(sp, 3.5) == nil and select("#", core.protocol(sp, 4)) == 0)
    assert(core.encode(ping[3], nil) == "" and select("#", core.decode(ping[3], "")) == 0)

    -- The smallest bundle of the schema language, by hand.
    local small = core.newproto(unhex("020000000000" .. "3f000000" .. "3b000000" .. "020000000000" .. "020000005074" ..
      "2b000000" .. "0f000000" .. "04000000020001000200" .. "0100000078" .. "14000000" .. "050000000600010006000400" ..
      "0400000074616773" .. "12000000" .. "0e000000" .. "0300" .. "00000c000200" .. "020000006869"))
    local pt = core.querytype(small, "Pt")
    assert(core.protocol(small, 5) == "hi" and select(2, core.protocol(small, 5)) == pt)
    assert(hex(core.encode(pt, {x = 1, tags = {"a"}})) == "0300040001000000050000000100000061")
    core.deleteproto(small)
    fails("Need a sproto_type object", core.encode, pt, {}))lua");
}

// Each group of eight bytes becomes a mask with one bit per nonzero byte, lowest bit first,
// followed by those bytes. A full group has the mask ff, and then a count of further raw groups
// and the groups themselves. While such a run is open, a group with six or more nonzero bytes
// joins it unmasked: seven bytes after a full group give ff01, whereas five end the run and get
// the mask 1f of their own.
TEST_F(SprotoTest, PacksGroupsOfEightAsTheExamplesShow) {
  // A run holds at most 256 groups, as its count is one byte: 257 groups take 2 + 2048 bytes, then
  // 2 + 8, which makes 2060. The limit of pack fits a worst case of the input, two bytes for each
  // started 2048, and two more: 16760844 + 2 * 8185 + 2 is exactly 16777216, so one byte more is
  // refused. For unpack, each zero byte stands for eight, so 2 * 1024 * 1024 + 1 of them pass the
  // limit by eight.
  Lua(R"lua(
    local group = unhex("0102030405060708")
    for _, case in ipairs {{"", ""}, {"00", "00"}, {"01", "0101"}, {"0102030405060708", "ff000102030405060708"},
        {"01020304050607", "7f01020304050607"},
        {"010203040506070801020304050607", "ff0101020304050607080102030405060700"},
        {"01020304050607080102030405", "ff0001020304050607081f0102030405"},
        {"010203040506070800000000000000000102030405060708", "ff00010203040506070800ff000102030405060708"},
        {"ff00000000000000", "01ff"}, {("11"):rep(30), "ff03" .. ("11"):rep(30) .. "0000"}} do
      assert(hex(core.pack(unhex(case[1]))) == case[2], case[1])
    end
    local long = core.pack(group:rep(257))
    assert(#long == 2060 and long:sub(1, 2) == "\255\255" and long:sub(2051, 2052) == "\255\0")
    assert(core.unpack(long) == group:rep(257) and core.unpack("\0") == ("\0"):rep(8) and core.unpack("") == "")
    assert(core.unpack(core.pack("\1")) == "\1" .. ("\0"):rep(7))
    for _, cut in ipairs {"\255", "\255\0\1", "\3\1", "\255\1" .. ("x"):rep(15)} do
      failsWith("Invalid unpack stream", core.unpack, cut)
    end
    failsWith("object is too large (>16777216)", core.unpack, ("\0"):rep(2 * 1024 * 1024 + 1))
    -- A stream cut short says so, however long it would be.
    failsWith("Invalid unpack stream", core.unpack, ("\0"):rep(2 * 1024 * 1024 + 1) .. "\1")
    failsWith("object is too large (>16777216)", core.pack, ("x"):rep(16760845))
    assert(#core.pack(("x"):rep(16760844)) > 0)
    local packed = Client.ByteBuffer(core.pack("\1\0\2"))
    assert(core.unpack(core.pack(Client.ByteBuffer("\1\0\2"), 3)) == core.unpack(core.pack("\1\0\2")))
    assert(core.unpack(packed, #packed) == "\1\0\2" .. ("\0"):rep(5))
    failsWith("bad argument #1 to 'F' (Need a string or userdata)", core.pack, 12))lua");
}

// The texts of errors are part of what is tested, word for word, so changing one in the module
// breaks this test. The list of names is exact as well: adding or removing a function means
// changing it here. In the messages about fields, the number in brackets is 0 for a single value
// and the position from 1 for an item of an array.
TEST_F(SprotoTest, OffersTheFunctionsAndErrorsOfTheModule) {
  // Conversions differ by kind. Integers accept what Lua converts exactly, so "0x10" becomes 16
  // and the slot 0x22, while 1.5 is refused. The two fractional fields take a value that is no
  // number as zero: the slot 7 skips tags 0 to 3, `speed` gets a chunk of eight zero bytes and
  // `scale` the inline slot 2. A string in place of a record gives an empty one, because indexing
  // a string yields nil for unknown names; indexing a number raises. `messages[22]` is picked by
  // position, so new examples must not shift it. Slots run from 0 to 15.
  Lua(R"lua(
    local names = {}
    for name, f in pairs(core) do names[#names + 1] = type(f) == "function" and name end
    table.sort(names)
    assert(table.concat(names, " ") == "decode default deleteproto dumpproto encode loadproto newproto pack protocol " ..
                                       "querytype saveproto unpack")
    local unit, point = core.querytype(sp, "Unit"), core.querytype(sp, "Point")
    assert(select("#", core.newproto("\0\0")) == 0 and select("#", core.newproto(1)) == 0 and core.newproto("\0\0\0\0"))
    failsWith("bad argument #1 to 'F' (string expected, got table)", core.newproto, {})
    for _, f in ipairs {core.deleteproto, core.querytype} do
      failsWith("bad argument #1 to 'F' (Need a sproto object)", f, unit, "Unit")
    end
    failsWith("bad argument #1 to 'F' (Need a sproto_type object)", core.dumpproto, 1)
    failsWith("bad argument #2 to 'F' (Should be number or string)", core.protocol, sp, {})
    failsWith("bad argument #1 to 'F' (Need a sproto_type object)", core.default, nil)
    failsWith("bad argument #1 to 'F' (Need a sproto_type object)", core.encode, io.stdout, {})
    -- No type takes no data; data beside anything else wanted a type.
    failsWith("bad argument #2 to 'F' (nil expected, got no value)", core.encode, nil)
    for _, case in ipairs {{"bad argument #2 to 'F' (nil expected, got table)", nil, {}},
                           {"bad argument #2 to 'F' (nil expected, got table)", select(3, core.protocol(sp, "ping")), {}},
                           {"bad argument #1 to 'F' (Need a sproto_type object)", {}, {}},
                           {"bad argument #1 to 'F' (Need a sproto_type object)", 1, 2}} do
      failsWith(case[1], core.encode, table.unpack(case, 2, 3))
    end
    assert(core.encode({}, nil) == "" and core.encode(1, nil) == "")
    failsWith("bad argument #2 to 'F' (Need a string or userdata)", core.decode, point, 12)
    failsWith("bad argument #3 to 'F' (Need a size within the data)", core.decode, point, io.stdout, 1 << 20)

    failsWith("Point.px[0] is not an integer (Is a number)", core.encode, point, {px = 1.5})
    failsWith("Point.py[0] is not an integer (Is a string)", core.encode, point, {py = "x"})
    failsWith("Unit.hp[2] is not an integer (Is a boolean)", core.encode, unit, {hp = {1, true}})
    failsWith("Unit.alive[0] is not a boolean (Is a number)", core.encode, unit, {alive = 1})
    failsWith("Unit.flags[2] is not a boolean (Is a number)", core.encode, unit, {flags = {true, 1}})
    failsWith("Unit.label[0] is not a string (Is a number)", core.encode, unit, {label = 5})
    failsWith("Unit.names[1] is not a string (Is a table)", core.encode, unit, {names = {{}}})
    failsWith("Unit.rates(1) should be a table or an userdata with metamethods (Is a string)", core.encode, unit,
              {path = {}, rates = "x"})
    failsWith("Unit.scale[0] is not a decimal in range (Is a number)", core.encode, unit, {scale = 1e300})
    failsWith("attempt to index a number value", core.encode, unit, {pos = 3})
    failsWith("object is too large (>16777216)", core.encode, unit, {raw = ("x"):rep(1 << 24)})
    assert(hex(core.encode(point, {px = "0x10", py = 3.0, other = 1})) == "020022000800")
    assert(hex(core.encode(unit, {scale = "x", speed = {}})) == "0300070000000200080000000000000000000000")
    assert(hex(core.encode(point, "text")) == "0000")
    -- Metamethods: fields through __index, maps through __pairs.
    local proxy = setmetatable({}, {__index = function(_, key) return key == "byx" and
      setmetatable({}, {__pairs = function() return next, {{px = 7, py = 70}} end}) or nil end})
    assert(hex(core.encode(unit, proxy)) == messages[22][3])

    local into, got, used = {uid = 9, keep = true}, nil, nil
    got, used = core.decode(unit, unhex("0300040000000200000000000000"), into)
    assert(got == into and used == 12 and into.keep and into.uid == 1 and into.alive == false and into.label == "")
    local buffer = Client.ByteBuffer(unhex("020002000400"))
    got, used = core.decode(point, buffer, #buffer)
    assert(got.py == 1 and used == 6)
    got = core.decode(point, buffer, #buffer, into)
    assert(got == into and into.px == 0)

    assert(same(core.default(unit), {uid = 0, label = "", alive = false, speed = 0.0, scale = 0.0,
      pos = {__type = "Point"}, path = {__array = "Point"}, hp = {__array = 0}, flags = {__array = false},
      names = {__array = ""}, rates = {__array = 0.0}, weights = {__array = 0.0}, byx = {__array = "Point"},
      stats = {__array = "Unit.Stat"}, raw = ""}))

    failsWith("Invalid global slot index 16", core.saveproto, sp, 16)
    failsWith("Invalid global slot index -1", core.loadproto, -1)
    failsWith("nil sproto at index 3", core.loadproto, 3)
    failsWith("bad argument #1 to 'F' (number has no integer representation)", core.loadproto, 1.5)
    core.saveproto(sp, 3)
    assert(core.loadproto(3) == sp and core.saveproto(nil, 3) == nil)
    failsWith("nil sproto at index 3", core.loadproto, 3)
    -- A slot holds a live schema or nothing: whatever else it took, loadproto would give back as a handle.
    core.saveproto(sp, 3)
    for _, other in ipairs {core.querytype(sp, "Point"), require("rapidjson").null, io.stdout, Client.ByteBuffer("x"),
                            debug.upvalueid(failsWith, 1), "sp", 1, {}} do
      failsWith("bad argument #1 to 'F' (Need a sproto object)", core.saveproto, other, 3)
    end
    assert(core.loadproto(3) == sp)
    core.saveproto(nil, 3))lua");
}

// The two modules that take data read it alike: a string, or with a size, a buffer's bytes; sproto also reads the
// block of another library's userdata. Handles of the modules, the binding's other objects and every light userdata
// (null, a schema's handle, a bare address) are no data, and neither reads a size after them.
TEST_F(SprotoTest, ReadsDataAsRapidjsonDoes) {
  // A case with two entries names the bytes that both modules should see, and the expected results
  // come from passing those bytes as a plain string; `{buffer, 2}` must thus act just like "[1",
  // JSON error included. With a third entry, the second is what sproto says and the third what
  // rapidjson says. The address from `pointer.of` leads to real, readable text, which shows that
  // light userdata are refused for their kind and not for what they point at. In the last part px
  // is inline and py lies in a chunk after it, so storing px grows the buffer while py is still
  // unread.
  Lua(R"lua(
    local json, lpeg = require "rapidjson", require "lpeg"
    local text = "[1]  "
    local address, size = pointer.of(text)
    local buffer, gone = Client.ByteBuffer(text), Client.SceneObject("gone")
    gone:DestroyImmediate()
    local function problem(got) return (tostring(got):gsub("^bad argument (#%d+) to '[^']*'", "bad argument %1 to 'F'")) end
    -- What each read: sproto by what it packs, rapidjson by what it decodes.
    local function sproto(...)
      local ok, got = pcall(core.pack, ...)
      return ok and hex(got) or problem(got)
    end
    local function rapidjson(...)
      local ok, value, message = pcall(json.decode, ...)
      if not ok then return problem(value) end
      return value == nil and "nil, " .. message or json.encode(value)
    end
    local notData, noText = "bad argument #1 to 'F' (Need a string or userdata of bytes, not a handle)",
                            "nil, The pointer points at no text."
    local light, lightText = "bad argument #1 to 'F' (Need a string or userdata of bytes, not a light userdata)",
                             "nil, A light userdata is never text."
    local notBytes = "bad argument #1 to 'F' (required string or lightuserdata (points to a memory of a string))"
    local noSize = "bad argument #2 to 'F' (number expected, got no value)"
    -- Each case: the arguments, and the bytes that both read, or what each says.
    for i, case in ipairs {
        {{text}, text}, {{address, size}, light, lightText}, {{address, 0}, light, lightText},
        {{address}, light, lightText}, {{debug.upvalueid(problem, 1), 8}, light, lightText},
        {{buffer, #buffer}, text}, {{buffer, 2}, "[1"}, {{buffer, 0}, ""},
        {{buffer, #buffer + 1}, "bad argument #2 to 'F' (Need a size within the data)",
         "bad argument #2 to 'F' (the length must be within the buffer)"},
        {{buffer, -1}, "bad argument #2 to 'F' (Need a size within the data)",
         "bad argument #2 to 'F' (the length must not be negative)"},
        {{buffer}, noSize, noSize}, {{json.null}, light, lightText},
        {{json.null, 5}, light, lightText}, {{json.null, 0}, light, lightText},
        {{select(3, core.protocol(sp, "ping")), 8}, light, lightText},
        {{sp, 64}, light, lightText}, {{sp}, light, lightText},
        {{core.querytype(sp, "Point"), 1 << 30}, light, lightText},
        {{json.Document(), 16}, notData, noText}, {{json.Document()}, notData, noText},
        {{lpeg.P(1), 16}, notData, noText}, {{lpeg.P(1)}, notData, noText},
        {{Client.Vector3(1, 2, 3), 12}, notData, notBytes}, {{gone, 8}, notData, notBytes},
        {{Client.LuaConst.LuaLoadPaths, 8}, notData, notBytes},
        {{io.stdout, 0}, "", notBytes}, {{12}, "bad argument #1 to 'F' (Need a string or userdata)", notBytes},
      } do
      local read, said = case[2], case[3]
      if not said then read, said = hex(core.pack(read)), rapidjson(read) end
      local gotSproto, gotJson = sproto(table.unpack(case[1])), rapidjson(table.unpack(case[1]))
      assert(gotSproto == read and gotJson == said, ("case %d: %s / %s"):format(i, gotSproto, gotJson))
    end

    -- A metamethod of the table decoded into may grow the buffer: the bytes being read do not move.
    local point = core.querytype(sp, "Point")
    local message = Client.ByteBuffer(core.encode(point, {px = 1, py = 70000}))
    local into = setmetatable({}, {__newindex = function(t, key, value)
      rawset(t, key, value)
      pointer.grow(message)
    end})
    core.decode(point, message, 14, into)
    assert(into.px == 1 and into.py == 70000 and #message > 1000))lua");
}

// A deleted schema's handles stay dead: no data, and no schema, also once schemas made later take their places.
TEST_F(SprotoTest, RefusesTheHandlesOfDeletedSchemas) {
  // The twenty schemas made after the deletion give the allocator every chance to hand out the old
  // places again. A handle that were just an address could then match a new schema and come back
  // to life, so the loop first checks that no new handle equals an old one. Deleting also empties
  // the slot that held the schema, which is why slot 7 reports nil without having been cleared.
  Lua(R"lua(
    local json = require "rapidjson"
    local dead = core.newproto(bundle)
    local point, unit = core.querytype(dead, "Point"), core.querytype(dead, "Unit")
    core.saveproto(dead, 7)
    core.deleteproto(dead)
    local later = {}
    for i = 1, 20 do later[i] = core.newproto(bundle) end
    for _, other in ipairs(later) do assert(other ~= dead and core.querytype(other, "Point") ~= point) end
    local notData = "bad argument #%d to 'F' (Need a string or userdata of bytes, not a light userdata)"
    for _, case in ipairs {{notData:format(1), core.unpack, point, 64}, {notData:format(1), core.pack, dead, 32},
                           {notData:format(1), core.pack, unit, 8},
                           {notData:format(2), core.decode, core.querytype(sp, "Point"), point, 8},
                           {"bad argument #1 to 'F' (Need a sproto_type object)", core.encode, point, {}},
                           {"bad argument #1 to 'F' (Need a sproto_type object)", core.default, unit},
                           {"bad argument #1 to 'F' (Need a sproto object)", core.querytype, dead, "Point"},
                           {"bad argument #1 to 'F' (Need a sproto object)", core.deleteproto, dead},
                           {"bad argument #1 to 'F' (Need a sproto object)", core.saveproto, dead, 8},
                           {"nil sproto at index 7", core.loadproto, 7}} do
      failsWith(table.unpack(case))
    end
    local value, message = json.decode(point, 8)
    assert(value == nil and message == "A light userdata is never text.")
    for _, other in ipairs(later) do core.deleteproto(other) end)lua");
}

// Finalizers run wherever Lua allocates. One that grows the buffer being read moves its bytes, and the reader reads
// what the buffer held when it was passed.
TEST_F(SprotoTest, ReadsBuffersThatFinalizersGrow) {
  // The low pause of 10 and the step multiplier of 400 keep the collector busy, so finalizers may
  // run while decode creates its 3000 strings. Each of the fifty tables is garbage at once, and
  // its finalizer appends a thousand bytes to the buffer. The size passed is `#message` and not
  // `#buffer`, since some finalizers may run before the call, and the bytes they add are no part
  // of the record. The last line sets the collector's pace again, because the setting belongs to
  // the whole VM and would outlast this script.
  Lua(R"lua(
    local unit = core.querytype(sp, "Unit")
    local names = {}
    for i = 1, 3000 do names[i] = ("name %d"):format(i) end
    local message = core.encode(unit, {names = names, path = {{px = 1}, {py = 2}}})
    collectgarbage("incremental", 10, 400)
    for _ = 1, 20 do
      local buffer, grown = Client.ByteBuffer(message), 0
      for _ = 1, 50 do setmetatable({}, {__gc = function() pointer.grow(buffer) grown = grown + 1 end}) end
      local got = core.decode(unit, buffer, #message)
      for i = 1, #names do assert(got.names[i] == names[i], i) end
      assert(got.path[2].py == 2)
    end
    collectgarbage("incremental", 200, 100))lua");
}

TEST_F(SprotoTest, DumpsTheSchema) {
  // The dump goes to standard output and is not returned to Lua, so the capture has to begin
  // before the script and end before the text is looked at.
  testing::internal::CaptureStdout();
  Lua("core.dumpproto(sp)");
  const std::string dump = testing::internal::GetCapturedStdout();
  EXPECT_THAT(dump, testing::StartsWith("=== 5 types ===\nPoint\n\tpx (0) integer\n\tpy (1) integer\nUnit\n"));
  // The tab in front and the newline behind make each entry match a whole line. A star marks an
  // array; the numbers after `key` and `value` are the tags of those fields in the item type, so
  // `stats` takes its keys from tag 0 and its values from tag 1.
  for (const char* line : {"\tscale (5) decimal(1000)\n", "\tweights (13) *decimal(10)\n", "\tbyx (14) *Point key[0]\n",
                           "\tstats (15) *Unit.Stat key[0] value[1]\n", "\traw (20) binary\n", "\tpos (6) Point\n"}) {
    EXPECT_THAT(dump, HasSubstr(line));
  }
  // A missing request prints as (null), while `response nil` is a declared response without data.
  // The two must stay apart, as protocol() gives nil for the first and a userdata for the second.
  EXPECT_THAT(dump, testing::EndsWith("=== 2 protocol ===\n\tmove (3) request:Point response:move.response\n"
                                      "\tping (7) request:(null) response nil\n"));
}

TEST_F(SprotoTest, ReadsMessagesOfOlderAndNewerSchemas) {
  // Names do not travel, just tags, so px of Point arrives as uid of Unit. Fields whose tags the
  // reader lacks are skipped whole, even records and arrays. A tag known to both must still fit:
  // the text "x" is a chunk of one byte, which is no integer. Inline, 2 and true share a form, so
  // any nonzero number reads as true, and true reads as 1. The number -2 cannot be inline and
  // travels in a chunk, which a boolean does not accept.
  Lua(R"lua(
    -- Point stands for an older Unit, with the same tag 0 and nothing else.
    local unit, point, ok = core.querytype(sp, "Unit"), core.querytype(sp, "Point"), core.querytype(sp, "move.response")
    assert(same(core.decode(unit, core.encode(point, {px = 7})), {uid = 7}))
    local newer = core.encode(unit, {uid = 3, alive = true, speed = 1.5, pos = {}, hp = {1, 1 << 40}, raw = "r"})
    assert(same(core.decode(point, newer), {px = 3}))
    -- Tag 1 is a string in Unit and an integer in Point: an integer cannot be read from text.
    failsWith("decode error", core.decode, point, core.encode(unit, {label = "x"}))
    -- Integers and booleans share the inline form.
    assert(same(core.decode(ok, core.encode(point, {px = 2})), {ok = true}))
    assert(same(core.decode(point, core.encode(ok, {ok = true})), {px = 1}))
    failsWith("decode error", core.decode, ok, core.encode(point, {px = -2})))lua");
}

// Three kinds of bad input are tried: every proper prefix of a rich message, random single-byte
// edits with a fixed seed so that a failure repeats, and records written by hand that each break
// one rule. An edit may leave a valid message. What it then decodes to must encode and decode
// again, and as that runs outside pcall, an error there fails the test.
TEST_F(SprotoTest, HostileBytesRaiseAndReadNothingBeyond) {
  // The odd slots choose the field under test: 0x0d is 13 and skips 7 tags, so the next slot is
  // tag 7, `hp`; 0x1b skips 14 and reaches `byx`. In `nest`, each level adds 8 bytes, two for the
  // count, two for the slot and four for the length, around a core of two: 64 * 8 + 2. Decode
  // accepts 64 such levels around an empty record, encode 63. The depth limit is also what ends
  // the walk through a table that contains itself. The thousand levels cut by one byte show that
  // lengths are checked before depth.
  Lua(R"lua(
    local unit = core.querytype(sp, "Unit")
    local whole = core.encode(unit, {uid = -5, label = "name", pos = {px = 1}, path = {{py = 2}, {}}, hp = {1, 1 << 40},
                                     names = {"a", "b"}, byx = {[3] = {px = 3}}, stats = {k = 1}, raw = "\0\1"})
    for length = 0, #whole - 1 do failsWith("decode error", core.decode, unit, whole:sub(1, length)) end
    math.randomseed(7)
    for _ = 1, 20000 do
      local at = math.random(#whole)
      local mutated = whole:sub(1, at - 1) .. string.char(math.random(0, 255)) .. whole:sub(at + 1)
      local ok, got = pcall(core.decode, unit, mutated)
      if ok then core.decode(unit, core.encode(unit, got)) end
      pcall(core.unpack, mutated)
    end
    for _, case in ipairs {
        "0100" .. "0000" .. "ffffffff",            -- a chunk longer than the message
        "ffff" .. "0000",                          -- more slots than bytes
        "0100" .. "0000" .. "00000000",            -- uid in a chunk of 0
        "02000d00" .. "0000" .. "0800000002",      -- hp with a width of 2
        "02000d00" .. "0000" .. "06000000" .. "040102030405", -- hp not a multiple of 4
        "02000d00" .. "0400",                      -- an inline array
        "0200" .. "0300" .. "0000" .. "0100000001", -- alive in a chunk
        "02000b00" .. "0000" .. "01000000" .. "00", -- pos cut short inside
        "02000b00" .. "0000" .. "03000000" .. "000000", -- bytes after a nested record
        "02001500" .. "0000" .. "05000000" .. "0900000061", -- a string item past its array
      } do
      failsWith("decode error", core.decode, unit, unhex(case))
    end
    failsWith("Can't find main index (tag=0) in [byx]", core.decode, unit,
              unhex("02001b000000" .. "0a000000" .. "06000000" .. "020001000400"))
    failsWith("Can't find key field in [stats]", core.decode, unit, unhex("02001d000000" .. "0a000000" .. "06000000" ..
                                                                           "02000100" .. "0400"))
    -- The second pair lacks its value: it does not take the first one's.
    local pairs = string.pack("<s4s4", unhex("02000000ca00" .. "020000006870"), unhex("01000000" .. "0100000061"))
    failsWith("Can't find value field in [stats]", core.decode, unit, unhex("02001d000000") .. string.pack("<s4", pairs))

    -- .Node { next 0 : Node }: 64 levels are the most that may hold fields.
    local node = core.querytype(core.newproto(unhex("01000000" .. "2c000000" .. "28000000" .. "020000000000" ..
      "040000004e6f6465" .. "16000000" .. "12000000" .. "04000000010002000200" .. "040000006e657874")), "Node")
    local function nest(levels, inner)
      local bytes = unhex(inner or "0000")
      for _ = 1, levels do bytes = string.pack("<I2I2s4", 1, 0, bytes) end
      return bytes
    end
    assert(select(2, core.decode(node, nest(64))) == 64 * 8 + 2)
    -- Bytes that are no record are that at any level, the 64th too: `next` given inline, or past the end.
    for _, case in ipairs {{65, "0000", "The table is too deep"}, {64, "01000400", "decode error"},
                           {63, "01000400", "decode error"}, {64, "010000000500000000", "decode error"}} do
      failsWith(case[3], core.decode, node, nest(case[1], case[2]))
    end
    failsWith("decode error", core.decode, node, nest(1000):sub(1, -2))
    local deep = {}
    for _ = 1, 63 do deep = {next = deep} end
    assert(core.encode(node, deep) == nest(63))
    failsWith("The table is too deep", core.encode, node, {next = deep})
    local loop = {}
    loop.next = loop
    failsWith("The table is too deep", core.encode, node, loop))lua");
}

// A bundle that cannot be read makes newproto return no value at all, not an error, hence the
// `select("#")` on every prefix. An edited bundle may still load, with other names, types or tags,
// so each type is looked up before it is used.
TEST_F(SprotoTest, RefusesBinarySchemasThatAreNone) {
  // Encoding and decoding with an edited schema may raise, so both stand in pcall.
  // `core.default(st)` is evaluated as an argument, outside that protection, and so has to work
  // for every type found in a schema that loaded. In the protocol written by hand, the slot 3
  // stands at tag 2 and skips tags 2 and 3, so the value after it belongs to tag 4; a reader that
  // moved on by one tag would take it for a response type.
  Lua(R"lua(
    for length = 0, #bundle - 1 do assert(select("#", core.newproto(bundle:sub(1, length))) == 0, length) end
    math.randomseed(3)
    for _ = 1, 5000 do
      local at = math.random(#bundle)
      local mutated = bundle:sub(1, at - 1) .. string.char(math.random(0, 255)) .. bundle:sub(at + 1)
      local other = core.newproto(mutated)
      if other then
        for name in ("Point Unit Unit.Stat move.response package"):gmatch("%S+") do
          local st = core.querytype(other, name)
          if st then
            pcall(core.encode, st, core.default(st))
            pcall(core.decode, st, core.encode(core.querytype(sp, "Unit"), messages[25][2]))
          end
        end
        core.deleteproto(other)
      end
    end
    -- A protocol of `response nil` whose record skips its request and response in one slot, as any writer may.
    local confirm = core.newproto(unhex("020000000000" .. "00000000" .. "13000000" .. "0f000000" .. "0400" .. "0000" ..
                                        "0400" .. "0300" .. "0400" .. "0100000070"))
    local name, request, response = core.protocol(confirm, 1)
    assert(name == "p" and request == nil and type(response) == "userdata")
    -- .K { k 0 : *integer  v 1 : string }  .A { m 0 : *K(k)  x 1 : integer  n 2 : *K() }: maps keyed by an array.
    -- The schema loads and its other fields work; only a message that holds such a map fails.
    local keyed = core.newproto(unhex("0100" .. "0000" .. "91000000" ..
      "52000000" .. "020000000000" .. "0100000041" .. "43000000" ..
        "13000000" .. "0600" .. "000001000400020004000200" .. "010000006d" ..
        "0f000000" .. "0400" .. "0000020001000400" .. "0100000078" ..
        "15000000" .. "0700" .. "0000010004000600040002000400" .. "010000006e" ..
      "37000000" .. "020000000000" .. "010000004b" .. "28000000" ..
        "11000000" .. "0500" .. "00000200010002000400" .. "010000006b" ..
        "0f000000" .. "0400" .. "0000060001000400" .. "0100000076"))
    local a = core.querytype(keyed, "A")
    assert(hex(core.encode(a, {x = 5})) == "020001000c00" and same(core.decode(a, unhex("020001000c00")), {x = 5}))
    for _, case in ipairs {{"m", core.encode, a, {m = {}}}, {"n", core.encode, a, {x = 1, n = {[{1}] = "v"}}},
                           {"m", core.decode, a, unhex("0100" .. "0000" .. "00000000")},
                           {"n", core.decode, a, unhex("0200" .. "0300" .. "0000" .. "00000000")}} do
      failsWith(("The map %s can't be used: its key K.k is an array"):format(case[1]), table.unpack(case, 2))
    end
    core.deleteproto(keyed)
    -- A field of the integer kind with 19 places would not fit its factor; a record field that names no type.
    local function field(slots) return unhex("0100000002000000000001000000" .. "54" ) end
    assert(not core.newproto(unhex("020000000000" .. "19000000" .. "15000000" .. "020000000000" .. "0100000054" ..
      "0c000000" .. "08000000" .. "0400" .. "0000" .. "0200" .. "2800" .. "0200" .. "00000000")))
    assert(not core.newproto(unhex("020000000000" .. "19000000" .. "15000000" .. "020000000000" .. "0100000054" ..
      "0c000000" .. "08000000" .. "0400" .. "0000" .. "0100" .. "0400" .. "0200" .. "00000000"))))lua");
}

// The worker's VM loads the schemas that the main VM saved, and both use them at once. One that the main VM deletes
// stays whole for a call in flight, and is an error for the next.
TEST_F(SprotoTest, IsSharedByTheVmsOfEveryThread) {
  // Slots 5 and 6 must be filled before the thread starts, because the worker loads both at once
  // and loadproto raises on an empty slot.
  Lua("core.saveproto(sp, 5) doomed = core.newproto(bundle) core.saveproto(doomed, 6)");
  ScriptVm worker(ScriptVm::Threading::Any);
  // The worker has its own globals, so it gets the libraries here and the messages as text in its
  // script; nothing of the fixture's Lua setup exists there.
  LuaLibs::AddLibs(worker);
  // The worker passes through three stages: it holds the handles and says so in slot 8, it sees
  // `doomed` become invalid, and it sees the handle stay invalid while new schemas appear. The
  // check after the second loop repeats the test once slot 7 is known to be filled, when all
  // twenty new schemas exist. The 300 rounds then use the surviving schema while the main VM does
  // the same.
  const std::string script = std::string("local messages = ") + sproto_examples::kMessages + R"lua(
    local core = require "sproto.core"
    local sp, doomed = core.loadproto(5), core.loadproto(6)
    local point = core.querytype(doomed, "Point")
    assert(core.encode(point, {px = 1}))
    -- Slot 8 tells the main VM that this one holds the handles, which the main VM may delete from then on.
    core.saveproto(sp, 8)
    repeat
      local ok, problem = pcall(core.encode, point, {px = 1})
    until not ok and problem:find("Need a sproto_type object", 1, true)
    -- The main VM makes schemas meanwhile, which take the places of the deleted one's handles, and says so in slot 7.
    repeat
      assert(not pcall(core.encode, point, {px = 1}) and not pcall(core.querytype, doomed, "Point"))
    until pcall(core.loadproto, 7)
    assert(not pcall(core.encode, point, {px = 1}) and not pcall(core.querytype, doomed, "Point"))
    for round = 1, 300 do
      for _, case in ipairs(messages) do
        local st = core.querytype(sp, case[1])
        local bytes = core.encode(st, case[2])
        assert(core.decode(st, core.unpack(core.pack(bytes))) and #bytes > 0)
      end
    end
    return "done")lua";
  std::string result;
  // `result` is written on the worker's thread and must not be read before the join.
  std::thread thread([&] { result = worker.Run(script, "worker").at(0).ToString(); });
  // Waits until the worker holds its handles. Deleting earlier could empty slot 6 before the
  // worker loads it, and its script would raise there instead of testing a stale handle.
  Lua("repeat until pcall(core.loadproto, 8)");
  // The thousand calls overlap with the worker's own use of the same type, so the deletion comes
  // while the worker may be inside encode.
  Lua("for _ = 1, 1000 do core.encode(core.querytype(doomed, 'Point'), {py = 2}) end core.deleteproto(doomed)");
  // Slot 7 is filled last, after all twenty schemas are made, since the worker takes it as the
  // sign that they exist.
  Lua("later = {} for i = 1, 20 do later[i] = core.newproto(bundle) end core.saveproto(later[20], 7)");
  // Repeats the worker's rounds in the main VM, so that two threads read one schema at the same
  // time, each with its own Lua values.
  Lua(std::string("local messages = ") + sproto_examples::kMessages + R"lua(
    for round = 1, 300 do
      for _, case in ipairs(messages) do
        local st = core.querytype(sp, case[1])
        assert(core.decode(st, core.encode(st, case[2])))
      end
    end)lua");
  thread.join();
  // The worker's script returns "done" as its last step, so this also shows that none of its
  // assertions raised.
  EXPECT_EQ(result, "done");
  // Runs after the join, because the worker polls slot 7 until late in its script. Both signal
  // slots are emptied since they outlive the script: a slot still filled would end the waiting
  // loops at once if this test ran again in the same process.
  Lua("for _, schema in ipairs(later) do core.deleteproto(schema) end core.saveproto(nil, 7) core.saveproto(nil, 8)");
}

}  // namespace
}  // namespace quorlen
