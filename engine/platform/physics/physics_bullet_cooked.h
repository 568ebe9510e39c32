#pragma once
// Inside the kit: cooked meshes as records, their bytes, and the mass of a convex hull.
#include <vector>

#include "engine/platform/physics/physics_bullet.h"

namespace Ko::Platform::Cooked {
constexpr UInt kConvexVersion = 13, kTriangleVersion = 15;
constexpr UInt kMaxHullVertices = 255;

struct Convex {
  std::vector<KitVec> points;
  std::vector<KitHullPolygon> polygons;  // outward planes
  std::vector<Byte> indices;
};

struct Triangles {
  Byte flags = 0;  // KIT_TRIANGLE_MESH_16_BIT_INDICES
  UInt count = 0;
  std::vector<KitVec> points;
  std::vector<Byte> indices;  // 3 x count indices of 2 or 4 bytes
  std::vector<UInt> remap;    // empty, or one source triangle per triangle
};

// The hull of the points, at most `limit` corners; false for fewer than four points in space.
Bool Hull(const KitVec *points, UInt count, UInt limit, Convex &out);
// The description as a convex record: its hull with the hull flag, else its own polygons when
// they are sound and every point lies behind every plane within `tolerance`.
Bool FromDesc(const KitConvexMeshDesc &desc, Flt tolerance, Convex &out);
// Without cleaning every triangle stays; with it triangles without area are dropped. The remap
// table, when kept, names each triangle's source triangle.
Bool FromDesc(const KitTriangleMeshDesc &desc, Bool keep_remap, Bool clean, Triangles &out);

void Write(const Convex &mesh, KitOutputStream &stream);
void Write(const Triangles &mesh, KitOutputStream &stream);
// Header, counts, indices and numbers are all checked; false for anything else.
Bool Read(KitInputStream &stream, Convex &out);
Bool Read(KitInputStream &stream, Triangles &out);

// Volume, centre and inertia tensor about the centre (density 1, row by row) of the hull with its
// points scaled along the axes.
void HullMass(const KitVec *points, const KitHullPolygon *polygons, UInt polygon_count, const Byte *indices,
              const KitVec &scale, Flt &volume, KitVec &centre, Flt (&inertia)[9]);
}  // namespace Ko::Platform::Cooked
