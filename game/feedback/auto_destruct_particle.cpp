#include "game/feedback/auto_destruct_particle.h"

#include "game/feedback/particle_container_data.h"
#include "platform/particles/particle_emitter.h"
#include "platform/scene/scene_object.h"

void AutoDestructParticle::OnStart() { parSystem_ = Object().GetComponent<ParticleEmitter>(); }

void AutoDestructParticle::OnUpdate() {
  if (!parSystem_) return;
  if (playPar && !parSystem_->IsPlaying()) {
    playPar = false;
    parSystem_->Play();
    return;
  }
  // An effect that starts by itself on activation is still playing here with playPar set, so
  // it plays through once more before it returns.
  if (!parSystem_->IsPlaying()) DeActivate();
}

void AutoDestructParticle::DeActivate() {
  if (myContainer) myContainer->collectionFX.push_back(parSystem_);
  Object().SetActive(false);
}
