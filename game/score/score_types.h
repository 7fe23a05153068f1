#pragma once
class TypeRegistry;
// Adds every behaviour of this subsystem to the registry.
void RegisterScoreTypes(TypeRegistry& registry);
