/*
 * Moves a collider in and out of the physics world as its hooks run and its own switch changes.
 * Both routes go through Join and Leave, where proxy_, negative while outside, keeps a repeated
 * call from adding or removing it twice.
 */
#include "platform/physics/collider.h"

#include "platform/physics/physics_world.h"
#include "platform/render/gizmos.h"
#include "platform/scene/scene_object.h"
#include "platform/render/mesh.h"
#include "platform/scene/scene_object.h"

void Collider::Reflect(Reflector& r) {
  r("isTrigger", isTrigger.Raw());
  r("enabled", enabled_);
  // A visitor may have written any field: the physics takes a fresh look.
  FieldsWritten();
}

void Collider::FieldsWritten() {
  if (proxy_ >= 0) PhysicsOf(GetWorld()).FieldsWritten(*this);
}

void Collider::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (on) Join();
  else Leave();
}

void Collider::OnEnable() {
  hooked_ = true;
  Join();
}

void Collider::OnDisable() {
  hooked_ = false;
  Leave();
}

// Both conditions must hold: a collider switched on before OnEnable has run joins only when it
// does.
void Collider::Join() {
  if (hooked_ && enabled_ && proxy_ < 0) PhysicsOf(GetWorld()).Add(*this);
}

void Collider::Leave() {
  if (proxy_ >= 0) PhysicsOf(GetWorld()).Remove(*this);
}

void Collider::OnDrawGizmos(Gizmos& g) {
  if (!isTrigger || !enabled_ || proxy_ < 0) return;
  g.color = Rgba{0.2f, 0.9f, 0.9f, 1};
  g.DrawWireCube(worldBounds_.center, worldBounds_.Size());
  g.DrawLabel(worldBounds_.center + Vec3(0, worldBounds_.extents.y + 0.2f, 0), Object().name);
}
