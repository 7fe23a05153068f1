// Counts heap allocations over steady physics frames. The replaced operator new counts for the
// whole binary, which is why this test has a program of its own.
#include <gtest/gtest.h>

#include "../../support/allocation_counter.h"
#include "../physics/physics_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"

namespace {

// Flies along +z and wraps back; a volume it enters sends it back to the start through a pool
// round trip (deactivate, activate), as the game's projectiles go.
class Flier : public Behaviour {
 public:
  COMPONENT_TYPE(Flier, Behaviour)
  void OnUpdate() override {
    if (!Object().ActiveInHierarchy()) return;
    Vec3 p = Node().Position() + Vec3(0, 0, 0.7f);
    if (p.z > 60) p.z = 0;
    Node().SetPosition(p);
  }
};

class Catcher : public Behaviour {
 public:
  COMPONENT_TYPE(Catcher, Behaviour)
  void OnTriggerEnter(Collider& other) override {
    if (!other.Object().GetComponent<Flier>()) return;
    ++caught;
    other.Object().SetActive(false);
    other.Object().SetActive(true);
    other.Node().SetPosition(Vec3(other.Node().Position().x, 0, 0));
  }
  int caught = 0;
};

TEST(SteadyPhysics, HundredFramesOfTriggersAndQueriesAllocateNothing) {
  SKIP_UNLESS_ALLOCATIONS_COUNTED();
  PhysicsTest t;
  std::vector<Catcher*> catchers;
  for (int i = 0; i < 40; ++i) {
    BoxCollider* v = t.Box("V", {{static_cast<float>(i % 4), 0, 10.0f + i}}, Vec3(1, 1, 0.2f), true, 1);
    catchers.push_back(t.world.AddComponent<Catcher>(v->Object()));
  }
  for (int i = 0; i < 40; ++i) {
    SphereCollider* p = t.Make<SphereCollider>("P", {{static_cast<float>(i % 4), 0, 0.5f * i}}, false, 2);
    p->radius = 0.2f;
    t.world.AddComponent<Flier>(p->Object());
    t.world.Activate(p->Object());
  }
  t.Plane("floor", {{0, -1, 30}}, Vec2(10, 80), false, 3);
  std::vector<Collider*> out;
  out.reserve(64);
  auto frame = [&] {
    t.Tick();
    t.Physics().SphereCast(Vec3(0), 0.2f, Vec3(0, 0, 1), 30, PhysicsLayers{1u << 2}, nullptr);
    t.Physics().Raycast(Vec3(0, 0, 20), Vec3(0, -1, 0), 5, PhysicsLayers{1u << 3}, nullptr);
    t.Physics().OverlapBox(Vec3(0, 0, 20), Vec3(2, 1, 5), PhysicsLayers{6}, out);
  };
  for (int i = 0; i < 200; ++i) frame();  // warm-up: lists reach their size
  t.log.reserve(t.log.size() + 100000);
  const long before = AllocationCount();
  for (int i = 0; i < 100; ++i) frame();
  EXPECT_EQ(AllocationCount() - before, 0);
  int caught = 0;
  for (Catcher* c : catchers) caught += c->caught;
  EXPECT_GT(caught, 100);
}

}  // namespace
