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
    r("moveSpeed", moveSpeed);
    r("curSpeed", curSpeed);
    r("minSpeed", minSpeed);
    r("maxSpeed", maxSpeed);
    r("range", range);
    r("minRange", minRange);
    r("maxRange", maxRange);
  }
};
