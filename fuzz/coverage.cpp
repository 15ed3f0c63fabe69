// GCC reports coverage by a call in each basic block, which libFuzzer does not take. This counts those calls, by edge,
// in the section where libFuzzer looks for further counters.

#include <cstdint>

namespace {

constexpr int kCounterBits = 16;
__attribute__((section("__libfuzzer_extra_counters"), used)) uint8_t counters[1 << kCounterBits];
uint64_t previous = 0;

}  // namespace

extern "C" {

void __wrap___sanitizer_cov_trace_pc() {
  const uint64_t block =
      reinterpret_cast<uintptr_t>(__builtin_return_address(0)) * 0x9E3779B97F4A7C15 >> (64 - kCounterBits);
  ++counters[block ^ previous];
  previous = block >> 1;
}

// libFuzzer has no use for comparisons of reals.
void __sanitizer_cov_trace_cmpf(float, float) {}
void __sanitizer_cov_trace_cmpd(double, double) {}
}
