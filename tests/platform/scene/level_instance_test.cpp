#include <gtest/gtest.h>

#include <memory>

#include "platform/scene/level_instance.h"
#include "scene_fixture.h"

namespace {

// A level's one-of-a-kind behaviour, claiming its world's slot on creation as the game's do.
class Director : public Behaviour, public LevelInstance<Director> {
 public:
  COMPONENT_TYPE(Director, Behaviour)
  void OnCreate() override { ClaimInstance(); }
};
class Stage : public Behaviour, public LevelInstance<Stage> {
 public:
  COMPONENT_TYPE(Stage, Behaviour)
  void OnCreate() override { ClaimInstance(); }
};

Director* MakeDirector(World& world) {
  SceneObject* o = world.CreateObject("Director");
  auto* d = world.AddComponent<Director>(*o);
  world.Activate(*o);
  return d;
}

// A second world beside the first (a check of an edited level, a tool's preview) fills and
// clears only its own slots.
TEST(LevelInstance, EachWorldReachesItsOwnAndASecondWorldNeverChangesIt) {
  Engine engine;
  World running(engine);
  EXPECT_EQ(Director::instance(running), nullptr);
  Director* own = MakeDirector(running);
  EXPECT_EQ(Director::instance(running), own);
  EXPECT_EQ(Director::instance(*own), own) << "through any component of the world";
  EXPECT_EQ(Stage::instance(running), nullptr) << "one slot per type";

  auto scratch = std::make_unique<World>(engine);
  Director* other = MakeDirector(*scratch);
  EXPECT_EQ(Director::instance(*scratch), other);
  EXPECT_EQ(Director::instance(running), own);
  scratch.reset();
  EXPECT_EQ(Director::instance(running), own);

  Director* later = MakeDirector(running);
  EXPECT_EQ(Director::instance(running), later) << "the level's last one made wins";
}

}  // namespace
