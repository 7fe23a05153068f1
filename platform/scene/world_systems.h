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
  return FindSystem<T>(SystemsOf(world));
}

template <class T>
T& GetOrAddSystem(World& world) {
  if (T* t = GetSystem<T>(world)) return *t;
  auto made = std::make_unique<T>(world);
  made->key = SystemKey<T>();
  return static_cast<T&>(AddSystem(world, std::move(made)));
}
