/*
 * Drives window forms through loads whose answers the test gives by hand. `ManualRoot` stores the
 * callbacks that forms hand over, and the tests call them by index, late or after a close, to see
 * that a form takes one entity at most and ends in the state asked for last.
 */
#include "platform/reflect/type.h"
#include "support/game_test.h"
#include "ui/framework/ui_service.h"

namespace quorlen {
namespace {

struct Form : UIForm, IUIFormOpenHandler {
  explicit Form(std::string name) : UIForm(std::move(name)) {}
  void OnOpen() override {
    if (onOpen) onOpen();
  }
  Action onOpen;
};

struct SlowHide : Behaviour, IUIElementHideHandler {
  void OnStartHide(UIElement&) override {}
  Routine OnHideing(UIElement&) override { co_await WaitForSeconds{0.5}; }
};

// Holds every load it is asked for until the test answers it, and ignores cancels, so answers can come in any order.
struct ManualRoot : UIRoot {
  std::vector<OnLoadUIFormInfoCallback> infos;
  std::vector<OnLoadUIEntityCallback> entities;

 protected:
  void Created() override {
    UIRoot::Created();
    // `UIHelper::Open` works through the root given here, so the forms' loads end up in the lists
    // above.
    UIHelper::Init(*this);
  }
  std::shared_ptr<UIForm> DoCreateUIForm(const std::string& uiName) override { return std::make_shared<Form>(uiName); }
  void DoLoadUIEntity(IUIForm&, OnLoadUIEntityCallback callback) override { entities.push_back(std::move(callback)); }
  void DoCancelLoadUIEntity(IUIForm&, OnLoadUIEntityCallback) override {}
  void DoLoadUIFormInfo(IUIForm&, OnLoadUIFormInfoCallback callback) override { infos.push_back(std::move(callback)); }
  void DoCancelLoadUIFormInfo(IUIForm&, OnLoadUIFormInfoCallback) override {}
};

const TypeModule kTypes([](Types& types) {
  types.Add<ManualRoot, UIRoot>("ManualRoot");
  types.Add<SlowHide, Behaviour>("SlowHide");
});

class Forms : public GameTest {
 protected:
  void SetUp() override {
    _root = Spawn(R"({"name": "root", "components": {"ManualRoot": {"_settings": {"_defaultFormInfo": {}}}},
                      "children": [{"name": "canvas", "components": {"Canvas": {}}}]})")
                ->GetComponent<ManualRoot>();
  }

  static UIEntity& Template() { return *SceneObject::Create("template")->AddComponent<UIEntity>(); }

  // Inactive objects count too, so a hidden leftover is noticed.
  static size_t EntityCount() {
    size_t count = 0;
    for (const auto& root : SceneObject::Roots()) count += root->GetComponentsInChildren<UIEntity>(true).size();
    return count;
  }

  Ref<ManualRoot> _root;
};

TEST_F(Forms, NeverLoadTwoEntitiesWhateverOrderTheAnswersComeIn) {
  // Opened twice while its descriptor loads, it asks for the descriptor twice; the second answer comes last.
  const auto form = std::dynamic_pointer_cast<UIForm>(UIHelper::Open("w"));
  UIHelper::Open("w");
  ASSERT_EQ(_root->infos.size(), 2u);
  // A null descriptor falls back to the `_defaultFormInfo` of the root's settings.
  _root->infos[0](nullptr);
  ASSERT_EQ(_root->entities.size(), 1u);
  _root->entities[0](Template());
  // The entity is there by now, so this answer must not start another load.
  _root->infos[1](nullptr);
  EXPECT_EQ(_root->entities.size(), 1u);
  EXPECT_EQ(form->State(), UIFormState::Open);

  // A template that comes after its load was cancelled is not used.
  form->Close();
  // With its entity destroyed the form has to load again, which makes request 1; closing at once
  // leaves that request unanswered.
  form->Entity()->Owner().DestroyImmediate();
  form->Open();
  form->Close();
  ASSERT_EQ(_root->entities.size(), 2u);
  _root->entities[1](Template());
  EXPECT_EQ(form->State(), UIFormState::Close);
  EXPECT_FALSE(form->Entity());
  form->Open();
  ASSERT_EQ(_root->entities.size(), 3u);
  _root->entities[2](Template());
  EXPECT_EQ(form->State(), UIFormState::Open);
  // The late template must be gone from the scene as well, or this would be 2.
  EXPECT_EQ(EntityCount(), 1u);
}

TEST_F(Forms, AWindowThatClosesAsItReopensDuringItsCloseAnimationIsStillUnloaded) {
  const auto form = std::dynamic_pointer_cast<Form>(UIHelper::Open("w"));
  _root->infos.at(0)(nullptr);
  UIEntity& entity = Template();
  entity.Owner().AddComponent<SlowHide>();
  _root->entities.at(0)(entity);
  Frames();
  // Starts the half-second hide; one frame later the form reopens in the middle of it.
  form->Close();
  Frames();
  // Closes the form from inside `Open`, which must still leave it in line for the unload.
  form->onOpen = [&] { form->Close(); };
  form->Open();
  EXPECT_EQ(form->State(), UIFormState::Close);
  Advance(30);
  EXPECT_TRUE(form->IsDestroyed());
}

}  // namespace
}  // namespace quorlen
