#pragma once
#include "platform/core/math.h"
#include "platform/render/sprite.h"
#include "platform/scene/component.h"

// A textured quad in the scene facing its node's -z (like a plane seen from the front).
class SpriteRenderer : public Component {
 public:
  COMPONENT_TYPE(SpriteRenderer, Component)
  void Reflect(Reflector& r) override;

  Sprite* sprite = nullptr;
  Rgba color{1, 1, 1, 1};
  Vec2 size{1, 1};
  bool enabled = true;

  void OnEnable() override;
  void OnDisable() override;
};
