#include "game/motion/small_helpers.h"

#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/ui/ui_system.h"

// Asked afresh at each call, at this frame's pointer position (which follows a touch).
bool ExtensionMethod::IsPointerOverUIObject(World& world) {
  return UiOf(world).IsPointerOverUI(EngineOf(world).input.MousePosition());
}
