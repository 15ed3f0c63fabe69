/*
 * Decodes a WAV or Ogg file held in memory with libsndfile and hands the result to OpenAL. Decode
 * checks the file's first bytes, reads it through the MemoryFile callbacks and gathers interleaved
 * 16-bit samples into a clip. Buffer moves them to the device on first use, after which the clip
 * keeps just the shared buffer. The length is worked out in the constructor, while the samples are
 * still there.
 */
#include "platform/audio/audio_clip.h"

#include <AL/al.h>
#include <fmt/core.h>
#include <sndfile.h>

#include <algorithm>
#include <span>

#include "platform/audio/audio_device.h"
#include "platform/base/errors.h"
#include "platform/base/maths.h"
#include "platform/engine/asset_source.h"

namespace quorlen {
namespace {

constexpr size_t kMaxSamples = size_t{1} << 27;

// Bytes that the decoder reads as a file.
struct MemoryFile {
  static MemoryFile& Of(void* file) { return *static_cast<MemoryFile*>(file); }
  static sf_count_t Size(void* file) { return std::ssize(Of(file).bytes); }
  static sf_count_t Tell(void* file) { return Of(file).place; }

  static sf_count_t Seek(sf_count_t offset, int origin, void* file) {
    // The clamp below keeps `place` between 0 and the size: in 100 bytes, a move of 20 from 90
    // lands on 100.
    const sf_count_t size = Size(file), from = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? Tell(file) : size;
    return Of(file).place = from + std::clamp(offset, -from, size - from);
  }

  static sf_count_t Read(void* to, sf_count_t count, void* file) {
    MemoryFile& self = Of(file);
    // `copy` raises if it starts past the end, which Seek rules out. At the end it copies nothing,
    // and the 0 ends the reading.
    const sf_count_t copied = self.bytes.copy(static_cast<char*>(to), std::max<sf_count_t>(count, 0), self.place);
    self.place += copied;
    return copied;
  }

  std::string_view bytes;
  sf_count_t place = 0;
};

Ref<Object> Import(std::string bytes, AssetSource&) { return AudioClip::Decode(bytes); }

const AssetFormat kWav(".wav", &Import), kOgg(".ogg", &Import);

}  // namespace

// 88200 stereo samples at 44100 Hz last 1 second. `_length` reads the member, since the parameter
// has been moved from by then.
AudioClip::AudioClip(std::vector<int16_t> samples, int channels, int frequency)
    : _samples(std::move(samples)),
      _channels(channels),
      _frequency(frequency),
      _length(static_cast<double>(_samples.size()) / channels / frequency) {}

Ref<AudioClip> AudioClip::Decode(std::string_view file) {
  if (!file.starts_with("RIFF") && !file.starts_with("OggS")) throw FormatError("not a WAV or Ogg sound");
  MemoryFile memory{file};
  SF_VIRTUAL_IO access{&MemoryFile::Size, &MemoryFile::Seek, &MemoryFile::Read, nullptr, &MemoryFile::Tell};
  SF_INFO info{};
  // Declared after `memory` and `access`, so that the sound is closed before they go.
  const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> sound(sf_open_virtual(&access, SFM_READ, &info, &memory), sf_close);
  if (!sound) throw FormatError(fmt::format("a damaged sound: {}", sf_strerror(nullptr)));
  if (info.channels > 2) throw FormatError("a sound must be mono or stereo");

  // The header's length is not trusted. Floats, because Ogg overshoots full scale and whole numbers would wrap.
  std::vector<int16_t> samples;
  // libsndfile reads whole frames, and 4096 divides by one channel and by two.
  float chunk[4096];
  for (sf_count_t count; (count = sf_read_float(sound.get(), chunk, std::ssize(chunk))) > 0;) {
    // Checked once a chunk, so the total can pass the limit by less than one chunk.
    if (samples.size() >= kMaxSamples) throw OverflowError("the sound is too long");
    for (const float sample : std::span(chunk, count)) {
      samples.push_back(static_cast<int16_t>(Clamp(sample, -1, 1) * INT16_MAX));
    }
  }
  // A failed read ends the loop just as the end of the file does; this tells them apart.
  if (sf_error(sound.get())) throw FormatError(fmt::format("a damaged sound: {}", sf_strerror(sound.get())));
  samples.resize(samples.size() - samples.size() % info.channels);
  return Create<AudioClip>(std::move(samples), info.channels, info.samplerate);
}

const std::shared_ptr<const unsigned>& AudioClip::Buffer() {
  if (_buffer) return _buffer;
  ALuint name = 0;
  alGenBuffers(1, &name);
  // OpenAL copies the data, so the clip's own samples are freed on return.
  const std::vector<int16_t> samples = std::exchange(_samples, {});
  alBufferData(name, _channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(int16_t)), _frequency);
  _buffer.reset(new unsigned(name), [](const unsigned* buffer) {
    // Runs when the last holder, clip or voice, lets go. Once the device has closed, its buffers
    // went with it and just the name is left to free.
    if (AudioDevice::IsOpen()) alDeleteBuffers(1, buffer);
    delete buffer;
  });
  return _buffer;
}

}  // namespace quorlen
