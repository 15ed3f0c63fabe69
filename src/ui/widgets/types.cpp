/*
 * Registers the widget classes with the reflection system, under the names and signatures that
 * scripts use. One `TypeModule` constant at the end runs four functions over the same `Types`
 * registry, each for a group of related widgets. Within a group, a base or a type that others
 * refer to is added before its dependents. Where a C++ member does not fit a script call as it
 * stands, a lambda or a small free function adapts it, and a method name that appears twice on a
 * type has two parameter lists.
 */
#include "platform/reflect/type.h"
#include "ui/widgets/change_ray_cast.h"
#include "ui/widgets/dynamic_infinity_list_render.h"
#include "ui/widgets/guides.h"
#include "ui/widgets/out_line_gradient.h"
#include "ui/widgets/recycle_view.h"
#include "ui/widgets/through_ui.h"

namespace quorlen {
namespace {

// As a `Value`, which can stand for an object that has been destroyed.
template <UIEventKind kind>
bool Execute(const Value& self, PointerEventData& data) {
  // `ThroughUI::Execute` returns false for an empty reference, so a script that holds a destroyed
  // object gets false here and no event is sent. For a live object, `data` is reset first, which
  // lets a script use one event object for several calls.
  return ThroughUI::Execute(self.IfObject<SceneObject>(), kind, data);
}

// The getter behind five layout sizes of `RecycleView`. A negative size is the layout convention
// for an element that states none, so these properties leave the decision to others; 0 would be a
// real size.
float Unstated(RecycleView&) { return -1; }
// The body of the layout callbacks for which the view has no work. A script can call them by name,
// and nothing changes.
void Nothing(RecycleView&) {}

// Registers the pooled grid list, its items and the components that sit on them.
// `IDynamicInfinityItem` comes before `DynamicUILittleElement`, which names it as a base.
void DescribeGridList(Types& types) {
  types.AddEnum<ScrollDirection>("DynamicInfinity.ScrollDirection", {{"Horizontal", ScrollDirection::Horizontal},
                                                                     {"Vertical", ScrollDirection::Vertical}});
  // `Overlaps` accepts another `DynamicRect` or a bare rectangle. The lambda unwraps the first to
  // its `rect` and calls the same C++ method, so the two forms cannot disagree. `ToString` is
  // bound again as `__tostring`, the metamethod that Lua's `tostring` looks up.
  types.Add<DynamicRect>("DynamicInfinity.DynamicRect")
      .Constructor<float, float, float, float>()
      .Property<&DynamicRect::rect>("Rect")
      .Method<[](const DynamicRect& self, const DynamicRect& other) { return self.Overlaps(other.rect); }>("Overlaps")
      .Method<&DynamicRect::Overlaps>("Overlaps")
      .Method<&DynamicRect::ToString>("ToString")
      .Method<&DynamicRect::ToString>("__tostring");
  types.Add<IDynamicInfinityItem>("DynamicInfinity.IDynamicInfinityItem")
      .Method<&IDynamicInfinityItem::OnIndexChange>("OnIndexChange");

  using Item = DynamicInfinityItem;
  // The default of `isOn` has two sources: the method takes it from `Defaults(true)`, while the
  // message calls `Select()` and takes the one in the C++ declaration, because a member pointer
  // carries no default arguments. Change both together, or the message and the plain call will
  // differ.
  types.Add<Item, UIBehaviour>("DynamicInfinity.DynamicInfinityItem")
      .Property<&Item::_count>("_count")
      .Property<&Item::a>("a")
      .Doc("Free for scripts.")
      .Property<&Item::Id>("Id")
      .Doc("The item's number within its list's pool, from 1.")
      .Property<&Item::Index>("Index")
      .Doc("The entry that it shows, from 0, or -1 while it shows none.")
      .Property<&Item::DRect>("DRect")
      .Property<&Item::OnSelectHandler>("OnSelectHandler")
      .Property<&Item::OnUpdateDataHandler>("OnUpdateDataHandler")
      .Method<&Item::SetData>("SetData")
      .Doc("Binds it to entry `index` and switches it on.", {"index"})
      .Method<&Item::Select>("Select", Defaults(true))
      .Doc("Calls the list's `onSelect` with its entry, where `isOn` is true; the message \"Select\" does the same.",
           {"isOn"})
      .Message<[](Item& item) { item.Select(); }>("Select");
  types.Add<DynamicUILittleElement, Behaviour, IDynamicInfinityItem>("DynamicInfinity.DynamicUILittleElement")
      .Field<&DynamicUILittleElement::_rawKey>("_rawKey")
      .Field<&DynamicUILittleElement::_target>("_target");
  // The chain inside the call yields the type being described, so `DescribeFunctionNames` receives
  // it with its own field already added and puts further members on the same type.
  DescribeFunctionNames(types
                            .Add<LuaMousePointClickHandlerInfinity, PointerEvents, ILuaInitHandler>(
                                "UI.LuaMousePointClickHandlerInfinity")
                            .Field<&LuaMousePointClickHandlerInfinity::dynamicInfinityItem>("dynamicInfinityItem"));

  using List = DynamicInfinityListRender;
  types.Add<List, UIBehaviour>("DynamicInfinity.DynamicInfinityListRender")
      .About(
          "A list on the content of a `ScrollRect`, two levels below it, that shows many entries with a pool of "
          "copies of one item, placed by their bottom left corners.")
      .Field<&List::ScrollDir>("ScrollDir")
      .Doc("The axis that it scrolls along; vertical by default.")
      .Field<&List::CellSize>("CellSize")
      .Doc("The size of each item.")
      .Field<&List::SpacingSize>("SpacingSize")
      .Doc("The gap after each item, across and along.")
      .Field<&List::ColumnCount>("ColumnCount")
      .Doc("How many items stand side by side across the scrolling axis; 1 by default.")
      .Field<&List::RenderGO>("RenderGO")
      .Doc(
          "The item that the pool copies, an object with a `DynamicInfinityItem`. It is not hidden: a template marks "
          "it \"active\": false.")
      .Property<&List::Items>("Items")
      .Doc("The pooled items, shown or not.")
      .Property<&List::AllItemCount>("AllItemCount")
      .Doc("The number of entries that `SetDataCount` gave.")
      .Method<&List::InitRendererList>("InitRendererList")
      .Doc(
          "Builds the pool for the view's present size on its first call. `onUpdate(index, item)` binds an item to "
          "entry `index`, from 0; `onSelect(index, item)` runs when an item gets the message \"Select\"; "
          "`onCreate(id, item)` runs for each pooled item. A later call replaces the handlers and runs `onCreate` "
          "again.",
          {"onSelect", "onUpdate", "onCreate"})
      .Method<&List::SetDataCount>("SetDataCount")
      .Doc("Sizes the content for `count` entries and frees every item; the next `UpdateRender` shows them.", {"count"})
      .Method<&List::RefreshDataProvider>("RefreshDataProvider")
      .Doc("`SetDataCount` with the present count: binds every shown entry again at the next `UpdateRender`.")
      .Method<&List::UpdateRender>("UpdateRender")
      .Doc("Binds the entries that have come into view. Call it whenever the content has moved.")
      .Method<&List::LocateRenderItemAtTarget>("LocateRenderItemAtTarget")
      .Doc("Scrolls, over `seconds`, until line `index`, counted from 1, starts the view.", {"index", "seconds"})
      .Method<&List::SetParticleMask>("SetParticleMask")
      .Doc("Has the viewport's `UIShaderMask`, if it has one, clip the items again.");
}

// Registers the recycling scroll view together with its prefab pool, its data sources and its
// items. `RecycleDataSource` and `RecycleView` are added ahead of the types that derive from them.
void DescribeLoopList(Types& types) {
  types.Add<RecyclePrefabSource>("RecyclePrefabSource")
      .Constructor<>()
      .Field<&RecyclePrefabSource::prefab>("prefab")
      .Field<&RecyclePrefabSource::poolSize>("poolSize")
      .Property<&RecyclePrefabSource::IsInited>("inited")
      .Property<&RecyclePrefabSource::Pool>("pool")
      .Method<&RecyclePrefabSource::GetObject>("GetObject")
      .Method<&RecyclePrefabSource::ReturnObject>("ReturnObject");
  types.Add<RecycleDataSource>("RecycleDataSource").Method<&RecycleDataSource::ProvideData>("ProvideData");
  // No constructor is registered for this source, so a script takes it from `Instance`. The array
  // source below is the opposite case: it is constructed from the list of values that it is to
  // provide.
  types.Add<RecycleIndexSource, RecycleDataSource>("RecycleIndexSource")
      .Property<&RecycleIndexSource::Instance>("Instance");
  types.Add<RecycleArraySource, RecycleDataSource>("RecycleArraySource").Constructor<std::vector<Value>>();
  types.Add<LoopItem, Behaviour>("LoopItem")
      .Property<&LoopItem::ItemIndex>("ItemIndex")
      .Method<&LoopItem::InitChildNodes>("InitChildNodes")
      .Method<&LoopItem::UpdateItem>("UpdateItem");

  using Stage = RecycleView::LayoutStage;
  types.AddEnum<Stage>("LayoutStage",
                       {{"Prelayout", Stage::Prelayout}, {"Layout", Stage::Layout}, {"PostLayout", Stage::PostLayout}});
  // The handle is kept in a variable because the loops further down add members to this same type,
  // one name at a time.
  Type<RecycleView> view = types.Add<RecycleView, ScrollView>("RecycleView");
  // `objectsToFill` can be set, but reading it gives null whatever was assigned. `SetScrollRect`
  // and `SetScrollRectToEnd` have two forms each, because the C++ methods take a pointer to a
  // type: the longer form passes the address of its argument, the shorter one passes null. The two
  // `SetLayout` methods are one `Arrange` call, with 0 for the horizontal axis and 1 for the
  // vertical.
  view.Field<&RecycleView::prefabSource>("prefabSource")
      .Field<&RecycleView::totalCount>("totalCount")
      .Field<&RecycleView::reverseDirection>("reverseDirection")
      .Property<&RecycleView::dataSource>("dataSource")
      .Property<[](RecycleView&) { return nullptr; }, &RecycleView::SetObjectsToFill>("objectsToFill")
      .Method<[](RecycleView& self, int count, const TypeInfo& type) { self.SetScrollRect(count, &type); }>(
          "SetScrollRect")
      .Method<[](RecycleView& self, int count) { self.SetScrollRect(count, nullptr); }>("SetScrollRect")
      .Method<[](RecycleView& self, int count, const TypeInfo& type) { self.SetScrollRectToEnd(count, &type); }>(
          "SetScrollRectToEnd")
      .Method<[](RecycleView& self, int count) { self.SetScrollRectToEnd(count, nullptr); }>("SetScrollRectToEnd")
      .Method<&RecycleView::RefillCells>("RefillCells", Defaults(0))
      .Method<&RecycleView::RefillCellsFromEnd>("RefillCellsFromEnd", Defaults(0))
      .Method<&RecycleView::RefreshCells>("RefreshCells")
      .Method<&RecycleView::ClearCells>("ClearCells")
      .Method<&RecycleView::SrollToCell>("SrollToCell")
      .Property<&RecycleView::flexibleWidth>("flexibleWidth")
      .Property<&RecycleView::LayoutPriority>("layoutPriority")
      .Method<[](RecycleView& self) { self.Arrange(0); }>("SetLayoutHorizontal")
      .Method<[](RecycleView& self) { self.Arrange(1); }>("SetLayoutVertical")
      .Method<&RecycleView::Rebuild>("Rebuild");
  // `flexibleWidth` is missing from these names on purpose of the binding above, where it has a
  // property of its own. Adding it here would register the same name twice.
  for (const char* name : {"minWidth", "preferredWidth", "minHeight", "preferredHeight", "flexibleHeight"}) {
    view.Property<&Unstated>(name);
  }
  // These callbacks take nothing but the view, so one empty function serves them all. The layout
  // methods that do real work, `SetLayoutHorizontal`, `SetLayoutVertical` and `Rebuild`, are bound
  // in the chain above and must stay out of this list.
  for (const char* name :
       {"CalculateLayoutInputHorizontal", "CalculateLayoutInputVertical", "LayoutComplete", "GraphicUpdateComplete"}) {
    view.Method<&Nothing>(name);
  }
  // The vertical and the horizontal view add no members here. They are registered so that scripts
  // can name them, and what they offer comes from `RecycleView`.
  types.Add<RecycleVerticalView, RecycleView>("RecycleVerticalView");
  types.Add<RecycleHorizontalView, RecycleView>("RecycleHorizontalView");

  // `UpdateScrollView` is bound once in full and once through a lambda that takes only the count.
  // The lambda is needed because the C++ default arguments are filled in where the call is
  // compiled and are lost when the method is passed as a pointer.
  types.Add<UIScrollView, Behaviour>("UIScrollView")
      .Field<&UIScrollView::scrollRect>("scrollRect")
      .Method<&UIScrollView::UpdateScrollView>("UpdateScrollView")
      .Method<[](UIScrollView& self, int count) { self.UpdateScrollView(count); }>("UpdateScrollView")
      .Method<&UIScrollView::UpdateScrollViewToEnd>("UpdateScrollViewToEnd")
      .Method<&UIScrollView::RefreshScrollView>("RefreshScrollView");
}

// Registers the classes that forward, collect and query pointer events, and the helpers for
// guides. `using enum` allows the event kinds to stand without their prefix as template arguments
// of `Execute`.
void DescribeGuides(Types& types) {
  using enum UIEventKind;
  // The `On` methods work on a `ThroughUI`, but the `Execute` functions and `IsDestroy` take a
  // `Value` as their first argument, so they can be asked about an object that is already gone.
  // The kind is a template argument, fixed at compile time, which is why each event needs a
  // binding of its own. `IsDestroy` is true whenever the value yields no object.
  types.Add<ThroughUI, Behaviour>("ThroughUI")
      .Method<&ThroughUI::OnPointerClick>("OnPointerClick")
      .Method<&ThroughUI::OnPointerDown>("OnPointerDown")
      .Method<&ThroughUI::OnPointerUp>("OnPointerUp")
      .Method<&ThroughUI::OnPointerEnter>("OnPointerEnter")
      .Method<&ThroughUI::OnPointerExit>("OnPointerExit")
      .Method<&ThroughUI::OnBeginDrag>("OnBeginDrag")
      .Method<&ThroughUI::OnDrag>("OnDrag")
      .Method<&ThroughUI::OnEndDrag>("OnEndDrag")
      .Method<&ThroughUI::OnDrop>("OnDrop")
      .Method<&ThroughUI::OnDeselect>("OnDeselect")
      .Method<&ThroughUI::OnSelect>("OnSelect")
      .Method<&ThroughUI::OnUpdateSelected>("OnUpdateSelected")
      .Method<&ThroughUI::OnScroll>("OnScroll")
      .Method<&ThroughUI::OnCancel>("OnCancel")
      .Method<&ThroughUI::OnMove>("OnMove")
      .Method<&ThroughUI::OnInitializePotentialDrag>("OnInitializePotentialDrag")
      .Method<&ThroughUI::OnSubmit>("OnSubmit")
      .Method<&Execute<PointerDown>>("ExecutePointerDown")
      .Method<&Execute<PointerClick>>("ExecutePointerClick")
      .Method<&Execute<PointerUp>>("ExecutePointerUp")
      .Method<&Execute<Drag>>("ExecuteDrag")
      .Method<&Execute<BeginDrag>>("ExecuteBeginDrag")
      .Method<&Execute<EndDrag>>("ExecuteEndDrag")
      .Method<[](const Value& self) { return !self.IfObject<Object>(); }>("IsDestroy");
  types.Add<UIEventGuider, Behaviour>("UIEventGuider")
      .About(
          "Turns the presses on its object into one event, whose kind is 0 when the pointer goes down, 1 when it "
          "goes up and 2 for a click, in that order.")
      .Property<&UIEventGuider::OnTrigger>("OnTrigger")
      .Doc("Raised with the kind and the pointer event.")
      .Method<&UIEventGuider::AddListener>("AddListener")
      .Doc("Puts `f(kind, event)` on `OnTrigger`. A VM that ends drops its listeners.", {"f"})
      .Method<&UIEventGuider::RemoveListener>("RemoveListener")
      .Doc("Takes `f` off `OnTrigger`.", {"f"})
      .Method<&UIEventGuider::Invoke>("Invoke")
      .Doc("Raises `OnTrigger` from a script.", {"kind", "event"})
      .Method<&UIEventGuider::OnPointerDown>("OnPointerDown")
      .Method<&UIEventGuider::OnPointerUp>("OnPointerUp")
      .Method<&UIEventGuider::OnPointerClick>("OnPointerClick");
  // `corners` is one array that is filled anew, so a script that needs the corners of two images
  // at once has to copy the first four before it asks for the second.
  types.Add<NoviceGuide>("Framework.Guide.NoviceGuide")
      .About("Helpers that place a guide's spot over its target.")
      .Property<&NoviceGuide::corners>("corners")
      .Doc("The array that `GetWorldCorners` fills, again at each call.")
      .Method<&NoviceGuide::GetWorldCorners>("GetWorldCorners")
      .Doc("The image's four world corners, bottom left, top left, top right and bottom right, indexed from 0.",
           {"image"})
      .Method<&NoviceGuide::GetSmoothDamp>("GetSmoothDamp")
      .Doc(
          "One frame's step of a spring that brings `current` to `target` in about `seconds`. Every caller shares one "
          "speed: animate one value with it at a time.",
          {"current", "target", "seconds"})
      .Method<&NoviceGuide::ScreenPointToLocalPointInRectangle>("ScreenPointToLocalPointInRectangle")
      .Doc("The screen point as a point of `rect`, as `camera` sees it; zero where it does not meet the rectangle.",
           {"rect", "point", "camera"});
  types.Add<ChangeRayCast>("Framework.UI.ChangeRayCast")
      .Method<&ChangeRayCast::MousePosOnUi>("MousePosOnUi")
      .Method<&ChangeRayCast::CheckGuiRaycastObjects>("CheckGuiRaycastObjects")
      .Method<&ChangeRayCast::TransformInList>("TransformInList")
      .Method<&ChangeRayCast::TransformsInList>("TransformsInList")
      .Method<&ChangeRayCast::GetTransformInGrid>("GetTransformInGrid")
      .Method<&ChangeRayCast::WorldToUIPosition>("WorldToUIPosition")
      .Method<[](Vector2 world) {
        // Lifts a flat position to depth 0, so (5, 3) is converted as (5, 3, 0) and a script may
        // pass either kind of vector.
        return ChangeRayCast::WorldToUIPosition({world, 0});
      }>("WorldToUIPosition")
      .Method<&ChangeRayCast::ScreenToUIPosition>("ScreenToUIPosition");
}

// Registers the masks, the gradient outline and the component that animates it. `OutLineGradient`
// precedes `UpdateGradientColor`, which has a field that refers to it.
void DescribeEffects(Types& types) {
  types.Add<UIMask, Behaviour>("UIMask")
      .Field<&UIMask::maskTex>("maskTex")
      .Method<&UIMask::SetColor>("SetColor")
      .Method<&UIMask::SetColorGray>("SetColorGray");
  types.Add<UIShaderMask, Mask>("UIShaderMask")
      .Field<&UIShaderMask::includeParticle>("includeParticle")
      .Field<&UIShaderMask::includeMeshRender>("includeMeshRender")
      .Field<&UIShaderMask::includeImage>("includeImage")
      .Method<&UIShaderMask::OnLoadItem>("OnLoadItem");
  // Only the name and the base are registered: scripts can refer to the component but find no
  // members of its own on it.
  types.Add<MaskAlphaClip, Behaviour>("MaskAlphaClip");
  types.Add<OutLineGradient, MeshEffect>("OutLineGradient")
      .Field<&OutLineGradient::BottomToTopColor>("BottomToTopColor")
      .Doc("The outline's colours, from the bottom to the top.")
      .Field<&OutLineGradient::followAlpha>("followAlpha")
      .Doc("Whether the outline keeps the graphic's own alpha.")
      .Field<&OutLineGradient::EffectDistance>("EffectDistance")
      .Doc("How far each of the four copies is shifted.");
  // `tweenTime` covers one direction only. At 2, the first stop goes from colour 0 to colour 1 in
  // 2 seconds and needs as long again for the way back, so a full cycle takes 4.
  types.Add<UpdateGradientColor, Behaviour>("UpdateGradientColor")
      .Field<&UpdateGradientColor::outLineGradient>("outLineGradient")
      .Doc("The outline whose first two stops it animates.")
      .Field<&UpdateGradientColor::tweenTime>("tweenTime")
      .Doc("Seconds of a swing from one end to the other; above 0, or it does nothing.")
      .Field<&UpdateGradientColor::updateColors>("updateColors")
      .Doc(
          "Four colours: the first stop swings between 0 and 1, and the second between 2 and 3. Any other count does "
          "nothing.");
}

// Nothing else refers to this constant: constructing it is what hands the function over. A new
// Describe function has no effect until it is called from here.
const TypeModule kTypes([](Types& types) {
  DescribeGridList(types);
  DescribeLoopList(types);
  DescribeGuides(types);
  DescribeEffects(types);
});

}  // namespace
}  // namespace quorlen
