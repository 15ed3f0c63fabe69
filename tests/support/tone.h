/*
 * Builds a complete WAV file in memory, samples first because the header states their size.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace quorlen {

// A mono WAV file of a sine at half of full scale.
inline std::string ToneFile(double hertz, double seconds) {
  constexpr int kRate = 44100;
  const auto bytes = [](auto value) { return std::string(reinterpret_cast<const char*>(&value), sizeof value); };
  std::string data;
  // Half a second gives 22050 samples of two bytes, so `size` is 44100.
  for (int i = 0; i < seconds * kRate; ++i) {
    data += bytes(static_cast<int16_t>(16384 * std::sin(2 * std::numbers::pi * hertz * i / kRate)));
  }
  const auto size = static_cast<int32_t>(data.size());
  const std::string one = bytes(int16_t{1});
  // The first size counts what follows it: the 44 header bytes less the first 8, plus the samples.
  return "RIFF" + bytes(36 + size) + "WAVEfmt " + bytes(16) + one + one + bytes(kRate) + bytes(kRate * 2) +
         bytes(int16_t{2}) + bytes(int16_t{16}) + "data" + bytes(size) + data;
}

}  // namespace quorlen
