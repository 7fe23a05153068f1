/*
 * Checks the order and timing of the create, start and update hooks as objects are loaded,
 * switched, cloned, reparented and destroyed. Each test compares the shared log with the exact
 * sequence expected, often clearing it first so that only the hooks of the next step count.
 * Creation runs within the call that wakes an object, while start waits for the next tick and
 * comes before that frame's updates.
 */
#include <gtest/gtest.h>

#include "scene_fixture.h"

// The single definition of the static declared in the fixture header; a second one in the same
// program would break the one-definition rule.
std::vector<std::string>* Recorder::log = nullptr;

namespace {
using Log = std::vector<std::string>;

TEST(Hooks, LoadRunsEveryCreationBeforeAnyStartThenUpdatesInCreationOrder) {
  SceneTest t;
  t.world.BeginLoading();
  Recorder* a = t.Make("a");
  t.Make("b", &a->Node());
  t.Make("c");
  t.world.FinishLoading();
  EXPECT_EQ(t.log, (Log{"a.create", "b.create", "c.create"}));
  t.log.clear();
  t.world.Tick(0.1f);
  EXPECT_EQ(t.log, (Log{"a.start", "b.start", "c.start", "a.update", "b.update", "c.update"}));
}

TEST(Hooks, InactiveObjectsGetNoHooksUntilFirstActivated) {
  SceneTest t;
  t.world.BeginLoading();
  Recorder* parent = t.Make("p");
  Recorder* child = t.Make("c", &parent->Node());
  // Only the parent's own switch goes off: the child still reports ActiveSelf but is inactive in
  // the hierarchy, so neither gets a hook.
  parent->Object().SetActive(false);
  t.world.FinishLoading();
  t.world.Tick(0.1f);
  EXPECT_TRUE(t.log.empty());
  EXPECT_TRUE(child->Object().ActiveSelf());
  EXPECT_FALSE(child->Object().ActiveInHierarchy());
  parent->Object().SetActive(true);
  EXPECT_EQ(t.log, (Log{"p.create", "c.create"}));
  t.world.Tick(0.1f);
  EXPECT_EQ(t.log, (Log{"p.create", "c.create", "p.start", "c.start", "p.update", "c.update"}));
  // Deactivated and reactivated: no second creation or start.
  t.log.clear();
  parent->Object().SetActive(false);
  parent->Object().SetActive(true);
  t.world.Tick(0.1f);
  EXPECT_EQ(t.log, (Log{"p.update", "c.update"}));
}

TEST(Hooks, CloneCreatesInsideTheCallAndUpdatesFromTheNextFrame) {
  SceneTest t;
  t.world.BeginLoading();
  Recorder* spawner = t.Make("spawner");
  SceneObject* tmpl = t.world.CreateObject("item");
  t.world.AddComponent<Recorder>(*tmpl)->label = "item";
  t.world.MarkTemplate(*tmpl);
  t.world.FinishLoading();
  t.world.Tick(0.1f);
  t.log.clear();
  spawner->onUpdate = [&](Recorder& self) {
    self.GetWorld().Clone(*tmpl);
    self.onUpdate = nullptr;
  };
  t.world.Tick(0.1f);
  // The clone is created in the middle of the spawner's update, yet has neither start nor update
  // in this frame.
  EXPECT_EQ(t.log, (Log{"spawner.update", "item.create"}));
  t.log.clear();
  t.world.Tick(0.1f);
  EXPECT_EQ(t.log, (Log{"item.start", "spawner.update", "item.update"}));
}

TEST(Hooks, ReparentingUnderAnActiveNodeWakesAnObjectWhoseAncestorWasOff) {
  SceneTest t;
  t.world.BeginLoading();
  Recorder* closet = t.Make("closet");
  Recorder* garment = t.Make("garment", &closet->Node());
  Recorder* hanger = t.Make("hanger");
  t.world.FinishLoading();
  t.world.Tick(0.1f);
  closet->Object().SetActive(false);
  t.log.clear();
  t.world.Tick(0.1f);
  EXPECT_EQ(t.log, (Log{"hanger.update"}));
  // The garment's own switch was never off, so an active parent is enough to wake it.
  garment->Node().SetParent(&hanger->Node());
  t.log.clear();
  t.world.Tick(0.1f);
  // Updates keep the creation order, not the tree's: the garment was made before the hanger, so it
  // comes first although it is now the hanger's child.
  EXPECT_EQ(t.log, (Log{"garment.update", "hanger.update"}));
}

TEST(Hooks, DestroyCountsAtOnceAndDetachesAtTheEndOfTheFrame) {
  SceneTest t;
  t.world.BeginLoading();
  Recorder* a = t.Make("a");
  Recorder* b = t.Make("b", &a->Node());
  t.world.FinishLoading();
  t.world.Tick(0.1f);
  t.log.clear();
  t.world.Destroy(a->Object());
  EXPECT_TRUE(a->Object().IsDestroyed());
  EXPECT_TRUE(b->Object().IsDestroyed());
  EXPECT_EQ(t.world.Find("/a"), nullptr);
  // The destroyed pair gets no update in this frame, and at its end both are gone from the roots.
  t.world.Tick(0.1f);
  EXPECT_TRUE(t.log.empty());
  EXPECT_TRUE(t.world.Roots().empty());
  EXPECT_EQ(t.world.Validate(), "");
}

}  // namespace
