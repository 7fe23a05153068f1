// The default level with the track part: it loads, and a straight run with no steering fills
// closets that then join the troop on the side platform.
#include <gtest/gtest.h>


#include "game/closets/closet.h"
#include "game/outfits/dress.h"
#include "game/game_types.h"
#include "game/track/spawn_controller.h"
#include "platform/level/level_loader.h"
#include "tests/game/track/game_fixture.h"

namespace {

// What the track part needs of the level's game manager.
void SetGameManagerFields(World& world) {
  auto* gm = GameManager::instance(world);
  ASSERT_NE(gm, nullptr);
  if (gm->availDress.empty())
    for (const char* t : {"template:ShirtDress", "template:TrouserDress", "template:SkirtDress"})
      if (SceneObject* o = world.Find(t)) gm->availDress.push_back(o->GetComponent<Dress>());
  if (!gm->sideTrackContainer)
    if (SceneObject* side = world.Find("/TrackSpawners/SideTrack")) gm->sideTrackContainer = &side->Node();
}

TEST(DefaultLevelTrack, StraightRunFillsClosetsThatJoinTheTroop) {
  RegisterGameTypes();
  Engine engine;
  engine.random.Seed(3);
  World world(engine);
  LevelLoader loader;
  const bool loaded = loader.Load(world, std::string(SOURCE_DIR) + "/levels/default/level.json");
  std::string errors;
  for (const auto& e : loader.Errors()) errors += e + "\n";
  ASSERT_TRUE(loaded) << errors;
  SetGameManagerFields(world);
  // A straight run meets the hazards the seed puts in the middle; this one is about the closets.
  world.Find("/Hazards")->SetActive(false);

  int filledGarments = 0;
  for (int frame = 0; frame < 30 * 25; ++frame) {
    world.Tick(kDt);
    if (GameManager::instance(world)->gameState != GameState::Playing) break;
  }
  const PlayerMovement* runner = PlayerMovement::instance(world);
  ASSERT_NE(runner, nullptr);
  ASSERT_FALSE(runner->followPlayers.empty());
  const float sideX = world.Find("/TrackSpawners/SideTrack")->GetComponent<SpawnController>()->initialOffset.x;
  for (const TroopMember* member : runner->followPlayers) {
    const auto* c = static_cast<const Closet*>(member);
    // A closet delivered to a suitcase is inactive, its garments still filled.
    if (c->Object().ActiveInHierarchy()) {
      EXPECT_NEAR(c->Node().Position().x, sideX, 0.5f);
    }
    for (const Dress* d : c->dress) filledGarments += d->filled ? 1 : 0;
  }
  EXPECT_GT(filledGarments, 0);
}

}  // namespace
