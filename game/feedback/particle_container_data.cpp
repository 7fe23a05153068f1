#include "game/feedback/particle_container_data.h"

#include "platform/particles/particle_emitter.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

void ParticleContainerData::SetParData(World& world) {
  SceneObject* holder = world.CreateObject(EnumNames(parType)[static_cast<int>(parType)]);
  particleParent = &holder->Node();
  particleParent->SetParent(mainContainer, true);
  collectionFX.clear();
  // A few idle instances are normal; reserving keeps steady play free of allocation, and so
  // does room under the holder for the instances cloned in play.
  collectionFX.reserve(8);
  particleParent->ReserveChildren(8);
}
