// Looks that move visual nodes only: the run cycle of rigid limbs and the sway on a rack.
#include <gtest/gtest.h>

#include <cmath>

#include "game/motion/run_cycle.h"
#include "game/motion/sway.h"
#include "platform/scene/scene_object.h"
#include "tests/game/motion/tween_fixture.h"

namespace {

// The x angle of a limb in -180..180.
float Swing(const SceneNode& limb) {
  const float x = limb.LocalEulerAngles().x;
  return x > 180 ? x - 360 : x;
}

struct RunCycleTest : TweenWorld {
  RunCycle* run = nullptr;
  SceneNode* legL = nullptr;
  SceneNode* legR = nullptr;
  SceneNode* head = nullptr;

  void AddToTarget() override {
    run = world.AddComponent<RunCycle>(*target);
    legL = &world.CreateObject("LegL", &target->Node())->Node();
    legR = &world.CreateObject("LegR", &target->Node())->Node();
    head = &world.CreateObject("Head", &target->Node())->Node();
    head->SetLocalPosition(Vec3(0, 1, 0));
    run->swingA = {legL};
    run->swingB = {legR};
    run->swingAngle = 30;
    run->strideLength = 2;
    run->bobHeight = 0.1f;
    run->bobNode = head;
  }
  void Step(float speed) {
    target->Node().SetPosition(target->Node().Position() + Vec3(0, 0, speed * kDt));
    world.Tick(kDt);
  }
};

TEST_F(RunCycleTest, LimbsSwingOppositeOneCyclePerStrideAndSettleWhenStanding) {
  float maxA = 0, minA = 0, maxBob = 0;
  for (int i = 0; i < 90; ++i) {
    Step(6);
    EXPECT_NEAR(Swing(*legL), -Swing(*legR), 1e-3f);
    EXPECT_LE(std::abs(Swing(*legL)), 30 + 1e-3f);
    maxA = std::max(maxA, Swing(*legL));
    minA = std::min(minA, Swing(*legL));
    maxBob = std::max(maxBob, head->LocalPosition().y - 1);
    EXPECT_GE(head->LocalPosition().y, 1 - 1e-5f);
  }
  EXPECT_GT(maxA, 25);
  EXPECT_LT(minA, -25);
  EXPECT_GT(maxBob, 0.08f);
  // 18 units at 2 per stride: the phase went round nine times and is back where it began.
  EXPECT_NEAR(std::cos(run->Phase()), 1, 2e-3f);

  for (int i = 0; i < 30; ++i) Step(0);
  EXPECT_LT(std::abs(Swing(*legL)), 0.5f);
  EXPECT_NEAR(head->LocalPosition().y, 1, 0.005f);
  EXPECT_EQ(target->Node().LocalRotation(), Quat(1, 0, 0, 0));  // the object's own pose is its own
}

TEST_F(RunCycleTest, AJumpIsNotAStride) {
  Step(6);
  Step(6);
  const float phase = run->Phase();
  target->Node().SetPosition(Vec3(0, 0, 300));  // a pooled object placed anew
  world.Tick(kDt);
  EXPECT_NEAR(run->Phase(), phase, 1e-5f);
}

struct SwayTest : TweenWorld {
  Sway* sway = nullptr;
  void AddToTarget() override {
    sway = world.AddComponent<Sway>(*target);
    sway->angle = 6;
    sway->period = 2;
    sway->startDelay = 1;
  }
};

TEST_F(SwayTest, WaitsForWhatItHoldsAndItsArrivalThenRocksWithinItsAngle) {
  for (int i = 0; i < 60; ++i) world.Tick(kDt);
  EXPECT_EQ(target->Node().LocalRotation(), Quat(1, 0, 0, 0));  // an empty hanger hangs still

  world.CreateObject("Garment", &target->Node());
  world.Tick(kDt);
  target->Node().SetLocalEulerAngles(Vec3(20, 0, 0));  // the arrival's swing, ending later
  for (int i = 0; i < 29; ++i) world.Tick(kDt);
  EXPECT_NEAR(target->Node().LocalEulerAngles().x, 20, 1e-3f);

  float first = -1, most = 0;
  for (int i = 0; i < 150; ++i) {
    world.Tick(kDt);
    const float a = math::Angle(Quat(1, 0, 0, 0), target->Node().LocalRotation());
    if (first < 0) first = a;
    most = std::max(most, a);
  }
  EXPECT_LT(first, 0.5f);  // fades in from rest
  EXPECT_GT(most, 5);
  EXPECT_LE(most, 6 + 1e-3f);
}

}  // namespace
