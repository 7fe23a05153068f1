/*
 * Holds the game manager's two node animations, both frame tasks that the caller has to start.
 * Swing hands over to the motion library, while BlowUp runs its own loop here.
 */
#include "game/flow/game_manager.h"

#include "game/motion/core_tweens.h"
#include "platform/core/easing_curve.h"
#include "platform/core/game_time.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"

namespace {
// Without a curve, progress is linear.
float Evaluate(const EasingCurve* curve, float t) { return curve ? curve->Evaluate(t) : t; }
}  // namespace

// The motion library's swing, which the garments below this floor start themselves.
FrameTask GameManager::Swing(SceneNode* transform, Vec3 rotAxis, float maxAngle, float speed,
                             const EasingCurve* animCurve) {
  return ExtensionMethod::Swing(transform, rotAxis, maxAngle, speed, animCurve);
}

FrameTask GameManager::BlowUp(SceneNode* transform, float maxScale, float speed,
                              const EasingCurve* animCurve, float endWaitDur) {
  if (!transform) co_return;
  SceneObject& object = transform->Object();
  object.SetActive(true);
  // Read once at the start, so a second BlowUp on the same node builds on the size the first one
  // left.
  const Vec3 orgScale = transform->LocalScale();
  float lerpVal = 0;
  do {
    // speed is progress per second: 2 finishes in half a second, and 0 would never finish.
    lerpVal = math::Clamp01(lerpVal + speed * TimeOf(object.GetWorld()).deltaTime);
    transform->SetLocalScale(orgScale * maxScale * Evaluate(animCurve, lerpVal));
    co_await EndOfFrame{};
  } while (lerpVal < 1);
  // The scale is not restored.
  co_await Seconds{endWaitDur};
}
