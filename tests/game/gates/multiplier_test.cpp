#include "game/gates/multiplier.h"

#include <gtest/gtest.h>

#include "game/player/cloth_bullet.h"
#include "platform/physics/collider.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/material.h"
#include "platform/ui/text.h"
#include "tests/game/track/game_fixture.h"

namespace {

const Rgba kNegative(1, 0, 0, 1);
const Rgba kPositive(0, 1, 0, 1);

struct GateTest : ::testing::Test {
  std::unique_ptr<GameFixture> f = std::make_unique<GameFixture>();

  void Reseed(uint64_t seed) { f = std::make_unique<GameFixture>(seed); }

  // A gate with its header and value labels and its two meshes, not yet set up.
  Multiplier* MakeGate(Vec3 at, SceneNode* parent = nullptr) {
    World& w = f->world;
    if (!f->gm->mulMat) {
      f->gm->mulMat = w.MakeAsset<Material>("materials/mul");
      f->gm->mulHeaderMat = w.MakeAsset<Material>("materials/mulHeader");
    }
    SceneObject* o = w.CreateObject("Gate", parent);
    o->Node().SetPosition(at);
    auto* box = w.AddComponent<BoxCollider>(*o);
    box->isTrigger = true;
    auto* g = w.AddComponent<Multiplier>(*o);
    g->mulCols = {kNegative, kPositive};
    g->minRate = -0.5f;
    g->maxRate = 1;
    g->boundaryX = 2;
    g->moveSpeed = 1;
    g->headerTxt = w.AddComponent<Text>(*w.CreateObject("Header", &o->Node()));
    g->mulTxt = w.AddComponent<Text>(*w.CreateObject("Value", &o->Node()));
    for (const char* name : {"HeaderMesh", "Body"})
      g->mulMesh.push_back(w.AddComponent<MeshRenderer>(*w.CreateObject(name, &o->Node())));
    return g;
  }

  // A gate that draws nothing: a twin standing still with the given kind and rate.
  Multiplier* Standing(Multiplier::MulType type, float rate) {
    Multiplier* g = MakeGate(Vec3(0, 0, 10));
    g->twinned = true;
    g->mulType = type;
    g->curRate = rate;
    f->world.Activate(g->Object());
    f->Tick();
    return g;
  }

  void Hit(Multiplier& g) {
    SceneObject* o = f->world.CreateObject("Bullet");
    o->tag = "ClothBullet";
    auto* c = f->world.AddComponent<SphereCollider>(*o);
    f->world.AddComponent<ClothBullet>(*o);
    f->world.Activate(*o);
    g.OnTriggerEnter(*c);
  }
  void Pass(Multiplier& g) {
    auto* c = f->world.AddComponent<BoxCollider>(f->runner->Object());
    g.OnTriggerEnter(*c);
  }
  static Rgba Colour(Multiplier& g, int mesh) { return g.mulMesh[static_cast<size_t>(mesh)]->GetMaterial().color; }
};

TEST_F(GateTest, RateIsHeldToTenthsAndShownTimesTen) {
  struct Case {
    float rate;
    float held;
    const char* shown;
    Rgba colour;
  };
  const Case cases[] = {
      {0.43f, 0.4f, "+4", kPositive},
      {0.25f, 0.2f, "+2", kPositive},  // halfway goes to the even tenth
      {0.35f, 0.4f, "+4", kPositive},
      {0.5f, 0.5f, "+5", kPositive},
      {0, 0, "+0", kPositive},
      {-0.3f, -0.3f, "-3", kNegative},  // the number's own sign, no plus
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    Multiplier* g = Standing(Multiplier::MulType::FireRate, c.rate);
    EXPECT_FLOAT_EQ(g->curRate, c.held);
    EXPECT_EQ(g->mulTxt->text, c.shown);
    EXPECT_EQ(g->headerTxt->text, "FireRate");
    EXPECT_EQ(Colour(*g, 0), c.colour);
    EXPECT_EQ(Colour(*g, 1), c.colour);
  }
  // Each gate coloured its own instance; the shared materials stay as authored.
  EXPECT_EQ(f->gm->mulMat->color, Rgba(1, 1, 1, 1));
  EXPECT_EQ(f->gm->mulHeaderMat->color, Rgba(1, 1, 1, 1));
}

TEST_F(GateTest, TheSignSaysWhatTheGateDoesInThePlayersWordsWithAnArrowTheWayItGoes) {
  struct Case {
    Multiplier::MulType type;
    float rate;
    const char* words;
    float arrowZ;
  };
  const Case cases[] = {
      {Multiplier::MulType::FireRate, 0.4f, "FASTER", 0},
      {Multiplier::MulType::FireRate, -0.3f, "SLOWER", 180},
      {Multiplier::MulType::FireRange, 0, "FARTHER", 0},  // zero adds nothing, takes nothing
      {Multiplier::MulType::FireRange, -0.2f, "NEARER", 180},
      {Multiplier::MulType::Grow, 0.5f, "Grow", 0},  // no words for it: the type's name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    Multiplier* g = MakeGate(Vec3(0, 0, 10));
    g->signWords = {"FASTER", "SLOWER", "FARTHER", "NEARER"};
    g->signArrow = &f->world.CreateObject("Arrow", &g->Node())->Node();
    g->twinned = true;
    g->mulType = c.type;
    g->curRate = c.rate;
    f->world.Activate(g->Object());
    f->Tick();
    EXPECT_EQ(g->headerTxt->text, c.words);
    EXPECT_NEAR(g->signArrow->LocalEulerAngles().z, c.arrowZ, 0.01f);
  }
  // A gate shot from below zero turns its sign over.
  Multiplier* g = MakeGate(Vec3(0, 0, 10));
  g->signWords = {"FASTER", "SLOWER"};
  g->twinned = true;
  g->curRate = -0.1f;
  f->world.Activate(g->Object());
  f->Tick();
  EXPECT_EQ(g->headerTxt->text, "SLOWER");
  Hit(*g);
  f->Tick();
  EXPECT_EQ(g->headerTxt->text, "FASTER");
}

TEST_F(GateTest, HitsRaiseTheRateWithoutLimitAndReturnTheProjectile) {
  Multiplier* g = Standing(Multiplier::MulType::FireRange, 0.43f);
  EXPECT_EQ(g->headerTxt->text, "FireRange");
  for (int i = 0; i < 3; ++i) Hit(*g);
  EXPECT_FLOAT_EQ(g->curRate, 1.0f);
  EXPECT_EQ(g->mulTxt->text, "+10");
  EXPECT_EQ(f->runner->inactiveBullets.size(), 3u);
  for (int i = 0; i < 5; ++i) Hit(*g);
  EXPECT_FLOAT_EQ(g->curRate, 2.0f);  // past maxRate while being shot
}

TEST_F(GateTest, PassingAppliesTheCappedRateOnce) {
  struct Case {
    Multiplier::MulType type;
    float rate;
    float curSpeed;
    float range;
  };
  // The runner starts at curSpeed 2 (bounds 0 .. 10) and range 11 (bounds 5 .. 30).
  const Case cases[] = {
      {Multiplier::MulType::FireRate, 1.6f, 3, 11},     // capped at maxRate 1
      {Multiplier::MulType::FireRange, 1.6f, 2, 15},    // four times the capped rate
      {Multiplier::MulType::FireRate, -5, 0, 11},       // down to the minimum
      {Multiplier::MulType::FireRange, -5, 2, 5},
      {Multiplier::MulType::Grow, 0.5f, 2, 11},         // effects only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Reseed(7);
    Multiplier* g = Standing(c.type, c.rate);  // the runner's own set-up has run too
    f->runner->clothData = ClothData{};
    f->runner->clothData.curSpeed = 2;
    f->runner->clothData.minSpeed = 0;
    f->runner->clothData.range = 11;
    Pass(*g);
    EXPECT_FLOAT_EQ(f->runner->clothData.curSpeed, c.curSpeed);
    EXPECT_FLOAT_EQ(f->runner->clothData.range, c.range);
    EXPECT_FALSE(g->Object().GetComponent<Collider>()->IsEnabled());
    // A second pass, or a projectile after it, finds the collider off.
    Pass(*g);
    Hit(*g);
    EXPECT_FLOAT_EQ(f->runner->clothData.curSpeed, c.curSpeed);
    EXPECT_FLOAT_EQ(f->runner->clothData.range, c.range);
  }
}

TEST_F(GateTest, CoinTossGivesAPatrollingGateOrAStandingPairAtTheEdges) {
  bool sawPair = false, sawPatrol = false;
  for (uint64_t seed = 1; seed < 40 && !(sawPair && sawPatrol); ++seed) {
    SCOPED_TRACE(seed);
    Reseed(seed);
    SceneObject* track = f->world.CreateObject("Track");
    f->world.Activate(*track);
    Multiplier* g = MakeGate(Vec3(1, 0.5f, 30), &track->Node());
    f->world.Activate(g->Object());
    f->Tick();
    std::vector<Multiplier*> gates;
    track->GetComponentsInChildren<Multiplier>(gates);
    if (gates.size() == 2) {
      sawPair = true;
      Multiplier* twin = gates[1];
      EXPECT_EQ(g->Node().Position(), Vec3(2, 0.5f, 30));
      EXPECT_EQ(twin->Node().Position(), Vec3(-2, 0.5f, 30));
      for (Multiplier* m : gates) {
        EXPECT_TRUE(m->twinned);
        EXPECT_FALSE(m->isMoveable);
        EXPECT_GE(m->curRate, -0.5f);
        EXPECT_LE(m->curRate, 1.0f);
        EXPECT_NE(m->mulType, Multiplier::MulType::Grow);
      }
      // The twin shows its own rate, in its own label.
      EXPECT_NE(twin->mulTxt, g->mulTxt);
      EXPECT_EQ(twin->mulTxt->text,
                (twin->curRate < 0 ? "" : "+") + std::to_string(static_cast<int>(std::nearbyint(twin->curRate * 10))));
      f->Tick(10);
      EXPECT_EQ(twin->Node().Position(), Vec3(-2, 0.5f, 30));
    } else {
      ASSERT_EQ(gates.size(), 1u);
      sawPatrol = true;
      EXPECT_TRUE(g->isMoveable);
      EXPECT_FALSE(g->twinned);
      // Starts at a fifth of its placed x, then walks in its drawn direction.
      EXPECT_NEAR(g->Node().Position().x, 0.2f + static_cast<float>(g->dir) * kDt, 1e-4f);
    }
  }
  EXPECT_TRUE(sawPair);
  EXPECT_TRUE(sawPatrol);
}

}  // namespace
