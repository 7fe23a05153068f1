/*
 * Reflects the box's centre and size along with the base's fields.
 */
#include "platform/physics/box_collider.h"

void BoxCollider::Reflect(Reflector& r) {
  Collider::Reflect(r);
  r("center", center.Raw());
  r("size", size.Raw(), FieldBounds{0, 100000});
  // The base's own call came before these two were visited.
  FieldsWritten();
}
