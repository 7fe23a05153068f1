#include "game/motion/core_tweens.h"

#include <cmath>
#include <cstdint>

#include "platform/core/easing_curve.h"
#include "platform/core/game_time.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/scene/world_objects.h"
#include "platform/ui/canvas_group.h"

namespace {
float DeltaTime(const SceneObject& o) { return TimeOf(o.GetWorld()).deltaTime; }

// A missing curve reads as the plain progress.
float Evaluate(const EasingCurve* curve, float t) { return curve ? curve->Evaluate(t) : t; }
}  // namespace

// Every loop below tests its condition after the wait, so the first pass always runs, inside
// the call that starts the task.

FrameTask ExtensionMethod::MoveObject(SceneNode* obj, Vec3 final, Quat finalRot, float speed,
                                      bool isActive, const EasingCurve* moveCurve, bool destroy) {
  if (!obj) co_return;
  SceneObject& object = obj->Object();
  const Vec3 initial = obj->Position();
  const Quat initRot = obj->Rotation();
  float lerp = 0;
  do {
    // Unclamped: the curve is read past 1 on the last step, then the end state snaps.
    lerp += DeltaTime(object) * speed;
    const float k = math::Clamp01(Evaluate(moveCurve, lerp));
    obj->SetPosition(initial + (final - initial) * k);
    obj->SetRotation(math::Slerp(initRot, finalRot, math::Clamp01(lerp)));
    co_await EndOfFrame{};
  } while (lerp < 1);
  obj->SetPosition(final);
  obj->SetRotation(finalRot);
  object.SetActive(isActive);
  if (destroy) Destroy(object.GetWorld(), object);
}

FrameTask ExtensionMethod::Swing(SceneNode* transform, Vec3 rotAxis, float maxAngle, float speed,
                                  const EasingCurve* animCurve) {
  if (!transform) co_return;
  SceneObject& object = transform->Object();
  object.SetActive(true);
  float lerpVal = 0;
  do {
    lerpVal = math::Clamp01(lerpVal + speed * DeltaTime(object));
    transform->SetLocalEulerAngles(rotAxis * maxAngle * Evaluate(animCurve, lerpVal));
    co_await EndOfFrame{};
  } while (lerpVal < 1);
}

FrameTask ExtensionMethod::BlewUpScale(SceneNode* obj, Vec3 orgScale, float inc, float speed) {
  if (!obj) co_return;
  const SceneObject& object = obj->Object();
  const Vec3 incScale = orgScale * inc;
  float lerp = 0;
  do {
    lerp = math::Clamp01(lerp + DeltaTime(object) * speed);
    if (object.IsDestroyed()) co_return;
    const float s = math::Clamp01(std::sin(lerp * math::kPi));
    obj->SetLocalScale(orgScale + incScale * s);
    co_await EndOfFrame{};
  } while (lerp < 1);
  if (object.IsDestroyed()) co_return;
  obj->SetLocalScale(orgScale);
}

FrameTask ExtensionMethod::OpenCanvasGroup(CanvasGroup* canvasGroup, float speed, bool visible,
                                           const EasingCurve* curve) {
  if (!canvasGroup) co_return;
  SceneObject& object = canvasGroup->Object();
  object.SetActive(true);
  float lerp = 0;
  do {
    lerp = math::Clamp01(lerp + speed * DeltaTime(object));
    canvasGroup->alpha = Evaluate(curve, lerp);
    co_await EndOfFrame{};
  } while (lerp < 1);
  // The alpha always runs the curve; visible decides only the flag at the end.
  object.SetActive(visible);
}
