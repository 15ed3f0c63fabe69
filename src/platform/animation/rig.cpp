/*
 * Builds a pose in memory and writes it to the transforms in one go. `Bind` finds each track's
 * object and gives it a `Part`, shared by all clips bound to this rig, so that their effects meet
 * in `now`. Parts are never removed, which keeps the indices in older bindings valid.
 */
#include "platform/animation/rig.h"

#include <algorithm>
#include <cmath>

namespace quorlen {
namespace {

// In the order of `Part`'s arrays and of `Channel` divided by 3.
constexpr void (Transform::*kSetters[])(Vector3) = {&Transform::SetLocalPosition, &Transform::SetLocalEulerAngles,
                                                    &Transform::SetLocalScale};

}  // namespace

Rig::Binding Rig::Bind(const AnimationClip& clip, Transform& root) {
  Binding binding;
  for (const AnimationClip::Track& track : clip.tracks) {
    const Ref<Transform> part = root.Find(track.path);
    const auto index = std::ranges::find(_parts, part, &Part::transform) - _parts.begin();
    binding.push_back(part ? static_cast<int>(index) : -1);
    if (!part) continue;
    if (index == std::ssize(_parts)) {
      // Brings angles into -180 to 180: 350 rests as -10, so a blend towards 0 turns by 10 degrees
      // and not by 350.
      const Vector3 angles = glm::mod(part->LocalEulerAngles() + 180.f, 360.f) - 180.f;
      Part& added = _parts.emplace_back(Part{part, {part->LocalPosition(), angles, part->LocalScale()}});
      std::ranges::copy(added.rest, added.now);
    }
    _parts[index].moved[static_cast<int>(track.channel) / 3] = true;
  }
  return binding;
}

void Rig::Rest() {
  for (Part& part : _parts) std::ranges::copy(part.rest, part.now);
}

void Rig::Sample(const AnimationClip& clip, const Binding& binding, double time, auto mix) {
  // Wrapped while still a double, so a long-running loop keeps its precision: 5.5 in a length of 2
  // gives 1.5. A length of 0 would make `fmod` give NaN.
  if (const double length = clip.Length(); clip.loop && length > 0) time = std::fmod(time, length);
  for (size_t track = 0; track < binding.size(); ++track) {
    if (binding[track] < 0) continue;
    Part& part = _parts[binding[track]];
    // `RotationY` is 4, which gives property 1 and axis 1.
    const auto [property, axis] = std::div(static_cast<int>(clip.tracks[track].channel), 3);
    mix(part.now[property][axis], part.rest[property][axis],
        clip.tracks[track].curve.Evaluate(static_cast<float>(time)));
  }
}

void Rig::Blend(const AnimationClip& clip, const Binding& binding, double time, float weight) {
  // With weights that sum to 1 this is a weighted average: from rest 0, 2 at 0.25 and 4 at 0.75
  // give 3.5.
  Sample(clip, binding, time, [weight](float& now, float rest, float value) { now += (value - rest) * weight; });
}

void Rig::Override(const AnimationClip& clip, const Binding& binding, double time) {
  Sample(clip, binding, time, [](float& now, float, float value) { now = value; });
}

void Rig::Apply() {
  for (size_t index = 0; index < _parts.size(); ++index) {
    const Part part = _parts[index];
    for (int property = 0; property < 3; ++property) {
      const auto set = kSetters[property];
      // Writes all three axes, so one without a track is put back to its rest value.
      if (part.moved[property] && part.transform) (*part.transform.*set)(part.now[property]);
    }
  }
}

}  // namespace quorlen
