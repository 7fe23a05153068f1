#pragma once
#include "game/player/cloth_data.h"
#include "platform/core/math.h"
#include "platform/scene/behaviour.h"

// One cloth projectile: flies along +z, spins about its own up axis, and goes back to the
// runner's pool when it has flown farther than the range or when something catches it.
class ClothBullet : public Behaviour {
 public:
  COMPONENT_TYPE(ClothBullet, Behaviour)
  void Reflect(Reflector& r) override { r("rotSpeed", rotSpeed, FieldBounds{-3600, 3600}); }

  void OnUpdate() override;

  // Colours the projectile with palette entry colInd and places it at startPos for launch.
  void SetStartPos(Vec3 startPos, int colInd);
  // Back to the runner's pool (appended at the end) and inactive. switchOff changes nothing.
  void Deactivate(bool switchOff);

  float rotSpeed = 360;  // degrees per second

  // The runner's record, set once when the projectile is cloned.
  ClothData* clothData = nullptr;
  // The launch colour; a closet that catches the projectile fills its garment with it.
  Rgba bulletCol;

 private:
  Vec3 startPos{0, 0, 0};
};
