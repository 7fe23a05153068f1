// Counts heap allocations over steady frames of a busy world. A replaced global operator new
// counts for the whole binary, which is why this test has a program of its own.
#include <gtest/gtest.h>

#include "../../support/allocation_counter.h"
#include "platform/scene/world.h"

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
  SKIP_UNLESS_ALLOCATIONS_COUNTED();
  Engine engine;
  World world(engine);
  world.BeginLoading();
  for (int i = 0; i < 10000; ++i) world.AddComponent<Busy>(*world.CreateObject("b"));
  world.FinishLoading();
  for (int i = 0; i < 30; ++i) world.Tick(1 / 30.f);  // warm-up: starts, pools, list capacity
  const long before = AllocationCount();
  for (int i = 0; i < 100; ++i) world.Tick(1 / 30.f);
  EXPECT_EQ(AllocationCount() - before, 0);
  EXPECT_GE(world.Tasks().RunningCount(), 10000u);
}

}  // namespace
