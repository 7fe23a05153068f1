#include "game/track/spawn_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/track/auto_destruct.h"
#include "tests/game/track/game_fixture.h"

namespace {

struct SpawnerTest : ::testing::Test {
  GameFixture f;

  // An item spawner over boxes of the given depths (no jitter unless a test sets randMax).
  SpawnController* Items(std::vector<float> depths, float initialCounts = 1) {
    SceneObject* o = f.world.CreateObject("Platforms");
    auto* s = f.world.AddComponent<SpawnController>(*o);
    int i = 0;
    for (float d : depths) s->spawnItem.push_back(f.BoxTemplate("Piece" + std::to_string(i++), Vec3(4, 1, d)));
    s->initialCounts = initialCounts;
    s->initialOffset = Vec3(0, 0, 10);
    s->spacing = 1;
    s->maxCount = 1;
    s->updateIntervalDis = 0;  // no look-ahead unless a test asks for it
    s->maxSpawnDis = 1000;
    return s;
  }

  // An obstacle spawner with one slot per layout z, families of one box template each.
  SpawnController* Obstacles(int families, std::vector<float> slotZ, float initialCounts = 1) {
    SceneObject* o = f.world.CreateObject("Obstacles");
    auto* s = f.world.AddComponent<SpawnController>(*o);
    s->isObstacle = true;
    SceneObject* layout = f.world.CreateObject("Layout", &o->Node());
    for (float z : slotZ) f.world.CreateObject("Slot", &layout->Node())->Node().SetLocalPosition(Vec3(1, 0, z));
    s->obsContainer = {&layout->Node()};
    for (int i = 0; i < families; ++i) {
      ObstaclesList family;
      SceneObject* t = f.BoxTemplate("Family" + std::to_string(i), Vec3(1));
      t->Node().SetPosition(Vec3(0, 0.5f, 0));
      family.obsList = {t};
      family.obsParents = &f.world.CreateObject("Parent" + std::to_string(i), &o->Node())->Node();
      s->obsList.push_back(family);
    }
    s->initialCounts = initialCounts;
    s->initialOffset = Vec3(0, 0, 20);
    s->spacing = 5;
    s->updateIntervalDis = 0;
    s->maxSpawnDis = 1000;
    return s;
  }

  void Start(SpawnController* s) {
    f.world.Activate(s->Object());
    f.Tick();
  }

  std::vector<SceneObject*> Placed(SpawnController* s) {
    std::vector<SceneObject*> out;
    for (SceneNode* n : s->Node().Children())
      if (n->Object().GetComponent<MeshRenderer>() && !n->Object().IsDestroyed()) out.push_back(&n->Object());
    return out;
  }
};

TEST_F(SpawnerTest, InitialCountsRoundsUpToWholeCalls) {
  const std::pair<float, size_t> cases[] = {{1, 1}, {2.5f, 3}, {0, 0}, {-1, 0}};
  for (auto [counts, calls] : cases) {
    SCOPED_TRACE(counts);
    SpawnController* s = Items({2}, counts);
    Start(s);
    EXPECT_EQ(Placed(s).size(), calls);
    f.world.Destroy(s->Object());
  }
}

TEST_F(SpawnerTest, ItemsFollowAtSpacingPlusTheDueTemplatesLengthPlusGap) {
  SpawnController* s = Items({2, 4}, 3);
  s->randMax = Vec3(0.5f, 0.25f, 0.75f);
  // Authored scale counts: the second template is twice as deep as its mesh.
  s->spawnItem[1]->Node().SetLocalScale(Vec3(1, 1, 2));
  Start(s);
  const auto placed = Placed(s);
  ASSERT_EQ(placed.size(), 3u);
  const float z[] = {10, 10 + 1 + 8 + 0.75f, 10 + 1 + 8 + 0.75f + 1 + 2 + 0.75f};
  for (size_t i = 0; i < 3; ++i) {
    const Vec3 p = placed[i]->Node().Position();
    EXPECT_FLOAT_EQ(p.z, z[i]) << i;
    EXPECT_LE(std::abs(p.x), 0.5f);
    EXPECT_LE(std::abs(p.y), 0.25f);
  }
  EXPECT_FLOAT_EQ(s->nextPos.z, z[2]);
  EXPECT_EQ(s->nextPos.x, 0.0f);  // the base position, without the jitter
}

TEST_F(SpawnerTest, MaxCountZeroPlacesNothing) {
  SpawnController* s = Items({2}, 3);
  s->maxCount = 0;
  Start(s);
  EXPECT_TRUE(Placed(s).empty());
  EXPECT_EQ(s->lastPos, Vec3(0));
}

TEST_F(SpawnerTest, LookAheadAndLimitAreStrict) {
  struct Case {
    float runnerZ;
    float maxSpawnDis;
    bool spawns;
  };
  // After the first item lastPos.z is 10; spacing is 1.
  const Case cases[] = {
      {0, 1000, false},      // exactly updateIntervalDis (10) ahead
      {0.01f, 1000, true},   // a little less
      {5, 11, false},        // lastPos.z + spacing equals the limit
      {5, 11.01f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.runnerZ << " / " << c.maxSpawnDis);
    SpawnController* s = Items({2});
    s->updateIntervalDis = 10;
    s->maxSpawnDis = c.maxSpawnDis;
    f.PutRunner(Vec3(0, 0, c.runnerZ));
    Start(s);  // the initial call, then the first frame's check
    EXPECT_EQ(Placed(s).size(), c.spawns ? 2u : 1u);
    f.world.Destroy(s->Object());
  }
}

TEST_F(SpawnerTest, LookAheadMakesAtMostOneCallAFrameAndStopsAtTheLimit) {
  SpawnController* s = Items({2});
  s->updateIntervalDis = 30;
  s->maxSpawnDis = 25;
  Start(s);
  EXPECT_EQ(Placed(s).size(), 2u);  // the initial call and one in the first frame
  f.Tick(20);
  // Items at 10, 13, 16, 19, 22 and 25 (22 + 1 is still below 25); 25 + 1 is not.
  EXPECT_EQ(Placed(s).size(), 6u);
  EXPECT_FLOAT_EQ(s->lastPos.z, 25.0f);
}

TEST_F(SpawnerTest, ItemSkipZonesKeepTheEndsAndAdvanceTheRun) {
  f.gm->skipZ = true;
  f.gm->skipStartZ = {13};
  f.gm->skipEndZ = {19};
  SpawnController* s = Items({2}, 4);  // bases 10, 13, 16, 19
  Start(s);
  std::vector<float> zs;
  for (SceneObject* o : Placed(s)) zs.push_back(o->Node().Position().z);
  EXPECT_EQ(zs, (std::vector<float>{10, 13, 19}));
  EXPECT_FLOAT_EQ(s->nextPos.z, 19);

  // The spawner's own opt-out.
  SpawnController* free = Items({2}, 4);
  free->excludeSkip = true;
  Start(free);
  EXPECT_EQ(Placed(free).size(), 4u);
}

TEST_F(SpawnerTest, ObstacleSkipZonesAreWidenedByTen) {
  f.gm->skipZ = true;
  f.gm->skipStartZ = {40};
  f.gm->skipEndZ = {41};
  // Sets at 20, 25, 30, ... 55 (layout depth 0): 30 and 51 lie exactly at the widened ends.
  SpawnController* s = Obstacles(1, {0}, 8);
  s->spacing = 5;
  s->initialOffset = Vec3(0, 0, 20);
  Start(s);
  std::vector<float> zs;
  for (SceneNode* n : s->obsList[0].obsParents->Children())
    if (!n->Object().IsDestroyed()) zs.push_back(n->Position().z);
  EXPECT_EQ(zs, (std::vector<float>{20, 25, 30, 55}));
}

TEST_F(SpawnerTest, ObstacleSetsUseTheLayoutAndItsDepth) {
  SpawnController* s = Obstacles(1, {0, 3, 1}, 2);
  Start(s);
  const auto& placed = s->obsList[0].obsParents->Children();
  ASSERT_EQ(placed.size(), 6u);
  // Slot position plus the template's own height; the second set starts after the depth 3.
  EXPECT_EQ(placed[1]->Position(), Vec3(1, 0.5f, 23));
  EXPECT_EQ(placed[3]->Position(), Vec3(1, 0.5f, 20 + 3 + 5));
  EXPECT_FLOAT_EQ(s->lastPos.z, 31);

  // A layout with only negative depths adds nothing.
  SpawnController* flat = Obstacles(1, {-2, -1}, 2);
  Start(flat);
  EXPECT_FLOAT_EQ(flat->lastPos.z, 25);
}

TEST_F(SpawnerTest, FamiliesAlternateStrictlyAndASingleFamilyAlwaysServes) {
  SpawnController* two = Obstacles(2, {0}, 6);
  Start(two);
  std::vector<int> used;
  for (int i = 0; i < 2; ++i)
    for (SceneNode* n : two->obsList[static_cast<size_t>(i)].obsParents->Children())
      used.push_back(static_cast<int>(n->Position().z - 20) / 5 * 10 + i);
  std::sort(used.begin(), used.end());
  // Set k used family (k mod 2): 0, 11, 20, 31, 40, 51.
  EXPECT_EQ(used, (std::vector<int>{0, 11, 20, 31, 40, 51}));

  SpawnController* one = Obstacles(1, {0}, 3);
  Start(one);
  EXPECT_EQ(one->obsList[0].obsParents->ChildCount(), 3);
  EXPECT_EQ(one->GetObsInd(), 0);
}

TEST_F(SpawnerTest, PoolIsFirstInFirstOutAndClonesAreNamedByTime) {
  SpawnController* s = Items({2}, 3);
  SceneObject* tmpl = s->spawnItem[0];
  f.world.AddComponent<AutoDestruct>(*tmpl);
  Start(s);
  auto placed = Placed(s);
  ASSERT_EQ(placed.size(), 3u);
  // The template's name and the game time of the clone (one frame in).
  EXPECT_EQ(placed[0]->name, "Piece00.0333333");
  EXPECT_EQ(placed[0]->GetComponent<AutoDestruct>()->poolList, &s->pooledList);

  placed[1]->GetComponent<AutoDestruct>()->Deactivate();
  placed[0]->GetComponent<AutoDestruct>()->Deactivate();
  s->SpawnItem();
  EXPECT_TRUE(placed[1]->ActiveSelf());  // returned first, taken first
  EXPECT_FALSE(placed[0]->ActiveSelf());
  EXPECT_FLOAT_EQ(placed[1]->Node().Position().z, 19);
  EXPECT_EQ(Placed(s).size(), 3u);  // no new clone
}

}  // namespace

TEST_F(SpawnerTest, PlansMatchWhereTheWholeRunPlaces) {
  // Mixed lengths, two items a call, jitter gap: the planned end is the real last placement.
  SpawnController* items = Items({4, 7, 2}, 2.5f);
  items->maxCount = 2;
  items->randMax = Vec3(0, 0, 0.5f);
  items->maxSpawnDis = 90;
  Start(items);
  const float planned = items->LastPlacementZ();
  // A skip zone removes sets but keeps the run of positions.
  f.gm->skipZ = true;
  f.gm->skipStartZ = {40};
  f.gm->skipEndZ = {45};
  SpawnController* sets = Obstacles(1, {0, 4}, 1);
  sets->maxSpawnDis = 120;
  std::vector<float> plannedSets;
  sets->PlannedSetZ(plannedSets);

  Start(sets);
  f.PutRunner(Vec3(0, 0, 1000));
  f.Tick(60);
  EXPECT_FLOAT_EQ(planned, items->nextPos.z);
  // Two pieces a set, slot 0 first: every other piece stands at its set's base.
  std::vector<float> placedSets;
  const auto& pieces = sets->obsList[0].obsParents->Children();
  for (size_t i = 0; i < pieces.size(); i += 2) placedSets.push_back(pieces[i]->Position().z);
  EXPECT_EQ(plannedSets, placedSets);
  EXPECT_EQ(plannedSets, (std::vector<float>{20, 29, 56, 65, 74, 83, 92, 101, 110, 119}));
}
