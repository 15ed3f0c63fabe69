#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/asset.h"

namespace quorlen {

// A decoded sound, mono or stereo. A ".wav" or ".ogg" file loads as one.
class AudioClip : public Asset {
 public:
  AudioClip(std::vector<int16_t> samples, int channels, int frequency);
  // Raises for a damaged file, and for one that decodes to more than 256 MiB.
  static Ref<AudioClip> Decode(std::string_view file);

  // In seconds.
  double Length() const { return _length; }

 private:
  friend class AudioSource;

  // The device's copy, made on first use. A voice shares it, since the device cannot drop one that is playing.
  const std::shared_ptr<const unsigned>& Buffer();

  std::vector<int16_t> _samples;  // interleaved; empty once the device has them
  int _channels, _frequency;
  double _length;
  std::shared_ptr<const unsigned> _buffer;
};

}  // namespace quorlen
