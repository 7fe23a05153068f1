#pragma once
class TypeRegistry;
// Adds every component type of the engine layer to the registry.
void RegisterPlatformTypes(TypeRegistry& registry);
