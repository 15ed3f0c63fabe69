/*
 * Registers the tween classes and the easing constants with the reflection system, under names
 * that begin with "Engine.". Constructing kTypes hands over a function that adds the Ease enum
 * first and then the three classes. Where a method is overloaded, a written-out signature picks
 * the version to register.
 */
#include "platform/reflect/type.h"
#include "platform/tween/tweens.h"

namespace quorlen {
namespace {

void DescribeEase(Types& types) {
  TypeBuilder ease = types.AddEnum<Ease>("Engine.Ease", {{"Unset", Ease::Unset}, {"Linear", Ease::Linear}});
  // The constants are numbered by counting up from InSine, so Ease must declare its members shape
  // by shape in the order below, each as In, Out, InOut. With InSine at n, OutSine gets n + 1,
  // InOutSine n + 2 and InQuad n + 3.
  int value = static_cast<int>(Ease::InSine);
  for (const char* shape : {"Sine", "Quad", "Cubic", "Quart", "Quint", "Expo", "Circ", "Elastic", "Back", "Bounce"}) {
    for (const std::string end : {"In", "Out", "InOut"}) ease.AddConstant(end + shape, value++);
  }
}

const TypeModule kTypes([](Types& types) {
  DescribeEase(types);

  types.Add<Tween, Operation>("Engine.Tween")
      .Property<&Tween::Duration>("duration")
      .Method<Overload<Tween&(Ease)>(&Tween::SetEase)>("SetEase")
      .Method<Overload<Tween&(AnimationCurve)>(&Tween::SetEase)>("SetEase")
      .Method<&Tween::OnComplete>("OnComplete")
      .Method<&Tween::Play>("Play")
      .Method<&Tween::Pause>("Pause")
      .Method<&Tween::Kill>("Kill")
      .Method<&Tween::IsComplete>("IsComplete")
      .Method<&Tween::Completion>("Completion");
  types.Add<Sequence, Tween>("Engine.Sequence")
      .Method<&Sequence::Append>("Append")
      .Method<&Sequence::Join>("Join")
      .Method<&Sequence::AppendInterval>("AppendInterval");

  types.Add<Tweens>("Engine.Tweens")
      .Method<&Tweens::NewSequence>("Sequence")
      .Method<&Tweens::Kill>("Kill")
      .Method<&Tweens::DelayedCall>("DelayedCall")
      .Method<&Tweens::Move>("Move")
      .Method<&Tweens::LocalMove>("LocalMove")
      .Method<Overload<Tween&(Transform&, Quaternion, float)>(&Tweens::Rotate)>("Rotate")
      .Method<Overload<Tween&(Transform&, Vector3, float)>(&Tweens::Rotate)>("Rotate")
      .Method<&Tweens::Scale>("Scale");
});

}  // namespace
}  // namespace quorlen
