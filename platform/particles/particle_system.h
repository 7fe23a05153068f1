#pragma once
#include <vector>

#include "platform/core/random.h"
#include "platform/render/render_system.h"
#include "platform/scene/world_system.h"

class ParticleEmitter;
class World;

// Advances the emitters of active objects once a frame, in the camera-rig phase (after the
// per-frame hooks, before drawing), in activation order. Only active emitters are in its list,
// so pooled effects cost nothing. Effects draw from a random source of their own, so that how
// many particles fly never changes the game's shared draws.
//
// It draws the live particles as camera-facing billboards after each camera whose culling
// mask holds the emitter's layer, tinted by the emitter material's colour and texture.
class ParticleSystem : public WorldSystem, public RenderHook {
 public:
  explicit ParticleSystem(World& world);
  void RunPhase(FramePhase phase) override;
  void AfterCamera(RenderContext& ctx, const Camera& camera) override;
  void Add(ParticleEmitter* e);
  void Remove(ParticleEmitter* e);
  const std::vector<ParticleEmitter*>& Emitters() const { return emitters_; }

 private:
  World* world_;
  std::vector<ParticleEmitter*> emitters_;
  Random rng_{0x5eed};
};
