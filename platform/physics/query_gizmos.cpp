#include "platform/physics/query_gizmos.h"

#include <algorithm>

#include "platform/render/gizmos.h"

void QueryGizmos::Draw(Gizmos& g) const {
  for (size_t i = 0; i < count_; ++i) {
    const Cast& c = casts_[i];
    const bool hit = c.hitDistance >= 0;
    // A cast that went on and on is drawn as far as a level's view reaches.
    const float length = hit ? c.hitDistance : std::min(c.maxDistance, 200.0f);
    const Vec3 end = c.origin + c.direction * length;
    g.color = hit ? Rgba{1, 0.3f, 0.3f, 1} : Rgba{1, 1, 1, 0.6f};
    g.DrawLine(c.origin, end);
    if (c.radius > 0) g.DrawWireSphere(end, c.radius);
    if (hit) g.DrawLabel(end + Vec3(0, c.radius + 0.2f, 0), c.radius > 0 ? "sphere cast" : "ray");
  }
}
