/*
 * Runs small levels built from text through the shared fixture to check where troop slots lie,
 * what the runner's death changes at once and later, and when a hazard volume causes that death.
 * Each test must call Load first, since the runner and game manager pointers are null until then.
 * Direct calls are checked before the next tick, while contacts and delayed effects need ticks to
 * show.
 */
#include <gtest/gtest.h>

#include "game/player/hazard.h"
#include "game/feedback/particle_spawner.h"
#include "platform/physics/collider.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas_group.h"
#include "tests/game/player/run_fixture.h"

namespace {

using run_fixture::kDt;
using run_fixture::Level;
using run_fixture::RunFixture;
using run_fixture::Target;

TEST_F(RunFixture, TroopSlotsStandInOneLineBesideTheTrackBehindTheFirst) {
  // walkDisX 2, initialPlayerDis 1, playerDis 1.5; the runner's own x does not count.
  Load(Level());
  runner->Node().SetPosition(Vec3(0.7f, 0, 10));
  // Slot i lies at z = runner z + 1 - 1.5 * i, so from z = 10 the slots are 11, 9.5 and 8.
  EXPECT_EQ(runner->TroopSlot(0), Vec3(-2, 0, 11));
  EXPECT_EQ(runner->TroopSlot(1), Vec3(-2, 0, 9.5f));
  EXPECT_EQ(runner->TroopSlot(2), Vec3(-2, 0, 8));
  // Height follows the runner, while x stays at -walkDisX.
  runner->Node().SetPosition(Vec3(-1.3f, 0.5f, 10));
  EXPECT_EQ(runner->TroopSlot(1), Vec3(-2, 0.5f, 9.5f));
}

// A trigger box that kills the runner, across the track at z.
std::string HazardAt(const std::string& name, float z) {
  // The leading comma lets the text be appended to the level's object list. The box is 4 wide,
  // covering x from -2 to 2, the runner's boundaryX on both sides.
  return R"(, {"name": ")" + name + R"(", "position": [0, 0, )" + std::to_string(z) +
         R"(], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 1]}, {"type": "Hazard"}]})";
}

TEST_F(RunFixture, DeathFailsTheRunAtOnceHidesTheRunnerAndFadesInTheFailurePanelLater) {
  Load(Level());
  Ticks(3);
  runner->Die();
  // No tick has run since Die, so these changes must happen inside the call itself.
  EXPECT_EQ(gm->gameState, GameState::Failed);
  EXPECT_FALSE(runner->Object().GetComponent<MeshRenderer>()->enabled);
  EXPECT_FALSE(runner->Object().GetComponent<Collider>()->IsEnabled());

  const Vec3 at = runner->Node().Position();
  SceneObject& fail = UIManager::instance(*world)->failGroup->Object();
  int shownAfter = 0;
  // Zero means not shown yet, so a panel that stays hidden for all 120 frames (4 seconds) fails
  // the 3-second check below.
  for (int frame = 1; frame <= 120 && !shownAfter; ++frame) {
    Tick();
    if (fail.ActiveSelf()) shownAfter = frame;
  }
  EXPECT_EQ(runner->Node().Position(), at) << "a dead runner stands still";
  EXPECT_NEAR(shownAfter * kDt, 3, 2 * kDt);
  EXPECT_FALSE(UIManager::instance(*world)->successGroup->Object().ActiveSelf());
}

TEST_F(RunFixture, DeathPlaysOneKillEffectWhereTheRunnerStood) {
  Load(Level("", R"(, {"name": "FX", "components": [{"type": "ParticleSpawner", "parContainer": [
      {"parType": "KillFX", "parFX": "template:Kill", "mainContainer": "/Level/FX"}]}]})"));
  ASSERT_TRUE(ParticleSpawner::instance(*world));
  // Moves the runner off its starting point first, so an effect left at the origin would fail the
  // position check.
  Ticks(10);
  runner->Die();
  SceneNode* holder = ParticleSpawner::instance(*world)->parContainer[0].particleParent;
  ASSERT_EQ(holder->ChildCount(), 1);
  EXPECT_EQ(holder->GetChild(0)->Position(), runner->Node().Position());
  EXPECT_TRUE(holder->GetChild(0)->Object().ActiveSelf());
}

TEST_F(RunFixture, AHazardKillsTheRunnerOnceAndIgnoresEverythingElse) {
  // Projectiles fly through the first hazard towards a target behind both; the second hazard
  // overlaps the first, so both meet the runner in the same step.
  Load(Level(R"(, "verSpeed": 4)", HazardAt("H1", 6) + HazardAt("H2", 6.2f) + Target("T", 9)));
  Hazard* h1 = world->Find("/Level/H1")->GetComponent<Hazard>();
  Hazard* h2 = world->Find("/Level/H2")->GetComponent<Hazard>();
  int frame = 0;
  while (gm->gameState == GameState::Playing && frame < 90) {
    Tick();
    ++frame;
    // The hazard's near side is at 6 - 0.5 = 5.5 and the runner reaches 0.5 ahead, so they touch
    // from z = 5; 4.9 leaves a small margin.
    if (runner->Node().Position().z < 4.9f) {
      EXPECT_EQ(gm->gameState, GameState::Playing) << "frame " << frame;
    }
  }
  EXPECT_EQ(gm->gameState, GameState::Failed);
  EXPECT_GT(BulletCount(), 0) << "projectiles crossed the hazard before the runner did";
  // Unequal flags mean exactly one hazard fired; both or neither would fail.
  EXPECT_NE(h1->Fired(), h2->Fired()) << "one death, from one of the two";
}

TEST_F(RunFixture, AHazardMetAfterTheRunIsOverChangesNothing) {
  Load(Level("", HazardAt("H", 3)));
  Tick();
  gm->gameState = GameState::Completed;
  runner->ironControlled = true;  // something else carries the runner through the volume
  for (int i = 0; i < 30; ++i) {
    // Quarter-unit steps cannot jump the volume: the boxes overlap between z = 2 and z = 4.
    runner->Node().SetPosition(Vec3(0, 0, i * 0.25f));
    Tick();
  }
  EXPECT_EQ(gm->gameState, GameState::Completed);
  EXPECT_TRUE(runner->Object().GetComponent<MeshRenderer>()->enabled);
  EXPECT_FALSE(world->Find("/Level/H")->GetComponent<Hazard>()->Fired());
}

}  // namespace
