#include "game/player/troop_framing.h"

#include <cmath>

#include "game/player/player_movement.h"
#include "game/player/troop_member.h"
#include "platform/camera_rig/third_person_follow.h"
#include "platform/core/game_time.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"

void TroopFraming::Reflect(Reflector& r) {
  r("pull", pull, FieldBounds{0, 1});
  r("easeSeconds", easeSeconds, FieldBounds{0, 60});
  r("maxShift", maxShift, FieldBounds{0, 100});
  r("follow", follow);
  r("fitWidth", fitWidth, FieldBounds{0, 100});
  r("zoom", zoom, FieldBounds{0, 10});
}

void TroopFraming::OnStart() {
  if (follow) baseDistance_ = follow->cameraDistance;
  if (const PlayerMovement* runner = PlayerMovement::instance(*this)) Node().SetPosition(runner->Node().Position());
}

void TroopFraming::OnUpdate() {
  const PlayerMovement* runner = PlayerMovement::instance(*this);
  if (!runner) return;
  const Vec3 p = runner->Node().Position();
  // The troop's line is at -walkDisX whatever the runner's x (its slots say so).
  // Members a suitcase has taken in stay in the list but are no longer on the side platform.
  bool troop = false;
  for (const TroopMember* member : runner->followPlayers) troop = troop || (member && member->Object().ActiveInHierarchy());
  const float apart = std::fabs(-runner->walkDisX - p.x);
  float wanted = troop ? pull * (-runner->walkDisX - p.x) : 0.0f;
  wanted = std::fabs(wanted) > maxShift ? std::copysign(maxShift, wanted) : wanted;
  const float wantedBack = troop && apart > fitWidth ? zoom * (apart - fitWidth) : 0.0f;
  const float dt = TimeOf(GetWorld()).deltaTime;
  // 99% of the way in easeSeconds, whatever the frame rate.
  const float keep = easeSeconds > 0 ? std::pow(0.01f, dt / easeSeconds) : 0.0f;
  shift_ = wanted + (shift_ - wanted) * keep;
  back_ = wantedBack + (back_ - wantedBack) * keep;
  if (follow) follow->cameraDistance = baseDistance_ + back_;
  Node().SetPosition(Vec3(p.x + shift_, p.y, p.z));
}
