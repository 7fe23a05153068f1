#include "game/motion/small_helpers.h"

#include "platform/scene/world.h"
#include "platform/ui/ui_system.h"

// Asked afresh at each call, at this frame's pointer position (which follows a touch).
bool ExtensionMethod::IsPointerOverUIObject(World& world) {
  return UiOf(world).IsPointerOverUI(world.GetEngine().input.MousePosition());
}
