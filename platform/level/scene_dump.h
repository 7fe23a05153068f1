#pragma once
#include <nlohmann/json.hpp>

class Component;
class World;

// The scene as JSON: {"objects": [{"path", "active", "position" (world), "euler" (local),
// "scale" (local), "components": [{"type", "fields": {...}}]}]}, in hierarchy order.
// References are written as paths ("/A/B", "asset:materials/x"), null when unset.
nlohmann::json DumpWorld(World& world);
nlohmann::json DumpFields(Component& component);
