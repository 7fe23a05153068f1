#pragma once
#include <vector>

#include "platform/core/random.h"
#include "platform/scene/world_system.h"

class ParticleEmitter;
class World;

// Advances the emitters of active objects once a frame, in the camera-rig phase (after the
// per-frame hooks, before drawing), in activation order. Only active emitters are in its list,
// so pooled effects cost nothing. Effects draw from a random source of their own, so that how
// many particles fly never changes the game's shared draws.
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
  Random rng_{0x5eed};
};
