/*
 * Passes cloning, destruction and the object list straight through to World.
 */
#include "platform/scene/world_objects.h"

#include "platform/scene/world.h"

SceneObject* Clone(World& world, const SceneObject& source, SceneNode* parent, bool keepWorld) {
  return world.Clone(source, parent, keepWorld);
}

SceneObject* Clone(World& world, const SceneObject& source, Vec3 position, Quat rotation, SceneNode* parent) {
  return world.Clone(source, position, rotation, parent);
}

// The object stays in ObjectsOf afterwards, flagged at once and detached at frame end.
void Destroy(World& world, SceneObject& object) { world.Destroy(object); }

// Clone appends here and may reallocate the list, so iterators don't survive a clone.
const std::vector<std::unique_ptr<SceneObject>>& ObjectsOf(const World& world) { return world.Objects(); }
