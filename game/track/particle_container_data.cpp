#include "game/track/particle_container_data.h"

#include "platform/particles/particle_emitter.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

void ParticleContainerData::SetParData(World& world) {
  SceneObject* holder = world.CreateObject(EnumNames(parType)[static_cast<int>(parType)]);
  particleParent = &holder->Node();
  particleParent->SetParent(mainContainer, true);
  collectionFX.clear();
  // A few idle instances are normal; reserving keeps steady play free of allocation.
  collectionFX.reserve(8);
}
