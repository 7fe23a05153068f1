/*
 * Gives a garment its own material at creation and a read-back texture made on demand, which the
 * iron fills when it lets the garment go.
 */
#include "game/ironing/ironing_dress.h"

#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

void IroningDress::CheckLevel(LevelCheck& check) const {
  if (!Object().GetComponent<MeshRenderer>())
    check.Problem("dressMat", "a MeshRenderer on the garment's object to take the material from", "none");
}

void IroningDress::OnCreate() {
  // Asking for the renderer's material makes the per-object copy.
  if (auto* renderer = Object().GetComponent<MeshRenderer>()) dressMat = &renderer->GetMaterial();
}

Texture& IroningDress::ReadBackTexture() {
  // No size is set here: IroningController::PrepareStorage calls this early and resizes the
  // result.
  if (!readBack_) readBack_ = GetWorld().MakeAsset<Texture>();
  return *readBack_;
}
