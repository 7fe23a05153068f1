/*
 * Rocks a node about an axis once it has a child, with held_ as both flag and clock: negative
 * while waiting, then seconds summed from deltaTime.
 */
#include "game/motion/sway.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/game_time.h"
#include "platform/scene/level_check.h"
#include "platform/scene/reflector.h"
#include "platform/scene/scene_node.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"

void Sway::Reflect(Reflector& r) {
  r("axis", axis);
  r("angle", angle, FieldBounds{0, 45});
  r("period", period, FieldBounds{0.05, 60});  // divides
  r("startDelay", startDelay, FieldBounds{0, 60});
}

void Sway::CheckLevel(LevelCheck& check) const {
  if (glm::length(axis) < 1e-4f) check.Problem("axis", "a direction", "[0, 0, 0]");
}

void Sway::OnUpdate() {
  if (held_ < 0) {
    // Tested only while waiting, so the sway goes on if the child later leaves.
    if (Node().ChildCount() == 0) return;
    held_ = 0;
    const Vec3 p = Node().Position();
    phase_ = p.x * 1.7f + p.y * 2.3f + p.z * 0.9f;
    return;
  }
  held_ += TimeOf(GetWorld()).deltaTime;
  // Until then the arrival's own swing owns the rotation.
  const float t = held_ - startDelay;
  if (t < 0) return;
  const float fade = std::min(1.0f, t / period);
  // At t = 0 fade is 0, so any phase_ starts from no rotation; with period 2.2, t = 1.1 allows
  // half of angle.
  const float a = angle * fade * std::sin(2 * std::numbers::pi_v<float> * t / period + phase_);
  Node().SetLocalRotation(math::AngleAxis(a, axis));
}
