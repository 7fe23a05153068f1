#include "platform/render/sprite_renderer.h"

#include "platform/render/render_system.h"
#include "platform/scene/world.h"

void SpriteRenderer::Reflect(Reflector& r) {
  r("sprite", sprite);
  r("color", color);
  r("size", size, FieldBounds{0, 1000});
  r("enabled", enabled);
}

void SpriteRenderer::OnEnable() { GetWorld().GetOrAddSystem<RenderSystem>().Add(this); }

void SpriteRenderer::OnDisable() {
  if (auto* rs = GetWorld().GetSystem<RenderSystem>()) rs->Remove(this);
}
