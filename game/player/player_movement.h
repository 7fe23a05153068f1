#pragma once
#include <vector>

#include "game/player/cloth_data.h"
#include "platform/core/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/level_instance.h"
#include "platform/scene/reflector.h"

class ClothBullet;
class TroopMember;
class PipingStation;
class ParticleEmitter;

// The runner: runs along +z by itself, is steered sideways by touch drag and the keyboard,
// shoots pooled cloth projectiles at whatever lies ahead, and leads the troop of closets.
// One per level, reached through instance.
class PlayerMovement : public Behaviour, public LevelInstance<PlayerMovement> {
 public:
  COMPONENT_TYPE(PlayerMovement, Behaviour)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  // One step of the smoothed touch steering, in -1 .. 1. Every call advances the smoothing by
  // one step of this frame's delta time (the ironing controller calls it twice a frame).
  float GetTouchAxis();

  // Fire rate and range changes, clamped into their bounds (the runner's set-up and gates).
  void SetSpeed(float speedInc);
  void SetRange(float rangeInc);
  // Launches one projectile now, from the pool if it holds one.
  void ReleaseBullet();

  // The troop: a closet that has reached the side platform joins at the end; its collider
  // joins the troop's group (kTroopColliders), whose members are not tested against each other.
  void AddModel(TroopMember* girlMove);
  static constexpr uint32_t kTroopColliders = 1;
  // The slot of the troop member at index, beside the track, from the runner's position.
  Vec3 TroopSlot(int index) const;
  // Fails the run: the state at once, the failure panel 3 s later; the runner's body and
  // collider are switched off and one kill effect plays where it stood.
  void Die();
  // Does nothing.
  void Damage();

  // The hand-over to and from the ironing station (player_movement_ironing.cpp).
  FrameTask MoveToPiping(PipingStation* ironing, bool switchOn);

  // Authored.
  float horSpeed = 5;
  float verSpeed = 5;
  ClothData clothData;
  float walkDisX = 2;
  ParticleEmitter* starFX = nullptr;  // not read by the code
  float boundaryX = 2;
  float touchDeltaX = 20;             // pixels of travel in one frame for full deflection
  SceneNode* bulletContainer = nullptr;
  SceneObject* bulletObj = nullptr;   // the projectile template, carries a ClothBullet
  PhysicsLayers shootingLayer;
  float initialPlayerDis = 1;
  float playerDis = 1.5f;
  bool fakeDeath = false;             // not read by the code
  SceneNode* gunBodyTrans = nullptr;  // not read by the code
  // The objects below the runner that make up its body with the runner's own mesh renderer
  // (head, backpack, ...): hidden together at death and on the iron, shown again after the
  // iron. Empty: on the iron only the first child is hidden, at death only the own renderer.
  std::vector<SceneObject*> bodyParts;

  // Shared with the closets, the projectiles and the ironing station.
  std::vector<TroopMember*> followPlayers;       // the troop, in joining order
  std::vector<ClothBullet*> inactiveBullets;  // idle projectiles, oldest first
  float speedMul = 1;

  // The runner's own state (public for the other parts of this class and for tests).
  Vec3 pos{0, 0, 0};       // the authority on the runner's position while it moves itself
  TaskHandle shakeCo;      // the shake task of ShakeIt; nothing assigns it
  float touchAcc = 0;      // smoothed steering value
  float lastShoot = 0;     // seconds since level load at the last launch
  int bullColInd = 0;      // palette index of the last launch
  bool hit = false;        // while true the runner does not move
  bool ironControlled = false;

 private:
  void Move();
  void AutoShoot();
  ClothBullet* TakeBullet();
  // Writes every troop member's slot; called every frame in every state.
  void FollowPlayer();
  // Restarts the shake task held in shakeCo.
  void ShakeIt();
  // Shows or hides the whole body: the own mesh renderer and every object of bodyParts.
  void ShowBody(bool show);
};
