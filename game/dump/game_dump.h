#pragma once
#include <nlohmann/json.hpp>

class World;

// The game's part of a scene dump: {"state": the GameState name (null without a game manager),
// "time": seconds since the level was loaded}.
nlohmann::json DumpGame(const World& world);
