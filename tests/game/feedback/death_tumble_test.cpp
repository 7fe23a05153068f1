// The fall at the runner's death: a stand-in topples where the runner stood, mid-stride, and
// lies still before the failure panel comes; the runner's own death is unchanged.
#include <gtest/gtest.h>

#include <cmath>

#include "../player/run_fixture.h"
#include "game/player/death_tumble.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/scene/scene_object.h"

namespace {

using namespace run_fixture;

// A runner with a swinging leg, and a stand-in with a leg of the same name.
const char* const kFall = R"(, {"name": "Fall", "components": [{"type": "DeathTumble", "standIn": "./StandIn",
    "duration": 0.5, "fallAngle": -90, "feetDrop": 0.8, "restLift": 0.2, "knockBack": 1, "hopHeight": 0.3,
    "spinAngle": 0}],
  "children": [{"name": "StandIn", "active": false, "components": [{"type": "MeshRenderer"}],
                "children": [{"name": "Leg", "components": [{"type": "MeshRenderer"}]}]}]})";

struct DeathTumbleTest : RunFixture {
  void SetUp() override {
    Load(Level("", kFall));
    SceneObject* leg = world->CreateObject("Leg", &runner->Node());
    leg->Node().SetLocalPosition({0.1f, -0.4f, 0});
    leg->Node().SetLocalEulerAngles({30, 0, 0});
    world->Activate(*leg);
    standIn = world->Find("/Level/Fall/StandIn");
    ASSERT_NE(standIn, nullptr);
  }
  SceneObject* standIn = nullptr;
};

TEST_F(DeathTumbleTest, TheStandInFallsWhereTheRunnerDiedAndLiesStillBeforeThePanel) {
  Ticks(10);
  EXPECT_FALSE(standIn->ActiveSelf()) << "nothing to see while the run is on";
  const Vec3 at = runner->Node().Position();
  runner->Die();
  // The death itself as before: the runner is hidden and touches nothing.
  EXPECT_FALSE(runner->Object().GetComponent<MeshRenderer>()->enabled);
  EXPECT_FALSE(runner->Object().GetComponent<Collider>()->IsEnabled());
  Tick();
  ASSERT_TRUE(standIn->ActiveSelf());
  const SceneNode* leg = standIn->Node().GetChild(0);
  EXPECT_EQ(leg->LocalPosition(), Vec3(0.1f, -0.4f, 0)) << "the stand-in takes the runner's stride";
  EXPECT_NEAR(math::ToEuler(leg->LocalRotation()).x, 30, 0.01f);
  EXPECT_LT(glm::distance(standIn->Node().Position(), at), 0.2f) << "it starts where the runner stood";

  SceneObject& fail = UIManager::instance(*world)->failGroup->Object();
  Ticks(20);  // past the half second of the fall
  EXPECT_FALSE(fail.ActiveSelf()) << "the panel waits for the fall";
  const Vec3 lying = standIn->Node().Position();
  // Turned over its feet onto its back: up now points back along -z, the origin 0.8 behind
  // the feet plus the knock-back, and low.
  EXPECT_NEAR((standIn->Node().Rotation() * Vec3(0, 1, 0)).z, -1, 0.02f);
  EXPECT_NEAR(lying.z, at.z - 0.8f - 1, 0.05f);
  EXPECT_NEAR(lying.y, at.y - 0.8f + 0.2f, 0.05f);
  Ticks(20);
  EXPECT_EQ(standIn->Node().Position(), lying) << "it lies still";
  for (int i = 0; i < 60 && !fail.ActiveSelf(); ++i) Tick();
  EXPECT_TRUE(fail.ActiveSelf());
  EXPECT_TRUE(standIn->ActiveSelf()) << "still there under the panel";
}

TEST_F(DeathTumbleTest, AFinishedRunHasNoFall) {
  Ticks(5);
  gm->gameState = GameState::Completed;
  Ticks(30);
  EXPECT_FALSE(standIn->ActiveSelf());
}

}  // namespace
