#include "game/motion/transform_tweens.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/easing_curve.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"
#include "tween_fixture.h"

namespace {

// One object owns the tasks, another is the node they drive.
struct TransformTweenTest : TweenWorld {
  SceneNode* node = nullptr;
  void SetUp() override {
    TweenWorld::SetUp();
    node = &target->Node();
  }
};

const EasingCurve kLinear = EasingCurve::Linear(0, 1);

TEST_F(TransformTweenTest, EachTweenLastsItsStatedTime) {
  auto* rect = world.AddComponent<RectTransform>(*target);
  struct Case {
    const char* name;
    std::function<FrameTask()> make;
    float seconds;
  };
  const std::vector<Case> cases = {
      {"MoveObjectXYZ",
       [&] {
         return ExtensionMethod::MoveObjectXYZ(node, Vec3(1), math::kIdentity, 2, true, &kLinear,
                                               &kLinear, &kLinear, Vec3(0));
       },
       0.5f},
      {"Squeeze", [&] { return ExtensionMethod::Squeeze(node, Vec3(1), Vec3(1, 0, 0), 1, 2, 3); }, 1.5f},
      {"MoveAnchorPos", [&] { return ExtensionMethod::MoveAnchorPos(rect, Vec3(5), 2, true, &kLinear); }, 0.5f},
      {"PopObj", [&] { return ExtensionMethod::PopObj(node, &kLinear, 2, 0.5f, 0.5f, true); }, 1.5f},
      {"ButtonPressed", [&] { return ExtensionMethod::ButtonPressed(node, 1, 2); }, 0.5f},
      {"ButtonPressedWithDirection",
       [&] { return ExtensionMethod::ButtonPressedWithDirection(node, Vec3(0), Vec3(0, 0, 1), 1, 2); }, 0.5f},
      // The 0.02-second head start shortens the waves a little.
      {"Bounce", [&] { return ExtensionMethod::Bounce(node, 3, 3, 0.3f); }, 0.98f},
      {"Shake", [&] { return ExtensionMethod::Shake(node, 2, 4, 10, Vec3(0, 1, 0)); }, 0.48f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    node->SetLocalScale(Vec3(1));
    const int frames = FramesToEnd(owner->StartTask(c.make()));
    EXPECT_GE(frames, static_cast<int>(c.seconds * 30) - 1);
    EXPECT_LE(frames, static_cast<int>(c.seconds * 30) + 2);
  }
  EXPECT_FALSE(owner->IsTaskRunning(owner->StartTask(ExtensionMethod::Bounce(nullptr, 3, 3, 1))));
}

TEST_F(TransformTweenTest, MoveObjectXYZFollowsEachAxisCurveWithItsArcAndSnaps) {
  // y eases in (a flat start), z has no curve and reads the plain progress.
  const EasingCurve easeIn({{0, 0, 0, 0}, {1, 1, 2, 2}});
  const Quat finalRot = math::FromEuler(Vec3(0, 90, 0));
  struct Case {
    Vec3 height;
    bool isActive;
  };
  for (const Case c : {Case{Vec3(0), false}, Case{Vec3(0, 4, 0), true}}) {
    node->SetPosition(Vec3(0));
    node->SetRotation(math::kIdentity);
    target->SetActive(true);
    world.Tick(0.5f);
    TaskHandle h = owner->StartTask(ExtensionMethod::MoveObjectXYZ(
        node, Vec3(10, 10, 10), finalRot, 1, c.isActive, &kLinear, &easeIn, nullptr, c.height));
    // t = 0.5: the arc term adds sin(c x pi) x height before the blend by c.
    const float cy = easeIn.Evaluate(0.5f);
    const float y = (10 + std::sin(cy * math::kPi) * c.height.y) * cy;
    ExpectVecNear(node->Position(), Vec3(5, y, 5));
    EXPECT_NEAR(math::Angle(node->Rotation(), math::FromEuler(Vec3(0, 45, 0))), 0, 1e-2f);
    EXPECT_TRUE(target->ActiveSelf());
    world.Tick(0.5f);
    world.Tick(0.5f);
    EXPECT_FALSE(owner->IsTaskRunning(h));
    EXPECT_EQ(node->Position(), Vec3(10, 10, 10));
    EXPECT_LT(math::Angle(node->Rotation(), finalRot), 1e-3f);
    EXPECT_EQ(target->ActiveSelf(), c.isActive);
  }
}

TEST_F(TransformTweenTest, SqueezeSwellsAlongItsDirectionAroundTheUniformBase) {
  target->SetActive(false);
  world.Tick(0.5f);
  TaskHandle h = owner->StartTask(ExtensionMethod::Squeeze(node, Vec3(2, 5, 5), Vec3(1, 0, 0), 1, 1, 2));
  EXPECT_TRUE(target->ActiveSelf());
  ExpectVecNear(node->LocalScale(), Vec3(3, 2, 2));  // v = 0.5: the swell; y and z of 5 unused
  world.Tick(1);
  ExpectVecNear(node->LocalScale(), Vec3(1, 2, 2));  // v = 1.5: the shrink
  world.Tick(1);                                     // v clamps to 2
  ExpectVecNear(node->LocalScale(), Vec3(2, 2, 2));
  world.Tick(kDt);
  EXPECT_FALSE(owner->IsTaskRunning(h));

  // Zero times: one write of the base, then the end.
  node->SetLocalScale(Vec3(9));
  h = owner->StartTask(ExtensionMethod::Squeeze(node, Vec3(3, 1, 1), Vec3(1), 1, 1, 0));
  EXPECT_EQ(node->LocalScale(), Vec3(3));
  world.Tick(kDt);
  EXPECT_FALSE(owner->IsTaskRunning(h));
}

TEST_F(TransformTweenTest, MoveAnchorPosActivatesMovesInTheCanvasPlaneAndSetsTheFlag) {
  auto* rect = world.AddComponent<RectTransform>(*target);
  rect->anchoredPosition = Vec2(10, 20);
  target->SetActive(false);
  world.Tick(0.25f);
  TaskHandle h = owner->StartTask(ExtensionMethod::MoveAnchorPos(rect, Vec3(30, 40, 99), 2, false, &kLinear));
  EXPECT_TRUE(target->ActiveSelf());
  EXPECT_NEAR(rect->anchoredPosition.x, 20, 1e-4f);
  EXPECT_NEAR(rect->anchoredPosition.y, 30, 1e-4f);
  ASSERT_GT(FramesToEnd(h), 0);
  EXPECT_EQ(rect->anchoredPosition, Vec2(30, 40));
  EXPECT_FALSE(target->ActiveSelf());
}

TEST_F(TransformTweenTest, PopObjWaitsGrowsAlongItsCurveAndRestoresTheScaleOnlyWhenHidden) {
  // Overshoots to 1.2 at its end; a pop ending hidden goes back to the start scale.
  const EasingCurve overshoot({{0, 0, 0, 0}, {1, 1.2f, 0, 0}});
  for (const bool isActive : {true, false}) {
    SCOPED_TRACE(isActive);
    node->SetLocalScale(Vec3(2));
    target->SetActive(false);
    TaskHandle h = owner->StartTask(ExtensionMethod::PopObj(node, &overshoot, 2, 0.5f, 0.5f, isActive));
    for (int i = 0; i < 14; ++i) world.Tick(kDt);
    EXPECT_FALSE(target->ActiveSelf()) << "still in the start wait";
    EXPECT_EQ(node->LocalScale(), Vec3(2));
    for (int i = 0; i < 18; ++i) world.Tick(kDt);
    EXPECT_TRUE(target->ActiveSelf());
    ASSERT_GT(FramesToEnd(h), 0);
    EXPECT_EQ(target->ActiveSelf(), isActive);
    ExpectVecNear(node->LocalScale(), isActive ? Vec3(2.4f) : Vec3(2));
  }
}

TEST_F(TransformTweenTest, ButtonPressesFollowTheirTargetAtALimitedPaceAndSnapBack) {
  // Amplitude 10 outruns the pace of 5 units a second: the node sinks by 5 x dt a frame.
  node->SetLocalPosition(Vec3(1, 2, 3));
  TaskHandle h = owner->StartTask(ExtensionMethod::ButtonPressed(node, 10, 2));
  for (int i = 0; i < 3; ++i) world.Tick(kDt);
  ExpectVecNear(node->LocalPosition(), Vec3(1, 2, 3 - 4 * 5 * kDt));
  ASSERT_GT(FramesToEnd(h), 0);
  EXPECT_EQ(node->LocalPosition(), Vec3(1, 2, 3));

  // A small amplitude is followed exactly: the deepest point at half time.
  world.Tick(0.1f);
  h = owner->StartTask(ExtensionMethod::ButtonPressed(node, 0.2f, 5));
  ExpectVecNear(node->LocalPosition(), Vec3(1, 2, 2.8f));

  // With a direction every step starts from orgLocalPos, so the node never leaves its reach.
  owner->StopTask(h);
  node->SetLocalPosition(Vec3(0, 1, 0));
  world.Tick(kDt);
  h = owner->StartTask(ExtensionMethod::ButtonPressedWithDirection(node, Vec3(0), Vec3(1, 0, 0), 10, 2));
  for (int i = 0; i < 5; ++i) {
    EXPECT_LE(glm::length(node->LocalPosition()), 5 * kDt + 1e-5f);
    world.Tick(kDt);
  }
  ASSERT_GT(FramesToEnd(h), 0);
  EXPECT_EQ(node->LocalPosition(), Vec3(0, 1, 0)) << "back to the position it had at the start";
}

TEST_F(TransformTweenTest, BounceAndShakeDieAwayWaveByWave) {
  // maxCycles 3 at speed 3: one-second train; the peaks of the waves lie at 1/12, 5/12 and 9/12 s.
  // Each tick below lands on the next peak, counting the 0.02-second head start.
  const float toPeaks[] = {1.0f / 12 - 0.02f, 1.0f / 3, 1.0f / 3};
  const float amplitudes[] = {0.3f, 0.15f, 0.1f};

  node->SetLocalScale(Vec3(2, 4, 6));
  target->SetActive(false);
  TaskHandle h = owner->StartTask(ExtensionMethod::Bounce(node, 3, 3, 0.3f));
  EXPECT_TRUE(target->ActiveSelf());
  for (int i = 0; i < 3; ++i) {
    world.Tick(toPeaks[i]);
    ExpectVecNear(node->LocalScale(), Vec3(2, 4, 6) * (1 + amplitudes[i]), 1e-3f);
  }
  world.Tick(0.3f);
  EXPECT_FALSE(owner->IsTaskRunning(h));
  ExpectVecNear(node->LocalScale(), Vec3(2, 4, 6) * 1.1f, 1e-3f);  // nothing written at the end

  // Shake turns about the node's own axes and does not activate it.
  const Quat orgRot = math::FromEuler(Vec3(0, 90, 0));
  node->SetRotation(orgRot);
  target->SetActive(false);
  h = owner->StartTask(ExtensionMethod::Shake(node, 3, 3, 30, Vec3(1, 0, 0)));
  for (int i = 0; i < 3; ++i) {
    world.Tick(toPeaks[i]);
    const Quat expected = orgRot * math::AngleAxis(30 * amplitudes[i] / 0.3f, Vec3(1, 0, 0));
    EXPECT_LT(math::Angle(node->Rotation(), expected), 0.05f) << "wave " << i + 1;
  }
  EXPECT_FALSE(target->ActiveSelf());
  world.Tick(0.3f);
  EXPECT_FALSE(owner->IsTaskRunning(h));
}

TEST_F(TransformTweenTest, RotateAroundCountsTurnsInFramesAndEndsAtTheParentsOrigin) {
  SceneObject* parent = world.CreateObject("Parent");
  world.Activate(*parent);
  parent->Node().SetPosition(Vec3(0, 0, 5));
  node->SetParent(&parent->Node(), false);
  node->SetLocalPosition(Vec3(1, 0, 0));  // world (1, 0, 5)
  SceneObject* centre = world.CreateObject("Centre");
  world.Activate(*centre);
  centre->Node().SetPosition(Vec3(0, 0, 6));

  // Speed 1: n = 50 frames of 7.2 degrees a turn, about centre - pivot = (0, 0, 5).
  TaskHandle h = owner->StartTask(
      ExtensionMethod::RotateAround(node, Vec3(0, 0, 1), 1, Vec3(0, 1, 0), 2, &centre->Node()));
  const Quat r = math::AngleAxis(7.2f, Vec3(0, 1, 0));
  ExpectVecNear(node->Position(), Vec3(0, 0, 5) + r * Vec3(1, 0, 0));
  EXPECT_LT(math::Angle(node->Rotation(), r), 1e-3f);

  // The centre is read again every step.
  centre->Node().SetPosition(Vec3(0, 0, 7));
  const Vec3 before = node->Position();
  world.Tick(kDt);
  ExpectVecNear(node->Position(), Vec3(0, 0, 6) + r * (before - Vec3(0, 0, 6)));

  // Two turns of 50 frames: the 100th frame after the start ends the task.
  EXPECT_EQ(FramesToEnd(h), 99);
  EXPECT_EQ(node->LocalPosition(), Vec3(0));
  EXPECT_EQ(node->LocalEulerAngles(), Vec3(0));
}

TEST_F(TransformTweenTest, RotateAroundWithoutACentreTurnsAboutMinusPivotAndSurvivesAHighSpeed) {
  node->SetPosition(Vec3(2, 0, 0));
  TaskHandle h = owner->StartTask(ExtensionMethod::RotateAround(node, Vec3(1, 0, 0), 1, Vec3(0, 1, 0), 1, nullptr));
  ExpectVecNear(node->Position(), Vec3(-1, 0, 0) + math::AngleAxis(7.2f, Vec3(0, 1, 0)) * Vec3(3, 0, 0));
  owner->StopTask(h);

  // Speeds of 100 and more would round a turn to zero frames: a turn then takes one frame.
  node->SetPosition(Vec3(2, 0, 0));
  h = owner->StartTask(ExtensionMethod::RotateAround(node, Vec3(0), 500, Vec3(0, 1, 0), 3, nullptr));
  ExpectVecNear(node->Position(), Vec3(2, 0, 0));
  EXPECT_EQ(FramesToEnd(h), 3);
}

}  // namespace
