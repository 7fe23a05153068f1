#include "platform/render/light.h"

#include <string>

#include "platform/render/render_system.h"
#include "platform/scene/level_check.h"
#include "platform/scene/world.h"

void DirectionalLight::Reflect(Reflector& r) {
  r("color", color);
  r("intensity", intensity, FieldBounds{0, 10});
  r("ambient", ambient);
  r("groundAmbient", groundAmbient);
  r("shadows", shadows);
  r("shadowStrength", shadowStrength);
  r("shadowDistance", shadowDistance);
}

void DirectionalLight::CheckLevel(LevelCheck& check) const {
  if (shadows && !(shadowDistance > 0))
    check.Problem("shadowDistance", "more than 0", std::to_string(shadowDistance));
}

void DirectionalLight::OnEnable() { GetWorld().GetOrAddSystem<RenderSystem>().Add(this); }

void DirectionalLight::OnDisable() {
  if (auto* rs = GetWorld().GetSystem<RenderSystem>()) rs->Remove(this);
}
