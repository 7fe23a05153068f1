#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/clone_remap.h"
#include "platform/scene/field_copier.h"
#include "../../support/case_name.h"

namespace {

using Log = std::vector<std::string>;

struct ShapeCase {
  enum Kind { Box, Sphere, Plane } kind;
  Placement at;
  Vec3 size{1, 1, 1};  // box size; x is a sphere's radius, xy a plane's size
};

struct PairCase {
  const char* name;
  ShapeCase trigger;
  ShapeCase other;
  bool enters;
};

// The shapes read size differently: a sphere takes x alone as its radius, and a plane drops z. A
// row's unused components can therefore stay 0.
Collider* MakeShape(PhysicsTest& t, const std::string& name, const ShapeCase& s, bool trigger) {
  switch (s.kind) {
    case ShapeCase::Box: return t.Box(name, s.at, s.size, trigger);
    case ShapeCase::Sphere: return t.Sphere(name, s.at, s.size.x, trigger);
    case ShapeCase::Plane: return t.Plane(name, s.at, Vec2(s.size), trigger);
  }
  // Reached only if kind holds a value outside the enum, since each listed kind returns above.
  return nullptr;
}

// Most rows that miss overlap in world bounds: only the exact test keeps them apart.
const PairCase kPairs[] = {
    {"box box", {ShapeCase::Box, {}}, {ShapeCase::Box, {{0.9f, 0, 0}}}, true},
    {"box box apart", {ShapeCase::Box, {}}, {ShapeCase::Box, {{1.1f, 0, 0}}}, false},
    {"box box turned about y reaches", {ShapeCase::Box, {}}, {ShapeCase::Box, {{1.15f, 0, 0}, {0, 45, 0}}}, true},
    {"box box turned about z, bounds only", {ShapeCase::Box, {}}, {ShapeCase::Box, {{1.05f, 1.05f, 0}, {0, 0, 45}}}, false},
    {"box box scaled reaches", {ShapeCase::Box, {}}, {ShapeCase::Box, {{1.9f, 0, 0}, {}, {3, 1, 1}}}, true},
    {"box box size reaches", {ShapeCase::Box, {}}, {ShapeCase::Box, {{1.9f, 0, 0}}, {3, 1, 1}}, true},
    {"box sphere near corner", {ShapeCase::Box, {}}, {ShapeCase::Sphere, {{0.8f, 0.8f, 0}}, {0.5f, 0, 0}}, true},
    {"box sphere off corner", {ShapeCase::Box, {}}, {ShapeCase::Sphere, {{0.9f, 0.9f, 0}}, {0.5f, 0, 0}}, false},
    {"sphere sphere", {ShapeCase::Sphere, {}, {0.5f, 0, 0}}, {ShapeCase::Sphere, {{0.7f, 0.7f, 0}}, {0.5f, 0, 0}}, true},
    {"sphere sphere apart", {ShapeCase::Sphere, {}, {0.5f, 0, 0}}, {ShapeCase::Sphere, {{0.72f, 0.72f, 0}}, {0.5f, 0, 0}}, false},
    {"sphere scaled reaches", {ShapeCase::Sphere, {}, {0.5f, 0, 0}}, {ShapeCase::Sphere, {{1.4f, 0, 0}, {}, {2, 2, 2}}, {0.5f, 0, 0}}, true},
    {"plane sphere", {ShapeCase::Plane, {}, {2, 2, 0}}, {ShapeCase::Sphere, {{0.5f, 0.25f, 0.5f}}, {0.3f, 0, 0}}, true},
    {"plane sphere above", {ShapeCase::Plane, {}, {2, 2, 0}}, {ShapeCase::Sphere, {{0.5f, 0.35f, 0.5f}}, {0.3f, 0, 0}}, false},
    {"plane box", {ShapeCase::Plane, {}, {2, 2, 0}}, {ShapeCase::Box, {{0.9f, 0.45f, 0}}}, true},
    {"tilted plane box", {ShapeCase::Plane, {{0, 0, 0}, {0, 0, 30}}, {2, 2, 0}}, {ShapeCase::Box, {{0, 1.0f, 0}}}, false},
    {"plane plane crossing", {ShapeCase::Plane, {}, {2, 2, 0}}, {ShapeCase::Plane, {{0.5f, 0, 0}, {0, 0, 90}}, {2, 2, 0}}, true},
    {"box trigger sphere", {ShapeCase::Sphere, {{0.9f, 0, 0}}, {0.45f, 0, 0}}, {ShapeCase::Box, {}}, true},
};

class ShapePairs : public ::testing::TestWithParam<PairCase> {};

// The rows sit close to the limits. Two unit boxes touch at a centre distance of 1, so 0.9 enters
// and 1.1 does not; turned 45 degrees about y, one reaches 0.707 + 0.5 = 1.207, past 1.15. Spheres
// of radius 0.5 at (0.7, 0.7) are 0.99 apart and meet, while at (0.72, 0.72) they are 1.02 apart
// and miss.
TEST_P(ShapePairs, EnterOnBothSidesOrNotAtAll) {
  const PairCase& c = GetParam();
  PhysicsTest t;
  // T is made before O, so T's entry comes first whatever the shapes are.
  MakeShape(t, "T", c.trigger, true);
  MakeShape(t, "O", c.other, false);
  t.Tick();
  EXPECT_EQ(t.log, c.enters ? (Log{"T<O", "O<T"}) : Log{});
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapePairs, ::testing::ValuesIn(kPairs), CaseName());

// V and P overlap from the first frame, and so do W and Q. Five frames must still leave just one
// entry per side of the first pair, because an enter marks the start of an overlap and is not
// repeated while it lasts.
TEST(TriggerEvents, OnceWhileOverlappingAndNoneWithoutATrigger) {
  PhysicsTest t;
  t.Box("V", {}, Vec3(2), true);
  t.Sphere("P", {{0, 0, 0.5f}}, 0.2f);
  t.Box("W", {{10, 0, 0}}, Vec3(2));
  t.Sphere("Q", {{10, 0, 0}}, 0.2f);  // two solid colliders: no events
  for (int i = 0; i < 5; ++i) t.Tick();
  EXPECT_EQ(t.log, (Log{"V<P", "P<V"}));
}

// A troop moving as one is not tested against itself; it still meets everything else.
TEST(TriggerEvents, CollidersOfOneGroupNeverPair) {
  struct Case {
    uint32_t a, b;
    bool enters;
  };
  // Group 0 means no group: two zeros still pair, while two equal non-zero groups do not. A
  // grouped collider also meets an ungrouped one, as in 1 and 0.
  for (const Case& c : {Case{0, 0, true}, Case{1, 1, false}, Case{1, 2, true}, Case{1, 0, true}}) {
    SCOPED_TRACE(testing::Message() << "groups " << c.a << " and " << c.b);
    PhysicsTest t;
    BoxCollider* a = t.Box("A", {}, Vec3(2), true);
    // Both sides are triggers here, and the pair still gives one entry to each side rather than
    // two.
    SphereCollider* b = t.Sphere("B", {{0, 0, 0.5f}}, 0.2f, true);
    // The groups are set before the first tick, so no frame sees the colliders ungrouped.
    a->group = c.a;
    b->group = c.b;
    for (int i = 0; i < 3; ++i) {
      // Both nodes advance 0.1 per frame and stay 0.5 apart, so the overlap never breaks and one
      // enter is right for the whole run.
      a->Node().SetLocalPosition(Vec3(0, 0, 0.1f * static_cast<float>(i)));  // moving together
      b->Node().SetLocalPosition(Vec3(0, 0, 0.5f + 0.1f * static_cast<float>(i)));
      t.Tick();
    }
    EXPECT_EQ(t.log, c.enters ? (Log{"A<B", "B<A"}) : Log{});
  }
}

TEST(TriggerEvents, EveryBehaviourHearsTheOtherCollider) {
  PhysicsTest t;
  BoxCollider* v = t.Box("V", {}, Vec3(2), true);
  SphereCollider* p = t.Sphere("P", {}, 0.2f);
  // A second listener on the same object, added after the first, so V's listeners are called in
  // the order they were added, and both before P's side hears anything.
  TriggerLog* second = t.world.AddComponent<TriggerLog>(v->Object());
  second->label = "V2";
  Collider* heardByV = nullptr;
  Collider* heardByP = nullptr;
  PhysicsTest::LogOf(*v).onEnter = [&](Collider& other) { heardByV = &other; };
  PhysicsTest::LogOf(*p).onEnter = [&](Collider& other) { heardByP = &other; };
  t.Tick();
  EXPECT_EQ(t.log, (Log{"V<P", "V2<P", "P<V"}));
  EXPECT_EQ(heardByV, p);
  EXPECT_EQ(heardByP, v);
}

// Pairs are ordered by the side that joined first, then by the other side. P joined before Q and
// R, yet its pair comes last because V2 joined after V1. Within V1, Q precedes R although it lies
// further along z. The two entries of a pair stay next to each other.
TEST(TriggerEvents, PairsInJoinOrder) {
  PhysicsTest t;
  // Made in a scrambled spatial order, so sweep order and join order differ.
  t.Box("V1", {{0, 0, 5}}, Vec3(2), true);
  t.Box("V2", {{0, 0, 0}}, Vec3(2), true);
  t.Sphere("P", {{0, 0, 0.9f}}, 0.2f);  // in V2 only
  t.Sphere("Q", {{0, 0, 4.2f}}, 0.3f);  // in V1 only
  t.Sphere("R", {{0, 0, 4.1f}}, 0.2f);  // in V1 only
  t.Tick();
  EXPECT_EQ(t.log, (Log{"V1<Q", "Q<V1", "V1<R", "R<V1", "V2<P", "P<V2"}));
}

// A handler that takes one side out of play: what else of the frame still happens.
struct TakeOutCase {
  const char* name;
  std::function<void(PhysicsTest&, Collider& v1, Collider& p)> action;
  // The log of the first frame alone; the test clears it before running a second.
  Log expected;
};

class HandlerTakesOut : public ::testing::TestWithParam<TakeOutCase> {};

// V1 spans z -1 to 1 and V2 1.1 to 3.1, so P, spanning 0.85 to 1.25, touches both. Left alone, the
// frame would log V1<P, P<V1, V1<Q, Q<V1, V2<P, P<V2. Taking P out during V1<P removes the other
// three entries that involve P; taking V1 out leaves just V2's pair.
TEST_P(HandlerTakesOut, NoFurtherEventsForThatSide) {
  const TakeOutCase& c = GetParam();
  PhysicsTest t;
  // A projectile touching two volumes in one frame, and a second projectile in the first.
  BoxCollider* v1 = t.Box("V1", {{0, 0, 0}}, Vec3(2), true);
  t.Box("V2", {{0, 0, 2.1f}}, Vec3(2), true);
  SphereCollider* p = t.Sphere("P", {{0, 0, 1.05f}}, 0.2f);
  t.Sphere("Q", {{0.5f, 0, 0}}, 0.2f);
  int calls = 0;
  PhysicsTest::LogOf(*v1).onEnter = [&](Collider& other) {
    // The address test comes first, so Q's enter does not use up the count and the action runs
    // once, on P. After the action p is compared by address but not dereferenced, which matters
    // for the row that destroys it.
    if (&other == p && calls++ == 0) c.action(t, *v1, *p);
  };
  t.Tick();
  EXPECT_EQ(t.log, c.expected);
  t.log.clear();
  // The pairs that survived are still overlapping and must not enter again, and the side taken out
  // must stay silent.
  t.Tick();
  EXPECT_EQ(t.log, Log{});
}

const TakeOutCase kTakeOuts[] = {
    {"projectile deactivated", [](PhysicsTest&, Collider&, Collider& p) { p.Object().SetActive(false); },
     {"V1<P", "V1<Q", "Q<V1"}},
    {"projectile destroyed", [](PhysicsTest& t, Collider&, Collider& p) { t.world.Destroy(p.Object()); },
     {"V1<P", "V1<Q", "Q<V1"}},
    {"projectile collider off", [](PhysicsTest&, Collider&, Collider& p) { p.SetEnabled(false); },
     {"V1<P", "V1<Q", "Q<V1"}},
    {"volume collider off", [](PhysicsTest&, Collider& v1, Collider&) { v1.SetEnabled(false); },
     {"V1<P", "V2<P", "P<V2"}},
};

INSTANTIATE_TEST_SUITE_P(Actions, HandlerTakesOut, ::testing::ValuesIn(kTakeOuts), CaseName());

// Switching V off ends the pair in the middle of its delivery, so P<V is missing from the first
// frame even though V is on again by then. The second frame treats the overlap as new and delivers
// both sides, P's first.
TEST(TriggerEvents, VolumeSwitchedOffAndOnInAHandlerEntersAgainNextFrame) {
  PhysicsTest t;
  BoxCollider* v = t.Box("V", {}, Vec3(2), true);
  t.Sphere("P", {}, 0.2f);
  bool flipped = false;
  PhysicsTest::LogOf(*v).onEnter = [&](Collider&) {
    // Limits the switch to the first enter, so the second frame's event is logged without
    // disturbing the pair again.
    if (flipped) return;
    flipped = true;
    v->SetEnabled(false);
    v->SetEnabled(true);
  };
  t.Tick();
  t.Tick();
  // Joined again, the volume now comes after the projectile.
  EXPECT_EQ(t.log, (Log{"V<P", "P<V", "V<P"}));
}

TEST(TriggerEvents, ReentryAfterExitAndAfterLeavingTheWorld) {
  PhysicsTest t;
  t.Box("V", {}, Vec3(2), true);
  SphereCollider* p = t.Sphere("P", {}, 0.2f);
  SceneNode& node = p->Node();
  t.Tick();
  node.SetPosition(Vec3(0, 0, 30));  // out (too far to sweep through V)
  t.Tick();
  node.SetPosition(Vec3(0, 0, 0));
  t.Tick();
  // Two entries for the first overlap and two for the return; the frame spent at z 30 adds none.
  EXPECT_EQ(t.log.size(), 4u);

  t.log.clear();
  p->SetEnabled(false);
  t.Tick();
  EXPECT_EQ(t.log, Log{}) << "a switched-off collider meets nothing";
  // P joins again behind V, so V is still the first to hear.
  p->SetEnabled(true);
  t.Tick();
  EXPECT_EQ(t.log, (Log{"V<P", "P<V"}));

  t.log.clear();
  // Deactivating the object must forget the overlap just as switching off the collider does,
  // although the collider's own enabled state is not touched.
  p->Object().SetActive(false);
  t.Tick();
  p->Object().SetActive(true);
  t.Tick();
  EXPECT_EQ(t.log, (Log{"V<P", "P<V"}));
}

TEST(TriggerEvents, ColliderOffAtActivationJoinsOnlyWhenSwitchedOn) {
  PhysicsTest t;
  t.Box("V", {}, Vec3(2), true);
  // Make leaves activation to the caller, which gives the test a chance to switch the collider off
  // before its object becomes active.
  auto* p = t.Make<SphereCollider>("P", {}, false);
  p->SetEnabled(false);
  t.world.Activate(p->Object());
  t.Tick();
  // The one collider counted is V: activating P's object must not bring in a collider that is off.
  EXPECT_EQ(t.Physics().ColliderCount(), 1u);
  p->SetEnabled(true);
  t.Tick();
  EXPECT_EQ(t.log, (Log{"V<P", "P<V"}));
}

TEST(TriggerEvents, FollowsTheParentsPose) {
  PhysicsTest t;
  t.Box("V", {{0, 0, -5}}, Vec3(1), true);
  SceneObject* parent = t.world.CreateObject("parent");
  t.world.Activate(*parent);
  SphereCollider* p = t.Sphere("P", {{1, 0, 0}}, 0.2f);
  // False keeps the local placement, so P sits at (1, 0, 0) relative to the parent. From here the
  // test changes the parent alone, and P's collider has to notice.
  p->Node().SetParent(&parent->Node(), false);
  t.Tick();
  parent->Node().SetLocalEulerAngles(Vec3(0, 90, 0));  // the child goes to (0, 0, -1)
  t.Tick();
  EXPECT_TRUE(t.log.empty());
  parent->Node().SetLocalScale(Vec3(5, 1, 1));  // and then to (0, 0, -5), radius 1
  t.Tick();
  EXPECT_EQ(t.log, (Log{"V<P", "P<V"}));
  EXPECT_NEAR(p->WorldBounds().center.z, -5, 1e-5);
  // World x is now the child's local z, whose scale is 1, so an extent of 0.2 * 5 = 1 there shows
  // that the largest axis scale is applied to the sphere in every direction.
  EXPECT_NEAR(p->WorldBounds().extents.x, 1, 1e-5);
  p->Node().SetParent(nullptr, false);  // a root again, with the same local placement
  t.Tick();
  EXPECT_NEAR(p->WorldBounds().center.x, 1, 1e-5);
  EXPECT_NEAR(p->WorldBounds().extents.x, 0.2f, 1e-5);
}

// Projectiles step 3 units per frame (90 units per second at 30 frames) through a volume
// 0.1 thick: the sweep between two frames finds the crossing.
struct FastCase {
  const char* name;
  bool sphere;
  float step;
  bool enters;
};

class FastProjectile : public ::testing::TestWithParam<FastCase> {};

// V spans z 9.95 to 10.05. A step of 3 takes P from 8.5 to 11.5, clear of V at both ends, so only
// a sweep can find it. A step of 1.3 ends at 9.8 with the sphere's front at 9.9, just short. A
// step of 20 crosses V too, but counts as a teleport and is not swept.
TEST_P(FastProjectile, CrossingAThinVolumeInOneFrame) {
  const FastCase& c = GetParam();
  PhysicsTest t;
  t.Box("V", {{0, 0, 10}}, Vec3(2, 2, 0.1f), true);
  // The cast gives both branches a common type; pointers to two different collider classes would
  // not convert to each other.
  Collider* p = c.sphere ? static_cast<Collider*>(t.Sphere("P", {{0, 0, 8.5f}}, 0.1f))
                         : t.Box("P", {{0, 0, 8.5f}, {0, 30, 0}}, Vec3(0.2f));
  t.Tick();  // placed
  p->Node().Translate(Vec3(0, 0, c.step));
  t.Tick();
  EXPECT_EQ(t.log, c.enters ? (Log{"V<P", "P<V"}) : Log{});
}

INSTANTIATE_TEST_SUITE_P(Steps, FastProjectile,
                         ::testing::Values(FastCase{"sphere", true, 3, true}, FastCase{"box", false, 3, true},
                                           FastCase{"sphere short", true, 1.3f, false},
                                           FastCase{"sphere teleported", true, 20, false}), CaseName());

// A straight path from z 2 to z 8 would cross V at 5, so an empty log shows that leaving the world
// discards the old place. When the object is activated its node still stands at 2, hence that
// position must not become the start of a sweep either.
TEST(TriggerEvents, APooledObjectTakenAndMovedIsNotSweptFromItsOldPlace) {
  PhysicsTest t;
  t.Box("V", {{0, 0, 5}}, Vec3(2, 2, 0.1f), true);
  SphereCollider* p = t.Sphere("P", {{0, 0, 2}}, 0.1f);
  t.Tick();
  p->Object().SetActive(false);
  t.Tick();
  p->Object().SetActive(true);  // activated first, then placed, as a pool does
  p->Node().SetPosition(Vec3(0, 0, 8));
  t.Tick();
  EXPECT_EQ(t.log, Log{});
}

}  // namespace

namespace {

// Colliders that stayed still for a while are placed once and keep their overlaps without a
// test; whatever changes one of them afterwards must still be heard.
struct RestCase {
  const char* name;
  // A plain function pointer, so the rows' lambdas can capture nothing and reach parents and the
  // world through the two colliders.
  void (*change)(BoxCollider& volume, BoxCollider& other);
  bool enters;
};

const RestCase kRestCases[] = {
    {"moved in", [](BoxCollider&, BoxCollider& o) { o.Node().SetPosition(Vec3(0, 0, 0.5f)); }, true},
    {"grown in", [](BoxCollider&, BoxCollider& o) { o.size = Vec3(1, 1, 4); }, true},
    {"parent moved in", [](BoxCollider&, BoxCollider& o) { o.Node().Parent()->SetLocalPosition(Vec3(0, 0, -1.5f)); }, true},
    {"parent put under a node further on", [](BoxCollider&, BoxCollider& o) {
       World& w = o.GetWorld();
       SceneObject* g = w.CreateObject("grandparent");
       g->Node().SetLocalPosition(Vec3(0, 0, -1.5f));
       w.Activate(*g);
       o.Node().Parent()->SetParent(&g->Node(), false);
     }, true},
    {"volume turned to reach", [](BoxCollider& v, BoxCollider&) { v.Node().SetLocalEulerAngles(Vec3(90, 0, 0)); }, true},
    {"volume no longer a trigger", [](BoxCollider& v, BoxCollider& o) {
       v.isTrigger = false;
       o.Node().SetPosition(Vec3(0, 0, 0.5f));
     }, false},
    {"grown in by a field copy", [](BoxCollider&, BoxCollider& o) {
       // As a clone or a level edit writes fields: through reflection, not the fields' setters.
       std::vector<std::string>* log = TriggerLog::log;
       {
         PhysicsTest elsewhere;
         BoxCollider* source = elsewhere.Box("S", {}, Vec3(1, 1, 4), false);
         FieldCopier copier;
         copier.Record(*source);
         copier.Apply(o, CloneRemap{});
       }
       TriggerLog::log = log;
     }, true},
    {"nothing", [](BoxCollider&, BoxCollider&) {}, false},
};

class ColliderAtRest : public ::testing::TestWithParam<RestCase> {};

TEST_P(ColliderAtRest, ChangesAfterStillFramesAreHeard) {
  PhysicsTest t;
  BoxCollider* volume = t.Box("V", {}, Vec3(1, 3, 1), true);  // turned 90 about x it reaches z 1.5
  SceneObject* parent = t.world.CreateObject("parent");
  t.world.Activate(*parent);
  BoxCollider* other = t.Box("O", {{0, 0, 1.9f}}, Vec3(1), false);
  other->Node().SetParent(&parent->Node(), false);
  // Several unchanged frames let both colliders come to rest before the change; with fewer, the
  // row might pass without using the kept state.
  for (int i = 0; i < 4; ++i) t.Tick();
  ASSERT_TRUE(t.log.empty());
  GetParam().change(*volume, *other);
  t.Tick();
  EXPECT_EQ(t.log, GetParam().enters ? (Log{"V<O", "O<V"}) : Log{});
  t.log.clear();
  for (int i = 0; i < 3; ++i) t.Tick();
  EXPECT_EQ(t.log, Log{}) << "an overlap at rest enters once";
}

// Among many still colliders a few that start moving are taken out of the resting list one by
// one rather than in a pass over it; the same answers, and the crowd keeps its own.
TEST_P(ColliderAtRest, ChangesAmongManyStillOnesAreHeard) {
  PhysicsTest t;
  BoxCollider* volume = t.Box("V", {}, Vec3(1, 3, 1), true);
  SceneObject* parent = t.world.CreateObject("parent");
  t.world.Activate(*parent);
  BoxCollider* other = t.Box("O", {{0, 0, 1.9f}}, Vec3(1), false);
  other->Node().SetParent(&parent->Node(), false);
  // Pairs of a trigger and a solid side by side along z, each pair touching, far off in x.
  std::vector<BoxCollider*> crowd;
  for (int i = 0; i < 40; ++i) {
    const float z = static_cast<float>(i % 20) * 3.0f - 20.0f;
    crowd.push_back(t.Box("C" + std::to_string(i), {{i < 20 ? 50.0f : 50.5f, 0, z}}, Vec3(1), i < 20));
  }
  for (int i = 0; i < 4; ++i) t.Tick();
  ASSERT_EQ(t.log.size(), 40u);  // each crowd pair entered once
  t.log.clear();
  GetParam().change(*volume, *other);
  crowd[7]->Object().SetActive(false);  // one leaves while at rest
  t.Tick();
  EXPECT_EQ(t.log, GetParam().enters ? (Log{"V<O", "O<V"}) : Log{});
  t.log.clear();
  crowd[7]->Object().SetActive(true);  // and is back: its overlap is a new entry
  for (int i = 0; i < 3; ++i) t.Tick();
  EXPECT_EQ(t.log, (Log{"C27<C7", "C7<C27"}));  // C27 joined first now
  EXPECT_EQ(t.Physics().ColliderCount(), 42u);
}

INSTANTIATE_TEST_SUITE_P(Changes, ColliderAtRest, ::testing::ValuesIn(kRestCases), CaseName());

// P goes from 8.5 to 11.5 and meets V only along the way. Had that overlap been kept while P
// rested beyond V, the move back to z 10 would look like a continuing one and add no entries; the
// count of four needs a second enter.
TEST(TriggerEvents, AnOverlapFoundBySweepingEndsWhenTheMoverStops) {
  PhysicsTest t;
  t.Box("V", {{0, 0, 10}}, Vec3(2, 2, 0.1f), true);
  SphereCollider* p = t.Sphere("P", {{0, 0, 8.5f}}, 0.1f);
  t.Tick();
  p->Node().Translate(Vec3(0, 0, 3));  // through V in one frame, then still beyond it
  for (int i = 0; i < 4; ++i) t.Tick();
  EXPECT_EQ(t.log, (Log{"V<P", "P<V"}));
  p->Node().SetPosition(Vec3(0, 0, 10));
  t.Tick();
  EXPECT_EQ(t.log.size(), 4u) << "the swept overlap was not kept while the mover rested";
}

}  // namespace

namespace {

// Boxes along the world axes take a shorter test than turned ones; a box turned a hundredth of
// a degree takes the general one. Both must agree on a fast box passing a volume's corner,
// where the swept path's bounds always meet the volume.
struct CornerCase {
  const char* name;
  Vec3 from, to;
  bool enters;
};

// V's half size of 0.5 and M's of 0.1 make M's centre path meet a square reaching 0.6. The first
// path keeps x + z at -0.5 and cuts through it; the second keeps 1.3, beyond the corner's 1.2.
// Along a face, z 0.6 is exact contact and counts as an overlap, while 0.65 leaves a gap.
const CornerCase kCorners[] = {
    {"through the corner", {-2, 0, 1.5f}, {1.5f, 0, -2}, true},
    {"past the corner", {-2, 0, 3.3f}, {3.3f, 0, -2}, false},
    {"along a face, touching", {-3, 0, 0.6f}, {3, 0, 0.6f}, true},
    {"along a face, clear", {-3, 0, 0.65f}, {3, 0, 0.65f}, false},
    {"still inside", {0.2f, 0, 0.2f}, {0.2f, 0, 0.2f}, true},
};

class FastBoxPastACorner : public ::testing::TestWithParam<CornerCase> {};

TEST_P(FastBoxPastACorner, EntersAsTheSweptVolumeMeetsIt) {
  for (const float turn : {0.0f, 0.01f}) {
    PhysicsTest t;
    t.Box("V", {{0, 0, 0}, {0, turn, 0}}, Vec3(1), true);
    BoxCollider* m = t.Box("M", {GetParam().from, {0, turn, 0}}, Vec3(0.2f));
    // The row with equal ends skips the placing frame, so its single tick tests a box that has no
    // earlier place to sweep from. The other rows need that frame to set the start of their path.
    const bool startsIn = GetParam().from == GetParam().to;
    if (!startsIn) t.Tick();
    m->Node().SetPosition(GetParam().to);
    t.Tick();
    EXPECT_EQ(t.log, GetParam().enters ? (Log{"V<M", "M<V"}) : Log{}) << "turned " << turn;
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, FastBoxPastACorner, ::testing::ValuesIn(kCorners), CaseName());

}  // namespace

namespace {

// A collider whose node only moved is moved by its world origin rather than placed afresh; its
// box must be the fresh placement's to the bit, under a turned and scaled parent too.
TEST(ColliderPlacement, MovedUnderAStillParentIsPlacedAsAFreshOne) {
  // The parent is set up in both rounds but linked in just one, so the same numbers cover a root
  // node and a child under turn and uneven scale.
  for (const bool parented : {false, true}) {
    PhysicsTest t;
    SceneObject* parent = t.world.CreateObject("parent");
    parent->Node().SetLocalPosition(Vec3(3.1f, 0.2f, -7.3f));
    parent->Node().SetLocalEulerAngles(Vec3(0, 33, 0));
    parent->Node().SetLocalScale(Vec3(1.3f, 0.7f, 2.1f));
    t.world.Activate(*parent);
    BoxCollider* moved = t.Box("M", {{0.4f, 1.1f, 2.5f}, {0, 12, 0}}, Vec3(0.6f, 1.2f, 0.9f), true);
    moved->center = Vec3(0.1f, 0.3f, -0.2f);
    if (parented) moved->Node().SetParent(&parent->Node(), false);
    // Places the box in full at its old position. Without this frame the next tick would be a
    // first placement too, and the test would compare two identical paths.
    t.Tick();
    const Vec3 to(-2.7f, 0.9f, 5.3f);
    moved->Node().SetLocalPosition(to);
    t.Tick();
    // A separate world gives the comparison box its very first placement at the destination, with
    // no earlier frame behind it.
    PhysicsTest u;
    SceneObject* parent2 = u.world.CreateObject("parent");
    parent2->Node().SetLocalPosition(parent->Node().LocalPosition());
    // Copies the stored rotation instead of setting the angles again, so both parents hold the
    // same bits.
    parent2->Node().SetLocalRotation(parent->Node().LocalRotation());
    parent2->Node().SetLocalScale(parent->Node().LocalScale());
    u.world.Activate(*parent2);
    BoxCollider* fresh = u.Box("F", {to, {0, 12, 0}}, Vec3(0.6f, 1.2f, 0.9f), true);
    fresh->center = moved->center;
    if (parented) fresh->Node().SetParent(&parent2->Node(), false);
    u.Tick();
    // Exact equality is intended: a tolerance would hide small differences between the moved box
    // and the fresh one.
    EXPECT_EQ(moved->WorldBounds().center, fresh->WorldBounds().center) << "parented " << parented;
    EXPECT_EQ(moved->WorldBounds().extents, fresh->WorldBounds().extents) << "parented " << parented;
  }
}

}  // namespace
