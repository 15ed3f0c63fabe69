/*
 * Keeps the playing clips as weighted layers and poses the object from them once a frame.
 * `CrossFade` only adds or reorders layers; `Advance`, run in the Animation phase while this is
 * enabled, moves their times and weights and hands them to `_rig`.
 */
#include "platform/animation/animation.h"

#include <algorithm>

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"

namespace quorlen {

bool Animation::CrossFade(std::string_view name, float seconds) {
  const auto clip = std::ranges::find_if(clips, [&](const auto& each) { return each && each->Name() == name; });
  if (clip == clips.end()) return false;
  if (const auto layer = std::ranges::find(_layers, *clip, &Layer::clip); layer != _layers.end()) {
    // Goes to the back with its time and weight kept: A, B, C becomes B, C, A.
    std::rotate(layer, layer + 1, _layers.end());
  } else {
    _layers.push_back({*clip, _rig.Bind(**clip, GetTransform())});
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

void Animation::Advance() {
  std::erase_if(_layers, [](const Layer& layer) { return !layer.clip; });
  if (_layers.empty()) return;

  const float before = _layers.back().weight;
  const float weight = _fadeSeconds > 0 ? Clamp01(before + Time::Delta() / _fadeSeconds) : 1;
  // Has to precede the loop: once `before` is 1, an older layer would divide by 0 there.
  if (weight == 1) _layers.erase(_layers.begin(), _layers.end() - 1);
  for (Layer& layer : _layers) {
    layer.time += Time::Delta();
    // Keeps the sum of the weights: while the newest goes from 0.25 to 0.5, an older 0.75 becomes
    // 0.75 * 0.5 / 0.75 = 0.5.
    layer.weight = &layer == &_layers.back() ? weight : layer.weight * (1 - weight) / (1 - before);
  }
  const Layer& newest = _layers.back();
  // A clip shorter than its fade stays until the fade is complete.
  const bool ended = weight == 1 && !newest.clip->loop && Time::HasReached(newest.time, newest.clip->Length());
  _rig.Rest();
  for (const Layer& layer : _layers) _rig.Blend(*layer.clip, layer.binding, layer.time, layer.weight);
  _rig.Apply();
  if (ended) Stop();
}

}  // namespace quorlen
