#include <cmath>

#include "game/motion/transform_tweens.h"
#include "platform/core/game_time.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"

namespace {
// The waves start 0.02 s early so that the first wave number is at least 1.
constexpr float kHeadStart = 0.02f;

float GameTimeOf(const SceneObject& o) { return TimeOf(o.GetWorld()).time; }

// The state of a decaying wave train at elapsed seconds e: its wave number k (from 1; past
// maxCycles when done) and its sine.
struct Wave {
  float k;
  float s;
};
Wave WaveAt(float e, int maxCycles, float speed) {
  const float cycles = static_cast<float>(maxCycles);
  const float d = cycles / speed;
  return {std::ceil(e / d * cycles), std::sin(2 * math::kPi * math::Clamp01(e / d) * cycles)};
}
}  // namespace

FrameTask ExtensionMethod::Bounce(SceneNode* obj, int maxCycles, float speed, float height) {
  if (!obj) co_return;
  SceneObject& object = obj->Object();
  const float start = GameTimeOf(object) - kHeadStart;
  object.SetActive(true);
  const Vec3 orgScale = obj->LocalScale();
  for (;;) {
    co_await EndOfFrame{};
    const Wave w = WaveAt(GameTimeOf(object) - start, maxCycles, speed);
    if (w.k > static_cast<float>(maxCycles)) co_return;
    obj->SetLocalScale(orgScale + orgScale * (height / w.k * w.s));
  }
}

FrameTask ExtensionMethod::Shake(SceneNode* obj, int maxCycles, float speed, float maxAngle,
                                 Vec3 rotAxis) {
  if (!obj) co_return;
  const SceneObject& object = obj->Object();
  const float start = GameTimeOf(object) - kHeadStart;
  const Quat orgRot = obj->Rotation();
  for (;;) {
    co_await EndOfFrame{};
    const Wave w = WaveAt(GameTimeOf(object) - start, maxCycles, speed);
    if (w.k > static_cast<float>(maxCycles)) co_return;
    // orgRot x the shake: the node turns about its own axes.
    obj->SetRotation(orgRot * math::FromEuler(rotAxis * (maxAngle / w.k * w.s)));
  }
}

FrameTask ExtensionMethod::RotateAround(SceneNode* trans, Vec3 pivot, float speed, Vec3 axis,
                                        int cycles, SceneNode* cenObj) {
  if (!trans) co_return;
  // A turn is n frames of 360 / n degrees (speed is turns per second at 50 frames a second);
  // nearbyint rounds halves to even. A speed of 100 or more would round n to 0 and turn by
  // an infinite angle: one frame per turn is the fastest a frame count allows.
  float n = std::nearbyint(1.0f / (speed * 0.02f));
  if (n == 0) n = 1;
  const float step = 1.0f / n;
  const float angle = step * 360.0f;
  float v = 0;
  int cycle = 0;
  Vec3 centre(0, 0, 0);
  for (;;) {
    v += step;
    // The snap makes a turn last exactly n steps though the float sum may fall just short of 1.
    v = v > 1 - 0.5f * step ? 1.0f : math::Clamp01(v);
    if (cenObj && !cenObj->Object().IsDestroyed()) centre = cenObj->Position();
    trans->RotateAround(centre - pivot, axis, angle);
    co_await EndOfFrame{};
    if (v < 1) continue;
    v = 0;
    if (++cycle >= cycles) break;
  }
  trans->SetLocalPosition(Vec3(0, 0, 0));
  trans->SetLocalEulerAngles(Vec3(0, 0, 0));
}
