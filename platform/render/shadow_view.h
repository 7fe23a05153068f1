#pragma once
#include "platform/core/math.h"

// Where the one shadow map looks: an orthographic view along the light, a square of side
// 2 * radius around a focus point, its depth spanning well beyond the square both ways so that
// a tall caster outside it still shades what lies inside. The focus is snapped to whole texels
// of the map in the light's view, so a shadow does not shimmer as the camera moves.
namespace shadow_view {

// towardLight: unit vector from the scene to the light. Maps world to GL clip space.
Mat4 Fit(Vec3 towardLight, Vec3 focus, float radius, int resolution);

}  // namespace shadow_view
