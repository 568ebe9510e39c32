/*
 * Fills the table of functions through which destructible meshes reach the mesh library. Meshes
 * handed out here are owned by the caller and go back through the table's free entry. Cuts leave
 * their source as it is and build new halves, while moving faces takes them out of the source
 * itself. Most entries look at the first detail level alone; finishing goes through every level
 * and drops the helper data and unused vertices that earlier steps leave.
 */
#include "game/world/mesh_pieces.h"

#include <new>

#include "engine/core/memory.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_data.h"
#include "engine/physics/destruct_mesh.h"

namespace Ko {
namespace {
// The components the pieces keep: position, normal, tangent, binormal, texture sets 0 and 1,
// point size, material weights, colour and texture set 2.
constexpr MeshComponent kPieceFlags = MeshComponent(0xA800013Fu);
// The cosine of about 1.8 degrees.
constexpr Flt kNormalCos = 0.9995117f;

// Alloc with placement new has to be paired with FreeMesh, which runs the destructor and then
// Free; a plain delete would not match.
Mesh *NewMesh() { return new (Alloc(sizeof(Mesh))) Mesh(); }
void FreeMesh(Mesh *m) {
  if (!m) return;
  m->~Mesh();
  Free(m);
}

// A half that got parts, as a new mesh; null for an empty one.
Mesh *Kept(Mesh &half) {
  if (!half.lod0.parts.count()) return nullptr;
  Mesh *m = NewMesh();
  // Swapping the raw bytes hands the half's content over without copying it; the caller's local is
  // left with the empty mesh, and that is what its destructor sees.
  SwapMem(m, &half, sizeof(Mesh));
  return m;
}

// Every old vertex's index after merging those within the tolerances (positions compared), or
// nothing when no vertex merges; the faces are kept even when they collapse.
void Weld(MeshBase &base, Flt posTolerance, Flt nrmCos, Memc<Int> &remap) {
  remap.clear();
  const Int n = base.vtx.num;
  if (n <= 0 || !base.vtx.pos) return;
  // After this, dup[i] is the vertex that i merges into, or i itself when it stays. The weld below
  // repeats the same tolerances so that its result agrees with the remap.
  base.setVtxDup(VTX_POS, posTolerance, nrmCos);
  Memc<Int> index;
  index.setNum(n);
  Int kept = 0;
  // Numbers the survivors in order. With dup = 0, 1, 0, 3 the index becomes 0, 1, -1, 2 and kept
  // is 3; the remap below is then 0, 1, 0, 2.
  for (Int i = 0; i < n; ++i) index[i] = base.vtx.dup[i] == i ? kept++ : -1;
  if (kept == n) {
    base.exclude(VTX_DUP);
    return;
  }
  remap.setNum(n);
  // Has to come before the weld, which changes the vertices that dup refers to.
  for (Int i = 0; i < n; ++i) remap[i] = index[base.vtx.dup[i]];
  base.weldVtx(VTX_POS, posTolerance, nrmCos, -1);
}

// For every vertex the vertices one face edge away, each once.
void Neighbours(const MeshBase &base, Memc<Int> &first, Memc<Int> &list) {
  // The result is a packed table: the neighbours of v are list[first[v]] up to, but not including,
  // list[first[v + 1]]. The sides are walked twice, first to count and then to fill. A quad adds
  // its four sides, not its diagonals.
  const Int n = base.vtx.num;
  Memc<Int> count;
  count.setNum(n + 1);
  for (Int i = 0; i <= n; ++i) count[i] = 0;
  auto sides = [&](auto visit) {
    for (Int i = 0; base.tri.ind && i < base.tri.num; ++i) {
      const VecI &t = base.tri.ind[i];
      visit(t.x, t.y), visit(t.y, t.z), visit(t.z, t.x);
    }
    for (Int i = 0; base.quad.ind && i < base.quad.num; ++i) {
      const VecI4 &q = base.quad.ind[i];
      visit(q.x, q.y), visit(q.y, q.z), visit(q.z, q.w), visit(q.w, q.x);
    }
  };
  // The unsigned comparison also turns away negative indices; a side from a vertex to itself adds
  // nothing.
  auto valid = [n](Int a, Int b) { return UInt(a) < UInt(n) && UInt(b) < UInt(n) && a != b; };
  sides([&](Int a, Int b) {
    if (valid(a, b)) ++count[a], ++count[b];
  });
  first.setNum(n + 1);
  Int at = 0;
  // Turns the counts into start offsets and reuses count[v] as the write cursor of v. Counts of 2,
  // 2, 2 give the starts 0, 2, 4 and a total of 6.
  for (Int v = 0; v < n; ++v) first[v] = at, at += count[v], count[v] = first[v];
  first[n] = at;
  Memc<Int> raw;
  raw.setNum(at);
  sides([&](Int a, Int b) {
    if (!valid(a, b)) return;
    raw[count[a]++] = b;
    raw[count[b]++] = a;
  });
  // Each neighbour once, in the order first met.
  list.clear();
  for (Int v = 0; v < n; ++v) {
    const Int from = first[v], to = first[v + 1];
    // first is rewritten in place: from and to were read beforehand, and first[v + 1] still holds
    // its old offset for the next round. An edge shared by two faces shows up twice here:
    // triangles 0 1 2 and 0 2 3 give vertex 0 the raw entries 1, 2, 2, 3, which become 1, 2, 3.
    first[v] = list.count();
    for (Int k = from; k < to; ++k) {
      Bool seen = false;
      for (Int j = first[v]; j < list.count() && !seen; ++j) seen = list[j] == raw[k];
      if (!seen) list.add(raw[k]);
    }
  }
  first[n] = list.count();
}

// The flagged faces of the first level (numbered across its parts) into a new mesh.
Mesh *MoveFaces(Mesh &mesh, const Byte *triFlags, const Byte *quadFlags) {
  MeshLod &lod = mesh.lod0;
  Mesh *moved = NewMesh();
  Int triAt = 0, quadAt = 0;
  Memc<Bool> tris, quads;
  for (Int p = 0; p < lod.parts.count(); ++p) {
    MeshPart &part = lod.parts[p];
    MeshBase &base = part.base;
    tris.setNum(base.tri.num);
    quads.setNum(base.quad.num);
    Bool any = false;
    for (Int i = 0; i < base.tri.num; ++i) any |= tris[i] = triFlags && triFlags[triAt + i] != 0;
    for (Int i = 0; i < base.quad.num; ++i) any |= quads[i] = quadFlags && quadFlags[quadAt + i] != 0;
    // Advanced before the move below takes faces out of base, since the flags are numbered by the
    // original counts. With parts of 10 and 6 triangles, the second part starts at flag 10 however
    // many left the first.
    triAt += base.tri.num;
    quadAt += base.quad.num;
    if (!any) continue;
    MeshPart &to = moved->lod0.parts.New();
    to.copyParams(part, false);
    base.moveElms(to.base, MemPtr<Bool>(), tris, quads, MESH_ALL);
    part.render.del();
  }
  // Parts left without faces leave the source.
  for (Int p = lod.parts.count() - 1; p >= 0; --p)
    if (!lod.parts[p].base.tri.num && !lod.parts[p].base.quad.num) lod.parts.remove(p);
  mesh.setBox(true);
  // With no face flagged the answer is null, though the source has still lost its empty parts and
  // had its box recomputed.
  if (!moved->lod0.parts.count()) {
    FreeMesh(moved);
    return nullptr;
  }
  moved->setBox(true);
  return moved;
}
}  // namespace

void MeshPiecesInstall() {
  DestructMeshLink &l = DestructMeshServices;
  l.copy = [](const Mesh &src) {
    Mesh *m = NewMesh();
    m->create(src, MESH_ALL);
    return m;
  };
  l.free = FreeMesh;
  l.load = [](File &f) -> Mesh * {
    Mesh *m = NewMesh();
    if (m->loadData(f, nullptr)) return m;
    FreeMesh(m);
    return nullptr;
  };
  l.save = [](const Mesh &mesh, File &f) { return mesh.saveData(f); };
  l.parts = [](const Mesh &mesh) { return mesh.lod0.parts.count(); };
  l.partBase = [](const Mesh &mesh, Int part) -> const MeshBase * {
    return UInt(part) < UInt(mesh.lod0.parts.count()) ? &mesh.lod0.parts[part].base : nullptr;
  };
  l.cut = [](const Mesh &src, const Plane &plane, Mesh *&front, Mesh *&back, Flt weld) {
    Mesh f, b;
    Mesh::cut(src, nullptr, f, b, plane, kPieceFlags, weld);
    front = Kept(f);
    back = Kept(b);
  };
  l.cutCapped = [](const Mesh &src, const Plane &plane, Mesh *&front, Mesh *&back, Material *capMaterial,
                   Flt capTexScale, Flt weld) {
    Mesh f, b;
    Mesh::cutCapped(src, nullptr, f, b, plane, capMaterial, capTexScale, kPieceFlags, weld);
    front = Kept(f);
    back = Kept(b);
  };
  l.base = [](const Mesh &mesh) -> MeshBase * {
    // Null when no creator is installed; otherwise a new base made from the whole first level,
    // owned by the caller.
    MeshBase *b = MeshBaseServices.create ? MeshBaseServices.create(0, 0, 0) : nullptr;
    if (b) b->create(mesh.lod0, MESH_ALL, false);
    return b;
  };
  l.weld = Weld;
  l.vertexNeighbours = Neighbours;
  l.moveFaces = MoveFaces;
  l.hull = [](MeshBase &dest, const Vec *points, Int count, Int limit) {
    dest.createConvex(points, count, limit);
    return dest.vtx.num > 0;
  };
  l.finish = [](Mesh &mesh) {
    for (Int l = mesh.lodCount() - 1; l >= 0; --l)
      for (MeshPart &p : mesh.lod(l).parts) {
        MeshBase &b = p.base;
        // Existing normals are kept. Where there are none, vertices at the same position are
        // linked first, so that the new normals take account of the faces meeting there.
        if (!b.vtx.nrm) b.setVtxDup(VTX_POS, Eps, kNormalCos).setNormals();
        b.exclude(VTX_DUP | ADJ_ALL);
        b.removeUnusedVtxs(false);
      }
    mesh.setBox(true);
  };
  l.setRender = [](Mesh &mesh) { mesh.setRender(0); };
}
}  // namespace Ko
