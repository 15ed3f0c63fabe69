/*
 * Checks the sample's sproto schema parser and RPC wrapper, first against fixed bytes and then
 * against a second codec. Schema text goes through the parser to a binary schema, which the native
 * core loads; messages are then encoded, packed, dispatched and decoded through the wrapper. The
 * last test exchanges files with a Python process, so that each side reads what the other wrote.
 * Most of the work is done in Lua chunks that share the globals set up by the fixture.
 */
#include "platform/base/files.h"
#include "support/game_test.h"
#include "support/process.h"
#include "support/sproto_examples.h"

namespace quorlen {
namespace {

// The sample's schema parser and its wrapper of "sproto.core", beside the schema of the worked examples.
class SampleProtocolTest : public GameTest {
 protected:
  SampleProtocolTest() {
    // The modules are written as scripts first, because the `require` calls below look them up by
    // name.
    for (const std::string module : {"schema_parser", "rpc"}) {
      WriteScript(module, ReadFile(SourcePath("sample/Assets/LuaScripts/game/protocol/" + module + ".lua.bytes")));
    }
    // These names are global because later chunks cannot see this chunk's locals. The schema is
    // pasted into a long bracket, where quotes and backslashes need no escaping. The outer
    // parentheses in `hex` and `unhex` drop the count that gsub returns as a second value.
    Lua(std::string(R"lua(
      core, parser, rpc = require "sproto.core", require "schema_parser", require "rpc"
      function hex(bytes) return (bytes:gsub(".", function(c) return ("%02x"):format(c:byte()) end)) end
      function unhex(text) return (text:gsub("..", function(h) return string.char(tonumber(h, 16)) end)) end
      text = [==[)lua") +
        sproto_examples::kSchemaText + R"lua(]==]
      sp = rpc.parse(text))lua");
  }
};

// Every refused schema is paired with a fragment of its error. The search is plain, so the
// brackets and parentheses in a fragment are not read as a Lua pattern. A nested type and a
// top-level type may share a short name: "A.B" and "B" are both found.
TEST_F(SampleProtocolTest, ParsesTheSchemaLanguageToTheBinarySchema) {
  // A small number n is stored as (n + 1) * 2 in two bytes, low byte first, so tag 0 is 0200, tag
  // 2 is 0600 and protocol tag 5 is 0c00. An odd value such as 0100 skips absent fields. The digit
  // in integer(10) scales by a power of ten: 1.5 becomes 15000000000, too big for 32 bits and so
  // written as eight bytes. 18 is the largest allowed, since 10^19 does not fit a signed 64-bit
  // integer.
  Lua(std::string(R"lua(assert(hex(parser.parse(text)) == ")lua") + sproto_examples::kSchemaHex + R"lua(")
    assert(hex(parser.parse(".Pt { x 0 : integer  tags 2 : *string }  hi 5 { request Pt }")) ==
      "020000000000" .. "3f000000" .. "3b000000" .. "020000000000" .. "020000005074" .. "2b000000" .. "0f000000" ..
      "04000000020001000200" .. "0100000078" .. "14000000" .. "050000000600010006000400" .. "0400000074616773" ..
      "12000000" .. "0e000000" .. "0300" .. "00000c000200" .. "020000006869")
    assert(parser.parse("") == "\0\0" and parser.parse("# nothing\r\n.E {}") == unhex("010000000d000000" ..
                                                                                        "090000000100000001000000" .. "45"))
    -- Ten places and more take their true factor.
    local decimal = core.querytype(core.newproto(parser.parse(".D { d 0 : integer(10)  e 1 : *integer(18) }")), "D")
    assert(hex(core.encode(decimal, {d = 1.5})) == "0100000008000000" .. "00d6117e03000000")
    assert(core.decode(decimal, core.encode(decimal, {d = -2.5, e = {0.5}})).e[1] == 0.5)
    local inner = core.newproto(parser.parse(".A { .B { x 0 : integer } b 1 : B  c 2 : A.B } .B { y 0 : boolean }"))
    assert(core.querytype(inner, "A.B") and core.querytype(inner, "B"))
    for source, problem in pairs {
        [".A {\n x 0 : integer\n y 1 integer }"] = "syntax error at [=text] line (3)",
        [".A { x 0 : integer  x 1 : integer }"] = "redefine x in type A",
        [".A { x 0 : integer  y 0 : integer }"] = "redefine tag 0 in type A",
        [".A { x 0 : Nowhere }"] = "Undefined type Nowhere in type A",
        [".A { x 0 : integer } .B { m 0 : *A(y) }"] = "Invalid map index :y",
        [".A { x 0 : integer } .B { m 0 : *A() }"] = "Invalid map definition: m, must only have two fields",
        [".A { x 0 : integer } .A { }"] = "redefined A",
        ["p 1 { request Nowhere }"] = "Undefined request type Nowhere in protocol p",
        [".A {} p 1 { request A  request A }"] = "redefine request in protocol p",
        [".A {} p 1 {} q 1 {}"] = "redefined protocol tag 1 at q",
        [".A { x 32767 : integer }"] = "is above 32766",
        [".A { x 1 : integer(abc) }"] = "x in type A cannot have (abc)",
        [".A { x 1 : integer() }"] = "x in type A cannot have ()",
        [".A { x 1 : integer(19) }"] = "x in type A cannot have (19)",
        [".A { x 1 : string(2) }"] = "x in type A cannot have (2)",
        [".A { x 1 : *integer(x) }"] = "x in type A cannot have (x)",
        [".A { x 0 : integer } .B { p 0 : A(x) }"] = "p in type B cannot have (x)",
      } do
      local ok, got = pcall(parser.parse, source)
      assert(not ok and got:find(problem, 1, true), source .. ": " .. tostring(got))
    end)lua");
}

// A session number is good for one response. Calling `confirm` twice gives the same answer twice,
// and the second must be refused as unknown. A request sent without a session gives the server no
// function to respond with, and one that fails to encode must not leave its session waiting.
TEST_F(SampleProtocolTest, SendsRequestsAndResponsesAsTheExamplesShow) {
  // In the packed bytes, each group of eight starts with a byte whose bits mark the bytes that are
  // not zero. So 5502081402050406 unpacks to 0200 0800 1400, a header with protocol 3 and session
  // 9, followed by 0200 0400 0600, a message with px 1 and py 2. In the response, 0100 skips the
  // protocol and 1400 repeats the session.
  Lua(R"lua(
    local client, server = sp:host(), sp:host()
    local send, answer = client:attach(sp), server:attach(sp)
    local packet = send("move", {px = 1, py = 2}, 9)
    assert(hex(packet) == "5502081402050406")
    local kind, name, args, respond, ud = server:dispatch(packet)
    assert(kind == "REQUEST" and name == "move" and args.px == 1 and args.py == 2 and respond and ud == nil)
    local response = respond({ok = true})
    assert(hex(response) == "55020114010104")
    local kind2, session, result = client:dispatch(response)
    assert(kind2 == "RESPONSE" and session == 9 and result.ok == true)
    local ping = send("ping", nil, 10)
    assert(hex(ping) == "15021016")
    local _, _, _, confirm = server:dispatch(ping)
    assert(hex(confirm()) == "15020116" and select(3, client:dispatch(confirm())) == nil)
    assert(select(4, server:dispatch(send("move", {px = 3}))) == nil)
    local ok, problem = pcall(client.dispatch, client, confirm())
    assert(not ok and problem:find("Unknown session"))
    -- A request that cannot be encoded waits for nothing.
    assert(not pcall(send, "move", {px = "far"}, 10))
    ok, problem = pcall(client.dispatch, client, confirm())
    assert(not ok and problem:find("Unknown session"))

    assert(sp:exist_type("Unit.Stat") and not sp:exist_type("Stat") and sp:exist_proto(7) and not sp:exist_proto("x"))
    assert(sp:pdecode("Point", sp:pencode("Point", {px = 5})).px == 5)
    assert(sp:request_decode("move", sp:request_encode("move", {py = 4})).py == 4)
    assert(sp:response_decode("move", sp:response_encode("move", {ok = false})).ok == false)
    assert(sp:default("move", "REQUEST").px == 0 and sp:default("ping", "RESPONSE") == nil)
    assert(sp:queryproto(3).name == "move" and sp:queryproto("ping").tag == 7)
    assert(not pcall(sp.queryproto, sp, "nothing") and not pcall(sp.default, sp, "move", "OTHER"))
    local shared = rpc.sharenew(sp.__cobj)
    assert(shared:decode("Point", shared:encode("Point", {py = 1})).py == 1))lua");
}

TEST_F(SampleProtocolTest, NamesWhatItCannotLoadOrFind) {
  // Each case is wrapped in a function so that its error is raised inside pcall. A schema holding
  // only a comment is as empty as no text at all: the parser accepts it, but the wrapper refuses
  // to build on it. Dotted names must appear in full in the message.
  Lua(R"lua(
    for _, case in ipairs {
        {function() sp:encode("Nowhere", {}) end, "type Nowhere not found"},
        {function() sp:pdecode("Unit.Nowhere", "") end, "type Unit.Nowhere not found"},
        {function() sp:host("Point.Nowhere") end, "type Point.Nowhere not found"},
        {function() rpc.parse("") end, "empty schema"},
        {function() rpc.parse("# nothing yet\n") end, "empty schema"},
        {function() rpc.new("") end, "empty schema"},
        {function() rpc.new("\1\2\3") end, "not a binary schema"},
      } do
      local ok, problem = pcall(case[1])
      assert(not ok and tostring(problem):find(case[2], 1, true), case[2] .. ": " .. tostring(problem))
    end)lua");
}

// Random messages of every kind of field, from the client's module to the server's codec and back.
TEST_F(SampleProtocolTest, AgreesWithTheServersCodecByteForByte) {
  // Holds the files that the two codecs exchange: the schema, the client's messages and the peer's
  // messages.
  const ScratchFolder folder;
  const std::string schema = folder.Write("schema.txt", sproto_examples::kSchemaText);
  // Each line pairs packed bytes in hex with a canonical text of the message they decode to. The
  // text marks integers and floats differently, keeps 17 digits so that a double is exact, and
  // sorts entries by byte, since pairs has no fixed order and Lua's own string order follows the
  // locale. The numbers sit around the format's limits: 32766 is the last to fit inline, as (32766
  // + 1) * 2 = 65534, and beyond 32 bits a value takes eight bytes.
  Lua(R"lua(
    function before(a, b)
      for i = 1, math.min(#a, #b) do
        if a:byte(i) ~= b:byte(i) then return a:byte(i) < b:byte(i) end
      end
      return #a < #b
    end
    -- As the server's peer writes it.
    function canonical(value)
      local kind = math.type(value) or type(value)
      if kind == "boolean" then return tostring(value) end
      if kind == "integer" then return "i" .. value end
      if kind == "float" then return ("f%.17g"):format(value) end
      if kind == "string" then return "s" .. hex(value) end
      local entries = {}
      for k, v in pairs(value) do entries[#entries + 1] = canonical(k) .. "=" .. canonical(v) end
      table.sort(entries, before)
      return "{" .. table.concat(entries, ",") .. "}"
    end
    math.randomseed(11)
    local random = math.random
    local function number()
      local choices = {random(0, 32766), random(-(1 << 31), (1 << 31) - 1), random(math.mininteger, math.maxinteger),
                       32767, -1, 1 << 31, -(1 << 31), -(1 << 31) - 1}
      return choices[random(#choices)]
    end
    local function double()
      local choices = {(random() - 0.5) * 2e6, -0.0, math.huge, 1e-300, random(-9, 9) + 0.0}
      return choices[random(#choices)]
    end
    local function text()
      local bytes = {}
      for i = 1, random(0, 6) do bytes[i] = string.char(random(0, 255)) end
      return table.concat(bytes)
    end
    local function point()
      return {px = random() < 0.7 and number() or nil, py = random() < 0.7 and number() or nil}
    end
    local function some(make)
      local list = {}
      for i = 1, random(0, 4) do list[i] = make() end
      return list
    end
    local makers = {
      uid = number, label = text, alive = function() return random() < 0.5 end, speed = double,
      scale = function() return random(-10^12, 10^12) / 1000 end, pos = point, path = function() return some(point) end,
      hp = function() return some(number) end, flags = function() return some(function() return random() < 0.5 end) end,
      names = function() return some(text) end, rates = function() return some(double) end,
      weights = function() return some(function() return random(-10^6, 10^6) / 10 end) end,
      byx = function()
        local map = {}
        for _ = 1, random(0, 3) do local p = {px = number(), py = 1} map[p.px] = p end
        return map
      end,
      stats = function()
        local map = {}
        for _ = 1, random(0, 3) do map[text()] = number() end
        return map
      end,
      raw = text,
    }
    local lines = {}
    for i = 1, 500 do
      local unit = {}
      for name, make in pairs(makers) do if random() < 0.6 then unit[name] = make() end end
      local packed = sp:pencode("Unit", unit)
      lines[i] = hex(packed) .. " " .. canonical((sp:pdecode("Unit", packed)))
    end
    fromClient = table.concat(lines, "\n") .. "\n")lua");
  // The client's lines go through a file, so the peer checks exactly the bytes that were packed
  // here.
  const std::string fromClient = folder.Write("from_client.txt", LuaText("return fromClient"));
  Process peer({"/usr/bin/python3", SourcePath("tests/net/sproto_peer.py"), schema, fromClient,
                folder.Path("to_client.txt"), "5"});
  // The peer must have ended before its output file is read. A nonzero status stops the test and
  // shows what the peer printed.
  ASSERT_EQ(peer.Wait(), 0) << peer.Output() << peer.Errors();
  // The lines hold only hex and canonical text, neither of which contains a square bracket, so
  // nothing in them can end the long bracket early.
  Lua("toClient = [==[" + ReadFile(folder.Path("to_client.txt")) + "]==]");
  // Decoding must give the peer's canonical text, and so must encoding and decoding once more.
  // Bytes are compared only if both maps have at most one entry: a second `next` that finds
  // something means that several orders are possible. The final count matters because a file
  // without a matching line would otherwise pass the loop unnoticed.
  Lua(R"lua(
    local count = 0
    for packed, expected in toClient:gmatch("(%x+) (%S+)") do
      local unit = sp:pdecode("Unit", unhex(packed))
      assert(canonical(unit) == expected, packed)
      local again = sp:pencode("Unit", unit)
      assert(canonical((sp:pdecode("Unit", again))) == expected)
      -- Maps are written in the order of the table, which the server cannot know.
      local ordered = true
      for _, field in ipairs {"byx", "stats"} do
        if unit[field] and next(unit[field]) and next(unit[field], next(unit[field])) then ordered = false end
      end
      assert(not ordered or hex(again) == packed, packed)
      count = count + 1
    end
    assert(count == 500))lua");
}

}  // namespace
}  // namespace quorlen
