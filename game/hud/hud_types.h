#pragma once
class TypeRegistry;
// Adds every behaviour of this subsystem to the registry.
void RegisterHudTypes(TypeRegistry& registry);
