/*
 * Fills DestructMeshServices with hooks that work on small meshes in memory, so that tests can
 * cut, weld, save and load pieces and look at every face. LinkPieces calls Link, empties the log
 * and sets the hooks; UnlinkPieces takes them away again. Between the two, a FakeMesh travels as a
 * Mesh pointer and is turned back by Fake before use. A mesh owns its parts, and the count of
 * living meshes in Pieces() lets a test find one that was not freed.
 */
#pragma once
// A stand-in for the mesh library behind the destructible-mesh hooks: a mesh is a list of mesh
// bases (its parts). The cut sorts whole faces by their centre's side of the plane (a test may
// script the planes), the weld merges equal positions, the hull keeps the points extreme along
// the eight diagonals, and a mesh's file is "FMSH", the part count and each part's body.
#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "engine/io/file.h"
#include "engine/math/geometry.h"
#include "engine/physics/destruct_mesh.h"
#include "tests/engine/physics/mesh_fixture.h"

namespace Ko::Fixture {
struct FakeMesh {
  std::vector<MeshBase *> parts;
};
// Undoes the cast of AsMesh, so it must only be given pointers that came from there. It drops
// const as well, so that hooks with a const Mesh can share it.
inline FakeMesh *Fake(const Mesh *m) { return reinterpret_cast<FakeMesh *>(const_cast<Mesh *>(m)); }
inline Mesh *AsMesh(FakeMesh *m) { return reinterpret_cast<Mesh *>(m); }

// What the hooks saw, and the planes a test wants cut instead of the drawn ones.
struct PieceLog {
  std::vector<Plane> drawn;     // the planes create asked for
  std::vector<Plane> scripted;  // used in order while any are left
  std::vector<Int> hullLimits;
  Int finished = 0, rendered = 0, meshes = 0;  // meshes: alive
};
// The static inside an inline function is one object for the whole program, however many sources
// include this header.
inline PieceLog &Pieces() {
  static PieceLog log;
  return log;
}

// Takes over the parts: from here on FreeMesh releases them, not the caller.
inline Mesh *NewMesh(const std::vector<MeshBase *> &parts) {
  ++Pieces().meshes;
  return AsMesh(new FakeMesh{parts});
}
inline void FreeMesh(Mesh *mesh) {
  --Pieces().meshes;
  for (MeshBase *b : Fake(mesh)->parts) Release(b);
  delete Fake(mesh);
}

// The box's corners and its six faces as quads wound outward.
inline MeshBase *BoxBase(const Vec &min, const Vec &max) {
  std::vector<Vec> pos;
  // Bit 0 of i picks x, bit 1 y and bit 2 z, so corner 5 (binary 101) is (max.x, min.y, max.z).
  for (Int i = 0; i < 8; ++i) pos.push_back(Vec(i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z));
  // The corners of a quad share one bit: 0, 2, 3, 1 have bit 2 clear and form the face at min.z.
  // Its first two edges run along +y and +x, and their cross product is -z, out of the box.
  return New(pos, {},
             {VecI4(0, 2, 3, 1), VecI4(4, 5, 7, 6), VecI4(0, 1, 5, 4), VecI4(2, 6, 7, 3), VecI4(0, 4, 6, 2),
              VecI4(1, 3, 7, 5)});
}

// The faces kept, on vertices of their own.
inline MeshBase *Faces(const MeshBase &src, const std::vector<Int> &tris, const std::vector<Int> &quads) {
  std::vector<Int> index(size_t(src.vtx.num), -1);
  std::vector<Vec> pos;
  // Gives a vertex its new number at first use, so one shared by several kept faces is copied once
  // and an unused one not at all.
  auto use = [&](Int v) {
    if (index[size_t(v)] < 0) {
      index[size_t(v)] = Int(pos.size());
      pos.push_back(src.vtx.pos[v]);
    }
    return index[size_t(v)];
  };
  std::vector<VecI> t;
  std::vector<VecI4> q;
  for (Int i : tris) {
    const VecI &f = src.tri.ind[i];
    // C++ does not fix the order in which these arguments are evaluated, so the new numbers may
    // differ between compilers; the positions they lead to do not.
    t.push_back(VecI(use(f.x), use(f.y), use(f.z)));
  }
  for (Int i : quads) {
    const VecI4 &f = src.quad.ind[i];
    q.push_back(VecI4(use(f.x), use(f.y), use(f.z), use(f.w)));
  }
  return New(pos, t, q);
}

// corners is read as n indices in a row. Cut passes the address of a face's x, which relies on the
// components lying one after another.
inline Vec Centre(const MeshBase &b, const Int *corners, Int n) {
  Vec c;
  for (Int k = 0; k < n; ++k) c += b.vtx.pos[corners[k]];
  return c / Flt(n);
}

inline void Cut(const Mesh &src, const Plane &given, Mesh *&front, Mesh *&back) {
  PieceLog &log = Pieces();
  // Logs the plane asked for, even when a scripted one takes its place below.
  log.drawn.push_back(given);
  Plane plane = given;
  if (!log.scripted.empty()) {
    plane = log.scripted.front();
    log.scripted.erase(log.scripted.begin());
  }
  std::vector<MeshBase *> fronts, backs;
  for (const MeshBase *b : Fake(&src)->parts) {
    // Faces are sorted whole. One whose centre lies exactly on the plane goes to the back, as only
    // a distance above 0 counts as front.
    std::vector<Int> ft, fq, bt, bq;
    for (Int i = 0; i < b->tri.num; ++i)
      (DistPointPlane(Centre(*b, &b->tri.ind[i].x, 3), plane.pos, plane.normal) > 0 ? ft : bt).push_back(i);
    for (Int i = 0; i < b->quad.num; ++i)
      (DistPointPlane(Centre(*b, &b->quad.ind[i].x, 4), plane.pos, plane.normal) > 0 ? fq : bq).push_back(i);
    // A part with no face on a side is left out there, so part numbers in the two halves need not
    // match those of the source.
    if (!ft.empty() || !fq.empty()) fronts.push_back(Faces(*b, ft, fq));
    if (!bt.empty() || !bq.empty()) backs.push_back(Faces(*b, bt, bq));
  }
  // A side without faces is returned as null, not as an empty mesh.
  front = fronts.empty() ? nullptr : NewMesh(fronts);
  back = backs.empty() ? nullptr : NewMesh(backs);
}

inline void LinkPieces() {
  Link();
  Pieces() = PieceLog();
  DestructMeshLink &l = DestructMeshServices;
  l.copy = [](const Mesh &src) {
    std::vector<MeshBase *> parts;
    for (const MeshBase *b : Fake(&src)->parts) parts.push_back(MeshBaseServices.copy(*b));
    return NewMesh(parts);
  };
  l.free = FreeMesh;
  l.save = [](const Mesh &mesh, File &f) {
    f.put("FMSH", 4);
    f.putUInt(UInt(Fake(&mesh)->parts.size()));
    for (const MeshBase *b : Fake(&mesh)->parts)
      if (!MeshBaseServices.saveBody(*b, f)) return false;
    return f.ok;
  };
  l.load = [](File &f) -> Mesh * {
    char magic[4];
    UInt count = 0;
    // The count is checked against the bytes left before anything is allocated: with 160 bytes
    // left, more than 10 parts are refused.
    if (!f.get(magic, 4) || std::memcmp(magic, "FMSH", 4) || !f.getUInt(count).ok || count > f.left() / 16) return nullptr;
    std::vector<MeshBase *> parts;
    for (UInt i = 0; i < count; ++i) {
      MeshBase *b = Make(0, 0, 0);
      // Added before its body is read, so that a failed read releases this part together with the
      // earlier ones.
      parts.push_back(b);
      if (!MeshBaseServices.loadBody(*b, f)) {
        for (MeshBase *p : parts) Release(p);
        return nullptr;
      }
    }
    return NewMesh(parts);
  };
  l.parts = [](const Mesh &mesh) { return Int(Fake(&mesh)->parts.size()); };
  l.partBase = [](const Mesh &mesh, Int part) -> const MeshBase * { return Fake(&mesh)->parts[size_t(part)]; };
  l.cut = [](const Mesh &src, const Plane &plane, Mesh *&front, Mesh *&back, Flt) { Cut(src, plane, front, back); };
  // The material and the numbers go unused and no cap faces are added, so the pieces stay open at
  // the cut.
  l.cutCapped = [](const Mesh &src, const Plane &plane, Mesh *&front, Mesh *&back, Material *, Flt, Flt) {
    Cut(src, plane, front, back);
  };
  l.base = [](const Mesh &mesh) {
    std::vector<Vec> pos;
    std::vector<VecI> tris;
    std::vector<VecI4> quads;
    for (const MeshBase *b : Fake(&mesh)->parts) {
      // Vertices of earlier parts come first, so indices shift by their number: corner 3 of a
      // second box becomes 8 + 3 = 11.
      Int o = Int(pos.size());
      pos.insert(pos.end(), b->vtx.pos, b->vtx.pos + b->vtx.num);
      for (Int i = 0; i < b->tri.num; ++i) tris.push_back(b->tri.ind[i] + VecI(o, o, o));
      for (Int i = 0; i < b->quad.num; ++i) {
        const VecI4 &q = b->quad.ind[i];
        quads.push_back(VecI4(q.x + o, q.y + o, q.z + o, q.w + o));
      }
    }
    return New(pos, tris, quads);
  };
  l.weld = [](MeshBase &base, Flt, Flt, Memc<Int> &remap) {
    std::map<std::tuple<Flt, Flt, Flt>, Int> seen;
    std::vector<Vec> pos;
    remap.clear();
    for (Int v = 0; v < base.vtx.num; ++v) {
      const Vec &p = base.vtx.pos[v];
      // emplace keeps an entry that is already there, so it->second is the number of the first
      // equal position either way. Positions A, B, A give the remap 0, 1, 0.
      auto [it, fresh] = seen.emplace(std::make_tuple(p.x, p.y, p.z), Int(pos.size()));
      if (fresh) pos.push_back(p);
      remap.add(it->second);
    }
    std::vector<VecI> tris;
    std::vector<VecI4> quads;
    for (Int i = 0; i < base.tri.num; ++i) {
      const VecI &t = base.tri.ind[i];
      tris.push_back(VecI(remap[t.x], remap[t.y], remap[t.z]));
    }
    for (Int i = 0; i < base.quad.num; ++i) {
      const VecI4 &q = base.quad.ind[i];
      quads.push_back(VecI4(remap[q.x], remap[q.y], remap[q.z], remap[q.w]));
    }
    MeshBase *welded = New(pos, tris, quads);
    // Swapping the contents keeps the caller's object in place; the old arrays end up in welded
    // and go with it.
    std::swap(base.vtx, welded->vtx);
    std::swap(base.tri, welded->tri);
    std::swap(base.quad, welded->quad);
    Release(welded);
  };
  l.vertexNeighbours = [](const MeshBase &base, Memc<Int> &first, Memc<Int> &list) {
    std::vector<std::vector<Int>> near(size_t(base.vtx.num));
    auto edge = [&](Int a, Int b) {
      near[size_t(a)].push_back(b);
      near[size_t(b)].push_back(a);
    };
    for (Int i = 0; i < base.tri.num; ++i) {
      const VecI &t = base.tri.ind[i];
      edge(t.x, t.y), edge(t.y, t.z), edge(t.z, t.x);
    }
    for (Int i = 0; i < base.quad.num; ++i) {
      const VecI4 &q = base.quad.ind[i];
      edge(q.x, q.y), edge(q.y, q.z), edge(q.z, q.w), edge(q.w, q.x);
    }
    first.clear();
    list.clear();
    for (const std::vector<Int> &n : near) {
      // The neighbours of v are list[first[v]] up to, but not including, list[first[v + 1]]; the
      // extra entry after the loop closes the last range. An edge shared by two faces is listed
      // once for each of them.
      first.add(list.count());
      for (Int v : n) list.add(v);
    }
    first.add(list.count());
  };
  l.moveFaces = [](Mesh &mesh, const Byte *tri_flags, const Byte *quad_flags) -> Mesh * {
    std::vector<MeshBase *> kept, moved;
    Int to = 0, qo = 0;
    for (MeshBase *b : Fake(&mesh)->parts) {
      std::vector<Int> kt, kq, mt, mq;
      for (Int i = 0; i < b->tri.num; ++i) (tri_flags[to + i] ? mt : kt).push_back(i);
      for (Int i = 0; i < b->quad.num; ++i) (quad_flags[qo + i] ? mq : kq).push_back(i);
      // The flags are numbered through all the parts: after a part with 12 triangles, triangle 0
      // of the next one is tri_flags[12].
      to += b->tri.num;
      qo += b->quad.num;
      if (!kt.empty() || !kq.empty()) kept.push_back(Faces(*b, kt, kq));
      if (!mt.empty() || !mq.empty()) moved.push_back(Faces(*b, mt, mq));
      // Both halves have vertices of their own, so the old part can go. Parts are rebuilt even if
      // none of their faces move, so pointers from partBase do not outlast this call.
      Release(b);
    }
    Fake(&mesh)->parts = kept;
    return moved.empty() ? nullptr : NewMesh(moved);
  };
  l.hull = [](MeshBase &dest, const Vec *points, Int count, Int limit) {
    // The limit is only recorded for the tests and does not restrict the points kept.
    Pieces().hullLimits.push_back(limit);
    if (count < 4) return false;
    Vec c;
    for (Int i = 0; i < count; ++i) c += points[i];
    c /= Flt(count);
    std::vector<Vec> extremes;
    for (Int d = 0; d < 8; ++d) {
      // Each bit of d flips the sign of one axis: d = 5 gives (-1, 1, -1). On a tie the strict
      // comparison below keeps the earlier point.
      Vec dir(d & 1 ? -1 : 1, d & 2 ? -1 : 1, d & 4 ? -1 : 1);
      Int best = 0;
      for (Int i = 1; i < count; ++i)
        if (Dot(points[i] - c, dir) > Dot(points[best] - c, dir)) best = i;
      if (std::find(extremes.begin(), extremes.end(), points[best]) == extremes.end()) extremes.push_back(points[best]);
    }
    // One point can win several directions, so fewer than four may remain, too few to enclose a
    // volume. dest is left untouched then.
    if (extremes.size() < 4) return false;
    MeshBase *hull = New(extremes);
    std::swap(dest.vtx, hull->vtx);
    Release(hull);
    return true;
  };
  l.finish = [](Mesh &) { ++Pieces().finished; };
  l.setRender = [](Mesh &) { ++Pieces().rendered; };
}

inline void UnlinkPieces() {
  DestructMeshServices = DestructMeshLink();
  Unlink();
}
}  // namespace Ko::Fixture
