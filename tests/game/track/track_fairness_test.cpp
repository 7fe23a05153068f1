/*
 * Checks which hazards TrackFairness::Check warns of on a small hand-built track. Build sets the
 * sight distance and places the gate, the closet spawner and the station; a test then adds hazards
 * and compares the warnings. No test ticks the world, so the closet sets are judged from the
 * spawner's settings, not from closets standing on the track.
 */
#include "game/track/track_fairness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/closets/closet.h"
#include "game/gates/multiplier.h"
#include "game/ironing/interaction_area.h"
#include "game/player/hazard.h"
#include "game/track/spawn_controller.h"
#include "platform/physics/box_collider.h"
#include "tests/game/track/game_fixture.h"

namespace {

// A track with one of each thing that hides what comes after it: a gate that may move 2
// forward, sets of closets that may move 3 from a spawner, and a station whose camera cuts
// back at its exit. Hazards are boxes 1 deep.
struct FairnessTest : ::testing::Test {
  GameFixture f;

  // z is the centre of the box, so a hazard at 23 with depth 1 begins at 22.5.
  SceneObject* Box(const std::string& name, float z, float depth, SceneNode* parent = nullptr) {
    SceneObject* o = f.world.CreateObject(name, parent);
    o->Node().SetPosition(Vec3(0, 0, z));
    f.world.AddComponent<BoxCollider>(*o)->size = Vec3(2, 2, depth);
    return o;
  }
  void HazardAt(const std::string& name, float z) { f.world.AddComponent<Hazard>(*Box(name, z, 1)); }

  void Build() {
    f.gm->hazardSightDis = 8;
    // The reach is the centre, half the depth and the furthest move: 20 + 0.2 + 2.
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
    s->initialOffset = Vec3(0, 0, 100);
    s->spacing = 30;
    // A third set would stand at 160, past the limit. The reach of 3.5 is half a closet's depth
    // plus its move of 3, so the second set ends at 133.5.
    s->maxSpawnDis = 150;  // sets at 100 and 130, each reaching 3.5 further

    SceneObject* station = f.world.CreateObject("Station");
    station->Node().SetPosition(Vec3(0, 0, 200));
    auto* area = f.world.AddComponent<InteractionArea>(*station);
    area->playerEntryPt = Vec3(0, 0, -2);
    area->playerExitPt = Vec3(0, 0, 10);  // the cut back at 210.5
  }

  std::vector<std::string> Warned() {
    std::vector<std::string> names;
    // Keeps only the hazard's path, which stands before the first colon of a warning.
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
  // With a sight distance of 8, a hazard's front must lie beyond 30.2 for the gate, 141.5 for the
  // second set and 218.5 for the cut. The one at 31 begins at 30.5 and just passes; the one at 140
  // begins at 139.5 and is warned of.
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
  // The comparison is ordered, so the warnings must come in the order in which the hazards were
  // added.
  EXPECT_EQ(Warned(), expected);

  const std::vector<std::string> lines = TrackFairness::Check(f.world);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "/RightBehindTheGate: a hazard at z 23 only 0.3 past a gate or closet /Gate (z 20, reaching 22.2); "
                      "hazardSightDis asks for 8");
}

TEST_F(FairnessTest, AZeroSightDistanceChecksNothing) {
  Build();
  HazardAt("RightBehindTheGate", 23);
  // The same hazard is warned of at a distance of 8, so only the zero can silence it here.
  f.gm->hazardSightDis = 0;
  EXPECT_TRUE(Warned().empty());
}

}  // namespace
