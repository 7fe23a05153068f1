#pragma once
#include <memory>
#include <vector>

#include "platform/scene/world_system.h"

class World;

// A world's services, for components that register with one and need nothing else of the
// world (they do not rebuild when the world's own header changes). The same as
// World::GetSystem, GetOrAddSystem and Systems.
const std::vector<std::unique_ptr<WorldSystem>>& SystemsOf(const World& world);
WorldSystem& AddSystem(World& world, std::unique_ptr<WorldSystem> system);

template <class T>
T* GetSystem(const World& world) {
  for (auto& s : SystemsOf(world))
    if (auto* t = dynamic_cast<T*>(s.get())) return t;
  return nullptr;
}

template <class T>
T& GetOrAddSystem(World& world) {
  if (T* t = GetSystem<T>(world)) return *t;
  return static_cast<T&>(AddSystem(world, std::make_unique<T>(world)));
}
