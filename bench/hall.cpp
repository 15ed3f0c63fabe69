#include <fmt/core.h>

#include "bench.h"
#include "sdk/pc/key_mask.h"

namespace quorlen::bench {
namespace {

constexpr size_t kFrameBytes = 15 << 20, kShownBytes = 1 << 10;

std::string Repeated(std::string_view piece) {
  std::string text;
  while (text.size() < kFrameBytes) text += piece;
  return text;
}

// Each byte as octal and as decimal escapes, layer over layer: "o" and "d" in `bases`.
std::string DigitLayers(std::string text, std::string_view bases) {
  for (const char base : bases) {
    std::string escaped;
    for (const unsigned char c : text) escaped += base == 'o' ? fmt::format("\\{:o}", c) : fmt::format("\\{}", c);
    text = std::move(escaped);
  }
  return text;
}

// A hall's frame is masked for the log on the main thread, in the frame that receives it.
const Benchmark kHallFrames("hall frames", [] {
  const KeyMask mask({"Zq+Wx/Yv==", "SECRET2"});
  const struct {
    const char* what;
    std::string frame;
  } frames[] = {
      {"plain", std::string(kFrameBytes, 'x')},
      {"JSON", R"({"cmd":"x","data":")" + Repeated(R"(a\"b\\u4e2d )")},
      {"escaped", Repeated("%25%41%2B\\u4e2d&#65;&#x00000042;")},
      // Each reads as C's octal and as Lua's decimal, and each reading again.
      {"digit-escaped", Repeated("\\134\\92\\53\\49\\71")},
      // Keys behind eight layers, each layer's escapes read as either: more ways of reading than are followed.
      {"many-ways", Repeated(std::string(2000, 'x') + DigitLayers("a", "oooooooo") + DigitLayers("a", "dddddddd") +
                             DigitLayers("a", "odododod") + DigitLayers("a", "oodd"))},
  };
  for (const auto& [what, frame] : frames) {
    AtMost(fmt::format("masking a 15 MiB {} frame for the log / a frame at 30 a second", what),
           Seconds([&] { mask(frame, kShownBytes); }) * 30, 0.1);
  }

  // The hall picks the keys too: one that the mask's own stars hold, and a long one that nearly matches everywhere,
  // both in a frame that every layer of decoding reads.
  constexpr size_t kKeyedFrameBytes = 60000;
  // "z" percent-encoded eight times over.
  std::string escaped = "%";
  for (int layer = 1; layer < 8; ++layer) escaped += "25";
  escaped += "7A";
  const struct {
    const char* what;
    std::string key, frame;
  } keyed[] = {
      {"the key \"*\"", "*", std::string(kKeyedFrameBytes, '*') + escaped},
      {"a 30,000-byte key", std::string(29999, 'a') + "+", std::string(kKeyedFrameBytes, 'a') + escaped},
      // "\53" is "+" as octal and "5" as decimal: every way of reading the frame nearly makes the key.
      {"a key that both readings follow", Repeated("+5").substr(0, 30000),
       Repeated("\\53").substr(0, kKeyedFrameBytes)},
  };
  for (const auto& [what, key, frame] : keyed) {
    const KeyMask keyMask({key});
    AtMost(fmt::format("masking a 60 KB frame under {} for the log / a frame at 30 a second", what),
           Seconds([&] { keyMask(frame, kShownBytes); }) * 30, 0.1);
  }
});

}  // namespace
}  // namespace quorlen::bench
