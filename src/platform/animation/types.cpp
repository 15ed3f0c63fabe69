/*
 * Registers the animation types under their "Engine." names, with the members that data and
 * scripts reach. `kTypes` describes clips and `Animation` itself, then calls `DescribeAnimator`
 * for the animator's nested types. The quoted names are separate from the C++ ones, so renaming a
 * member here in C++ need not change them.
 */
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/reflect/type.h"

namespace quorlen {

// A member function because it names the private `_layers`. The default of 0 lets
// `GetCurrentState` be called without a layer.
void Animator::Describe(Type<Animator>& type) {
  type.Saved<&Animator::_layers>("layers")
      .Field<&Animator::speed>("speed")
      .Property<&Animator::LayerCount>("layerCount")
      .Method<&Animator::CurrentState>("GetCurrentState", Defaults(0))
      .Method<&Animator::Play>("Play")
      .Method<&Animator::Simulate>("Simulate");
}

namespace {

void DescribeAnimator(Types& types) {
  using TimedEvent = Animator::TimedEvent;
  types.Add<TimedEvent>("Engine.AnimationEvent")
      .Saved<&TimedEvent::time>("time")
      .Saved<&TimedEvent::message>("message")
      .Saved<&TimedEvent::argument>("argument");
  using State = Animator::State;
  types.Add<State>("Engine.AnimatorState")
      .Saved<&State::name>("name")
      .Saved<&State::clip>("clip")
      .Saved<&State::speed>("speed")
      .Saved<&State::next>("next")
      .Saved<&State::events>("events");
  types.Add<Animator::Layer>("Engine.AnimatorLayer").Saved<&Animator::Layer::states>("states");
  using Info = Animator::StateInfo;
  types.Add<Info>("Engine.AnimatorStateInfo")
      .ReadOnly<&Info::name>("name")
      .ReadOnly<&Info::loop>("loop")
      .ReadOnly<&Info::normalizedTime>("normalizedTime")
      .ReadOnly<&Info::hasNext>("hasNext");
  // Lists no members here, since `Animator::Describe` holds them.
  types.Add<Animator, Behaviour>("Engine.Animator");
}

const TypeModule kTypes([](Types& types) {
  TypeBuilder channel = types.AddEnum<AnimationClip::Channel>("Engine.AnimationChannel", {});
  // Numbers the constants by counting, as `value` lives through all three rounds: `PositionX` is
  // 0, `RotationY` 4 and `ScaleZ` 8. This has to match the order in which `Channel` declares them,
  // and `Rig` relies on the same groups of three.
  for (int value = 0; const std::string property : {"Position", "Rotation", "Scale"}) {
    for (const char axis : {'X', 'Y', 'Z'}) channel.AddConstant(property + axis, value++);
  }
  using Track = AnimationClip::Track;
  // The curve appears as its list of keys under "keys". The getter returns a list by value, so a
  // change to the keys takes effect only when the list is set again through `SetKeys`.
  types.Add<Track>("Engine.AnimationTrack")
      .Saved<&Track::path>("path")
      .Saved<&Track::channel>("channel")
      .Saved<[](Track& track) { return track.curve.Keys(); },
             [](Track& track, std::vector<Keyframe> keys) { track.curve.SetKeys(std::move(keys)); }>("keys");
  types.Add<AnimationClip, Asset>("Engine.AnimationClip")
      .Saved<&AnimationClip::Name, &AnimationClip::SetName>("name")
      .Saved<&AnimationClip::tracks>("tracks")
      .Field<&AnimationClip::loop>("loop")
      .Property<&AnimationClip::Length>("length");

  // `Play` takes no fade, while `CrossFade` without seconds uses `kDefaultFade`, 0.3.
  // `IsPlayingAny` goes by "isPlaying", which differs from the method "IsPlaying" only in its
  // first letter.
  types.Add<Animation, Behaviour>("Engine.Animation")
      .Field<&Animation::clips>("clips")
      .Field<&Animation::playAutomatically>("playAutomatically")
      .Method<&Animation::Play>("Play")
      .Method<&Animation::CrossFade>("CrossFade", Defaults(Animation::kDefaultFade))
      .Method<&Animation::Stop>("Stop")
      .Method<&Animation::IsPlaying>("IsPlaying")
      .Property<&Animation::IsPlayingAny>("isPlaying");
  DescribeAnimator(types);
});

}  // namespace
}  // namespace quorlen
