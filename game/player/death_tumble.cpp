#include "game/player/death_tumble.h"

#include <algorithm>
#include <cmath>

#include "game/flow/game_state.h"
#include "game/player/player_movement.h"
#include "platform/core/game_time.h"
#include "platform/scene/level_check.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"

namespace {
// Each part of the stand-in takes the local placement of the runner's part of its name, all
// the way down.
void CopyPose(const SceneNode& from, SceneNode& to) {
  for (SceneNode* part : to.Children())
    for (const SceneNode* source : from.Children())
      if (source->Object().name == part->Object().name) {
        part->SetLocalPosition(source->LocalPosition());
        part->SetLocalRotation(source->LocalRotation());
        part->SetLocalScale(source->LocalScale());
        CopyPose(*source, *part);
        break;
      }
}
}  // namespace

void DeathTumble::Reflect(Reflector& r) {
  r("standIn", standIn);
  r("duration", duration, FieldBounds{0.05, 10});
  r("fallAngle", fallAngle, FieldBounds{-180, 180});
  r("feetDrop", feetDrop, FieldBounds{0, 10});
  r("restLift", restLift, FieldBounds{0, 10});
  r("knockBack", knockBack, FieldBounds{-10, 10});
  r("hopHeight", hopHeight, FieldBounds{0, 10});
  r("spinAngle", spinAngle, FieldBounds{-360, 360});
}

void DeathTumble::CheckLevel(LevelCheck& check) const {
  if (!standIn) check.Problem("standIn", "an object to fall in the runner's place", "nothing");
}

void DeathTumble::OnStart() {
  if (standIn) standIn->SetActive(false);
  StartTask(WaitAndFall());
}

FrameTask DeathTumble::WaitAndFall() {
  // Tested once a frame, as the panel's own wait runs: the fall starts on the frame after the
  // death, where the runner stands still.
  co_await Until{[this] {
    const GameState* runState = GameStateOf(GetWorld());
    return runState && *runState == GameState::Failed;
  }};
  const PlayerMovement* runner = PlayerMovement::instance(*this);
  if (!runner || !standIn) co_return;
  const SceneNode& body = runner->Node();
  CopyPose(body, standIn->Node());
  co_await Fall(body.Position(), body.Rotation());
}

FrameTask DeathTumble::Fall(Vec3 start, Quat rotation) {
  SceneNode& node = standIn->Node();
  const Vec3 feet = start - Vec3(0, feetDrop, 0);
  const Vec3 right = rotation * Vec3(1, 0, 0);
  standIn->SetActive(true);
  float t = 0;
  for (;;) {
    const float u = std::min(t, 1.0f);
    // Toppling speeds up as it goes over (u squared), with a small rebound as it lands.
    const float land = 0.8f;
    float turn = u < land ? (u / land) * (u / land) : 1 - 0.06f * std::sin(math::kPi * (u - land) / (1 - land));
    const Quat tip = glm::angleAxis(fallAngle * turn * math::kDegToRad, right);
    const Quat spin = glm::angleAxis(spinAngle * u * math::kDegToRad, Vec3(0, 1, 0));
    const Vec3 hop(0, hopHeight * 4 * u * (1 - u), 0);
    const Vec3 back(0, 0, -knockBack * (1 - (1 - u) * (1 - u)));
    const Vec3 lift(0, restLift * turn, 0);
    node.SetPosition(feet + spin * tip * (start - feet) + hop + back + lift);
    node.SetRotation(spin * tip * rotation);
    if (t >= 1) co_return;
    co_await NextFrame{};
    t += TimeOf(GetWorld()).deltaTime / duration;
  }
}
