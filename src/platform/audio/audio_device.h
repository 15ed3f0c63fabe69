#pragma once

#include <vector>

namespace quorlen {

// Where the mix goes. Until it is opened nothing is heard, and clips still run their length on the engine's clock.
class AudioDevice {
 public:
  static constexpr int kLoopbackRate = 44100;
  // How many sources are heard at once. Any more run silently until a voice is free.
  static constexpr int kVoices = 64;

  // Call one of the two, once, after `Engine::Start`; it closes with the engine. Without a sound card it stays closed.
  // While it is open, a second call warns and keeps it.
  static void Open();
  // Mixes into memory, and only in `Render`.
  static void OpenLoopback();
  static bool IsOpen();

  // The loopback device's next mono samples.
  static std::vector<float> Render(int count);

 private:
  friend class AudioListener;

  static void CountListeners(int change);
};

}  // namespace quorlen
