#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Material properties are stored and read by a small integer id, so that drawing reads them
// without comparing strings. The names the renderer gives meaning to have fixed ids; any other
// name gets the next id on first use and keeps it for the process's life.
using PropertyId = uint32_t;

namespace material_property {

inline constexpr PropertyId kEmission = 0;      // "_Emission": the colour added as glow
inline constexpr PropertyId kFlash = 1;         // "_Flash": the result moved toward white
inline constexpr PropertyId kSecondaryTex = 2;  // "_SecondaryTex": a pattern over the colour
inline constexpr PropertyId kTransTex = 3;      // "_TransTex": pressed (white) over creased (black)

PropertyId Id(std::string_view name);
const std::string& Name(PropertyId id);

}  // namespace material_property
