/*
 * Binds the tween enums, assets and components to the names by which the reflection layer knows
 * them. The module at the end adds the enums first, then the assets from the interface down to the
 * engine classes, then the helper, item and component types. TweenAminAsset and TweenDoing list
 * members in a static Describe of their own, while the settings of the tween kinds are listed
 * through a friend struct. The strings are independent of the C++ identifiers, odd spellings
 * included, so renaming a member does not change the name it is registered under.
 */
#include "platform/reflect/type.h"
#include "ui/framework/ui_element.h"
#include "ui/tween/engine_tweens.h"
#include "ui/tween/tween_doing.h"

namespace quorlen {

// The duration is registered once here on the shared base, which is why AddAbstract does not list
// it for the tween kinds.
void TweenAminAsset::Describe(Type<TweenAminAsset>& type) { type.Saved<&TweenAminAsset::_duration>("_duration"); }

// Play and ResetState are each registered twice under one name, and Overload picks the C++ member
// by its signature: two texts or one. The four open and close methods also get a second, handler
// name further down, so a change to ResetOpen, for instance, also changes what OnStartShow does.
void TweenDoing::Describe(Type<TweenDoing>& type) {
  using Text = const std::string&;
  // The saved name differs from the member's, so data refers to this field as "itemArray".
  type.Saved<&TweenDoing::_items>("itemArray")
      .Method<Overload<RoutineHandle(Text, Text)>(&TweenDoing::Play)>("Play")
      .Method<Overload<RoutineHandle(Text)>(&TweenDoing::Play)>("Play")
      .Method<Overload<bool(Text, Text)>(&TweenDoing::ResetState)>("ResetState")
      .Method<Overload<bool(Text)>(&TweenDoing::ResetState)>("ResetState")
      .Method<&TweenDoing::ResetOpen>("ResetOpen")
      .Method<&TweenDoing::ResetClose>("ResetClose")
      .Method<&TweenDoing::ResetTarget>("ResetTarget")
      .Method<&TweenDoing::PlayOpen>("PlayOpen")
      .Method<&TweenDoing::PlayClose>("PlayClose");
  // The handlers have no use for their element, so scripts may leave it out.
  type.Method<&TweenDoing::ResetOpen>("OnStartShow")
      .Method<&TweenDoing::PlayOpen>("OnShowing")
      .Method<&TweenDoing::ResetClose>("OnStartHide")
      .Method<&TweenDoing::PlayClose>("OnHideing");
}

// A friend of the assets, whose settings are private.
struct TweenDescriptions {
  // Registers what the tween kinds have in common besides the duration. Each kind declares its own
  // source and target members, so the pointers have to be taken from `T` and not from the base.
  // The builder is returned so that a caller can chain settings of one kind only, as MoveTween
  // does with its type and axis.
  template <class T>
  static Type<T> AddAbstract(Types& types, std::string_view name) {
    Type<T> type = types.Add<T, TweenAminAsset>(name);
    // The `template` keyword is required because the type of `type` depends on `T`; without it the
    // `<` would be parsed as a comparison.
    type.template Saved<&T::_noSource>("_noSource")
        .template Saved<&T::_source>("_source")
        .template Saved<&T::_target>("_target");
    return type;
  }

  // Registers an engine class below its abstract kind, adding only the easing settings; the rest
  // is listed on `Base`.
  template <class T, class Base>
  static void AddConcrete(Types& types, std::string_view name) {
    Type<T> type = types.Add<T, Base>(name);
    type.template Saved<&T::_ease>("_ease");
    // The condition is decided at compile time, and the statement is dropped for a class without
    // WithCurve, so such a class needs no `_curve` member to compile.
    if constexpr (std::is_base_of_v<WithCurve<Base>, T>) type.template Saved<&T::_curve>("_curve");
  }

  // Keeps each base ahead of the types that name it: the interface, the common asset, the five
  // kinds, then their engine classes. A new kind needs a line in both groups.
  static void AddAssets(Types& types) {
    types.Add<ITweenAmin>("UI.Tween.ITweenAmin")
        .Method<&ITweenAmin::Reset>("Reset")
        .Method<&ITweenAmin::EndPlay>("EndPlay");
    types.Add<TweenAminAsset, Asset, ITweenAmin>("UI.Tween.TweenAminAsset");
    AddAbstract<ColorTween>(types, "UI.Tween.ColorTween");
    AddAbstract<FadeTween>(types, "UI.Tween.FadeTween");
    AddAbstract<MoveTween>(types, "UI.Tween.MoveTween")
        .Saved<&MoveTween::_moveType>("_moveType")
        .Saved<&MoveTween::_moveAxis>("_moveAxis");
    AddAbstract<RoatinTween>(types, "UI.Tween.RoatinTween").Saved<&RoatinTween::_rotationAxis>("_rotationAxis");
    AddAbstract<ScaleTween>(types, "UI.Tween.ScaleTween").Saved<&ScaleTween::_scaleAxis>("_scaleAxis");

    AddConcrete<ColorEngineTween, ColorTween>(types, "Framework.Tween.ColorEngineTween");
    AddConcrete<FadeEngineTween, FadeTween>(types, "Framework.Tween.FadeEngineTween");
    AddConcrete<MoveEngineTween, MoveTween>(types, "Framework.Tween.MoveEngineTween");
    AddConcrete<RotationEngineTween, RoatinTween>(types, "Framework.Tween.RotationEngineTween");
    AddConcrete<ScaleEngineTween, ScaleTween>(types, "Framework.Tween.ScaleEngineTween");
  }
};

namespace {

// Requires that `Axis` has the values X, Y and Z; the combinations come in `sets` because the
// enums differ in which ones they define. Callers must spell out `Axis`, since it cannot be
// deduced from a braced list.
template <class Axis>
void AddAxes(Types& types, std::string_view name, std::initializer_list<std::pair<std::string_view, Axis>> sets) {
  TypeBuilder type = types.AddEnum<Axis>(name, {{"X", Axis::X}, {"Y", Axis::Y}, {"Z", Axis::Z}}, true);
  for (const auto& [setName, set] : sets) type.AddConstant(setName, set);
}

const TypeModule kTypes([](Types& types) {
  using enum MoveTweenType;
  types.AddEnum<MoveTweenType>("UI.Tween.MoveTweenType",
                               {{"AnchorPos", AnchorPos}, {"Position", Position}, {"LocalPos", LocalPos}});
  using Move = MoveTweenAxis;
  using Scale = ScaleTweenAxis;
  AddAxes<Move>(
      types, "UI.Tween.MoveTweenAxis",
      {{"XandY", Move::XandY}, {"XandZ", Move::XandZ}, {"YandZ", Move::YandZ}, {"XandYandZ", Move::XandYandZ}});
  AddAxes<Scale>(types, "UI.Tween.ScaleTweenAxis",
                 {{"XandY", Scale::XandY}, {"XandZ", Scale::XandZ}, {"XandYandZ", Scale::XandYandZ}});
  // An empty set leaves rotation with the three single axes and no named combination.
  AddAxes<RotationTweenAxis>(types, "UI.Tween.RotationTweenAxis", {});
  TweenDescriptions::AddAssets(types);
  types.Add<EngineTweenTools>("Framework.Tween.EngineTweenTools")
      .Method<Overload<Routine(std::shared_ptr<Tween>, Ease)>(&EngineTweenTools::PlayAsync)>("PlayAsync")
      .Method<Overload<Routine(std::shared_ptr<Tween>, AnimationCurve)>(&EngineTweenTools::PlayAsync)>("PlayAsync");

  types.Add<NoTween, Behaviour>("UI.NoTween");
  types.Add<TweenAction>("UI.TweenAction")
      .Saved<&TweenAction::Key>("Key")
      .Saved<&TweenAction::Delay1>("Delay1")
      .Saved<&TweenAction::Delay2>("Delay2")
      .Saved<&TweenAction::Asset>("Asset")
      .Saved<&TweenAction::ApplyAllChildren>("ApplyAllChildren")
      .Saved<&TweenAction::SwitchTargetState>("SwitchTargetState")
      .Saved<&TweenAction::TargetDefaultState>("TargetDefaultState");
  types.Add<TweenItem>("UI.TweenItem")
      .Saved<&TweenItem::Name>("Name")
      .Saved<&TweenItem::Target>("Target")
      .Saved<&TweenItem::CloseScrollRect>("CloseScrollRect")
      .Saved<&TweenItem::ActionArray>("ActionArray");
  // Its members are listed in TweenDoing::Describe, so nothing is chained here.
  types.Add<TweenDoing, Behaviour>("UI.TweenDoing");
});

}  // namespace
}  // namespace quorlen
