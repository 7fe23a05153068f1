#include "game/ironing/interaction_area.h"

#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/box_collider.h"
#include "station_fixture.h"

namespace {

struct InteractionAreaTest : StationFixture {
  SceneObject* normalCam = nullptr;
  SceneObject* interactionCam = nullptr;
  SceneObject* body = nullptr;

  void SetUp() override {
    StationFixture::SetUp();
    normalCam = world.Find("/NormalCam");
    interactionCam = world.Find("/InteractionCam");
    body = world.Find("/Runner/Body");
  }

  bool BoxesAnswer() {
    Tick();
    std::vector<Collider*> found;
    PhysicsOf(world).OverlapBox(runner->Node().Position(), Vec3(0.1f), PhysicsLayers{1u << 3}, found);
    return !found.empty();
  }

  // Ticks until done() holds; the number of frames, or -1 after limit frames.
  template <class F>
  int TickUntil(F done, int limit) {
    for (int i = 1; i <= limit; ++i) {
      Tick();
      if (done()) return i;
    }
    return -1;
  }

  void PutRunner(Vec3 p) {
    runner->pos = p;
    runner->Node().SetPosition(p);
  }
};

#define REQUIRE_BOXES() ASSERT_TRUE(BoxesAnswer()) << "a box overlap at the runner found nothing"

TEST_F(InteractionAreaTest, AVisitHandsTheRunnerToTheIronAndBackOnce) {
  REQUIRE_BOXES();
  ASSERT_GT(TickUntil([&] { return area->zoomStarted; }, 30), 0);
  // Entry: the station's camera, the runner taken over and its body hidden.
  EXPECT_TRUE(interactionCam->ActiveSelf());
  EXPECT_FALSE(normalCam->ActiveSelf());
  EXPECT_TRUE(runner->ironControlled);
  EXPECT_FALSE(body->ActiveSelf());
  EXPECT_FALSE(iron->moveStarted);
  EXPECT_FALSE(area->zoomCompleted);

  // A quarter of a second's slide onto the iron, then the iron starts and heats.
  const int slide = TickUntil([&] { return iron->moveStarted; }, 30);
  EXPECT_GE(slide, 7);
  EXPECT_LE(slide, 9);
  EXPECT_EQ(runner->Node().Position(), iron->Node().Position());
  EXPECT_TRUE(world.Find("/Station/Iron/Heat")->GetComponent<ParticleEmitter>()->IsPlaying());

  // The iron carries the runner into the exit box.
  ASSERT_GT(TickUntil([&] { return area->zoomCompleted; }, 200), 0);
  EXPECT_FALSE(runner->ironControlled);
  EXPECT_TRUE(body->ActiveSelf());
  EXPECT_FALSE(iron->moveStarted);
  EXPECT_EQ(runner->pos, runner->Node().Position());
  EXPECT_TRUE(normalCam->ActiveSelf());
  EXPECT_FALSE(interactionCam->ActiveSelf());

  // The runner runs on by itself from there; the iron stays.
  const Vec3 ironAt = iron->Node().Position();
  const float z = runner->Node().Position().z;
  Tick(10);
  EXPECT_NEAR(runner->Node().Position().z - z, 10 * runner->verSpeed * kDt, 1e-3f);
  EXPECT_EQ(iron->Node().Position(), ironAt);

  // Spent: coming back through either box changes nothing.
  PutRunner(area->Node().TransformPoint(area->playerEntryPt));
  runner->verSpeed = 0;
  Tick(5);
  EXPECT_FALSE(runner->ironControlled);
  EXPECT_TRUE(normalCam->ActiveSelf());
}

TEST_F(InteractionAreaTest, RunnerBesideTheEntryNeverStartsAndTheExitIsNotTested) {
  REQUIRE_BOXES();
  area->playerChkSize = Vec3(0.5f, 1, 0.5f);
  PutRunner(Vec3(1.5f, 0.5f, -6));
  Tick(20);
  // Straight into the exit box: it is not looked at before the entry fired.
  PutRunner(area->Node().TransformPoint(area->playerExitPt));
  runner->verSpeed = 0;
  Tick(5);
  EXPECT_FALSE(area->zoomStarted);
  EXPECT_FALSE(area->zoomCompleted);
  EXPECT_FALSE(runner->ironControlled);
}

TEST_F(InteractionAreaTest, AnotherColliderInTheBoxDoesNotHideTheRunner) {
  REQUIRE_BOXES();
  runner->verSpeed = 0;
  // A crate on one of the area's layers sits in the entry box, registered before the runner.
  runner->Object().SetActive(false);
  SceneObject* crate = world.CreateObject("Crate");
  crate->layer = 4;
  crate->Node().SetPosition(area->Node().TransformPoint(area->playerEntryPt));
  world.AddComponent<BoxCollider>(*crate);
  world.Activate(*crate);
  Tick();
  runner->Object().SetActive(true);
  Tick(2);
  EXPECT_FALSE(area->zoomStarted);
  PutRunner(crate->Node().Position() + Vec3(0.5f, 0, 0));
  Tick();
  EXPECT_TRUE(area->zoomStarted);
}

struct RotatedCase {
  Vec3 runnerAt;
  bool fires;
};

struct RotatedAreaTest : InteractionAreaTest, ::testing::WithParamInterface<RotatedCase> {};

TEST_P(RotatedAreaTest, CentresTurnWithTheNodeButTheBoxesStayAxisAligned) {
  REQUIRE_BOXES();
  // A quarter turn takes the entry centre (0, 0.5, -4) to (-4, 0.5, 0); the box stays 4 wide
  // in x and 1 deep in z.
  area->Node().SetLocalEulerAngles(Vec3(0, 90, 0));
  runner->verSpeed = 0;
  PutRunner(GetParam().runnerAt);
  Tick(2);
  EXPECT_EQ(area->zoomStarted, GetParam().fires);
}

INSTANTIATE_TEST_SUITE_P(QuarterTurn, RotatedAreaTest,
                         ::testing::Values(RotatedCase{{-5.5f, 0.5f, 0}, true},    // in the world box
                                           RotatedCase{{-4, 0.5f, 1.5f}, false}));  // only in a turned one

TEST_F(InteractionAreaTest, TheGameStateIsNotConsulted) {
  REQUIRE_BOXES();
  GameManager::instance(world)->gameState = GameState::Completed;
  PutRunner(area->Node().TransformPoint(area->playerEntryPt));
  Tick(2);
  EXPECT_TRUE(area->zoomStarted);
  EXPECT_TRUE(runner->ironControlled);
}

}  // namespace
