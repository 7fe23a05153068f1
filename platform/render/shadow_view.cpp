#include "platform/render/shadow_view.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace shadow_view {

Mat4 Fit(Vec3 towardLight, Vec3 focus, float radius, int resolution) {
  const Vec3 up = std::fabs(towardLight.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  // A view through the world origin first, so snapping works on a fixed grid.
  const Mat4 look = glm::lookAtLH(Vec3(0, 0, 0), -towardLight, up);
  const float texel = 2 * radius / static_cast<float>(resolution > 0 ? resolution : 1);
  Vec3 f = Vec3(look * Vec4(focus, 1));
  f.x = std::floor(f.x / texel) * texel;
  f.y = std::floor(f.y / texel) * texel;
  const float depth = radius * 4;
  return glm::orthoLH_NO(f.x - radius, f.x + radius, f.y - radius, f.y + radius, f.z - depth, f.z + depth) * look;
}

}  // namespace shadow_view
