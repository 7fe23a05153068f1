/*
 * Checks when the runner fires by itself and what becomes of a projectile between launch and
 * return. The tests load a small level through RunFixture, advance it in frames of 1/30 s and read
 * the runner's own fields. Those about palette, pool and flight pass verSpeed 0, which keeps the
 * runner at the origin, and call ReleaseBullet themselves after a first Tick, by which time the
 * set-up has raised the range from 9 to 10.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/mesh_renderer.h"
#include "tests/game/player/run_fixture.h"

namespace {

using run_fixture::kDt;
using run_fixture::Level;
using run_fixture::RunFixture;
using run_fixture::Target;

// The sphere (radius 0.2) is swept range + 1 ahead: its front reaches range + 1.2.
constexpr float kReach = 10 + 1 + 0.2f;

TEST_F(RunFixture, ATargetComingIntoReachIsFiredAtOnThatFrameThenAtMostTwiceASecond) {
  // The runner runs at 10 per second towards a box whose near side is at z = 40.
  Load(Level("", Target("Far", 40)));
  std::vector<float> launches;
  int firstFrame = 0, expectedFirst = 0;
  // The box comes into reach at z = 40 - 11.2 = 28.8, about frame 87 at a third of a unit per
  // frame, which leaves some 43 frames for a second launch.
  for (int frame = 1; frame <= 130; ++frame) {
    const float before = runner->lastShoot;
    Tick();
    if (!expectedFirst && runner->Node().Position().z + kReach >= 40) expectedFirst = frame;
    if (runner->lastShoot != before) {
      if (!firstFrame) firstFrame = frame;
      launches.push_back(runner->lastShoot);
    }
  }
  ASSERT_GT(expectedFirst, 0);
  EXPECT_EQ(firstFrame, expectedFirst);
  ASSERT_GE(launches.size(), 2u);
  for (size_t i = 1; i < launches.size(); ++i) EXPECT_GT(launches[i] - launches[i - 1], 0.5f);
}

TEST_F(RunFixture, OnlyTargetsWithinRangePlusOneStraightAheadAreFiredAt) {
  struct Case {
    const char* what;
    float nearZ;
    float x;
    bool fired;
  };
  // From z = 0 the sweep reaches 11.2, so 10.5 is hit and 11.5 is not. The box at x 1.5 spans 1 to
  // 2, while the sphere is only 0.2 wide to either side.
  const Case cases[] = {
      {"0.5 beyond the range", 10.5f, 0, true},
      {"1.5 beyond the range", 11.5f, 0, false},
      {"beside the line", 5, 1.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load(Level(R"(, "verSpeed": 0)", Target("T", c.nearZ, c.x)));
    Ticks(30);
    // Pooled projectiles count too, so a shot that has already flown its distance still shows.
    EXPECT_EQ(BulletCount() > 0, c.fired);
  }
}

TEST_F(RunFixture, LaunchesTakeThePaletteInTurnStartingAtOne) {
  Load(Level(R"(, "verSpeed": 0)"));
  Tick();
  const int expected[] = {1, 2, 0, 1, 2, 0};
  for (int k : expected) {
    runner->ReleaseBullet();
    // No frame passes between the releases, so nothing returns to the pool and the newest clone is
    // the last child.
    ClothBullet* b = runner->bulletContainer->Children().back()->Object().GetComponent<ClothBullet>();
    EXPECT_EQ(b->bulletCol, gm->clothCols[k]);
    EXPECT_EQ(b->Object().GetComponent<MeshRenderer>()->GetMaterial().color, gm->clothCols[k]);
  }
}

TEST_F(RunFixture, ACaughtProjectileGoesBackToThePoolAndIsReusedFirstInFirstOut) {
  Load(Level(R"(, "verSpeed": 0)"));
  Tick();
  runner->ReleaseBullet();
  runner->ReleaseBullet();
  ASSERT_EQ(BulletCount(), 2);
  ClothBullet* a = runner->bulletContainer->GetChild(0)->Object().GetComponent<ClothBullet>();
  ClothBullet* b = runner->bulletContainer->GetChild(1)->Object().GetComponent<ClothBullet>();
  EXPECT_EQ(a->clothData, &runner->clothData) << "the runner's own record, not a copy";
  // Five frames carry both about 3.3 units away, so the position check after the reuse shows that
  // the projectile was put back at the runner.
  Ticks(5);
  a->Deactivate(false);
  b->Deactivate(false);
  EXPECT_FALSE(a->Object().ActiveSelf());
  EXPECT_EQ(runner->inactiveBullets, (std::vector<ClothBullet*>{a, b}));

  runner->ReleaseBullet();
  EXPECT_EQ(BulletCount(), 2) << "no new clone while the pool holds one";
  EXPECT_TRUE(a->Object().ActiveSelf());
  EXPECT_EQ(a->Node().Position(), runner->Node().Position());
  EXPECT_EQ(runner->inactiveBullets, (std::vector<ClothBullet*>{b}));
}

TEST_F(RunFixture, AProjectileFliesSpinsAndReturnsOnceBeyondTheSharedRange) {
  Load(Level(R"(, "verSpeed": 0)"));
  Tick();
  runner->ReleaseBullet();
  ClothBullet* b = runner->bulletContainer->GetChild(0)->Object().GetComponent<ClothBullet>();
  Ticks(6);
  EXPECT_NEAR(b->Node().Position().z, 6 * 20 * kDt, 1e-4f);
  EXPECT_NEAR(b->Node().EulerAngles().y, 6 * 90 * kDt, 1e-2f);

  // Range 10 at 20 per second: back in the pool after half a second of flight, unless a gate
  // raises the range meanwhile, which reaches the projectile in flight.
  runner->SetRange(5);
  // The count includes the six frames already flown. At 2/3 of a unit per frame, 22 frames give
  // 14.67 and 23 give 15.33.
  int frames = 6;
  while (b->Object().ActiveSelf() && frames < 100) {
    Tick();
    ++frames;
  }
  EXPECT_EQ(frames, 23) << "15 is the first distance beyond the raised range";
  EXPECT_EQ(runner->inactiveBullets, (std::vector<ClothBullet*>{b}));
}

}  // namespace
