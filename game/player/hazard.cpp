#include "game/player/hazard.h"

#include "game/feedback/screen_fx.h"
#include "game/flow/game_state.h"
#include "game/player/player_movement.h"
#include "game/flow/run_report.h"
#include "game/sound/sound_board.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"

void Hazard::Reflect(Reflector& r) { r("cause", cause); }

void Hazard::CheckLevel(LevelCheck& check) const {
  // Without a volume nothing ever enters it. (Whether it is a trigger is the collider's own
  // field, which may not be read yet at this point.)
  if (!Object().GetComponent<Collider>()) check.Problem("", "a Hazard on an object with a collider", "none");
}

void Hazard::OnTriggerEnter(Collider& other) {
  if (fired_ || other.Object().tag != "Player") return;
  PlayerMovement* runner = PlayerMovement::instance(*this);
  const GameState* runState = GameStateOf(GetWorld());
  if (!runner || !runState || *runState != GameState::Playing) return;
  fired_ = true;
  RunReport::EndedBy(GetWorld(), cause);
  SoundBoard::Play(GetWorld(), SoundEvent::Hazard);
  ScreenFx::Shake(GetWorld());
  runner->Die();
}
