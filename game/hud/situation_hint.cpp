/*
 * Runs a one-time hint: each frame OnUpdate asks MomentOn whether the chosen moment holds, and
 * Show passes the answer to the hint object. Once over_ is set, by a passed moment or a run that
 * is not playing, the hint hides and the component's own object is switched off.
 */
#include "game/hud/situation_hint.h"

#include "game/closets/closet.h"
#include "game/flow/game_state.h"
#include "game/player/player_movement.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_objects.h"

void SituationHint::Reflect(Reflector& r) {
  r("hint", hint);
  r("moment", moment);
  r("showDistance", showDistance, FieldBounds{0, 1000});
}

void SituationHint::CheckLevel(LevelCheck& check) const {
  if (!hint) check.Problem("hint", "the object that holds the hint", "nothing");
}

void SituationHint::OnStart() { Show(false); }

bool SituationHint::MomentOn() {
  const PlayerMovement* runner = PlayerMovement::instance(*this);
  if (!runner) return false;
  if (moment == HintMoment::Ironing) {
    if (runner->ironControlled) return seen_ = true;
    // Until the first ride seen_ is false, so this keeps waiting; after it, the first frame off
    // the iron ends the hint.
    over_ = seen_;
    return false;
  }
  if (!looked_) {
    // Once: the spawners have laid the first closets before the first frame.
    looked_ = true;
    const float z = runner->Node().Position().z;
    for (const auto& o : ObjectsOf(GetWorld())) {
      if (o->IsTemplate() || !o->ActiveInHierarchy()) continue;
      const Closet* c = o->GetComponent<Closet>();
      if (!c || c->released || c->Node().Position().z < z) continue;
      // Keeps the smallest z not behind the runner, whatever order the objects are listed in.
      if (!closet_ || c->Node().Position().z < closet_->Node().Position().z) closet_ = c;
    }
    if (!closet_) over_ = true;
  }
  if (!closet_) return false;
  const float ahead = closet_->Node().Position().z - runner->Node().Position().z;
  if (closet_->released || !closet_->Object().ActiveInHierarchy() || ahead < 0) {
    over_ = true;
    return false;
  }
  // With showDistance 20 and the closet at z 50, the hint is still hidden at runner z 30 and shows
  // just past it.
  return ahead < showDistance;
}

void SituationHint::OnUpdate() {
  const GameState* runState = GameStateOf(GetWorld());
  const bool on = (!runState || *runState == GameState::Playing) && MomentOn();
  if (runState && *runState != GameState::Playing) over_ = true;
  Show(on && !over_);
  // Its moment will not come again: nothing more to do this level.
  if (over_) Object().SetActive(false);
}

void SituationHint::Show(bool show) {
  showing_ = show;
  if (hint && hint->ActiveSelf() != show) hint->SetActive(show);
}
