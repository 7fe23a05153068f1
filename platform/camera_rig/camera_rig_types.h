#pragma once
class TypeRegistry;
// Adds every component type of this module to the registry.
void RegisterCameraRigTypes(TypeRegistry& registry);
