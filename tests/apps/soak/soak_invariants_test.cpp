// The soak's per-frame checks against the default level: quiet while the level plays, and each
// kind of break is reported when the state is corrupted by hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/outfits/dress.h"
#include "game/flow/game_manager.h"
#include "game/game_types.h"
#include "game/player/cloth_bullet.h"
#include "game/player/player_movement.h"
#include "game/racks/outfit_manager.h"
#include "game/track/spawn_controller.h"
#include "platform/level/level_loader.h"
#include "platform/scene/world.h"
#include "soak_invariants.h"

namespace {

// The default level in a world of its own, with the checks attached. The first fault is kept: from
// then on Play ticks nothing and returns that same fault.
struct DefaultLevel {
  DefaultLevel() {
    RegisterGameTypes();
    // Seeded before the load, so that whatever is drawn while loading repeats as well.
    engine.random.Seed(3);
    loaded = loader.Load(world, std::string(SOURCE_DIR) + "/levels/default/level.json");
    if (loaded) fault = invariants.OnLevelLoaded(world);
  }
  // Ticks frames with no input, checking each; the first break, if any.
  std::string Play(int frames) {
    for (int i = 0; i < frames && fault.empty(); ++i) {
      engine.input.BeginFrame(InputState{}, 1.0f / 30);
      world.Tick(1.0f / 30);
      fault = invariants.Check(world);
    }
    return fault;
  }
  // The spawner after skipping that many, templates not counted, or nullptr if there are too few.
  // The count goes down only on a real spawner, because && stops before it otherwise: Spawner(1)
  // passes the first one and returns the second.
  SpawnController* Spawner(int skip = 0) {
    for (const auto& o : world.Objects())
      if (auto* s = o->GetComponent<SpawnController>(); s && !o->IsTemplate() && skip-- == 0) return s;
    return nullptr;
  }
  // A fresh copy of the runner's projectile, switched off so that pooling it breaks only the rule
  // under test and not the one against active objects in a pool.
  ClothBullet* IdleBullet() {
    SceneObject* b = world.Clone(*PlayerMovement::instance(world)->bulletObj);
    b->SetActive(false);
    return b->GetComponent<ClothBullet>();
  }

  // Declared before the world, which is built on it, and therefore destroyed after it.
  Engine engine;
  World world{engine};
  LevelLoader loader;
  SoakInvariants invariants;
  bool loaded = false;
  std::string fault;
};

TEST(SoakInvariants, QuietWhileTheLevelPlays) {
  DefaultLevel level;
  ASSERT_TRUE(level.loaded) << testing::PrintToString(level.loader.Errors());
  EXPECT_EQ(level.Play(120), "");
}

TEST(SoakInvariants, ReportEachKindOfBreak) {
  struct Case {
    const char* what;
    std::function<void(DefaultLevel&)> corrupt;
    std::string fault;  // part of the report
  };
  const Case cases[] = {
      {"a transition the game never makes",
       [](DefaultLevel& l) {
         GameManager::instance(l.world)->gameState = GameState::Failed;
         // This frame lets the checks see Failed as the state before Completed. It must pass
         // without a fault itself, or that fault would be the one reported.
         l.Play(1);
         GameManager::instance(l.world)->gameState = GameState::Completed;
       },
       "state: Failed -> Completed is not a transition of the game"},
      {"back to playing without a reload",
       [](DefaultLevel& l) {
         GameManager::instance(l.world)->gameState = GameState::Completed;
         l.Play(1);
         GameManager::instance(l.world)->gameState = GameState::Playing;
       },
       "state: Completed -> Playing is not a transition of the game"},
      {"an active object in a pool",
       [](DefaultLevel& l) {
         SpawnController* s = l.Spawner();
         // Takes the first child still in use and pools it as it is; the return ends the search
         // after one. With no active child nothing is corrupted, and the case fails for want of a
         // report.
         for (SceneNode* child : s->Node().Children())
           if (child->Object().ActiveSelf()) return s->pooledList.push_back(child);
       },
       " is active in a spawner's items"},
      {"a projectile pooled twice",
       [](DefaultLevel& l) {
         ClothBullet* b = l.IdleBullet();
         PlayerMovement::instance(l.world)->inactiveBullets.push_back(b);
         PlayerMovement::instance(l.world)->inactiveBullets.push_back(b);
       },
       " is pooled twice (seen again in the runner's projectiles)"},
      {"one object in two spawners' pools",
       [](DefaultLevel& l) {
         // A projectile's node serves here because the pools hold plain nodes. Each pool gets it
         // once, so only a check across spawners can find the repeat.
         SceneNode* idle = &l.IdleBullet()->Node();
         l.Spawner(0)->pooledList.push_back(idle);
         l.Spawner(1)->pooledList.push_back(idle);
       },
       " is pooled twice (seen again in a spawner's items)"},
      {"an outfit gathered twice",
       [](DefaultLevel& l) {
         Dress* d = l.world.Find("template:ShirtDress")->GetComponent<Dress>();
         // Both entries are the same address, so this is one outfit listed twice, not two outfits
         // that look alike.
         OutfitManager::instance(l.world)->collectedOutfits.push_back(&d->outfitData);
         OutfitManager::instance(l.world)->collectedOutfits.push_back(&d->outfitData);
       },
       " was gathered twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new level for each case, since both the corrupted state and the kept fault would carry
    // over.
    DefaultLevel level;
    ASSERT_TRUE(level.loaded);
    // Thirty clean frames first show that the fault found afterwards comes from the corruption.
    ASSERT_EQ(level.Play(30), "");
    c.corrupt(level);
    const std::string fault = level.Play(1);
    EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
  }
}

}  // namespace
