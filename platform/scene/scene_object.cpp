/*
 * Links a level object to its world and node, passes changes of its own active flag to the world,
 * and builds its path from the names up to the root.
 */
#include "platform/scene/scene_object.h"

#include "platform/scene/world.h"

SceneObject::SceneObject(World& world, std::string n)
    : name(std::move(n)), world_(&world), node_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
  if (destroyed_ || active == activeSelf_) return;
  activeSelf_ = active;
  world_->RefreshActivity(*this);
}

std::string SceneObject::Path() const {
  std::string path;
  const SceneNode* n = &node_;
  for (; n; n = n->Parent()) path.insert(0, "/" + n->Object().name);
  if (isTemplate_) return "template:" + path.substr(1);
  return path;
}
