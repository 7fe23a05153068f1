#pragma once
#include <nlohmann/json.hpp>
#include <string>

class Component;

// The bounds a component type declares for its numeric fields, as JSON:
// {"maxParticles": "1..10000", "bursts/count": "0..10000", ...}. Fields that keep the default
// bounds of their kind are left out; list elements are named by "list/*" once. Reading a
// list's element bounds grows an empty list to one element, so call it on a throwaway instance
// (after anything that reads its defaults).
nlohmann::json DescribeFieldBounds(Component& component);

// Every registered component type's declared bounds as Markdown table rows, one row per type
// that declares any: "| ParticleEmitter | duration 0.01..3600, maxParticles 1..10000 |".
// docs/levels.md holds this table; a test keeps the two equal.
std::string FieldBoundsTable();
