#pragma once
#include <vector>

#include "game/feedback/particle_container_data.h"
#include "platform/core/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/level_instance.h"

// Plays pooled particle effects by type. One per level, reached through instance.
class ParticleSpawner : public Behaviour, public LevelInstance<ParticleSpawner> {
 public:
  COMPONENT_TYPE(ParticleSpawner, Behaviour)
  void Reflect(Reflector& r) override { r("parContainer", parContainer); }
  void CheckLevel(LevelCheck& check) const override;
  void OnCreate() override;

  // Plays one effect at pos with the emission rate the instance has.
  void SpawnFX(ParticleTypes parType, Vec3 pos);
  // The same, with the emission-rate multiplier parCount times the template's.
  void SpawnFX(ParticleTypes parType, Vec3 pos, int parCount);

  std::vector<ParticleContainerData> parContainer;

 private:
  // parCount positive infinity leaves the emission rate untouched.
  void SpawnParticle(ParticleTypes parType, Vec3 pos, float parCount);
  ParticleEmitter* TakeInstance(ParticleContainerData& container);
};
