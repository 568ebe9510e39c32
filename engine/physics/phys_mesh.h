#pragma once
// Physical meshes and parts. A part is an analytic shape or a cooked mesh; a cooked mesh is a
// shared PhysMesh in one pool, counted by the parts and actors that hold it, which keeps the
// software mesh, the kit's cooked bytes, a carried block of Bullet data and the kit mesh made
// from them.
#include <atomic>

#include "engine/core/memb.h"
#include "engine/core/sync.h"
#include "engine/core/types.h"
#include "engine/math/mesh_base_link.h"
#include "engine/math/shape.h"

namespace Ko {
class File;
namespace Platform {
class KitConvexMesh;
class KitTriangleMesh;
}  // namespace Platform

enum PHYS_TYPE : Byte {
  PHYS_NONE = 0,
  PHYS_SHAPE = 1,
  PHYS_CONVEX = 2,
  PHYS_MESH = 3,
};

class PhysMesh {
 public:
  PhysMesh() = default;
  PhysMesh(const PhysMesh &) = delete;
  ~PhysMesh() { del(); }

  Byte type = PHYS_NONE;        // PHYS_CONVEX or PHYS_MESH
  std::atomic<Int> references{0};
  Box box;                      // in body space
  MeshBase *base = nullptr;     // the software mesh, owned; may be absent
  Byte *kitData = nullptr;      // the cooked bytes, owned
  Int kitSize = 0;              // 0: none
  Byte *bulletData = nullptr;   // carried with the part, never read
  UInt bulletSize = 0;

  // One more owner (null allowed).
  static void addRef(PhysMesh *mesh);
  // One owner less; the last one frees the mesh and its pool slot. The pointer becomes null.
  static void release(PhysMesh *&mesh);

  // Frees everything and zeroes every field.
  void del();
  // Cook into the kit data; true at once when it exists.
  Bool cookConvex(const MeshBase &mesh, Bool use_faces);
  Bool cookMesh(const MeshBase &mesh, Byte cooking);
  // The kit mesh from the kit data (cooked from the software mesh first when missing).
  void createKitMesh();
  // Replaces kit data of earlier kit versions, then createKitMesh.
  void refresh();
  // From the software mesh, else the kit mesh; false and the zero box for other types.
  Bool setBox();
  // A deep copy with a kit mesh of its own; the references stay.
  PhysMesh &operator=(const PhysMesh &src);
  // Takes the content of src, which ends zeroed; the references stay.
  void take(PhysMesh &src);

  // The kit meshes, null when missing or made by an earlier physics object.
  Platform::KitConvexMesh *convex() const;
  Platform::KitTriangleMesh *triangles() const;

 private:
  Bool current() const;

  Platform::KitConvexMesh *convex_ = nullptr;
  Platform::KitTriangleMesh *triangles_ = nullptr;
  UInt generation_ = 0;  // of the physics object that made them
};

// The pool of physical meshes and its lock, which guards only the pool.
extern Memx<PhysMesh> PhysMeshes;
extern SyncLock PhysMeshLock;

// A software mesh from cooked bytes of an earlier kit version at the file's position; null when
// the bytes are not such data or are damaged, or when no mesh base can be made.
MeshBase *ReadCooked(File &f);

class PhysPart {
 public:
  PhysPart() = default;
  PhysPart(const PhysPart &src) { *this = src; }
  ~PhysPart() { del(); }

  Flt density = 0;
  Shape shape;  // PHYS_SHAPE
  Byte type = PHYS_NONE;
  PhysMesh *mesh = nullptr;  // one reference; PHYS_CONVEX and PHYS_MESH

  // The mesh reference goes; type none, shape none, density 0.
  void del();
  // An empty mesh gives an empty part and true; false when cooking made nothing.
  Bool createConvex(const MeshBase &mesh, Flt density = 1, Bool use_faces = false);
  // Ends the program when cooking made nothing; an empty mesh gives an empty part.
  PhysPart &createMesh(const MeshBase &mesh, Byte cooking = 0);
  void createKitMesh();
  // False and the zero box without one.
  Bool box(Box &box) const;
  // Copies never share a physical mesh.
  PhysPart &operator=(const PhysPart &src);

  // One part record; a failure leaves the part empty.
  Bool load(File &f);
  // The current record; false for a type it cannot write.
  Bool save(File &f) const;
  // A single-part file, or the first part of a body file.
  Bool loadFile(File &f);

 private:
  Bool create(const MeshBase &mesh, Flt density, Byte type, Bool use_faces, Byte cooking);
};

// Moves the temporary into a new pool element with references 1.
PhysMesh *PoolMesh(PhysMesh &temporary);
}  // namespace Ko
