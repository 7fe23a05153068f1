#pragma once
class TypeRegistry;
// Adds every component type of this module to the registry.
void RegisterRenderTypes(TypeRegistry& registry);
