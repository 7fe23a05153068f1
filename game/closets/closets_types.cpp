#include "game/closets/closets_types.h"

#include "platform/scene/type_info.h"

void RegisterClosetsTypes(TypeRegistry& registry) { (void)registry; }
