#include "platform/ui/text.h"

#include "platform/render/font.h"

void Text::Reflect(Reflector& r) {
  Graphic::Reflect(r);
  r("text", text);
  r("font", font);
  r("fontSize", fontSize);
  r("alignment", alignment);
}
