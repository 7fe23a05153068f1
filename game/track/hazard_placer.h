#pragma once
#include "platform/core/math.h"
#include "platform/scene/behaviour.h"

// Puts its hazard somewhere within authored limits, drawn from the level's random source at
// load, so that a seed changes where the hazards stand and no line learnt on one run wins
// every run. x is drawn in [minX, maxX]; with `mirror` the hazard lands on either side of the
// track with even odds (x or -x); z is drawn within zRange of the authored z. The draws happen
// at creation, in creation order (x, side, z), so a seed replays the same track.
class HazardPlacer : public Behaviour {
 public:
  COMPONENT_TYPE(HazardPlacer, Behaviour)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  void OnCreate() override;

  // Where the level file put the hazard (before the draw, once it has happened).
  Vec3 Authored() const;
  // The ranges the draw picks the hazard's centre from; the mirrored x range is [-maxX, -minX].
  float MinZ() const { return Authored().z - zRange; }
  float MaxZ() const { return Authored().z + zRange; }

  // Authored.
  float minX = 0;
  float maxX = 0;
  bool mirror = false;
  float zRange = 0;

 private:
  Vec3 authored_{0, 0, 0};
  bool created_ = false;
};
