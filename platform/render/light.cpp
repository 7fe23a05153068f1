/*
 * Exposes the light's settings to reflection, checks the shadow distance for a level, and
 * registers the light with its world's RenderSystem while enabled.
 */
#include "platform/render/light.h"

#include <string>

#include "platform/render/render_system.h"
#include "platform/scene/level_check.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_systems.h"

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
  // Written as a negation so that NaN, which fails the comparison, is reported too.
  if (shadows && !(shadowDistance > 0))
    check.Problem("shadowDistance", "more than 0", std::to_string(shadowDistance));
}

void DirectionalLight::OnEnable() { GetOrAddSystem<RenderSystem>(GetWorld()).Add(this); }

void DirectionalLight::OnDisable() {
  // Looks the system up without adding one, so disabling a light does not create a RenderSystem.
  if (auto* rs = GetSystem<RenderSystem>(GetWorld())) rs->Remove(this);
}
