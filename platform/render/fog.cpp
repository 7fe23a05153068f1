/*
 * Exposes the fog's colours and fade band to reflection, checks the band, and keeps the fog
 * registered with the world's RenderSystem while enabled.
 */
#include "platform/render/fog.h"

#include <string>

#include "platform/render/render_system.h"
#include "platform/scene/level_check.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_systems.h"

void Fog::Reflect(Reflector& r) {
  r("horizon", horizon);
  r("zenith", zenith);
  r("start", start);
  r("end", end);
}

// The comparisons are negated so that a NaN is reported too.
void Fog::CheckLevel(LevelCheck& check) const {
  // The fade divides by the band's width.
  if (!(start >= 0) || !(end > start))
    check.Problem("end", "start >= 0 and end > start", std::to_string(start) + ", " + std::to_string(end));
}

void Fog::OnEnable() { GetOrAddSystem<RenderSystem>(GetWorld()).Add(this); }

void Fog::OnDisable() {
  if (auto* rs = GetSystem<RenderSystem>(GetWorld())) rs->Remove(this);
}
