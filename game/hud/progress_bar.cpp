#include "game/hud/progress_bar.h"

#include <cmath>

#include "game/flow/game_state.h"
#include "game/player/player_movement.h"
#include "game/racks/end_area.h"
#include "platform/core/math.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"

namespace {
// Changes smaller than this do not show on a bar a screen wide.
constexpr float kStep = 0.001f;
}  // namespace

void ProgressBar::Reflect(Reflector& r) { r("fill", fill); }

void ProgressBar::CheckLevel(LevelCheck& check) const {
  if (!fill) check.Problem("fill", "the Image that shows the progress", "nothing");
}

void ProgressBar::OnStart() {
  if (const PlayerMovement* runner = PlayerMovement::instance(*this)) startZ_ = runner->Node().Position().z;
}

void ProgressBar::OnUpdate() {
  const GameState* runState = GameStateOf(GetWorld());
  const PlayerMovement* runner = PlayerMovement::instance(*this);
  if (!fill || !runner || (runState && *runState != GameState::Playing)) {
    Object().SetActive(false);
    return;
  }
  // Measured at the first frame, once every spawner has made its set-up placements.
  if (!measured_) {
    measured_ = true;
    const EndArea* end = EndArea::instance(*this);
    endZ_ = end ? end->FinalEndPlayerPos() : startZ_;
  }
  const float length = endZ_ - startZ_;
  const float done = length > 0 ? math::Clamp01((runner->Node().Position().z - startZ_) / length) : 0.0f;
  if (std::fabs(done - shown_) < kStep) return;
  shown_ = done;
  fill->fillAmount = done;
}
