/*
 * Adds the gate component, Multiplier, to the registry it is given.
 */
#include "game/gates/gates_types.h"

#include "game/gates/multiplier.h"
#include "platform/scene/type_info.h"

void RegisterGatesTypes(TypeRegistry& registry) { registry.Add<Multiplier>(); }
