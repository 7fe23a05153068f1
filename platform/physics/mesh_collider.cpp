/*
 * Reflects the mesh after the base collider's fields and reports a null one.
 */
#include "platform/physics/mesh_collider.h"

#include "platform/render/mesh.h"

void MeshCollider::Reflect(Reflector& r) {
  Collider::Reflect(r);
  r("mesh", mesh);
}

void MeshCollider::CheckLevel(LevelCheck& check) const {
  if (!mesh) check.Problem("mesh", "a mesh asset", "nothing");
}
