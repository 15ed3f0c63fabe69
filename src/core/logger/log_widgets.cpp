#include "core/logger/log_widgets.h"

#include "platform/toolkit/button.h"
#include "platform/toolkit/image.h"
#include "platform/toolkit/mask.h"
#include "platform/toolkit/toggle.h"

namespace quorlen::log_widgets {
namespace {

constexpr Color kControl{0.27f, 0.29f, 0.34f}, kWell{0.05f, 0.06f, 0.08f}, kMark{0.55f, 0.75f, 1};
constexpr float kBarWidth = 16, kShortestHandle = 28;

Ref<Scrollbar> AddScrollbar(RectTransform& view) {
  RectTransform& bar = AddPanel(view, "Scrollbar", {0.13f, 0.14f, 0.17f});
  bar.Anchor({1, 0}, {1, 1}, {-kBarWidth, 0}, {0, 0});
  RectTransform& track = AddRect(bar, "Track");
  track.SetSizeDelta({0, -kShortestHandle});
  RectTransform& handle = AddPanel(track, "Handle", kControl);
  handle.SetSizeDelta({0, kShortestHandle});

  const Ref<Scrollbar> scrollbar = bar.Owner().AddComponent<Scrollbar>();
  scrollbar->SetDirection(TrackDirection::BottomToTop);
  scrollbar->SetHandleRect(handle);
  scrollbar->SetTargetGraphic(handle.GetComponent<Image>());
  return scrollbar;
}

}  // namespace

RectTransform& AddRect(Transform& parent, std::string name) {
  RectTransform& rect = *SceneObject::Create(std::move(name), &parent)->AddComponent<RectTransform>();
  rect.Stretch();
  return rect;
}

RectTransform& AddPanel(Transform& parent, std::string name, Color color) {
  RectTransform& rect = AddRect(parent, std::move(name));
  rect.Owner().AddComponent<Image>()->SetColor(color);
  return rect;
}

Text& MakeLabel(RectTransform& rect, const std::string& text, Alignment alignment) {
  Text& label = *rect.Owner().AddComponent<Text>();
  label.SetText(text);
  label.SetFontSize(16);
  label.SetColor(kWhite);
  label.SetAlignment(alignment);
  label.SetHorizontalOverflow(Text::HorizontalOverflow::Overflow);
  return label;
}

RectTransform& AddButton(Transform& parent, const std::string& caption, const Action& clicked) {
  RectTransform& rect = AddPanel(parent, caption, kControl);
  MakeLabel(AddRect(rect, "Caption"), caption, Alignment::MiddleCenter);
  rect.Owner().AddComponent<Button>()->onClick.Add(clicked);
  return rect;
}

RectTransform& AddToggle(Transform& parent, const std::string& caption, const Callback<void(bool)>& changed) {
  RectTransform& rect = AddRect(parent, caption);
  RectTransform& box = AddPanel(rect, "Box", kControl);
  box.Anchor({0, 0.5f}, {0, 0.5f}, {6, -9}, {24, 9});
  RectTransform& mark = AddPanel(box, "Mark", kMark);
  mark.SetSizeDelta(Vector2(-8));
  MakeLabel(AddRect(rect, "Caption"), caption, Alignment::MiddleLeft).GetRectTransform().SetOffsetMin({30, 0});

  Toggle& toggle = *rect.Owner().AddComponent<Toggle>();
  toggle.SetTargetGraphic(box.GetComponent<Image>());
  toggle.SetCheckMark(mark.GetComponent<Image>());
  toggle.SetIsOn(true);
  toggle.onValueChanged.Add(changed);
  return rect;
}

ScrollRect& AddScrollView(Transform& parent, std::string name) {
  RectTransform& rect = AddRect(parent, std::move(name));
  RectTransform& viewport = AddPanel(rect, "Viewport", kWell);
  viewport.SetOffsetMax({-kBarWidth, 0});
  viewport.Owner().AddComponent<Mask>();
  RectTransform& content = AddRect(viewport, "Content");
  content.SetPivot({0, 1});
  content.Anchor({0, 1}, {1, 1}, {6, 0}, {-6, 0});

  ScrollRect& view = *rect.Owner().AddComponent<ScrollRect>();
  view.viewport = viewport;
  view.content = content;
  view.horizontal = false;
  view.movementType = ScrollView::MovementType::Clamped;
  view.scrollSensitivity = 72;
  view.SetScrollbar(1, AddScrollbar(rect));
  return view;
}

}  // namespace quorlen::log_widgets
