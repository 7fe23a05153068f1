#pragma once
#include <memory>
#include <vector>

#include "platform/core/math.h"

class SceneNode;
class SceneObject;
class World;

// Cloning and destroying objects in play, for behaviours that need nothing else of the world
// (they do not rebuild when the world's own header changes). The same as World::Clone, Destroy
// and Objects; see there.
SceneObject* Clone(World& world, const SceneObject& source, SceneNode* parent = nullptr, bool keepWorld = false);
SceneObject* Clone(World& world, const SceneObject& source, Vec3 position, Quat rotation,
                   SceneNode* parent = nullptr);
void Destroy(World& world, SceneObject& object);
const std::vector<std::unique_ptr<SceneObject>>& ObjectsOf(const World& world);
