// Runs the benchmarks whose names contain the argument, or all of them.

#include <fmt/core.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <new>

#include "bench.h"

namespace {

// Counted per thread, so another thread's work does not show in a measurement. Being constinit
// they need no code to set them up, and malloc runs before main.
thread_local constinit int64_t allocations = 0, newCalls = 0;

}  // namespace

extern "C" {
// The C library's own entry points: the replacements below go through these, as a malloc that
// called malloc would never end.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);

void* malloc(size_t size) { return ++allocations, __libc_malloc(size); }
void* calloc(size_t count, size_t size) { return ++allocations, __libc_calloc(count, size); }
void* realloc(void* block, size_t size) { return ++allocations, __libc_realloc(block, size); }
}

// Takes its block from the malloc above, so one new raises both counters, while a plain malloc
// raises only `allocations`.
[[gnu::noinline]] void* operator new(size_t size) {
  ++newCalls;
  void* block = std::malloc(size);
  return block ? block : throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, size_t) noexcept { std::free(block); }

namespace quorlen::bench {
namespace {

// The standard output as it was: the game's own log lines are left out of the report.
std::FILE* report = stdout;

// Made at first use, because the Benchmark objects of other files register before main in no fixed
// order. The map sorts them by name.
std::map<std::string_view, void (*)()>& Benchmarks() {
  static std::map<std::string_view, void (*)()> benchmarks;
  return benchmarks;
}

void Print(std::string_view what, double figure, std::string_view relation, double target, bool met) {
  fmt::print(report, "  {:<76} {:>9.3g}  {} {:<6g} {}\n", what, figure, relation, target, met ? "ok" : "MISSED");
  std::fflush(report);
}

// Gives each benchmark a process of its own, so the heap and counters of one do not reach the
// next. Without the flush the child would inherit buffered text and write it again. An exception
// that leaves `run` aborts the child, which makes the status nonzero.
bool RunInChild(void (*run)()) {
  std::fflush(stdout);
  if (fork() == 0) {
    report = fdopen(dup(STDOUT_FILENO), "w");
    if (std::freopen("/dev/null", "w", stdout)) run();
    std::exit(EXIT_SUCCESS);
  }
  int status = 0;
  wait(&status);
  return status == 0;
}

}  // namespace

Benchmark::Benchmark(std::string_view name, void (*run)()) { Benchmarks().emplace(name, run); }

void AtMost(std::string_view what, double figure, double target) {
  Print(what, figure, "<=", target, figure <= target);
}

void AtLeast(std::string_view what, double figure, double target) {
  Print(what, figure, ">=", target, figure >= target);
}

double Seconds(const Action& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Alternates the two and keeps the fastest run of each, as load only slows a run: baselines of 10
// and 12 ms and works of 33 and 30 ms give 30 / 10 = 3.
double Ratio(const Action& work, const Action& baseline, int rounds) {
  double bestWork = 1e9, bestBaseline = 1e9;
  for (int round = 0; round < rounds; ++round) {
    bestBaseline = std::min(bestBaseline, Seconds(baseline));
    bestWork = std::min(bestWork, Seconds(work));
  }
  return bestWork / bestBaseline;
}

int64_t Allocations(const Action& work) {
  const int64_t before = allocations;
  work();
  return allocations - before;
}

int64_t OwnAllocations(const Action& work) {
  const int64_t before = newCalls;
  work();
  return newCalls - before;
}

// Big blocks that malloc maps on their own are counted only in `hblkhd`, so both fields are
// needed.
int64_t HeapBytes() {
  const struct mallinfo2 heap = mallinfo2();
  return static_cast<int64_t>(heap.uordblks + heap.hblkhd);
}

}  // namespace quorlen::bench

int main(int argc, char** argv) {
  int status = EXIT_SUCCESS;
  for (const auto& [name, run] : quorlen::bench::Benchmarks()) {
    if (argc > 1 && name.find(argv[1]) == name.npos) continue;
    fmt::print("{}\n", name);
    if (quorlen::bench::RunInChild(run)) continue;
    fmt::print("  FAILED to run\n");
    status = EXIT_FAILURE;
  }
  return status;
}
