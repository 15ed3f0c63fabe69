#include "platform/reflect/type.h"
#include "ui/framework/ui_element_extension.h"
#include "ui/framework/ui_service.h"
#include "ui/framework/utilitys.h"

namespace quorlen {

void UIFormInfoAsset::Describe(Type<UIFormInfoAsset>& type) {
  type.Saved<&UIFormInfoAsset::_layer>("_layer")
      .Saved<&UIFormInfoAsset::_relativeName>("_relativeName")
      .Saved<&UIFormInfoAsset::_relativeSibling>("_relativeSibling")
      .Saved<&UIFormInfoAsset::_dontDestroy>("_dontDestroy");
}

void UISettingsInfo::Describe(Type<UISettingsInfo>& type) {
  type.Saved<&UISettingsInfo::_uiLayerNames>("_uiLayerNames")
      .Saved<&UISettingsInfo::_pixelSize>("_pixelSize")
      .Saved<&UISettingsInfo::_defaultFormInfo>("_defaultFormInfo")
      .Saved<&UISettingsInfo::_unloadCheckCycle>("_unloadCheckCycle");
}

void UIRoot::Describe(Type<UIRoot>& type) {
  type.Saved<&UIRoot::_settings>("_settings")
      .Property<&UIRoot::Settings>("Settings")
      .Property<&UIRoot::UICamera>("UICamera")
      .Property<&UIRoot::MainCanvas>("MainCanvas")
      .Property<&UIRoot::UIEventSystem>("UIEventSystem")
      .Method<&UIRoot::GetUILayer>("GetUILayer")
      .Method<&UIRoot::ToLayer>("ToLayer")
      .Method<&UIRoot::CloseEntity>("CloseEntity");
}

namespace {

// These statics do nothing for an object that is destroyed, where other members raise.
template <class T>
Ref<T> IfAlive(const Value& object) {
  const Instance* instance = object.If<Instance>();
  if (!object.IsNil() && !(instance && instance->type->IsA(classOf<T>))) {
    throw InvalidCastError("expected " + classOf<T>->name);
  }
  return object.IfObject<T>();
}

template <RoutineHandle (*start)(Ref<UIElement>, Action)>
void StartSequence(const Value& element, Action callback) {
  start(IfAlive<UIElement>(element), std::move(callback));
}

template <void (*operation)(const Ref<UIEntity>&)>
void OfEntity(const Value& entity) {
  operation(IfAlive<UIEntity>(entity));
}

void DescribeElements(Types& types) {
  types.Add<LittleElement>("UI.LittleElement")
      .Field<&LittleElement::_rawKey>("_rawKey")
      .Field<&LittleElement::_rawTarget>("_rawTarget");
  types.Add<UILittleElement, Behaviour>("UI.UILittleElement").Field<&UILittleElement::LittleElements>("LittleElements");

  types.Add<UIElement, UIBehaviour>("UI.UIElement")
      .Property<&UIElement::Parent>("Parent")
      .Property<&UIElement::GetRectTransform>("RectTransform")
      .Property<&UIElement::LittleElements>("LittleElements")
      .Method<[](UIElement& self, std::optional<std::string_view> name, int sibling) {
        self.SetSibling(name.value_or(""), sibling);
      }>("SetSibling")
      .Method<&UIElement::ToTop>("ToTop")
      .Method<&UIElement::GetElement>("GetElement")
      .Method<&UIElement::SetElement>("SetElement")
      .Method<&UIElement::RemoveElement>("RemoveElement")
      .Method<&StartSequence<UIElementExtension::Show>>("Show")
      .Method<&StartSequence<UIElementExtension::Hide>>("Hide");
  types.Add<UIElementExtension>("UI.UIElementExtension")
      .Method<&StartSequence<UIElementExtension::Show>>("Show")
      .Method<&StartSequence<UIElementExtension::Hide>>("Hide");

  types.Add<UIContainer, UIElement>("UI.UIContainer")
      .Constant("SEPARATOR", std::string(1, UIContainer::SEPARATOR))
      .Property<&UIContainer::Count>("Count")
      .Indexer<&UIContainer::Find<UIElement>>()
      .Indexer<&UIContainer::Get<UIElement>>()
      .Method<&UIContainer::Find<UIElement>>("Find")
      .Method<&UIContainer::Get<UIElement>>("Get");
  types.Add<CoroutineController, Behaviour>("UI.CoroutineController");
}

void DescribeForms(Types& types) {
  types.Add<IUIFormInfo>("UI.IUIFormInfo")
      .Property<&IUIFormInfo::Layer>("Layer")
      .Property<&IUIFormInfo::DontDestroy>("DontDestroy")
      .Property<&IUIFormInfo::RelativeName>("RelativeName")
      .Property<&IUIFormInfo::RelativeSibling>("RelativeSibling");
  types.Add<UIFormInfoAsset, Asset, IUIFormInfo>("UI.UIFormInfoAsset");

  using Form = UIFormState;
  types.AddEnum<Form>("UI.UIFormState", {{"Unknown", Form::Unknown},
                                         {"FormInfoLoading", Form::FormInfoLoading},
                                         {"EntityLoading", Form::EntityLoading},
                                         {"Open", Form::Open},
                                         {"Freez", Form::Freez},
                                         {"Close", Form::Close}});
  types.Add<IUIForm>("UI.IUIForm")
      .About("A window, whether or not its template is loaded.")
      .Property<&IUIForm::Name>("Name")
      .Property<&IUIForm::Info>("Info")
      .Doc("Nil until it has been loaded.")
      .Property<&IUIForm::Entity>("Entity")
      .Doc("The window's objects: nil before the template has loaded, and after the unload sweep has destroyed it.")
      .Property<&IUIForm::FormCanvas>("FormCanvas")
      .Property<&IUIForm::IsDestroyed>("IsDestroyed")
      .Method<&IUIForm::Open>("Open")
      .Doc("Shows the window, loading what is missing first.")
      .Method<&IUIForm::Close>("Close")
      .Doc("Hides the window; also cancels a load.")
      .Method<&IUIForm::Refresh>("Refresh")
      .Doc("Tells a showing window's `OnRefresh` handlers, and ends a freeze.")
      .Method<&IUIForm::Freez>("Freez")
      .Doc("Freezes an open window, telling its `OnFreez` handlers.")
      .Method<&IUIForm::ToTop>("ToTop")
      .Doc("Puts an open window back in its place among its layer's, as its settings say.");
  types.Add<UIForm, IUIForm>("UI.UIForm")
      .Property<&UIForm::State>("State")
      .Property<&UIForm::GetRectTransform>("RectTransform")
      .Method<&UIForm::ToString>("ToString")
      .Method<Overload<void(int)>(&UIForm::SetSortingOrder)>("SetSortingOrder")
      .Method<Overload<void()>(&UIForm::SetSortingOrder)>("SetSortingOrder");
  types.Add<UIFormExtension>("UI.UIFormExtension")
      .Method<&UIFormExtension::Open>("Open")
      .Method<&UIFormExtension::Close>("Close")
      .Method<&UIFormExtension::Refresh>("Refresh")
      .Method<&UIFormExtension::Freez>("Freez")
      .Method<&UIFormExtension::ToTop>("ToTop");

  using Entity = UIEntityState;
  types.AddEnum<Entity>("UI.UIEntityState", {{"Unknown", Entity::Unknown},
                                             {"Showed", Entity::Showed},
                                             {"Freezed", Entity::Freezed},
                                             {"Hided", Entity::Hided}});
  const auto describeOperations = [](auto type) {
    type.template Method<&OfEntity<UIEntityExtension::Open>>("Open")
        .template Method<&OfEntity<UIEntityExtension::Close>>("Close");
    type.template Method<&OfEntity<UIEntityExtension::Refresh>>("Refresh")
        .template Method<&OfEntity<UIEntityExtension::Freez>>("Freez");
  };
  describeOperations(types.Add<UIEntityExtension>("UI.UIEntityExtension"));
  describeOperations(types.Add<UIEntity, UIContainer>("UI.UIEntity")
                         .Property<&UIEntity::State>("State")
                         .Property<&UIEntity::Form>("Form")
                         .Property<&UIEntity::FormInfo>("FormInfo")
                         .Property<&UIEntity::UnloadScore>("UnloadScore")
                         .Method<&UIEntity::HandleUnload>("HandleUnload"));
}

const TypeModule kTypes([](Types& types) {
  DescribeElements(types);
  DescribeForms(types);

  types.Add<IUISettings>("UI.IUISettings")
      .Property<&IUISettings::UILayerNames>("UILayerNames")
      .Property<&IUISettings::PixelSize>("PixelSize")
      .Property<&IUISettings::DefaultFormInfo>("DefaultFormInfo")
      .Property<&IUISettings::UnLoadCheckCycle>("UnLoadCheckCycle");
  types.Add<UISettingsInfo, Asset, IUISettings>("UI.UISettingsInfo");

  types.Add<UILayer, UIContainer>("UI.UILayer")
      .Field<&UILayer::SortingOrder>("SortingOrder")
      .Method<&UILayer::ResetSrtingOrder>("ResetSrtingOrder");
  types.Add<UIRoot, UIContainer>("UI.UIRoot");

  types.Add<UIHelper>("UI.UIHelper")
      .About(
          "The entry to windows, by their dotted names (\"bag.Bag\"). All but `Init` raise until a root has "
          "called that.")
      .Method<&UIHelper::Init>("Init")
      .Doc("Makes this root the one that holds every window.", {"root"})
      .Method<&UIHelper::Open>("Open")
      .Doc(
          "Opens the window, making its form the first time. Nil, and logged, when the form cannot be made; the "
          "next call tries again.",
          {"name"})
      .Method<&UIHelper::Close>("Close")
      .Doc("Closes the window if it has a form; makes none.", {"name"})
      .Method<&UIHelper::Find>("Find")
      .Doc("The window's form, or nil if it has none yet; makes none.", {"name"})
      .Property<&UIHelper::Root>("Root")
      .Property<&UIHelper::UICamera>("UICamera")
      .Doc("The camera that draws the windows.")
      .Property<&UIHelper::MainCanvas>("MainCanvas")
      .Property<&UIHelper::UIEventSystem>("UIEventSystem")
      .Doc("What sends taps and clicks to the windows.");
});

}  // namespace
}  // namespace quorlen
