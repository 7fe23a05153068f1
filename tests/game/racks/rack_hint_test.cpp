/*
 * Checks when the hint hand appears at the racks and where it points. The fixture puts the hint
 * under a hidden tray, and the tests drive it by showing the tray, pressing, and setting the
 * selected button in the inventory. With no suitable selection the hand belongs at the tray; with
 * one it moves to the scene. Frames are stepped by Tick, whose input state lasts until a test
 * changes it.
 */
#include "game/racks/rack_hint.h"

#include <gtest/gtest.h>

#include "game/outfits/outfit_data.h"
#include "game/flow/ui_manager.h"
#include "game/racks/outfit_manager.h"
#include "game/racks/outfit_ui.h"
#include "game/racks/rack_handler.h"
#include "game/racks/racks_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "tests/game/track/game_fixture.h"

namespace {

// A hidden tray with the hint under it, and the inventory that knows the selected type.
struct RackHintTest : ::testing::Test {
  // Declared first because the pointers below lead into its world, which the constructor fills.
  GameFixture f;
  SceneObject* tray = nullptr;
  SceneObject* shown = nullptr;
  RectTransform* hand = nullptr;
  RackHint* hint = nullptr;
  OutfitManager* om = nullptr;
  InputState input;

  RackHintTest() {
    om = f.world.AddComponent<OutfitManager>(*f.world.CreateObject("Inventory"));
    f.world.Activate(om->Object());
    tray = f.world.CreateObject("Tray");
    tray->SetActive(false);
    SceneObject* holder = f.world.CreateObject("RackHint", &tray->Node());
    shown = f.world.CreateObject("Hint", &holder->Node());
    shown->SetActive(false);
    hand = f.world.AddComponent<RectTransform>(*f.world.CreateObject("Hand", &shown->Node()));
    hint = f.world.AddComponent<RackHint>(*holder);
    hint->hint = shown;
    hint->hand = hand;
    // The points differ in height by 600 and the bob is 20, so the hand's y tells which of the two
    // it is at.
    hint->trayPoint = Vec2(0, 100);
    hint->scenePoint = Vec2(0, 700);
    hint->bob = 20;
    f.world.Activate(*tray);
  }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      f.engine.input.BeginFrame(input, kDt);
      f.world.Tick(kDt);
    }
  }
};

TEST_F(RackHintTest, PointsAtTheTrayThenAtTheSceneAndComesBackAfterThreeIdleSeconds) {
  tray->SetActive(true);
  Tick();
  EXPECT_TRUE(shown->ActiveSelf()) << "the first hint comes with the tray";
  EXPECT_FALSE(hint->AtScene());
  // The middle of the bob with half its travel as tolerance: from 100 to 120 the hand is at the
  // tray point.
  EXPECT_NEAR(hand->anchoredPosition.y, 110, 10.01f);

  input.pointerDown = true;  // a tap on the tray
  Tick();
  EXPECT_FALSE(shown->ActiveSelf());
  input.pointerDown = false;
  OutfitUI picked;
  om->selOutfitUI = &picked;
  // Just short of the three idle seconds. The two frames after it bring the count to 91, or 3.03
  // s, so the test does not depend on rounding at exactly 90.
  Tick(89);  // 2.97 s without a press
  EXPECT_FALSE(shown->ActiveSelf());
  Tick(2);
  EXPECT_TRUE(shown->ActiveSelf());
  EXPECT_TRUE(hint->AtScene());
  EXPECT_NEAR(hand->anchoredPosition.y, 710, 10.01f);

  input.pointerDown = true;  // holding to hang keeps it away
  // More than twice the idle time, which shows that a held press keeps the wait from running out.
  Tick(200);
  EXPECT_FALSE(shown->ActiveSelf());
  // The selection points at a local object, so it is cleared before that object goes out of scope.
  om->selOutfitUI = nullptr;
}

TEST_F(RackHintTest, RunsOnlyWhileTheTrayShows) {
  // Four seconds, longer than the idle wait, so a hint that counted time under the hidden tray
  // would show.
  Tick(120);
  EXPECT_FALSE(shown->ActiveSelf()) << "no hint before the racks";
  tray->SetActive(true);
  Tick();
  EXPECT_TRUE(shown->ActiveSelf());
  tray->SetActive(false);
  // Asks about the hierarchy because the hint's own flag may still be on; hiding the tray is
  // enough to hide it.
  EXPECT_FALSE(shown->ActiveInHierarchy());
}

TEST_F(RackHintTest, AtTheTrayPointsAtAButtonOfATypeTheCurrentRackTakes) {
  // A canvas over the tray with three buttons, and a first rack that takes skirts only.
  f.world.AddComponent<Canvas>(*tray);
  SceneObject* container = f.world.CreateObject("Container", &tray->Node());
  f.world.AddComponent<RectTransform>(*container);
  const OutfitType types[] = {OutfitType::TShirt, OutfitType::Trouser, OutfitType::Skirt};
  std::vector<OutfitUI*> buttons;
  for (int i = 0; i < 3; ++i) {
    SceneObject* b = f.world.CreateObject("Button", &container->Node());
    auto* rect = f.world.AddComponent<RectTransform>(*b);
    // The buttons stand at x -300, 0 and 300, which puts the skirt on the right and makes a hand
    // at 300 unmistakable.
    rect->anchoredPosition = Vec2(-300.0f + 300.0f * static_cast<float>(i), -400);
    rect->sizeDelta = Vec2(120, 120);
    buttons.push_back(f.world.AddComponent<OutfitUI>(*b));
    buttons.back()->curType = types[i];
  }
  auto* ui = f.world.AddComponent<UIManager>(*f.world.CreateObject("UI"));
  ui->outfitContainer = &container->Node();
  SceneObject* racks = f.world.CreateObject("Racks");
  auto* rack = f.world.AddComponent<RackHandler>(*f.world.CreateObject("Rack", &racks->Node()));
  rack->preferredOutfitTypes = {OutfitType::Skirt};
  f.world.AddComponent<RacksManager>(*racks);
  f.world.Activate(ui->Object());
  f.world.Activate(*racks);
  OutfitData records[3];
  for (int i = 0; i < 3; ++i) {
    records[i].outfitType = types[i];
    // Each type gets a group of its own holding one record, in the order of the buttons.
    om->sortedOutfits.push_back({&records[i]});
  }

  tray->SetActive(true);
  Tick();
  ASSERT_TRUE(shown->ActiveSelf());
  EXPECT_NEAR(hand->anchoredPosition.x, 300, 0.01f) << "over the skirt, not the middle button";
  // trayPoint above the button's centre (its height as well: a tray in a column moves it).
  EXPECT_NEAR(hand->anchoredPosition.y, -400 + 100, 20.01f);
  // A type the rack does not take keeps the hand at the tray.
  om->selOutfitUI = buttons[0];
  Tick();
  EXPECT_FALSE(hint->AtScene());
  // The skirt is the one type this rack takes, so selecting it sends the hand to the scene on the
  // next frame.
  om->selOutfitUI = buttons[2];
  Tick();
  EXPECT_TRUE(hint->AtScene());
  om->selOutfitUI = nullptr;
}

}  // namespace
