#pragma once
#include "platform/core/math.h"
#include "platform/scene/behaviour.h"

class SceneObject;

// The runner's fall when the run fails. The runner itself goes as its death has it (hidden at
// once, the kill effect where it stood); in its place a stand-in of its body, authored like
// it, takes its pose (the stand-in's parts copy the local placement of the runner's parts of
// the same name, so it falls mid-stride) and topples over its feet, knocked back with a little
// hop, then lies still. It falls well inside the wait before the failure panel. The stand-in
// has no collider and touches nothing in the run.
class DeathTumble : public Behaviour {
 public:
  COMPONENT_TYPE(DeathTumble, Behaviour)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  void OnStart() override;

  SceneObject* standIn = nullptr;  // inactive until the fall
  float duration = 0.8f;           // seconds of the fall
  float fallAngle = -88;           // degrees about the runner's x axis (negative: backwards)
  float feetDrop = 0.8f;           // from the runner's origin down to its feet, which it turns about
  float restLift = 0.2f;           // how far the lying body stays above the turned origin
  float knockBack = 1.0f;          // units back along -z over the fall
  float hopHeight = 0.35f;         // peak of the hop at the hit
  float spinAngle = 20;            // degrees of turn about y over the fall

 private:
  FrameTask WaitAndFall();
  FrameTask Fall(Vec3 start, Quat rotation);
};
