/*
 * Exposes a box's centre and size after the base collider's fields.
 */
#include "platform/physics/box_collider.h"

void BoxCollider::Reflect(Reflector& r) {
  Collider::Reflect(r);
  r("center", center);
  r("size", size, FieldBounds{0, 100000});
}
