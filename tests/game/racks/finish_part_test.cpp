/*
 * Loads the default level from disk and plays its finish through to the success panel. The runner
 * is put past the end, a press is held, and the tray buttons are clicked until the racks have
 * taken the whole inventory. The ledger is checked after each frame of that loop, and the final
 * counts are read from the game dump.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/dump/game_dump.h"
#include "game/flow/game_manager.h"
#include "game/flow/ui_manager.h"
#include "game/game_types.h"
#include "game/player/player_movement.h"
#include "game/racks/outfit_ledger.h"
#include "game/racks/outfit_manager.h"
#include "game/racks/outfit_ui.h"
#include "game/racks/rack_handler.h"
#include "game/racks/racks_manager.h"
#include "platform/level/level_loader.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"

namespace {

TEST(FinishPart, LoadsWithTheLevelAndPlaysTheRacksToTheSuccessPanel) {
  RegisterGameTypes();
  Engine engine;
  World world(engine);
  LevelLoader loader;
  ASSERT_TRUE(loader.Load(world, std::string(SOURCE_DIR) + "/levels/default/level.json"))
      << testing::PrintToString(loader.Errors());
  RacksManager* racks = RacksManager::instance(world);
  ASSERT_TRUE(racks);
  ASSERT_EQ(racks->rackHandlers.size(), 6u);
  EXPECT_EQ(racks->rackHandlers[4]->Object().name, "ShoeDrawer");

  InputState input;
  auto tick = [&] {
    engine.input.BeginFrame(input, 1.0f / 30);
    world.Tick(1.0f / 30);
  };
  tick();
  // Four suitcases of three towels and two shoes each.
  EXPECT_EQ(OutfitManager::instance(world)->collectedOutfits.size(), 20u);
  PlayerMovement::instance(world)->pos.z = 230;  // past the finish
  tick();
  tick();
  tick();
  ASSERT_EQ(GameManager::instance(world)->gameState, GameState::FillRack);
  SceneNode* container = UIManager::instance(world)->outfitContainer;
  ASSERT_EQ(container->ChildCount(), 2);  // shoes, towels
  EXPECT_TRUE(container->Parent()->Parent()->Object().ActiveInHierarchy());

  // Pressed in the middle of the screen and never released, so the hanging goes on from frame to
  // frame.
  input.pointerDown = true;
  input.pointer = Vec2(engine.screenWidth / 2.0f, engine.screenHeight / 2.0f);
  int frames = 0;
  // The limit of 3000 frames, 100 s of play, ends the loop if the sequence gets stuck; the check
  // for Completed then fails.
  while (GameManager::instance(world)->gameState == GameState::FillRack && frames++ < 3000) {
    // Towels first; once they are all out, the shoes.
    const int pick = OutfitManager::instance(world)->sortedOutfits.size() > 1 ? 1 : 0;
    OutfitUI* want = container->GetChild(pick)->Object().GetComponent<OutfitUI>();
    if (OutfitManager::instance(world)->selOutfitUI != want) want->Object().GetComponent<Button>()->Click();
    tick();
    ASSERT_EQ(ValidateOutfitLedger(*OutfitManager::instance(world), racks->rackHandlers), "");
  }
  EXPECT_EQ(GameManager::instance(world)->gameState, GameState::Completed);
  const nlohmann::json game = DumpGame(world);
  // Four suitcases give 4 x 3 = 12 towels and 4 x 2 = 8 shoes, 20 in all, which the two racks
  // below share.
  EXPECT_EQ(game["outfitsHung"], 20);
  EXPECT_EQ(game["racks"][3]["curSpaceInd"], 12);
  EXPECT_EQ(game["racks"][4]["curSpaceInd"], 8);
  // 75 frames are 2.5 s, a margin over the roughly 2 s the panel takes to appear.
  for (int i = 0; i < 75; ++i) tick();
  EXPECT_TRUE(UIManager::instance(world)->successGroup->Object().ActiveSelf());
}

}  // namespace
