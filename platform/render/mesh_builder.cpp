#include "platform/render/mesh_builder.h"

#include <algorithm>
#include <cmath>

#include "platform/render/mesh.h"

namespace {

void Clear(Mesh& m) {
  m.positions.clear();
  m.normals.clear();
  m.uvs.clear();
  m.indices.clear();
}

uint32_t Vertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
  return static_cast<uint32_t>(m.positions.size() - 1);
}

// Two triangles a b c, a c d, wound clockwise seen from the side the normal points to (the
// left-handed world's front faces).
void Quad4(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// One face of a box: centre, normal, and the two half-axes spanning it (u to the right and
// v up as seen from outside).
void Face(Mesh& m, Vec3 c, Vec3 n, Vec3 u, Vec3 v) {
  const uint32_t a = Vertex(m, c - u - v, n, {0, 0});
  const uint32_t b = Vertex(m, c - u + v, n, {0, 1});
  const uint32_t cc = Vertex(m, c + u + v, n, {1, 1});
  const uint32_t d = Vertex(m, c + u - v, n, {1, 0});
  Quad4(m, a, b, cc, d);
}

}  // namespace

namespace mesh_builder {

void Cube(Mesh& m, Vec3 size) {
  Clear(m);
  const Vec3 h = size * 0.5f;
  Face(m, {0, 0, -h.z}, {0, 0, -1}, {h.x, 0, 0}, {0, h.y, 0});   // front, facing -z
  Face(m, {0, 0, h.z}, {0, 0, 1}, {-h.x, 0, 0}, {0, h.y, 0});    // back
  Face(m, {-h.x, 0, 0}, {-1, 0, 0}, {0, 0, -h.z}, {0, h.y, 0});  // left
  Face(m, {h.x, 0, 0}, {1, 0, 0}, {0, 0, h.z}, {0, h.y, 0});     // right
  Face(m, {0, h.y, 0}, {0, 1, 0}, {h.x, 0, 0}, {0, 0, h.z});     // top
  Face(m, {0, -h.y, 0}, {0, -1, 0}, {h.x, 0, 0}, {0, 0, -h.z});  // bottom
  m.Changed();
}

void Plane(Mesh& m, Vec2 size, int subdivisions) {
  Clear(m);
  const int n = std::max(1, subdivisions);
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      const float u = static_cast<float>(i) / n, v = static_cast<float>(j) / n;
      Vertex(m, {(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, {0, 1, 0}, {u, v});
    }
  const auto at = [n](int i, int j) { return static_cast<uint32_t>(j * (n + 1) + i); };
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) Quad4(m, at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
  m.Changed();
}

void Quad(Mesh& m, Vec2 size) {
  Clear(m);
  Face(m, {0, 0, 0}, {0, 0, -1}, {size.x * 0.5f, 0, 0}, {0, size.y * 0.5f, 0});
  m.Changed();
}

void Cylinder(Mesh& m, float radius, float height, int segments) {
  Clear(m);
  const int n = std::max(3, segments);
  const float h = height * 0.5f;
  // Side: a ring of duplicated seam vertices so the uv wraps once.
  for (int i = 0; i <= n; ++i) {
    const float t = static_cast<float>(i) / n, a = t * 2 * math::kPi;
    const Vec3 dir{std::cos(a), 0, std::sin(a)};
    Vertex(m, dir * radius + Vec3(0, -h, 0), dir, {t, 0});
    Vertex(m, dir * radius + Vec3(0, h, 0), dir, {t, 1});
  }
  for (int i = 0; i < n; ++i) {
    const uint32_t b0 = 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    // The angle grows toward the right as seen from outside: bottom-left, top-left,
    // top-right, bottom-right is the clockwise front-face order.
    Quad4(m, b0, t0, t1, b1);
  }
  // Caps as fans.
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap ? h : -h;
    const Vec3 nrm{0, cap ? 1.0f : -1.0f, 0};
    const uint32_t centre = Vertex(m, {0, y, 0}, nrm, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(m.positions.size());
    for (int i = 0; i < n; ++i) {
      const float a = static_cast<float>(i) / n * 2 * math::kPi;
      Vertex(m, {std::cos(a) * radius, y, std::sin(a) * radius}, nrm,
             {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < n; ++i) {
      const uint32_t a = first + i, b = first + (i + 1) % n;
      if (cap) m.indices.insert(m.indices.end(), {centre, b, a});
      else m.indices.insert(m.indices.end(), {centre, a, b});
    }
  }
  m.Changed();
}

void Sphere(Mesh& m, float radius, int segments) {
  Clear(m);
  const int lon = std::max(3, segments), lat = std::max(2, segments / 2);
  for (int j = 0; j <= lat; ++j) {
    const float v = static_cast<float>(j) / lat, theta = v * math::kPi;
    for (int i = 0; i <= lon; ++i) {
      const float u = static_cast<float>(i) / lon, phi = u * 2 * math::kPi;
      const Vec3 dir{std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi)};
      Vertex(m, dir * radius, dir, {u, v});
    }
  }
  const auto at = [lon](int i, int j) { return static_cast<uint32_t>(j * (lon + 1) + i); };
  for (int j = 0; j < lat; ++j)
    for (int i = 0; i < lon; ++i) Quad4(m, at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
  m.Changed();
}

void Extrusion(Mesh& m, const std::vector<Vec2>& outline, float depth) {
  Clear(m);
  const size_t n = outline.size();
  if (n < 3) {
    m.Changed();
    return;
  }
  Vec2 lo = outline[0], hi = outline[0];
  for (Vec2 p : outline) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const Vec2 span = glm::max(hi - lo, Vec2(1e-6f));
  const float h = depth * 0.5f;
  // Caps: ear clipping of the counter-clockwise outline, so concave silhouettes (a shirt with
  // sleeves) fill correctly.
  std::vector<uint32_t> tris;
  {
    std::vector<size_t> idx(n);
    for (size_t i = 0; i < n; ++i) idx[i] = i;
    const auto cross = [](Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < n * n) {
      bool clipped = false;
      for (size_t k = 0; k < idx.size(); ++k) {
        const size_t ia = idx[(k + idx.size() - 1) % idx.size()], ib = idx[k], ic = idx[(k + 1) % idx.size()];
        const Vec2 a = outline[ia], b = outline[ib], c = outline[ic];
        if (cross(a, b, c) <= 0) continue;  // reflex corner
        bool inside = false;
        for (size_t q : idx) {
          if (q == ia || q == ib || q == ic) continue;
          const Vec2 p = outline[q];
          if (cross(a, b, p) > 0 && cross(b, c, p) > 0 && cross(c, a, p) > 0) {
            inside = true;
            break;
          }
        }
        if (inside) continue;
        tris.insert(tris.end(), {static_cast<uint32_t>(ia), static_cast<uint32_t>(ib), static_cast<uint32_t>(ic)});
        idx.erase(idx.begin() + static_cast<long>(k));
        clipped = true;
        break;
      }
      if (!clipped) break;  // not a simple polygon: keep what was clipped
    }
    if (idx.size() == 3)
      tris.insert(tris.end(), {static_cast<uint32_t>(idx[0]), static_cast<uint32_t>(idx[1]), static_cast<uint32_t>(idx[2])});
  }
  // Front cap at -z faces the camera looking along +z; back cap at +z.
  const uint32_t front = static_cast<uint32_t>(m.positions.size());
  for (Vec2 p : outline) Vertex(m, {p.x, p.y, -h}, {0, 0, -1}, (p - lo) / span);
  const uint32_t back = static_cast<uint32_t>(m.positions.size());
  for (Vec2 p : outline) Vertex(m, {p.x, p.y, h}, {0, 0, 1}, {1 - (p.x - lo.x) / span.x, (p.y - lo.y) / span.y});
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    // Counter-clockwise in xy seen from -z is clockwise from the front: the front face order.
    m.indices.insert(m.indices.end(), {front + tris[t], front + tris[t + 2], front + tris[t + 1]});
    m.indices.insert(m.indices.end(), {back + tris[t], back + tris[t + 1], back + tris[t + 2]});
  }
  // Sides, one quad per edge with its own normal.
  for (size_t i = 0; i < n; ++i) {
    const Vec2 a = outline[i], b = outline[(i + 1) % n];
    const Vec2 e = b - a;
    const float len = std::sqrt(e.x * e.x + e.y * e.y);
    const Vec3 nrm = len > 0 ? Vec3(e.y / len, -e.x / len, 0) : Vec3(0, 0, -1);
    const float u0 = static_cast<float>(i) / n, u1 = static_cast<float>(i + 1) / n;
    const uint32_t v0 = Vertex(m, {a.x, a.y, -h}, nrm, {u0, 0});
    const uint32_t v1 = Vertex(m, {a.x, a.y, h}, nrm, {u0, 1});
    const uint32_t v2 = Vertex(m, {b.x, b.y, h}, nrm, {u1, 1});
    const uint32_t v3 = Vertex(m, {b.x, b.y, -h}, nrm, {u1, 0});
    Quad4(m, v0, v3, v2, v1);
  }
  m.Changed();
}

}  // namespace mesh_builder
