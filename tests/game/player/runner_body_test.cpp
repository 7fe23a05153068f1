/*
 * Checks which parts of the runner's body vanish on the iron and at death, with and without a
 * bodyParts list, and that the loader refuses a listed part that is not below the runner. The
 * parts are created in code after the level has loaded, so the list is filled in directly, except
 * in the last test, which goes through the level text.
 */
#include <gtest/gtest.h>

#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "tests/game/player/run_fixture.h"

namespace {

using run_fixture::Level;
using run_fixture::RunFixture;

// The runner's body: a head (its first child, with hair below) and a backpack.
struct RunnerBody : RunFixture {
  SceneObject* head = nullptr;
  SceneObject* hair = nullptr;
  SceneObject* backpack = nullptr;

  void Build(bool listParts) {
    Load(Level());
    // Created before the backpack so that it is the runner's first child, the one the iron hides
    // when no list is given.
    head = world->CreateObject("Head", &runner->Node());
    hair = world->CreateObject("Hair", &head->Node());
    backpack = world->CreateObject("Backpack", &runner->Node());
    if (listParts) runner->bodyParts = {head, backpack};
  }
  // The torso is hidden through its renderer, so the runner's object and its children stay active.
  bool Torso() const { return runner->Object().GetComponent<MeshRenderer>()->enabled; }
  // The tests check the result without a Tick, so the change has to happen while StartTask runs.
  void Iron(bool on) { runner->StartTask(runner->MoveToPiping(nullptr, on)); }
};

TEST_F(RunnerBody, TheListedPartsHideAndShowWithTheTorsoOnTheIronAndAtDeath) {
  Build(true);
  Iron(true);
  EXPECT_FALSE(Torso());
  EXPECT_FALSE(head->ActiveSelf());
  // The hair is not listed and goes only because its parent is inactive.
  EXPECT_FALSE(hair->ActiveInHierarchy());
  EXPECT_FALSE(backpack->ActiveSelf());
  Iron(false);
  EXPECT_TRUE(Torso());
  EXPECT_TRUE(head->ActiveSelf());
  EXPECT_TRUE(backpack->ActiveSelf());

  runner->Die();
  EXPECT_FALSE(Torso());
  EXPECT_FALSE(head->ActiveSelf());
  EXPECT_FALSE(backpack->ActiveSelf());
}

TEST_F(RunnerBody, WithoutAListTheIronHidesTheFirstChildAndDeathTheTorso) {
  Build(false);
  Iron(true);
  EXPECT_TRUE(Torso());
  EXPECT_FALSE(head->ActiveSelf());
  EXPECT_TRUE(backpack->ActiveSelf());
  Iron(false);
  EXPECT_TRUE(head->ActiveSelf());
  runner->Die();
  EXPECT_FALSE(Torso());
  EXPECT_TRUE(head->ActiveSelf());
}

TEST(RunnerBodyLevel, APartThatIsNotBelowTheRunnerIsRefused) {
  RegisterGameTypes();
  // One object lies outside the runner, the other is the runner itself.
  for (const char* part : {R"("/Level/NormalCam")", R"(".")"}) {
    Engine engine;
    World world(engine);
    LevelLoader loader;
    EXPECT_FALSE(loader.LoadText(world, Level(std::string(R"(, "bodyParts": [)") + part + "]"), "level.json", "."))
        << part;
    ASSERT_EQ(loader.Errors().size(), 1u) << part;
    EXPECT_NE(loader.Errors()[0].find("bodyParts/0: expected an object below the runner"), std::string::npos)
        << loader.Errors()[0];
  }
}

}  // namespace
