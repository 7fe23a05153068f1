/*
 * Lists the sphere's own fields after those of its base collider.
 */
#include "platform/physics/sphere_collider.h"

void SphereCollider::Reflect(Reflector& r) {
  Collider::Reflect(r);
  r("center", center);
  r("radius", radius, FieldBounds{0, 100000});
}
