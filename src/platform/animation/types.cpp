#include "platform/animation/animation.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

const TypeModule kTypes([](Types& types) {
  TypeBuilder channel = types.AddEnum<AnimationClip::Channel>("Engine.AnimationChannel", {});
  for (int value = 0; const std::string property : {"Position", "Rotation", "Scale"}) {
    for (const char axis : {'X', 'Y', 'Z'}) channel.AddConstant(property + axis, value++);
  }
  using Track = AnimationClip::Track;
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

  types.Add<Animation, Behaviour>("Engine.Animation")
      .Field<&Animation::clips>("clips")
      .Field<&Animation::playAutomatically>("playAutomatically")
      .Method<&Animation::Play>("Play")
      .Method<&Animation::CrossFade>("CrossFade", Defaults(Animation::kDefaultFade))
      .Method<&Animation::Stop>("Stop")
      .Method<&Animation::IsPlaying>("IsPlaying")
      .Property<&Animation::IsPlayingAny>("isPlaying");
});

}  // namespace
}  // namespace quorlen
