#include "game/player/troop_framing.h"

#include <cmath>

#include "game/player/player_movement.h"
#include "platform/core/game_time.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"

void TroopFraming::Reflect(Reflector& r) {
  r("pull", pull, FieldBounds{0, 1});
  r("easeSeconds", easeSeconds, FieldBounds{0, 60});
  r("maxShift", maxShift, FieldBounds{0, 100});
}

void TroopFraming::OnStart() {
  if (const PlayerMovement* runner = PlayerMovement::instance) Node().SetPosition(runner->Node().Position());
}

void TroopFraming::OnUpdate() {
  const PlayerMovement* runner = PlayerMovement::instance;
  if (!runner) return;
  const Vec3 p = runner->Node().Position();
  // The troop's line is at -walkDisX whatever the runner's x (its slots say so).
  float wanted = runner->followPlayers.empty() ? 0.0f : pull * (-runner->walkDisX - p.x);
  wanted = std::fabs(wanted) > maxShift ? std::copysign(maxShift, wanted) : wanted;
  const float dt = TimeOf(GetWorld()).deltaTime;
  // 99% of the way in easeSeconds, whatever the frame rate.
  const float keep = easeSeconds > 0 ? std::pow(0.01f, dt / easeSeconds) : 0.0f;
  shift_ = wanted + (shift_ - wanted) * keep;
  Node().SetPosition(Vec3(p.x + shift_, p.y, p.z));
}
