/*
 * Takes a closet through its whole course: set-up hangs its garments, projectiles fill them, the
 * seventh fill or the runner's touch starts its hop, and on landing it joins the runner's troop.
 * The tests call OnTriggerEnter themselves in place of a physics contact and then tick the world
 * to let the motion happen. Results are read from the closet's own fields and from the runner's
 * bullet pool and troop list.
 */
#include "game/closets/closet.h"

#include <gtest/gtest.h>

#include "tests/game/closets/closet_fixture.h"

namespace {

struct ClosetTest : ::testing::Test {
  ClosetFixture f;

  // The tick runs the closet's set-up, which hangs the garments, so shots and touches must come
  // after it.
  Closet* Ready(float z = 10) {
    Closet* c = f.MakeCloset(z);
    f.Tick();
    return c;
  }
  static MeshRenderer* Renderer(Dress* d) { return d->Object().GetComponent<MeshRenderer>(); }
  void Shoot(Closet& c, int i) { c.OnTriggerEnter(ClosetFixture::ColliderOf(*f.Bullet(Shade(i)))); }
};

TEST_F(ClosetTest, SetUpHangsSevenHiddenGarmentsTenCentimetresApart) {
  Closet* c = Ready();
  ASSERT_EQ(c->dress.size(), 7u);
  // The first garment hangs on dressHanger itself, so the other six hangers must be its siblings
  // on the same rail.
  const SceneNode* rail = c->dressHanger->Node().Parent();
  for (size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    Dress* d = c->dress[i];
    const SceneNode* hanger = d->Node().Parent();
    EXPECT_EQ(hanger->Parent(), rail);
    EXPECT_NEAR(hanger->LocalPosition().x, 0.1f * static_cast<float>(i), 1e-5f);
    EXPECT_EQ(d->Node().LocalPosition(), Vec3(0, -0.3f, 0));
    EXPECT_NEAR(d->Node().LocalEulerAngles().y, 90, 1e-3f);
    EXPECT_FALSE(Renderer(d)->enabled);
  }
  EXPECT_EQ(c->dress[0]->Node().Parent(), &c->dressHanger->Node());
  EXPECT_LE(std::abs(c->Node().Position().x), 2.0f);
}

TEST_F(ClosetTest, SevenColoursFillSevenGarmentsInOrderAndTheSeventhStartsTheHop) {
  Closet* c = Ready(10);
  // A closet that stands still changes its x and z by the hop alone, which makes the landing spot
  // predictable.
  c->isMoveable = false;
  const float startY = c->Node().Position().y;
  for (int i = 0; i < 6; ++i) Shoot(*c, i);
  EXPECT_TRUE(ClosetFixture::ColliderOf(*c).IsEnabled());
  const float hopZ = c->Node().Position().z;
  Shoot(*c, 6);
  EXPECT_FALSE(ClosetFixture::ColliderOf(*c).IsEnabled());  // the hop has begun

  // Reported in the same physics step after the seventh: no eighth garment, and the
  // projectile flies on.
  ClothBullet* late = f.Bullet(Shade(9));
  c->OnTriggerEnter(ClosetFixture::ColliderOf(*late));
  // The index rests at 7, one past the last garment at 6, so there is nothing left for an eighth
  // shot to fill.
  EXPECT_EQ(c->curDressInd, 7);
  EXPECT_TRUE(late->Object().ActiveSelf());

  ASSERT_EQ(c->dress.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    EXPECT_TRUE(c->dress[static_cast<size_t>(i)]->filled);
    EXPECT_EQ(Renderer(c->dress[static_cast<size_t>(i)])->GetMaterial().color, Shade(i)) << i;
  }
  EXPECT_EQ(f.runner->inactiveBullets.size(), 7u);  // each projectile went back to the pool

  bool rose = false;
  // The limit of 60 frames makes a closet that never lands fail the check below instead of hanging
  // the test. Height is sampled on the way, because the closet comes down to the y it started
  // from.
  for (int i = 0; i < 60 && !c->released; ++i) {
    f.Tick();
    rose = rose || c->Node().Position().y > startY + 1;
  }
  ASSERT_TRUE(c->released);
  EXPECT_TRUE(rose);
  EXPECT_NEAR(c->Node().Position().x, -4, 1e-4f);
  EXPECT_NEAR(c->Node().Position().y, startY, 1e-4f);
  EXPECT_NEAR(c->Node().Position().z, hopZ + 3, 1e-4f);
  EXPECT_TRUE(ClosetFixture::ColliderOf(*c).IsEnabled());
  ASSERT_EQ(f.runner->followPlayers.size(), 1u);
  EXPECT_EQ(f.runner->followPlayers[0], c);
}

TEST_F(ClosetTest, RunnerTouchKeepsOnlyTheFilledGarments) {
  Closet* three = Ready(10);
  Closet* none = f.MakeCloset(20);
  f.Tick();
  // Copied before the touch, which cuts dress down to the filled garments. Comparing pointers
  // shows that the very same garments stay, in their order.
  std::vector<Dress*> firstThree(three->dress.begin(), three->dress.begin() + 3);
  for (int i = 0; i < 3; ++i) Shoot(*three, i);
  three->OnTriggerEnter(f.RunnerCollider());
  none->OnTriggerEnter(f.RunnerCollider());
  EXPECT_EQ(three->dress, firstThree);
  EXPECT_TRUE(none->dress.empty());
  ASSERT_TRUE(f.TickUntilReleased(*three));
  ASSERT_TRUE(f.TickUntilReleased(*none));
  EXPECT_EQ(f.runner->followPlayers, (std::vector<TroopMember*>{three, none}));
}

TEST_F(ClosetTest, TroopMembersIgnoreProjectilesAndTheRunnerAndRunInTheirSlots) {
  std::vector<Closet*> troop;
  // Each closet is released before the next is made, so troop[i] is also the i-th follower and the
  // slots below can be checked by index.
  for (int i = 0; i < 3; ++i) {
    Closet* c = Ready(10 + 5.0f * static_cast<float>(i));
    c->isMoveable = false;
    c->OnTriggerEnter(f.RunnerCollider());
    ASSERT_TRUE(f.TickUntilReleased(*c));
    troop.push_back(c);
  }
  Closet* member = troop[0];
  const size_t kept = member->dress.size();
  ClothBullet* b = f.Bullet(Shade(1));
  member->OnTriggerEnter(ClosetFixture::ColliderOf(*b));
  member->OnTriggerEnter(f.RunnerCollider());
  EXPECT_TRUE(b->Object().ActiveSelf());
  EXPECT_EQ(member->curDressInd, 0);
  EXPECT_EQ(member->dress.size(), kept);
  EXPECT_EQ(f.runner->followPlayers.size(), 3u);

  // Slots: x = -walkDisX, y of the runner, z from initialPlayerDis back by playerDis.
  f.PutRunner(Vec3(0.7f, 0, 10));
  const Vec3 z0[] = {member->Node().Position(), troop[1]->Node().Position(), troop[2]->Node().Position()};
  f.Tick();
  // With the runner at z 10 the first slot lies 1 ahead at 11, and the next ones 1.5 further back
  // each: 9.5, then 8. The runner's x of 0.7 plays no part.
  const Vec3 slots[] = {{-2, 0, 11}, {-2, 0, 9.5f}, {-2, 0, 8}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(troop[i]->tarPos, slots[i]) << i;
    EXPECT_FLOAT_EQ(troop[i]->Node().Position().x, -2) << i;
    // z is the closet's own: it runs on at sideTrackSpeed.
    EXPECT_NEAR(troop[i]->Node().Position().z - z0[i].z, 6 * kDt, 1e-4f) << i;
  }
}

TEST_F(ClosetTest, OnlyPatrollingClosetsMoveAndTheyTurnPastTheBoundary) {
  Closet* standing = Ready(10);
  standing->isMoveable = false;
  standing->isMoveZ = true;
  standing->maxZMove = 5;
  standing->moveSpeedZ = 3;
  // The hit would start the forward move of a patrolling closet, so it is isMoveable alone that
  // holds this one still.
  Shoot(*standing, 0);
  const Vec3 before = standing->Node().Position();
  f.Tick(10);
  EXPECT_EQ(standing->Node().Position(), before);

  Closet* patrol = Ready(20);
  patrol->isMoveable = true;
  patrol->dir = 1;
  patrol->moveSpeed = 30;  // a step of one unit a frame
  // The closet steps from its own pos, so the start is set there: 1.5 plus one unit gives 2.5, dir
  // flips, and the next step returns to 1.5.
  patrol->pos.x = 1.5f;
  f.Tick();
  EXPECT_FLOAT_EQ(patrol->Node().Position().x, 2.5f);  // beyond, not clamped
  EXPECT_EQ(patrol->dir, -1);
  f.Tick();
  EXPECT_FLOAT_EQ(patrol->Node().Position().x, 1.5f);
}

TEST_F(ClosetTest, FirstHitStartsTheForwardMoveUpToMaxZMove) {
  Closet* c = Ready(10);
  c->isMoveable = true;
  c->isMoveZ = true;
  c->maxZMove = 1;
  c->moveSpeedZ = 3;  // 0.1 a frame
  c->moveSpeed = 0;
  f.Tick(3);
  EXPECT_FLOAT_EQ(c->Node().Position().z, 10);  // not before a hit
  Shoot(*c, 0);
  f.Tick(5);
  Shoot(*c, 1);  // later hits do not move the start
  EXPECT_FLOAT_EQ(c->startMoveZ, 10);
  // Thirty frames at 0.1 could cover 3 units, so a stop near 11 (start 10 plus maxZMove 1) comes
  // from the limit and not from too little time.
  f.Tick(30);
  // The test comes before the step, so it may overshoot by one step.
  EXPECT_GE(c->Node().Position().z, 11 - 1e-4f);
  EXPECT_LE(c->Node().Position().z, 11.1f + 1e-4f);
}

TEST(ClosetTemplates, ClosetsReceiveTheTemplatesFromIndexOneCyclically) {
  ClosetFixture f(3);
  std::vector<int> ids;
  for (int i = 0; i < 5; ++i) {
    Closet* c = f.MakeCloset(10 + 5.0f * static_cast<float>(i));
    // A closet takes its template during set-up, so ticking after each one fixes the order in
    // which they are served.
    f.Tick();  // one after the other
    ids.push_back(c->dress.front()->outfitData.outfitID);
  }
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 0, 1, 2}));
}

}  // namespace
