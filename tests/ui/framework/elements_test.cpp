/*
 * Tests UI elements as a tree apart from the scene's own. Elements attach to the closest container
 * above them, are found by index, path or key, and can be put next to a named sibling. The last
 * test covers showing and hiding, where handlers on an element and below it return routines that
 * the element waits for.
 */
#include "support/game_test.h"
#include "ui/framework/ui_element_extension.h"
#include "ui/framework/ui_handlers.h"

namespace quorlen {
namespace {

using Elements = GameTest;

TEST_F(Elements, JoinTheNearestContainerAndAreFoundByPath) {
  Spawn(R"({"name": "top", "components": {"UIContainer": {},
      "UILittleElement": {"LittleElements": [{"_rawKey": "key", "_rawTarget": "plain"}]}}, "children": [
    {"name": "plain", "children": [{"name": "a", "components": {"UIElement": {}}}]},
    {"name": "box", "components": {"UIContainer": {}}, "children": [{"name": "b", "components": {"UIElement": {}}}]}]})");
  Frames();
  // `plain` has no element, so `a` belongs to `top` directly, at index 0 ahead of `box`. Moving
  // `plain` under `box` takes `a` along and leaves `top` with one. `Show` gets `error` as its
  // callback, so the script would fail if a destroyed element called back.
  Lua(R"(
    local top = Client.SceneObject.Find('top(Clone)'):GetComponent(Client.UIContainer)
    local a, box, plain = top.a, top[1], top:GetElement("key")
    assert(top.Count == 2 and top.Parent == nil and top["box/b"].Parent == box and top.b == nil)
    assert(top["a/anything"] == a and top["none/b"] == nil and top["box/none"] == nil)
    fails("no element 2", top.Get, top, 2)
    plain:SetParent(box.transform)
    assert(a.Parent == box and top.Count == 1)
    plain.gameObject:SetActive(false)
    assert(top:GetElement("key") == nil)
    a.gameObject:DestroyImmediate()
    assert(box.Count == 1)
    Client.UIElementExtension.Show(a, error)
  )");
  const Ref<UIElement> twice = Spawn(R"({"name": "twice", "components": {"UIElement": {}, "UILittleElement":
    {"LittleElements": [{"_rawKey": "k", "_rawTarget": "."}, {"_rawKey": "k"}]}}})")
                                   ->GetComponent<UIElement>();
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("lists the key \"k\" twice")));
  EXPECT_EQ(twice->GetElement("k"), &twice->GetTransform());
}

TEST_F(Elements, ArePlacedAgainstANamedSibling) {
  // Moving 1 next to 3 first closes the gap it leaves: 3 slides to index 2, so offset 0 lands on 2
  // and offset 1 on 3. Moving 5 leaves 3 in place, hence 3 and 4. Offset -9 is held at 0. An
  // unknown name, or the inactive 0, sends the element to the end at 6.
  const struct {
    int from;
    const char* relative;
    int sibling, to;
  } cases[] = {{5, "3", 0, 3},  {1, "3", 0, 2}, {5, "3", 1, 4}, {1, "3", 1, 3},    {5, "3", -1, 2},
               {5, "3", -9, 0}, {1, "", 2, 2},  {1, "", -1, 6}, {1, "none", 0, 6}, {1, "0", 0, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("from {} to '{}' {:+}", c.from, c.relative, c.sibling));
    const Ref<UIContainer> top = SceneObject::Create()->AddComponent<UIContainer>();
    for (int i = 0; i < 7; ++i) SceneObject::Create(std::to_string(i), &top->GetTransform())->AddComponent<UIElement>();
    Frames();
    top->Get(0)->Owner().SetActive(false);
    top->Get(c.from)->SetSibling(c.relative, c.sibling);
    EXPECT_EQ(top->Get(c.from)->GetTransform().SiblingIndex(), c.to);
  }
}

struct Animated : Behaviour, IUIElementShowHandler, IUIElementHideHandler {
  static Routine Wait(double seconds) { co_await WaitForSeconds{seconds}; }
  static void Note(const char* call, const UIElement& ui) { Log::Info("{} {}", call, ui.Owner().IsActiveSelf()); }

  void OnStartShow(UIElement& ui) override { Note("start show", ui); }
  // Not a coroutine itself, so the note is written at the call and not when the routine first
  // runs.
  Routine OnShowing(UIElement& ui) override { return Note("showing", ui), Wait(seconds); }
  void OnStartHide(UIElement&) override {}
  Routine OnHideing(UIElement&) override { return Wait(seconds); }

  double seconds = 0.3;
};

TEST_F(Elements, ShowAndHideWaitForTheSlowestHandler) {
  const Ref<UIElement> element = SceneObject::Create()->AddComponent<UIElement>();
  const Action done = [] { Log::Info("done"); };
  // Without handlers the hide ends within the call.
  UIElementExtension::Hide(element, done);
  EXPECT_THAT(TakeLines(), ElementsAre("done"));

  const Ref<SceneObject> inactive = SceneObject::Create("inactive", &element->GetTransform());
  inactive->SetActive(false);
  inactive->AddComponent<Animated>()->seconds = 0.5;
  element->Owner().AddComponent<Animated>();
  UIElementExtension::Show(element, nullptr);
  // Both handlers hear of the start before the object is activated, and the one on the inactive
  // child takes part as well.
  EXPECT_THAT(TakeLines(), ElementsAre("start show false", "start show false", "showing true", "showing true"));

  UIElementExtension::Hide(element, done);
  // The element's own handler ends at 0.3 and the child's at 0.5, so the object must be active at
  // 0.48 and inactive at 0.52.
  Advance(0.48);
  EXPECT_TRUE(element->Owner().IsActiveSelf());
  Advance(0.04);
  EXPECT_FALSE(element->Owner().IsActiveSelf());
  EXPECT_THAT(TakeLines(), ElementsAre("done"));
}

}  // namespace
}  // namespace quorlen
