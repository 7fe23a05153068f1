/*
 * Defines the two forwarding calls where World is a complete type; the header's templates build on
 * them.
 */
#include "platform/scene/world_systems.h"

#include "platform/scene/world.h"

const std::vector<std::unique_ptr<WorldSystem>>& SystemsOf(const World& world) { return world.Systems(); }

WorldSystem& AddSystem(World& world, std::unique_ptr<WorldSystem> system) {
  return world.AddSystem(std::move(system));
}
