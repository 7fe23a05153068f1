/*
 * Tests the level check that warns, in lines of text, when a hazard stands too close behind
 * something that hides it, when the draws of neighbouring hazards may close the track, or when a
 * hazard's colour is too near the track's. Each test builds a small world by hand and calls
 * TrackFairness::Check without running any frames, so the results follow from authored settings
 * and the ranges they allow. The checks share one report, which is why the later tests set
 * hazardSightDis to 0: that keeps sight warnings out of theirs.
 */
#include "game/checks/track_fairness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/closets/closet.h"
#include "game/gates/multiplier.h"
#include "game/ironing/interaction_area.h"
#include "game/player/hazard.h"
#include "game/track/hazard_placer.h"
#include "game/track/spawn_controller.h"
#include "game/racks/end_area.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/physics/box_collider.h"
#include "tests/game/track/game_fixture.h"

namespace {

// A track with one of each thing that hides what comes after it: a gate that may move 2
// forward, sets of closets that may move 3 from a spawner, and a station whose camera cuts
// back at its exit. Hazards are boxes 1 deep.
struct FairnessTest : ::testing::Test {
  GameFixture f;

  SceneObject* Box(const std::string& name, float z, float depth, SceneNode* parent = nullptr) {
    SceneObject* o = f.world.CreateObject(name, parent);
    o->Node().SetPosition(Vec3(0, 0, z));
    // Colliders are centred on z, so a box reaches half its depth either way: the gate ends at 20
    // + 0.2, and at 22.2 once its move of 2 is added.
    f.world.AddComponent<BoxCollider>(*o)->size = Vec3(2, 2, depth);
    return o;
  }
  void HazardAt(const std::string& name, float z) { f.world.AddComponent<Hazard>(*Box(name, z, 1)); }

  void Build() {
    f.gm->hazardSightDis = 8;
    f.world.AddComponent<Multiplier>(*Box("Gate", 20, 0.4f))->maxZMove = 2;  // reaches 22.2

    SceneObject* spawner = f.world.CreateObject("Obstacles");
    auto* s = f.world.AddComponent<SpawnController>(*spawner);
    s->isObstacle = true;
    SceneObject* layout = f.world.CreateObject("Layout", &spawner->Node());
    f.world.CreateObject("Slot", &layout->Node());
    s->obsContainer = {&layout->Node()};
    SceneObject* closet = Box("Closet", 0, 1);
    auto* c = f.world.AddComponent<Closet>(*closet);
    c->isMoveZ = true;
    c->maxZMove = 3;
    f.world.MarkTemplate(*closet);
    ObstaclesList family;
    family.obsList = {closet};
    s->obsList = {family};
    // The spawner is neither activated nor ticked, so no set stands in the world and the check has
    // to work the places out from these settings. The layout has no depth, so sets follow at 100
    // and 130; the next would need 130 + 30 to be below 150.
    s->initialOffset = Vec3(0, 0, 100);
    s->spacing = 30;
    s->maxSpawnDis = 150;  // sets at 100 and 130, each reaching 3.5 further

    SceneObject* station = f.world.CreateObject("Station");
    station->Node().SetPosition(Vec3(0, 0, 200));
    auto* area = f.world.AddComponent<InteractionArea>(*station);
    area->playerEntryPt = Vec3(0, 0, -2);
    area->playerExitPt = Vec3(0, 0, 10);  // the cut back at 210.5
  }

  std::vector<std::string> Warned() {
    std::vector<std::string> names;
    // Keeps what stands before the first colon, the hazard's path, so the tests can compare which
    // hazards are named without the distances.
    for (const std::string& w : TrackFairness::Check(f.world)) names.push_back(w.substr(0, w.find(':')));
    return names;
  }
};

TEST_F(FairnessTest, WarnsOfEachHazardTooCloseBehindAGateAClosetSetOrACameraCut) {
  Build();
  struct Case {
    const char* name;
    float z;
    bool warned;
  };
  // The gap runs from the far end of the obstacle to the near face of the hazard, half a unit
  // before its z. At 31 that is 30.5 - 22.2 = 8.3, enough for 8; at 140 it is 139.5 - 133.5 = 6,
  // too little. After the cut, 215 leaves 4 and 220 leaves 9.
  const Case cases[] = {
      {"BeforeTheGate", 15, false},     {"RightBehindTheGate", 23, true}, {"FarBehindTheGate", 31, false},
      {"InsideTheFirstSet", 104, true}, {"BehindTheSecondSet", 140, true}, {"WellAfterTheSets", 150, false},
      {"AfterTheCut", 215, true},       {"LongAfterTheCut", 220, false},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    HazardAt(c.name, c.z);
    if (c.warned) expected.push_back("/" + std::string(c.name));
  }
  // The order counts too: warnings are expected in the order in which the hazards were made, which
  // here is also their order along z.
  EXPECT_EQ(Warned(), expected);

  const std::vector<std::string> lines = TrackFairness::Check(f.world);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "/RightBehindTheGate: a hazard at z 23 only 0.3 past a gate or closet /Gate (z 20, reaching 22.2); "
                      "hazardSightDis asks for 8");
}

TEST_F(FairnessTest, AZeroSightDistanceChecksNothing) {
  Build();
  HazardAt("RightBehindTheGate", 23);
  // The same hazard is warned of at a distance of 8, so an empty report can come only from the
  // zero.
  f.gm->hazardSightDis = 0;
  EXPECT_TRUE(Warned().empty());
}

TEST_F(FairnessTest, AHazardCountsAtTheNearestPlaceItsDrawAllows) {
  Build();
  // Authored well behind the gate (reaching 22.2), but the draw may bring it to 28.5.
  SceneObject* h = Box("DrawnCloser", 33, 1);
  f.world.AddComponent<Hazard>(*h);
  // The nearest draw is 33 - 4.5 = 28.5, its near face at 28, which is 5.8 past 22.2. With the
  // range of 1 set further down, the face comes no nearer than 31.5, and the 9.3 left is enough.
  f.world.AddComponent<HazardPlacer>(*h)->zRange = 4.5f;
  EXPECT_EQ(Warned(), std::vector<std::string>{"/DrawnCloser"});
  EXPECT_EQ(TrackFairness::Check(f.world)[0],
            "/DrawnCloser: a hazard at z 28.5 only 5.8 past a gate or closet /Gate (z 20, reaching 22.2); "
            "hazardSightDis asks for 8");
  h->GetComponent<HazardPlacer>()->zRange = 1;
  EXPECT_TRUE(Warned().empty());
}

// A runner 0.8 wide steering within x -3..3, and hazards 1 or 1.8 wide whose draws may stand
// them side by side.
struct WallTrack {
  GameFixture f;
  WallTrack() {
    f.gm->hazardSightDis = 0;
    f.runner->boundaryX = 3;
    f.world.AddComponent<BoxCollider>(f.runner->Object())->size = Vec3(0.8f, 1.6f, 0.5f);
  }
  void Hazard(const std::string& name, float z, float width, float minX, float maxX, bool mirror = false) {
    SceneObject* o = f.world.CreateObject(name);
    o->Node().SetPosition(Vec3(minX, 0.3f, z));
    f.world.AddComponent<BoxCollider>(*o)->size = Vec3(width, 0.6f, 1);
    // The leading :: is needed because this method's own name hides the component type inside the
    // struct.
    f.world.AddComponent<::Hazard>(*o);
    auto* p = f.world.AddComponent<HazardPlacer>(*o);
    p->minX = minX;
    p->maxX = maxX;
    p->mirror = mirror;
  }
};

TEST(WallTest, WarnsWhenSomeDrawOfHazardsSideBySideLeavesNoWayThrough) {
  struct Case {
    const char* what;
    float z2;  // the second hazard's z; the first stands at 50
    float min1, max1, min2, max2;
    bool mirror2;
    bool warned;
  };
  // In the second case the rows come closest at x -2 and 2, with inner edges at -1.1 and 1.1, so
  // 2.2 stays open for a runner 0.8 wide. In the third, the centre row reaches at most 1.4 from
  // the middle, so the side without the spike keeps at least 1.6 of its 3.
  const Case cases[] = {
      // Two 1.8-wide rows at x -1.5 and 1.5 leave 1.2 - 0.8 between them and nothing outside.
      {"two rows that may close the middle", 50, -1.5f, -0.5f, 0.5f, 1.5f, false, true},
      {"two rows that always leave the middle", 50, -2.4f, -2, 2, 2.4f, false, false},
      {"a mirrored spike beside a centre row", 50.5f, -0.5f, 0.5f, 2.2f, 2.6f, true, false},
      {"the same rows far enough apart to steer between", 54, -1.5f, -0.5f, 0.5f, 1.5f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world per case, so that hazards of an earlier case cannot add to the wall.
    WallTrack t;
    t.Hazard("A", 50, 1.8f, c.min1, c.max1);
    t.Hazard("B", c.z2, c.mirror2 ? 1.0f : 1.8f, c.min2, c.max2, c.mirror2);
    const std::vector<std::string> lines = TrackFairness::Check(t.f.world);
    EXPECT_EQ(!lines.empty(), c.warned) << testing::PrintToString(lines);
    if (c.warned && !lines.empty()) {
      // Compares the text up to the bracket only, which fixes the hazard named and the z but
      // leaves the details after it free.
      EXPECT_EQ(lines[0].substr(0, lines[0].find(" (")), "/A: the draws may close the track near z 50");
    }
  }
}

TEST(HazardContrast, MeasuresWcagContrastAgainstTheTrackTheEndAreaLays) {
  // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance: white on black gives
  // 1.05 / 0.05 = 21, and equal colours give 1.
  EXPECT_NEAR(TrackFairness::Contrast(Rgba(0, 0, 0, 1), Rgba(1, 1, 1, 1)), 21.0f, 1e-3f);
  EXPECT_NEAR(TrackFairness::Contrast(Rgba(0.5f, 0.5f, 0.5f, 1), Rgba(0.5f, 0.5f, 0.5f, 1)), 1.0f, 1e-6f);

  GameFixture f;
  SceneObject* piece = f.BoxTemplate("Piece", Vec3(6, 0.2f, 10));
  auto* pale = f.world.MakeAsset<Material>("materials/pale");
  pale->color = Rgba(0.72f, 0.74f, 0.82f, 1);  // the shipped track's colour
  piece->GetComponent<MeshRenderer>()->SetSharedMaterial(pale);
  auto* spawner = f.world.AddComponent<SpawnController>(*f.world.CreateObject("Platforms"));
  spawner->spawnItem = {piece};
  // This link tells the check which spawner lays the track; the colour then comes from the
  // material of that spawner's piece.
  f.world.AddComponent<EndArea>(*f.world.CreateObject("End"))->platformSpawner = spawner;

  auto* grey = f.world.MakeAsset<Material>("materials/grey");
  grey->color = Rgba(0.55f, 0.57f, 0.62f, 1);  // the spikes' colour before
  SceneObject* spikes = f.world.CreateObject("Spikes");
  f.world.AddComponent<BoxCollider>(*spikes);
  f.world.AddComponent<Hazard>(*spikes);
  f.world.AddComponent<MeshRenderer>(*spikes)->SetSharedMaterial(grey);
  f.gm->hazardSightDis = 0;
  // The luminances are about 0.51 for the track and 0.28 for the grey, so the ratio is 0.56 /
  // 0.33, or 1.7.
  EXPECT_EQ(TrackFairness::Check(f.world),
            std::vector<std::string>{"/Spikes: its colour stands out from the track template:Piece by a contrast of "
                                     "only 1.7:1; at least 3:1 reads at a glance"});
  // The spikes share this material, so changing the asset is enough. The red has a luminance near
  // 0.10, which lifts the ratio to about 3.7, above the 3 asked for.
  grey->color = Rgba(0.7f, 0.06f, 0.1f, 1);
  EXPECT_TRUE(TrackFairness::Check(f.world).empty());
}

}  // namespace
