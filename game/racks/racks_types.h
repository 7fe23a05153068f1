#pragma once
class TypeRegistry;
// Adds every behaviour of this subsystem to the registry.
void RegisterRacksTypes(TypeRegistry& registry);
