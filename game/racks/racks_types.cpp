#include "game/racks/racks_types.h"

#include "platform/scene/type_info.h"

void RegisterRacksTypes(TypeRegistry& registry) { (void)registry; }
