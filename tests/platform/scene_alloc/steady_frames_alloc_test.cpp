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
      // A condition with more captured than a pointer or two: kept inline all the same.
      co_await Until{[this, from = Node().LocalPosition()] { return Node().LocalPosition().z > from.z; }};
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

namespace {

class Cargo : public Behaviour {
 public:
  COMPONENT_TYPE(Cargo, Behaviour)
  void Reflect(Reflector& r) override {
    r("values", values);
    r("label", label);
  }
  void OnUpdate() override {}
  std::vector<float> values;
  std::string label;
};

TEST(SteadyFrames, ClonesTakingSparesAllocateNothing) {
  SKIP_UNLESS_ALLOCATIONS_COUNTED();
  Engine engine;
  World world(engine);
  world.BeginLoading();
  SceneObject* crate = world.CreateObject("Crate");
  auto* cargo = world.AddComponent<Cargo>(*crate);
  cargo->values = {1, 2, 3, 4, 5, 6, 7, 8};
  cargo->label = "a label too long to sit inside the string";
  SceneObject* lid = world.CreateObject("Lid", &crate->Node());
  world.MarkTemplate(*crate);
  SceneObject* shelf = world.CreateObject("Shelf");
  shelf->Node().ReserveChildren(16);
  world.FinishLoading();
  world.PrepareSpares(*crate, 10);
  world.PrepareSpares(*lid, 10);
  world.Clone(*crate, &shelf->Node());  // warm-up: the world's clone tables get their size
  world.Tick(1 / 30.f);
  const long before = AllocationCount();
  for (int i = 0; i < 9; ++i) {
    SceneObject* copy = world.Clone(*crate, &shelf->Node());
    copy->name = crate->name;
    copy->name += "12.5";  // as a spawner names its clones
    world.Tick(1 / 30.f);
  }
  EXPECT_EQ(AllocationCount() - before, 0);
  EXPECT_EQ(shelf->Node().ChildCount(), 10);
  EXPECT_EQ(world.SpareCount(*crate), 0u);
}

}  // namespace
