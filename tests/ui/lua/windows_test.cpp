/*
 * Tests Lua-scripted windows from file to screen. `Write` lays down a window's module, template
 * and optional descriptor, `Open` opens it by name and runs a few frames for its loads, and the
 * tests read printed lines, logged errors or Lua globals. They follow a window through opening,
 * freezing, closing, the delayed unload and a restart of the VM, then cover sorting, calls in
 * awkward orders, faulty modules and data bindings.
 */
#include <set>

#include "lua/host/lua_service.h"
#include "platform/engine/clock.h"
#include "platform/reflect/type.h"
#include "platform/render/renderer.h"
#include "support/game_test.h"
#include "ui/framework/ui_service.h"

namespace quorlen {
namespace {

// Keeps a closing window busy for half a second, so that calls can arrive during its hide.
struct SlowClose : Behaviour, IUIElementHideHandler {
  void OnStartHide(UIElement&) override {}
  Routine OnHideing(UIElement&) override { co_await WaitForSeconds{0.5}; }
};

const TypeModule kTypes([](Types& types) { types.Add<SlowClose, Behaviour>("SlowClose"); });

// Each function prints its own name, or `false` if it was called with another object or the
// module's `form` and `name` disagree. `module` is printed when the file itself runs, which shows
// how often that happens.
constexpr const char* kTalker = R"(
  print("module")
  for _, step in ipairs{"onInit", "onOpen", "onRefresh", "onFreez", "onClose", "onDestroy"} do
    _ENV[step] = function(self) print(self == getSelf() and form.Name == name and step) end
  end)";

class Windows : public GameTest {
 protected:
  void SetUp() override { MakeRoot(R"({"_defaultFormInfo": {"_layer": 1}})"); }

  void MakeRoot(std::string_view settings) {
    Spawn(fmt::format(R"({{"name": "root", "components": {{"LuaUIRoot": {{"_settings": {}}}}},
                           "children": [{{"name": "canvas", "components": {{"Canvas": {{}}}}}}]}})",
                      settings));
    Lua("UI = Client.UIHelper");
  }

  // The window "test.<name>". Without `info` it has no descriptor of its own.
  void Write(std::string_view name, std::string_view module = "", std::string_view info = "",
             std::string_view body = R"("tag": "")") {
    const std::string path = fmt::format("Assets/AssetsPackages/prefabs/ui/test/{}", name);
    WriteScript(fmt::format("test.{}Form", name), module);
    WriteAsset(path + ".prefab", fmt::format(R"({{"name": "window", {}}})", body));
    if (!info.empty()) WriteAsset(path + "Info.asset", fmt::format(R"({{"type": "UIFormInfoAsset", {}}})", info));
  }

  std::shared_ptr<UIForm> Open(std::string_view name) {
    const auto form = std::dynamic_pointer_cast<UIForm>(UIHelper::Open(fmt::format("test.{}", name)));
    Frames(4);
    return form;
  }

  static size_t EntityCount() {
    size_t count = 0;
    for (const auto& root : SceneObject::Roots()) count += root->GetComponentsInChildren<UIEntity>(true).size();
    return count;
  }
};

TEST_F(Windows, AModuleFollowsItsWindowThroughAnUnload) {
  // The trigger holds one of the module's functions, which the window must take back before the VM can end.
  Write("A", kTalker, R"("_layer": 2)",
        R"("components": {"Button": {}, "ButtonGetLuaEventTrigger": {"_functionName": "onClose"}})");
  const auto form = Open("A");
  EXPECT_EQ(Open("A"), form);
  EXPECT_EQ(form->Entity()->GetTransform().Parent()->Name(), "[SYSTEM]");
  // The refresh comes after the close and must not reach the module, and closing an unknown name
  // must not create a form.
  Lua("local form = UI.Find('test.A') form:Freez() assert(form.State == 4) form.Entity:Close() form:Refresh() "
      "UI.Close('other')");
  EXPECT_THAT(TakeLines(), ElementsAre("module", "onInit", "onOpen", "onRefresh", "onFreez", "onClose"));
  EXPECT_FALSE(UIHelper::Find("other"));

  // The unload falls between 23.8 and 24.1 seconds after the close.
  Advance(23.8);
  EXPECT_FALSE(form->IsDestroyed());
  Advance(0.3);
  EXPECT_TRUE(form->IsDestroyed());
  Open("A");
  // `onDestroy` is from the unload. Neither `module` nor `onInit` is printed again, as the module
  // outlives its window's entity.
  EXPECT_THAT(TakeLines(), ElementsAre("onDestroy", "onOpen", "onRefresh"));

  // Ends the VM that the module lived in, so neither the close nor the open prints.
  LuaService::Startup();
  form->Close();
  Open("A");
  EXPECT_THAT(TakeLines(), IsEmpty());
}

TEST_F(Windows, AreSortedByLayerAndPlace) {
  Write("A");
  Write("B", "", "", R"("children": [{"name": "spark", "active": false, "components": {"MeshRenderer": {}}}])");
  Write("C", "", R"("_layer": 1, "_relativeName": "test.B", "_relativeSibling": 0)");
  const auto a = Open("A"), b = Open("B"), c = Open("C");
  Lua(R"(local root = UI.Root
         assert(root.Count == 4 and root["[TOPMOST]"].SortingOrder == 600)
         assert(root["[BOTTOM]"].transform.parent == UI.MainCanvas.transform))");
  // Layer 1 starts at 200 and its windows go up in steps of 10. Offset 0 from B puts C in B's
  // place and B after it, which gives A 200, C 210 and B 220. The inactive spark's renderer goes 5
  // above its window.
  EXPECT_THAT((std::array{a->FormCanvas()->sortingOrder, c->FormCanvas()->sortingOrder, b->FormCanvas()->sortingOrder}),
              ElementsAre(200, 210, 220));
  EXPECT_EQ(b->Entity()->Owner().GetComponentInChildren<Renderer>(true)->sortingOrder, 225);
  a->ToTop();
  a->Refresh();
  EXPECT_EQ(a->FormCanvas()->sortingOrder, 220);
}

// Each letter is one step: open, close, or a frame.
TEST_F(Windows, AnyOrderOfCallsEndsInTheLastStateAskedFor) {
  std::vector<std::string> plans{""};
  // Walks the list while it grows: a plan shorter than five letters adds three that are one
  // longer. The first plan of five letters ends the loop, as the shorter ones come before it.
  for (size_t i = 0; plans[i].size() < 5; ++i) {
    for (const char step : {'o', 'c', 'f'}) plans.push_back(plans[i] + step);
  }
  const std::string folder = "project/Assets/AssetsPackages/prefabs/ui/test/";
  for (const std::string& plan : plans) {
    scratch.Write("project/Assets/LuaScripts/base/test/w" + plan + "Form.lua.bytes", "");
    scratch.Write(folder + 'w' + plan + ".prefab", R"({"name": "w", "components": {"SlowClose": {}}})");
    scratch.Write(folder + 'w' + plan + "Info.asset", R"({"type": "UIFormInfoAsset"})");
  }
  Write("A");
  for (const std::string& plan : plans) {
    SCOPED_TRACE(plan);
    const std::string name = "test.w" + plan;
    UIHelper::Open(name);
    bool open = true;
    for (const char step : plan) {
      // A frame leaves `open` as it was; the other letters set it. For `cfo` the window is closed,
      // has a frame to start hiding, and is opened again, so it must end up open.
      step == 'f' ? Frames() : (open = step == 'o') ? void(UIHelper::Open(name)) : UIHelper::Close(name);
    }
    Frames(5, 0.2);
    const Ref<UIEntity> entity = UIHelper::Find(name)->Entity();
    // A window closed before its template came may have no entity, which counts as closed.
    ASSERT_EQ(entity && entity->Owner().IsActiveSelf(), open);
    ASSERT_EQ(EntityCount(), entity ? 1u : 0u);
    // Clears the scene so that the next plan's count starts from nothing.
    if (entity) entity->Owner().DestroyImmediate();
  }
}

TEST_F(Windows, AModuleMayCloseOrOpenItsOwnWindow) {
  // The first closes itself as it opens. The second closes on refresh and reopens on close, and
  // has to drop `onRefresh` first or the two would go on in turn. The third asks for the window
  // while its module is still running.
  const std::pair<const char*, bool> cases[] = {
      {"function onOpen() form:Close() end", false},
      {"function onRefresh() form:Close() end function onClose() onRefresh = nil form:Open() end", true},
      {"Client.UIHelper.Open(name)", true}};
  for (int number = 0; const auto& [module, shown] : cases) {
    Write(std::to_string(++number), module);
    EXPECT_EQ(Open(std::to_string(number))->Entity()->Owner().IsActiveSelf(), shown) << module;
  }
}

TEST_F(Windows, AFaultyOneIsLoggedByNameAndOthersWork) {
  WriteScript("test.NoTemplateForm", "");
  Write("Raises", "error('raised')");
  // The root has four layers, counted from 0, so 4 is one too far.
  Write("NoLayer", "", R"("_layer": 4)");
  Write("BadOpen", "function onOpen() error('raised') end");
  for (const char* name : {"NoTemplate", "NoModule", "Raises", "NoLayer", "BadOpen"}) {
    Open(name);
    // `Each` holds for an empty list, so the list must also have something in it.
    EXPECT_THAT(TakeErrors(),
                testing::AllOf(testing::Not(IsEmpty()), testing::Each(HasSubstr(fmt::format("test.{}", name)))));
  }
  // The one entity is that of `BadOpen`: an error in `onOpen` leaves the window up.
  EXPECT_EQ(EntityCount(), 1u);
  EXPECT_TRUE(UIHelper::Find("test.BadOpen")->Entity()->Owner().IsActiveInHierarchy());
}

TEST_F(Windows, AMissingTemplateIsLoggedWithWhereItWasLookedForAndWhy) {
  WriteScript("test.MissingForm", "");
  Write("Damaged");
  WriteAsset("Assets/AssetsPackages/prefabs/ui/test/Damaged.prefab", "{");
  // A damaged file's own error comes first.
  const struct {
    std::string name;
    size_t earlier;
    std::string why;
  } cases[] = {{"Missing", 0, "there is no template Assets/AssetsPackages/prefabs/ui/test/Missing.prefab"},
               {"Damaged", 1,
                "its template Assets/AssetsPackages/prefabs/ui/test/Damaged.prefab could not be read, as the error "
                "before says"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.name);
    const std::vector<std::string> lines = TakeErrors();
    // `earlier` counts the errors logged ahead of the two compared below, so Missing gives 2 lines
    // and Damaged 3.
    ASSERT_EQ(lines.size(), c.earlier + 2);
    EXPECT_THAT(std::vector(lines.begin() + c.earlier, lines.end()),
                ElementsAre("DoLoadUIEntity-----------   test." + c.name,
                            fmt::format(R"(the window "test.{}" did not open: {})", c.name, c.why)));
    EXPECT_EQ(std::dynamic_pointer_cast<UIForm>(UIHelper::Find("test." + c.name))->State(), UIFormState::EntityLoading);
  }
}

TEST_F(Windows, AModuleThatOpensItsOwnWindowAndThenFailsLeavesNoWindow) {
  // It fails while its template loads, or while its own descriptor does.
  for (const char* info : {"", R"("_layer": 0)"}) {
    SCOPED_TRACE(info);
    // A module has globals of its own, so the form goes through `_G` to be seen by the script
    // below.
    Write("Zombie", "Client.UIHelper.Open(name) _G.zombie = form error('raised')", info);
    for (int i = 0; i < 3; ++i) {
      EXPECT_FALSE(Open("Zombie"));
      EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("test.Zombie")));
    }
    // A form kept from the failed tries is told to open again, and that must not bring back a
    // window.
    Lua("zombie:Open()");
    UIHelper::Close("test.Zombie");
    Frames(4);
    EXPECT_FALSE(UIHelper::Find("test.Zombie"));
    EXPECT_EQ(EntityCount(), 0u);
  }
}

TEST_F(Windows, AModuleThatEndsItsVmLeavesItsWindowWithoutAScript) {
  // The module ends the VM it is running in; the functions it goes on to define are not called,
  // though the window is shown.
  Write("A", "Client.LuaService.Startup() function onInit() print('no') end function onOpen() print('no') end");
  EXPECT_TRUE(Open("A")->Entity()->Owner().IsActiveInHierarchy());
  EXPECT_THAT(TakeLines(), IsEmpty());
}

TEST_F(Windows, WithoutAnyDescriptorOneErrorIsLoggedAndItCanOpenLater) {
  // Takes over from the root of `SetUp`, this time without a default descriptor to fall back on.
  MakeRoot("{}");
  Write("A");
  Open("A");
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("test.A: it has no descriptor")));
  Write("A", "", R"("_layer": 0)");
  EXPECT_EQ(Open("A")->State(), UIFormState::Open);
}

TEST_F(Windows, TheSweepSparesSomeAndSpreadsTheRestOverFrames) {
  std::vector<std::shared_ptr<UIForm>> forms;
  for (int i = 0; i < 10; ++i) {
    Write(std::to_string(i), "", i == 0 ? R"("_dontDestroy": true)" : "");
    forms.push_back(Open(std::to_string(i)));
  }
  for (int i = 0; i < 24; ++i) forms[1]->Freez(), forms[1]->Open();
  for (const auto& form : forms) form->Close();
  forms[2]->Open();

  std::set<size_t> counts;
  for (int frame = 0; frame < 300; ++frame) {
    Frames(1, 3);
    counts.insert(EntityCount());
  }
  // Windows 0, 1 and 2 stay: one is marked, one was reopened many times, one is open. The other
  // seven go at most three to a frame, from 10 to 7, 4 and then 3; the set keeps each count once,
  // in rising order.
  EXPECT_THAT(counts, ElementsAre(3, 4, 7, 10));
}

TEST_F(Windows, TheCloseQueueMayShrinkWhileAPassIsPaused) {
  for (int i = 0; i < 7; ++i) {
    // While the sweep unloads one window, its `onDestroy` hands windows 0 to 3 to `ToLayer`, which
    // takes them out of the line for unloading. The sweep, paused between frames, then finds fewer
    // than it left, and four entities remain.
    Write(std::to_string(i),
          "function onDestroy() for i = 0, 3 do UI.Root:ToLayer(UI.Find('test.' .. i).Entity) end end");
    Open(std::to_string(i))->Close();
  }
  Frames(50, 1);
  EXPECT_EQ(EntityCount(), 4u);
}

TEST_F(Windows, BindingsAreBoundOnceEachAndFollowTheirIndex) {
  // `dataBind` fails on a record that is bound already and `dataUnbind` on one that is not, so a
  // repeat in either direction shows. `targets` sorts because `pairs` has no fixed order.
  Lua(R"(
    bound = {}
    function dataBind(window, record)
      assert(window.name == "test.A" and record.SourceType == "RectTransform" and not bound[record.InstanceID])
      bound[record.InstanceID] = record.TargetFieldName
    end
    function dataUnbind(_, record) bound[assert(bound[record.InstanceID]) and record.InstanceID] = nil end
    function targets()
      local names = {}
      for _, name in pairs(bound) do names[#names + 1] = name end
      table.sort(names)
      return table.concat(names, " ")
    end)");
  // A source is a path and a type; `.` is the object itself. For a list item the target is built
  // from root name, index and field, so `rows`, 0 and `name` give `rows.0.name`.
  Write("A", "", "",
        R"("components": {"DataBinding": {"_binds": [{"Source": "row#Transform", "TargetFieldName": "title"}]}},
    "children": [{"name": "row", "components": {"UIElement": {}, "ItemDataBinding": {"_rootName": "rows",
                  "_binds": [{"Source": ".#Transform", "TargetFieldName": "name"}]}}}])");
  const auto form = Open("A");
  EXPECT_EQ(LuaText("return targets()"), "rows.0.name title");
  // A new index has to unbind the old target as well as bind the new one, or both would be listed.
  EXPECT_EQ(LuaText("UI.Find('test.A').Entity.row:GetComponent(Client.ItemDataBinding).Index = 5 return targets()"),
            "rows.5.name title");
  form->Close();
  // Long enough for the unload, which unbinds what is left.
  Frames(30, 1);
  EXPECT_EQ(LuaText("return targets()"), "");
}

TEST_F(Windows, BindingsUseTheGlobalsOfTheFirstVmAndSayWhenTheyLackThem) {
  Lua("function dataBind() print('bind') end function dataUnbind() print('unbind') end");
  for (const char* name : {"A", "B"}) {
    Write(name, "", "", R"("components": {"DataBinding": {"_binds": [{"TargetFieldName": "title"}]}})");
  }
  Open("A");
  LuaService::Startup();
  EXPECT_THAT(TakeLines(), ElementsAre("bind", "unbind", "bind", "unbind"));
  // Bindings do not see functions defined in the second VM, so B prints nothing and logs that the
  // bind and unbind functions do not exist.
  Lua("function dataBind() print('bind') end function dataUnbind() print('unbind') end");
  Open("B")->Entity()->Owner().DestroyImmediate();
  EXPECT_THAT(TakeLines(), IsEmpty());
  EXPECT_THAT(TakeErrors(), ElementsAre("绑定函数不存在!", "解绑函数不存在!", "绑定函数不存在!", "解绑函数不存在!"));
}

TEST_F(Windows, ABindingThatDestroysItsObjectLeavesNothingBound) {
  // The first binding destroys the window's object from inside `dataBind`. The count returns to 0
  // only if that binding is undone too, and the second is either skipped or undone as well.
  Lua(R"(
    bound = 0
    function dataBind(window, record)
      bound = bound + 1
      if record.TargetFieldName == "a" then window.form.Entity.gameObject:DestroyImmediate() end
    end
    function dataUnbind() bound = bound - 1 end)");
  Write("A", "", "",
        R"("components": {"DataBinding": {"_binds": [{"TargetFieldName": "a"}, {"TargetFieldName": "b"}]}})");
  Open("A");
  Frames(2);
  EXPECT_EQ(LuaText("return bound"), "0");
}

}  // namespace
}  // namespace quorlen
