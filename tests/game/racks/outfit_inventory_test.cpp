/*
 * Checks the inventory behind the tray: SortIt groups the gathered records by type and builds the
 * buttons, a click selects one, and Fill hangs a garment of the selected type on a rack. The tests
 * gather garments before Load() and sort after it. ValidateOutfitLedger compares the gathering
 * list with the groups and racks, and the last test breaks the groups on purpose to see it
 * complain.
 */
#include "finish_fixture.h"

namespace {

// Reads the first record of a group, so it relies on a used-up group being removed and not left
// empty.
std::vector<OutfitType> GroupTypes(const OutfitManager& inventory) {
  std::vector<OutfitType> types;
  for (const auto& group : inventory.sortedOutfits) types.push_back(group.front()->outfitType);
  return types;
}

TEST_F(FinishTest, SortItGroupsByTypeNumberAndBuildsOneButtonPerGroup) {
  MakeTray();
  OutfitData* skirt1 = Gather(OutfitType::Skirt);
  Gather(OutfitType::TShirt);
  OutfitData* skirt2 = Gather(OutfitType::Skirt);
  Gather(OutfitType::Towels);
  Load();
  SceneObject& panel = ui->outfitContainer->Parent()->Parent()->Object();
  EXPECT_FALSE(panel.ActiveSelf());

  inventory->SortIt();
  EXPECT_EQ(GroupTypes(*inventory),
            (std::vector<OutfitType>{OutfitType::TShirt, OutfitType::Skirt, OutfitType::Towels}));
  // Within a group the records keep the order in which they were gathered.
  EXPECT_EQ(inventory->sortedOutfits[1], (std::vector<OutfitData*>{skirt1, skirt2}));
  EXPECT_EQ(inventory->collectedOutfits.size(), 4u);  // the gathering list is left alone

  ASSERT_EQ(ui->outfitContainer->ChildCount(), 3);
  // These are the type numbers of shirt, skirt and towels; the same number picks the sprite.
  const int sprites[] = {0, 2, 5};
  const char* counts[] = {"1", "2", "1"};
  for (int i = 0; i < 3; ++i) {
    OutfitUI* button = TrayButton(i);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(static_cast<int>(button->curType), sprites[i]);
    EXPECT_EQ(button->outfitImg->sprite, ui->outfitSprs[sprites[i]]);
    EXPECT_EQ(button->outfitCounts->text, counts[i]);
    // Each clone's references point into its own subtree.
    EXPECT_TRUE(button->outfitImg->Node().IsChildOf(button->Node()));
  }
  EXPECT_TRUE(panel.ActiveSelf());
  EXPECT_EQ(inventory->selOutfitUI, nullptr);
  ExpectLedgerSound();
}

TEST_F(FinishTest, NothingGatheredShowsAnEmptyTrayAndEveryRackIsEmptied) {
  MakeTray();
  RackHandler* rack = MakeRack("Rack", 2, {OutfitType::TShirt});
  // A rack that prefers no type counts as emptied too.
  RackHandler* none = MakeRack("None", 2, {});
  Load();
  inventory->SortIt();
  EXPECT_TRUE(inventory->sortedOutfits.empty());
  EXPECT_EQ(ui->outfitContainer->ChildCount(), 0);
  EXPECT_TRUE(ui->outfitContainer->Parent()->Parent()->Object().ActiveSelf());
  EXPECT_TRUE(inventory->IsEmptiedOutfitType(rack));
  EXPECT_TRUE(inventory->IsEmptiedOutfitType(none));
}

TEST_F(FinishTest, ButtonClicksMoveTheSelectionColour) {
  MakeTray();
  Gather(OutfitType::TShirt);
  Gather(OutfitType::Shoes);
  Load();
  inventory->SortIt();
  OutfitUI* a = TrayButton(0);
  OutfitUI* b = TrayButton(1);
  Image* imgA = a->Object().GetComponent<Image>();
  Image* imgB = b->Object().GetComponent<Image>();
  EXPECT_EQ(imgA->color, (Rgba{0.5f, 0.5f, 0.5f, 1}));  // the template's until deselected

  a->Object().GetComponent<Button>()->Click();
  EXPECT_EQ(inventory->selOutfitUI, a);
  EXPECT_EQ(imgA->color, a->selCol);
  b->Object().GetComponent<Button>()->Click();
  EXPECT_EQ(inventory->selOutfitUI, b);
  // Deselecting sets white and does not bring back the template's grey.
  EXPECT_EQ(imgA->color, (Rgba{1, 1, 1, 1}));
  EXPECT_EQ(imgB->color, b->selCol);
  // A second click on the selected button keeps it selected; it is no toggle.
  b->Object().GetComponent<Button>()->Click();
  EXPECT_EQ(inventory->selOutfitUI, b);
  EXPECT_EQ(imgB->color, b->selCol);
}

// Fill hands out nothing unless a button is selected, its type is left and the rack takes it.
TEST_F(FinishTest, FillIgnoresPressesThatCannotHangAnything) {
  MakeTray();
  MakeRack("Shirts", 6, {OutfitType::TShirt, OutfitType::Skirt});
  OutfitData* shirt = Gather(OutfitType::TShirt);
  Gather(OutfitType::Shoes);
  Load();
  Tick();
  inventory->SortIt();
  RackHandler* rack = racks()->rackHandlers[0];
  OutfitUI* shirts = TrayButton(0);
  OutfitUI* shoes = TrayButton(1);

  EXPECT_FALSE(inventory->Fill());  // nothing selected
  shoes->SelectOutfitUI();
  inventory->Fill();  // the rack does not take shoes
  EXPECT_EQ(shoes->outfitCounts->text, "1");
  EXPECT_EQ(rack->curSpaceInd, 0);

  shirts->SelectOutfitUI();
  // Fill returns false although it hangs the shirt, so the slot index and the count tell the
  // outcome, not the return value.
  EXPECT_FALSE(inventory->Fill());
  EXPECT_EQ(rack->curSpaceInd, 1);
  EXPECT_EQ(shirt->dress->Node().Parent(), rack->Hangers()[0]);
  EXPECT_EQ(shirts->outfitCounts->text, "0");
  // The used-up group is gone while its button stays, so from here button 1 belongs to group 0.
  EXPECT_EQ(GroupTypes(*inventory), std::vector<OutfitType>{OutfitType::Shoes});
  ExpectLedgerSound();

  inventory->Fill();  // used up: the button stays, selected, at "0"
  EXPECT_EQ(rack->curSpaceInd, 1);
  EXPECT_EQ(inventory->selOutfitUI, shirts);
  EXPECT_EQ(shirts->outfitCounts->text, "0");
  ExpectLedgerSound();
}

TEST_F(FinishTest, LedgerCatchesALostAndADoubledRecord) {
  OutfitData* a = Gather(OutfitType::TShirt);
  Gather(OutfitType::TShirt);
  Load();
  inventory->SortIt();
  ExpectLedgerSound();
  // The gathering list still names this record, but no group or rack holds it any more.
  inventory->sortedOutfits[0].erase(inventory->sortedOutfits[0].begin());
  EXPECT_NE(ValidateOutfitLedger(*inventory, {}).find("lost"), std::string::npos);
  // The first push puts the lost record back, the second makes it a duplicate.
  inventory->sortedOutfits[0].push_back(a);
  inventory->sortedOutfits[0].push_back(a);
  EXPECT_NE(ValidateOutfitLedger(*inventory, {}).find("twice"), std::string::npos);
}

}  // namespace
