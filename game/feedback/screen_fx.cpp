/*
 * Runs the camera shake, the success bursts and the full-screen fade through static calls that
 * look up the level's instance. The fade spans two levels: FadeOut covers the screen, sets the
 * static coveredAtLoad_ and loads scene 0, and OnStart of the newly loaded level reads that flag
 * to choose between fading in and hiding the cover at once.
 */
#include "game/feedback/screen_fx.h"

#include <algorithm>

#include "platform/camera_rig/camera_brain.h"
#include "platform/core/easing_curve.h"
#include "platform/core/game_time.h"
#include "platform/particles/particle_emitter.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/ui/canvas_group.h"

bool ScreenFx::coveredAtLoad_ = false;

void ScreenFx::Reflect(Reflector& r) {
  r("brain", brain);
  r("shakeAngle", shakeAngle, FieldBounds{0, 45});
  r("shakeSeconds", shakeSeconds, FieldBounds{0, 10});
  r("successFX", successFX);
  r("burstDistance", burstDistance, FieldBounds{0, 1000});
  r("fade", fade);
  r("fadeSeconds", fadeSeconds, FieldBounds{0.01, 10});
  r("fadeCurve", fadeCurve);
}

void ScreenFx::OnCreate() { ClaimInstance(); }

void ScreenFx::OnStart() {
  if (!fade) return;
  if (!coveredAtLoad_) {
    fade->Object().SetActive(false);
    return;
  }
  // Cleared as soon as it is used, so a later load that did not come from a fade-out starts
  // uncovered.
  coveredAtLoad_ = false;
  StartTask(Fade(1, 0));
}

void ScreenFx::Shake(const World& world) {
  const ScreenFx* self = instance(world);
  if (self && self->brain) self->brain->Shake(self->shakeAngle, self->shakeSeconds);
}

void ScreenFx::Celebrate(const World& world) {
  ScreenFx* self = instance(world);
  if (!self) return;
  const SceneNode* eye = self->brain ? &self->brain->Node() : nullptr;
  for (ParticleEmitter* fx : self->successFX) {
    if (!fx) continue;
    // Without a camera brain the bursts play where the level placed them.
    if (eye) fx->Node().SetPosition(eye->Position() + eye->Forward() * self->burstDistance);
    fx->Object().SetActive(true);
    fx->Play();
  }
}

bool ScreenFx::FadeOutAndReload(const World& world) {
  ScreenFx* self = instance(world);
  if (!self || !self->fade) return false;
  // A repeated call during the fade starts no second one but still returns true, so the caller
  // does not reload on its own.
  if (!self->fadingOut_) self->StartTask(self->FadeOut());
  return true;
}

FrameTask ScreenFx::Fade(float from, float to) {
  SceneObject& cover = fade->Object();
  cover.SetActive(true);
  float t = 0;
  // The first step shows the start, the last one the end, each for a frame.
  for (;;) {
    fade->alpha = from + (to - from) * math::Clamp01(fadeCurve ? fadeCurve->Evaluate(t) : t);
    co_await EndOfFrame{};
    if (t >= 1) break;
    // With 0.35 seconds and frames of 0.1, t runs 0, 0.29, 0.57, 0.86 and is then capped at 1, so
    // the fade lands exactly on its end value.
    t = std::min(1.0f, t + TimeOf(GetWorld()).deltaTime / fadeSeconds);
  }
  if (to <= 0) cover.SetActive(false);
}

FrameTask ScreenFx::FadeOut() {
  fadingOut_ = true;
  co_await Fade(fade->alpha, 1);
  // Set before the load is requested, since the next level's OnStart reads it.
  coveredAtLoad_ = true;
  EngineOf(GetWorld()).LoadScene(0);
}
