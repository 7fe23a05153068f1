/*
 * Checks that the random draw applied to placed hazards stays inside the bounds of each rule,
 * reaches both sides when mirrored and depends on the seed alone. The helper builds a fresh world
 * per call, sets the rules before FinishLoading and reads the positions straight after it, so the
 * draw has to be done by the time loading ends.
 */
#include "game/track/hazard_placer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/player/hazard.h"
#include "platform/physics/box_collider.h"
#include "tests/game/track/game_fixture.h"

namespace {

struct Rule {
  float minX, maxX;
  bool mirror;
  float zRange;
};

// Three hazards at z 10, 20 and 30, one per rule, loaded with the seed; their placed positions.
std::vector<Vec3> Placed(uint64_t seed, const std::vector<Rule>& rules) {
  GameFixture f(seed);
  f.world.BeginLoading();
  std::vector<SceneObject*> hazards;
  for (size_t i = 0; i < rules.size(); ++i) {
    SceneObject* o = f.world.CreateObject("Spikes" + std::to_string(i));
    o->Node().SetPosition(Vec3(0.5f, 0.3f, 10.0f * static_cast<float>(i + 1)));
    f.world.AddComponent<BoxCollider>(*o)->isTrigger = true;
    f.world.AddComponent<Hazard>(*o);
    auto* p = f.world.AddComponent<HazardPlacer>(*o);
    p->minX = rules[i].minX;
    p->maxX = rules[i].maxX;
    p->mirror = rules[i].mirror;
    p->zRange = rules[i].zRange;
    hazards.push_back(o);
  }
  f.world.FinishLoading();
  std::vector<Vec3> out;
  for (size_t i = 0; i < hazards.size(); ++i) {
    out.push_back(hazards[i]->Node().Position());
    // The rules stay readable after the draw: the authored place is kept.
    EXPECT_EQ(hazards[i]->GetComponent<HazardPlacer>()->Authored(), Vec3(0.5f, 0.3f, 10.0f * static_cast<float>(i + 1)));
  }
  return out;
}

TEST(HazardPlacer, DrawsEachHazardWithinItsRulesAndTheSameSeedPlacesTheSame) {
  // Each rule isolates one freedom: a plain x range, a mirrored one whose distance from the middle
  // stays in 1.5..2.5, and a fixed x with z free by 1 around the authored 30, hence 29..31 below.
  const std::vector<Rule> rules = {{-2, 2, false, 0}, {1.5f, 2.5f, true, 0}, {-0.5f, -0.5f, false, 1}};
  bool left = false, right = false, moved = false;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    const std::vector<Vec3> p = Placed(seed, rules);
    EXPECT_EQ(p, Placed(seed, rules)) << "seed " << seed;
    EXPECT_GE(p[0].x, -2);
    EXPECT_LE(p[0].x, 2);
    EXPECT_EQ(p[0].z, 10);
    EXPECT_GE(std::fabs(p[1].x), 1.5f);
    EXPECT_LE(std::fabs(p[1].x), 2.5f);
    (p[1].x < 0 ? left : right) = true;
    EXPECT_EQ(p[2].x, -0.5f);
    EXPECT_GE(p[2].z, 29);
    EXPECT_LE(p[2].z, 31);
    EXPECT_EQ(p[2].y, 0.3f);
    // On the first pass this compares seed 1 with itself, so only a later seed can set the flag.
    if (p != Placed(1, rules)) moved = true;
  }
  EXPECT_TRUE(left && right) << "a mirrored hazard stands on both sides over the seeds";
  EXPECT_TRUE(moved) << "another seed places the hazards elsewhere";
}

}  // namespace
