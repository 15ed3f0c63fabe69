/*
 * Describes the toolkit's components, enums and event data to the reflection system, under names
 * that start with "Engine.". Each description pairs names with members, getters and setters, or
 * functions, so that they can be reached by name. One static object at the end passes in a
 * function that runs the six Describe functions in turn. Their order puts a base described here
 * ahead of the types that derive from it, also where the two stand in different functions.
 */
#include "platform/reflect/type.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/canvas_group.h"
#include "platform/toolkit/event_system.h"
#include "platform/toolkit/image.h"
#include "platform/toolkit/link_text.h"
#include "platform/toolkit/mask.h"
#include "platform/toolkit/scroll_view.h"
#include "platform/toolkit/text.h"
#include "platform/toolkit/toggle.h"
#include "platform/toolkit/ui_tweens.h"

namespace quorlen {

// A member of the class because the three colours are private and have no accessors; the functions
// below could not name them. They are bound as plain data, so a newly assigned colour shows when
// UpdateTint next runs, whereas interactable and targetGraphic have setters that call it at once.
void Selectable::Describe(Type<Selectable>& type) {
  type.Field<&Selectable::Interactable, &Selectable::SetInteractable>("interactable")
      .Field<&Selectable::TargetGraphic, &Selectable::SetTargetGraphic>("targetGraphic")
      .Field<&Selectable::_highlightedColor>("highlightedColor")
      .Field<&Selectable::_pressedColor>("pressedColor")
      .Field<&Selectable::_disabledColor>("disabledColor")
      .Method<&Selectable::IsInteractable>("IsInteractable")
      .Method<&Selectable::Select>("Select");
}

namespace {

// The description of a `LayoutBehaviour`, whose settings ask for a new layout when they are assigned.
template <class T>
class LayoutType {
 public:
  // Not explicit, and T is deduced from the argument, so that a description can be wrapped without
  // naming its class again.
  LayoutType(Type<T> type) : _type(type) {}

  // Binds a data member together with a setter that marks the layout. It returns the wrapper and
  // not the Type, so the next call in the chain can be Setting again.
  template <auto field>
  LayoutType& Setting(std::string_view name) {
    // Get and Set are instantiated for each member, so the member is part of the function itself
    // and nothing has to be stored for it. The word template is needed because the type of _type
    // depends on T.
    _type.template Field<&Get<field>, &Set<field>>(name);
    return *this;
  }

 private:
  // The plain auto return type drops the reference, so a reader gets a copy and cannot change the
  // member without going through Set.
  template <auto field>
  static auto Get(T& self) {
    return self.*field;
  }
  // Applied to an lvalue, the member expression has a reference type. Decay turns that into the
  // value type: for a float such as horizontalScrollbarSpacing, float& becomes float.
  template <auto field>
  static void Set(T& self, std::decay_t<decltype(std::declval<T&>().*field)> value) {
    self.*field = value;
    // Comes after the assignment, so that whatever it sets off finds the new value. It runs even
    // when the value is the same as before.
    self.SetDirty();
  }

  // Held by value, since the constructor's argument is often the temporary that Add returned.
  Type<T> _type;
};

// Adapts the view's methods that take an axis to a description, which wants a getter and a setter
// with no extra argument. The axis becomes part of the type: ScrollAxis<1>::SetPosition(view,
// 0.5f) calls view.SetNormalizedPosition(1, 0.5f).
template <int axis>
struct ScrollAxis {
  static Ref<Scrollbar> Bar(ScrollView& view) { return view.GetScrollbar(axis); }
  static void SetBar(ScrollView& view, Ref<Scrollbar> bar) { view.SetScrollbar(axis, bar); }
  static float Position(ScrollView& view) { return view.NormalizedPosition(axis); }
  static void SetPosition(ScrollView& view, float position) { view.SetNormalizedPosition(axis, position); }
};

// Several of the RectTransform's fields overlap, so their order counts: when they are assigned
// from first to last, the size and position written at the end decide the outcome. Insert a new
// field with that in mind. The two tweens are free functions that take the transform first, which
// lets them be listed as its methods.
void DescribeCanvases(Types& types) {
  // The offsets come before what they are worked out from, so that a copy ends up exact.
  types.Add<RectTransform, Transform>("Engine.RectTransform")
      .Field<&RectTransform::AnchorMin, &RectTransform::SetAnchorMin>("anchorMin")
      .Field<&RectTransform::AnchorMax, &RectTransform::SetAnchorMax>("anchorMax")
      .Field<&RectTransform::Pivot, &RectTransform::SetPivot>("pivot")
      .Field<&RectTransform::OffsetMin, &RectTransform::SetOffsetMin>("offsetMin")
      .Field<&RectTransform::OffsetMax, &RectTransform::SetOffsetMax>("offsetMax")
      .Field<&RectTransform::SizeDelta, &RectTransform::SetSizeDelta>("sizeDelta")
      .Field<&RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition>("anchoredPosition")
      .Property<&RectTransform::AnchoredPosition3D, &RectTransform::SetAnchoredPosition3D>("anchoredPosition3D")
      .Property<&RectTransform::GetRect>("rect")
      .Method<&RectTransform::Stretch>("Stretch")
      .Method<&RectTransform::WorldCorners>("GetWorldCorners")
      .Method<&RectTransform::ScreenToLocal>("ScreenToLocal")
      .Method<&RectTransform::ContainsScreenPoint>("ContainsScreenPoint")
      .Method<&TweenAnchoredPosition>("TweenAnchoredPosition")
      .Method<&TweenAnchoredPosition3D>("TweenAnchoredPosition3D");
  // Has to be known before the components below that name it as their base. Its rectTransform has
  // a getter alone, so it cannot be assigned.
  types.Add<UIBehaviour, Behaviour>("Engine.UIBehaviour").Property<&UIBehaviour::GetRectTransform>("rectTransform");

  using enum Canvas::RenderMode;
  // Names are paired with enumerators by hand, so a new enumerator has no name here until it is
  // added to the list. The using declaration holds to the end of the function; a second enum
  // brought in the same way must not share an enumerator name with it.
  types.AddEnum<Canvas::RenderMode>(
      "Engine.RenderMode", {{"ScreenSpaceOverlay", ScreenSpaceOverlay}, {"ScreenSpaceCamera", ScreenSpaceCamera}});
  // The render mode, camera, plane distance and sorting order are bound as plain data, so
  // assigning them calls no method of the canvas. The sorting override and the layer name pass
  // through setters.
  types.Add<Canvas, UIBehaviour>("Engine.Canvas")
      .Field<&Canvas::renderMode>("renderMode")
      .Field<&Canvas::worldCamera>("worldCamera")
      .Field<&Canvas::planeDistance>("planeDistance")
      .Field<&Canvas::OverridesSorting, &Canvas::SetOverrideSorting>("overrideSorting")
      .Field<&Canvas::SortingLayerName, &Canvas::SetSortingLayerName>("sortingLayerName")
      .Field<&Canvas::sortingOrder>("sortingOrder")
      .Property<&Canvas::Root>("rootCanvas")
      .Property<&Canvas::ScaleFactor>("scaleFactor")
      .Method<&Canvas::ForceUpdateCanvases>("ForceUpdateCanvases");

  using enum CanvasScaler::ScreenMatchMode;
  types.AddEnum<CanvasScaler::ScreenMatchMode>(
      "Engine.ScreenMatchMode", {{"MatchWidthOrHeight", MatchWidthOrHeight}, {"Expand", Expand}, {"Shrink", Shrink}});
  types.Add<CanvasScaler, UIBehaviour>("Engine.CanvasScaler")
      .Field<&CanvasScaler::referenceResolution>("referenceResolution")
      .Field<&CanvasScaler::screenMatchMode>("screenMatchMode")
      .Field<&CanvasScaler::matchWidthOrHeight>("matchWidthOrHeight");
  // TweenAlpha has one form for groups and one for graphics, so its bare address would be
  // ambiguous. Overload picks the form by its signature.
  types.Add<CanvasGroup, UIBehaviour>("Engine.CanvasGroup")
      .Field<&CanvasGroup::Alpha, &CanvasGroup::SetAlpha>("alpha")
      .Field<&CanvasGroup::Interactable, &CanvasGroup::SetInteractable>("interactable")
      .Field<&CanvasGroup::BlocksRaycasts, &CanvasGroup::SetBlocksRaycasts>("blocksRaycasts")
      .Method<Overload<Tween&(CanvasGroup&, float, float)>(&TweenAlpha)>("TweenAlpha");
  // The registered name is a string of its own and need not match the C++ one: showMaskGraphic
  // here stands for ShowsMaskGraphic. Renaming a method leaves such names as they are; changing
  // the string breaks whoever looks it up.
  types.Add<Mask, UIBehaviour>("Engine.Mask")
      .Field<&Mask::ShowsMaskGraphic, &Mask::SetShowsMaskGraphic>("showMaskGraphic");
}

void DescribeGraphics(Types& types) {
  // MainTexture is virtual, so the property gives what the actual class returns, for a label the
  // font's atlas. It has no setter at this level.
  types.Add<Graphic, UIBehaviour>("Engine.Graphic")
      .Field<&Graphic::GetColor, &Graphic::SetColor>("color")
      .Field<&Graphic::GetMaterial, &Graphic::SetMaterial>("material")
      .Field<&Graphic::raycastTarget>("raycastTarget")
      .Property<&Graphic::MainTexture>("mainTexture")
      .Property<&Graphic::GetCanvas>("canvas")
      .Method<&Graphic::SetVerticesDirty>("SetVerticesDirty")
      .Method<&TweenColor>("TweenColor")
      .Method<Overload<Tween&(Graphic&, float, float)>(&TweenAlpha)>("TweenAlpha");
  // Lists nothing of its own; the entry makes the type known by name.
  types.Add<MeshEffect, UIBehaviour>("Engine.MeshEffect");

  types.AddEnum<Image::Kind>("Engine.ImageType", {{"Simple", Image::Kind::Simple}, {"Sliced", Image::Kind::Sliced}});
  types.Add<Image, Graphic>("Engine.Image")
      .Field<&Image::GetSprite, &Image::SetSprite>("sprite")
      .Field<&Image::GetKind, &Image::SetKind>("type")
      .Property<&Image::OverrideSprite, &Image::SetOverrideSprite>("overrideSprite")
      .Method<&Image::SetNativeSize>("SetNativeSize");
  // Here the texture that Graphic offers for reading gets a setter, and a second name.
  types.Add<RawImage, Graphic>("Engine.RawImage")
      .Field<&RawImage::MainTexture, &RawImage::SetTexture>("texture")
      .Field<&RawImage::UvRect, &RawImage::SetUvRect>("uvRect");

  // Both overflow enums have an enumerator called Overflow. Two using enum declarations in one
  // function would clash over it, so the names are written out in full.
  types.AddEnum<Text::HorizontalOverflow>(
      "Engine.HorizontalOverflow",
      {{"Wrap", Text::HorizontalOverflow::Wrap}, {"Overflow", Text::HorizontalOverflow::Overflow}});
  types.AddEnum<Text::VerticalOverflow>("Engine.VerticalOverflow", {{"Truncate", Text::VerticalOverflow::Truncate},
                                                                    {"Overflow", Text::VerticalOverflow::Overflow}});
  // The settings are bound to their setters, so a value assigned by name takes the same path
  // through SetContent or SetLook as one set from C++. The two preferred sizes are not stored:
  // each read breaks the whole text again, which makes them costly to read in a loop.
  types.Add<Text, Graphic>("Engine.Text")
      .Field<&Text::GetText, &Text::SetText>("text")
      .Field<&Text::GetFont, &Text::SetFont>("font")
      .Field<&Text::FontSize, &Text::SetFontSize>("fontSize")
      .Field<&Text::GetFontStyle, &Text::SetFontStyle>("fontStyle")
      .Field<&Text::LineSpacing, &Text::SetLineSpacing>("lineSpacing")
      .Field<&Text::SupportsRichText, &Text::SetSupportsRichText>("supportRichText")
      .Field<&Text::GetAlignment, &Text::SetAlignment>("alignment")
      .Field<&Text::GetHorizontalOverflow, &Text::SetHorizontalOverflow>("horizontalOverflow")
      .Field<&Text::GetVerticalOverflow, &Text::SetVerticalOverflow>("verticalOverflow")
      .Field<&Text::BestFit, &Text::SetBestFit>("bestFit")
      .Field<&Text::BestFitMinSize, &Text::SetBestFitMinSize>("bestFitMinSize")
      .Field<&Text::BestFitMaxSize, &Text::SetBestFitMaxSize>("bestFitMaxSize")
      .Property<&Text::PreferredWidth>("preferredWidth")
      .Property<&Text::PreferredHeight>("preferredHeight");
  // The inherited text settings are not repeated here. The event is bound as a member without a
  // setter.
  types.Add<LinkText, Text>("Engine.LinkText")
      .Field<&LinkText::LinkColor, &LinkText::SetLinkColor>("linkColor")
      .Property<&LinkText::onLinkClick>("onLinkClick");
}

// Data members whose change calls for a new layout are listed with Setting, which adds the call to
// SetDirty. Listed with Field, they would change without the layout hearing of it.
void DescribeLayout(Types& types) {
  using enum Alignment;
  types.AddEnum<Alignment>("Engine.Alignment", {{"UpperLeft", UpperLeft},
                                                {"UpperCenter", UpperCenter},
                                                {"UpperRight", UpperRight},
                                                {"MiddleLeft", MiddleLeft},
                                                {"MiddleCenter", MiddleCenter},
                                                {"MiddleRight", MiddleRight},
                                                {"LowerLeft", LowerLeft},
                                                {"LowerCenter", LowerCenter},
                                                {"LowerRight", LowerRight}});
  types.Add<Layout>("Engine.Layout").Method<&Layout::MarkDirty>("MarkDirty").Method<&Layout::RebuildNow>("RebuildNow");
  // Base of the layout components below and also of ScrollView, which is why this function has to
  // run before DescribeScrolling.
  types.Add<LayoutBehaviour, UIBehaviour>("Engine.LayoutBehaviour");
  // Each assignment marks the layout by itself, so filling in all seven settings calls SetDirty
  // seven times.
  LayoutType(types.Add<LayoutElement, LayoutBehaviour>("Engine.LayoutElement"))
      .Setting<&LayoutElement::minWidth>("minWidth")
      .Setting<&LayoutElement::preferredWidth>("preferredWidth")
      .Setting<&LayoutElement::flexibleWidth>("flexibleWidth")
      .Setting<&LayoutElement::minHeight>("minHeight")
      .Setting<&LayoutElement::preferredHeight>("preferredHeight")
      .Setting<&LayoutElement::flexibleHeight>("flexibleHeight")
      .Setting<&LayoutElement::ignoreLayout>("ignoreLayout");

  using enum ContentSizeFitter::FitMode;
  types.AddEnum<ContentSizeFitter::FitMode>(
      "Engine.FitMode", {{"Unconstrained", Unconstrained}, {"MinSize", MinSize}, {"PreferredSize", PreferredSize}});
  LayoutType(types.Add<ContentSizeFitter, LayoutBehaviour>("Engine.ContentSizeFitter"))
      .Setting<&ContentSizeFitter::horizontalFit>("horizontalFit")
      .Setting<&ContentSizeFitter::verticalFit>("verticalFit");

  // Padding and alignment are given once, here, for the line and grid groups that name this type
  // as their base.
  LayoutType(types.Add<LayoutGroup, LayoutBehaviour>("Engine.LayoutGroup"))
      .Setting<&LayoutGroup::padding>("padding")
      .Setting<&LayoutGroup::childAlignment>("childAlignment");
  LayoutType(types.Add<LineLayoutGroup, LayoutGroup>("Engine.LineLayoutGroup"))
      .Setting<&LineLayoutGroup::spacing>("spacing")
      .Setting<&LineLayoutGroup::childControlWidth>("childControlWidth")
      .Setting<&LineLayoutGroup::childControlHeight>("childControlHeight")
      .Setting<&LineLayoutGroup::childForceExpandWidth>("childForceExpandWidth")
      .Setting<&LineLayoutGroup::childForceExpandHeight>("childForceExpandHeight");
  // This type and the next add no settings; what they offer is on LineLayoutGroup and its bases.
  types.Add<HorizontalLayoutGroup, LineLayoutGroup>("Engine.HorizontalLayoutGroup");
  types.Add<VerticalLayoutGroup, LineLayoutGroup>("Engine.VerticalLayoutGroup");

  using enum GridLayoutGroup::Constraint;
  types.AddEnum<GridLayoutGroup::Constraint>(
      "Engine.GridConstraint",
      {{"Flexible", Flexible}, {"FixedColumnCount", FixedColumnCount}, {"FixedRowCount", FixedRowCount}});
  // The grid derives from LayoutGroup and not from LineLayoutGroup, so its spacing is a member of
  // its own and has to be listed again.
  LayoutType(types.Add<GridLayoutGroup, LayoutGroup>("Engine.GridLayoutGroup"))
      .Setting<&GridLayoutGroup::cellSize>("cellSize")
      .Setting<&GridLayoutGroup::spacing>("spacing")
      .Setting<&GridLayoutGroup::constraint>("constraint")
      .Setting<&GridLayoutGroup::constraintCount>("constraintCount");
}

void DescribeControls(Types& types) {
  // Its members are listed in Selectable::Describe, at the top, and not here.
  types.Add<Selectable, UIBehaviour>("Engine.Selectable");
  // Described ahead of the button, whose clickMessages are made of it.
  types.Add<Button::Message>("Engine.ButtonMessage")
      .Saved<&Button::Message::target>("target")
      .Saved<&Button::Message::message>("message")
      .Saved<&Button::Message::argument>("argument");
  // One name stands for two members. The Saved entry is bound to clickMessages, the Property to
  // the onClick event, so a change to one of the entries does not carry over to the other.
  types.Add<Button, Selectable>("Engine.Button")
      .Property<&Button::onClick>("onClick")
      .Saved<&Button::clickMessages>("onClick");
  // Assigning isOn goes through SetIsOn and so raises onValueChanged when the state differs; the
  // method without notification is there for callers that must not set that off. The name graphic
  // means the check mark, while the graphic that is tinted on hover and press is the inherited
  // targetGraphic.
  types.Add<Toggle, Selectable>("Engine.Toggle")
      .Field<&Toggle::IsOn, &Toggle::SetIsOn>("isOn")
      .Field<&Toggle::CheckMark, &Toggle::SetCheckMark>("graphic")
      .Property<&Toggle::onValueChanged>("onValueChanged")
      .Method<&Toggle::SetIsOnWithoutNotify>("SetIsOnWithoutNotify");

  using enum TrackDirection;
  // The order in this list is free, but the order in the enum is not: TrackControl takes odd
  // values as reversed, and those from BottomToTop on as vertical.
  types.AddEnum<TrackDirection>("Engine.TrackDirection", {{"LeftToRight", LeftToRight},
                                                          {"RightToLeft", RightToLeft},
                                                          {"BottomToTop", BottomToTop},
                                                          {"TopToBottom", TopToBottom}});
  // The value is listed twice. The Property writes through SetValue and can raise the event. The
  // Saved entry writes without notifying, and while the control is detached it keeps the number as
  // given: a 50 that arrives while the maximum is still 1 reads as 1, then as 50 once the maximum
  // is 100.
  types.Add<TrackControl, Selectable>("Engine.TrackControl")
      .Saved<&TrackControl::GetValue, &TrackControl::SetValueWithoutNotify>("value")
      .Property<&TrackControl::GetValue, &TrackControl::SetValue>("value")
      .Field<&TrackControl::Direction, &TrackControl::SetDirection>("direction")
      .Field<&TrackControl::HandleRect, &TrackControl::SetHandleRect>("handleRect")
      .Property<&TrackControl::onValueChanged>("onValueChanged")
      .Method<&TrackControl::SetValueWithoutNotify>("SetValueWithoutNotify");
  // The normalized value is worked out from the value and the range. Between 10 and 20, assigning
  // 0.25 sets 12.5, or 13 with whole numbers. When both bounds are equal it reads as 0.
  types.Add<Slider, TrackControl>("Engine.Slider")
      .Field<&Slider::MinValue, &Slider::SetMinValue>("minValue")
      .Field<&Slider::MaxValue, &Slider::SetMaxValue>("maxValue")
      .Field<&Slider::WholeNumbers, &Slider::SetWholeNumbers>("wholeNumbers")
      .Field<&Slider::FillRect, &Slider::SetFillRect>("fillRect")
      .Property<&Slider::NormalizedValue, &Slider::SetNormalizedValue>("normalizedValue");
  // The value comes with TrackControl. The setter limits the size to 0 to 1, which keeps the
  // handle inside its track.
  types.Add<Scrollbar, TrackControl>("Engine.Scrollbar").Field<&Scrollbar::Size, &Scrollbar::SetSize>("size");
}

void DescribeScrolling(Types& types) {
  using enum ScrollView::MovementType;
  using enum ScrollView::ScrollbarVisibility;
  types.AddEnum<ScrollView::MovementType>("Engine.MovementType",
                                          {{"Unrestricted", Unrestricted}, {"Elastic", Elastic}, {"Clamped", Clamped}});
  types.AddEnum<ScrollView::ScrollbarVisibility>(
      "Engine.ScrollbarVisibility",
      {{"Permanent", Permanent}, {"AutoHide", AutoHide}, {"AutoHideAndExpandViewport", AutoHideAndExpandViewport}});
  // Kept in a variable because its members are listed in two ways, first through LayoutType and
  // then directly.
  Type<ScrollView> view = types.Add<ScrollView, LayoutBehaviour>("Engine.ScrollView");
  // These settings affect how the viewport and scrollbars are laid out, so they mark the layout.
  // The wrapper works on a copy of view, which relies on copies of a Type adding to the same
  // description.
  LayoutType(view)
      .Setting<&ScrollView::viewport>("viewport")
      .Setting<&ScrollView::horizontalScrollbarVisibility>("horizontalScrollbarVisibility")
      .Setting<&ScrollView::verticalScrollbarVisibility>("verticalScrollbarVisibility")
      .Setting<&ScrollView::horizontalScrollbarSpacing>("horizontalScrollbarSpacing")
      .Setting<&ScrollView::verticalScrollbarSpacing>("verticalScrollbarSpacing");
  // The members that steer motion are plain fields: assigning them does not call SetDirty. The
  // scrollbars and the single positions go through ScrollAxis, 0 for horizontal and 1 for
  // vertical, and normalizedPosition covers both axes at once. The drag and wheel handlers are
  // listed as methods, so code that works by name can pass an event on to the view.
  view.Field<&ScrollView::content>("content")
      .Field<&ScrollView::horizontal>("horizontal")
      .Field<&ScrollView::vertical>("vertical")
      .Field<&ScrollView::movementType>("movementType")
      .Field<&ScrollView::elasticity>("elasticity")
      .Field<&ScrollView::rubberScale>("rubberScale")
      .Field<&ScrollView::inertia>("inertia")
      .Field<&ScrollView::decelerationRate>("decelerationRate")
      .Field<&ScrollView::scrollSensitivity>("scrollSensitivity")
      .Field<&ScrollAxis<0>::Bar, &ScrollAxis<0>::SetBar>("horizontalScrollbar")
      .Field<&ScrollAxis<1>::Bar, &ScrollAxis<1>::SetBar>("verticalScrollbar")
      .Property<&ScrollAxis<0>::Position, &ScrollAxis<0>::SetPosition>("horizontalNormalizedPosition")
      .Property<&ScrollAxis<1>::Position, &ScrollAxis<1>::SetPosition>("verticalNormalizedPosition")
      .Property<&ScrollView::NormalizedPoint, &ScrollView::SetNormalizedPoint>("normalizedPosition")
      .Property<&ScrollView::velocity>("velocity")
      .Property<&ScrollView::onValueChanged>("onValueChanged")
      .Method<&ScrollView::StopMovement>("StopMovement")
      .Method<&ScrollView::OnInitializePotentialDrag>("OnInitializePotentialDrag")
      .Method<&ScrollView::OnBeginDrag>("OnBeginDrag")
      .Method<&ScrollView::OnDrag>("OnDrag")
      .Method<&ScrollView::OnEndDrag>("OnEndDrag")
      .Method<&ScrollView::OnScroll>("OnScroll");
  // The class only supplies RangeOf, so there is nothing to list beyond what ScrollView has.
  types.Add<ScrollRect, ScrollView>("Engine.ScrollRect");
}

void DescribeEvents(Types& types) {
  // All entries are read-only and no constructor is listed, so through this description a result
  // can be looked at but not made or altered.
  types.Add<RaycastResult>("Engine.RaycastResult")
      .ReadOnly<&RaycastResult::gameObject>("gameObject")
      .ReadOnly<&RaycastResult::module>("module")
      .ReadOnly<&RaycastResult::distance>("distance")
      .ReadOnly<&RaycastResult::worldPosition>("worldPosition")
      .ReadOnly<&RaycastResult::screenPosition>("screenPosition");
  // This type and the two event types derived from it list an empty constructor, so that an event
  // can be made by name and handed to a handler.
  types.Add<BaseEventData>("Engine.BaseEventData")
      .Constructor<>()
      .ReadOnly<&BaseEventData::used>("used")
      .Method<&BaseEventData::Use>("Use")
      .Method<&BaseEventData::Reset>("Reset");
  // Written out in full because PointerButton, further down, also has a Left and a Right.
  types.AddEnum<MoveDirection>("Engine.MoveDirection", {{"Left", MoveDirection::Left},
                                                        {"Up", MoveDirection::Up},
                                                        {"Right", MoveDirection::Right},
                                                        {"Down", MoveDirection::Down},
                                                        {"None", MoveDirection::None}});
  // The vector and the direction are separate fields, and setting one does not set the other.
  // TrackControl::OnMove reads the vector alone, so an event made by hand needs that to move a
  // slider.
  types.Add<AxisEventData, BaseEventData>("Engine.AxisEventData")
      .Constructor<>()
      .Property<&AxisEventData::moveVector>("moveVector")
      .Property<&AxisEventData::moveDir>("moveDir");
  // Controls built on Selectable accept presses from Left alone.
  types.AddEnum<PointerButton>(
      "Engine.PointerButton",
      {{"Left", PointerButton::Left}, {"Right", PointerButton::Right}, {"Middle", PointerButton::Middle}});
  // What describes the pointer can be assigned, while the drag state and the objects under,
  // pressed or dragged by the pointer can only be read. The two raycast results go through lambdas
  // that return by value, so the reader gets a copy, and changing it leaves the event as it was.
  types.Add<PointerEventData, BaseEventData>("Engine.PointerEventData")
      .Constructor<>()
      .Property<&PointerEventData::pointerId>("pointerId")
      .Property<&PointerEventData::button>("button")
      .Property<&PointerEventData::position>("position")
      .Property<&PointerEventData::delta>("delta")
      .Property<&PointerEventData::pressPosition>("pressPosition")
      .Property<&PointerEventData::scrollDelta>("scrollDelta")
      .Property<&PointerEventData::eligibleForClick>("eligibleForClick")
      .ReadOnly<&PointerEventData::dragging>("dragging")
      .ReadOnly<&PointerEventData::pointerEnter>("pointerEnter")
      .ReadOnly<&PointerEventData::pointerPress>("pointerPress")
      .ReadOnly<&PointerEventData::pointerDrag>("pointerDrag")
      .Property<[](PointerEventData& data) { return data.pointerCurrentRaycast; }>("pointerCurrentRaycast")
      .Property<[](PointerEventData& data) { return data.pointerPressRaycast; }>("pointerPressRaycast")
      .Property<&PointerEventData::PressEventCamera>("pressEventCamera");

  types.Add<BaseRaycaster, Behaviour>("Engine.BaseRaycaster").Property<&BaseRaycaster::EventCamera>("eventCamera");
  types.Add<GraphicRaycaster, BaseRaycaster>("Engine.GraphicRaycaster");
  // Current is static, so it is the same whichever instance it is read through. Assigning selected
  // calls SetSelected, the same route that Selectable::Select takes. Defaults supplies the
  // argument when IsPointerOverGameObject is called without one.
  types.Add<EventSystem, Behaviour>("Engine.EventSystem")
      .Field<&EventSystem::pixelDragThreshold>("pixelDragThreshold")
      .Property<&EventSystem::Current>("current")
      .Property<&EventSystem::Selected, &EventSystem::SetSelected>("selected")
      .Method<&EventSystem::RaycastAll>("RaycastAll")
      .Method<&EventSystem::IsPointerOverGameObject>("IsPointerOverGameObject", Defaults(-1));
}

// Constructed during static initialization, which hands the function over without a call from
// elsewhere. A new Describe function takes effect once it is called here, after those that add the
// bases it names.
const TypeModule kTypes([](Types& types) {
  DescribeCanvases(types);
  DescribeGraphics(types);
  DescribeLayout(types);
  DescribeControls(types);
  DescribeScrolling(types);
  DescribeEvents(types);
});

}  // namespace
}  // namespace quorlen
