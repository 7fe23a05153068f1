#include "game/player/player_types.h"

#include "platform/scene/type_info.h"

void RegisterPlayerTypes(TypeRegistry& registry) { (void)registry; }
