#include "game/racks/rack_hint.h"

#include <cmath>

#include "game/racks/outfit_manager.h"
#include "game/racks/racks_manager.h"
#include "platform/core/game_time.h"
#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/ui/rect_transform.h"

void RackHint::Reflect(Reflector& r) {
  r("hint", hint);
  r("hand", hand);
  r("trayPoint", trayPoint);
  r("scenePoint", scenePoint);
  r("bob", bob, FieldBounds{0, 10000});
  r("bobPeriod", bobPeriod, FieldBounds{0.05, 60});
  r("idleDelay", idleDelay, FieldBounds{0, 600});
}

void RackHint::CheckLevel(LevelCheck& check) const {
  if (!hint) check.Problem("hint", "the object that holds the hint", "nothing");
  else if (hint == &Object() || Object().Node().IsChildOf(hint->Node()))
    check.Problem("hint", "an object below the RackHint's own", hint->Path());
}

void RackHint::OnEnable() {
  // The tray has just come up: the first hint comes at once.
  idleSince_ = TimeOf(GetWorld()).timeSinceLevelLoad - idleDelay;
  Show(false);
}

void RackHint::OnUpdate() {
  const float now = TimeOf(GetWorld()).timeSinceLevelLoad;
  const RacksManager* rm = RacksManager::instance;
  if (EngineOf(GetWorld()).input.GetMouseButton(0)) {
    idleSince_ = now;
    Show(false);
    return;
  }
  // While the camera moves to the next rack nothing can be hung: no hint, but the player's
  // idle time runs on.
  if (rm && rm->IsRackTransition()) {
    Show(false);
    return;
  }
  const OutfitManager* om = OutfitManager::instance;
  atScene_ = om && om->selOutfitUI;
  if (!showing_ && now - idleSince_ >= idleDelay) Show(true);
  if (!showing_ || !hand) return;
  const float phase = bobPeriod > 0 ? (now - idleSince_) / bobPeriod : 0.0f;
  // A tap: the hand dips toward its point and rises again.
  const float dip = bob * std::fabs(std::sin(math::kPi * phase));
  hand->anchoredPosition = (atScene_ ? scenePoint : trayPoint) + Vec2(0, dip);
}

void RackHint::Show(bool show) {
  showing_ = show;
  if (hint && hint->ActiveSelf() != show) hint->SetActive(show);
}
