/*
 * Checks the rotation helpers, the random source and the easing curve against values that can be
 * worked out by hand. The Euler tests settle the conventions for axis order, handedness and the 0
 * to 360 range. The others deal mostly with limits: factors past 1, steps past the goal, empty or
 * reversed ranges, and times outside a curve's keys.
 */
#include <gtest/gtest.h>

#include "platform/core/easing_curve.h"
#include "platform/core/math.h"
#include "platform/core/random.h"

namespace {

void ExpectVecNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Euler, ReadsBackEachAngleInZeroTo360) {
  // The pitches stay within 30 degrees of level. Past 90 degrees the same rotation is also
  // described by another set of three angles, and a direct comparison of input and output could
  // fail for a correct result.
  struct Case {
    Vec3 in, out;
  } cases[] = {
      {{0, -10, 0}, {0, 350, 0}},   {{0, 10, 0}, {0, 10, 0}},     {{30, 0, 0}, {30, 0, 0}},
      {{-30, 0, 0}, {330, 0, 0}},   {{0, 0, 45}, {0, 0, 45}},     {{0, 370, 0}, {0, 10, 0}},
      {{20, 40, 60}, {20, 40, 60}}, {{10, 200, 300}, {10, 200, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    ExpectVecNear(math::ToEuler(math::FromEuler(c.in)), c.out);
  }
}

TEST(Euler, AppliesZThenXThenY) {
  // Yaw 90 turns +z forward onto +x (left-handed, y up).
  ExpectVecNear(math::FromEuler({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});
  // Pitch 90 turns +z onto -y.
  ExpectVecNear(math::FromEuler({90, 0, 0}) * Vec3(0, 0, 1), {0, -1, 0});
  // z first, then x, then y: (x90, y90) maps +y (roll-free) as qy * qx.
  const Quat q = math::FromEuler({90, 90, 0});
  // Pitch takes +y to +z and yaw then takes +z to +x, so the result is (1, 0, 0). In the opposite
  // order yaw would leave +y alone and the result would be (0, 0, 1), so this case tells the two
  // orders apart.
  ExpectVecNear(q * Vec3(0, 1, 0), math::AngleAxis(90, {0, 1, 0}) * (math::AngleAxis(90, {1, 0, 0}) * Vec3(0, 1, 0)));
}

TEST(Rotation, LookSlerpAndTowards) {
  ExpectVecNear(math::LookRotation({1, 0, 0}) * Vec3(0, 0, 1), {1, 0, 0});
  ExpectVecNear(math::LookRotation({0, 0, 1}) * Vec3(0, 1, 0), {0, 1, 0});
  const Quat a = math::kIdentity, b = math::FromEuler({0, 90, 0});
  EXPECT_NEAR(math::Angle(math::Slerp(a, b, 2.0f), b), 0, 1e-2f);  // t clamps to 1
  EXPECT_NEAR(math::Angle(math::Slerp(a, b, 0.5f), a), 45, 1e-2f);
  EXPECT_NEAR(math::Angle(math::RotateTowards(a, b, 30), a), 30, 1e-2f);
  EXPECT_FLOAT_EQ(math::MoveTowards(0.0f, 1.0f, 0.25f), 0.25f);
  // 0.9 + 0.25 would overshoot to 1.15, so the step stops exactly at the goal.
  EXPECT_FLOAT_EQ(math::MoveTowards(0.9f, 1.0f, 0.25f), 1.0f);
  ExpectVecNear(math::MoveTowards(Vec3(0), Vec3(0, 0, 10), 4), {0, 0, 4});
}

TEST(RandomSource, FloatsIncludeBothEndsAndIntsExcludeTheTop) {
  Random r(7);
  bool sawLow = false;
  for (int i = 0; i < 20000; ++i) {
    const int v = r.Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    const float f = r.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    sawLow = sawLow || v == 0;
  }
  EXPECT_TRUE(sawLow);
  EXPECT_EQ(r.Range(5, 5), 5);
  // A range whose top is not above its bottom gives the bottom, so a caller with an empty range
  // gets a value and not a failure.
  EXPECT_EQ(r.Range(5, 2), 5);
  EXPECT_FLOAT_EQ(r.Range(2.0f, 2.0f), 2.0f);
  // Two sources with the same seed have to give the same sequence, which is what makes a run
  // repeatable.
  Random a(42), b(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
}

TEST(Curve, HermiteSegmentsClampedOutsideTheirKeys) {
  const EasingCurve linear = EasingCurve::Linear();
  EXPECT_FLOAT_EQ(linear.Evaluate(0.25f), 0.25f);
  EXPECT_FLOAT_EQ(linear.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(linear.Evaluate(1.1f), 1);
  // Flat tangents: smoothstep.
  const EasingCurve ease({{0, 0, 0, 0}, {1, 1, 0, 0}});
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
  // 3 * 0.25^2 - 2 * 0.25^3 = 0.1875 - 0.03125 = 0.15625.
  EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);
  // Three keys, unsorted on input; a bump that returns to 0.
  const EasingCurve bump({{1, 0, 0, 0}, {0, 0, 0, 0}, {0.5f, 1, 0, 0}});
  EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 1);
  // Halfway between the keys at 0.5 and 1, on the way down from 1 to 0. The right segment is found
  // only if the keys were sorted first.
  EXPECT_NEAR(bump.Evaluate(0.75f), 0.5f, 1e-6f);
  // A curve without keys evaluates to 0.
  EXPECT_FLOAT_EQ(EasingCurve().Evaluate(0.3f), 0);
}

}  // namespace
