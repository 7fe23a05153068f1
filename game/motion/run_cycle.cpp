#include "game/motion/run_cycle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/game_time.h"
#include "platform/scene/reflector.h"
#include "platform/scene/scene_node.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"

namespace {
// Below this speed (units per second) the object counts as standing.
constexpr float kRunSpeed = 0.5f;
// How fast the stride fades in and out, per second.
constexpr float kEase = 8;
}  // namespace

void RunCycle::Reflect(Reflector& r) {
  r("swingA", swingA);
  r("swingB", swingB);
  r("swingAngle", swingAngle, FieldBounds{0, 90});
  r("strideLength", strideLength, FieldBounds{0.01, 100});  // divides
  r("bobHeight", bobHeight);
  r("bobNode", bobNode);
}

void RunCycle::OnEnable() { placed_ = false; }

void RunCycle::OnUpdate() {
  const float dt = TimeOf(GetWorld()).deltaTime;
  const Vec3 p = Node().Position();
  if (!placed_) {
    // A fresh activation (a clone, a pooled object back in play) may have jumped anywhere.
    placed_ = true;
    lastPos_ = p;
    if (bobNode) bobRestY_ = bobNode->LocalPosition().y;
    return;
  }
  Vec3 step = p - lastPos_;
  step.y = 0;
  lastPos_ = p;
  float distance = glm::length(step);
  if (distance > strideLength) distance = 0;  // a jump, not a stride
  const bool running = dt > 0 && distance / dt > kRunSpeed;
  amount_ += ((running ? 1.0f : 0.0f) - amount_) * std::min(1.0f, dt * kEase);
  phase_ = std::fmod(phase_ + distance / strideLength * 2 * std::numbers::pi_v<float>,
                     2 * std::numbers::pi_v<float>);
  Pose(swingAngle * amount_ * std::sin(phase_), bobHeight * amount_ * std::abs(std::sin(phase_)));
}

void RunCycle::Pose(float angle, float bob) {
  const Quat forward = math::AngleAxis(angle, Vec3(1, 0, 0));
  // The same turn the other way: cos is even and sin odd, so these are AngleAxis(-angle)'s bits.
  const Quat back(forward.w, -forward.x, -forward.y, -forward.z);
  for (SceneNode* limb : swingA)
    if (limb) limb->SetLocalRotation(forward);
  for (SceneNode* limb : swingB)
    if (limb) limb->SetLocalRotation(back);
  if (bobNode) {
    Vec3 lp = bobNode->LocalPosition();
    lp.y = bobRestY_ + bob;
    bobNode->SetLocalPosition(lp);
  }
}
