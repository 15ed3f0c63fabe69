/*
 * Starts the engine, the asset package and the Lua VM over a scratch folder, then lets a test step
 * frames by hand. Content is written to that folder and the package is simulated anew from it, so
 * later loads can find it. Logged messages gather in two lists until a test takes them.
 */
#include "support/game.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "assets/service/asset_package_manager.h"
#include "lua/host/lua_service.h"
#include "platform/base/text.h"
#include "platform/engine/engine.h"

namespace quorlen {
namespace {

// Level 2 puts the blame on the line that called `fails`, and the plain search keeps signs such as
// "(" or "%" from acting as a pattern.
constexpr std::string_view kPrelude = R"(
function fails(text, f, ...)
  local ok, problem = pcall(f, ...)
  if ok then error("expected an error with: " .. text, 2) end
  if not tostring(problem):find(text, 1, true) then error("expected " .. text .. " in: " .. tostring(problem), 2) end
end
)";

AssetPackage& Package() { return AssetPackage::GetOrCreate(AssetPackageManager::kPackageName); }

}  // namespace

Game::Game() {
  WriteResource("empty.txt", "");
  Engine::Start({scratch.Path("app"), scratch.Path("data"), {"quorlen"}});
  _log = Log::OnMessage().Subscribe(
      [this](const LogMessage& message) { (message.type == LogType::Log ? _lines : _errors).push_back(message.text); });
  WriteAsset("Assets/empty.txt", "");
  AssetPackageManager::Init();
  LuaService::Startup();
}

Game::~Game() { Stop(); }

void Game::Stop() {
  // A second call does nothing, so the destructor may follow an explicit stop.
  if (!std::exchange(_stopped, true)) Engine::Stop();
}

void Game::Frames(int count, double seconds) {
  for (int frame = 0; frame < count; ++frame) Engine::Frame(seconds);
}

// Rounds to whole frames: 1 second is 50 frames, and less than half a frame runs none.
void Game::Advance(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrameSeconds))); }

bool Game::RunUntil(const Callback<bool()>& condition, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The condition is tested before the first frame, so one that already holds runs none.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frames();
  }
  return true;
}

void Game::WriteAsset(std::string_view location, std::string_view bytes) {
  scratch.Write(JoinPath("project", location), bytes);
  Package().Simulate(scratch.Path("project"));
}

void Game::WriteScript(std::string_view module, std::string_view source) {
  WriteAsset("Assets/LuaScripts/base/" + ReplaceAll(module, ".", "/") + ".lua.bytes", source);
}

void Game::WriteResource(std::string_view file, std::string_view bytes) {
  scratch.Write(JoinPath("app/resources", file), bytes);
}

Ref<SceneObject> Game::Spawn(std::string_view json, Transform* parent) {
  // The counter gives each template a location of its own, so a load cannot meet an earlier one.
  const std::string location = "Assets/template" + std::to_string(++_templates) + ".prefab";
  WriteAsset(location, json);
  const Ref<SceneObject> original = Package().Load(location).As<SceneObject>();
  return SceneObject::Instantiate(*original, parent);
}

Value Game::Lua(std::string_view source) {
  // Loaded on first use, and again should the VM no longer hold it.
  if (!LuaService::ContainsKey("fails")) LuaService::DoString(kPrelude, "prelude");
  const LuaService::Results results = LuaService::DoString(source, "test");
  return results.empty() ? Value() : results.front();
}

}  // namespace quorlen
