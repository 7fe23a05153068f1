#pragma once
#include "game/player/piping_station.h"
#include "platform/core/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/reflector.h"

class Camera;
class IroningDress;
class MeshRenderer;
class ParticleEmitter;
class SpriteRenderer;

// The ironing mini-game; its node is the iron. Once started it travels along its parent's +z,
// carrying the runner, steered sideways and turned a little toward the steering. Wherever it
// passes over a garment a brush sprite is moved over a paint plane that a paint camera renders
// into a render target without clearing its colour, so the brush's stamps accumulate into a
// trail; the garment's material shows that target live while it is selected and a read-back of
// it afterwards.
class IroningController : public Behaviour, public PipingStation {
 public:
  COMPONENT_TYPE(IroningController, Behaviour)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;

  void PrepareStorage() override;
  void OnStart() override;
  void OnUpdate() override;

  // The runner has arrived on the iron: it starts moving and heating.
  void MoveStarted() override;
  void MoveEnded() override { moveStarted = false; }
  SceneNode& StationNode() const override { return Node(); }

  // Authored.
  PhysicsLayers ironingDressLayer;
  SceneNode* brush = nullptr;  // its parent space is the paint plane: x, y in -1..1 cover the target
  MeshRenderer* paintBG = nullptr;
  Camera* paintCam = nullptr;
  float horSpeed = 3;
  float verSpeed = 3;
  float boundaryX = 2;
  ParticleEmitter* heatFX = nullptr;
  float ironRot = 10;
  float rotSpeed = 90;

  // Set by MoveStarted, cleared by the station's exit.
  bool moveStarted = false;

  // Per-iron state (public for tests).
  IroningDress* selCloth = nullptr;
  Vec3 paintPt{0, 0, 0};
  Vec3 pos{0, 0, 0};
  float brushSizeY = 0;
  float ironBoxSizeZ = 0;
  float heatEmission = 0;
  float rotZ = 0;

 private:
  void Move();
  // Probes i = -1, 0, +1 (back, centre, front) and paints where the first one hits.
  void Probe();
  FrameTask SelectCloth(IroningDress* ironingDress);
  void SwitchOnBrush(bool switchOn);
  float SteeringInput();
};
