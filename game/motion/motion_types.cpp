#include "game/motion/motion_types.h"

#include "platform/scene/type_info.h"

void RegisterMotionTypes(TypeRegistry& registry) { (void)registry; }
