/*
 * Plays effects from one pool per type. A spawn takes an idle instance or clones the template,
 * then places it, arms its AutoDestructParticle and activates it. That component starts the
 * playback and, when it has ended, puts the emitter back into collectionFX, so the list holds only
 * idle instances. OnCreate must run before the first spawn, because it makes the holder nodes that
 * clones are put under.
 */
#include "game/feedback/particle_spawner.h"

#include <limits>
#include <string>

#include "game/feedback/auto_destruct_particle.h"
#include "platform/core/log.h"
#include "platform/particles/particle_emitter.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"


void ParticleSpawner::CheckLevel(LevelCheck& check) const {
  for (size_t i = 0; i < parContainer.size(); ++i) {
    const SceneObject* fx = parContainer[i].parFX;
    const std::string field = "parContainer/" + std::to_string(i) + "/parFX";
    if (!fx) check.Problem(field.c_str(), "an effect template", "nothing");
    else if (!fx->GetComponent<ParticleEmitter>())
      check.Problem(field.c_str(), "a template whose root carries a ParticleEmitter", fx->Path());
  }
}

void ParticleSpawner::OnCreate() {
  ClaimInstance();
  for (ParticleContainerData& c : parContainer) c.SetParData(GetWorld());
}

void ParticleSpawner::SpawnFX(ParticleTypes parType, Vec3 pos) {
  // Infinity means no count was given; no int converts to it.
  SpawnParticle(parType, pos, std::numeric_limits<float>::infinity());
}

void ParticleSpawner::SpawnFX(ParticleTypes parType, Vec3 pos, int parCount) {
  SpawnParticle(parType, pos, static_cast<float>(parCount));
}

ParticleEmitter* ParticleSpawner::TakeInstance(ParticleContainerData& container) {
  // First in, first out: the instance idle longest goes first.
  while (!container.collectionFX.empty()) {
    ParticleEmitter* e = container.collectionFX.front();
    container.collectionFX.erase(container.collectionFX.begin());
    // A destroyed instance is dropped here and the next idle one is tried.
    if (!e->Object().IsDestroyed()) return e;
  }
  if (!container.parFX) return nullptr;
  // Under the holder with the template's local placement, hence its rotation.
  SceneObject* clone = GetWorld().Clone(*container.parFX, container.particleParent);
  auto* emitter = clone ? clone->GetComponent<ParticleEmitter>() : nullptr;
  if (!emitter) return nullptr;
  // Kept inactive until SpawnParticle has placed and armed it.
  clone->SetActive(false);
  if (!clone->GetComponent<AutoDestructParticle>())
    GetWorld().AddComponent<AutoDestructParticle>(*clone);
  return emitter;
}

void ParticleSpawner::SpawnParticle(ParticleTypes parType, Vec3 pos, float parCount) {
  // The first pool of the type serves it; a later one of the same type is never used.
  ParticleContainerData* container = nullptr;
  for (ParticleContainerData& c : parContainer)
    if (c.parType == parType) {
      container = &c;
      break;
    }
  if (!container) {
    logging::Warn("Particle not initialized in inspector");
    return;
  }
  ParticleEmitter* emitter = TakeInstance(*container);
  if (!emitter) return;
  SceneObject& object = emitter->Object();
  object.Node().SetPosition(pos);
  auto* autoReturn = object.GetComponent<AutoDestructParticle>();
  if (autoReturn) {
    // The instance holds this address until its effect ends, so the elements of parContainer must
    // not move meanwhile.
    autoReturn->myContainer = container;
    // Without this flag, the first update would find the emitter not playing and return it to the
    // pool at once.
    autoReturn->playPar = true;
  }
  if (parCount != std::numeric_limits<float>::infinity()) {
    // The template's rate is the base every time, so repeated spawns never compound.
    const auto* base = container->parFX->GetComponent<ParticleEmitter>();
    // With a template rate of 2, a count of 5 gives 10, and a later count of 3 gives 6, not 30.
    emitter->emissionRateMultiplier = (base ? base->emissionRateMultiplier : 1.0f) * parCount;
  }
  object.SetActive(true);
}
