/*
 * Spawns objects whose components run a Lua module and watches when its functions are called, what
 * names it can see and how its errors are reported. `Scripted` puts the script beside a `Holder`,
 * a component that keeps a callback into the VM, so that restarting the VM fails if a script's end
 * leaves that callback behind. Results come back as printed lines and logged errors, which each
 * test takes and compares in order.
 */
#include "lua/components/lua_behaviour.h"
#include "lua/host/lua_service.h"
#include "platform/reflect/type.h"
#include "support/game_test.h"

namespace quorlen {
namespace {

// Holds a typed callback from `OnInit` to `OnUninit`, as the event forwarders do.
struct Holder : Behaviour, ILuaInitHandler {
  // The script's table has no `print` of its own; the lookup falls through to the global one.
  void OnInit(const ScriptTable& table) override { held = table.Get<Action>("print"); }
  // Dropping the callback here is what lets the VM close: a live `Action` makes
  // `LuaService::Startup` raise.
  void OnUninit() override { held = nullptr; }
  Action held;
};

// Registers the type during static initialisation, so that the spawned JSON and `Client.Holder`
// can find it by name.
const TypeModule kTypes([](Types& types) { types.Add<Holder, Behaviour>("Holder"); });

class ScriptObjects : public GameTest {
 protected:
  Ref<SceneObject> Scripted(std::string_view source) {
    // A fresh module name for each call keeps a script from meeting one that was written earlier
    // in the same test.
    const std::string module = fmt::format("module{}", ++_modules);
    WriteScript(module, source);
    return Spawn(fmt::format(R"({{"name": "a", "components": {{"LuaBehaviour": {{"_script": "{}"}}, "Holder": {{}},
        "LuaUpdateBehaviour": {{}}, "LuaLateUpdateBehavior": {{}}, "LuaFixedUpdateBehaviour": {{}}}}}})",
                             module));
  }

  // Prints "false" instead of the name when `self` is not the script's own table, so the expected
  // lists check the argument as well as the order.
  static constexpr const char* kTalker = R"(
    for _, name in ipairs{"awake", "start", "onEnable", "onDisable", "onDestroy"} do
      _ENV[name] = function(self) print(self == getSelf() and name) end
    end
    for _, name in ipairs{"update", "lateUpdate", "fixedUpdate"} do
      _ENV[name] = function(seconds) print(("%s %.2f"):format(name, seconds)) end
    end)";

 private:
  int _modules = 0;
};

TEST_F(ScriptObjects, FollowTheirObjectsLife) {
  const Ref<SceneObject> object = Scripted(kTalker);
  // A frame of 0.03 s holds one fixed step of 0.02 s. What is left, with the 0.001 s of the later
  // frame, is short of a second step, so `fixedUpdate` appears once.
  Frames(1, 0.03);
  object->SetActive(false);
  object->SetActive(true);
  // The object lives until the end of the next frame: it still gets `update` and `lateUpdate`
  // before "onDisable" and "onDestroy". Being enabled again does not repeat "start".
  object->Destroy();
  Frames(1, 0.001);
  EXPECT_THAT(TakeLines(),
              ElementsAre("awake", "onEnable", "start", "fixedUpdate 0.02", "update 0.03", "lateUpdate 0.03",
                          "onDisable", "onEnable", "update 0.00", "lateUpdate 0.00", "onDisable", "onDestroy"));
}

TEST_F(ScriptObjects, FindTheirEntriesBeforeTheyRun) {
  WriteScript("entries", R"(
    assert(name == "custom" and gameObject.name == 'a(Clone)' and transform == gameObject.transform and unset == nil)
    assert(b.name == "b" and whole == b and place == b.transform and other == place and lacking == nil)
    assert(getComponent(Client.LuaBehaviour).LuaTable == getSelf())
    assert(addComponent(Client.Holder) == getComponent(Client.Holder))
    print("ran"))");
  // What the table lacks, the global table gives.
  Lua("function awake(self) print('global awake of ' .. self.name) end");
  // The nameless field takes the name of the object it refers to, "b". The field called
  // "transform" does not replace the script's own `transform`, "unset" has no value and stays nil,
  // and "lacking" is nil because b has no `Holder`.
  Spawn(R"({"name": "a", "children": [{"name": "b"}], "components": {
    "LuaBehaviour": {"_script": "entries", "_customParams": [{"key": "name", "is_string": true, "value1": "custom"},
                                                             {"key": "other", "value2": "b"}, {"key": "unset"}]},
    "LuaFieldListBehaviour": {"_fields": [{"FieldValue": "b"}, {"_fieldName": "transform", "FieldValue": "b"},
                                          {"_fieldName": "whole", "FieldType": "SceneObject", "FieldValue": "b"},
                                          {"_fieldName": "place", "FieldType": "Transform", "FieldValue": "b"},
                                          {"_fieldName": "lacking", "FieldType": "Holder", "FieldValue": "b"}]}}})");
  EXPECT_THAT(TakeLines(), ElementsAre("ran", "global awake of custom"));
}

TEST_F(ScriptObjects, FaultsAreLoggedAndNeverHoldTheVm) {
  // An error in `update` is logged once per frame, hence two entries for two frames. A script that
  // fails while loading, or ends its object or VM there, gets no `awake`.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"error('at the top')", {"at the top"}},
      {"function awake() print('no') end start = 5", {"\"start\": expected a function"}},
      {"function update() error({}) end", {"error object is a table", "error object is a table"}},
      {"function update() gameObject:DestroyImmediate() return gameObject.name end", {"has been destroyed"}},
      {"gameObject:DestroyImmediate() function awake() print('no') end", {}},
      {"function update() Client.LuaService.Startup() end function lateUpdate() print('no') end", {}},
      {"Client.LuaService.Startup() function awake() print('no') end", {}}};
  for (const auto& [source, errors] : cases) {
    SCOPED_TRACE(source);
    Scripted(source);
    Frames(2);
    // Raises if the `Holder` of a failed or destroyed script still has its callback, so it must
    // run before the lists are compared.
    LuaService::Startup();
    std::vector<testing::Matcher<std::string>> expected;
    for (const std::string& text : errors) expected.push_back(HasSubstr(text));
    EXPECT_THAT(TakeErrors(), testing::ElementsAreArray(expected));
    EXPECT_THAT(TakeLines(), IsEmpty());
  }
}

TEST_F(ScriptObjects, FallSilentWhenTheVmStops) {
  const Ref<SceneObject> object = Scripted(kTalker);
  // Discards the lines of waking up, so that only what comes after the VM's end is counted.
  TakeLines();
  LuaService::Stopped();
  object->Destroy();
  Frames();
  EXPECT_THAT(TakeLines(), IsEmpty());
}

}  // namespace
}  // namespace quorlen
