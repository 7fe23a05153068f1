/*
 * Runs the tweens of ExtensionMethod and GameManager as frame tasks and checks their length, the
 * values they write on the way and the state they leave. A test starts a task on the owner and
 * advances it by ticking the world, through FramesToEnd or step by step where values in between
 * matter. StartTask already runs the first step, using the delta time of the latest tick, so
 * several tests tick once beforehand to choose how far that step goes. The node tweens share a
 * table that holds them to common rules on speed, late start and null nodes.
 */
#include "game/motion/extension_method.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "game/flow/game_manager.h"
#include "platform/core/easing_curve.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/scene/world.h"
#include "tween_fixture.h"

namespace {

// A world with one object that owns the tweens and one node they drive.
using TweenFixture = TweenWorld;

using TweenFactory = std::function<FrameTask(SceneNode*, float speed)>;

struct NamedTween {
  const char* name;
  TweenFactory make;
};

// Tasks receive the curve by address and run over many frames, so it lives at file scope, beyond
// the end of each test.
const EasingCurve kLinear = EasingCurve::Linear(0, 1);

// BlowUp gets an end wait of 0, which keeps its length comparable with the others.
std::vector<NamedTween> AllNodeTweens() {
  return {
      {"MoveObject",
       [](SceneNode* n, float s) {
         return ExtensionMethod::MoveObject(n, Vec3(1, 2, 3), math::kIdentity, s, true, &kLinear, false);
       }},
      {"BlewUpScale", [](SceneNode* n, float s) { return ExtensionMethod::BlewUpScale(n, Vec3(1), 0.5f, s); }},
      {"Swing", [](SceneNode* n, float s) { return GameManager::Swing(n, Vec3(0, 0, 1), 30, s, &kLinear); }},
      {"BlowUp", [](SceneNode* n, float s) { return GameManager::BlowUp(n, 2, s, &kLinear, 0); }},
  };
}

TEST_F(TweenFixture, SpeedTwoTakesAboutHalfASecondAndSpeedZeroNeverEnds) {
  for (const NamedTween& t : AllNodeTweens()) {
    SCOPED_TRACE(t.name);
    // 2 x 1/30 per step: 15 steps, one more for rounding, one more for BlowUp's end wait.
    const int frames = FramesToEnd(owner->StartTask(t.make(&target->Node(), 2)));
    EXPECT_GE(frames, 14);
    EXPECT_LE(frames, 17);

    for (float speed : {0.0f, -1.0f}) {
      TaskHandle h = owner->StartTask(t.make(&target->Node(), speed));
      // -1 means the task was still running when the 90 frames ran out.
      EXPECT_EQ(FramesToEnd(h, 90), -1) << "speed " << speed;
      // Without this the endless task would go on writing to the node that the next tween drives.
      owner->StopTask(h);
    }
  }
}

TEST_F(TweenFixture, NothingHappensUntilStartedAndANullNodeEndsAtOnce) {
  for (const NamedTween& t : AllNodeTweens()) {
    SCOPED_TRACE(t.name);
    target->Node().SetLocalScale(Vec3(1));
    // At speed 100 one step of 1/30 covers more than the whole tween, so a MoveObject that ran
    // before being started would show at once.
    FrameTask stored = t.make(&target->Node(), 100);
    world.Tick(kDt);
    EXPECT_EQ(target->Node().Position(), Vec3(0));
    EXPECT_EQ(target->Node().LocalScale(), Vec3(1));
    // No tick follows StartTask, so the task has to end within its first step.
    EXPECT_FALSE(owner->IsTaskRunning(owner->StartTask(t.make(nullptr, 2))));
  }
}

TEST_F(TweenFixture, MoveObjectReadsTheCurvePastOneThenSnaps) {
  // A straight curve of slope 0.25 over 0 .. 2: its value at 1.1 differs from that at 1.
  const EasingCurve curve({{0, 0, 0.25f, 0.25f}, {2, 0.5f, 0.25f, 0.25f}});
  const Quat finalRot = math::FromEuler(Vec3(0, 90, 0));
  // Sets the delta time for the step inside StartTask: lerp is 0.9 at once, and the curve gives
  // 0.25 * 0.9 = 0.225 of the way.
  world.Tick(0.9f);
  TaskHandle h = owner->StartTask(ExtensionMethod::MoveObject(&target->Node(), Vec3(10, 0, 0), finalRot,
                                                              1, true, &curve, false));
  EXPECT_NEAR(target->Node().Position().x, 10 * 0.225f, 1e-4f);
  world.Tick(0.2f);  // lerp 0.9 -> 1.1
  EXPECT_NEAR(target->Node().Position().x, 10 * 0.275f, 1e-4f);
  EXPECT_TRUE(owner->IsTaskRunning(h));
  // With lerp past 1 this step finishes the move. The curve never yields more than 0.5 of the way,
  // so reaching x 10 proves the snap.
  world.Tick(0.2f);
  EXPECT_FALSE(owner->IsTaskRunning(h));
  EXPECT_EQ(target->Node().Position(), Vec3(10, 0, 0));
  EXPECT_LT(math::Angle(target->Node().Rotation(), finalRot), 1e-3f);
}

TEST_F(TweenFixture, MoveObjectSetsTheFlagAndDestroysOnlyAtTheEnd) {
  struct Case {
    bool isActive;
    bool destroy;
  };
  // The last case shows that the flag is written even when the object is destroyed as well.
  for (Case c : {Case{false, false}, Case{true, true}, Case{false, true}}) {
    SceneObject* o = world.CreateObject("Moved");
    world.Activate(*o);
    TaskHandle h = owner->StartTask(
        ExtensionMethod::MoveObject(&o->Node(), Vec3(0, 5, 0), math::kIdentity, 2, c.isActive, &kLinear, c.destroy));
    EXPECT_TRUE(o->ActiveSelf()) << "the flag is not touched before the end";
    ASSERT_GT(FramesToEnd(h), 0);
    EXPECT_EQ(o->Node().Position(), Vec3(0, 5, 0));
    EXPECT_EQ(o->ActiveSelf(), c.isActive);
    EXPECT_EQ(o->IsDestroyed(), c.destroy);
  }
}

TEST_F(TweenFixture, BlewUpScalePeaksAtOnePlusIncAndEndsAtTheGivenScale) {
  target->Node().SetLocalScale(Vec3(7));  // the current scale does not matter, orgScale does
  world.Tick(0.5f);
  TaskHandle h = owner->StartTask(ExtensionMethod::BlewUpScale(&target->Node(), Vec3(2, 4, 6), 0.5f, 1));
  // The tick of 0.5 at speed 1 puts the first step at the peak, where y is 4 * (1 + 0.5) = 6.
  EXPECT_NEAR(target->Node().LocalScale().y, 6.0f, 1e-4f);  // lerp 0.5: the peak
  world.Tick(0.5f);
  world.Tick(0.5f);
  EXPECT_FALSE(owner->IsTaskRunning(h));
  EXPECT_EQ(target->Node().LocalScale(), Vec3(2, 4, 6));
}

TEST_F(TweenFixture, BlewUpScaleOnANodeDestroyedHalfwayEndsQuietly) {
  TaskHandle h = owner->StartTask(ExtensionMethod::BlewUpScale(&target->Node(), Vec3(1), 0.5f, 2));
  for (int i = 0; i < 5; ++i) world.Tick(kDt);
  // Read before the destroy, so the comparison at the end shows that the last tick wrote nothing
  // more.
  const Vec3 scale = target->Node().LocalScale();
  world.Destroy(*target);
  world.Tick(kDt);
  EXPECT_FALSE(owner->IsTaskRunning(h));
  EXPECT_EQ(target->Node().LocalScale(), scale);
}

TEST_F(TweenFixture, SwingSetsAbsoluteAnglesAndKeepsTheLastOnes) {
  target->Node().SetLocalEulerAngles(Vec3(0, 45, 0));
  target->SetActive(false);
  // A curve that rises to 1 and falls back to 0.5 at its end.
  const EasingCurve curve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0.5f, 0, 0}});
  // The swing ends on the curve's last value, 0.5 * 40 = 20 degrees, rather than returning to
  // rest.
  TaskHandle h = owner->StartTask(GameManager::Swing(&target->Node(), Vec3(0, 0, 1), 40, 2, &curve));
  EXPECT_TRUE(target->ActiveSelf());
  ASSERT_GT(FramesToEnd(h), 0);
  const Vec3 e = target->Node().LocalEulerAngles();
  EXPECT_NEAR(e.x, 0, 1e-3f);
  EXPECT_NEAR(e.y, 0, 1e-3f);  // the earlier turn is replaced
  EXPECT_NEAR(e.z, 20, 1e-3f);
}

TEST_F(TweenFixture, BlowUpScalesFromTheStartScaleAndLingers) {
  target->Node().SetLocalScale(Vec3(1, 2, 3));
  TaskHandle h = owner->StartTask(GameManager::BlowUp(&target->Node(), 2, 2, &kLinear, 1));
  int lastScaleStep = 0;
  for (int i = 1; i <= 20; ++i) {
    world.Tick(kDt);
    // Keeps the first tick at which the full scale is seen, since the scale then stays the same
    // through the wait.
    if (target->Node().LocalScale() == Vec3(2, 4, 6) && lastScaleStep == 0) lastScaleStep = i;
  }
  ASSERT_GT(lastScaleStep, 0);
  EXPECT_TRUE(owner->IsTaskRunning(h));
  // FramesToEnd counts from here, so the 20 ticks already made are added back below.
  const int ended = FramesToEnd(h);
  // One second of waiting after the last scale step (30 frames, give or take the resume frame).
  EXPECT_NEAR(20 + ended - lastScaleStep, 30, 2);
  EXPECT_EQ(target->Node().LocalScale(), Vec3(2, 4, 6));
}

TEST_F(TweenFixture, BlinKFlashRisesToTheMaximumAndEndsNearZero) {
  auto* mr = world.AddComponent<MeshRenderer>(*target);
  // A start value other than 0 shows that the flash is neither added to it nor returned to it.
  mr->GetMaterial().SetFloat("_Flash", 0.7f);
  TaskHandle h = owner->StartTask(ExtensionMethod::BlinKFlash(&target->Node(), 2, 3));
  float peak = 0;
  for (int i = 0; i < 30 && owner->IsTaskRunning(h); ++i) {
    // Sampled before the tick, so the value written inside StartTask counts too.
    peak = std::max(peak, mr->GetMaterial().GetFloat("_Flash"));
    world.Tick(kDt);
  }
  EXPECT_FALSE(owner->IsTaskRunning(h));
  EXPECT_NEAR(peak, 3, 0.05f);
  EXPECT_NEAR(mr->GetMaterial().GetFloat("_Flash"), 0, 1e-5f);
}

TEST_F(TweenFixture, OpenCanvasGroupRunsTheCurveAndOnlyThenSetsTheFlag) {
  const EasingCurve falling({{0, 1, -1, -1}, {1, 0, -1, -1}});
  for (bool visible : {true, false}) {
    SCOPED_TRACE(visible ? "visible" : "hidden at the end");
    target->SetActive(false);
    auto* group = target->GetComponent<CanvasGroup>();
    if (!group) group = world.AddComponent<CanvasGroup>(*target);
    // The curve alone sets the direction of the fade; hiding needs one that falls from 1 to 0, as
    // visible only decides the final flag.
    TaskHandle h = owner->StartTask(ExtensionMethod::OpenCanvasGroup(group, 2, visible, visible ? &kLinear : &falling));
    EXPECT_TRUE(target->ActiveSelf()) << "active from the first step";
    world.Tick(kDt);
    world.Tick(kDt);
    // Three steps have run, one in StartTask and two in ticks, each adding 2 * kDt.
    EXPECT_NEAR(group->alpha, visible ? 6 * kDt : 1 - 6 * kDt, 1e-4f);
    ASSERT_GT(FramesToEnd(h), 0);
    EXPECT_FLOAT_EQ(group->alpha, visible ? 1 : 0);
    EXPECT_EQ(target->ActiveSelf(), visible);
  }
}

}  // namespace
