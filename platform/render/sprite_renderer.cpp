/*
 * Exposes the sprite's fields to reflection and joins or leaves the render system's list. OnEnable
 * creates that system if needed; OnDisable only looks it up, and does nothing without it.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/render/render_system.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_systems.h"

void SpriteRenderer::Reflect(Reflector& r) {
  r("sprite", sprite);
  r("color", color);
  r("size", size, FieldBounds{0, 1000});
  r("enabled", enabled);
}

void SpriteRenderer::OnEnable() { GetOrAddSystem<RenderSystem>(GetWorld()).Add(this); }

void SpriteRenderer::OnDisable() {
  if (auto* rs = GetSystem<RenderSystem>(GetWorld())) rs->Remove(this);
}
