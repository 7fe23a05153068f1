#include "game/motion/transform_tweens.h"

#include <cmath>

#include "platform/core/easing_curve.h"
#include "platform/core/game_time.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/ui/rect_transform.h"

namespace {
float DeltaTime(const SceneObject& o) { return TimeOf(o.GetWorld()).deltaTime; }

// A missing curve reads as the plain progress.
float Evaluate(const EasingCurve* curve, float t) { return curve ? curve->Evaluate(t) : t; }

// One axis of MoveObjectXYZ: the arc term uses the curve's raw value, the blend the clamped one.
float ArcAxis(float initial, float final, float height, float c) {
  const float target = final + std::sin(c * math::kPi) * height;
  return initial + (target - initial) * math::Clamp01(c);
}

// sin(t x -180 degrees): 0 at both ends, -1 at half time.
float PressWave(float t) { return std::sin(t * -180.0f * math::kDegToRad); }
}  // namespace

// Every loop below tests its condition after the wait, so the first pass always runs, inside
// the call that starts the task.

FrameTask ExtensionMethod::MoveObjectXYZ(SceneNode* obj, Vec3 final, Quat finalRot, float speed,
                                         bool isActive, const EasingCurve* moveCurveX,
                                         const EasingCurve* moveCurveY,
                                         const EasingCurve* moveCurveZ, Vec3 height) {
  if (!obj) co_return;
  SceneObject& object = obj->Object();
  const Vec3 initial = obj->Position();
  const Quat initRot = obj->Rotation();
  float t = 0;
  do {
    t += DeltaTime(object) * speed;  // not clamped: the curves are read past 1 on the last step
    obj->SetPosition(Vec3(ArcAxis(initial.x, final.x, height.x, Evaluate(moveCurveX, t)),
                          ArcAxis(initial.y, final.y, height.y, Evaluate(moveCurveY, t)),
                          ArcAxis(initial.z, final.z, height.z, Evaluate(moveCurveZ, t))));
    obj->SetRotation(math::Slerp(initRot, finalRot, math::Clamp01(t)));
    co_await EndOfFrame{};
  } while (t < 1);
  obj->SetPosition(final);
  obj->SetRotation(finalRot);
  object.SetActive(isActive);
}

FrameTask ExtensionMethod::Squeeze(SceneNode* trans, Vec3 originScale, Vec3 dir, float amp,
                                   float speed, int times) {
  if (!trans) co_return;
  SceneObject& object = trans->Object();
  object.SetActive(true);
  // The base is uniform: only the x of originScale counts.
  const float o = originScale.x;
  const float end = static_cast<float>(times);
  float v = 0;
  do {
    v = math::Clamp(v + speed * DeltaTime(object), 0.0f, end);
    const float s = std::sin(v * math::kPi) * amp;
    trans->SetLocalScale(Vec3(o) + dir * s);
    co_await EndOfFrame{};
  } while (v < end);
}

FrameTask ExtensionMethod::MoveAnchorPos(RectTransform* obj, Vec3 final, float speed, bool isActive,
                                         const EasingCurve* moveCurve) {
  if (!obj) co_return;
  SceneObject& object = obj->Object();
  const Vec2 initial = obj->anchoredPosition;
  const Vec2 target(final.x, final.y);
  object.SetActive(true);
  float t = 0;
  do {
    t += DeltaTime(object) * speed;
    obj->anchoredPosition = initial + (target - initial) * math::Clamp01(Evaluate(moveCurve, t));
    co_await EndOfFrame{};
  } while (t < 1);
  obj->anchoredPosition = target;
  object.SetActive(isActive);
}

FrameTask ExtensionMethod::PopObj(SceneNode* obj, const EasingCurve* popCurve, float speed,
                                  float startWaitTime, float endWaitTIme, bool isActive) {
  if (!obj) co_return;
  SceneObject& object = obj->Object();
  const Vec3 finalScale = obj->LocalScale();
  co_await Seconds{startWaitTime};
  object.SetActive(true);
  float t = 0;
  do {
    t += DeltaTime(object) * speed;
    // The curve's value is used as it comes, so it may overshoot.
    obj->SetLocalScale(finalScale * Evaluate(popCurve, t));
    co_await EndOfFrame{};
  } while (t < 1);
  co_await Seconds{endWaitTIme};
  object.SetActive(isActive);
  if (!isActive) obj->SetLocalScale(finalScale);
}

FrameTask ExtensionMethod::ButtonPressed(SceneNode* obj, float amplitude, float speed) {
  if (!obj) co_return;
  const SceneObject& object = obj->Object();
  const Vec3 init = obj->LocalPosition();
  float t = 0;
  do {
    const float dt = DeltaTime(object);
    t = math::Clamp01(t + dt * speed);
    const Vec3 target(init.x, init.y, init.z + amplitude * PressWave(t));
    // Follows the target from where the node is, at a limited pace.
    obj->SetLocalPosition(math::MoveTowards(obj->LocalPosition(), target, 5 * dt));
    co_await EndOfFrame{};
  } while (t < 1);
  obj->SetLocalPosition(init);
}

FrameTask ExtensionMethod::ButtonPressedWithDirection(SceneNode* obj, Vec3 orgLocalPos, Vec3 dir,
                                                      float amplitude, float speed) {
  if (!obj) co_return;
  const SceneObject& object = obj->Object();
  const Vec3 init = obj->LocalPosition();
  float t = 0;
  do {
    const float dt = DeltaTime(object);
    t = math::Clamp01(t + dt * speed);
    const Vec3 target = init + dir * (PressWave(t) * amplitude);
    // Measured from orgLocalPos, not from the current position: the node never stands more
    // than one step's pace away from it.
    obj->SetLocalPosition(math::MoveTowards(orgLocalPos, target, 5 * dt));
    co_await EndOfFrame{};
  } while (t < 1);
  obj->SetLocalPosition(init);
}
