#include "game/tools/tools_types.h"

#include "platform/scene/type_info.h"

void RegisterToolsTypes(TypeRegistry& registry) { (void)registry; }
