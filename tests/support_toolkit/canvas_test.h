#pragma once

#include "platform/toolkit/rect_transform.h"
#include "support_render/drawing_test.h"
#include "support_toolkit/pointer.h"

namespace quorlen {

// A test on an overlay canvas with an event system, on a black screen of 800 by 600, a pixel to a unit. Scripts know
// the canvas as `canvas`, and `find(path, type)` gives them a component below it.
class CanvasTest : public GameTest {
 protected:
  static constexpr Color32 kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

  void SetUp() override {
    Screen::SetSize(800, 600);
    canvas = Spawn(R"({"name": "Canvas", "components": {"Canvas": {}, "GraphicRaycaster": {}, "EventSystem": {}}})");
    canvas->SetName("Canvas");
    Frames();
    Lua(R"(canvas = Client.SceneObject.Find("Canvas")
           function find(path, type) return canvas.transform:Find(path):GetComponent(Client[type]) end)");
  }

  // An object that covers `place` in its parent, the canvas unless named, with these further components.
  SceneObject& Add(const std::string& name, Rect place, std::string_view components, std::string_view parent = ".",
                   std::string_view children = "") {
    const Ref<SceneObject> object =
        Spawn(fmt::format(R"({{"name": "{}", "children": [{}], "components": {{"RectTransform": {{"anchorMin": [0, 0],
                        "anchorMax": [0, 0], "offsetMin": [{}, {}], "offsetMax": [{}, {}]}}{}{}}}}})",
                          name, children, place.x, place.y, place.Max().x, place.Max().y, components.empty() ? "" : ",",
                          components),
              canvas->GetTransform().Find(parent));
    object->SetName(name);
    return *object;
  }

  template <class T>
  T& Get(std::string_view path) {
    const Ref<Transform> found = canvas->GetTransform().Find(path);
    return *found->GetComponent<T>();
  }
  Rect OnScreen(std::string_view path) {
    const auto corners = Get<RectTransform>(path).WorldCorners();
    return RectBetween(glm::round(Vector2(corners[0])), glm::round(Vector2(corners[2])));
  }
  // The next frame. The first call opens the display.
  Bitmap Picture() {
    if (!Display::IsOpen()) Display::Open(true);
    Frames();
    return Display::Capture();
  }

  Ref<SceneObject> canvas;
  Mouse mouse{*this};
};

inline void PrintTo(const Rect& r, std::ostream* out) {
  *out << fmt::format("({}, {}, {}, {})", r.x, r.y, r.width, r.height);
}

}  // namespace quorlen
