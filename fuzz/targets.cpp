// Feeds bytes to one of the parsers of outside input: the one that QUORLEN_FUZZ names. An error is a good answer.

#include <cstdlib>
#include <map>

#include "assets/binary/asset_path_map_file.h"
#include "assets/binary/binary_file_tools.h"
#include "lua/host/lua_service.h"
#include "platform/base/errors.h"
#include "platform/engine/asset_source.h"
#include "platform/engine/scene_builder.h"
#include "platform/package/bundle.h"
#include "platform/package/manifest.h"
#include "platform/toolkit/text.h"
#include "support/game.h"

namespace quorlen {
namespace {

Game& RunningGame() {
  static Game& game = *new Game;
  game.TakeErrors();
  game.TakeLines();
  return game;
}

void FuzzManifest(const std::string& bytes) {
  const Manifest manifest = Manifest::Parse(bytes);
  for (const BundleInfo& bundle : manifest.Bundles()) manifest.WithDependencies({&bundle});
  if (Manifest::Parse(manifest.Dump()).Dump() != manifest.Dump()) std::abort();
}

void FuzzBundle(const std::string& bytes) {
  const Bundle bundle(bytes);
  for (const std::string& location : bundle.Locations()) bundle.Read(location);
}

// Also lets the objects live for a few frames.
void FuzzScene(const std::string& bytes) {
  Game& game = RunningGame();
  static AssetSource& assets = *new FolderSource(SourcePath("sample"), "Assets");
  struct ClearUp {
    ~ClearUp() {
      for (const Ref<SceneObject>& root : SceneObject::Roots()) {
        if (root && !root->Name().starts_with('[')) root->DestroyImmediate();
      }
      Asset::UnloadUnused();
      Object::FreeDead();
    }
  } clearUp;
  {
    SceneBuilder builder;
    builder.Load({Json::Parse(bytes)}, assets);
    builder.Activate();
  }
  game.Frames(2);
}

void FuzzRecord(const std::string& bytes) { AssetPathMapFile::Read(bytes); }

void FuzzBundleInfo(const std::string& bytes) {
  std::optional<std::vector<ABFileInfo>> infos;
  BinaryFileTools::TryGetABFileInfos(bytes, infos);
}

void FuzzSerialiser(const std::string& bytes) {
  static const ScriptFunction decode = *RunningGame()
                                            .Lua(R"(
    local core = require "sproto.core"
    local schema = core.schema{Hero = {id = {1, "integer"}, name = {2, "string"}, speed = {3, "double"},
        alive = {4, "boolean"}, pet = {5, "Hero"}, friends = {6, "Hero[]"}, scores = {7, "integer[]"},
        words = {8, "string[]"}, speeds = {9, "double[]"}, flags = {10, "boolean[]"}}}
    return function(bytes)
      pcall(core.unpack, bytes)
      assert(core.unpack(core.pack(bytes)):sub(1, #bytes) == bytes)
      local ok, hero = pcall(schema.decode, schema, "Hero", bytes)
      if ok then schema:decode("Hero", schema:encode("Hero", hero)) end
    end)")
                                            .If<ScriptFunction>();
  if (!LogErrors([&] { decode.Call(bytes); })) std::abort();
}

// Decodes the text as a value and as a document, writes both out and reads them again, and uses the document as a
// schema of itself.
void FuzzJson(const std::string& bytes) {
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
      local ok, schema = pcall(json.SchemaDocument, doc)
      if ok then
        json.SchemaValidator(schema):validate(doc)
      else
        assert(schema:find("nested too depth") or schema:find("in schema: "), schema)
      end
    end)")
                                           .If<ScriptFunction>();
  if (!LogErrors([&] { check.Call(bytes); })) std::abort();
}

void FuzzRichText(const std::string& bytes) {
  static const Ref<Text> label = RunningGame()
                                     .Spawn(R"({"name": "a", "components": {"Canvas": {}},
      "children": [{"name": "b", "components": {"Text": {"bestFit": true}}}]})")
                                     ->GetComponentInChildren<Text>();
  label->SetText(bytes);
  label->Characters();
  RunningGame().Frames();
}

const std::map<std::string_view, void (*)(const std::string&)> kTargets = {{"manifest", FuzzManifest},
                                                                           {"bundle", FuzzBundle},
                                                                           {"scene", FuzzScene},
                                                                           {"record", FuzzRecord},
                                                                           {"bundle_info", FuzzBundleInfo},
                                                                           {"serialiser", FuzzSerialiser},
                                                                           {"rich_text", FuzzRichText},
                                                                           {"json", FuzzJson}};

}  // namespace
}  // namespace quorlen

extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  static const auto target = quorlen::kTargets.at(std::getenv("QUORLEN_FUZZ") ?: "");
  try {
    target(std::string(data, size));
  } catch (const quorlen::Error&) {
  }
  return 0;
}
