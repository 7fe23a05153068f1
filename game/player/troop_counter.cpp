/*
 * Compares the troop's size with the number last written each frame and rebuilds the label's text
 * in place when they differ. OnStart reserves the storage that these rewrites use.
 */
#include "game/player/troop_counter.h"

#include <cstdio>

#include "game/flow/game_manager.h"
#include "game/player/player_movement.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"

namespace {
// Room for the longest number, so that a rewrite never grows the label's storage.
constexpr size_t kNumberRoom = 12;
}  // namespace

void TroopCounter::Reflect(Reflector& r) {
  r("label", label);
  r("prefix", prefix);
}

void TroopCounter::CheckLevel(LevelCheck& check) const {
  if (!label) check.Problem("label", "the Text that shows the troop's size", "nothing");
}

void TroopCounter::OnStart() {
  if (label) label->text.reserve(prefix.size() + kNumberRoom);
}

void TroopCounter::OnUpdate() {
  const GameManager* gm = GameManager::instance;
  const PlayerMovement* runner = PlayerMovement::instance;
  // A missing game manager counts as playing. Once hidden, the object is not shown again by this
  // class.
  if (!label || !runner || (gm && gm->gameState != GameState::Playing)) {
    Object().SetActive(false);
    return;
  }
  const int size = static_cast<int>(runner->followPlayers.size());
  // shown_ starts at -1, which no size equals, so even an empty troop gets its 0 written.
  if (size == shown_) return;
  shown_ = size;
  char number[kNumberRoom];
  std::snprintf(number, sizeof number, "%d", size);
  label->text.assign(prefix);
  label->text.append(number);
}
