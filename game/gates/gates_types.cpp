#include "game/gates/gates_types.h"

#include "platform/scene/type_info.h"

void RegisterGatesTypes(TypeRegistry& registry) { (void)registry; }
