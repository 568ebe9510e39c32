#pragma once
// What the math layer needs of the physics wrapper: the physical bodies the object assets name.
// The physics layer fills the link; until then there are no bodies.
#include "engine/core/cache.h"
#include "engine/math/matrix.h"
#include "engine/math/rect.h"
#include "engine/math/shape.h"
#include "engine/math/vec.h"

namespace Ko {
// The "PhysBody" cache element: a physical body of shape and mesh parts.
struct PhysBody;

// What the object assets use of physical bodies: their cache and the box of their parts. Until
// the physics layer fills it there are no bodies.
struct PhysBodyLink {
  _Cache *bodies = nullptr;  // the "PhysBody" cache
  // The union of the parts' boxes under the matrix (shape parts: their shape's bounds; mesh
  // parts: their local box); false when no part has one.
  Bool (*box)(const PhysBody &body, const Matrix &matrix, Box &box) = nullptr;
};
inline PhysBodyLink PhysBodyServices;

// A physical part: an analytic shape or a cooked mesh.
class PhysPart;
struct MeshBase;

// A cooked convex hull as the kit keeps it: corners, a byte index buffer and polygons, each a
// run of corner indices in the buffer.
struct PhysHullData {
  Int vtxs = 0;
  const Flt *pos = nullptr;  // 3 floats per corner
  const Byte *indices = nullptr;
  Int polygons = 0;
  const void *hull = nullptr;
  // False when polygon i cannot be fetched.
  Bool (*polygon)(const void *hull, Int i, Int &vtxs, Int &indexBase) = nullptr;
};
// A cooked triangle mesh: corners and three indices per triangle.
struct PhysTrianglesData {
  Int vtxs = 0;
  const Flt *pos = nullptr;  // 3 floats per corner
  Int tris = 0;
  const void *indices = nullptr;
  Bool index16 = false;
};

// What the mesh library reads of physical parts to rebuild software meshes from them. The physics
// layer fills it; until then a part reads as empty.
struct PhysPartLink {
  Byte (*type)(const PhysPart &part) = nullptr;  // 0 none, 1 shape, 2 convex, 3 triangle mesh
  const Shape *(*shape)(const PhysPart &part) = nullptr;
  // The mesh kinds: whether the part holds a physical mesh, its software mesh (null when none),
  // and its kit meshes (false when it has none).
  Bool (*hasMesh)(const PhysPart &part) = nullptr;
  const MeshBase *(*base)(const PhysPart &part) = nullptr;
  Bool (*hull)(const PhysPart &part, PhysHullData &out) = nullptr;
  Bool (*triangles)(const PhysPart &part, PhysTrianglesData &out) = nullptr;
};
inline PhysPartLink PhysPartServices;
}  // namespace Ko
