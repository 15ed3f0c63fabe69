#include "platform/animation/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"

namespace quorlen {
namespace {

constexpr void (Transform::*kSetters[])(Vector3) = {&Transform::SetLocalPosition, &Transform::SetLocalEulerAngles,
                                                    &Transform::SetLocalScale};

}  // namespace

bool Animation::CrossFade(std::string_view name, float seconds) {
  const auto clip = std::ranges::find_if(clips, [&](const auto& each) { return each && each->Name() == name; });
  if (clip == clips.end()) return false;
  if (const auto layer = std::ranges::find(_layers, *clip, &Layer::clip); layer != _layers.end()) {
    std::rotate(layer, layer + 1, _layers.end());
  } else {
    _layers.push_back(Bind(**clip));
  }
  _fadeSeconds = seconds;
  return true;
}

bool Animation::IsPlaying(std::string_view name) const {
  return !_layers.empty() && _layers.back().clip && _layers.back().clip->Name() == name;
}

void Animation::Enabled() {
  _frame = Engine::On(Phase::Animation).Subscribe([this] { Advance(); });
  if (playAutomatically && !clips.empty() && clips.front()) Play(clips.front()->Name());
}

void Animation::Disabled() {
  _frame.Reset();
  Stop();
}

Animation::Layer Animation::Bind(AnimationClip& clip) {
  Layer layer{clip};
  for (const AnimationClip::Track& track : clip.tracks) {
    const Ref<Transform> part = GetTransform().Find(track.path);
    const auto index = std::ranges::find(_poses, part, &Pose::transform) - _poses.begin();
    layer.poses.push_back(part ? static_cast<int>(index) : -1);
    if (!part) continue;
    if (index == std::ssize(_poses)) {
      const Vector3 angles = glm::mod(part->LocalEulerAngles() + 180.f, 360.f) - 180.f;
      _poses.push_back({part, {part->LocalPosition(), angles, part->LocalScale()}});
    }
    _poses[index].moved[static_cast<int>(track.channel) / 3] = true;
  }
  return layer;
}

void Animation::Advance() {
  std::erase_if(_layers, [](const Layer& layer) { return !layer.clip; });
  if (_layers.empty()) return;

  const float before = _layers.back().weight;
  const float weight = _fadeSeconds > 0 ? Clamp01(before + Time::Delta() / _fadeSeconds) : 1;
  if (weight == 1) _layers.erase(_layers.begin(), _layers.end() - 1);
  for (Layer& layer : _layers) {
    layer.time += Time::Delta();
    layer.weight = &layer == &_layers.back() ? weight : layer.weight * (1 - weight) / (1 - before);
  }
  const Layer& newest = _layers.back();
  const bool ended = weight == 1 && !newest.clip->loop && Time::HasReached(newest.time, newest.clip->Length());
  Apply();
  if (ended) Stop();
}

void Animation::Apply() {
  for (Pose& pose : _poses) std::ranges::copy(pose.rest, pose.now);
  for (const Layer& layer : _layers) {
    const AnimationClip& clip = *layer.clip;
    const double length = clip.Length(), time = clip.loop && length > 0 ? std::fmod(layer.time, length) : layer.time;
    for (size_t track = 0; track < layer.poses.size(); ++track) {
      if (layer.poses[track] < 0) continue;
      Pose& pose = _poses[layer.poses[track]];
      const auto [property, axis] = std::div(static_cast<int>(clip.tracks[track].channel), 3);
      const float value = clip.tracks[track].curve.Evaluate(static_cast<float>(time));
      pose.now[property][axis] += (value - pose.rest[property][axis]) * layer.weight;
    }
  }
  for (size_t index = 0; index < _poses.size(); ++index) {
    const Pose pose = _poses[index];
    for (int property = 0; property < 3; ++property) {
      const auto set = kSetters[property];
      if (pose.moved[property] && pose.transform) (*pose.transform.*set)(pose.now[property]);
    }
  }
}

}  // namespace quorlen
