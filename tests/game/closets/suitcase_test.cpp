/*
 * Checks how the suitcase gathers outfit records into the inventory, which later play draws on. At
 * set-up it adds its own towels, cloned from a template and coloured from the game's palette, and
 * then its shoes. Afterwards each arriving closet hands over the records of its garments, is
 * switched off and makes the suitcase pulse. The records are held by pointer, so they stay tied to
 * the garments they came from.
 */
#include <gtest/gtest.h>

#include "game/closets/closet.h"
#include "game/outfits/dress.h"
#include "game/racks/suitcase.h"
#include "game/flow/game_manager.h"
#include "game/racks/outfit_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/box_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"

namespace {

class SuitcaseTest : public ::testing::Test {
 protected:
  // Loading is still open when the constructor ends, so a test can give the suitcase its towels
  // and shoes before FinishLoading and the first tick set it up.
  SuitcaseTest() {
    world.BeginLoading();
    gm = world.AddComponent<GameManager>(*world.CreateObject("GameManager"));
    gm->clothCols = {Rgba{1, 0, 0, 1}, Rgba{0, 1, 0, 1}, Rgba{0, 0, 1, 1}};
    inventory = world.AddComponent<OutfitManager>(*world.CreateObject("Inventory"));
    towelMat = world.MakeAsset<Material>("materials/towel");
    suitcase = world.AddComponent<Suitcase>(*world.CreateObject("Suitcase"));
    // A scale other than 1 lets the pulse test tell a return to the suitcase's own scale from a
    // reset to 1.
    suitcase->Node().SetLocalScale(Vec3(2));
    world.AddComponent<BoxCollider>(suitcase->Object())->isTrigger = true;
  }

  // All garments share towelMat, so a colour written to the shared material instead of a garment's
  // own would show up in the towel test.
  Dress* Garment(const std::string& name, OutfitType type, int id, SceneNode* parent = nullptr) {
    SceneObject* o = world.CreateObject(name, parent);
    world.AddComponent<MeshRenderer>(*o)->SetSharedMaterial(towelMat);
    Dress* d = world.AddComponent<Dress>(*o);
    d->outfitData.outfitType = type;
    d->outfitData.outfitID = id;
    return d;
  }
  Dress* Template(const std::string& name, OutfitType type, int id) {
    Dress* d = Garment(name, type, id);
    world.MarkTemplate(d->Object());
    return d;
  }

  // A closet of the troop as it arrives: its garments already chosen, its own hooks not needed.
  Closet* ArrivingCloset(int garments) {
    SceneObject* o = world.CreateObject("Closet");
    // The suitcase's trigger is handed this collider and has to find the closet through the object
    // it belongs to.
    world.AddComponent<BoxCollider>(*o);
    auto* closet = world.AddComponent<Closet>(*o);
    for (int i = 0; i < garments; ++i)
      closet->dress.push_back(Garment("G" + std::to_string(i), OutfitType::Skirt, 100 + i, &o->Node()));
    return closet;
  }

  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) world.Tick(1.0f / 30);
  }

  // The engine is declared before the world that refers to it, so it is built first and destroyed
  // last.
  Engine engine;
  World world{engine};
  GameManager* gm = nullptr;
  OutfitManager* inventory = nullptr;
  Material* towelMat = nullptr;
  Suitcase* suitcase = nullptr;
};

TEST_F(SuitcaseTest, OwnTowelsTakeThePaletteInOrderAndPrecedeTheShoes) {
  suitcase->towelObj = Template("Towel", OutfitType::Towels, 7);
  suitcase->towelLen = 5;
  suitcase->shoes = {Template("Boot", OutfitType::Shoes, 1), Template("Sneaker", OutfitType::Shoes, 2)};
  world.FinishLoading();
  Tick();

  const auto& records = inventory->collectedOutfits;
  // Five towels come first, then the two shoes, so the shoes are at 5 and 6.
  ASSERT_EQ(records.size(), 7u);
  // Three colours for five towels: the index wraps after 2, so the fourth towel takes colour 0
  // again and the fifth colour 1.
  const int palette[] = {0, 1, 2, 0, 1};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    Dress* towel = records[i]->dress;
    ASSERT_NE(towel, nullptr);
    EXPECT_NE(towel, suitcase->towelObj);  // a copy's own record
    EXPECT_EQ(records[i]->outfitType, OutfitType::Towels);
    EXPECT_TRUE(towel->filled);
    EXPECT_FALSE(towel->Object().ActiveSelf());
    EXPECT_EQ(towel->Node().Parent(), nullptr);
    EXPECT_EQ(towel->Object().GetComponent<MeshRenderer>()->GetMaterial().color,
              gm->clothCols[palette[i]]);
  }
  EXPECT_EQ(records[5]->outfitID, 1);
  EXPECT_EQ(records[6]->outfitID, 2);
  EXPECT_EQ(towelMat->color, (Rgba{1, 1, 1, 1}));  // the shared material is not touched

  // When a rack activates a copy, its set-up shows it, still in its palette colour.
  Dress* towel = records[2]->dress;
  // The towel was filled while inactive, so its set-up runs only now and must neither hide it nor
  // recolour it. Record 2 has palette index 2, the blue one.
  towel->Object().SetActive(true);
  Tick();
  auto* ren = towel->Object().GetComponent<MeshRenderer>();
  EXPECT_TRUE(ren->enabled);
  EXPECT_EQ(ren->GetMaterial().color, gm->clothCols[2]);
}

TEST_F(SuitcaseTest, ArrivingClosetsHandOverTheirGarmentsAndAreDeactivated) {
  world.FinishLoading();
  Tick();
  // The empty closet comes second, so the inventory already holds three records and must still
  // hold three afterwards.
  for (int garments : {3, 0}) {
    SCOPED_TRACE(garments);
    Closet* closet = ArrivingCloset(garments);
    // Records are appended, so the new ones start at the old size: 0 for the first closet, 3 for
    // the second.
    const size_t before = inventory->collectedOutfits.size();
    suitcase->OnTriggerEnter(*closet->Object().GetComponent<Collider>());
    ASSERT_EQ(inventory->collectedOutfits.size(), before + garments);
    for (int i = 0; i < garments; ++i)
      EXPECT_EQ(inventory->collectedOutfits[before + i], &closet->dress[i]->outfitData);
    EXPECT_FALSE(closet->Object().ActiveSelf());
    // It pulses up from its own scale and settles back on it.
    Tick(5);
    EXPECT_GT(suitcase->Node().LocalScale().x, 2.0f);
    Tick(30);
    EXPECT_EQ(suitcase->Node().LocalScale(), Vec3(2));
  }
  // Counts closets, not garments: two arrived, one of them with nothing to give.
  EXPECT_EQ(suitcase->Collected(), 2);
}

TEST_F(SuitcaseTest, ObjectsWithoutAClosetPassThrough) {
  world.FinishLoading();
  SceneObject* runner = world.CreateObject("Runner");
  auto* collider = world.AddComponent<BoxCollider>(*runner);
  // Loading is already finished, so an object made now has to be activated by hand.
  world.Activate(*runner);
  Tick();
  // Nothing may follow from this contact: no record, no pulse, no count, and the runner stays
  // active.
  suitcase->OnTriggerEnter(*collider);
  Tick(5);
  EXPECT_TRUE(runner->ActiveSelf());
  EXPECT_TRUE(inventory->collectedOutfits.empty());
  EXPECT_EQ(suitcase->Node().LocalScale(), Vec3(2));
  EXPECT_EQ(suitcase->Collected(), 0);
}

}  // namespace
