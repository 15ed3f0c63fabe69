// Feeds bytes to one of the parsers of outside input: the one that QUORLEN_FUZZ names. An error is a good answer.

#include <fmt/core.h>

#include <cstdlib>
#include <map>

#include "assets/binary/asset_path_map_file.h"
#include "assets/binary/binary_file_tools.h"
#include "lua/host/lua_service.h"
#include "lua/modules/json/json_pattern_oracle.h"
#include "lua/modules/json/json_schema_oracle.h"
#include "platform/base/errors.h"
#include "platform/engine/asset_source.h"
#include "platform/engine/scene_builder.h"
#include "platform/package/bundle.h"
#include "platform/package/manifest.h"
#include "platform/toolkit/text.h"
#include "support/game.h"
#include "support/sproto_examples.h"

namespace quorlen {
namespace {

// Creates the game on first use and never deletes it, so one game serves every later call in the
// process and no destructor runs at exit. Each call also takes and discards the errors and lines
// gathered so far.
Game& RunningGame() {
  static Game& game = *new Game;
  game.TakeErrors();
  game.TakeLines();
  return game;
}

void FuzzManifest(const std::string& bytes) {
  const Manifest manifest = Manifest::Parse(bytes);
  // The result is dropped, since following the dependencies only has to end without a crash,
  // whatever the manifest names.
  for (const BundleInfo& bundle : manifest.Bundles()) manifest.WithDependencies({&bundle});
  // The second dump is compared with the first and not with the input, because texts that differ
  // in layout may describe the same manifest.
  if (Manifest::Parse(manifest.Dump()).Dump() != manifest.Dump()) std::abort();
}

void FuzzBundle(const std::string& bytes) {
  const Bundle bundle(bytes);
  // Reads the content behind each listed location too, up to the first one that raises.
  for (const std::string& location : bundle.Locations()) bundle.Read(location);
}

// Also lets the objects live for a few frames.
void FuzzScene(const std::string& bytes) {
  Game& game = RunningGame();
  static AssetSource& assets = *new FolderSource(SourcePath("sample"), "Assets");
  // Declared before the scene is built, so it also runs when parsing, loading or activating
  // raises. Without it the objects of one input would live on in the shared game and affect the
  // next.
  struct ClearUp {
    ~ClearUp() {
      for (const Ref<SceneObject>& root : SceneObject::Roots()) {
        // Roots whose names begin with a bracket stay; the others go at once, not at the end of a
        // frame.
        if (root && !root->Name().starts_with('[')) root->DestroyImmediate();
      }
      // This has to follow the loop: assets that the scene used count as in use while its objects
      // exist.
      Asset::UnloadUnused();
      Object::FreeDead();
    }
  } clearUp;
  {
    // The inner block ends the builder's life before the frames run.
    SceneBuilder builder;
    builder.Load({Json::Parse(bytes)}, assets);
    builder.Activate();
  }
  game.Frames(2);
}

void FuzzRecord(const std::string& bytes) { AssetPathMapFile::Read(bytes); }

void FuzzBundleInfo(const std::string& bytes) {
  std::optional<std::vector<ABFileInfo>> infos;
  // The result is ignored, since false is a fitting answer to malformed bytes.
  BinaryFileTools::TryGetABFileInfos(bytes, infos);
}

// Runs `script` beside a schema of every kind of field. It returns a function of the bytes, which raises only for what
// is not an error.
void FuzzSproto(const std::string& bytes, const char* script) {
  // Keyed by the address of the script, not by its text. That works because each caller passes one
  // literal from one place, so its address is the same at every call and the script is compiled
  // once.
  static std::map<const char*, ScriptFunction> functions;
  ScriptFunction& function = functions[script];
  if (!function) {
    // The schema travels as hex and becomes bytes in Lua, two digits at a time, so 41 turns into
    // the letter A. The names core, sp and unit are globals, which the returned function reads at
    // each call. The script is appended after the formatting, so its own braces are not taken for
    // placeholders.
    function = *RunningGame()
                    .Lua(fmt::format(R"(
      core = require "sproto.core"
      sp = core.newproto(("{}"):gsub("..", function(h) return string.char(tonumber(h, 16)) end))
      unit = core.querytype(sp, "Unit"))",
                                     sproto_examples::kSchemaHex) +
                         script)
                    .If<ScriptFunction>();
  }
  // An error that escapes the script, such as a failed assert, must abort: libFuzzer then keeps
  // the input as a crash, whereas a raised Error would pass for a good answer.
  if (!LogErrors([&] { function.Call(bytes); })) std::abort();
}

// Loads the bytes as a schema and looks in it for types named like those of the known one. A
// message written with the known Unit is then read as each type found, so that fields and wire
// data disagree. Only the outer encode and decode are under pcall. Their arguments are worked out
// before pcall starts, so an error from core.default, or from encoding the known Unit, counts as a
// failure, as does one from newproto.
void FuzzSprotoSchema(const std::string& bytes) {
  FuzzSproto(bytes, R"(
    return function(bytes)
      local other = core.newproto(bytes)
      if not other then return end
      for _, name in ipairs {"Point", "Unit", "Unit.Stat", "move.response", "package"} do
        local st = core.querytype(other, name)
        if st then
          pcall(core.encode, st, core.default(st))
          pcall(core.decode, st, core.encode(unit, {uid = 1, label = "a", pos = {}, hp = {1}, byx = {{px = 1}}}))
        end
      end
      core.deleteproto(other)
    end)");
}

// The last check compares the first rewriting with the second, not with the input, which may spell
// the same message differently. The bounds keep scale times 1000 and each weight times 10 below
// 2^50, within the 53 bits that a double holds exactly. A scale of 2e12 would give 2e15, above
// 2^50 (about 1.126e15), so that message skips the comparison.
void FuzzSprotoDecode(const std::string& bytes) {
  FuzzSproto(bytes, R"(
    return function(bytes)
      local ok, message, used = pcall(core.decode, unit, bytes)
      if not ok then return end
      assert(used <= #bytes)
      -- What was read writes again, unless a decimal lies beyond what 64 bits hold, and what was written reads
      -- back to the same bytes, unless a decimal is too large for a double to hold its places.
      local written, again = pcall(core.encode, unit, message)
      if not written then
        assert(again:find("is not a decimal in range", 1, true), again)
        return
      end
      local exact = math.abs(message.scale or 0) < 2 ^ 50 / 1000
      for _, weight in ipairs(message.weights or {}) do exact = exact and math.abs(weight) < 2 ^ 50 / 10 end
      assert(not exact or core.encode(unit, core.decode(unit, again)) == again)
    end)");
}

// Packing works in groups of 8 bytes and fills up the last one with zeros, so 5 bytes come back as
// 8. The second check therefore compares only as many bytes as went in. What unpack returned is
// already made of whole groups, so the first check can compare all of it.
void FuzzSprotoUnpack(const std::string& bytes) {
  FuzzSproto(bytes, R"(
    return function(bytes)
      local ok, unpacked = pcall(core.unpack, bytes)
      if ok then assert(core.unpack(core.pack(unpacked)) == unpacked) end
      local packed = core.pack(bytes)
      assert(core.unpack(packed):sub(1, #bytes) == bytes)
    end)");
}

// Decodes the text as a value and as a document, writes both out and reads them again, and uses the document as a
// schema of itself.
void FuzzJson(const std::string& bytes) {
  // Decoding may give nil only together with an error text. For the added member, the characters ~
  // and / are removed from the name because a JSON pointer gives them a meaning: a slash would
  // split the name into two steps. The text {"ab":1} gives the name {"ab": and the document must
  // then have exactly one member more than just before. Building or running the schema may fail,
  // but only with one of the listed messages.
  static const ScriptFunction check = *RunningGame()
                                           .Lua(R"(
    local json = require "rapidjson"
    local options = {sort_keys = true, max_depth = 2000}
    return function(text)
      local value, problem = json.decode(text)
      assert(value ~= nil or type(problem) == "string")
      -- The library's reading of numbers is inexact, so the largest ones may not come back.
      local function same(again, problem) assert(again ~= nil or problem:find("Number too big", 1, true), problem) end
      if value ~= nil then same(json.decode(json.encode(value, options))) end
      local doc = json.Document()
      if not doc:parse(text) then return end
      same(doc:parse(doc:stringify({pretty = true})))
      doc:get("/0", 1)
      doc:set("/0/-", doc:get(""))
      -- A name of the text's first bytes, zero bytes and all, adds one member and touches no other.
      local name = text:sub(1, 6):gsub("[~/]", "")
      local before = doc:get("")
      if type(before) == "table" and getmetatable(before).__jsontype == "object" and before[name] == nil then
        local function count(object) local n = 0 for _ in pairs(object) do n = n + 1 end return n end
        doc:set("/" .. name, true)
        assert(count(doc:get("")) == count(before) + 1 and doc:get("/" .. name) == true)
      end
      local ok, schema = pcall(json.SchemaDocument, doc)
      if ok then
        local validator = json.SchemaValidator(schema)
        local ran, problem = pcall(validator.validate, validator, doc)
        assert(ran or problem:find("take too long to match") or problem:find("nests too deeply"), problem)
      else
        assert(schema:find("nested too depth") or schema:find("in schema: "), schema)
      end
    end)")
                                           .If<ScriptFunction>();
  if (!LogErrors([&] { check.Call(bytes); })) std::abort();
}

// Compiles the text up to the first zero byte as a schema, and validates the rest, and the schema itself, against it,
// with the verdict and its text those of the JSON library's validator wherever that can be trusted.
void FuzzJsonSchema(const std::string& bytes) {
  // The lambda adds the oracle before the Lua code runs, since that code requires schema_oracle in
  // its first line. Being static, both happen once. The comparison of verdict and message is
  // skipped when our validator gave up with one of the listed limits, or when judge returns nil
  // for its verdict.
  static const ScriptFunction check = *[]() -> Game& {
    Game& game = RunningGame();
    json::oracle::AddOracle();
    return game;
  }()
                                                   .Lua(R"(
    local json, judge = require "rapidjson", require "schema_oracle"
    return function(text)
      local source, rest = text:match("^([^%z]*)%z?(.*)$")
      local ok, schema = pcall(json.SchemaDocument, source)
      if not ok then return assert(schema:find("nested too depth") or schema:find("schema: "), schema) end
      local validator = json.SchemaValidator(schema)
      for _, document in ipairs {rest, source} do
        local doc = json.Document(document)
        local ran, valid, problem = pcall(validator.validate, validator, doc)
        if not ran then
          assert(valid:find("take too long to match") or valid:find("nests too deeply") or
                 valid:find("values too many times"), valid)
        end
        assert(not ran or valid or problem:find('^invalid "'), problem)
        local judged, expected = judge(schema, doc)
        assert(not ran or judged == nil or (valid == judged and problem == expected),
               ("ours %s %s, the library's %s %s"):format(valid, problem, judged, expected))
      end
    end)")
                                                   .If<ScriptFunction>();
  if (!LogErrors([&] { check.Call(bytes); })) std::abort();
}

// A pattern up to the first zero byte, then texts between zero bytes: the schemas' matcher agrees with the library's
// own regular expressions where both read the pattern alike, and takes the whole bytes, which the library cannot read.
void FuzzJsonPattern(const std::string& bytes) {
  // Without a zero byte, find returns npos, which min turns into the size: the whole input is then
  // the pattern and there are no texts.
  const size_t end = std::min(bytes.find('\0'), bytes.size());
  std::vector<std::string> texts;
  // Here at stands on the zero byte before a text. For the bytes a*, zero, aa, zero, b it starts
  // at 2, takes aa from 3 to 5, moves to 5, takes b and stops at 7. A zero byte at the very end
  // adds an empty text.
  for (size_t at = end; at < bytes.size();) {
    const size_t next = std::min(bytes.find('\0', at + 1), bytes.size());
    // Only the first 64 bytes of a text are kept, which limits the work of matching.
    texts.push_back(bytes.substr(at + 1, std::min<size_t>(next - at - 1, 64)));
    at = next;
  }
  const std::string pattern = bytes.substr(0, end);
  if (const std::string differences = json_pattern_oracle::Differences(pattern, texts); !differences.empty()) {
    fmt::print(stderr, "{}\n", differences);
    std::abort();
  }
  std::string why;
  // The whole input, zero bytes included, now serves as both the pattern and the text. A pattern
  // that does not compile is no failure, and the result of the search is not looked at.
  if (const auto compiled = json::Pattern::Compile(bytes, why)) {
    uint64_t budget = uint64_t{1} << 24;
    compiled->Search(bytes, budget);
  }
}

void FuzzRichText(const std::string& bytes) {
  // One label serves all inputs, each of which replaces its text. FuzzScene would destroy its
  // root, but a process runs a single target, so the two never meet.
  static const Ref<Text> label = RunningGame()
                                     .Spawn(R"({"name": "a", "components": {"Canvas": {}},
      "children": [{"name": "b", "components": {"Text": {"bestFit": true}}}]})")
                                     ->GetComponentInChildren<Text>();
  label->SetText(bytes);
  label->Characters();
  RunningGame().Frames();
}

// The keys are the values that QUORLEN_FUZZ may take.
const std::map<std::string_view, void (*)(const std::string&)> kTargets = {{"manifest", FuzzManifest},
                                                                           {"bundle", FuzzBundle},
                                                                           {"scene", FuzzScene},
                                                                           {"record", FuzzRecord},
                                                                           {"bundle_info", FuzzBundleInfo},
                                                                           {"rich_text", FuzzRichText},
                                                                           {"sproto_schema", FuzzSprotoSchema},
                                                                           {"sproto_decode", FuzzSprotoDecode},
                                                                           {"sproto_unpack", FuzzSprotoUnpack},
                                                                           {"json", FuzzJson},
                                                                           {"json_schema", FuzzJsonSchema},
                                                                           {"json_pattern", FuzzJsonPattern}};

}  // namespace
}  // namespace quorlen

extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  // Chosen at the first input and kept. The fallback after getenv keeps a null pointer out of the
  // string_view key. A name that the map lacks makes at throw outside the try, which ends the
  // process instead of fuzzing nothing.
  static const auto target = quorlen::kTargets.at(std::getenv("QUORLEN_FUZZ") ?: "");
  // Only the program's own Error counts as an answer. Another exception, such as std::bad_alloc,
  // leaves this function and is reported as a crash.
  try {
    target(std::string(data, size));
  } catch (const quorlen::Error&) {
  }
  return 0;
}
