/*
 * Reflects the base graphic's fields first, then the sprite and its fill.
 */
#include "platform/ui/image.h"

#include "platform/render/sprite.h"

void Image::Reflect(Reflector& r) {
  Graphic::Reflect(r);
  r("sprite", sprite);
  r("fillMethod", fillMethod);
  r("fillAmount", fillAmount, FieldBounds{0, 1});
}
