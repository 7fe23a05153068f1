#include "platform/render/mesh_renderer.h"

#include "platform/render/render_system.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_systems.h"

void MeshRenderer::Reflect(Reflector& r) {
  r("mesh", mesh);
  r("material", material_);
  r("enabled", enabled);
  r("castShadows", castShadows);
}

Material& MeshRenderer::GetMaterial() {
  if (own_) return *own_;
  // A clone copied its source's material pointer, which may be the source's own instance: the
  // copy starts from what the source showed but never writes through to it.
  if (spare_) {
    own_ = std::move(spare_);
    // Into the room made at load.
    if (material_) *own_ = *material_;
    else *own_ = Material{};
  } else {
    own_ = material_ ? std::make_unique<Material>(*material_) : std::make_unique<Material>();
  }
  material_ = own_.get();
  return *own_;
}

void MeshRenderer::PrepareStorage() {
  // Room for the properties a game sets on its own instance (a flash, a second texture).
  constexpr size_t kPropertyRoom = 4;
  spare_ = material_ ? std::make_unique<Material>(*material_) : std::make_unique<Material>();
  spare_->ReserveProperties(kPropertyRoom);
}

void MeshRenderer::SetSharedMaterial(Material* m) {
  if (own_) {
    // Others may still hold the old instance (a running flash, a clone that copied the
    // pointer); it stays alive with the renderer.
    retired_.push_back(std::move(own_));
  }
  material_ = m;
}

Bounds MeshRenderer::LocalBounds() const { return mesh ? mesh->LocalBounds() : Bounds{}; }

Bounds MeshRenderer::WorldBounds() const {
  return LocalBounds().Transformed(Node().LocalToWorld());
}

void MeshRenderer::OnEnable() { GetOrAddSystem<RenderSystem>(GetWorld()).Add(this); }

void MeshRenderer::OnDisable() {
  if (auto* rs = GetSystem<RenderSystem>(GetWorld())) rs->Remove(this);
}
