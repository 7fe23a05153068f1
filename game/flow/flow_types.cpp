#include "game/flow/flow_types.h"

#include "platform/scene/type_info.h"

void RegisterFlowTypes(TypeRegistry& registry) { (void)registry; }
