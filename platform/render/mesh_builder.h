#pragma once
#include <vector>

#include "platform/core/math.h"

class Mesh;

// Builders for the procedural meshes a level file describes. Each replaces the mesh's contents
// (positions, normals, uvs, indices), centred on the origin, and calls Changed().
namespace mesh_builder {
void Cube(Mesh& m, Vec3 size);
// In the xz plane, facing +y; uv (0,0) at (-x,-z).
void Plane(Mesh& m, Vec2 size, int subdivisions = 1);
// In the xy plane, facing -z (toward a camera looking along +z); uv (0,0) at (-x,-y).
void Quad(Mesh& m, Vec2 size);
// Along y.
void Cylinder(Mesh& m, float radius, float height, int segments = 24);
void Sphere(Mesh& m, float radius, int segments = 16);
// A 2D outline (counter-clockwise, in the xy plane) extruded along z by depth; front and back
// caps take uvs from the outline's bounding box.
void Extrusion(Mesh& m, const std::vector<Vec2>& outline, float depth);
}  // namespace mesh_builder
