#pragma once
#include <vector>

#include "platform/scene/world_system.h"

class ParticleEmitter;
class World;

// Advances the emitters of active objects once a frame, after the camera rig and before
// drawing. Only active emitters are in its list, so pooled effects cost nothing.
class ParticleSystem : public WorldSystem {
 public:
  explicit ParticleSystem(World& world) : world_(&world) {}
  void RunPhase(FramePhase phase) override;
  void Add(ParticleEmitter* e);
  void Remove(ParticleEmitter* e);
  const std::vector<ParticleEmitter*>& Emitters() const { return emitters_; }

 private:
  World* world_;
  std::vector<ParticleEmitter*> emitters_;
};
