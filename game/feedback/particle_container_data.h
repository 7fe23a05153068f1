#pragma once
#include <vector>

#include "game/feedback/particle_types.h"
#include "platform/scene/reflector.h"
#include "platform/scene/scene_object.h"

class ParticleEmitter;
class World;

// One pool of one effect type: the template, the holder node its instances live under and the
// idle instances, oldest first.
struct ParticleContainerData {
  ParticleTypes parType = ParticleTypes::GateFX;
  SceneObject* parFX = nullptr;       // template whose root carries a ParticleEmitter
  SceneNode* mainContainer = nullptr;

  // Made by SetParData.
  SceneNode* particleParent = nullptr;
  std::vector<ParticleEmitter*> collectionFX;

  void Reflect(Reflector& r) {
    r("parType", parType);
    r("parFX", parFX);
    r("mainContainer", mainContainer);
  }

  // Makes the holder node (named after the type, at the world origin) and an empty pool.
  void SetParData(World& world);
};
