/*
 * Tweens that turn or scale a node over several frames: each activates the node's object, then
 * moves a 0..1 progress on by speed times the frame time and writes the pose until the progress
 * reaches 1.
 */
#include "game/flow/game_manager.h"

#include "platform/core/easing_curve.h"
#include "platform/core/game_time.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"

namespace {
float Evaluate(const EasingCurve* curve, float t) { return curve ? curve->Evaluate(t) : t; }
}  // namespace

FrameTask GameManager::Swing(SceneNode* transform, Vec3 rotAxis, float maxAngle, float speed,
                             const EasingCurve* animCurve) {
  if (!transform) co_return;
  SceneObject& object = transform->Object();
  object.SetActive(true);
  float lerpVal = 0;
  do {
    // Speed is progress per second and must be above 0 for the loop to end: at speed 4, frames of
    // 0.1 s give 0.4, 0.8, 1.
    lerpVal = math::Clamp01(lerpVal + speed * TimeOf(object.GetWorld()).deltaTime);
    // Absolute angles: any other local rotation of the node is replaced during the swing.
    transform->SetLocalEulerAngles(rotAxis * maxAngle * Evaluate(animCurve, lerpVal));
    co_await EndOfFrame{};
  } while (lerpVal < 1);
}

FrameTask GameManager::BlowUp(SceneNode* transform, float maxScale, float speed,
                              const EasingCurve* animCurve, float endWaitDur) {
  if (!transform) co_return;
  SceneObject& object = transform->Object();
  object.SetActive(true);
  const Vec3 orgScale = transform->LocalScale();
  float lerpVal = 0;
  do {
    lerpVal = math::Clamp01(lerpVal + speed * TimeOf(object.GetWorld()).deltaTime);
    // An original scale of 2 with maxScale 1.5 and a curve value of 0.5 gives 1.5.
    transform->SetLocalScale(orgScale * maxScale * Evaluate(animCurve, lerpVal));
    co_await EndOfFrame{};
  } while (lerpVal < 1);
  // The scale is not restored.
  co_await Seconds{endWaitDur};
}
