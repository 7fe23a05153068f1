/*
 * Checks the three physics queries, SphereCast, Raycast and OverlapBox, against colliders whose
 * contact can be worked out by hand. Each test builds a small scene with PhysicsTest and asks
 * straight away, without a tick, because colliders are visible to queries as soon as they are
 * activated. Two tables feed parameterized tests, one for cast distances and one for texture
 * coordinates on a turned and stretched plane.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/mesh_collider.h"
#include "../../support/case_name.h"

namespace {

constexpr PhysicsLayers kAll{0xffffffffu};
// One bit per layer: {1, 2} sets 2 and 4, so the mask is 6. The shifted one is unsigned to keep
// layer 31 valid.
PhysicsLayers Layers(std::initializer_list<int> layers) {
  PhysicsLayers m;
  for (int l : layers) m.mask |= 1u << l;
  return m;
}

void ExpectVec(Vec3 actual, Vec3 expected, float tol = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// The distance is how far the sphere's centre travels until its surface touches, not how far away
// the contact point is. It is compared for hits alone.
struct CastCase {
  const char* name;
  Placement box;
  Vec3 origin;
  float maxDistance;
  bool hits;
  float distance;
};

class SphereCastDistance : public ::testing::TestWithParam<CastCase> {};

// A sphere of radius 0.2 along +z against a unit box.
TEST_P(SphereCastDistance, AgainstABox) {
  const CastCase& c = GetParam();
  PhysicsTest t;
  // The box is a trigger, so each hit in the table also shows that casts see triggers.
  t.Box("B", c.box, Vec3(1), true);
  RaycastHit hit;
  ASSERT_EQ(t.Physics().SphereCast(c.origin, 0.2f, Vec3(0, 0, 1), c.maxDistance, kAll, &hit), c.hits);
  if (c.hits) {
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
  }
}

// The runner's reach is range + 1 (range 10 here); the box's near side lies 0.5 or 1.5 beyond range.
const CastCase kCasts[] = {
    {"near side half beyond range", {{0, 0, 11}}, {0, 0, 0}, 11, true, 10.3f},
    {"near side one and a half beyond range", {{0, 0, 12}}, {0, 0, 0}, 11, false, 0},
    {"grazing an edge", {}, {0.6f, 0, -5}, 10, true, 4.5f - 0.17320508f},
    {"grazing a corner", {}, {0.6f, 0.6f, -5}, 10, true, 4.5f - 0.14142136f},
    {"past a corner within the rounded bounds", {}, {0.66f, 0.66f, -5}, 10, false, 0},
    {"past a side", {}, {0.71f, 0, -5}, 10, false, 0},
    {"turned box meets its edge first", {{0, 0, 0}, {0, 45, 0}}, {0, 0, -5}, 10, true, 5 - 0.70710678f - 0.2f},
    {"behind the origin", {{0, 0, -3}}, {0, 0, 0}, 10, false, 0},
    {"starting inside", {{0, 0, 0.3f}}, {0, 0, 0}, 10, true, 0},
    {"starting touched", {{0, 0, 0.65f}}, {0, 0, 0}, 10, true, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, SphereCastDistance, ::testing::ValuesIn(kCasts), CaseName());

TEST(SphereCast, NearestHitOnTheMaskIncludingTriggers) {
  PhysicsTest t;
  BoxCollider* far = t.Box("far", {{0, 0, 8}}, Vec3(1), false, 3);
  BoxCollider* mid = t.Box("mid", {{0, 0, 5}}, Vec3(1), false, 3);
  BoxCollider* nearTrigger = t.Box("near", {{0, 0, 3}}, Vec3(1), true, 4);
  // Nearer along z than the others, but its side at x 2.5 is well clear of the sphere's path.
  t.Sphere("beside", {{3, 0, 1}}, 0.5f, false, 3);
  (void)far;
  RaycastHit hit;
  // The direction has length 2 on purpose: the distance still comes out in world units, 5 - 0.5 -
  // 0.2 = 4.3, so the length must not scale it.
  ASSERT_TRUE(t.Physics().SphereCast(Vec3(0), 0.2f, Vec3(0, 0, 2), 20, Layers({3}), &hit));
  EXPECT_EQ(hit.collider, mid);
  EXPECT_NEAR(hit.distance, 4.3f, 1e-4f);
  ExpectVec(hit.point, Vec3(0, 0, 4.5f));
  ExpectVec(hit.normal, Vec3(0, 0, -1));
  ASSERT_TRUE(t.Physics().SphereCast(Vec3(0), 0.2f, Vec3(0, 0, 1), 20, Layers({3, 4}), &hit));
  EXPECT_EQ(hit.collider, nearTrigger);
  EXPECT_FALSE(t.Physics().SphereCast(Vec3(0), 0.2f, Vec3(0, 0, 1), 20, Layers({5})));
  // Contact needs 4.3, so a reach of 4.2 falls just short.
  EXPECT_FALSE(t.Physics().SphereCast(Vec3(0), 0.2f, Vec3(0, 0, 1), 4.2f, Layers({3})));
}

TEST(SphereCast, StartingInsideReportsTheOriginAgainstTheDirection) {
  PhysicsTest t;
  BoxCollider* box = t.Box("box", {{0, 0, 0}}, Vec3(4), false);
  t.Box("ahead", {{0, 0, 4}}, Vec3(1), false);
  RaycastHit hit;
  // The box reaches from -2 to 2 and holds the start, so it wins at distance 0 over the one ahead.
  // With no surface crossed, the point is the origin itself and the normal is the reversed
  // direction.
  ASSERT_TRUE(t.Physics().SphereCast(Vec3(0.5f, 0, 0), 0.2f, Vec3(0, 0, 1), 10, kAll, &hit));
  EXPECT_EQ(hit.collider, box);
  EXPECT_EQ(hit.distance, 0);
  ExpectVec(hit.point, Vec3(0.5f, 0, 0));
  ExpectVec(hit.normal, Vec3(0, 0, -1));
  // Without a direction only what the sphere overlaps where it stands.
  EXPECT_TRUE(t.Physics().SphereCast(Vec3(0.5f, 0, 0), 0.2f, Vec3(0), 10, kAll));
  // The sphere covers z 2.3 to 2.7, in the gap between the box ending at 2 and the next one
  // starting at 3.5.
  EXPECT_FALSE(t.Physics().SphereCast(Vec3(0, 0, 2.5f), 0.2f, Vec3(0), 10, kAll));
}

TEST(SphereCast, SpheresAndMeshes) {
  PhysicsTest t;
  SphereCollider* ball = t.Sphere("ball", {{0.3f, 0, 6}, {}, {2, 2, 2}}, 0.5f);  // radius 1
  MeshCollider* floor = t.Plane("floor", {{0, -3, 0}}, Vec2(4, 4));
  RaycastHit hit;
  ASSERT_TRUE(t.Physics().SphereCast(Vec3(0), 0.2f, Vec3(0, 0, 1), 10, kAll, &hit));
  EXPECT_EQ(hit.collider, ball);
  // Centres 1.2 apart when the spheres touch: 0.3 aside, so sqrt(1.44 - 0.09) short of z 6.
  EXPECT_NEAR(hit.distance, 6 - std::sqrt(1.35f), 1e-4f);
  // The centre starts 3 above the floor and stops one radius short of it, at 2.5; the reported
  // point lies on the floor beneath it.
  ASSERT_TRUE(t.Physics().SphereCast(Vec3(1, 0, 1), 0.5f, Vec3(0, -1, 0), 10, kAll, &hit));
  EXPECT_EQ(hit.collider, floor);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  ExpectVec(hit.point, Vec3(1, -3, 1));
  ExpectVec(hit.normal, Vec3(0, 1, 0));
}

TEST(Queries, SeeCollidersFromTheirJoiningOnAndNotOnceSwitchedOff) {
  PhysicsTest t;
  BoxCollider* box = t.Box("box", {{0, 0, 3}}, Vec3(1), false);
  EXPECT_TRUE(t.Physics().Raycast(Vec3(0), Vec3(0, 0, 1), 10, kAll));  // no physics phase yet
  box->SetEnabled(false);
  EXPECT_FALSE(t.Physics().Raycast(Vec3(0), Vec3(0, 0, 1), 10, kAll));
  EXPECT_FALSE(t.Physics().SphereCast(Vec3(0), 0.2f, Vec3(0, 0, 1), 10, kAll));
  box->SetEnabled(true);
  // The collider is enabled again first, so this miss comes from the inactive object alone.
  box->Object().SetActive(false);
  EXPECT_FALSE(t.Physics().SphereCast(Vec3(0), 0.2f, Vec3(0, 0, 1), 10, kAll));
}

TEST(Raycast, BoxesAndSpheres) {
  PhysicsTest t;
  BoxCollider* box = t.Box("box", {{0, 0, 5}, {0, 0, 0}, {1, 1, 2}}, Vec3(1), false, 1);  // z 4..6
  SphereCollider* ball = t.Sphere("ball", {{0, 4, 0}}, 1.0f, true, 2);
  RaycastHit hit;
  ASSERT_TRUE(t.Physics().Raycast(Vec3(0), Vec3(0, 0, 1), 10, kAll, &hit));
  EXPECT_EQ(hit.collider, box);
  EXPECT_NEAR(hit.distance, 4, 1e-5f);
  ExpectVec(hit.normal, Vec3(0, 0, -1));
  // The ray passes 0.5 beside the ball's centre, so it enters sqrt(1 - 0.25) = 0.866 below the
  // centre at y 4. With radius 1, the offset from the centre is already the unit normal.
  ASSERT_TRUE(t.Physics().Raycast(Vec3(0.5f, 0, 0), Vec3(0, 1, 0), 10, kAll, &hit));
  EXPECT_EQ(hit.collider, ball);
  EXPECT_NEAR(hit.distance, 4 - std::sqrt(0.75f), 1e-5f);
  ExpectVec(hit.normal, Vec3(0.5f, -std::sqrt(0.75f), 0));
  EXPECT_FALSE(t.Physics().Raycast(Vec3(0), Vec3(0, 0, 1), 3.9f, kAll));
  // The ball is on layer 2 but off this line, and the box on the line is on layer 1.
  EXPECT_FALSE(t.Physics().Raycast(Vec3(0), Vec3(0, 0, 1), 10, Layers({2})));
}

// The last three fields count for hits alone; the misses leave them empty.
struct UvCase {
  const char* name;
  Vec3 origin;
  Vec3 direction;
  bool hits;
  float distance;
  Vec3 normal;
  Vec2 uv;
};

class RaycastPlaneUv : public ::testing::TestWithParam<UvCase> {};

// A unit plane stretched to 2 x 4, turned 90 degrees about y and placed at (10, 1, 20): local x
// runs along world -z and local z along world +x.
TEST_P(RaycastPlaneUv, TextureCoordinateOfTheHit) {
  const UvCase& c = GetParam();
  PhysicsTest t;
  MeshCollider* plane = t.Plane("garment", {{10, 1, 20}, {0, 90, 0}, {2, 1, 4}}, Vec2(1, 1), false, 6);
  // Its top is at y 0.25, below the plane at y 1, so the ray from below passes through it first.
  // The layer mask is what keeps it from being the answer.
  t.Box("other layer", {{10, 0, 20}}, Vec3(20, 0.5f, 20), false, 7);
  RaycastHit hit;
  ASSERT_EQ(t.Physics().Raycast(c.origin, c.direction, 3, Layers({6}), &hit), c.hits);
  if (!c.hits) return;
  EXPECT_EQ(hit.collider, plane);
  EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
  // The plane is hit from both sides and the normal faces the ray: +y from above, -y from below.
  ExpectVec(hit.normal, c.normal);
  EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-4f);
  EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-4f);
  ExpectVec(hit.point, c.origin + c.direction * c.distance);
}

// The plane is 1 x 1 before scaling, so uv is the local position plus 0.5: local (0.25, -0.125)
// becomes (0.75, 0.375). Beyond reach starts 3.5 above the plane, with 3 allowed.
const UvCase kUvs[] = {
    // local (0.25, 0, -0.125)
    {"from above", {9.5f, 2.5f, 19.5f}, {0, -1, 0}, true, 1.5f, {0, 1, 0}, {0.75f, 0.375f}},
    // local (-0.4, 0, 0.4)
    {"from below", {11.6f, -1, 20.8f}, {0, 1, 0}, true, 2, {0, -1, 0}, {0.1f, 0.9f}},
    // local x 0.6: off the plane
    {"beside the plane", {10, 2.5f, 18.8f}, {0, -1, 0}, false, 0, {}, {}},
    {"beyond reach", {9.5f, 4.5f, 19.5f}, {0, -1, 0}, false, 0, {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Points, RaycastPlaneUv, ::testing::ValuesIn(kUvs), CaseName());

TEST(OverlapBox, StaysAxisAlignedAgainstATurnedCollider) {
  PhysicsTest t;
  // Turned 45 degrees about y: |x| + |z| <= 0.707 inside, world bounds +-0.707.
  BoxCollider* turned = t.Box("turned", {{0, 0, 0}, {0, 45, 0}}, Vec3(1));
  std::vector<Collider*> out;
  // The second argument is half the size. The query's nearest corner is (0.57, 0.57), whose sum of
  // 1.14 is far over 0.707, yet it lies within the world bounds, so a test of bounds alone would
  // wrongly report it.
  t.Physics().OverlapBox(Vec3(0.62f, 0, 0.62f), Vec3(0.05f), kAll, out);
  EXPECT_TRUE(out.empty());
  // The near side at x 0.55 is well inside the turned box's corner.
  t.Physics().OverlapBox(Vec3(0.6f, 0, 0), Vec3(0.05f), kAll, out);
  EXPECT_EQ(out, std::vector<Collider*>{turned});
  // Its corner reaches x 0.707.
  t.Physics().OverlapBox(Vec3(0.75f, 0, 0), Vec3(0.05f), kAll, out);
  EXPECT_EQ(out, std::vector<Collider*>{turned});
}

TEST(OverlapBox, InJoinOrderOnTheMask) {
  PhysicsTest t;
  SphereCollider* first = t.Sphere("first", {{0, 0, 2}}, 0.5f, true, 1);
  BoxCollider* second = t.Box("second", {{0, 0, -2}}, Vec3(1), false, 2);
  t.Box("other layer", {{0, 0, 0}}, Vec3(1), false, 3);
  MeshCollider* third = t.Plane("third", {{0, 0.5f, 0}}, Vec2(1, 1), false, 1);
  std::vector<Collider*> out{second};  // cleared first
  // Results follow the order in which the colliders were made, not distance or layer, and the box
  // on layer 3 is left out though it sits in the middle.
  t.Physics().OverlapBox(Vec3(0), Vec3(1, 1, 2), Layers({1, 2}), out);
  EXPECT_EQ(out, (std::vector<Collider*>{first, second, third}));
  // The query's nearest corner is 0.35 from the sphere's centre on each axis, 0.606 in all and so
  // outside the radius of 0.5, though each axis alone is within it.
  t.Physics().OverlapBox(Vec3(0.4f, 0.4f, 2.4f), Vec3(0.05f), Layers({1, 2}), out);
  EXPECT_TRUE(out.empty()) << "inside the sphere's bounds, outside the sphere";
}

}  // namespace
