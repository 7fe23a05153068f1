#include "game/motion/bezier_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/scene/world.h"
#include "tween_fixture.h"

namespace {

// Curve nodes with their handles as children (child 0 incoming, child 1 outgoing); the log is
// captured for the test's life.
struct BezierTest : ::testing::Test {
  Engine engine;
  World world{engine};
  std::string log;

  void SetUp() override { logging::Capture(&log); }
  void TearDown() override { logging::Capture(nullptr); }

  SceneNode* Node(const char* name, Vec3 position, std::vector<Vec3> handles) {
    SceneObject* o = world.CreateObject(name);
    o->Node().SetPosition(position);
    for (Vec3 h : handles) world.CreateObject("handle", &o->Node())->Node().SetPosition(h);
    world.Activate(*o);
    return &o->Node();
  }
};

TEST_F(BezierTest, GetPointHitsTheEndsAndTheCubicBetween) {
  SceneNode* a = Node("A", Vec3(0, 0, 0), {Vec3(-1, 0, 0), Vec3(1, 2, 0)});
  SceneNode* b = Node("B", Vec3(4, 0, 2), {Vec3(3, 2, 2), Vec3(5, 0, 2)});
  EXPECT_EQ(ExtensionMethod::GetPoint(a, b, 0), Vec3(0, 0, 0));
  EXPECT_EQ(ExtensionMethod::GetPoint(a, b, 1), Vec3(4, 0, 2));
  // (P0 + 3 P1 + 3 P2 + P3) / 8 with P1 = A's outgoing and P2 = B's incoming handle.
  ExpectVecNear(ExtensionMethod::GetPoint(a, b, 0.5f), (Vec3(0) + 3.0f * Vec3(1, 2, 0) + 3.0f * Vec3(3, 2, 2) + Vec3(4, 0, 2)) / 8.0f);
  // Not clamped: past the end the cubic goes on.
  EXPECT_GT(ExtensionMethod::GetPoint(a, b, 1.2f).x, 4);
  EXPECT_TRUE(log.empty()) << log;
}

TEST_F(BezierTest, NodesLackingHandlesAreLoggedByNameAndGiveADefinedPoint) {
  SceneNode* bare = Node("Bare", Vec3(0, 0, 0), {});
  SceneNode* one = Node("OneHandle", Vec3(3, 0, 0), {Vec3(2, 1, 0)});
  SceneNode* full = Node("Full", Vec3(6, 0, 0), {Vec3(5, 0, 0), Vec3(7, 0, 0)});

  // A missing handle reads as its node: bare's outgoing handle is bare itself.
  ExpectVecNear(ExtensionMethod::GetPoint(bare, one, 0.5f), (3.0f * Vec3(2, 1, 0) + Vec3(3, 0, 0)) / 8.0f);
  EXPECT_EQ(log, "Bare\nOneHandle\n") << "node1 first";
  log.clear();
  // node2 needs only child 0: a point as usual, and still the log line.
  ExpectVecNear(ExtensionMethod::GetPoint(full, one, 0.5f),
                (Vec3(6, 0, 0) + 3.0f * Vec3(7, 0, 0) + 3.0f * Vec3(2, 1, 0) + Vec3(3, 0, 0)) / 8.0f);
  EXPECT_EQ(log, "OneHandle\n");
  log.clear();
  // The other readers do not log, and a null node reads as the origin.
  EXPECT_GT(ExtensionMethod::GetBezierDistance(bare, one), 0);
  EXPECT_EQ(ExtensionMethod::GetPoint(nullptr, full, 0), Vec3(0));
  EXPECT_EQ(log, "");
}

TEST_F(BezierTest, GetBezierDistanceCountsAllTwentyChords) {
  struct Case {
    const char* name;
    Vec3 end, handle1, handle2;
    float length;
  };
  const Case cases[] = {
      {"evenly spaced unit segment", Vec3(1, 0, 0), Vec3(1.0f / 3, 0, 0), Vec3(2.0f / 3, 0, 0), 1},
      {"unevenly spaced straight segment", Vec3(0, 0, 5), Vec3(0, 0, 0.5f), Vec3(0, 0, 4.9f), 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneNode* a = Node("A", Vec3(0), {Vec3(0), c.handle1});
    SceneNode* b = Node("B", c.end, {c.handle2, c.end});
    EXPECT_NEAR(ExtensionMethod::GetBezierDistance(a, b), c.length, 1e-5f);
  }
  // A bent segment is longer than its chord and a little shorter than its handle polygon.
  SceneNode* a = Node("A", Vec3(0), {Vec3(0), Vec3(0, 2, 0)});
  SceneNode* b = Node("B", Vec3(2, 0, 0), {Vec3(2, 2, 0), Vec3(2, 0, 0)});
  const float bent = ExtensionMethod::GetBezierDistance(a, b);
  EXPECT_GT(bent, 2);
  EXPECT_LT(bent, 6);
}

TEST_F(BezierTest, TangentNormalAndOrientation) {
  const Vec3 p0(0), p1(0, 0, 1), p2(0, 0, 2), p3(0, 0, 3);
  // The tangent at 0 points from P0 to P1, and is zero where P1 sits on P0.
  ExpectVecNear(ExtensionMethod::GetTangent(p0, Vec3(0, 3, 4), p2, p3, 0), Vec3(0, 0.6f, 0.8f));
  EXPECT_EQ(ExtensionMethod::GetTangent(p0, p0, p2, p3, 0), Vec3(0));

  struct Case {
    Vec3 up;
    Vec3 normal;
  };
  // Along +z: the normal is the part of up across the tangent, reversed.
  for (const Case c : {Case{Vec3(0, 1, 0), Vec3(0, -1, 0)}, Case{Vec3(0, 2, 2), Vec3(0, -2, 0)},
                       Case{Vec3(0, 0, 1), Vec3(0)}}) {
    ExpectVecNear(ExtensionMethod::GetNormal(p0, p1, p2, p3, 0.3f, c.up), c.normal);
  }
  EXPECT_EQ(ExtensionMethod::GetNormal(p0, p0, p0, p0, 0.5f, Vec3(0, 1, 0)), Vec3(0));

  // Forward along the curve, up away from upAxisRef.
  SceneNode* a = Node("A", Vec3(0), {Vec3(0), Vec3(1, 0, 0)});
  SceneNode* b = Node("B", Vec3(3, 0, 0), {Vec3(2, 0, 0), Vec3(3, 0, 0)});
  const Quat q = ExtensionMethod::GetOrientation(a, b, 0.5f, Vec3(0, 1, 0));
  ExpectVecNear(q * Vec3(0, 0, 1), Vec3(1, 0, 0));
  ExpectVecNear(q * Vec3(0, 1, 0), Vec3(0, -1, 0));
}

TEST(BezierClampAngle, KeepsEulerAnglesWithinTheRangeAroundZero) {
  struct Case {
    float angle, result;
  };
  const Case cases[] = {{30, 30},   {90, 60},   {350, 350}, {250, 300}, {-30, 330},
                        {-120, 300}, {200, 300}, {100, 60}};
  for (const Case c : cases) EXPECT_EQ(ExtensionMethod::ClampAngle(c.angle, -60, 60), c.result) << c.angle;
}

TEST_F(BezierTest, GetPointsFromCurveSamplesEverySegmentUpToItsEnd) {
  SceneNode* n0 = Node("N0", Vec3(0), {Vec3(0), Vec3(1, 0, 0)});
  SceneNode* n1 = Node("N1", Vec3(3, 0, 0), {Vec3(2, 0, 0), Vec3(4, 1, 0)});
  SceneNode* n2 = Node("N2", Vec3(6, 0, 0), {Vec3(5, 1, 0), Vec3(7, 0, 0)});
  const std::vector<SceneNode*> chain = {n0, n1, n2};

  // 1 + 4 + 4 points: the parameters 0.3, 0.6, 0.9 and 1 on each segment.
  const std::vector<Vec3> points = ExtensionMethod::GetPointsFromCurve(chain, 0.3f);
  ASSERT_EQ(points.size(), 9u);
  EXPECT_EQ(points[0], Vec3(0));
  EXPECT_EQ(points[4], Vec3(3, 0, 0));
  EXPECT_EQ(points[8], Vec3(6, 0, 0));
  ExpectVecNear(points[6], ExtensionMethod::GetPoint(n1, n2, 0.6f));

  const std::vector<SceneNode*> single = {n1};
  EXPECT_EQ(ExtensionMethod::GetPointsFromCurve(single, 0.3f), std::vector<Vec3>{Vec3(3, 0, 0)});
  EXPECT_TRUE(ExtensionMethod::GetPointsFromCurve({}, 0.3f).empty());
  EXPECT_TRUE(log.empty()) << log;
}

TEST_F(BezierTest, GetPointsFromCurveRefusesAnIncrementThatNeverReachesTheEnd) {
  SceneNode* n0 = Node("N0", Vec3(0), {Vec3(0), Vec3(1, 0, 0)});
  SceneNode* n1 = Node("N1", Vec3(3, 0, 0), {Vec3(2, 0, 0), Vec3(4, 0, 0)});
  const std::vector<SceneNode*> chain = {n0, n1};
  // Too small to move a float sum near 1: the sum would stall below it for ever.
  for (const float increment : {0.0f, -0.5f, NAN, 1e-9f}) {
    log.clear();
    EXPECT_TRUE(ExtensionMethod::GetPointsFromCurve(chain, increment).empty()) << increment;
    EXPECT_NE(log.find("increment"), std::string::npos) << increment;
  }
}

TEST_F(BezierTest, MoversRunAlongTheSegmentAndSnapOntoTheEnd) {
  SceneObject* host = world.CreateObject("Host");
  auto* owner = world.AddComponent<Behaviour>(*host);
  world.Activate(*host);
  SceneNode* a = Node("A", Vec3(0), {Vec3(0), Vec3(0, 0, 1)});
  SceneNode* b = Node("B", Vec3(0, 0, 3), {Vec3(0, 1, 2), Vec3(0, 0, 3)});
  SceneNode* obj = &world.CreateObject("Mover")->Node();
  world.Activate(obj->Object());
  constexpr float kStep = 1.0f / 60.0f;
  world.Tick(kStep);

  for (const bool withRotation : {false, true}) {
    SCOPED_TRACE(withRotation);
    obj->SetPosition(Vec3(9));
    obj->SetRotation(math::kIdentity);
    // Speed 2 at 60 frames a second: 30 moving steps (the first inside StartTask), the snap in the 31st.
    TaskHandle h = owner->StartTask(
        withRotation ? ExtensionMethod::MoveObjectOnCurveWithRotation(obj, a, b, Vec3(-1, 0, 0), 2)
                     : ExtensionMethod::MoveObjectOnCurveWithoutRotation(obj, a, b, 2));
    ExpectVecNear(obj->Position(), ExtensionMethod::GetPoint(a, b, 2 * kStep));
    for (int i = 0; i < 29; ++i) world.Tick(kStep);
    EXPECT_TRUE(owner->IsTaskRunning(h));
    const Quat lastMoving = obj->Rotation();
    world.Tick(kStep);
    EXPECT_FALSE(owner->IsTaskRunning(h));
    EXPECT_EQ(obj->Position(), Vec3(0, 0, 3));
    if (withRotation) {
      // The snap leaves the rotation of the last moving step: still turned along the curve.
      EXPECT_EQ(obj->Rotation(), lastMoving);
      EXPECT_GT(math::Angle(lastMoving, math::kIdentity), 1);
    } else {
      EXPECT_EQ(obj->Rotation(), math::kIdentity);
    }
  }
  EXPECT_FALSE(owner->IsTaskRunning(owner->StartTask(ExtensionMethod::MoveObjectOnCurveWithoutRotation(obj, a, nullptr, 2))));
}

}  // namespace
