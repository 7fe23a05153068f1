/*
 * Passes the sphere's fields to a reflector, then reports them written, changed or not.
 */
#include "platform/physics/sphere_collider.h"

void SphereCollider::Reflect(Reflector& r) {
  Collider::Reflect(r);
  r("center", center.Raw());
  r("radius", radius.Raw(), FieldBounds{0, 100000});
  FieldsWritten();
}
