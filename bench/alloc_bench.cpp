// Heap allocations per frame of the game in steady play on the default level, counted by a
// replaced global operator new (which is why this is a program of its own).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/level_runs.h"
#include "bench/smoke.h"

namespace {
std::atomic<long> g_allocations{0};
long Allocations() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The sized form frees what the counting operator new took from malloc.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

void BM_SteadyPlayAllocations(benchmark::State& state) {
  AppOptions options = level_runs::Options(std::string(SOURCE_DIR) + "/levels/default/level.json");
  long allocations = 0;
  int frames = 0, start = 0, firstAt = 0;
  for (auto _ : state) {
    level_runs::MeasuredRun run(options, true, Allocations);
    App app(options, run);
    std::fflush(stdout);
    const int code = app.Run();
    if (code != 0) {
      state.SkipWithError("the autopilot did not reach the success panel");
      return;
    }
    allocations = run.steadyAllocations;
    frames = run.steadyFrames;
    start = run.steadyStartFrame;
    firstAt = run.firstSteadyAllocFrame;
  }
  state.counters["allocations_per_frame"] = frames ? static_cast<double>(allocations) / frames : -1;
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["steady_frames"] = frames;
  state.counters["steady_from_frame"] = start;
  state.counters["first_allocating_frame"] = firstAt;
}
BENCHMARK(BM_SteadyPlayAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_smoke::RunBenchmarks(argc, argv); }
