#pragma once

class Random;
class World;
struct Engine;
struct GameTime;

// The world's clock, engine and random source, for code that reads them and needs nothing else
// of the world: a behaviour that includes this does not rebuild when the world's own header
// changes. The same as World::Time, GetEngine and Rng.
GameTime& TimeOf(World& world);
const GameTime& TimeOf(const World& world);
Engine& EngineOf(const World& world);
Random& RngOf(World& world);
