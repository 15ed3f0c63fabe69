/*
 * Sends pointer events to an object whose components forward them to functions of a Lua script,
 * and compares the lines those functions print. `Make` builds the object and hands the script's
 * table to the forwarder, `SendAll` plays one press, drag and click and collects the output. The
 * tests then release the forwarders, or leave out something they need, and expect silence.
 */
#include "lua/host/lua_service.h"
#include "platform/toolkit/event_handlers.h"
#include "support/game_test.h"

namespace quorlen {
namespace {

class Forwarders : public GameTest {
 protected:
  // The forwarder is on the parent and the script on a child, so the script's turn to wake comes second.
  void Make(std::string_view components) {
    // `executeCommand` goes into `_G` because a plain definition would land in the script's own
    // table. Its `parameter.name or parameter` takes strings too: indexing one looks in Lua's
    // string library, which has no `name`, so the string itself is printed.
    WriteScript("listener", R"(
      for _, name in ipairs{"onPointerClick", "onPointerUp", "other", "onMouseDragStart", "onMouseDragEnd"} do
        _ENV[name] = function(data) print(name .. " " .. data.pointerId) end
      end
      function clicked(self, text) print(self.name .. " " .. text) end
      function toggled(list) print(#list .. " " .. list[0].name .. " " .. tostring(list[1])) end
      function _G.executeCommand(command, parameter) print(command .. " " .. (parameter.name or parameter)) end)");
    _object = Spawn(fmt::format(R"({{"name": "a", "components": {{{}}},
      "children": [{{"name": "script", "components": {{"LuaBehaviour": {{"_script": "listener"}}}}}}]}})",
                                components));
    // A spawned object's name ends in "(Clone)"; the toggle case expects the bare "a".
    _object->SetName("a");
    LuaService::Set("object", _object);
    // `handler` is assigned even when no component takes a table, so it is nil for those cases and
    // the later `OnUninit` is skipped.
    Lua(R"(handler = object:GetComponent(Client.ILuaInitHandler)
           if handler then handler:OnInit(object:GetComponentInChildren(Client.LuaBehaviour).LuaTable) end)");
    Frames();
  }

  std::vector<std::string> SendAll() {
    using enum UIEventKind;
    const auto data = std::make_shared<PointerEventData>();
    // The order is that of a real gesture, and the expected lists depend on it: the release comes
    // before the click, so "onPointerUp" is printed before "onPointerClick".
    for (const UIEventKind kind : {PointerDown, BeginDrag, Drag, EndDrag, PointerUp, PointerClick}) {
      UIEvents::Execute(_object.Get(), kind, *data);
    }
    return TakeLines();
  }

  Ref<SceneObject> _object;
};

TEST_F(Forwarders, CallTheirFunctionsUntilTheyAreReleased) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {R"("LuaBehaviourMouseClickHandler": {"_lua": "script"})", {"onPointerUp -1", "onPointerClick -1"}},
      {R"("LuaBehaviourMouseDragHandler": {"_lua": "script"})", {"onMouseDragStart -1", "onMouseDragEnd -1"}},
      {R"("LuaMousePointClickHandler": {"onPointerUp": "other"})", {"other -1", "onPointerClick -1"}},
      {R"("LuaMouseDragHandler": {"onMouseDrag": "other"})", {"onMouseDragStart -1", "other -1", "onMouseDragEnd -1"}},
      {R"("Button": {}, "ButtonLuaEventTrigger": {"_luaBehaviour": "script", "_functionName": "clicked", "_functionParm": "x"})",
       {"script x"}},
      {R"("Button": {}, "ButtonGetLuaEventTrigger": {"_functionName": "clicked", "_functionParm": "y"})", {"script y"}},
      {R"("Toggle": {}, "LuaToggleEventTrigger": {"_lua": "script", "_functionName": "toggled"})", {"2 a true"}},
      {R"("Button": {}, "ButtonLuaExecuteCommand": {"_commandName": "buy"})", {"buy script"}},
      {R"("Button": {}, "ButtonLuaExecuteCommand": {"_commandName": "buy", "_useCustom": true, "_customParm": "z"})",
       {"buy z"}}};
  // Each case ends with a restarted VM, so the next `Make` has to write its globals anew.
  for (const auto& [components, lines] : cases) {
    SCOPED_TRACE(components);
    Make(components);
    EXPECT_EQ(SendAll(), lines);
    Lua("if handler then handler:OnUninit() end");
    // Starting anew raises while a typed callback is still held, so this also proves that
    // `OnUninit` let go of them.
    LuaService::Startup();
    // Gives the new VM a function that would print, so a command button that still sent its
    // command would be noticed.
    Lua("executeCommand = print");
    EXPECT_THAT(SendAll(), IsEmpty());
  }
}

TEST_F(Forwarders, SayWhatTheyLack) {
  Make(R"("LuaMouseDragHandler": {}, "ButtonGetLuaEventTrigger": {})");
  // `Make` has already initialised the handler with a real table, so the silence below shows that
  // a nil table also drops the functions found before.
  Lua("handler:OnInit(nil)");
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("needs a Button"), "_table is null"));
  EXPECT_THAT(SendAll(), IsEmpty());
}

}  // namespace
}  // namespace quorlen
