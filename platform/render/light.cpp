#include "platform/render/light.h"

void DirectionalLight::Reflect(Reflector& r) {
  r("color", color);
  r("intensity", intensity, FieldBounds{0, 10});
  r("ambient", ambient);
}

#include "platform/render/render_system.h"
#include "platform/scene/world.h"

void DirectionalLight::OnEnable() { GetWorld().GetOrAddSystem<RenderSystem>().Add(this); }

void DirectionalLight::OnDisable() {
  if (auto* rs = GetWorld().GetSystem<RenderSystem>()) rs->Remove(this);
}
