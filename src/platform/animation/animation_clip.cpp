/*
 * Loads ".anim" files as JSON by the type information of `AnimationClip`, and measures clips.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>

#include "platform/engine/asset_source.h"
#include "platform/engine/scene_builder.h"

namespace quorlen {
namespace {

const AssetFormat kAnim(".anim", [](std::string bytes, AssetSource& source) {
  return LoadDataAsset(Json::Parse(bytes), source, &TypeInfo::Of<AnimationClip>());
});

}  // namespace

// The longest curve decides: lengths of 0.5 and 2 give 2. Without tracks it is 0, which callers
// check before dividing.
float AnimationClip::Length() const {
  float length = 0;
  for (const Track& track : tracks) length = std::max(length, track.curve.Length());
  return length;
}

}  // namespace quorlen
