#pragma once
#include <cstdint>
#include <span>

// The level-wide state that gates the per-frame work of the run, the finish and the racks.
// Stored as a 32-bit integer; a level starts in Playing (the default), nothing sets it later.
enum class GameState : int32_t {
  Playing = 0,
  Completed = 1,
  Failed = 2,
  FillRack = 3,
};

class World;

// The state of world's run (its game manager's gameState), or nullptr when the level has no
// game manager: for the many that only read it, without the game manager's header.
const GameState* GameStateOf(const World& world);

// Names of the values, by number, for level files and the scene dump.
std::span<const char* const> EnumNames(GameState);
const char* GameStateName(GameState state);
