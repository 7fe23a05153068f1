/*
 * Derives a vertical speed from the node's change in world height between updates and turns it
 * into a stretch. A sudden end to a fall starts a timer, whose damped sine multiplies that stretch
 * until squashTime has passed.
 */
#include "game/motion/squash_hop.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/game_time.h"
#include "platform/scene/reflector.h"
#include "platform/scene/scene_node.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"

void SquashHop::Reflect(Reflector& r) {
  r("stretchPerSpeed", stretchPerSpeed, FieldBounds{0, 1});
  r("maxStretch", maxStretch, FieldBounds{0, 2});
  r("landSquash", landSquash, FieldBounds{0, 0.9});
  r("squashTime", squashTime, FieldBounds{0.01, 10});  // divides
  r("landingSpeed", landingSpeed);
}

void SquashHop::OnEnable() { placed_ = false; }

void SquashHop::OnUpdate() {
  const float dt = TimeOf(GetWorld()).deltaTime;
  const float y = Node().Position().y;
  if (!hasRest_) {
    // Taken once only: a later activation could find the node still squashed and keep that as its
    // rest scale.
    hasRest_ = true;
    restScale_ = Node().LocalScale();
  }
  // A frame without elapsed time also resets here, which keeps dt from dividing by zero below.
  if (!placed_ || dt <= 0) {
    // A fresh activation may have jumped: no speed until the next frame.
    placed_ = true;
    lastY_ = y;
    lastVy_ = 0;
    squashT_ = -1;
    stretch_ = 1;
    Node().SetLocalScale(restScale_);
    return;
  }
  const float vy = (y - lastY_) / dt;
  // With landingSpeed 1.5, a fall faster than 1.5 followed by a frame falling slower than 0.375,
  // or rising, starts the squash.
  if (lastVy_ < -landingSpeed && vy > -landingSpeed * 0.25f) squashT_ = 0;
  lastY_ = y;
  lastVy_ = vy;
  float s = 1 + std::min(maxStretch, std::abs(vy) * stretchPerSpeed);
  if (squashT_ >= 0) {
    const float k = squashT_ / squashTime;
    squashT_ += dt;
    if (k >= 1) squashT_ = -1;
    // Down fast, then a small overshoot on the way back.
    else s *= 1 - landSquash * std::sin(std::numbers::pi_v<float> * 1.3f * k) * (1 - k);
  }
  if (s == stretch_) return;
  stretch_ = s;
  const float side = 1 / std::sqrt(s);
  Node().SetLocalScale(Vec3(restScale_.x * side, restScale_.y * s, restScale_.z * side));
}
