/*
 * Plain forwards to World; the GameTime reference is to the world's own member and dies with it.
 */
#include "platform/scene/world_clock.h"

#include "platform/scene/world.h"

GameTime& TimeOf(World& world) { return world.Time(); }
const GameTime& TimeOf(const World& world) { return world.Time(); }
Engine& EngineOf(const World& world) { return world.GetEngine(); }
Random& RngOf(World& world) { return world.Rng(); }
