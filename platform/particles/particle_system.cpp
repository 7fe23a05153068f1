#include "platform/particles/particle_system.h"

#include <algorithm>

#include "platform/particles/particle_emitter.h"
#include "platform/scene/world.h"

void ParticleSystem::RunPhase(FramePhase phase) {
  if (phase != FramePhase::CameraRig) return;
  const float dt = world_->Time().deltaTime;
  for (ParticleEmitter* e : emitters_) e->Simulate(dt);
}

void ParticleSystem::Add(ParticleEmitter* e) {
  if (std::find(emitters_.begin(), emitters_.end(), e) == emitters_.end()) emitters_.push_back(e);
}

void ParticleSystem::Remove(ParticleEmitter* e) {
  auto it = std::find(emitters_.begin(), emitters_.end(), e);
  if (it != emitters_.end()) emitters_.erase(it);
}
