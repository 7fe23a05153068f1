#include "game/racks/rack_hint.h"

#include <cmath>

#include "game/flow/ui_manager.h"
#include "game/racks/outfit_manager.h"
#include "game/racks/outfit_ui.h"
#include "game/racks/rack_handler.h"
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
  const RacksManager* rm = RacksManager::instance(*this);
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
  atScene_ = PickedFits();
  if (!showing_ && now - idleSince_ >= idleDelay) Show(true);
  if (!showing_ || !hand) return;
  const float phase = bobPeriod > 0 ? (now - idleSince_) / bobPeriod : 0.0f;
  // A tap: the hand dips toward its point and rises again.
  const float dip = bob * std::fabs(std::sin(math::kPi * phase));
  Vec2 point = atScene_ ? scenePoint : trayPoint;
  if (const RectTransform* button = atScene_ ? nullptr : WantedButton()) {
    // trayPoint off the button's centre: the hand moves by how far its own centre is from there.
    Vec2 bMin, bSize, hMin, hSize;
    button->CanvasRect(bMin, bSize);
    hand->CanvasRect(hMin, hSize);
    point = hand->anchoredPosition + trayPoint + (bMin + bSize * 0.5f) - (hMin + hSize * 0.5f);
  }
  hand->anchoredPosition = point + Vec2(0, dip);
}

bool RackHint::PickedFits() const {
  const OutfitManager* om = OutfitManager::instance(*this);
  const RacksManager* rm = RacksManager::instance(*this);
  if (!om || !om->selOutfitUI) return false;
  const RackHandler* rack = rm ? rm->CurrentRack() : nullptr;
  return !rack || rack->Accepts(om->selOutfitUI->curType);
}

const RectTransform* RackHint::WantedButton() const {
  const OutfitManager* om = OutfitManager::instance(*this);
  const RacksManager* rm = RacksManager::instance(*this);
  const UIManager* ui = UIManager::instance(*this);
  const RackHandler* rack = rm ? rm->CurrentRack() : nullptr;
  if (!om || !rack || !ui || !ui->outfitContainer) return nullptr;
  // The inventory's groups are in type order, as the tray's buttons are.
  for (const auto& group : om->sortedOutfits) {
    if (group.empty() || !rack->Accepts(group.front()->outfitType)) continue;
    for (const SceneNode* child : ui->outfitContainer->Children()) {
      const SceneObject& o = child->Object();
      const OutfitUI* button = o.ActiveSelf() ? o.GetComponent<OutfitUI>() : nullptr;
      if (button && button->curType == group.front()->outfitType) return o.GetComponent<RectTransform>();
    }
  }
  return nullptr;
}

void RackHint::Show(bool show) {
  showing_ = show;
  if (hint && hint->ActiveSelf() != show) hint->SetActive(show);
}
