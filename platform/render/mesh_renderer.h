#pragma once
#include <memory>
#include <vector>

#include "platform/render/bounds.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

// Draws a mesh with a material. The material is shared until code asks for GetMaterial(); from
// then on the renderer has its own instance (asked again, the same one). A clone starts from
// whatever material its source showed and makes its own instance on its first write.
class MeshRenderer : public Component {
 public:
  COMPONENT_TYPE(MeshRenderer, Component)
  void Reflect(Reflector& r) override;

  Mesh* mesh = nullptr;
  bool enabled = true;
  bool castShadows = true;  // into the light's shadow, when the light has shadows on

  // The renderer's own instance, made on first use.
  Material& GetMaterial();
  // What is drawn: the instance if there is one, else the shared material.
  Material* SharedMaterial() const { return material_; }
  void SetSharedMaterial(Material* m);
  bool HasOwnMaterial() const { return own_ != nullptr; }

  Bounds LocalBounds() const;
  Bounds WorldBounds() const;

  void PrepareStorage() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  // Where the render system keeps this renderer in its list (-1: not in it), so that switching
  // pooled objects on and off costs no search.
  int renderIndex_ = -1;
  Material* material_ = nullptr;  // reflected: "material"
  std::unique_ptr<Material> own_;
  std::unique_ptr<Material> spare_;  // a spare copy's instance, made at load, taken on first use
  std::vector<std::unique_ptr<Material>> retired_;  // instances replaced by SetSharedMaterial
};
