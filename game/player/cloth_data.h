#pragma once
#include "platform/scene/reflector.h"

// Fire rate, projectile speed and range with their bounds. The runner owns the one record;
// every projectile holds a pointer to it, so a change made by a gate reaches projectiles in
// flight at once.
struct ClothData {
  float moveSpeed = 10;  // projectile speed along +z, units per second
  float curSpeed = 2;    // fire rate, shots per second
  float minSpeed = 1;
  float maxSpeed = 10;
  float range = 10;      // flight distance before the projectile is returned
  float minRange = 5;
  float maxRange = 30;

  void Reflect(Reflector& r) {
    r("moveSpeed", moveSpeed, FieldBounds{0.1, 200});
    r("curSpeed", curSpeed, FieldBounds{0.1, 60});
    r("minSpeed", minSpeed, FieldBounds{0.1, 60});
    r("maxSpeed", maxSpeed, FieldBounds{0.1, 60});
    r("range", range, FieldBounds{0.1, 1000});
    r("minRange", minRange, FieldBounds{0.1, 1000});
    r("maxRange", maxRange, FieldBounds{0.1, 1000});
  }
};
