/*
 * Feeds mouse, touch and key input to canvases and checks which handlers hear it and in what
 * order, which graphics a pointer hits, and how buttons, toggles, sliders and scroll views
 * respond. Input is reported first and takes effect as frames run. Results are read from a
 * listener's log, from lines printed by Lua, or from positions on the screen.
 */
#include "platform/engine/input.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/event_system.h"
#include "platform/toolkit/scroll_view.h"
#include "support_toolkit/canvas_test.h"

namespace quorlen {
namespace {

using Events = CanvasTest;

// Writes one word per event into a single string, so a comparison covers order and number at once.
// OnUpdateSelected only counts, because it comes again and again while the object is selected and
// would flood the log.
struct Listener : Behaviour,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IInitializePotentialDragHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler,
                  IDropHandler,
                  IScrollHandler,
                  IUpdateSelectedHandler,
                  ISelectHandler,
                  IDeselectHandler,
                  IMoveHandler,
                  ISubmitHandler,
                  ICancelHandler {
  void OnPointerEnter(PointerEventData&) override { heard += "enter "; }
  void OnPointerExit(PointerEventData&) override { heard += "exit "; }
  void OnPointerDown(PointerEventData&) override { heard += "down "; }
  void OnPointerUp(PointerEventData&) override { heard += "up "; }
  void OnPointerClick(PointerEventData&) override { heard += "click "; }
  void OnInitializePotentialDrag(PointerEventData&) override { heard += "potential "; }
  void OnBeginDrag(PointerEventData&) override { heard += "begin "; }
  void OnDrag(PointerEventData&) override { heard += "drag "; }
  void OnEndDrag(PointerEventData&) override { heard += "end "; }
  void OnDrop(PointerEventData&) override { heard += "drop "; }
  void OnScroll(PointerEventData&) override { heard += "scroll "; }
  void OnUpdateSelected(BaseEventData&) override { ++framesSelected; }
  void OnSelect(BaseEventData&) override { heard += "select "; }
  void OnDeselect(BaseEventData&) override { heard += "deselect "; }
  void OnMove(AxisEventData&) override { heard += "move "; }
  void OnSubmit(BaseEventData&) override { heard += "submit "; }
  void OnCancel(BaseEventData&) override { heard += "cancel "; }

  // Empties the log as it returns it, so the next expectation sees only newer events.
  std::string Take() { return std::exchange(heard, {}); }

  std::string heard;
  int framesSelected = 0;
};

TEST_F(Events, MouseFingersAndKeysReachTheirHandlers) {
  Listener& left = *Add("Left", {0, 0, 100, 100}, "").AddComponent<Listener>();
  // Left has no graphic of its own; the pointer hits this child, and the events have to climb to
  // the listener on the parent.
  Add("Face", {0, 0, 100, 100}, R"("Image": {})", "Left");
  Listener& right = *Add("Right", {200, 0, 100, 100}, R"("Image": {})").AddComponent<Listener>();

  // A move of 5 units is too short for a drag, so it still ends as a click.
  mouse.Drag({50, 50}, {55, 50});
  EXPECT_EQ(left.Take(), "enter down potential up click ");
  EXPECT_TRUE(EventSystem::Current()->IsPointerOverGameObject());
  // Two steps give two drag events. The release belongs to Left, where the press began, while
  // Right, under the pointer, gets the drop; there is no click.
  mouse.Drag({50, 50}, {250, 50}, 2);
  EXPECT_EQ(left.Take(), "down potential exit begin drag drag up end ");
  mouse.Wheel({250, 50}, {0, 1});
  mouse.MoveTo({500, 500});
  EXPECT_EQ(right.Take(), "enter drop scroll exit ");
  EXPECT_FALSE(EventSystem::Current()->IsPointerOverGameObject());

  // Both fingers go down before a frame runs, so each needs its own press and hover state. A
  // lifted finger no longer hovers, hence the exit after the click.
  for (const bool down : {true, false}) {
    Input::ReportTouch(0, {50, 50}, down);
    Input::ReportTouch(1, {250, 50}, down);
    Frames();
  }
  EXPECT_EQ(left.Take(), "enter down potential up click exit ");
  EXPECT_EQ(right.Take(), "enter down potential up click exit ");

  EventSystem::Current()->SetSelected(&left.Owner());
  for (const Key key : {Key::Left, Key::Return, Key::Escape}) {
    Input::ReportKey(key, true);
    Frames();
  }
  // Clicking empty space clears the selection.
  mouse.Click({500, 500});
  EXPECT_EQ(left.Take(), "select move submit cancel deselect ");
  EXPECT_EQ(left.framesSelected, 4);

  // The button is still held when the event system is disabled. The listener must nevertheless
  // hear up, end and exit, or it would go on believing in a drag.
  mouse.Pull({50, 50}, {80, 50}, 1);
  EventSystem::Current()->SetEnabled(false);
  mouse.Release();
  EXPECT_EQ(left.Take(), "enter down potential begin drag up end exit ");
}

TEST_F(Events, TheFrontmostGraphicThatTakesThePointerIsHit) {
  Add("Sorted", {0, 0, 100, 100},
      R"("Image": {}, "Canvas": {"overrideSorting": true, "sortingOrder": 1}, "GraphicRaycaster": {})");
  Add("Back", {0, 0, 200, 100}, R"("Image": {})");
  Add("Front", {0, 0, 200, 100}, R"("Image": {})");
  Add("Deaf", {0, 0, 200, 100}, R"("Image": {"raycastTarget": false})");
  Add("Ghost", {0, 0, 200, 100}, R"("Image": {}, "CanvasGroup": {"blocksRaycasts": false})");
  Add("Window", {0, 0, 100, 100}, R"("Mask": {})");
  Add("Masked", {0, 0, 200, 100}, R"("Image": {})", "Window");
  // A global function, since the later chunks call it by name.
  Lua(R"(function hits(x)
           local data, names = Client.PointerEventData(), {}
           data.position = {x = x, y = 50}
           for _, hit in pairs(Client.EventSystem.current:RaycastAll(data)) do names[#names + 1] = hit.gameObject.name end
           return table.concat(names, " ")
         end)");
  // Sorted is the first sibling but comes first through its sorting order. Deaf and Ghost are
  // passed over although they lie in front of Front.
  EXPECT_EQ(LuaText("return hits(50)"), "Sorted Masked Front Back");
  // Masked reaches to 200, but Window cuts it at 100, so it cannot be hit here.
  EXPECT_EQ(LuaText("return hits(150)"), "Front Back");
  Lua(R"(find("Back", "Image").transform:SetAsLastSibling()
         find("Sorted", "Canvas").sortingOrder = -1
         find("Window", "Mask").gameObject:DestroyImmediate())");
  // With order -1 Sorted falls behind the root canvas, and Masked has gone together with its
  // parent Window.
  EXPECT_EQ(LuaText("return hits(50)"), "Back Front Sorted");
}

TEST_F(Events, ControlsThatAScriptBuildsWorkThroughAScaledCameraCanvas) {
  // The slider's value arrives as a float, so tointeger is needed to print "2" and not "2.0".
  Lua(R"(
    local root = canvas:GetComponent(Client.Canvas)
    root.renderMode = Client.RenderMode.ScreenSpaceCamera
    root.worldCamera = Client.SceneObject("Camera"):AddComponent(Client.Camera)
    canvas:AddComponent(Client.CanvasScaler).referenceResolution = {x = 400, y = 300}
    local function add(type, x)
      local object = Client.SceneObject("Control", canvas.transform)
      object:AddComponent(Client.Image).rectTransform.anchoredPosition = {x = x, y = 0}
      return object:AddComponent(type)
    end
    button, toggle, slider = add(Client.Button, -150), add(Client.Toggle, 0), add(Client.Slider, 150)
    slider.fillRect = Client.SceneObject("Fill", slider.transform):AddComponent(Client.RectTransform)
    slider.fillRect:Stretch()
    slider.maxValue, slider.wholeNumbers = 10, true
    button.onClick:Add(function() print("click") end)
    toggle.onValueChanged:Add(print)
    slider.onValueChanged:Add(function(value) print(math.tointeger(value)) end))");
  Frames();
  // The canvas is scaled by 2, so the button, at -150 from the centre, lies around x = 100 and its
  // 100 units cover y from 200 to 400. The click at 390 hits and the one at 410 misses.
  mouse.Click({100, 390});
  mouse.Click({100, 410});
  // Pressing on the button and releasing on the toggle must trigger neither.
  mouse.Drag({100, 300}, {400, 300});
  mouse.Click({400, 300});
  // The slider covers x from 600 to 800: 640 is a fifth of the way, giving 2 of 10, and 760 gives
  // 8. The fill is then 80 of 100 units wide.
  mouse.Drag({640, 300}, {760, 300}, 1);
  EXPECT_THAT(TakeLines(), ElementsAre("click", "true", "2", "8"));
  EXPECT_NEAR(*Lua("return slider.fillRect.rect.width").IfNumber(), 80, 0.01);

  Lua("canvas:AddComponent(Client.CanvasGroup).interactable = false");
  for (const float x : {100, 400, 640}) mouse.Click({x, 300});
  EXPECT_THAT(TakeLines(), IsEmpty());
}

TEST_F(Events, AButtonMayDestroyItsCanvas) {
  Add("Quit", {0, 0, 100, 100}, R"("Image": {}, "Button": {})");
  // The canvas goes away while the click is still being delivered, so the event system must cope
  // with its target vanishing in mid-event. The second click checks that later input finds nothing
  // left behind.
  Get<Button>("Quit").onClick.Add([&] { canvas->DestroyImmediate(); });
  mouse.Click({50, 50});
  mouse.Click({50, 50});
  EXPECT_FALSE(canvas);
}

class Scrolling : public CanvasTest {
 protected:
  // A view 500 high, at the top of 2,000 units of content that is one large button.
  void SetUp() override {
    // Comes first, as Add needs the canvas.
    CanvasTest::SetUp();
    Add("View", {0, 0, 400, 500},
        R"("ScrollRect": {"content": "Port/Content", "viewport": "Port", "horizontal": false, "scrollSensitivity": 30,
                          "verticalScrollbar": "Bar", "verticalScrollbarSpacing": 5,
                          "verticalScrollbarVisibility": "AutoHideAndExpandViewport"})",
        ".", R"(
        {"name": "Port", "components": {"RectTransform": {}, "Mask": {}}, "children": [{"name": "Content", "components": {"Image": {}, "Button": {},
          "RectTransform": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0, 1], "sizeDelta": [0, 2000]}}}]},
        {"name": "Bar", "components": {"RectTransform": {"sizeDelta": [20, 0]}, "Image": {},
                                       "Scrollbar": {"handleRect": "Handle", "direction": "BottomToTop"}},
         "children": [{"name": "Handle", "components": {"RectTransform": {"sizeDelta": [0, 0]}}}]})");
    view = Get<ScrollRect>("View");
    Frames(2);
  }
  // Grows as the content moves up: 0 is the top, and 2000 - 500 = 1500 is the end.
  float Offset() const { return view->content->AnchoredPosition().y; }

  Ref<ScrollRect> view;
};

TEST_F(Scrolling, EdgesFollowTheMovementType) {
  using enum ScrollView::MovementType;
  const struct {
    ScrollView::MovementType type;
    // The offset while the button is held, and after release. Five steps of 25 pull down by 125,
    // of which 100 count. Elastic lets about half through and springs back. Unrestricted comes
    // last because its content stays at -100, which would upset the start of another case.
    float pulled, settled;
  } cases[] = {{Elastic, -49.55f, 0}, {Clamped, 0, 0}, {Unrestricted, -100, -100}};
  Get<Button>("View/Port/Content").onClick.Add([] { ADD_FAILURE() << "a drag is no click"; });
  for (const auto& c : cases) {
    view->movementType = c.type;
    mouse.Pull({100, 400}, {100, 275}, 5);  // the first step only starts the drag
    EXPECT_NEAR(Offset(), c.pulled, 0.01);
    // Holding still before the release lets the speed die away, so that letting go starts no
    // fling.
    Advance(1);
    mouse.Release();
    Advance(1);
    EXPECT_NEAR(Offset(), c.settled, 0.001);
    EXPECT_EQ(view->velocity, Vector2(0));
  }
}

TEST_F(Scrolling, FlingsCoastAndTheWheelAndScrollbarMoveIt) {
  // The bar's 20 and the spacing of 5 leave 375 of 400. The handle shows a quarter of the content,
  // 500 of 2000, so it is 125 high, and it starts at 375 because y points up.
  EXPECT_EQ(OnScreen("View/Port"), (Rect{0, 0, 375, 500}));
  EXPECT_EQ(OnScreen("View/Bar/Handle"), (Rect{380, 375, 20, 125}));
  // With horizontal scrolling off, a sideways turn counts as a vertical one: 2 * 30 + 3 * 30 =
  // 150.
  mouse.Wheel({100, 100}, {2, 0});
  mouse.Wheel({100, 100}, {0, -3});
  EXPECT_EQ(Offset(), 150);

  view->movementType = ScrollView::MovementType::Clamped;
  // The drag alone can bring 150 to 550 at most; the rest of the way to 1500 is coasting, which
  // Clamped stops exactly at the end.
  mouse.Drag({100, 50}, {100, 450});
  EXPECT_LT(Offset(), 600);
  Advance(3);
  EXPECT_FLOAT_EQ(Offset(), 1500);

  // The handle has 500 - 125 = 375 of travel, so moving it up by 125 goes back a third of 1500, to
  // 1000. The normalized position counts from the bottom.
  mouse.Drag({390, 10}, {390, 135});
  EXPECT_NEAR(Offset(), 1000, 0.01);
  EXPECT_NEAR(view->NormalizedPosition(1), 1 / 3., 1e-4);

  // Content shorter than the view has nothing to scroll: the offset returns to 0, the bar hides
  // and the viewport takes back its width.
  view->content->SetSizeDelta({0, 300});
  Frames(2);
  EXPECT_EQ(Offset(), 0);
  EXPECT_FALSE(view->GetScrollbar(1)->IsActiveAndEnabled());
  EXPECT_EQ(OnScreen("View/Port"), (Rect{0, 0, 400, 500}));
}

}  // namespace
}  // namespace quorlen
