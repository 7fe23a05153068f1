/*
 * Swings a hand sideways on a sine until the runner has steered or the run is not playing,
 * measuring time and sideways distance from the values OnStart took.
 */
#include "game/hud/start_hint.h"

#include <cmath>

#include "game/flow/game_state.h"
#include "game/player/player_movement.h"
#include "platform/core/game_time.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/ui/rect_transform.h"

void StartHint::Reflect(Reflector& r) {
  r("hand", hand);
  r("handTravel", handTravel, FieldBounds{0, 10000});
  r("handPeriod", handPeriod, FieldBounds{0.05, 60});
  r("steerDistance", steerDistance, FieldBounds{0, 100});
}

void StartHint::OnStart() {
  if (hand) handHome_ = hand->anchoredPosition;
  shownSince_ = TimeOf(GetWorld()).timeSinceLevelLoad;
  if (const PlayerMovement* runner = PlayerMovement::instance(*this)) startX_ = runner->Node().Position().x;
}

void StartHint::OnUpdate() {
  const GameState* runState = GameStateOf(GetWorld());
  const PlayerMovement* runner = PlayerMovement::instance(*this);
  // Net distance from the start: either side counts, but small moves back and forth do not add up.
  const bool steered = runner && std::fabs(runner->Node().Position().x - startX_) >= steerDistance;
  if (steered || (runState && *runState != GameState::Playing)) {
    Object().SetActive(false);
    return;
  }
  if (!hand || !(handPeriod > 0)) return;
  // t counts swings: with handPeriod 1.6, 0.4 s gives 0.25, a full handTravel toward +x, and 1.2 s
  // the same toward -x.
  const float t = (TimeOf(GetWorld()).timeSinceLevelLoad - shownSince_) / handPeriod;
  hand->anchoredPosition = handHome_ + Vec2(handTravel * std::sin(2 * math::kPi * t), 0);
}
