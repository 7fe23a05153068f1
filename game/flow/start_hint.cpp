/*
 * Swings the hand about the position it had in OnStart, and switches the hint's object off at the
 * first press or as soon as the game state leaves Playing.
 */
#include "game/flow/start_hint.h"

#include <cmath>

#include "game/flow/game_manager.h"
#include "platform/core/game_time.h"
#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/ui/rect_transform.h"

void StartHint::Reflect(Reflector& r) {
  r("hand", hand);
  r("handTravel", handTravel, FieldBounds{0, 10000});
  r("handPeriod", handPeriod, FieldBounds{0.05, 60});
}

void StartHint::OnStart() {
  if (hand) handHome_ = hand->anchoredPosition;
  shownSince_ = TimeOf(GetWorld()).timeSinceLevelLoad;
}

void StartHint::OnUpdate() {
  const Input& input = EngineOf(GetWorld()).input;
  const GameManager* gm = GameManager::instance;
  const bool pressed = input.GetMouseButton(0) || input.TouchCount() > 0 || input.GetAxis("Horizontal") != 0;
  if (pressed || (gm && gm->gameState != GameState::Playing)) {
    Object().SetActive(false);
    return;
  }
  if (!hand || !(handPeriod > 0)) return;
  // Time counts from OnStart, so the swing begins at the home position. With a period of 1.6 s and
  // a travel of 150, the offset is +150 after 0.4 s and -150 after 1.2 s.
  const float t = (TimeOf(GetWorld()).timeSinceLevelLoad - shownSince_) / handPeriod;
  hand->anchoredPosition = handHome_ + Vec2(handTravel * std::sin(2 * math::kPi * t), 0);
}
