#include "platform/render/fog.h"

#include <string>

#include "platform/render/render_system.h"
#include "platform/scene/level_check.h"
#include "platform/scene/world.h"

void Fog::Reflect(Reflector& r) {
  r("horizon", horizon);
  r("zenith", zenith);
  r("start", start);
  r("end", end);
}

void Fog::CheckLevel(LevelCheck& check) const {
  // The fade divides by the band's width.
  if (!(start >= 0) || !(end > start))
    check.Problem("end", "start >= 0 and end > start", std::to_string(start) + ", " + std::to_string(end));
}

void Fog::OnEnable() { GetWorld().GetOrAddSystem<RenderSystem>().Add(this); }

void Fog::OnDisable() {
  if (auto* rs = GetWorld().GetSystem<RenderSystem>()) rs->Remove(this);
}
