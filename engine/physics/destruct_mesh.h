#pragma once
// Destructible meshes: a mesh cut by random planes into pieces, pieces that are not connected
// split apart, each piece with its own mesh and a convex physical part, and the list of pieces
// that touch. Their "DSTR" files and the "Destruct Mesh" cache.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/math/mesh_base.h"
#include "engine/math/solids.h"
#include "engine/physics/phys_mesh.h"

namespace Ko {
class File;
// The "Mesh" and "Material" cache elements of the mesh library.
struct Mesh;
struct Material;

// What destructible meshes do with meshes, filled by the mesh library. A mesh made here is freed
// through `free`; while the hooks are null no piece can be made and a file with parts does not
// load.
struct DestructMeshLink {
  // A new copy; null when it cannot be made.
  Mesh *(*copy)(const Mesh &src) = nullptr;
  void (*free)(Mesh *mesh) = nullptr;
  // One mesh in the mesh file layout at the file's position; null for damaged data.
  Mesh *(*load)(File &f) = nullptr;
  Bool (*save)(const Mesh &mesh, File &f) = nullptr;
  // The parts of the mesh's first level and the software mesh of each (null when it has none).
  Int (*parts)(const Mesh &mesh) = nullptr;
  const MeshBase *(*partBase)(const Mesh &mesh, Int part) = nullptr;
  // The mesh cut by the plane into the part in front of it and the part behind (each a new mesh,
  // null for a side that gets nothing), open or with the cut closed by caps of the material and
  // texture scale, vertices within the weld distance merged.
  void (*cut)(const Mesh &src, const Plane &plane, Mesh *&front, Mesh *&back, Flt weld) = nullptr;
  void (*cutCapped)(const Mesh &src, const Plane &plane, Mesh *&front, Mesh *&back, Material *cap_material,
                    Flt cap_tex_scale, Flt weld) = nullptr;
  // One new mesh base of the first level's parts, their triangles and quads in part order (freed
  // through the mesh-base hooks).
  MeshBase *(*base)(const Mesh &mesh) = nullptr;
  // Merges vertices within the tolerances; remap gets every old vertex's new index, or stays
  // empty when the indices do not change.
  void (*weld)(MeshBase &base, Flt pos_tolerance, Flt nrm_cos, Memc<Int> &remap) = nullptr;
  // For every vertex the vertices it shares an edge with: those of vertex v are
  // list[first[v]] .. list[first[v + 1] - 1].
  void (*vertexNeighbours)(const MeshBase &base, Memc<Int> &first, Memc<Int> &list) = nullptr;
  // Moves the flagged triangles and quads (numbered as `base` numbers them) into a new mesh;
  // parts left without faces leave both meshes. Null when nothing moved.
  Mesh *(*moveFaces)(Mesh &mesh, const Byte *tri_flags, const Byte *quad_flags) = nullptr;
  // The convex hull of the points, at most `limit` vertices when it is above 0; false for fewer
  // than four points in space.
  Bool (*hull)(MeshBase &dest, const Vec *points, Int count, Int limit) = nullptr;
  // A piece's finishing: normals within the angle tolerance, unused data cleaned.
  void (*finish)(Mesh &mesh) = nullptr;
  void (*setRender)(Mesh &mesh) = nullptr;
};
inline DestructMeshLink DestructMeshServices;

// The volume of a closed mesh's first level (the sum over its parts) and its volume-weighted
// centre; 0 and the centre of its points for a mesh without volume.
Flt MeshVolume(const Mesh &mesh, Vec &centre);

struct DestructMesh {
  struct Part {
    Part() = default;
    Part(const Part &) = delete;
    Part &operator=(const Part &) = delete;
    ~Part();

    Mesh *mesh = nullptr;  // owned; null when none
    PhysPart phys;         // empty when the piece has no physical shape
  };

  Mema<Part> parts;
  Mema<VecI2> pairs;  // (i, k), i > k: piece i touches piece k

  DestructMesh() = default;
  DestructMesh(const DestructMesh &) = delete;
  DestructMesh &operator=(const DestructMesh &) = delete;
  ~DestructMesh() { del(); }

  // Pieces of the source after `rounds` cuts by planes through random points of its box (the
  // engine's random generator draws them), each with a convex part of at most hull_limit points
  // (none for 0, every point for a negative limit), and the pairs that touch. largest_first cuts
  // only the biggest piece each round, through its centre.
  DestructMesh &create(const Mesh &src, Int rounds, Material *cap_material, Flt cap_tex_scale, Int hull_limit,
                       Bool largest_first, Bool no_caps);
  DestructMesh &del();
  // The pairs of parts whose physical shapes touch, face to face.
  DestructMesh &setPairs();

  // "DSTR": from the package set, else the disk; any failure leaves nothing.
  Bool load(const String &name);
  Bool load(File &f);
  Bool save(File &f) const;
};

// The "Destruct Mesh" cache.
extern Cache<DestructMesh> DestructMeshes;
template <> Cache<DestructMesh> &CacheOf<DestructMesh>();
}  // namespace Ko
