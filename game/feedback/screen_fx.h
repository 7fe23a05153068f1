#pragma once
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/level_instance.h"

class CameraBrain;
class CanvasGroup;
class EasingCurve;
class ParticleEmitter;

// What the whole screen does at the run's big moments: the camera shakes when a hazard takes
// the runner, bursts (stars) go off in front of the camera with the success panel, and the
// screen fades out before the level reloads and back in after. One per level, reached through
// instance; every call does nothing without it.
class ScreenFx : public Behaviour, public LevelInstance<ScreenFx> {
 public:
  COMPONENT_TYPE(ScreenFx, Behaviour)
  void Reflect(Reflector& r) override;
  void OnCreate() override;
  void OnStart() override;

  static void Shake(const World& world);
  static void Celebrate(const World& world);
  // Fades out, then asks for the level again. False without a fade: the caller reloads.
  static bool FadeOutAndReload(const World& world);

  CameraBrain* brain = nullptr;
  float shakeAngle = 2.5f;  // degrees
  float shakeSeconds = 0.45f;
  std::vector<ParticleEmitter*> successFX;  // placed burstDistance in front of the camera
  float burstDistance = 6;
  CanvasGroup* fade = nullptr;  // a full-screen cover, inactive while the level plays
  float fadeSeconds = 0.35f;
  EasingCurve* fadeCurve = nullptr;  // easing of both fades' progress (0..1); linear without one

 private:
  // The cover's alpha runs from `from` to `to`; a fade-in ends with the cover hidden.
  FrameTask Fade(float from, float to);
  FrameTask FadeOut();
  bool fadingOut_ = false;
  // The level loaded after a fade-out starts covered and fades in; the first one does not.
  static bool coveredAtLoad_;
};
