// Counts heap allocations over steady frames of a busy world. A replaced global operator new
// counts for the whole binary, which is why this test has a program of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/scene/world.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

class Busy : public Behaviour {
 public:
  COMPONENT_TYPE(Busy, Behaviour)
  void OnStart() override { StartTask(Pulse()); }
  void OnUpdate() override {
    Node().SetLocalPosition(Node().LocalPosition() + Vec3(0, 0, GetWorld().Time().deltaTime));
  }
  // A short tween started again and again: its frame comes back from the task pool.
  FrameTask Step() {
    co_await NextFrame{};
    ++ticks;
  }
  FrameTask Pulse() {
    for (;;) {
      co_await Step();
      co_await EndOfFrame{};
      co_await Seconds{0.05f};
      if (ticks % 3 == 0) StartTask(Step());
    }
  }
  int ticks = 0;
};

TEST(SteadyFrames, TenThousandBehavioursWithTasksAllocateNothing) {
  Engine engine;
  World world(engine);
  world.BeginLoading();
  for (int i = 0; i < 10000; ++i) world.AddComponent<Busy>(*world.CreateObject("b"));
  world.FinishLoading();
  for (int i = 0; i < 30; ++i) world.Tick(1 / 30.f);  // warm-up: starts, pools, list capacity
  const long before = g_allocations.load();
  for (int i = 0; i < 100; ++i) world.Tick(1 / 30.f);
  EXPECT_EQ(g_allocations.load() - before, 0);
  EXPECT_GE(world.Tasks().RunningCount(), 10000u);
}

}  // namespace
