// The closet's looks (doors, feet, squash and stretch) follow its play and never change it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/closets/closet_doors.h"
#include "game/motion/run_cycle.h"
#include "game/motion/squash_hop.h"
#include "tests/game/closets/closet_fixture.h"

namespace {

struct Looks {
  ClosetDoors* doors = nullptr;
  SquashHop* squash = nullptr;
  RunCycle* run = nullptr;
  SceneNode* left = nullptr;
  SceneNode* right = nullptr;
  SceneNode* body = nullptr;
  SceneNode* foot = nullptr;
};

// Body (squash) with two hinges and a foot under the closet, as the level builds it.
Looks DressUp(World& world, SceneObject& closet) {
  Looks l;
  l.body = &world.CreateObject("Body", &closet.Node())->Node();
  l.body->SetLocalPosition(Vec3(0, -1, 0));
  l.squash = world.AddComponent<SquashHop>(l.body->Object());
  l.left = &world.CreateObject("LeftHinge", l.body)->Node();
  l.right = &world.CreateObject("RightHinge", l.body)->Node();
  l.foot = &world.CreateObject("Foot", l.body)->Node();
  l.doors = world.AddComponent<ClosetDoors>(closet);
  l.doors->leftHinge = l.left;
  l.doors->rightHinge = l.right;
  l.run = world.AddComponent<RunCycle>(closet);
  l.run->swingA = {l.foot};
  return l;
}

struct Trace {
  std::vector<Vec3> path;    // the closet's position, frame by frame
  float maxStretch = 1, minStretch = 1, maxSwing = 0;
  float doorsAtSixth = 0, doorsAfter = 0;
};

// Fills a closet that stands still and follows it through its hop and into the troop.
Trace FillAndFollow(bool withLooks) {
  ClosetFixture f;
  Looks l;
  Closet* c = f.MakeCloset(10, [&](SceneObject& o) {
    if (withLooks) l = DressUp(f.world, o);
  });
  f.Tick();
  c->isMoveable = false;
  Trace run;
  for (int i = 0; i < 7; ++i) {
    c->OnTriggerEnter(ClosetFixture::ColliderOf(*f.Bullet(Shade(i))));
    if (i == 5) {
      f.Tick();
      if (withLooks) run.doorsAtSixth = l.left->LocalEulerAngles().y;
    }
  }
  for (int i = 0; i < 150; ++i) {
    f.Tick();
    run.path.push_back(c->Node().Position());
    if (!withLooks) continue;
    run.maxStretch = std::max(run.maxStretch, l.squash->StretchY());
    run.minStretch = std::min(run.minStretch, l.squash->StretchY());
    run.maxSwing = std::max(run.maxSwing, math::Angle(Quat(1, 0, 0, 0), l.foot->LocalRotation()));
  }
  if (withLooks) {
    run.doorsAfter = l.left->LocalEulerAngles().y;
    // The doors open the mirrored way, toward the front.
    EXPECT_NEAR(l.right->LocalEulerAngles().y, 180 - run.doorsAfter, 1e-3f);
  }
  EXPECT_TRUE(c->released);
  return run;
}

TEST(ClosetLooksTest, DoorsOpenOnTheLastFillTheHopStretchesAndLandsSquashedAndThePlayIsTheSame) {
  const Trace plain = FillAndFollow(false);
  const Trace looks = FillAndFollow(true);
  ASSERT_EQ(plain.path.size(), looks.path.size());
  for (size_t i = 0; i < plain.path.size(); ++i) ASSERT_EQ(plain.path[i], looks.path[i]) << "frame " << i;

  const ClosetDoors defaults;
  EXPECT_NEAR(looks.doorsAtSixth, defaults.restAngle, 1e-3f);  // ajar while it fills
  EXPECT_NEAR(looks.doorsAfter, defaults.openAngle, 1e-3f);
  EXPECT_GT(looks.maxStretch, 1.05f);   // in the air
  EXPECT_LT(looks.minStretch, 0.9f);    // the landing
  EXPECT_GT(looks.maxSwing, 10);        // the feet run with the troop
}

}  // namespace
