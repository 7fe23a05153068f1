/*
 * Runs the rack sequence from the moment the filling starts to the success panel. StartFinish
 * stands in for the end zone, so these tests need no runner or spawner. A test then selects a tray
 * button and holds the press, while the rack manager moves the camera from rack to rack and
 * ignores the press during a transition. Rack counts, the followed node and the game state show
 * how far the sequence has come.
 */
#include "finish_fixture.h"
#include "game/dump/game_dump.h"

namespace {

class RackSequenceTest : public FinishTest {
 protected:
  // What the end zone does one frame after the crossing.
  void StartFinish() {
    gm->gameState = GameState::Completed;
    gm->normalCam->SetActive(false);
    end->fillCam->SetActive(true);
    // Called last, with the state and cameras already switched. It sets the state itself, to
    // FillRack or, with nothing to hang, to Completed again.
    racks()->FillStarted();
  }
  void WaitForRack() {
    // Passes only if the transition ends within the frame limit of TickUntil; a result of -1 fails
    // here.
    ASSERT_GT(TickUntil([&] { return !racks()->IsRackTransition(); }), 0);
  }
  SceneNode* Follow() { return racks()->fillCam->follow; }
};

TEST_F(RackSequenceTest, HeldPressHangsOnePerFrameAndWaitsForTheNextRack) {
  MakeSequence();
  RackHandler* first = MakeRack("First", 6, {OutfitType::TShirt});
  RackHandler* second = MakeRack("Second", 2, {OutfitType::TShirt});
  // Eight shirts fill the racks exactly, 6 on the first and 2 on the second.
  for (int i = 0; i < 8; ++i) Gather(OutfitType::TShirt);
  Load();
  Tick();
  StartFinish();
  EXPECT_EQ(gm->gameState, GameState::FillRack);
  EXPECT_EQ(Follow(), &first->Node());
  TrayButton(0)->SelectOutfitUI();
  input.pointerDown = true;  // held from here to the end
  WaitForRack();

  // The sixth shirt fills the rack, and the transition has begun by the end of that same frame.
  for (int frame = 1; frame <= 6; ++frame) {
    Tick();
    EXPECT_EQ(first->curSpaceInd, frame);
    ExpectLedgerSound();
  }
  EXPECT_TRUE(racks()->IsRackTransition());
  // The held press is ignored while the sequence waits for the swings, returns to the overview
  // and moves on.
  bool sawOverview = false;
  while (racks()->IsRackTransition()) {
    Tick();
    // The overview is one stage of the transition, so it is looked for on each frame and
    // remembered.
    sawOverview = sawOverview || Follow() == racks()->rackCen;
    ASSERT_EQ(second->curSpaceInd, 0);
  }
  EXPECT_TRUE(sawOverview);
  EXPECT_TRUE(first->IsFilled());
  EXPECT_EQ(Follow(), &second->Node());
  auto* follow = racks()->fillCam->Object().GetComponent<ThirdPersonFollow>();
  EXPECT_FLOAT_EQ(follow->cameraDistance, second->cMFollowData.camDis - gm->fillCamDis);

  Tick(2);
  EXPECT_EQ(second->curSpaceInd, 2);
  ExpectLedgerSound();
  const nlohmann::json game = DumpGame(world);
  EXPECT_EQ(game["outfitsGathered"], 8);
  EXPECT_EQ(game["outfitsHung"], 8);
  EXPECT_EQ(game["racks"], nlohmann::json::parse(R"([{"curSpaceInd": 6, "totalSpaces": 6},
                                                      {"curSpaceInd": 2, "totalSpaces": 2}])"));
}

TEST_F(RackSequenceTest, AfterTheLastRackTheCameraReturnsThenTheSuccessRunsOnce) {
  MakeSequence();
  // The drawer has two spaces for one shoe, so it never fills and the sequence must end because
  // the inventory is empty.
  RackHandler* drawer = MakeRack("Drawer", 2, {OutfitType::Shoes});
  drawer->isDrawer = true;
  drawer->drawerOpenLen = 1;
  Gather(OutfitType::Shoes);
  Load();
  Tick();
  StartFinish();
  TrayButton(0)->SelectOutfitUI();
  WaitForRack();
  // The rack starts at z 0 and drawerOpenLen is 1, so 1 means fully open and the 0 checked later
  // means closed again.
  EXPECT_FLOAT_EQ(drawer->Node().LocalPosition().z, 1);

  input.pointerDown = true;
  Tick();
  EXPECT_EQ(drawer->curSpaceInd, 1);
  // The last shoe leaves the drawer abandoned: close it, back to the overview, then the end.
  const int toEnd = TickUntil([&] { return gm->gameState == GameState::Completed; });
  ASSERT_GT(toEnd, 0);
  EXPECT_FLOAT_EQ(drawer->Node().LocalPosition().z, 0);
  EXPECT_EQ(Follow(), racks()->rackCen);
  EXPECT_FALSE(ui->outfitContainer->Parent()->Parent()->Object().ActiveSelf());
  EXPECT_FALSE(end->fillCam->ActiveSelf());
  EXPECT_TRUE(end->endCam->ActiveSelf());
  EXPECT_TRUE(end->confettiFX->IsPlaying());

  const int toPanel = TickUntil([&] { return ui->successGroup->Object().ActiveSelf(); });
  // About 60 frames, with a tolerance of three either way.
  EXPECT_NEAR(toPanel * kDt, 2.0f, 0.1f);
  // Three more seconds, to see that nothing moves the game out of Completed after the panel has
  // appeared.
  Tick(90);
  EXPECT_EQ(gm->gameState, GameState::Completed);
  EXPECT_TRUE(racks()->IsRacksCompleted());
}

TEST_F(RackSequenceTest, RacksWithNothingToTakeAreSkippedWithoutACameraMove) {
  MakeSequence();
  RackHandler* first = MakeRack("First", 2, {OutfitType::TShirt});
  RackHandler* shoes = MakeRack("Shoes", 2, {OutfitType::Shoes});
  shoes->isDrawer = true;
  RackHandler* last = MakeRack("Last", 4, {OutfitType::TShirt, OutfitType::Skirt});
  // Of the 4 shirts, 2 go on the first rack and 2 on the last. That leaves 2 spaces for the 5
  // skirts, so 3 stay in the inventory.
  for (int i = 0; i < 4; ++i) Gather(OutfitType::TShirt);
  for (int i = 0; i < 5; ++i) Gather(OutfitType::Skirt);
  Load();
  Tick();
  // Taken before the finish starts, so that any opening of the skipped drawer would show as a
  // difference.
  const Vec3 drawerAt = shoes->Node().LocalPosition();
  StartFinish();
  TrayButton(0)->SelectOutfitUI();
  input.pointerDown = true;
  bool drawerInView = false;
  // The frame limit ends a sequence that is stuck, and the check for Completed below then fails.
  while (gm->gameState == GameState::FillRack && world.Frame() < 1000) {
    // Once the shirts are out, the skirts go on the last rack until it is full.
    if (last->curSpaceInd == 2) TrayButton(1)->SelectOutfitUI();
    Tick();
    drawerInView = drawerInView || Follow() == &shoes->Node();
  }
  EXPECT_FALSE(drawerInView);
  EXPECT_EQ(shoes->Node().LocalPosition(), drawerAt);
  EXPECT_EQ(first->curSpaceInd, 2);
  EXPECT_EQ(shoes->curSpaceInd, 0);
  EXPECT_EQ(last->curSpaceInd, 4);
  EXPECT_EQ(inventory->sortedOutfits.size(), 1u);
  EXPECT_EQ(inventory->sortedOutfits[0].size(), 3u);  // skirts left over, none lost
  EXPECT_EQ(gm->gameState, GameState::Completed);
  ExpectLedgerSound();
}

struct EmptyCase {
  const char* name;
  bool withRack;
  bool withOutfit;
};

class NothingToHangTest : public RackSequenceTest, public ::testing::WithParamInterface<EmptyCase> {};

// The sequence ends inside FillStarted; the run still ends Completed, not in FillRack.
TEST_P(NothingToHangTest, EndsAtOnceInCompleted) {
  MakeSequence();
  if (GetParam().withRack) MakeRack("Rack", 2, {OutfitType::TShirt});
  // Towels fit no rack here, as the one rack a case may add takes shirts only.
  if (GetParam().withOutfit) Gather(OutfitType::Towels);
  Load();
  Tick();
  StartFinish();
  EXPECT_EQ(gm->gameState, GameState::Completed);
  // The fixture leaves the follow target null, so null here means the camera was never aimed at a
  // rack or at the overview.
  EXPECT_EQ(Follow(), nullptr);
  EXPECT_TRUE(end->endCam->ActiveSelf());
  EXPECT_FALSE(ui->outfitContainer->Parent()->Parent()->Object().ActiveSelf());
  const int toPanel = TickUntil([&] { return ui->successGroup->Object().ActiveSelf(); });
  EXPECT_NEAR(toPanel * kDt, 2.0f, 0.1f);
  EXPECT_EQ(gm->gameState, GameState::Completed);
}

// The three cases are a rack without outfits, a rack that takes none of them, and outfits without
// a rack. Their names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, NothingToHangTest,
                         ::testing::Values(EmptyCase{"NoOutfits", true, false},
                                           EmptyCase{"NoRackTakesThem", true, true},
                                           EmptyCase{"NoRacks", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
