#pragma once
#include "platform/scene/behaviour.h"

class ParticleEmitter;
struct ParticleContainerData;

// On every pooled effect instance: starts its playback one frame after the spawner activated
// it and hands it back to its pool on the first frame after playback has ended.
class AutoDestructParticle : public Behaviour {
 public:
  COMPONENT_TYPE(AutoDestructParticle, Behaviour)
  void OnStart() override;
  void OnUpdate() override;

  // Set by the spawner at every spawn.
  bool playPar = false;
  ParticleContainerData* myContainer = nullptr;

 private:
  void DeActivate();
  ParticleEmitter* parSystem_ = nullptr;
};
