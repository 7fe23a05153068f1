#include "platform/ui/canvas_group.h"

void CanvasGroup::Reflect(Reflector& r) {
  r("alpha", alpha);
  r("blocksRaycasts", blocksRaycasts);
}
