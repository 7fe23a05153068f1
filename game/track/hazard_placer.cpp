/*
 * Moves a hazard to a random spot at creation and checks its authored ranges. OnCreate saves the
 * authored position before moving the node, so Authored answers the same before and after.
 */
#include "game/track/hazard_placer.h"

#include <cstdio>
#include <string>

#include "game/player/hazard.h"
#include "platform/core/random.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"

namespace {
std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}
}  // namespace

void HazardPlacer::Reflect(Reflector& r) {
  r("minX", minX, FieldBounds{-1000, 1000});
  r("maxX", maxX, FieldBounds{-1000, 1000});
  r("mirror", mirror);
  r("zRange", zRange, FieldBounds{0, 1000});
}

void HazardPlacer::CheckLevel(LevelCheck& check) const {
  if (!Object().GetComponent<Hazard>()) check.Problem("", "a HazardPlacer on an object with a Hazard", "none");
  if (minX > maxX)
    check.Problem("maxX", "at least minX (" + Number(minX) + ")", Number(maxX));
  // With minX -1 and maxX 3 the mirrored range -3..1 would overlap at -1..1, putting hazards there
  // twice as often.
  if (mirror && minX < 0)
    check.Problem("minX", "0 or more with mirror (the mirrored range is -maxX..-minX)", Number(minX));
}

Vec3 HazardPlacer::Authored() const { return created_ ? authored_ : Node().Position(); }

void HazardPlacer::OnCreate() {
  authored_ = Node().Position();
  created_ = true;
  Random& rng = RngOf(GetWorld());
  Vec3 p = authored_;
  p.x = rng.Range(minX, maxX);
  // The side is drawn only with mirror on, so switching it shifts later draws from the shared
  // source.
  if (mirror && rng.Value() < 0.5f) p.x = -p.x;
  if (zRange > 0) p.z += rng.Range(-zRange, zRange);
  Node().SetPosition(p);
}
