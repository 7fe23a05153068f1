// World::Tick over 10,000 active behaviours, each with a task waiting a frame at a time.
#include <benchmark/benchmark.h>

#include "bench/smoke.h"

#include "platform/scene/world.h"

namespace {

class Mover : public Behaviour {
 public:
  COMPONENT_TYPE(Mover, Behaviour)
  void OnStart() override { StartTask(Loop()); }
  void OnUpdate() override {
    Node().SetLocalPosition(Node().LocalPosition() + Vec3(0, 0, GetWorld().Time().deltaTime));
  }
  // Never returns: each resume adds one step and suspends again, so every measured tick still
  // finds a waiting task per behaviour.
  FrameTask Loop() {
    for (;;) {
      co_await NextFrame{};
      ++steps;
    }
  }
  int steps = 0;
};

void BM_WorldTick(benchmark::State& state) {
  Engine engine;
  World world(engine);
  world.BeginLoading();
  for (int i = 0; i < state.range(0); ++i) world.AddComponent<Mover>(*world.CreateObject("m"));
  world.FinishLoading();
  // An untimed tick first, which keeps one-off first-tick work out of the measured loop.
  world.Tick(1 / 30.f);
  for (auto _ : state) world.Tick(1 / 30.f);
  state.counters["behaviours"] = static_cast<double>(state.range(0));
  // Rate then inverted gives CPU seconds / (iterations / 30): 100 ticks in 0.5 s make 0.5 / 3.33 =
  // 0.15 of a frame.
  state.counters["frame_budget_fraction"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * (1.0 / 30.0),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WorldTick)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

// Used instead of BENCHMARK_MAIN so that a benchmark error becomes exit code 1.
int main(int argc, char** argv) { return bench_smoke::RunBenchmarks(argc, argv); }
