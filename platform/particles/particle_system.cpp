/*
 * Steps the enabled emitters once a frame and later draws their live particles as a render
 * overlay. Emitters add themselves when enabled and remove themselves when disabled; the list
 * holds plain pointers, so that pairing must be kept. All of them draw from one random source, so
 * list order affects which values each gets.
 */
#include "platform/particles/particle_system.h"

#include <algorithm>

#include "platform/core/game_time.h"
#include "platform/particles/particle_emitter.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/render_context.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/scene/world_systems.h"

ParticleSystem::ParticleSystem(World& world) : world_(&world) {
  // The render system is never asked to draw after the world's systems are gone.
  GetOrAddSystem<RenderSystem>(world).AddOverlay(this);
}

void ParticleSystem::RunPhase(FramePhase phase) {
  if (phase != FramePhase::CameraRig) return;
  const float dt = TimeOf(*world_).deltaTime;
  for (ParticleEmitter* e : emitters_) e->Simulate(dt, rng_);
}

void ParticleSystem::Add(ParticleEmitter* e) {
  // A second entry would simulate and draw the emitter twice a frame.
  if (std::find(emitters_.begin(), emitters_.end(), e) == emitters_.end()) emitters_.push_back(e);
}

void ParticleSystem::Remove(ParticleEmitter* e) {
  auto it = std::find(emitters_.begin(), emitters_.end(), e);
  if (it != emitters_.end()) emitters_.erase(it);
}

void ParticleSystem::AfterCamera(RenderContext& ctx, const Camera& camera) {
  for (const ParticleEmitter* e : emitters_) {
    const int layer = e->Object().layer;
    // The range check comes first because shifting a 32-bit mask by a layer outside 0..31 is
    // undefined.
    if (layer < 0 || layer > 31 || !((camera.cullingMask >> layer) & 1u)) continue;
    const Material* m = e->material;
    // White leaves the particle's own colour unchanged.
    const Rgba tint = m ? m->color : Rgba{1, 1, 1, 1};
    const Texture* texture = m ? m->mainTexture : nullptr;
    const auto& particles = e->Particles();
    for (int i = 0; i < e->AliveCount(); ++i) {
      const ParticleEmitter::Particle& p = particles[static_cast<size_t>(i)];
      const Rgba c{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a};
      ctx.DrawBillboard(p.position, Vec2(p.size, p.size), 0, c, texture);
    }
  }
}
