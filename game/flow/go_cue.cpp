/*
 * Checks each frame, while the run is in Playing, for a steering key or a sideways drag, then
 * plays the Go sound once and deactivates its own object.
 */
#include "game/flow/go_cue.h"

#include <cmath>

#include "game/flow/game_state.h"
#include "game/sound/sound_board.h"
#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"

void GoCue::Reflect(Reflector& r) { r("minDrag", minDrag, FieldBounds{0, 10000}); }

void GoCue::OnUpdate() {
  const GameState* runState = GameStateOf(GetWorld());
  if (!runState || *runState != GameState::Playing) return;
  const Input& input = EngineOf(GetWorld()).input;
  const bool key = input.GetAxis("Horizontal") != 0;
  // The touch count is tested first, so touch 0 is read only while a finger is down.
  const bool drag = input.TouchCount() > 0 && std::fabs(input.GetTouch(0).deltaPosition.x) >= minDrag;
  if (!key && !drag) return;
  SoundBoard::Play(GetWorld(), SoundEvent::Go);
  Object().SetActive(false);
}
