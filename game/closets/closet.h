#pragma once
#include <vector>

#include "game/player/troop_member.h"
#include "platform/core/math.h"

class ClothBullet;
class Collider;
class Dress;
class EasingCurve;

// A wardrobe on the track with seven hidden garments on a row of hangers. Each projectile that
// enters it fills the next garment with the projectile's colour; the seventh fill, or the
// runner touching it, sends it hopping onto the side platform, where it joins the runner's
// troop and runs along at its own speed in the lane the runner gives it.
class Closet : public TroopMember {
 public:
  COMPONENT_TYPE(Closet, TroopMember)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  void PrepareStorage() override { dress.reserve(kHangerCount); }
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerEnter(Collider& other) override;

  // Fills the next garment with the projectile's colour; the last one sends the closet off.
  void Fill(ClothBullet& clothBullet);
  bool IsDressAvailable() const { return curDressInd < static_cast<int>(dress.size()); }

  // An arc move: each axis runs its own curve toward final, lifted by sin(curve x pi) x height.
  // With endObj given (and not destroyed) final follows it, plus offset. Unrelated to the
  // motion library's move of the same name.
  static FrameTask MoveObjectXYZ(SceneNode* obj, Vec3 final, float speed,
                                 const EasingCurve* moveCurveX, const EasingCurve* moveCurveY,
                                 const EasingCurve* moveCurveZ, Vec3 height, Vec3 offset,
                                 SceneNode* endObj);
  // Moves the closet onto a rack position, out of the troop, collider off.
  void MoveToRack(Vec3 rackPos);
  // Into a portal (ends deactivated) or out of one (ends released, not in the troop).
  FrameTask MoveToPortal(bool moveIn, Vec3 reachPt);

  // Authored.
  float boundaryX = 2;
  float moveSpeed = 1;
  float sideTrackSpeed = 5;
  SceneObject* dressHanger = nullptr;
  bool isMoveable = false;
  bool isMoveZ = false;
  float maxZMove = 0;
  float moveSpeedZ = 0;
  int dir = 1;

  // Shared with the runner and the suitcases (and tarPos, the troop slot the runner gives).
  std::vector<Dress*> dress;  // the garments, in hanger order

  // Runtime state, public for tests.
  int curDressInd = 0;
  bool released = false;
  Vec3 pos{0, 0, 0};
  bool shooted = false;
  float startMoveZ = 0;

 private:
  static constexpr int kHangerCount = 7;

  void AddDress(SceneNode& transform);
  void GoToSidePlat();
  FrameTask MoveSideWays();
  void SetColliderEnabled(bool switchOn);

  Dress* availDress_ = nullptr;
};
