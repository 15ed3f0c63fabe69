/*
 * Drives the `rapidjson` Lua module through scripts: encoding and decoding, files, documents
 * addressed by pointer, and validation against schemas. The fixture leaves `json`, `check` and
 * `show` in the VM as globals, and most tests hand `check` a table of cases, each an expected text
 * with a function and its arguments. C++ supplies what the scripts cannot set up: files of exact
 * bytes, a FIFO, limits on file size and memory, and child processes. Validation is also compared
 * with a second validator that scripts reach as `schema_oracle`.
 */
#include <sys/resource.h>
#include <sys/stat.h>

#include <unistd.h>

#include <csignal>

#include "lua/modules/json/json_schema_oracle.h"
#include "support/game_test.h"
#include "support/process.h"

namespace quorlen {
namespace {

// GoogleTest makes a new fixture for each test, so globals that one test's script sets, such as
// `folder` or `halves`, do not reach the next.
class JsonModule : public GameTest {
 protected:
  JsonModule() {
    // Has to run before a script asks for `schema_oracle`, which ValidatesAsTheLibraryDoes does
    // with `require`.
    json::oracle::AddOracle();
    // `check` compares whole results but looks for an error's text as a plain part of the message,
    // because Lua may put a position before it. `show` tells apart what plain printing would blur:
    // floats end in ".f", so 1.0 is "1.f" and the integer 1 is "1", and tables start with their
    // mark, as in "array{1=2}". Keys are sorted by their text, since `pairs` has no fixed order.
    // It indexes the metatable of each table, so it works only for marked tables such as decoded
    // ones.
    Lua(R"lua(
      json = require "rapidjson"
      -- Each case is {expected, f, arguments...}; an expected text that starts with "error: " is an error's text.
      function check(cases)
        for i, case in ipairs(cases) do
          local ok, got = pcall(case[2], table.unpack(case, 3, case.n or #case))
          if not ok then got = "error: " .. tostring(got) end
          local expected = case[1]
          if expected:sub(1, 7) == "error: " then
            assert(not ok and got:find(expected:sub(8), 1, true), "case " .. i .. ": " .. tostring(got))
          else
            assert(ok and got == expected, "case " .. i .. ": " .. tostring(got))
          end
        end
      end
      -- A decoded value as Lua literal text, with its tables' kinds and its numbers' types.
      function show(value)
        if value == json.null then return "null" end
        if math.type(value) == "float" then return string.format("%.17g.f", value) end
        if type(value) == "string" then return string.format("%q", value) end
        if type(value) ~= "table" then return tostring(value) end
        local parts, keys = {}, {}
        for key in pairs(value) do keys[#keys + 1] = key end
        table.sort(keys, function(a, b) return tostring(a) < tostring(b) end)
        for _, key in ipairs(keys) do parts[#parts + 1] = tostring(key) .. "=" .. show(value[key]) end
        return getmetatable(value).__jsontype .. "{" .. table.concat(parts, ",") .. "}"
      end)lua");
  }
};

// A table is written as an array when it is marked as one or has an entry at 1, and then its other
// keys are left out; otherwise it is an object, and keys that are not strings are left out. So
// {[2] = 1} gives "{}", and {[1] = 1, [3] = 3} gives "[1]". An empty unmarked table is "{}" unless
// `empty_table_as_array` is set. Whole doubles that fit a 64-bit integer are written without a
// fraction: 7.0 is "7", and 2^63, just out of range, keeps ".0".
TEST_F(JsonModule, EncodesTheDocumentedText) {
  // `nested` is 127 tables deep, so `{nested}` has 128 levels, the most allowed by default, and
  // `{{nested}}` is one too many. `max_depth` cannot lift the limit past 2048, the depth of
  // `deepest`. In its pretty text, level k adds 4k spaces before its content, 4(k-1) before its
  // closing bracket, two brackets and two line breaks: 8k characters. Over 2047 levels that sums
  // to 4 * 2047 * 2048, and the innermost "{}" adds 2. A table that contains itself ends at the
  // same limit.
  Lua(R"lua(
    local e, sorted, pretty = json.encode, {sort_keys = true}, {sort_keys = true, pretty = true}
    local nested, loop = {}, {}
    for _ = 1, 126 do nested = {nested} end
    loop[1] = loop
    local hero = {name = 'Mira', level = 12, tags = {'a', 'b'}}
    check {
      {'{"level":12,"name":"Mira","tags":["a","b"]}', e, hero, sorted},
      {'{\n    "level": 12,\n    "name": "Mira",\n    "tags": [\n        "a",\n        "b"\n    ]\n}', e, hero, pretty},
      {'{\n    "a": {},\n    "b": [\n        1,\n        {\n            "c": 2\n        }\n    ],\n    "d": []\n}',
       e, {a = {}, b = {1, {c = 2}}, d = json.array()}, pretty},
      {'3.25', e, 3.25}, {'7', e, 7.0}, {'-1e-9', e, -1e-9}, {'0.000042', e, 0.000042}, {'2.5e21', e, 2.5e21},
      {'0.30000000000000007', e, 0.1 + 0.2}, {'7986.1736802895079', e, 7986.1736802895075},
      {'0', e, -0.0}, {'1000000000000000', e, 1e15}, {'-9223372036854775808', e, math.mininteger},
      {'-9223372036854775808', e, -2.0 ^ 63}, {'9223372036854776000.0', e, 2.0 ^ 63},
      {'18446744073709553000.0', e, 2.0 ^ 64}, {'100000000000000000000.0', e, 1e20}, {'1e300', e, 1e300},
      {'5e-324', e, 5e-324}, {'1e-7', e, 1e-7}, {'0.0000015', e, 1.5e-6}, {'123456789.123', e, 123456789.123},
      {'[1,2,null,4]', e, {1, 2, nil, 4}}, {'[]', e, setmetatable({x = 1}, {__jsontype = 'array'})},
      {'["a","b"]', e, {[1] = 'a', [2] = 'b', k = 'v'}}, {'[[],{"k":[]}]', e, {{}, {k = {}}}, {empty_table_as_array = true}},
      {'"tab\\there \\"q\\" \\\\ \\u0001"', e, 'tab\there "q" \\ \1'}, {'"\\u0000\\u001F/\127\255"', e, '\0\31/\127\255'},
      {'{"v":null}', e, {v = json.null, [10] = 'skipped'}}, {'{}', e, {[2] = 1}}, {'[1]', e, {[1] = 1, [3] = 3}},
      {'{}', e, {}}, {'null', e, nil, n = 3}, {'true', e, true},
      {'[]', e, setmetatable({}, {__jsontype = 'array\0x'})}, {'{}', e, setmetatable({5}, {__jsontype = 1})},
      {'[5]', e, setmetatable({5}, {__jsontype = true})},
      {'[]', e, setmetatable({}, setmetatable({}, {__index = function() return 'array' end}))},
      {'{"":1,"10":2,"9":3,"Z":4,"_":5,"z":6,"\195\169":7}', e, {['é'] = 7, z = 6, _ = 5, Z = 4, ['9'] = 3, ['10'] = 2, [''] = 1}, sorted},
      {'[1]', e, {1}, {pretty = false}}, {'[\n    1\n]', e, {1}, {pretty = 0}}, {'[\n    1\n]', e, {1}, {pretty = 'no'}},
      {'1', e, 1, {max_depth = 0}}, {'error: nested too depth', e, {}, {max_depth = 2.5}},
      {'[[]]', e, {{}}, {max_depth = '2', empty_table_as_array = true}}, {'error: nested too depth', e, {{}}, {max_depth = 1}},
      {'error: nested too depth', e, {deep = {{{}}}}, {max_depth = 3}}, {'error: nested too depth', e, {{nested}}},
      {'error: nested too depth', e, loop, {max_depth = 1e6}},
      -- Pretty text grows with the square of the depth, so no max_depth lets it go past a document's.
      {'error: nested too depth', e, loop, {max_depth = 1e9, pretty = true}},
      {'error: error while encode double value.', e, {ratio = 0 / 0}}, {'error: error while encode double value.', e, 1 / 0},
      {'error: unsupported value type : function', e, {print}}, {'error: unsupported value type : userdata', e, io.stdout},
      {'error: unsupported value type : no value', e},
      {"error: bad argument #2 to 'rapidjson.encode' (table expected, got number)", e, {}, 1},
    }
    assert(e {nested} == ("["):rep(127) .. "{}" .. ("]"):rep(127))
    local deepest = {}
    for _ = 1, 2047 do deepest = {deepest} end
    assert(#e(deepest, {pretty = true, max_depth = math.maxinteger}) == 4 * 2047 * 2048 + 2)
    fails("nested too depth", e, {deepest}, {max_depth = math.maxinteger})
  )lua");
}

// A failed decode returns nil and a message instead of raising, while an argument of the wrong
// type raises. The number in parentheses is the byte offset of the problem, counted from 0: in
// '[1,]' the value is missing at 3. Text ends at its first zero byte, so '[1]' followed by one and
// more text is just '[1]'.
TEST_F(JsonModule, DecodesTheDocumentedValues) {
  // Integers outside the signed 64-bit range become floats, and -0 is the integer 0 while -0.0
  // keeps its sign. Of two members with one name the later wins. A lone low surrogate is kept as
  // three bytes, but a high one without its partner is an error. Nesting stops at 1024 levels: of
  // 100000 brackets the one at offset 1024, the 1025th, is refused, and the text of exactly 1024
  // decodes. The elements 64 and 65 of the long array are looked at one by one, as they lie next
  // to each other where a chunk may end.
  Lua(R"lua(
    local function d(...)
      local value, problem = json.decode(...)
      return problem or show(value)
    end
    check {
      {'object{hp=100,pos=array{1=1.5.f,2=-2}}', d, '{"hp":100,"pos":[1.5,-2]}'},
      {'array{1=100.f,2=12,3=0,4=1.f,5=-0.f}', d, '[1e2, 12, -0, 1.0, -0.0]'},
      {'"A\195\169\240\159\152\131"', d, '"\\u0041\\u00e9\\ud83d\\ude03"'},
      {'"\237\176\128\\0"', d, '"\\udc00\\u0000"'},
      {'array{1=null,2=true}', d, '[null, true]'},
      {'array{1=4294967296,2=-2147483649,3=1.8446744073709552e+19.f}', d, '[4294967296, -2147483649, 18446744073709551615]'},
      {'902814574.30316854.f', d, '902814574.3031685868'},
      {'array{1=9223372036854775807,2=9.2233720368547758e+18.f,3=-9223372036854775808,4=-9.2233720368547758e+18.f}',
       d, '[9223372036854775807, 9223372036854775808, -9223372036854775808, -9223372036854775809]'},
      {'0.f', d, '1e-400'}, {'4.9406564584124654e-324.f', d, '4.9e-324'},
      {'object{a=2}', d, '{"a":1,"a":2}'}, {'array{1=1}', d, '[1]\0xyz'},
      {"Missing a comma or ']' after an array element. (9)", d, '{"x":[1,2}'},
      {"Missing a comma or '}' after an object member. (6)", d, '{"n":01}'},
      {'The document root must not be followed by other values. (4)', d, ' 42 7'},
      {'Invalid escape character in string. (5)', d, '"bad \\q"'},
      {'Invalid value. (0)', d, '\239\187\191[1]'}, {'The document is empty. (2)', d, '  '},
      {'The document is empty. (1)', d, ' \0 1'}, {'Missing a closing quotation mark in string. (2)', d, '"a\0"'},
      {'Invalid value. (4)', d, '[nul]'}, {'Invalid value. (1)', d, '[True]'}, {'Invalid value. (3)', d, '[1,]'},
      {'Invalid value. (0)', d, ']'}, {'Invalid value. (0)', d, '}'}, {'Invalid value. (2)', d, '  ,'},
      {'Invalid value. (0)', d, ':1'},
      {'Missing a name for object member. (7)', d, '{"a":1,}'}, {'Missing a name for object member. (1)', d, '{1:2}'},
      {'Missing a colon after a name of object member. (5)', d, '{"a" 1}'},
      {'Incorrect hex digit after \\u escape in string. (1)', d, '"\\u12x4"'},
      {'The surrogate pair in string is invalid. (1)', d, '"\\ud83dx"'},
      {'Invalid encoding in string. (1)', d, '"\1"'}, {'Number too big to be stored in double. (1)', d, '[1e400]'},
      {'Number too big to be stored in double. (4)', d, '[1, 8880e305]'},
      {'Miss fraction part in number. (2)', d, '1.x'}, {'Miss exponent in number. (3)', d, '1e+'},
      {'Terminate parsing due to Handler error. (1024)', d, ('['):rep(100000)},
      {'array{1=2}', d, '[2]', 0, 'ignored'},
      {"error: (required string or lightuserdata (points to a memory of a string))", json.decode, 12},
      {"error: (required string or lightuserdata", json.decode, nil, n = 3},
      -- A light userdata is no text, with or without a size.
      {'A light userdata is never text.', d, json.null},
      {'A light userdata is never text.', d, json.null, -1},
      {'A light userdata is never text.', d, json.null, 0},
    }
    -- A deep value that stays within the limit.
    local deep = ("["):rep(1024) .. ("]"):rep(1024)
    local value = json.decode(deep)
    for _ = 1, 1023 do value = value[1] end
    assert(next(value) == nil and getmetatable(value) == getmetatable(json.array()))
    -- A long array and a wide object, made past the chunks in which values wait on the stack.
    local long = json.decode("[" .. ("7,"):rep(99999) .. "7]")
    assert(#long == 100000 and long[100000] == 7 and long[64] == 7 and long[65] == 7)
    local members = {}
    for i = 1, 1000 do members[i] = ('"k%d":%d'):format(i, i) end
    local wide = json.decode("{" .. table.concat(members, ",") .. "}")
    for i = 1, 1000 do assert(wide["k" .. i] == i) end
    for _, text in ipairs {'{"a":[1,null,2.5,true],"b":{},"c":[]}', '9223372036854775807', '"\\n"', 'null'} do
      assert(json.encode(json.decode(text), {sort_keys = true}) == text, text)
    end
  )lua");
}

// Every way in reads a number as the double nearest to it, so that what `encode` and `stringify` write reads back as
// the same double. The C library's reading (`tonumber`) is the judge.
TEST_F(JsonModule, ReadsNumbersCorrectlyRounded) {
  // The path goes into a Lua global, because the script below is a raw string that C++ does not
  // fill in.
  Lua(R"(folder = ")" + scratch.Path() + R"(/")");
  // `halfwayUp` multiplies 1 by 5 in decimal 1075 times, lowest digit first, as 2^-1075 is 5^1075
  // / 10^1075. That gives 752 digits, hence the exponent 1076 - 752 = 324. The exact half rounds
  // to even, which is 0; ending in "49" it lies just below and is 0 too; ending in "51" it lies
  // above and is the smallest denormal. A reader that stops after some digits gets the last one
  // wrong. Comparing 1 / got as well tells -0.0 from 0.0, which `==` does not. Random values
  // written without "." or "e" are skipped, since they read back as integers.
  Lua(R"lua(
    -- A schema's numbers are read alike: the double itself is its only `enum` value and its `maximum`.
    local function schemaHolds(text, value)
      local schema = json.SchemaDocument('{"items":{"enum":[' .. text .. '],"maximum":' .. text .. '}}')
      return value == 0 or json.SchemaValidator(schema):validate(json.Document({value}))
    end
    local ways = {
      decode = function(text) return json.decode("[" .. text .. "]")[1] end,
      parse = function(text)
        local doc = json.Document()
        assert(doc:parse("[" .. text .. "]"))
        return doc:get("/0")
      end,
      load = function(text)
        local file = assert(io.open(folder .. "number.json", "w"))
        file:write("[", text, "]")
        file:close()
        return json.load(folder .. "number.json")[1]
      end,
    }
    -- 2^-1075, halfway between zero and the smallest denormal, in full, with `last` in place of its last digit and
    -- `more` after it.
    local function halfwayUp(last, more)
      local digits = {1}
      for _ = 1, 1075 do
        local carry = 0
        for i = 1, #digits do
          local d = digits[i] * 5 + carry
          digits[i], carry = d % 10, d // 10
        end
        if carry > 0 then digits[#digits + 1] = carry end
      end
      local five = string.reverse(table.concat(digits)):sub(1, -2) .. last .. more
      return five:sub(1, 1) .. "." .. five:sub(2) .. "e-" .. (1076 - #digits)
    end
    local function readsAsTheJudge(text)
      local expected = tonumber(text)
      for name, read in pairs(ways) do
        local got = read(text)
        assert(math.type(got) == "float" and got == expected and (1 / got) == (1 / expected),
               name .. " " .. text .. ": " .. string.format("%.17g", got))
      end
      assert(schemaHolds(text, expected), "schema " .. text)
    end
    for _, text in ipairs {
      "100000000000000000000000e-20", "1.7976931348623158e308", "1.7976931348623157e308", "2.2250738585072011e-308",
      "2.2250738585072012e-308", "4.9406564584124654e-324", "2.4703282292062328e-324", "902814574.3031685868",
      "7986.1736802895075", "0.30000000000000004", "9007199254740993.0", "9007199254740993e0", "1e23", "8.41e21",
      "5e-324", "-0.0", "-1e-400", "0.000000000000000000000000000000000000001e39", "123456789012345678901234567890.5",
      "18446744073709553000.0", "9223372036854776000.0", "1.00000000000000011102230246251565404236316680908203125",
      "1.79769313486231580793728971405303415079934132703e308", "9007199254740993." .. string.rep("0", 800) .. "1",
      halfwayUp("5", ""), halfwayUp("4", "9"), halfwayUp("5", "1"),
    } do
      readsAsTheJudge(text)
    end
    -- Random doubles of every exponent, as `encode` and `stringify` write them.
    math.randomseed(28)
    for _ = 1, 20000 do
      local x = string.unpack("<d", string.pack("<i8", math.random(math.mininteger, math.maxinteger)))
      if x == x and x ~= math.huge and x ~= -math.huge and math.type(x) == "float" then
        local text = json.encode(x)
        if text:find("[.e]") then
          assert(json.decode(text) == x and json.decode(text) == tonumber(text), text)
          assert(json.Document({x}):stringify() == "[" .. text .. "]" and json.Document("[" .. text .. "]"):get("/0") == x, text)
        end
      end
    end
    -- What lies beyond the doubles stays refused; integers keep their kinds.
    check {
      {'Number too big to be stored in double. (1)', function(t) return select(2, json.decode(t)) end, '[1.7976931348623159e308]'},
      {'Number too big to be stored in double. (0)', function(t) return select(2, json.decode(t)) end, '-2e308'},
      {'Number too big to be stored in double. (at Offset 1)', function(t) return select(2, json.Document():parse(t)) end, '[1e309]'},
      {'integer float float float', function(t)
        local v = json.decode(t)
        return table.concat({math.type(v[1]), math.type(v[2]), math.type(v[3]), math.type(v[4])}, " ")
      end, '[-9223372036854775808, -9223372036854775809, 18446744073709551615, 1e0]'},
    }
    fails("invalid schema: Number too big to be stored in double. (11)", json.SchemaDocument, '{"maximum":2e308}')
  )lua");
}

// The mark lives in a metatable's `__jsontype`. Tables without a metatable get a shared one, while
// a table that has its own keeps it and has the mark written into it. `json.object({1})` encodes
// as "{}", because an object leaves out keys that are not strings.
TEST_F(JsonModule, MarksTablesAsObjectsOrArrays) {
  // Marking a decoded array as an object must give that table another metatable. Writing into the
  // shared one would turn each other array into an object, which the fresh `decode("[]")` and
  // `json.array()` would show.
  Lua(R"lua(
    assert(json._NAME == "rapidjson" and type(json._VERSION) == "string" and type(json.null) == "userdata")
    assert(getmetatable(json.object()) == getmetatable(json.decode("{}")))
    assert(tostring(json.decode("[]")):find("^json.array: ") and tostring(json.object()):find("^json.object: "))
    local t = {}
    assert(json.array(t) == t and json.encode(t) == "[]" and json.encode(json.object({1})) == "{}")
    local own = setmetatable({}, {})
    assert(json.encode(json.array(own)) == "[]" and getmetatable(own).__jsontype == "array")
    -- The shared metatables stay as they are.
    local decoded = json.object(json.decode("[]"))
    assert(json.encode(decoded) == "{}" and json.encode(json.decode("[]")) == "[]" and json.encode(json.array()) == "[]")
    fails("bad argument #1 to 'rapidjson.object' (optional table excepted)", json.object, 1)
  )lua");
}

// Covers the text encodings that `load` accepts and the rule that `dump` builds its text before it
// touches the file: encoding NaN fails, and the earlier content is still there.
TEST_F(JsonModule, LoadsAndDumpsFiles) {
  const std::string folder = scratch.Path();
  scratch.Write("utf8.json", "\xEF\xBB\xBF{\"a\":\"\xC3\xA9\"}");
  // The length is given because the text holds zero bytes, at which a plain C string would end.
  // After the mark FF FE come six UTF-16 units, lowest byte first: a bracket, a quote, U+00E9,
  // U+20AC, a quote and a bracket, 14 bytes in all.
  scratch.Write("utf16.json", std::string("\xFF\xFE[\0\"\0\xE9\0\xAC\x20\"\0]\0", 14));
  // Big-endian and without a mark, so the encoding has to be told from the zero bytes. The escape
  // is written with three octal digits so that the "1" after it stays a character of its own.
  scratch.Write("utf16be.json", std::string("\0[\0001\0]", 6));
  scratch.Write("bad.json", "[1,");
  // The same fault as in bad.json, but the three bytes of the mark move its offset from 3 to 6.
  scratch.Write("marked_bad.json", "\xEF\xBB\xBF[1,");
  // Two bytes of mark, a space and a bracket in two bytes each: the bracket is the fault, and the
  // offset 6 is the one after it.
  scratch.Write("utf16_bad.json", std::string("\xFF\xFE \0]\0", 6));
  // Opening a FIFO for reading normally waits for a writer, so without a check of the file's kind
  // `load` would hang here.
  ASSERT_EQ(mkfifo(scratch.Path("fifo").c_str(), 0600), 0);
  Lua(R"(folder = ")" + folder + R"(/")");
  Lua(R"lua(
    assert(json.load(folder .. "utf8.json").a == "é")
    assert(json.load(folder .. "utf16.json")[1] == "é€" and json.load(folder .. "utf16be.json")[1] == 1)
    -- Offsets count from the start of the file, its mark included (in UTF-16, from after the character).
    check {
      {"Invalid value. (3)", function(name) return select(2, json.load(folder .. name)) end, "bad.json"},
      {"Invalid value. (6)", function(name) return select(2, json.load(folder .. name)) end, "marked_bad.json"},
      {"Invalid value. (6)", function(name) return select(2, json.load(folder .. name)) end, "utf16_bad.json"},
    }
    -- Only regular files are read: a FIFO or a device is refused at once.
    for _, name in ipairs {folder .. "missing.json", folder .. "fifo", "/dev/zero", folder} do
      fails("error while open file: " .. name, json.load, name)
    end
    fails("bad argument #1 to 'rapidjson.load' (string expected, got no value)", json.load)

    assert(json.dump({b = {1}, a = 2}, folder .. "out.json", {sort_keys = true}) == nil)
    assert(io.open(folder .. "out.json"):read("a") == '{"a":2,"b":[1]}')
    fails("error while encode double value.", json.dump, {0 / 0}, folder .. "out.json")
    assert(io.open(folder .. "out.json"):read("a") == '{"a":2,"b":[1]}')
    fails("error while open file: " .. folder .. "no/out.json", json.dump, {}, folder .. "no/out.json")
    fails("bad argument #3 to 'rapidjson.dump' (table expected, got number)", json.dump, {}, nil, 1)
    fails("bad argument #2 to 'rapidjson.dump' (string expected, got no value)", json.dump, {})
  )lua");
}

// Files may grow to a few bytes only, for as long as it lives.
class SmallFiles {
 public:
  // Passing the file size limit sends SIGXFSZ, which ends a process by default. It is ignored
  // before the limit is set, so that a write which goes too far returns an error instead.
  SmallFiles() : _ignored(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &_old);
    // Only the soft limit is lowered. The hard one stays as it was, because an ordinary process
    // may not raise it again, and then the destructor could not restore the old state.
    const rlimit small{8, _old.rlim_max};
    // The limit holds for the whole process, so anything else that writes a regular file while
    // this object lives is bound by it too.
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~SmallFiles() {
    // The limit goes first and the signal second; the other way round, a write in between could
    // end the process.
    setrlimit(RLIMIT_FSIZE, &_old);
    std::signal(SIGXFSZ, _ignored);
  }

 private:
  // The handler that was in place before, put back by the destructor.
  void (*_ignored)(int);
  // The limits as they were; the hard one is also used for the small limit.
  rlimit _old{};
};

TEST_F(JsonModule, AFailedWriteLeavesTheOldFileWhole) {
  // Three bytes, written before the limit exists; the new text is longer than 8 bytes and cannot
  // be written whole.
  scratch.Write("old.json", "[1]");
  Lua(R"(name = ")" + scratch.Path() + R"(/old.json")");
  // Lives to the end of the test, so both attempts and the last reading run under the limit.
  // Reading is not affected by it.
  const SmallFiles small;
  // Both ways of writing, `dump` and a document's `save`, have to report the failure and leave
  // "[1]" readable. Opening the old file for writing directly would already have emptied it by the
  // time the write fails.
  Lua(R"lua(
    local long = {"longer than the files may be"}
    fails("error while open file: " .. name, json.dump, long, name)
    fails("error while open file: " .. name, function() json.Document(long):save(name) end)
    assert(io.open(name):read("a") == "[1]")
  )lua");
}

// A document keeps values as its text gave them, so 2.0 and -0.0 are written back with their
// fraction, where `encode` gives "2" and "0". Values set from Lua follow the rules of `encode`:
// 7.0 becomes 7. Pointers come plain or as a fragment starting with "#", where %20 stands for a
// space; "~0" is "~" and "~1" is "/".
TEST_F(JsonModule, DocumentsReachTheirValuesByPointer) {
  ASSERT_EQ(mkfifo(scratch.Path("fifo").c_str(), 0600), 0);
  // Bytes EF BB BF are the UTF-8 mark. `parseFile` has to skip them, as `parse` does.
  scratch.Write("marked.json", "\xEF\xBB\xBF[2]");
  Lua(R"(folder = ")" + scratch.Path() + R"(/")");
  // `set` makes the steps that are missing. A number on a missing value makes an array filled with
  // null, so "/arr/3" gives three nulls and the value; "-" appends to an array but is a plain name
  // where there is none. A name set on an array replaces it by an object. The deepest document has
  // 1024 objects from the pointer around 1024 tables, 2048 levels. Each object costs 6 characters,
  // 1023 tables cost 2 each and the innermost "{}" costs 2, 8192 in all. One more step, or one
  // more table, is refused.
  Lua(R"lua(
    local function text(doc) return doc:stringify() end
    local function after(start, ...)
      local doc = start and json.Document(start) or json.Document()
      doc:set(...)
      return doc:stringify()
    end
    local doc = json.Document('{"a":[1,2.0,{"b~/c":"x"}],"a b":null,"":{"0":1},"n":1e2,"z":-0.0}')
    check {
      {'array{1=1,2=2.f,3=object{b~/c="x"}}', function(p) return show(doc:get(p)) end, '/a'},
      {'"x"', function(p) return show(doc:get(p)) end, '/a/2/b~0~1c'},
      {'"x"', function(p) return show(doc:get(p)) end, '#/a/2/b~0~1c'},
      {'null', function(p) return show(doc:get(p)) end, '#/a%20b'},
      {'1', function(p) return show(doc:get(p)) end, '/'..'/0'},
      {'nil', function(p) return show(doc:get(p)) end, '/a/3'},
      {'nil', function(p) return show(doc:get(p)) end, '/a/01'},
      {'nil', function(p) return show(doc:get(p)) end, '/a/x'},
      {'dflt', function(p) return doc:get(p, 'dflt') end, '/q'},
      -- A name holding a zero byte is that whole name.
      {'nil', function(p) return show(json.Document('{"a":1}'):get(p)) end, '/a\0b'},
      {'nil', function(p) return show(json.Document('{"a":1}'):get(p)) end, '#/a%00b'},
      {'2', function(p) return show(json.Document('{"x":1,"x\\u0000y":2}'):get(p)) end, '/x\0y'},
      {'{"x":5,"x\\u0000y":1}', after, '{"x":5}', '/x\0y', 1}, {'{"x\\u0000y":1}', after, '{}', '/x\0y', 1},
      {'{"arr":[null,null,null,1]}', after, nil, '/arr/3', 1, n = 5},
      {'{"arr":{"-":1}}', after, nil, '/arr/-', 1, n = 5},
      {'{"x":2}', after, '[1]', '/x', 2}, {'[1,null,null,2]', after, '[1]', '/3', 2}, {'[1,2]', after, '[1]', '/-', 2},
      {'{"a":1,"0":2}', after, '{"a":1}', '/0', 2}, {'[true]', after, '{"a":1}', '', {true}},
      {'{"a":null}', after, nil, '/a', nil, n = 5},
      {'{"a":1.5}', after, '{"a":1}', '/a', 1.5, 'ignored'}, {'{"b":7}', after, '{}', '/b', 7.0},
      {'error: value type no value is not a valid json value', after, nil, '/a', n = 4},
      {'error: value type function is not a valid json value', after, nil, '/a', print, n = 5},
      {'error: invalid JSON pointer', after, nil, 'abc', 1, n = 5}, {'error: invalid JSON pointer', after, nil, '/~2', 1, n = 5},
      {'error: invalid JSON pointer', function() return doc:get('#/a b') end},
      {'error: invalid JSON pointer', function() return doc:get(5) end},
      {'error: index 1048576 is too far past the end', after, '[]', '/1048576', 1},
      {'error: index 4294967294 is too far past the end', after, '[]', '/4294967294', 1},
    }
    assert(text(doc) == '{"a":[1,2.0,{"b~/c":"x"}],"a b":null,"":{"0":1},"n":100.0,"z":-0.0}')
    assert(json.Document('{"a":[1]}'):stringify({pretty = true}) == '{\n    "a": [\n        1\n    ]\n}')
    assert(json.Document({1, 2.0, x = 1}):stringify() == '[1,2]')
    assert(json.Document():stringify() == 'null' and json.Document(''):stringify() == 'null')
    fails("error while encode double value.", function() return json.Document({1, 0 / 0}):stringify() end)
    fails("(none, string or table expected, got nil)", json.Document, nil)
    local loop = {}
    loop.self = loop
    fails("nested too depth", json.Document, loop)

    -- Parsing replaces the content only when it succeeds.
    assert(doc:parse('[1]') == true and text(doc) == '[1]')
    local ok, problem = doc:parse('[2')
    assert(ok == nil and problem == "Missing a comma or ']' after an array element. (at Offset 2)" and text(doc) == '[1]')
    assert(doc:parse(12) and text(doc) == '12')
    -- A leading byte-order mark is skipped, and offsets count from the start of the text.
    local mark = '\239\187\191'
    local function problem(text) return select(2, json.Document():parse(text)) end
    check {
      {'[1]', function(text) return json.Document(text):stringify() end, mark .. '[1]'},
      {'true', function(text) return tostring(json.Document():parse(text)) end, mark .. '[1]'},
      {"Missing a comma or ']' after an array element. (at Offset 5)", problem, mark .. '[1'},
      {'Invalid value. (at Offset 0)', problem, ']'}, {'Invalid value. (at Offset 3)', problem, mark .. ','},
    }
    local marked = json.Document()
    assert(marked:parseFile(folder .. 'marked.json') and text(marked) == '[2]')
    assert(select(2, doc:parse(('['):rep(2000))):find('Terminate parsing due to Handler error.', 1, true))
    for _, name in ipairs {folder .. 'missing.json', folder .. 'fifo', '/dev/zero', folder} do
      assert(select(2, doc:parseFile(name)) == 'The document is empty. (at Offset 0)', name)
    end
    doc:save(folder .. 'doc.json', {pretty = true})
    assert(doc:parseFile(folder .. 'doc.json') and text(doc) == '12')
    fails('error while open file: ' .. folder .. 'no/doc.json', doc.save, doc, folder .. 'no/doc.json')
    fails("bad argument #1 to 'stringify' (table expected, got nil)", function() return doc:stringify(nil) end)

    -- The deepest document there can be is written, read and validated.
    local deepest, table = json.Document(), {}
    for _ = 1, 1023 do table = {table} end
    deepest:set(("/a"):rep(1024), table)
    fails("nested too depth", deepest.set, deepest, ("/a"):rep(1025), table)
    fails("nested too depth", json.Document, {table})
    assert(#deepest:stringify() == 1024 * 6 + 1023 * 2 + 2 and deepest:get("").a.a)
    assert(json.SchemaValidator(json.SchemaDocument()):validate(deepest))
    assert(json.SchemaValidator(json.SchemaDocument(deepest)):validate(deepest))
    assert(json.Document({2.0 ^ 63, -2.0 ^ 63}):stringify() == '[9223372036854776000.0,-9223372036854775808]')

    assert(tostring(doc):find('^rapidjson.Document %(0x'))
    doc:__gc()
    assert(tostring(doc) == 'rapidjson.Document (closed)')
    fails('rapidjson.Document already closed', doc.get, doc, '')
    fails('rapidjson.Document expected, got table', doc.parse, {}, '[]')
    fails('rapidjson.Document expected, got number', doc.stringify, 1)
  )lua");
}

// Where memory runs out, making a document raises, leaves the document as it was, and the VM goes on. The address
// space of a child process is limited to a little more than it already uses.
TEST_F(JsonModule, RunningOutOfMemoryRaisesAndKeepsTheDocument) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  // Sanitizers reserve a great deal of address space for themselves, so a limit close to what is
  // in use would stop them rather than the code under test.
  GTEST_SKIP() << "a sanitized build cannot run under a limit of its address space, or ends where memory runs out";
#endif
  Lua(R"(folder = ")" + scratch.Path() + R"(/")");
  // The large inputs are made before the limit is set, so that only the module's own work runs
  // out. `halves` is 32 small tables in Lua, since both entries of each are the same table, but a
  // copy into a document has 2^31 leaves. `numbers` is 64 MiB of text with 2^25 + 1 elements; at
  // 16 bytes a value they need 512 MiB, more than the 384 MiB left to the child. `wide` likewise
  // shares one string 64 times. The final collection frees what building them left over.
  Lua(R"lua(
    numbers = "[" .. ("1,"):rep(1 << 25) .. "1]"
    halves = {}  -- 2^31 leaves
    for _ = 1, 31 do halves = {halves, halves} end
    wide = {}  -- 1 GiB of text from one string of 16 MiB
    wide[1] = ("x"):rep(1 << 24)
    for i = 2, 64 do wide[i] = wide[1] end
    function outOfMemory(f, ...)
      local ok, problem = pcall(f, ...)
      assert(not ok and tostring(problem):find("not enough memory", 1, true), tostring(problem))
    end
    collectgarbage())lua");
  // The block runs in a child process, so the limit dies with it and the test process keeps its
  // memory. Setting "/kept/5/x" has to change the array `kept` on the way before the copy of
  // `halves` fails, so the unchanged text afterwards proves that such steps are undone or put off.
  // `count` is raised after each successful `set`, so it names the last member that went in and
  // the next one must be missing. `std::_Exit` leaves without running destructors or exit
  // handlers.
  EXPECT_EXIT(
      {
        LimitAddressSpace(384 << 20);
        Lua(R"lua(
          local doc = json.Document('{"kept":[1,2]}')
          outOfMemory(doc.parse, doc, numbers)
          outOfMemory(json.Document, numbers)
          outOfMemory(json.Document, halves)
          outOfMemory(json.SchemaDocument, halves)
          outOfMemory(doc.set, doc, "/kept/5/x", halves)
          outOfMemory(doc.set, doc, "/new", halves)
          assert(doc:stringify() == '{"kept":[1,2]}')
          -- An object grown until memory runs out keeps every member that went in. What failed may have been small,
          -- so a reserve gives the checks room.
          local big, count, reserve = ("x"):rep(1 << 16), 0, ("r"):rep(1 << 20)
          outOfMemory(function() for i = 1, 1e9 do doc:set("/many/" .. i, big) count = i end end)
          reserve = nil
          collectgarbage()
          assert(count > 100 and doc:get("/many/" .. count) == big and doc:get("/many/" .. count + 1) == nil)
          doc:set("/many", false)
          assert(doc:stringify() == '{"kept":[1,2],"many":false}' and json.Document({1, 2}):stringify() == "[1,2]")
          assert(doc:parse("[3]") and doc:get("/0") == 3)
          -- Text that cannot be held is not written, and the file is left as it was.
          outOfMemory(json.encode, wide)
          outOfMemory(json.dump, wide, folder .. "wide.json", {pretty = true})
          assert(io.open(folder .. "wide.json") == nil and json.encode({1, "x"}) == '[1,"x"]'))lua");
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
  // An object whose room is full grows by half: 128 MiB of members to 192 MiB. Without room to grow, it stays as it
  // was, each time; with room for one block of that size and not for two, the member goes in.
  Lua(R"lua(
    halves, numbers = nil
    crowded = json.Document("{" .. ('"k":0,'):rep((1 << 22) - 1) .. '"k":0}')
    collectgarbage())lua");
  // The member list holds 2^22 entries of 32 bytes, which is 128 MiB. The failing `set` is tried
  // twice, because a first failure that damaged the object would show in the second. The wider
  // limit of 200 MiB takes one block of 192 MiB, but not a second copy beside it, which would need
  // 384. `halves` and `numbers` are dropped beforehand, so that their memory does not count.
  EXPECT_EXIT(
      {
        LimitAddressSpace(32 << 20);
        Lua(R"lua(
          for _ = 1, 2 do outOfMemory(crowded.set, crowded, "/new", 1) end
          assert(crowded:get("/new") == nil))lua");
        LimitAddressSpace(200 << 20);
        Lua(R"lua(
          crowded:set("/new", 1)
          assert(crowded:get("/new") == 1 and crowded:get("/k") == 0))lua");
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
}

// `validate` returns a boolean, and on failure also a message naming the keyword and the place in
// the document. The place is a pointer written as a fragment, so "/" in a name becomes "~1", "~"
// becomes "~0", and a space becomes %20. Where several things are wrong, the first one met is
// reported: a member of the wrong type comes before a missing required name, which is only known
// at the object's end.
TEST_F(JsonModule, ValidatesDocumentsAgainstSchemas) {
  // The last of `items` has the members of the seventh in another order, so finding it tests that
  // equality ignores order; its index from 0 is 200000. With `gsub` that element is cut off again
  // and the rest are distinct. `gsub` also returns a count, which goes along as a further argument
  // that `validate` ignores. Near the end the schema is closed by hand while its validator lives
  // on, so a validator may not depend on the Lua object it was made from.
  Lua(R"lua(
    local function validate(schema, text)
      local validator = json.SchemaValidator(schema and json.SchemaDocument(schema) or json.SchemaDocument())
      local ok, problem = validator:validate(json.Document(text))
      return problem or tostring(ok)
    end
    local items = {}
    for i = 1, 200000 do items[i] = ('{"a":%d,"b":[%d]}'):format(i, i) end
    local many = '[' .. table.concat(items, ',') .. ',{"b":[7],"a":7}]'
    check {
      {'invalid "type" in document at pointer "#"', validate, '{"type":"object"}', '[1]'},
      {'invalid "type" in document at pointer "#/2"', validate, '{"items":{"type":"integer"}}', '[1,2,"x"]'},
      {'invalid "type" in document at pointer "#/0"', validate, '{"items":{"type":"integer"}}', '[1.0]'},
      {'invalid "additionalProperties" in document at pointer "#/q"', validate,
       '{"properties":{"a":{}},"additionalProperties":false}', '{"a":1,"q":2}'},
      -- Names that a pattern matches are not additional: each gets the patterns' schemas alone.
      {'true', validate, '{"patternProperties":{"^a":{}},"additionalProperties":false}', '{"a":1,"ab":{"c":[2]}}'},
      {'invalid "additionalProperties" in document at pointer "#/b"', validate,
       '{"patternProperties":{"^a":{}},"additionalProperties":false}', '{"a":1,"b":1}'},
      {'true', validate, '{"properties":{"x":{"type":"string"}},"patternProperties":{"^a":{"type":"integer"}},' ..
       '"additionalProperties":false}', '{"x":"s","a":1}'},
      {'invalid "patternProperties" in document at pointer "#/a"', validate, '{"properties":{"x":{"type":"string"}},' ..
       '"patternProperties":{"^a":{"type":"integer"}},"additionalProperties":false}', '{"x":"s","a":"t"}'},
      {'invalid "uniqueItems" in document at pointer "#/1"', validate, '{"uniqueItems":true}', '[1,1]'},
      -- Items are hashed, so that many take little longer than few: the later of two equal is named.
      {'invalid "uniqueItems" in document at pointer "#/200000"', validate, '{"uniqueItems":true}', many},
      {'true', validate, '{"uniqueItems":true}', many:gsub(',{"b":%[7%],"a":7}]$', ']')},
      -- Numbers beyond 64 bits are hashed as any other.
      {'invalid "uniqueItems" in document at pointer "#/2"', validate, '{"uniqueItems":true}', '[1.2e22,-3e19,1.2e22]'},
      {'true', validate, '{"enum":[1.2e22,-3e19]}', '-3e19'},
      {'invalid "minLength" in document at pointer "#"', validate, '{"minLength":3}', '"ab"'},
      {'invalid "type" in document at pointer "#/a~1b"', validate, '{"properties":{"a/b":{"type":"string"}}}', '{"a/b":1}'},
      {'invalid "minimum" in document at pointer "#/a%20b"', validate,
       {properties = {['a b'] = {minimum = 2, exclusiveMinimum = true}}}, '{"a b":2}'},
      -- Bytes of names are percent-encoded one by one, UTF-8 or not.
      {'invalid "type" in document at pointer "#/%C3%A9%00/a%F2s~0"', validate,
       '{"additionalProperties":{"additionalProperties":{"type":"string"}}}', '{"\195\169\\u0000":{"a\242s~":1}}'},
      {'invalid "pattern" in document at pointer "#"', validate, '{"pattern":"^a+$"}', '"ab"'},
      {'invalid "type" in document at pointer "#/x"', validate, '{"definitions":{"n":{"type":"number"}},' ..
       '"properties":{"x":{"$ref":"#/definitions/n"}},"required":["y"]}', '{"x":"s"}'},
      {'true', validate, nil, '[1]', n = 4}, {'true', validate, json.Document('{}'), '1'},
      -- A schema that cannot be read would accept everything.
      {'error: invalid schema: Missing a name for object member. (1)', json.SchemaDocument, '{broken'},
      {'error: invalid schema: The document is empty. (0)', json.SchemaDocument, ''},
      {'error: :1: invalid schema: Invalid value. (0)', load 'return (require "rapidjson").SchemaDocument("]")'},
      {"error: (none, string, table or rapidjson.Document expected, got nil)", json.SchemaDocument, nil, n = 3},
      {"error: rapidjson.Document expected, got FILE*", json.SchemaDocument, io.stdout},
      {"error: invalid pattern in schema: ^x+(", json.SchemaDocument, '{"pattern":"^x+("}'},
      {"error: invalid pattern in schema: {2}", json.SchemaDocument, '{"patternProperties":{"{2}":{}}}'},
      {"error: invalid patternProperties in schema", json.SchemaDocument, '{"patternProperties":"x"}'},
      {"error: invalid dependencies in schema", json.SchemaDocument, '{"items":[{"dependencies":{"a":["b",1]}}]}'},
      {'true', validate, '{"pattern":"^[0-9a-f]{32}$|^.{1,255}-[a-z]{2,64}$"}', '"1-ab"'},
      {'error: invalid pattern in schema: ^x+)', json.SchemaDocument, '{"pattern":"^x+)"}'},
      {'invalid "type" in document at pointer "#"', validate, '\239\187\191{"type":"string"}', '1'},
      {"error: (rapidjson.SchemaDocument expected, got table)",
       json.SchemaValidator, {}},
    }
    local schema = json.SchemaDocument('{"required":["a"]}')
    local validator = json.SchemaValidator(schema)
    schema:__gc()
    assert(not validator:validate(json.Document('{}')) and validator:validate(json.Document('{"a":1}')))
    fails("rapidjson.Document expected, got table", validator.validate, validator, {})
    assert(tostring(schema):find("^rapidjson.SchemaDocument: "))
  )lua");
}

// Subschemas that are not objects are empty schemas, as where the library reads them itself; references that lead
// nowhere or round in a cycle, and patterns whose regular expression would be too large or loop, are refused.
TEST_F(JsonModule, SchemasTheLibraryCannotTakeAreMadeWholeOrRefused) {
  // `fan(2000)` has 2^2000 ways to its last schema and `twice` doubles at each of 1000 levels, so
  // they end only if a schema meets one value once. A reference back to the root is refused under
  // `allOf`, which applies to the same value for ever, but allowed under `items`, which steps into
  // a smaller one. Each `not` flips the answer of the one inside, and "{}" accepts everything:
  // 2047 of them refuse and 2046 accept. Thirty `allOf` at each of 1000 levels are too deep, four
  // are not.
  Lua(R"lua(
    local function validate(schema, text)
      local doc = type(text) == 'string' and json.Document(text) or text
      local ok, problem = json.SchemaValidator(json.SchemaDocument(schema)):validate(doc)
      return problem or tostring(ok)
    end
    local chain = {}
    for i = 1, 3000 do chain[i] = ('"d%d":{"$ref":"#/definitions/d%d"}'):format(i, i + 1) end
    local long = '{"$ref":"#/definitions/d1","definitions":{' .. table.concat(chain, ",") .. ',"d3001":{}}}'
    -- Each level applies the next twice to the same value: 2^levels validators.
    local twice = '{"properties":{"a":{"$ref":"#"}},"patternProperties":{"a":{"$ref":"#"}}}'
    local function fan(levels)
      local defs = {}
      for i = 1, levels do
        defs[i] = ('"d%d":{"allOf":[{"$ref":"#/definitions/d%d"},{"$ref":"#/definitions/d%d"}]}'):format(i, i + 1, i + 1)
      end
      return ('{"$ref":"#/definitions/d1","definitions":{%s,"d%d":{"type":"string"}}}'):format(table.concat(defs, ","),
                                                                                             levels + 1)
    end
    check {
      {'invalid "not" in document at pointer "#"', validate, '{"not":5}', '1'},
      {'true', validate, '{"not":{"$ref":"#/definitions/n"},"definitions":{"n":{"not":[]}}}', '1'},
      {'true', validate, '{"items":[5,{"type":"string"}]}', '[1,"a"]'},
      {'invalid "type" in document at pointer "#/1"', validate, '{"items":[5,{"type":"string"}]}', '[1,2]'},
      {'true', validate, '{"allOf":[5,true],"anyOf":[null],"oneOf":["x"]}', '{}'},
      {'true', validate, '{"patternProperties":{"^a":5},"properties":{"b":7}}', '{"a":1,"b":2}'},
      {'invalid "type" in document at pointer "#/1/0"', validate, '{"type":"array","items":{"$ref":"#"}}', '[[],[1]]'},
      {'invalid "type" in document at pointer "#/1"', validate,
       '{"items":[{}],"additionalItems":{"$ref":"#/definitions/s"},"definitions":{"s":{"type":"string"}}}', '[1,2]'},
      {'error: invalid $ref in schema: # (the references form a cycle)', json.SchemaDocument, '{"$ref":"#"}'},
      {'error: invalid $ref in schema: #/definitions/b (the references form a cycle)', json.SchemaDocument,
       '{"definitions":{"a":{"$ref":"#/definitions/b"},"b":{"$ref":"#/definitions/a"}}}'},
      {'error: a schema applies itself to its value', json.SchemaDocument, '{"allOf":[{"$ref":"#"}]}'},
      {'error: a schema applies itself to its value', json.SchemaDocument,
       '{"items":{"anyOf":[{"not":{"$ref":"#/d"}}]},"d":{"dependencies":{"a":{"$ref":"#/items"}}}}'},
      {'true', validate, '{"d":{"type":"integer"},"allOf":[{"$ref":"#/d"}],"items":{"oneOf":[{"$ref":"#"}]}}', '1'},
      {'error: invalid $ref in schema: #/enum (it leads to a value that is not a schema)', json.SchemaDocument,
       '{"enum":[1],"not":{"$ref":"#/enum"}}'},
      {'error: invalid $ref in schema: #/nowhere (it leads nowhere)', json.SchemaDocument, '{"not":{"$ref":"#/nowhere"}}'},
      {'true', validate, '{"d":{"a":{"type":"string"},"a\\u0000b":{"type":"integer"}},"$ref":"#/d/a%00b"}', '5'},
      {'error: invalid $ref in schema: #/d/0 (it leads nowhere)', json.SchemaDocument, '{"allOf":[{"$ref":"#/d/0"}],"d":{"0":{}}}'},
      {'error: invalid $ref in schema: #/s (it leads to a value that is not a schema)', json.SchemaDocument,
       '{"dependencies":{"a":{"$ref":"#/s"}},"s":5}'},
      {'error: invalid $ref in schema: #/t (it leads nowhere)', json.SchemaDocument, '{"dependencies":{"a":{"$ref":"#/t"}}}'},
      {'error: invalid $ref in schema: #/definitions/d1 (the references are chained too deeply)', json.SchemaDocument, long},
      -- Each way to a shared schema would double the work at each level: a value meets it once.
      {'invalid "allOf" in document at pointer "#"', validate, fan(10), '1'},
      {'invalid "allOf" in document at pointer "#"', validate, fan(2000), '1'},
      {'true', validate, fan(2000), '"s"'},
      {'true', validate, twice, ('{"a":'):rep(1000) .. '1' .. ('}'):rep(1000)},
      -- Schemas that apply to one value, at each level of a deep document, recurse past what a stack holds.
      {'error: the schema nests too deeply to validate this document', validate,
       ('{"allOf":['):rep(30) .. '{"items":{"$ref":"#"}}' .. (']}'):rep(30), ('['):rep(1000) .. (']'):rep(1000)},
      {'true', validate, ('{"allOf":['):rep(4) .. '{"items":{"$ref":"#"}}' .. (']}'):rep(4), ('['):rep(1000) .. (']'):rep(1000)},
      {'invalid "patternProperties" in document at pointer "#/a"', validate,
       twice:gsub('{"properties"', '{"type":"object","properties"'), ('{"a":'):rep(1000) .. '1' .. ('}'):rep(1000)},
      -- Patterns: a counted character is one state, so large counts compile and match in a pass over the text; what
      -- would loop or blow up in a backtracking matcher is matched in one pass too.
      {'true', validate, '{"pattern":"^a{99999}$"}', '"' .. ('a'):rep(99999) .. '"'},
      {'invalid "pattern" in document at pointer "#"', validate, '{"pattern":"^(a{1000}){1000}$"}', '"aaa"'},
      {'true', validate, '{"pattern":"^.{0,1024}$"}', '"' .. ('x'):rep(1024) .. '"'},
      {'invalid "pattern" in document at pointer "#"', validate, '{"pattern":"^.{0,1024}$"}', '"' .. ('x'):rep(1025) .. '"'},
      {'true', validate, '{"pattern":"^(a|b?){0,9}c+$"}', '"abc"'},
      {'true', validate, '{"pattern":"^(a|b?){0,99}c+$"}', '"abc"'},
      {'true', validate, '{"pattern":"^x(a{0,2}){3,}$"}', '"xaaaaaaa"'},
      {'invalid "pattern" in document at pointer "#"', validate, '{"pattern":"^(a?)*$"}', '"ab"'},
      {'true', validate, '{"patternProperties":{"^(b|a*)+$":{"type":"integer"}}}', '{"abab":1}'},
      {'error: invalid pattern in schema: ^(a{99}){99}{200}$', json.SchemaDocument, '{"pattern":"^(a{99}){99}{200}$"}'},
      {'error: invalid pattern in schema: (a{999}){999}{999}', json.SchemaDocument, '{"pattern":"(a{999}){999}{999}"}'},
      {'error: invalid pattern in schema: ((a{99}){99}{99}){9}', json.SchemaDocument, '{"pattern":"((a{99}){99}{99}){9}"}'},
      {'error: invalid pattern in schema: ^x+(', json.SchemaDocument, '{"pattern":"^x+("}'},
    }

    -- Schemas as deep as documents are compiled and enforced; deeper text raises.
    local function nested(open, inner, close, depth) return open:rep(depth) .. inner .. close:rep(depth) end
    local deep = json.Document()
    deep:set(("/0"):rep(2047), 1)
    check {
      {'invalid "type" in document at pointer "#' .. ("/0"):rep(2047) .. '"', validate,
       nested('{"items":', '{"type":"string"}', '}', 2047), deep},
      {'invalid "not" in document at pointer "#"', validate, nested('{"not":', '{}', '}', 2047), '1'},
      {'true', validate, nested('{"not":', '{}', '}', 2046), '1'},
      {'error: nested too depth', json.SchemaDocument, nested('{"not":', '{}', '}', 2048)},
      {'error: nested too depth', json.SchemaDocument, nested('[', '', ']', 100000)},
    }
  )lua");
}

// Our validator against the JSON library's, on cases chosen where the two could part and on generated ones.
// Patterns are read where a schema stands, in ECMA-262's dialect; what a keyword holds as data is not a schema. And
// the patterns of one schema are bounded together, however few states each holds.
TEST_F(JsonModule, ReadsPatternsOnlyInSchemas) {
  // `patterns` makes names that differ only in their last digits, so that they stay separate
  // members. Each repeats two characters 10000 times, about 20000 states: 13 of them need some
  // 260000 and fit under 262144, while 14 need some 280000 and do not. The cases with a broken "("
  // pass while it sits in `enum`, `const`, `default` or an unknown keyword, and fail once a `$ref`
  // leads there. Under `properties` the word "pattern" or "enum" is the name of a member, and its
  // value is a schema.
  Lua(R"lua(
    local function validate(schema, text)
      local ok, problem = json.SchemaValidator(json.SchemaDocument(schema)):validate(json.Document(text))
      return problem or tostring(ok)
    end
    local function patterns(count)
      local names = {}
      for i = 1, count do names[i] = ('"(ab){10000}%d":{}'):format(i) end
      return '{"patternProperties":{' .. table.concat(names, ",") .. '}}'
    end
    check {
      {'true', validate, '{"enum":[{"pattern":"("},"x"]}', '"x"'},
      {'true', validate, '{"default":{"pattern":"(","$ref":"#/x"},"examples":[{"patternProperties":{"(":{}}}]}', '1'},
      {'true', validate, '{"const":{"pattern":"[","dependencies":{"a":[1]}}}', '1'},
      {'true', validate, '{"properties":{"pattern":{"type":"string"}}}', '{"pattern":"x"}'},
      {'true', validate, '{"title":{"pattern":"("},"description":[{"pattern":"("}],"x-form":{"patternProperties":{"[":{}}}}',
       '1'},
      {'error: invalid pattern in schema: (', json.SchemaDocument, '{"$ref":"#/x-form","x-form":{"pattern":"("}}'},
      {'error: invalid pattern in schema: (', json.SchemaDocument, '{"allOf":[{"not":{"items":[{"pattern":"("}]}}]}'},
      {"error: invalid pattern in schema: ( (an unclosed '(')", json.SchemaDocument,
       '{"properties":{"enum":{"pattern":"("}}}'},
      {'error: invalid pattern in schema: [', json.SchemaDocument, '{"definitions":{"d":{"pattern":"["}}}'},
      {'error: invalid pattern in schema: [', json.SchemaDocument, '{"patternProperties":{"x":{"pattern":"["}}}'},
      -- A reference makes what it leads to a schema.
      {'error: invalid pattern in schema: (', json.SchemaDocument, '{"$ref":"#/enum/0","enum":[{"pattern":"("}]}'},
      {'true', validate, [[{"pattern":"^\\d{4}-\\d{2}-\\d{2}$"}]], '"2027-01-05"'},
      {'invalid "pattern" in document at pointer "#"', validate, [[{"pattern":"^[\\w.-]+$"}]], '"a b"'},
      {'true', validate, [[{"patternProperties":{"^\\p{L}+$":{"type":"integer"}},"additionalProperties":false}]],
       '{"Ωé中":1}'},
      {'invalid "pattern" in document at pointer "#"', validate, [[{"pattern":"中{1,4}?٣"}]], '"中x٣"'},
      {'true', validate, '{"pattern":""}', '"x"'},
      {'error: invalid pattern in schema: (a)\\1 (a back reference', json.SchemaDocument, [[{"pattern":"(a)\\1"}]]},
      {'error: invalid pattern in schema: a(?=b) (a lookahead', json.SchemaDocument, '{"pattern":"a(?=b)"}'},
      {'true', validate, patterns(13), '{}'},
      {"error: invalid pattern in schema: (ab){10000}14 (the schema's patterns need more than 262144 states together)",
       json.SchemaDocument, patterns(14)},
    }
  )lua");
}

// Both validators get the same compiled schema and document and have to agree on the answer and on
// the message, so the order in which faults are found is compared as well. The judge returns nil
// for a case it does not decide; such a case counts as not judged, which must not happen for a
// chosen case and must happen for the few patterns listed after them.
TEST_F(JsonModule, ValidatesAsTheLibraryDoes) {
  // The seeds are fixed so that a run can be repeated, and the label "generated i.j" tells which
  // schema and document differed. Values nest at most two containers deep, because from depth 3
  // only scalars are picked. Schemas have at most one keyword from depth 3 on, with fewer than one
  // subschema on average, so generation ends. Schemas that refer to the root for the same value
  // are refused and skipped. Of at most 12000 pairs more than 6000 must be judged, or the test
  // could pass with little compared.
  Lua(R"lua(
    local judge = require "schema_oracle"
    -- Gives whether the library judged the case.
    local function same(schema, value, label)
      local compiled, doc = json.SchemaDocument(schema), json.Document(value)
      local ok, problem = json.SchemaValidator(compiled):validate(doc)
      local judged, expected = judge(compiled, doc)
      if judged == nil then return false end
      assert(ok == judged and problem == expected, ("%s: ours %s %s, the library's %s %s"):format(label, ok, problem,
                                                                                                  judged, expected))
      return true
    end
    local cases = {
      -- Kinds: an integer is one held as such; a type that names nothing takes nothing.
      {'{"type":"integer"}', '1.0'}, {'{"type":"integer"}', '-9223372036854775808'}, {'{"type":"number"}', '1'},
      {'{"type":5}', '1'}, {'{"type":[]}', 'null'}, {'{"type":["string","null","wrong"]}', 'null'},
      {'{"type":"boolean"}', 'false'},
      -- Bounds of every kind against numbers of every kind.
      {'{"minimum":-1}', '18446744073709551615'}, {'{"maximum":-1}', '18446744073709551615'},
      {'{"minimum":10000000000000000000}', '9223372036854775807'}, {'{"maximum":10000000000000000000}', '-5'},
      {'{"minimum":2,"exclusiveMinimum":true}', '2'}, {'{"maximum":2.5,"exclusiveMaximum":true}', '2.5'},
      {'{"minimum":1.5}', '1'}, {'{"maximum":1e30}', '18446744073709551615'}, {'{"minimum":1}', '0.5'},
      {'{"multipleOf":3}', '-9223372036854775808'}, {'{"multipleOf":3}', '-9'}, {'{"multipleOf":3}', '4.5'},
      {'{"multipleOf":0.5}', '4.5'}, {'{"multipleOf":0.1}', '0.3'}, {'{"multipleOf":0}', '7'},
      {'{"multipleOf":7}', '18446744073709551615'}, {'{"multipleOf":1.5}', '3'},
      -- Lengths in code points; counts only from integers within 32 bits.
      {'{"minLength":2}', '"\\u00e9"'}, {'{"maxLength":1}', '"\\u00e9"'}, {'{"minLength":2.0}', '"a"'},
      {'{"maxLength":-1}', '"a"'}, {'{"minLength":4294967296}', '"a"'}, {{minLength = 2}, {"\255"}},
      {'{"pattern":"^a+$","maxLength":1}', '"aa"'}, {'{"pattern":"b"}', '"abc"'},
      -- Equal values: by value as held, members in any order.
      {'{"enum":[1]}', '1.0'}, {'{"enum":[0]}', '-0.0'}, {'{"enum":[{"a":1,"b":[2]}]}', '{"b":[2],"a":1}'},
      {'{"enum":[[1,2]]}', '[2,1]'}, {'{"enum":[9007199254740992]}', '9007199254740993'},
      {'{"enum":[1e20]}', '100000000000000000000'}, {'{"enum":[]}', '1'}, {'{"enum":["a",null,true]}', 'false'},
      {'{"uniqueItems":true}', '[1,1.0]'}, {'{"uniqueItems":true}', '[0,-0.0,0.0]'},
      {'{"uniqueItems":true}', '[18446744073709551615,18446744073709551614]'},
      {'{"uniqueItems":true}', '[1e300,-3e19,1e300]'}, {'{"uniqueItems":true}', '[{"a":1,"b":2},{"b":2,"a":1}]'},
      {'{"uniqueItems":true}', '[{"a":1},{"a":1,"b":1}]'}, {'{"uniqueItems":true}', '[[1,[2]],[1,[2.5]],[1,[2]]]'},
      {'{"uniqueItems":true,"items":{"type":"string"}}', '[1,1]'}, {'{"uniqueItems":false}', '[1,1]'},
      -- Objects: which names are known, and the order of the checks at an object's end.
      {'{"required":["a"],"additionalProperties":false}', '{"a":1}'},
      {'{"dependencies":{"a":["b"]},"additionalProperties":false}', '{"a":1,"b":2}'},
      {'{"required":["b"],"minProperties":3}', '{"a":1}'}, {'{"maxProperties":1,"dependencies":{"a":["c"]}}', '{"a":1,"b":2}'},
      {'{"dependencies":{"a":["c"]}}', '{"a":1,"b":2}'}, {'{"dependencies":{"a":{"required":["c"]}}}', '{"a":1}'},
      {'{"dependencies":{"a":{"required":["c"]}}}', '{"b":1}'},
      {'{"properties":{"a":{"type":"string"}},"required":["b"]}', '{"a":1}'},
      {'{"properties":{"a":{"type":"string"}},"additionalProperties":{"type":"integer"}}', '{"a":"x","b":1.5}'},
      -- Names that patterns match: with their own schema, with the additional one, or alone.
      {'{"properties":{"ab":{"type":"string"}},"patternProperties":{"^a":{"minLength":3}}}', '{"ab":"xy"}'},
      {'{"properties":{"ab":{"type":"string"}},"patternProperties":{"^a":{"minLength":3}}}', '{"ab":"xyz"}'},
      {'{"patternProperties":{"^a":{"type":"string"}},"additionalProperties":{"type":"integer"}}', '{"ax":1}'},
      {'{"patternProperties":{"^a":{"type":"string"}},"additionalProperties":{"type":"integer"}}', '{"ax":null}'},
      {'{"patternProperties":{"^a":{"type":"string"},"b$":{"minLength":2}}}', '{"ab":"x"}'},
      {'{"patternProperties":{"^a":{"type":"string"}},"additionalProperties":false}', '{"ab":1,"c":2}'},
      {'{"patternProperties":{"^a":{}},"additionalProperties":false}', '{"b":{"c":[1]}}'},
      {'{"patternProperties":{"^a":{"items":{"type":"string"}}}}', '{"a":[[1]],"b":1}'},
      -- Arrays: tuples, what follows them, and an empty tuple, which is none.
      {'{"items":[{"type":"string"}],"additionalItems":false}', '["a",1]'},
      {'{"items":[{"type":"string"}],"additionalItems":{"type":"string"}}', '["a",1]'},
      {'{"items":[],"additionalItems":false}', '[1]'}, {'{"additionalItems":false}', '[1]'},
      {'{"minItems":2,"items":{"type":"integer"}}', '["a"]'}, {'{"maxItems":1}', '[1,2]'},
      -- Combinators, at a value's end and in their order.
      {'{"allOf":[{"type":"integer"}],"enum":[1.5]}', '1.5'}, {'{"anyOf":[{"type":"string"},{"minimum":3}]}', '2'},
      {'{"oneOf":[{"type":"integer"},{"minimum":0}]}', '2'}, {'{"oneOf":[{"type":"integer"},{"minimum":0}]}', '2.5'},
      {'{"oneOf":[{"type":"string"},{"type":"null"}]}', '2'}, {'{"not":{"type":"integer"}}', '2'},
      {'{"properties":{"a":{"type":"string"}},"allOf":[{"required":["b"]}]}', '{"a":1}'},
      {'{"items":{"enum":[1]},"anyOf":[{"maxItems":0}]}', '[1,2]'},
      {'{"definitions":{"s":{"type":"string"}},"properties":{"a":{"$ref":"#/definitions/s"}},"additionalProperties":' ..
       '{"$ref":"#"}}', '{"b":{"b":{"a":1}}}'},
      {'{"$ref":"http://elsewhere#/x","type":"string"}', '1'}, {'{"$ref":"#bad","type":"string"}', '1'},
      {'{"properties":{"a~/ b":{"type":"string"}}}', '{"a~/ b":1}'},
    }
    for i, case in ipairs(cases) do assert(same(case[1], case[2], "case " .. i), "case " .. i .. " was not judged") end
    -- Where the library's dialect reads `^` or `$` otherwise than ECMA-262, or it cannot read a pattern and drops it (the
    -- empty one, the escapes and groups it lacks), it is not asked.
    local dropping = '{"patternProperties":{"%s":{"type":"string"}},"additionalProperties":false}'
    for _, case in ipairs {{'{"patternProperties":{".^a":{"type":"string"}}}', '{"x^a":1,"^a":1,"a":1}'},
                           {'{"pattern":"a$b"}', '"a$b"'}, {'{"pattern":"^a|b$"}', '"ba"'},
                           {dropping:format(""), '{"a":1}'}, {dropping:format("\\\\d"), '{"1":1}'},
                           {dropping:format("(?:a)"), '{"a":1}'}} do
      assert(not same(case[1], case[2], case[1]), case[1] .. " was judged")
    end

    -- Generated schemas and documents from parts where the two could differ.
    math.randomseed(24)
    local pick = function(list) return list[math.random(#list)] end
    local names = {"a", "b", "ab", "c"}
    local function value(depth)
      local kind = math.random(depth > 2 and 6 or 8)
      if kind == 1 then return pick {json.null, true, false} end
      if kind == 2 then return pick {0, 1, -1, 2, 3, 7, 1 << 62, math.mininteger, math.maxinteger} end
      if kind == 3 then return pick {0.0, -0.0, 1.0, 1.5, 2.5, -3.75, 1e20, 1e300} end
      if kind <= 6 then return pick {"", "a", "ab", "abc", "b", "ba", "\195\169"} end
      local n, t = math.random(0, 3), {}
      if kind == 7 then
        for i = 1, n do t[i] = value(depth + 1) end
        return json.array(t)
      end
      for _ = 1, n do t[pick(names)] = value(depth + 1) end
      return json.object(t)
    end
    local function schema(depth)
      local s = {}
      for _ = 1, math.random(0, depth > 2 and 1 or 3) do
        local keyword = math.random(22)
        local sub = function() return schema(depth + 1) end
        local many = function() local list = {} for i = 1, math.random(1, 3) do list[i] = sub() end return list end
        if keyword == 1 then s.type = pick {"integer", "number", "string", "object", "array", "null", "boolean"}
        elseif keyword == 2 then s.type = {pick {"integer", "string"}, pick {"null", "array", "object"}}
        elseif keyword == 3 then s.enum = {value(3), value(3), value(2)}
        elseif keyword == 4 then s.allOf = many()
        elseif keyword == 5 then s.anyOf = many()
        elseif keyword == 6 then s.oneOf = many()
        elseif keyword == 7 then s["not"] = sub()
        elseif keyword == 8 then s.properties = {[pick(names)] = sub(), [pick(names)] = sub()}
        elseif keyword == 9 then s.required = {pick(names), pick(names)}
        elseif keyword == 10 then s.additionalProperties = math.random(2) == 1 and sub() or false
        elseif keyword == 11 then s.patternProperties = {[pick {"^a", "b$", "a+"}] = sub(), [pick {"c", "^b"}] = sub()}
        elseif keyword == 12 then s.dependencies = {[pick(names)] = math.random(2) == 1 and {pick(names)} or sub()}
        elseif keyword == 13 then s[pick {"minProperties", "maxProperties", "minItems", "maxItems"}] = math.random(0, 2)
        elseif keyword == 14 then s.items = math.random(2) == 1 and sub() or many()
        elseif keyword == 15 then s.additionalItems = math.random(2) == 1 and sub() or false
        elseif keyword == 16 then s.uniqueItems = true
        elseif keyword == 17 then s[pick {"minLength", "maxLength"}] = math.random(0, 2)
        elseif keyword == 18 then s.pattern = pick {"^a", "b$", "^a*b?$", "[bc]", "^(a|ba)"}
        elseif keyword == 19 then s[pick {"minimum", "maximum"}] = pick {0, 1, 1.5, -1, 1 << 62, 1e20}
        elseif keyword == 20 then s[pick {"exclusiveMinimum", "exclusiveMaximum"}] = true
        elseif keyword == 21 then s.multipleOf = pick {2, 3, 0.5, 1.5}
        else s["$ref"] = "#" end
      end
      return json.object(s)
    end
    local judged = 0
    for i = 1, 4000 do
      local s = schema(1)
      -- A reference to the root from where it applies to the same value is refused.
      if pcall(json.SchemaDocument, s) then
        for j = 1, 3 do
          if same(s, json.encode(value(1)), ("generated %d.%d"):format(i, j)) then judged = judged + 1 end
        end
      end
    end
    assert(judged > 6000, judged)
  )lua");
}

}  // namespace
}  // namespace quorlen
