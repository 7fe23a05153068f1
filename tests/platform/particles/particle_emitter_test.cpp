/*
 * Runs ParticleEmitter inside a real World with fixed quarter-second ticks and counts the living
 * particles after known spans of time. The fixture's Make gives an activated emitter with no
 * steady rate and long-lived particles, and each test then sets what it measures and calls Play.
 * Run moves the world on, so counts follow from rate, burst times and lifetime. The last test goes
 * through LevelLoader instead and checks the authored fields and their validation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/level/level_loader.h"
#include "platform/level/platform_types.h"
#include "platform/particles/particle_emitter.h"
#include "platform/scene/world.h"

namespace {

struct EmitterTest : testing::Test {
  Engine engine;
  World world{engine};

  // With no steady rate and a lifetime of 10 s, a count is simply the sum of the bursts so far.
  // playOnAwake has to be set before Activate, because activation is what starts such an emitter.
  ParticleEmitter* Make(bool playOnAwake = false) {
    SceneObject* o = world.CreateObject("FX");
    auto* e = world.AddComponent<ParticleEmitter>(*o);
    e->playOnAwake = playOnAwake;
    e->rateOverTime = 0;
    e->lifetime = {10, 10};
    world.Activate(*o);
    return e;
  }
  // A quarter is exact in binary, and the small margin keeps a span from gaining a tick:
  // Run(0.75f) ticks at t 0, 0.25 and 0.5, then stops.
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.25f) world.Tick(0.25f);
  }
};

// The test leans on the default duration of 1 s: it looks at 0.75 s while emitting, at 1 s with
// emission over, and at 1.5 s when the last 0.5 s lifetime has run out.
TEST_F(EmitterTest, OneShotPlaysForItsDurationAndUntilItsLastParticleDies) {
  ParticleEmitter* e = Make();
  e->rateOverTime = 10;
  e->lifetime = {0.5f, 0.5f};
  EXPECT_FALSE(e->IsPlaying());
  e->Play();
  EXPECT_TRUE(e->IsPlaying());
  Run(0.75f);
  EXPECT_TRUE(e->IsPlaying());
  EXPECT_GT(e->AliveCount(), 0);
  Run(0.25f);  // the cycle is over, its last particles are still out
  EXPECT_TRUE(e->IsPlaying());
  Run(0.5f);  // duration + lifetime
  EXPECT_FALSE(e->IsPlaying());
  EXPECT_EQ(e->AliveCount(), 0);
  Run(1);
  EXPECT_FALSE(e->IsPlaying());
}

TEST_F(EmitterTest, LoopingEmitterNeverEndsAndRepeatsItsBursts) {
  ParticleEmitter* e = Make();
  e->looping = true;
  // Running totals: 2 from the burst at 0, 5 after the one at 0.5 s, then 7 and 10 as the second
  // cycle repeats both. Nothing dies in between, as particles live 10 s.
  e->bursts = {{0.5f, 3}, {0, 2}};  // any array order
  e->Play();
  Run(0.25f);
  EXPECT_EQ(e->AliveCount(), 2);
  Run(0.25f);
  EXPECT_EQ(e->AliveCount(), 5);
  Run(0.5f);  // the second cycle starts at 1 s with its burst at 0
  EXPECT_EQ(e->AliveCount(), 7);
  Run(0.5f);
  EXPECT_EQ(e->AliveCount(), 10);
  Run(5);
  EXPECT_TRUE(e->IsPlaying());
}

TEST_F(EmitterTest, RateScalesWithTheMultiplierWithinTheBudget) {
  struct Case {
    float multiplier;
    int maxParticles;
    int alive;
  };
  // One second at 10 per second: doubled gives 20, a zero or negative multiplier gives none, and
  // tripled would give 30 but stops at the budget of 25.
  const Case cases[] = {{1, 100, 10}, {2, 100, 20}, {0, 100, 0}, {-1, 100, 0}, {3, 25, 25}};
  for (const Case& c : cases) {
    ParticleEmitter* e = Make();
    e->rateOverTime = 10;
    e->emissionRateMultiplier = c.multiplier;
    e->maxParticles = c.maxParticles;
    e->Object().SetActive(false);  // the budget is taken at activation
    e->Object().SetActive(true);
    e->Play();
    Run(1);
    EXPECT_EQ(e->AliveCount(), c.alive) << "x" << c.multiplier << " budget " << c.maxParticles;
  }
}

TEST_F(EmitterTest, PooledEffectStartsCleanAndPlaysOnActivation) {
  ParticleEmitter* e = Make(true);
  e->bursts = {{0, 4}};
  Run(0.25f);
  EXPECT_EQ(e->AliveCount(), 4);
  e->Object().SetActive(false);
  EXPECT_FALSE(e->IsPlaying());
  e->Play();  // inactive: nothing to play
  EXPECT_FALSE(e->IsPlaying());
  e->Object().SetActive(true);
  EXPECT_TRUE(e->IsPlaying());
  Run(0.25f);
  // Four and not eight: the first burst would still be alive at this age, so deactivation must
  // have cleared it.
  EXPECT_EQ(e->AliveCount(), 4);
}

TEST_F(EmitterTest, ShapesAndGravityPlaceAndMoveParticles) {
  ParticleEmitter* cone = Make();
  cone->Node().SetPosition({0, 5, 0});
  // The cone opens along the node's up axis, so after this turn its axis is world +z.
  cone->Node().SetEulerAngles({90, 0, 0});  // up turns to +z
  cone->coneAngle = 20;
  cone->shapeRadius = 0.5f;
  cone->bursts = {{0, 50}};
  cone->speed = {2, 2};
  cone->Play();
  ParticleEmitter* sphere = Make();
  sphere->shape = EmitterShape::Sphere;
  sphere->bursts = {{0, 50}};
  sphere->speed = {0, 0};
  sphere->gravity = 10;
  sphere->shapeRadius = 1;
  sphere->Play();
  world.Tick(0.5f);

  for (int i = 0; i < cone->AliveCount(); ++i) {
    const auto& p = cone->Particles()[static_cast<size_t>(i)];
    // Speed is exactly 2, so z / 2 is the cosine of the angle to the axis. The min keeps rounding
    // from pushing it above 1, where acos gives NaN.
    const float angle = std::acos(std::min(1.0f, p.velocity.z / 2)) * math::kRadToDeg;
    EXPECT_LE(angle, 20.01f);
  }
  bool anyBelow = false;
  for (int i = 0; i < sphere->AliveCount(); ++i) {
    const auto& p = sphere->Particles()[static_cast<size_t>(i)];
    // Starting at rest, gravity 10 over the single 0.5 s tick gives a speed of 5 downwards.
    EXPECT_NEAR(p.velocity.y, -5, 1e-4f);
    anyBelow = anyBelow || p.position.y < -1;  // fell below the sphere it started in
  }
  EXPECT_TRUE(anyBelow);
}

TEST(EmitterLevel, AuthoredFieldsLoadAndBadOnesAreRefused) {
  RegisterPlatformTypes(TypeRegistry::Get());
  Engine engine;
  World world{engine};
  LevelLoader loader;
  ASSERT_TRUE(loader.LoadText(world, R"({"objects": [{"name": "Confetti", "components": [
      {"type": "ParticleEmitter", "duration": 2, "looping": true, "playOnAwake": false,
       "bursts": [{"time": 0.5, "count": 30}], "lifetime": [1, 2], "shape": "Sphere",
       "maxParticles": 64}]}]})", "fx.json", "."))
      << testing::PrintToString(loader.Errors());
  auto* e = world.Find("/Confetti")->GetComponent<ParticleEmitter>();
  EXPECT_EQ(e->bursts.size(), 1u);
  EXPECT_EQ(e->bursts[0].count, 30);
  EXPECT_EQ(e->shape, EmitterShape::Sphere);
  EXPECT_FALSE(e->IsPlaying());

  World bad{engine};
  EXPECT_FALSE(loader.LoadText(bad, R"({"objects": [{"name": "FX", "components": [
      {"type": "ParticleEmitter", "duration": 0, "maxParticles": 0}]}]})", "fx.json", "."));
  // One error for each bad field: validation goes on past the first one.
  EXPECT_EQ(loader.Errors().size(), 2u) << testing::PrintToString(loader.Errors());
}

}  // namespace
