/*
 * Turns game states into names through one table, whose order must follow the enum's numbers; a
 * number outside it reads as Unknown.
 */
#include "game/flow/game_state.h"

namespace {
constexpr const char* kNames[] = {"Playing", "Completed", "Failed", "FillRack"};
}

std::span<const char* const> EnumNames(GameState) { return kNames; }

const char* GameStateName(GameState state) {
  const auto i = static_cast<int32_t>(state);
  if (i < 0 || i >= static_cast<int32_t>(std::size(kNames))) return "Unknown";
  return kNames[i];
}
