/*
 * Owns the one OpenAL device and context, and the count of listeners that decides whether the mix
 * is heard. Open and OpenLoopback both go through Start, which makes the context current and
 * arranges for Close to run in the engine's Release phase. The context pointer doubles as the open
 * flag.
 */
#include "platform/audio/audio_device.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/base/errors.h"
#include "platform/engine/engine.h"

namespace quorlen {
namespace {

ALCdevice* device = nullptr;
ALCcontext* context = nullptr;
int listeners = 0;

// The order matters: a context must not be current when destroyed, and a device cannot close while
// it has contexts. It also clears up after a Start that got only halfway.
void Close() {
  alcMakeContextCurrent(nullptr);
  if (context) alcDestroyContext(std::exchange(context, nullptr));
  if (device) alcCloseDevice(std::exchange(device, nullptr));
}

void ApplyListeners() {
  // The gain is 1 for one listener or for several, so they do not add up.
  if (context) alListenerf(AL_GAIN, listeners > 0 ? 1 : 0);
}

// A second device would take over the mix, and the voices and buffers of the first would be lost with it.
bool IsOpenAlready() {
  if (context) Log::Warning("the sound device is already open");
  return context != nullptr;
}

bool Start(ALCdevice* opened, const ALCint* attributes) {
  device = opened;
  context = device ? alcCreateContext(device, attributes) : nullptr;
  if (!context || !alcMakeContextCurrent(context)) return Close(), false;
  // Being static, it subscribes on the first success and not again on a later opening.
  static const Subscription release = Engine::On(Phase::Release).Subscribe(&Close);
  // Listeners may have been counted before there was a context to apply them to.
  ApplyListeners();
  return true;
}

// The drivers that find no card complain at length, straight to standard error.
ALCdevice* OpenCardQuietly() {
  const int errors = dup(STDERR_FILENO), nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (errors >= 0) dup2(nowhere, STDERR_FILENO);
  ALCdevice* const card = alcOpenDevice(nullptr);
  dup2(errors, STDERR_FILENO);
  close(errors);
  close(nowhere);
  return card;
}

}  // namespace

void AudioDevice::Open() {
  if (IsOpenAlready()) return;
  if (!Start(OpenCardQuietly(), nullptr)) Log::Info("There is no sound card: nothing will be heard");
}

void AudioDevice::OpenLoopback() {
  if (IsOpenAlready()) return;
  constexpr ALCint kFormat[] = {
      ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, kLoopbackRate, 0};
  if (!Start(alcLoopbackOpenDeviceSOFT(nullptr), kFormat)) throw IoError("the loopback device cannot be opened");
}

bool AudioDevice::IsOpen() { return context != nullptr; }

std::vector<float> AudioDevice::Render(int count) {
  // Starts as zeros, so a closed device gives `count` samples of silence.
  std::vector<float> samples(count);
  if (device) alcRenderSamplesSOFT(device, samples.data(), count);
  return samples;
}

void AudioDevice::CountListeners(int change) {
  listeners += change;
  ApplyListeners();
}

}  // namespace quorlen
