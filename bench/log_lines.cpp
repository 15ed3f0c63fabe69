#include <fmt/core.h>

#include "bench.h"
#include "platform/base/text.h"

namespace quorlen::bench {
namespace {

// Text with many a near-address: masking must stay linear in it, as a host's long text reaches every log line.
std::string NearAddresses(size_t bytes) {
  std::string text(bytes, '-');
  while (text.size() < 2 * bytes) text += "a:x";
  return text + "http://u:pw@h";
}

const Benchmark kLogLines("log lines", [] {
  const std::string longer = NearAddresses(8 << 20), shorter = NearAddresses(1 << 20);
  // Linear is 8; a pass that looks back would be some 64.
  AtMost("masking the passwords of a text 8 times as long / of the text",
         Ratio([&] { MaskUserInfo(longer); }, [&] { MaskUserInfo(shorter); }, 5), 12);
});

}  // namespace
}  // namespace quorlen::bench
