/*
 * Turns a wardrobe's two door hinges from the closet's fill state. OnStart finds the Closet on the
 * same object and sets the doors ajar; OnUpdate then waits for the last garment, advances a timer
 * and hands each eased angle to Place, until done_ ends the work.
 */
#include "game/closets/closet_doors.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/closets/closet.h"
#include "platform/core/game_time.h"
#include "platform/scene/level_check.h"
#include "platform/scene/reflector.h"
#include "platform/scene/scene_node.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"

void ClosetDoors::Reflect(Reflector& r) {
  r("leftHinge", leftHinge);
  r("rightHinge", rightHinge);
  r("restAngle", restAngle, FieldBounds{-360, 360});
  r("openAngle", openAngle, FieldBounds{-360, 360});
  r("openTime", openTime, FieldBounds{0.01, 10});  // divides
}

void ClosetDoors::CheckLevel(LevelCheck& check) const {
  if (!Object().GetComponent<Closet>()) check.Problem("ClosetDoors", "a Closet on the same object", "none");
}

void ClosetDoors::OnStart() {
  closet_ = Object().GetComponent<Closet>();
  Place(restAngle);
}

void ClosetDoors::OnUpdate() {
  if (done_ || !closet_) return;
  if (openT_ < 0) {
    // An empty list also reports no garment available, so without the first test the doors would
    // open before the closet has made its garments.
    if (closet_->dress.empty() || closet_->IsDressAvailable()) return;
    openT_ = 0;
  }
  openT_ += TimeOf(GetWorld()).deltaTime;
  const float k = std::min(1.0f, openT_ / openTime);
  // Ease out with a small overshoot that settles at k = 1.
  const float eased = 1 - std::pow(1 - k, 3.0f) + 0.12f * std::sin(std::numbers::pi_v<float> * k);
  // With 60 at rest and 150 open, k = 0.7 gives eased 1.07 and an angle of about 156, before
  // settling at 150.
  Place(restAngle + (openAngle - restAngle) * eased);
  done_ = k >= 1;
}

void ClosetDoors::Place(float angle) {
  if (leftHinge) leftHinge->SetLocalEulerAngles(Vec3(0, angle, 0));
  if (rightHinge) rightHinge->SetLocalEulerAngles(Vec3(0, 180 - angle, 0));
}
