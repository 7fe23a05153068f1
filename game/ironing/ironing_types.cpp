#include "game/ironing/ironing_types.h"

#include "platform/scene/type_info.h"

void RegisterIroningTypes(TypeRegistry& registry) { (void)registry; }
