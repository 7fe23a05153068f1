#pragma once
class TypeRegistry;
// Adds every behaviour of this subsystem to the registry.
void RegisterMotionTypes(TypeRegistry& registry);
