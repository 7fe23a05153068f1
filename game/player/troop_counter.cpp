/*
 * Shows the length of the runner's followPlayers list in a label and pops this object's scale when
 * the list grows. OnUpdate advances a running pulse before it compares the list with the last
 * number shown, so a new pulse takes its first step on the next update. OnStart stores the resting
 * scale that each pulse step multiplies.
 */
#include "game/player/troop_counter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/flow/game_state.h"
#include "game/player/player_movement.h"
#include "platform/core/game_time.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/ui/text.h"

namespace {
// Room for the longest number, so that a rewrite never grows the label's storage.
constexpr size_t kNumberRoom = 12;
}  // namespace

void TroopCounter::Reflect(Reflector& r) {
  r("label", label);
  r("prefix", prefix);
  r("pulse", pulse, FieldBounds{1, 10});
  // Pulse divides by this value, hence a lower bound above zero.
  r("pulseSeconds", pulseSeconds, FieldBounds{0.01, 10});
}

void TroopCounter::CheckLevel(LevelCheck& check) const {
  if (!label) check.Problem("label", "the Text that shows the troop's size", "nothing");
}

void TroopCounter::OnStart() {
  if (label) label->text.reserve(prefix.size() + kNumberRoom);
  restScale_ = Node().LocalScale();
}

void TroopCounter::Pulse() {
  if (pulseAge_ < 0) return;
  pulseAge_ += TimeOf(GetWorld()).deltaTime;
  // With the defaults, 0.175 s gives t = 0.5 and the full 1.3 times the size.
  const float t = std::min(pulseAge_ / pulseSeconds, 1.0f);
  // Up and back along half a sine, ending at the badge's own size.
  Node().SetLocalScale(restScale_ * (1 + (pulse - 1) * std::sin(t * math::kPi)));
  if (t >= 1) pulseAge_ = -1;
}

void TroopCounter::OnUpdate() {
  const GameState* runState = GameStateOf(GetWorld());
  const PlayerMovement* runner = PlayerMovement::instance(*this);
  if (!label || !runner || (runState && *runState != GameState::Playing)) {
    Object().SetActive(false);
    return;
  }
  Pulse();
  const int size = static_cast<int>(runner->followPlayers.size());
  if (size == shown_) return;
  // shown_ starts at -1, so the first count appears without a pop.
  if (shown_ >= 0 && size > shown_) pulseAge_ = 0;
  shown_ = size;
  char number[kNumberRoom];
  std::snprintf(number, sizeof number, "%d", size);
  label->text.assign(prefix);
  label->text.append(number);
}
