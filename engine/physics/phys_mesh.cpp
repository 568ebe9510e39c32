/*
 * Cooks software meshes into the kit's byte format, makes kit meshes from those bytes and converts
 * bytes of earlier formats. PhysPart::create cooks into a temporary PhysMesh, builds its kit mesh
 * and moves the result into the pool, where the part holds one reference. A kit mesh can be
 * rebuilt: createKitMesh works from the stored bytes, or cooks them from the software mesh, when
 * the pointer is missing or belongs to an earlier physics object. The pool has its own lock, while
 * making and releasing kit meshes takes the physics write lock.
 */
#include "engine/physics/phys_mesh.h"

#include <cmath>
#include <cstring>

#include "engine/core/exit.h"
#include "engine/core/memc.h"
#include "engine/core/memory.h"
#include "engine/io/file.h"
#include "engine/physics/physics.h"

namespace Ko {
using namespace Platform;

namespace {
constexpr Int kVertexLimit = 255;

// What cooking reads of a software mesh: its counts and position and index arrays.
struct MeshArrays {
  Int vtxs = 0, tris = 0, quads = 0;
  const Vec *pos = nullptr;
  const VecI *tri = nullptr;
  const VecI4 *quad = nullptr;
};
// A count is zero when its array is missing, so later code tests the counts alone before it reads
// through the pointers.
MeshArrays ArraysOf(const MeshBase &mesh) {
  MeshArrays a;
  a.vtxs = mesh.vtx.pos ? mesh.vtx.num : 0;
  a.tris = mesh.tri.ind ? mesh.tri.num : 0;
  a.quads = mesh.quad.ind ? mesh.quad.num : 0;
  a.pos = mesh.vtx.pos;
  a.tri = mesh.tri.ind;
  a.quad = mesh.quad.ind;
  return a;
}
Bool HasVertices(const MeshArrays &a) { return a.vtxs > 0; }
Bool HasFaces(const MeshArrays &a) { return a.tris > 0 || a.quads > 0; }
Int Tris(const MeshArrays &a) { return a.tris; }
Int Quads(const MeshArrays &a) { return a.quads; }

void FreeMeshBase(MeshBase *&mesh) {
  if (mesh && MeshBaseServices.free) MeshBaseServices.free(mesh);
  mesh = nullptr;
}

// The stream's bytes become the kit data.
Bool TakeKitData(PhysMesh &mesh, OutputStream &out) {
  // The stream gives up its buffer: its fields are zeroed below so that the bytes have one owner.
  // A cook that wrote nothing leaves no kit data and returns false.
  if (mesh.kitData != out.data) Free(mesh.kitData);
  mesh.kitData = out.data;
  mesh.kitSize = out.size;
  out.data = nullptr;
  out.size = 0;
  out.capacity = 0;
  if (!mesh.kitSize) Free(mesh.kitData);
  return mesh.kitSize != 0;
}

KitBoundedData Points(const MeshArrays &a) { return {UInt(a.vtxs), UInt(sizeof(Vec)), a.pos}; }
}  // namespace

// The pool ----------------------------------------------------------------------------------------

void PhysMesh::addRef(PhysMesh *mesh) {
  if (mesh) mesh->references.fetch_add(1, std::memory_order_relaxed);
}

// The caller's pointer is cleared before anything else, so it cannot be used again even when the
// mesh lives on with other owners.
void PhysMesh::release(PhysMesh *&mesh) {
  PhysMesh *m = mesh;
  mesh = nullptr;
  if (!m) return;
  // The lock exists unless the program is ending.
  SyncLock *lock = PhysMeshLock.created() ? &PhysMeshLock : nullptr;
  {
    SyncLockerOptional guard(lock);
    // With no elements in the pool, m can no longer be a pool mesh, so its counter must not be
    // touched.
    if (!PhysMeshes.count()) return;
  }
  Int left = m->references.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left < 0) Exit(u"PhysMesh has <0 references");
  if (left) return;
  // Runs between the two pool locks: del may take the physics write lock, and this way the two are
  // not nested here. The slot goes last, once the content is freed.
  m->del();
  SyncLockerOptional guard(lock);
  PhysMeshes.removeElement(m);
}

PhysMesh *PoolMesh(PhysMesh &temporary) {
  SyncLocker lock(PhysMeshLock);
  PhysMesh &mesh = PhysMeshes.New();
  mesh.take(temporary);
  // take keeps the references of its target, so the first owner has to be counted here.
  mesh.references.store(1, std::memory_order_relaxed);
  return &mesh;
}

// The physical mesh -------------------------------------------------------------------------------

Bool PhysMesh::current() const { return Physx.physics && generation_ == Physx.generation; }
// A pointer made by an earlier physics object reads as null, so callers neither use nor release a
// kit mesh that went with that object.
KitConvexMesh *PhysMesh::convex() const { return convex_ && current() ? convex_ : nullptr; }
KitTriangleMesh *PhysMesh::triangles() const { return triangles_ && current() ? triangles_ : nullptr; }

void PhysMesh::del() {
  if (convex_ || triangles_) {
    Bool locked = Physics.alive();
    if (locked) Physics.lock.enterWrite();
    // Those of an earlier physics object went with it.
    if (KitConvexMesh *m = convex()) m->release();
    if (KitTriangleMesh *m = triangles()) m->release();
    if (locked) Physics.lock.leaveWrite();
  }
  FreeMeshBase(base);
  Free(kitData);
  Free(bulletData);
  type = PHYS_NONE;
  references.store(0, std::memory_order_relaxed);
  box = Box();
  kitSize = 0;
  bulletSize = 0;
  convex_ = nullptr;
  triangles_ = nullptr;
  generation_ = 0;
}

// Moves pointers instead of copying bytes, so the kit mesh stays valid and nothing is cooked
// again. del zeroes the references, hence each side's count is saved before it and stored back
// after.
void PhysMesh::take(PhysMesh &src) {
  if (&src == this) return;
  Int refs = references.load(std::memory_order_relaxed);
  del();
  type = src.type;
  box = src.box;
  base = src.base;
  kitData = src.kitData;
  kitSize = src.kitSize;
  bulletData = src.bulletData;
  bulletSize = src.bulletSize;
  convex_ = src.convex_;
  triangles_ = src.triangles_;
  generation_ = src.generation_;
  references.store(refs, std::memory_order_relaxed);
  // These must be null before src.del(), which would otherwise free the buffers and release the
  // kit meshes that now belong here.
  src.base = nullptr;
  src.kitData = src.bulletData = nullptr;
  src.convex_ = nullptr;
  src.triangles_ = nullptr;
  Int src_refs = src.references.load(std::memory_order_relaxed);
  src.del();
  src.references.store(src_refs, std::memory_order_relaxed);
}

PhysMesh &PhysMesh::operator=(const PhysMesh &src) {
  if (&src == this) return *this;
  Int refs = references.load(std::memory_order_relaxed);
  del();
  type = src.type;
  box = src.box;
  if (src.base && MeshBaseServices.copy) base = MeshBaseServices.copy(*src.base);
  if (src.kitSize > 0) {
    kitData = static_cast<Byte *>(Alloc(src.kitSize));
    CopyMem(kitData, src.kitData, src.kitSize);
    kitSize = src.kitSize;
  }
  if (src.bulletSize) {
    bulletData = static_cast<Byte *>(Alloc(src.bulletSize));
    CopyMem(bulletData, src.bulletData, src.bulletSize);
    bulletSize = src.bulletSize;
  }
  references.store(refs, std::memory_order_relaxed);
  // Kit meshes are not copied: this one is made from the copied bytes, or cooked from the copied
  // software mesh when there were none. Without a physics object it stays missing until a later
  // call.
  createKitMesh();
  return *this;
}

// With use_faces the mesh's own triangles and quads are offered as the hull's polygons. Without
// them, or when that cook writes nothing, the kit computes the hull from the points. Existing kit
// data is kept even if the mesh given is a different one.
Bool PhysMesh::cookConvex(const MeshBase &mesh, Bool use_faces) {
  if (kitSize > 0) return true;
  MeshArrays a = ArraysOf(mesh);
  if (!HasVertices(a)) return false;
  KitConvexMeshDesc desc;
  desc.points = Points(a);
  desc.vertexLimit = kVertexLimit;

  Int tris = Tris(a), quads = Quads(a);
  Long index_count = Long(tris) * 3 + Long(quads) * 4;
  // 65536 vertices have 65535 as their highest index, which still fits in 16 bits.
  Bool narrow = a.vtxs <= 0x10000;
  Memc<UShort> narrow_indices;
  Memc<UInt> wide_indices;
  Memc<KitHullPolygon> polygons;
  // A polygon's first index is 16-bit: more indices than that can address are left to the hull.
  if (use_faces && (tris || quads) && index_count <= 0xFFFF) {
    if (narrow) desc.flags |= KIT_CONVEX_16_BIT_INDICES;
    // An index outside the vertices spoils its polygon's plane, so the faces go to the hull.
    auto add = [&](const Int *corners, Int n) {
      for (Int k = 0; k < n; ++k) {
        // The unsigned cast turns a negative index into a huge one, so one comparison covers both
        // ends. With 8 vertices, -1 and 20 are both stored as 8.
        UInt index = UInt(corners[k]) < UInt(a.vtxs) ? UInt(corners[k]) : UInt(a.vtxs);
        if (narrow) narrow_indices.add(UShort(index < 0x10000 ? index : 0xFFFF));
        else wide_indices.add(index);
      }
    };
    Int base = 0;
    auto polygon = [&](const Int *corners, Int n) {
      KitHullPolygon p;
      // indexBase is where the polygon starts in the shared index list, so add and polygon must
      // run in the same order. Two triangles and a quad get bases 0, 3 and 6, and base ends at 10.
      p.nbVerts = UShort(n);
      p.indexBase = UShort(base);
      base += n;
      // The plane through the first three corners; corners out of range make no plane.
      Vec p0, p1, p2;
      if (UInt(corners[0]) < UInt(a.vtxs) && UInt(corners[1]) < UInt(a.vtxs) && UInt(corners[2]) < UInt(a.vtxs)) {
        p0 = a.pos[corners[0]];
        p1 = a.pos[corners[1]];
        p2 = a.pos[corners[2]];
      }
      Vec normal = Cross(p1 - p0, p2 - p0);
      Flt length = normal.length();
      // Three corners in a line have a zero cross product and so no direction; the plane then
      // holds NaN.
      normal = length > 0 ? normal / length : Vec(NAN, NAN, NAN);
      p.plane[0] = normal.x;
      p.plane[1] = normal.y;
      p.plane[2] = normal.z;
      // Points on the plane satisfy Dot(normal, p) + plane[3] = 0. A normal of (0, 0, 1) through a
      // corner at z = 2 gives -2.
      p.plane[3] = -Dot(normal, p0);
      polygons.add(p);
    };
    for (Int t = 0; t < tris; ++t) {
      const Int corners[3] = {a.tri[t].x, a.tri[t].y, a.tri[t].z};
      add(corners, 3);
      polygon(corners, 3);
    }
    for (Int q = 0; q < quads; ++q) {
      const Int corners[4] = {a.quad[q].x, a.quad[q].y, a.quad[q].z, a.quad[q].w};
      add(corners, 4);
      polygon(corners, 4);
    }
    desc.polygons = {UInt(polygons.count()), UInt(sizeof(KitHullPolygon)), polygons.data()};
    if (narrow) desc.indices = {UInt(narrow_indices.count()), 2, narrow_indices.data()};
    else desc.indices = {UInt(wide_indices.count()), 4, wide_indices.data()};
  } else {
    desc.flags |= KIT_CONVEX_COMPUTE_CONVEX;
  }

  if (!Physx.cooking[0]) Exit(u"PhysPart.createConvex\nPhysics hasn't been created");
  OutputStream out;
  Physx.cooking[0]->cookConvexMesh(desc, out);
  if (!out.size && !(desc.flags & KIT_CONVEX_COMPUTE_CONVEX)) {
    // Faces that do not make a convex solid: the hull of the points.
    desc.flags = KIT_CONVEX_COMPUTE_CONVEX;
    // The flags were replaced as a whole, which also dropped the 16-bit index flag; the polygon
    // and index tables have to go with it.
    desc.polygons = KitBoundedData();
    desc.indices = KitBoundedData();
    Physx.cooking[0]->cookConvexMesh(desc, out);
  }
  return TakeKitData(*this, out);
}

// The cooking number picks one of two cookers, 0 or 1; a higher one fails. Vertices and faces are
// both required, and existing kit data counts as success, as in cookConvex.
Bool PhysMesh::cookMesh(const MeshBase &mesh, Byte cooking) {
  if (kitSize > 0) return true;
  MeshArrays a = ArraysOf(mesh);
  if (!HasVertices(a) || !HasFaces(a) || cooking > 1) return false;
  Int tris = Tris(a), quads = Quads(a);
  Long count = Long(tris) + 2 * Long(quads);
  // Keeps the index table, at 12 bytes a triangle, within a signed 32-bit size: at most 178956970
  // triangles, with a quad counting as two.
  if (count > 0x7FFFFFFF / 12) return false;
  KitTriangleMeshDesc desc;
  desc.points = Points(a);
  Bool narrow = a.vtxs <= 0x10000;
  Memc<UShort> narrow_indices;
  Memc<UInt> wide_indices;
  Bool bad = false;  // an index outside the vertices, which 16 bits could wrap into range
  if (narrow || quads) {
    // Triangles, then each quad (a, b, c, d) as (a, b, d) and (d, b, c).
    auto add = [&](Int index) {
      // Checked before the narrowing below: with 100 vertices, index 65538 would become 2 in 16
      // bits and look valid.
      if (UInt(index) >= UInt(a.vtxs)) bad = true;
      if (narrow) narrow_indices.add(UShort(index));
      else wide_indices.add(UInt(index));
    };
    for (Int t = 0; t < tris; ++t) add(a.tri[t].x), add(a.tri[t].y), add(a.tri[t].z);
    for (Int q = 0; q < quads; ++q) {
      const VecI4 &c = a.quad[q];
      add(c.x), add(c.y), add(c.w);
      add(c.w), add(c.y), add(c.z);
    }
  }
  if (narrow) {
    desc.flags = KIT_MESH_16_BIT_INDICES;
    desc.triangles = {UInt(count), 6, narrow_indices.data()};
  } else {
    // Wide indices without quads need no conversion, so the mesh's own triangle array is passed
    // and nothing is copied.
    desc.triangles = {UInt(count), 12, quads ? static_cast<const void *>(wide_indices.data()) : a.tri};
  }
  if (bad) return false;
  if (!Physx.cooking[cooking]) Exit(u"PhysPart.createMesh\nPhysics hasn't been created");
  OutputStream out;
  Physx.cooking[cooking]->cookTriangleMesh(desc, out);
  return TakeKitData(*this, out);
}

// The first test runs without the lock, so calls for a finished mesh, or for a type without a kit
// mesh, cost little. It is repeated under the write lock because another thread may have made the
// mesh in between.
void PhysMesh::createKitMesh() {
  if (type == PHYS_CONVEX ? convex() != nullptr : type == PHYS_MESH ? triangles() != nullptr : true) return;
  Physics.lock.enterWrite();
  if ((type == PHYS_CONVEX && !convex()) || (type == PHYS_MESH && !triangles())) {
    if (Physx.physics) {
      // The software mesh is the fallback source. Its faces are offered for a convex, and a
      // triangle mesh uses cooker 0, whatever cooker an earlier cook used.
      if (!kitSize && base) {
        if (type == PHYS_CONVEX) cookConvex(*base, true);
        else cookMesh(*base, 0);
      }
      if (kitSize > 0) {
        InputStream in(kitData, UInt(kitSize));
        // Drops pointers left from an earlier physics object before the generation below is
        // renewed; otherwise a stale one would pass for current.
        convex_ = nullptr;
        triangles_ = nullptr;
        if (type == PHYS_CONVEX) convex_ = Physx.physics->createConvexMesh(in);
        else triangles_ = Physx.physics->createTriangleMesh(in);
        generation_ = Physx.generation;
      }
    }
  }
  Physics.lock.leaveWrite();
}

Bool PhysMesh::setBox() {
  if (type == PHYS_CONVEX || type == PHYS_MESH) {
    if (base) {
      MeshArrays a = ArraysOf(*base);
      if (!MinMax(a.pos, a.vtxs, box.min, box.max)) box = Box();
    } else if (KitConvexMesh *m = convex()) {
      KitBounds b = m->getLocalBounds();
      box = Box(FromKit(b.min), FromKit(b.max));
    } else if (KitTriangleMesh *m = triangles()) {
      KitBounds b = m->getLocalBounds();
      box = Box(FromKit(b.min), FromKit(b.max));
    }
    // With neither a software mesh nor a usable kit mesh, the box keeps the value it had and the
    // result is still true.
    return true;
  }
  box = Box();
  return false;
}

// Parts ---------------------------------------------------------------------------------------------

void PhysPart::del() {
  PhysMesh::release(mesh);
  type = PHYS_NONE;
  shape = Shape();
  density = 0;
}

PhysPart &PhysPart::operator=(const PhysPart &src) {
  if (&src == this) return *this;
  del();
  density = src.density;
  shape = src.shape;
  type = src.type;
  if (src.mesh) {
    // The deep copy, which may create a kit mesh, is finished outside the pool lock; PoolMesh then
    // just moves it in.
    PhysMesh copy;
    copy = *src.mesh;
    mesh = PoolMesh(copy);
  }
  return *this;
}

Bool PhysPart::create(const MeshBase &m, Flt part_density, Byte part_type, Bool use_faces, Byte cooking) {
  del();
  MeshArrays a = ArraysOf(m);
  // A convex needs vertices alone, a triangle mesh needs faces as well. The part was already
  // cleared, so an empty mesh leaves it empty and counts as success.
  if (!HasVertices(a) || (part_type == PHYS_MESH && !HasFaces(a))) return true;
  PhysMesh temporary;
  Bool cooked = part_type == PHYS_CONVEX ? temporary.cookConvex(m, use_faces) : temporary.cookMesh(m, cooking);
  if (!cooked) return false;
  // Must come before createKitMesh, which chooses what to make by type and does nothing for
  // PHYS_NONE. The temporary gets no software mesh, so the cooked bytes are the source for any
  // later rebuild.
  temporary.type = part_type;
  MinMax(a.pos, a.vtxs, temporary.box.min, temporary.box.max);
  temporary.createKitMesh();
  mesh = PoolMesh(temporary);
  type = part_type;
  density = part_density;
  return true;
}

Bool PhysPart::createConvex(const MeshBase &m, Flt part_density, Bool use_faces) {
  return create(m, part_density, PHYS_CONVEX, use_faces, 0);
}

PhysPart &PhysPart::createMesh(const MeshBase &m, Byte cooking) {
  if (!create(m, 1, PHYS_MESH, false, cooking)) Exit(u"PhysPart.createMesh");
  return *this;
}

void PhysPart::createKitMesh() {
  if (mesh) mesh->createKitMesh();
}

Bool PhysPart::box(Box &out) const {
  if (type == PHYS_SHAPE) {
    out = Box(shape);
    return true;
  }
  if ((type == PHYS_CONVEX || type == PHYS_MESH) && mesh) {
    // The stored box is returned as it is, not measured again, so it must be set whenever the mesh
    // content changes.
    out = mesh->box;
    return true;
  }
  out = Box();
  return false;
}

// Cooked data of earlier kit versions ----------------------------------------------------------------

namespace {
Bool Tag(const Byte (&word)[4], const char *text) { return std::memcmp(word, text, 4) == 0; }
Bool GetWord(File &f, UInt &v) { return f.get(&v, 4); }

// V positions and T triangles of `width`-byte indices into a new mesh base; every index must lie
// below V. The counts are checked against the bytes left before anything is made.
MeshBase *ReadTable(File &f, UInt vtxs, UInt tris, Int width, UInt gap = 0) {
  if (!vtxs || !tris || vtxs > 0x7FFFFFFF / 12 || tris > 0x7FFFFFFF / 12) return nullptr;
  // The sum is 64-bit, so it cannot overflow. 8 vertices and 12 triangles with 1-byte indices and
  // a gap of 4 need 96 + 4 + 36 = 136 bytes.
  Long need = Long(vtxs) * 12 + gap + Long(tris) * 3 * width;
  if (need > f.left() || !MeshBaseServices.create) return nullptr;
  MeshBase *mesh = MeshBaseServices.create(Int(vtxs), Int(tris), 0);
  if (!mesh) return nullptr;
  Vec *pos = mesh->vtx.pos;
  VecI *tri = mesh->tri.ind;
  Bool ok = pos && tri && mesh->vtx.num == Int(vtxs) && mesh->tri.num == Int(tris) && f.get(pos, Long(vtxs) * 12);
  if (ok && gap) {
    // The gap must not exceed this buffer; the callers pass 0 or 4.
    Byte skipped[4];
    ok = f.get(skipped, gap);
  }
  for (UInt t = 0; ok && t < tris; ++t) {
    Int corner[3];
    for (Int k = 0; k < 3 && ok; ++k) {
      // Zeroed first because a read of 1 or 2 bytes fills just the low part of the word on a
      // little-endian machine.
      UInt index = 0;
      ok = f.get(&index, width) && index < vtxs;
      corner[k] = Int(index);
    }
    if (ok) tri[t] = VecI(corner[0], corner[1], corner[2]);
  }
  // Also sets mesh to null, so a half-read mesh is freed and the caller gets null.
  if (!ok) FreeMeshBase(mesh);
  return mesh;
}
}  // namespace

MeshBase *ReadCooked(File &f) {
  Byte magic[4], tag[4];
  UInt version = 0;
  if (!f.get(magic, 4) || !(magic[0] == 'N' && magic[1] == 'X' && magic[2] == 'S' && magic[3] == 1)) return nullptr;
  if (!f.get(tag, 4) || !GetWord(f, version)) return nullptr;
  if (Tag(tag, "MESH") && (version == 1 || version == 9 || version == 12)) {
    UInt flags = 0, vtxs = 0, tris = 0;
    Byte skipped[12];
    Int width;
    if (version == 1) {
      if (!GetWord(f, flags) || !f.get(skipped, 12) || !GetWord(f, vtxs) || !GetWord(f, tris)) return nullptr;
      // The flag bits for the index width moved between versions: flags of 8 mean 1-byte indices
      // in version 1 but 2-byte ones in versions 9 and 12.
      width = flags & 8 ? 1 : flags & 0x10 ? 2 : 4;
    } else {
      if (!GetWord(f, flags) || !f.get(skipped, 4) || !GetWord(f, vtxs) || !GetWord(f, tris)) return nullptr;
      width = flags & 4 ? 1 : flags & 8 ? 2 : 4;
    }
    return ReadTable(f, vtxs, tris, width);
  }
  if (Tag(tag, "CVXM") && version == 3) {
    UInt word = 0, vtxs = 0, tris = 0;
    if (!GetWord(f, word)) return nullptr;
    struct Block {
      const char *tag;
      UInt version;
    };
    // Two nested block headers must follow in this order, each with its exact version; anything
    // else is rejected rather than skipped.
    for (const Block &block : {Block{"CLHL", 0}, Block{"CVHL", 5}}) {
      Byte ice[4], name[4];
      UInt v = 0;
      if (!f.get(ice, 4) || !(ice[0] == 'I' && ice[1] == 'C' && ice[2] == 'E' && ice[3] == 1)) return nullptr;
      if (!f.get(name, 4) || !Tag(name, block.tag) || !GetWord(f, v) || v != block.version) return nullptr;
    }
    Byte skipped[16];
    if (!GetWord(f, vtxs) || !GetWord(f, tris) || !f.get(skipped, 16)) return nullptr;
    // Hull indices are one byte wide, so 256 vertices, numbered 0 to 255, are the most they can
    // address.
    if (vtxs < 1 || vtxs > 256 || !tris) return nullptr;
    return ReadTable(f, vtxs, tris, 1, 4);
  }
  return nullptr;
}

// Bytes count as current when the header has the kit's signature and MESH version 15 or CVXM
// version 13. Others are replaced from the software mesh, or decoded by ReadCooked; if decoding
// fails they stay in place.
void PhysMesh::refresh() {
  if (kitSize > 0) {
    File f(kitData, kitSize);
    Byte head[12];
    Bool current = false;
    if (f.get(head, 12) && head[0] == 'N' && head[1] == 'X' && head[2] == 'S' && head[3] == 1) {
      UInt version;
      std::memcpy(&version, head + 8, 4);
      current = (!std::memcmp(head + 4, "MESH", 4) && version == 15) || (!std::memcmp(head + 4, "CVXM", 4) && version == 13);
    }
    if (!current) {
      if (base) {
        // Cooked again from the software mesh.
        Free(kitData);
        kitSize = 0;
      } else {
        // Reading the header moved the position, and data shorter than 12 bytes may have cleared
        // ok, so both are restored before ReadCooked starts from the first byte.
        f.pos(0);
        f.ok = true;
        if (MeshBase *read = ReadCooked(f)) {
          base = read;
          Free(kitData);
          kitSize = 0;
          createKitMesh();
          // The decoded mesh is just a step towards new kit data. It is kept when no kit mesh
          // could be made, so that a later createKitMesh still has something to cook from.
          if (convex() || triangles()) FreeMeshBase(base);
        }
      }
    }
  }
  createKitMesh();
}
}  // namespace Ko
