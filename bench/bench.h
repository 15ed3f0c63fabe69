#pragma once

#include <cstdint>
#include <string_view>

#include "platform/base/callback.h"

namespace quorlen::bench {

// Define one at namespace scope. Each benchmark runs in a process of its own.
struct Benchmark {
  Benchmark(std::string_view name, void (*run)());
};

// Print a figure beside its target.
void AtMost(std::string_view what, double figure, double target);
void AtLeast(std::string_view what, double figure, double target);

// The time that `work` takes, once.
double Seconds(const Action& work);
// The best time of `work` over the best of `baseline`. The two take turns, so that the machine's load hits both.
double Ratio(const Action& work, const Action& baseline, int rounds = 15);

// How often `work` allocates on this thread, Lua included.
int64_t Allocations(const Action& work);
// The same through `new` alone, for work that draws: the graphics driver calls `malloc` in every draw.
int64_t OwnAllocations(const Action& work);
// The bytes that the process has allocated and not freed.
int64_t HeapBytes();

}  // namespace quorlen::bench
