/*
 * Checks how a garment cloned from a template keeps its own state: its record, its colour, its
 * pattern and whether it can be seen. Copies are hung under one hanger, and a tick runs their
 * set-up, which hides the unfilled ones. Fill then shows a garment and colours its own material,
 * leaving the shared one alone.
 */
#include "game/outfits/dress.h"

#include <gtest/gtest.h>

#include "platform/render/texture.h"
#include "tests/game/closets/closet_fixture.h"

namespace {

struct DressTest : ::testing::Test {
  ClosetFixture f;
  Dress* tmpl = nullptr;
  SceneObject* hanger = nullptr;

  void SetUp() override {
    tmpl = f.gm->availDress[0];
    hanger = f.world.CreateObject("Hanger");
    f.world.Activate(*hanger);
  }
  // The copy takes the template's fields as they are at this moment, so a test that changes tmpl
  // must do it before calling this.
  Dress* Hang() {
    SceneObject* o = f.world.Clone(tmpl->Object(), &hanger->Node());
    return o->GetComponent<Dress>();
  }
  static MeshRenderer& Renderer(Dress* d) { return *d->Object().GetComponent<MeshRenderer>(); }
};

TEST_F(DressTest, RecordPointsAtItsOwnGarment) {
  Dress* a = Hang();
  Dress* b = Hang();
  // A record copied as it stood would still point at the template's garment, or at another copy's.
  EXPECT_EQ(a->outfitData.dress, a);
  EXPECT_EQ(b->outfitData.dress, b);
}

TEST_F(DressTest, GarmentsOfOneTemplateTakeTheirOwnColours) {
  Dress* a = Hang();
  Dress* b = Hang();
  Dress* never = Hang();
  f.Tick();
  EXPECT_FALSE(Renderer(a).enabled);
  a->Fill(Rgba(1, 0, 0, 1));
  b->Fill(Rgba(0, 0, 1, 1));
  EXPECT_TRUE(a->filled);
  EXPECT_TRUE(Renderer(a).enabled);
  EXPECT_EQ(Renderer(a).GetMaterial().color, Rgba(1, 0, 0, 1));
  EXPECT_EQ(Renderer(b).GetMaterial().color, Rgba(0, 0, 1, 1));
  EXPECT_EQ(f.dressMat->color, Rgba(1, 1, 1, 1));  // the shared material is untouched

  // Filled again: the new colour, and the fill effects play again.
  f.Tick(60);
  a->Fill(Rgba(0, 1, 0, 1));
  EXPECT_EQ(Renderer(a).GetMaterial().color, Rgba(0, 1, 0, 1));
  f.Tick(5);
  EXPECT_GT(Renderer(a).GetMaterial().GetFloat("_Flash"), 0.0f);
  EXPECT_NE(hanger->Node().LocalEulerAngles().x, 0.0f);  // the hanger swings

  // Moving an unfilled garment does not show it.
  never->Node().SetParent(nullptr);
  f.Tick();
  EXPECT_FALSE(Renderer(never).enabled);
}

TEST_F(DressTest, FilledBeforeItsSetUpItShowsItself) {
  Dress* d = Hang();
  // Switched off before the first tick, the garment has not been set up yet. Setting filled
  // directly, without Fill, leaves it to the set-up to turn the renderer on.
  d->Object().SetActive(false);
  d->filled = true;
  d->Object().SetActive(true);
  f.Tick();
  EXPECT_TRUE(Renderer(d).enabled);
}

TEST_F(DressTest, PatternIsDrawnFromSecTexsOrTheMaterialKeepsItsOwn) {
  auto* authored = f.world.MakeAsset<Texture>("textures/authored");
  f.dressMat->SetTexture("_SecondaryTex", authored);
  Dress* plain = Hang();
  auto* t1 = f.world.MakeAsset<Texture>("textures/a");
  auto* t2 = f.world.MakeAsset<Texture>("textures/b");
  // Set after plain was cloned, so only patterned gets the list. The draw may give either texture,
  // hence the check for one or the other.
  tmpl->secTexs = {t1, t2};
  Dress* patterned = Hang();
  f.Tick();
  EXPECT_EQ(Renderer(plain).GetMaterial().GetTexture("_SecondaryTex"), authored);
  Texture* drawn = Renderer(patterned).GetMaterial().GetTexture("_SecondaryTex");
  EXPECT_TRUE(drawn == t1 || drawn == t2);
}

}  // namespace
