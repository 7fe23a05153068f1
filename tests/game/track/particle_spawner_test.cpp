/*
 * Exercises pooled particle effects: a spawn takes an idle emitter from the pool of its type or
 * clones the template, and the instance goes back once its playback has ended. The fixture builds
 * one spawner whose pools share a single template, then ticks a frame so that set-up is done
 * before a test spawns. Tests watch two things in a pool: the children of its holder, which count
 * the clones made, and the queue of idle emitters, which is empty while all of them are in use.
 */
#include "game/feedback/particle_spawner.h"

#include <gtest/gtest.h>

#include <string>

#include "game/feedback/auto_destruct_particle.h"
#include "platform/core/log.h"
#include "platform/particles/particle_emitter.h"
#include "tests/game/track/game_fixture.h"

namespace {

struct ParticleSpawnerTest : ::testing::Test {
  GameFixture f;
  ParticleSpawner* spawner = nullptr;
  SceneObject* fxTemplate = nullptr;
  ParticleEmitter* templateEmitter = nullptr;

  // An effect that plays once for about a tenth of a second.
  SceneObject* EffectTemplate(const std::string& name) {
    SceneObject* t = f.world.CreateObject(name);
    t->Node().SetEulerAngles(Vec3(0, 90, 0));
    auto* e = f.world.AddComponent<ParticleEmitter>(*t);
    e->playOnAwake = false;
    e->duration = 0.1f;
    e->lifetime = Vec2(0.05f, 0.05f);
    e->rateOverTime = 20;
    // Neither 0 nor 1, so that a scaled rate can be told from a replaced one: a count of 2 must
    // give 3, not 2.
    e->emissionRateMultiplier = 1.5f;
    f.world.MarkTemplate(*t);
    return t;
  }

  // A type listed twice gets two pools. All pools point at the same template, so a change to
  // templateEmitter shows in the clones made after it.
  void MakeSpawner(std::initializer_list<ParticleTypes> types) {
    fxTemplate = EffectTemplate("Kill");
    templateEmitter = fxTemplate->GetComponent<ParticleEmitter>();
    SceneObject* o = f.world.CreateObject("Particles");
    spawner = f.world.AddComponent<ParticleSpawner>(*o);
    for (ParticleTypes t : types) {
      ParticleContainerData c;
      c.parType = t;
      c.parFX = fxTemplate;
      c.mainContainer = &o->Node();
      spawner->parContainer.push_back(c);
    }
    // The pools must be filled before this point: set-up gives each entry its holder, and
    // Instances() dereferences that holder.
    f.world.Activate(*o);
    f.Tick();
  }

  ParticleContainerData& Pool(size_t i = 0) { return spawner->parContainer[i]; }
  size_t Instances(size_t i = 0) { return static_cast<size_t>(Pool(i).particleParent->ChildCount()); }
  // Ticks until the pool has an idle instance again, or gives up.
  int FramesUntilReturned(size_t i = 0, int limit = 100) {
    // Ticks before it looks, so a success is at least 1 and callers can assert on > 0 to rule out
    // the -1 of a timeout.
    for (int n = 1; n <= limit; ++n) {
      f.Tick();
      if (!Pool(i).collectionFX.empty()) return n;
    }
    return -1;
  }
};

TEST_F(ParticleSpawnerTest, MissingTypeLogsOneLineAndSpawnsNothing) {
  MakeSpawner({ParticleTypes::GateFX});
  std::string logged;
  // Capture gets the address of a local string, so it is reset right after the call, before the
  // string goes out of scope.
  logging::Capture(&logged);
  spawner->SpawnFX(ParticleTypes::KillFX, Vec3(1, 2, 3));
  logging::Capture(nullptr);
  EXPECT_NE(logged.find("Particle not initialized in inspector"), std::string::npos);
  EXPECT_EQ(Instances(), 0u);
}

TEST_F(ParticleSpawnerTest, SetUpMakesNamedHolderUnderMainContainer) {
  MakeSpawner({ParticleTypes::KillFX});
  ASSERT_NE(Pool().particleParent, nullptr);
  EXPECT_EQ(Pool().particleParent->Object().name, "KillFX");
  EXPECT_EQ(Pool().particleParent->Parent(), &spawner->Node());
  EXPECT_EQ(ParticleSpawner::instance(f.world), spawner);
}

TEST_F(ParticleSpawnerTest, InstancePlaysOneFrameLaterReturnsAndIsReusedInOrder) {
  MakeSpawner({ParticleTypes::KillFX});
  spawner->SpawnFX(ParticleTypes::KillFX, Vec3(1, 2, 3));
  ASSERT_EQ(Instances(), 1u);
  // The reference can be held over the whole test because a finished instance is deactivated and
  // queued, not destroyed.
  SceneObject& fx = Pool().particleParent->GetChild(0)->Object();
  auto* emitter = fx.GetComponent<ParticleEmitter>();
  ASSERT_NE(fx.GetComponent<AutoDestructParticle>(), nullptr);
  EXPECT_TRUE(fx.ActiveSelf());
  EXPECT_EQ(fx.Node().Position(), Vec3(1, 2, 3));
  EXPECT_FALSE(emitter->IsPlaying());  // the spawner starts playback itself, next frame
  f.Tick();
  EXPECT_TRUE(emitter->IsPlaying());

  ASSERT_GT(FramesUntilReturned(), 0);
  EXPECT_FALSE(fx.ActiveSelf());
  EXPECT_EQ(Pool().collectionFX.front(), emitter);

  // Guards against the template's quarter turn being applied again on reuse, which would leave the
  // instance at 180 degrees instead of 90.
  const Quat rotation = fx.Node().Rotation();
  spawner->SpawnFX(ParticleTypes::KillFX, Vec3(5, 0, 0));
  EXPECT_EQ(Instances(), 1u);  // reused, not cloned
  EXPECT_TRUE(Pool().collectionFX.empty());
  EXPECT_EQ(fx.Node().Position(), Vec3(5, 0, 0));
  EXPECT_TRUE(glm::all(glm::equal(fx.Node().Rotation(), rotation, 1e-5f)));
}

TEST_F(ParticleSpawnerTest, SpawnsInOneFrameCloneEachAndAllReturnToTheSamePool) {
  MakeSpawner({ParticleTypes::KillFX});
  // No tick runs between the three spawns, so none of the instances can have come back and each
  // spawn has to clone.
  for (int i = 0; i < 3; ++i) spawner->SpawnFX(ParticleTypes::KillFX, Vec3(static_cast<float>(i), 0, 0));
  EXPECT_EQ(Instances(), 3u);
  f.Tick(30);
  ASSERT_EQ(Pool().collectionFX.size(), 3u);
  // First in, first out: the next spawn takes the one that went back first.
  ParticleEmitter* oldest = Pool().collectionFX.front();
  spawner->SpawnFX(ParticleTypes::KillFX, Vec3(9, 0, 0));
  EXPECT_EQ(oldest->Node().Position(), Vec3(9, 0, 0));
  EXPECT_EQ(Instances(), 3u);
}

TEST_F(ParticleSpawnerTest, FirstPoolOfATypeServesEverySpawn) {
  MakeSpawner({ParticleTypes::KillFX, ParticleTypes::KillFX});
  // The second spawn finds no idle instance in the first pool, and must still clone there instead
  // of moving on to the other pool of the same type.
  spawner->SpawnFX(ParticleTypes::KillFX, Vec3(0));
  spawner->SpawnFX(ParticleTypes::KillFX, Vec3(0));
  EXPECT_EQ(Instances(0), 2u);
  EXPECT_EQ(Instances(1), 0u);
}

TEST_F(ParticleSpawnerTest, CountScalesTheTemplateRateWithoutCompounding) {
  MakeSpawner({ParticleTypes::KillFX});
  spawner->SpawnFX(ParticleTypes::KillFX, Vec3(0), 2);
  ParticleEmitter* fx = Pool().particleParent->GetChild(0)->Object().GetComponent<ParticleEmitter>();
  EXPECT_FLOAT_EQ(fx->emissionRateMultiplier, 3.0f);
  ASSERT_GT(FramesUntilReturned(), 0);
  // Uncounted, the reused instance keeps what the counted spawn gave it.
  spawner->SpawnFX(ParticleTypes::KillFX, Vec3(0));
  EXPECT_FLOAT_EQ(fx->emissionRateMultiplier, 3.0f);
  ASSERT_GT(FramesUntilReturned(), 0);
  // A count of 0 is not the same as no count: it scales the template's 1.5 down to 0, where the
  // uncounted spawn above left the rate alone.
  spawner->SpawnFX(ParticleTypes::KillFX, Vec3(0), 0);
  EXPECT_FLOAT_EQ(fx->emissionRateMultiplier, 0.0f);
  EXPECT_FLOAT_EQ(templateEmitter->emissionRateMultiplier, 1.5f);
}

TEST_F(ParticleSpawnerTest, EffectPlayingByItselfPlaysTwiceBeforeReturning) {
  MakeSpawner({ParticleTypes::KillFX});
  // Set before the first spawn, because the clone takes its settings from the template when it is
  // made.
  templateEmitter->playOnAwake = true;
  spawner->SpawnFX(ParticleTypes::KillFX, Vec3(0));
  auto* fx = Pool().particleParent->GetChild(0)->Object().GetComponent<ParticleEmitter>();
  int playingFrames = 0;
  for (int n = 0; n < 100 && Pool().collectionFX.empty(); ++n) {
    f.Tick();
    if (fx->IsPlaying()) ++playingFrames;
  }
  ASSERT_FALSE(Pool().collectionFX.empty());
  // Once through is about 0.15 s (duration plus a particle's lifetime): twice is clearly more.
  EXPECT_GT(static_cast<float>(playingFrames) * kDt, 0.2f);
}

}  // namespace
