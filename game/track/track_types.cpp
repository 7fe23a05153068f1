#include "game/track/track_types.h"

#include "platform/scene/type_info.h"

void RegisterTrackTypes(TypeRegistry& registry) { (void)registry; }
