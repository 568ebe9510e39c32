/*
 * Cuts a mesh into pieces along random planes, can give each piece a convex physical shape, and
 * notes which pieces touch; the result can be saved and read back. create() runs in passes: the
 * cuts, the separation of pieces that are not connected, the making of parts, and last setPairs(),
 * because pairs hold indexes into the finished parts. Mesh operations go through tables of
 * function pointers, each tested before its call. A working list in create() owns the pieces until
 * a part takes one over; from then on the part's destructor frees it.
 */
#include "engine/physics/destruct_mesh.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "engine/io/file.h"
#include "engine/math/geometry.h"
#include "engine/math/mesh_base_link.h"
#include "engine/math/mesh_link.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"

namespace Ko {
using namespace Platform;

namespace {
constexpr Flt kWeld = 1.0f / 32768;     // cuts and the connectivity weld
// As an angle, about 1.8 degrees.
constexpr Flt kNormalCos = 0.9995117f;  // vertices with normals closer than this weld
constexpr Flt kPairReach = 0.1f;        // how far piece i's bounds reach out for neighbours
// As an angle, about 14 degrees; the sign of the cosine is dropped, so faces looking at each other
// count as well.
constexpr Flt kPairCos = 0.97f;         // faces this parallel may touch
constexpr Flt kPairPlane = 0.03f;       // the other face's corner this close to the plane
constexpr Flt kPairShrink = 0.9f;       // faces compared a little smaller than they are
constexpr Flt kPairGap = 0.01f;         // and this close
constexpr Long kMinPartBytes = 8;       // a mesh and a physical part record

const DestructMeshLink &Link() { return DestructMeshServices; }

// Takes the pointer by reference and clears it, so a second call on the same slot does nothing.
void FreeMesh(Mesh *&mesh) {
  if (mesh && Link().free) Link().free(mesh);
  mesh = nullptr;
}

Int PartCount(const Mesh *mesh) { return mesh && Link().parts ? Link().parts(*mesh) : 0; }

// Every part's software mesh in turn.
template <typename F> void EachBase(const Mesh &mesh, F f) {
  if (!Link().parts || !Link().partBase) return;
  for (Int p = 0, n = Link().parts(mesh); p < n; ++p)
    if (const MeshBase *base = Link().partBase(mesh, p)) f(*base);
}

// The bounds of the mesh's points; false without any.
Bool PointBounds(const Mesh &mesh, Box &box) {
  Bool any = false;
  EachBase(mesh, [&](const MeshBase &base) {
    Box b;
    // A mesh part without positions, or without points, adds nothing to the bounds.
    if (!base.vtx.pos || !MinMax(base.vtx.pos, base.vtx.num, b.min, b.max)) return;
    // The first box found is copied rather than joined, so whatever the caller's box held before
    // stays out of the result.
    if (any) box |= b;
    else box = b;
    any = true;
  });
  return any;
}

Bool MeshBounds(const Mesh &mesh, Box &box) {
  if (MeshAssetServices.box && MeshAssetServices.box(mesh, box)) return true;
  return PointBounds(mesh, box);
}

// The cut of either kind; null sides stay null.
void Split(const Mesh &src, const Plane &plane, Mesh *&front, Mesh *&back, Material *cap_material, Flt cap_tex_scale,
           Bool no_caps) {
  // Cleared first: when the cut function is not installed the caller still gets two nulls. The
  // source is only read; freeing it is up to the caller.
  front = back = nullptr;
  if (no_caps) {
    if (Link().cut) Link().cut(src, plane, front, back, kWeld);
  } else if (Link().cutCapped) {
    Link().cutCapped(src, plane, front, back, cap_material, cap_tex_scale, kWeld);
  }
}

// The kit hull of a physical part as triangles, fanned from each polygon's first corner.
void HullTriangles(const PhysPart &part, Memc<Tri> &out) {
  out.clear();
  if (part.type != PHYS_CONVEX || !part.mesh) return;
  // The kit mesh has to be asked for before convex() is read; without a hull the list stays empty,
  // and such a part ends up in no pair.
  part.mesh->createKitMesh();
  const KitConvexMesh *hull = part.mesh->convex();
  if (!hull) return;
  const KitVec *points = hull->getVertices();
  const Byte *indices = hull->getIndexBuffer();
  for (UInt i = 0; i < hull->getNbPolygons(); ++i) {
    KitHullPolygon polygon;
    hull->getPolygonData(i, polygon);
    Vec n(polygon.plane[0], polygon.plane[1], polygon.plane[2]);
    // A polygon of 5 corners gives k = 2, 3, 4 and so the triangles (0, 1, 2), (0, 2, 3) and (0,
    // 3, 4), which all carry the polygon's own plane normal.
    for (UInt k = 2; k < polygon.nbVerts; ++k) {
      Vec a = FromKit(points[indices[polygon.indexBase]]), b = FromKit(points[indices[polygon.indexBase + k - 1]]),
          c = FromKit(points[indices[polygon.indexBase + k]]);
      out.add(Tri(a, b, c, n));
    }
  }
}

// Pulls the corners a tenth of the way to the centroid, so that faces that merely share an edge
// come apart. Two coplanar triangles reaching 0.6 from a common edge have centroids 0.2 away from
// it; each draws back 0.02, and the gap of 0.04 exceeds kPairGap.
Tri Shrunk(const Tri &t) {
  Vec c = (t.p0 + t.p1 + t.p2) / 3;
  return Tri(c + (t.p0 - c) * kPairShrink, c + (t.p1 - c) * kPairShrink, c + (t.p2 - c) * kPairShrink, t.n);
}

// One touching pair of faces is enough. The angle and plane tests come first because they are
// cheap and spare most of the work of the triangle distance.
Bool FacesTouch(const Memc<Tri> &a, const Memc<Tri> &b) {
  for (Int i = a.count() - 1; i >= 0; --i)
    for (Int k = b.count() - 1; k >= 0; --k) {
      const Tri &ta = a[i], &tb = b[k];
      if (std::fabs(Dot(ta.n, tb.n)) < kPairCos) continue;
      if (std::fabs(DistPointPlane(tb.p0, ta.p0, ta.n)) > kPairPlane) continue;
      if (DistTriTri(Shrunk(ta), Shrunk(tb)) <= kPairGap) return true;
    }
  return false;
}

// Face-membership flags: the faces of the piece that touch vertex 0's island.
struct Islands {
  // One flag for each face in the order the piece had before welding, which is the order moveFaces
  // is given them in.
  Memc<Byte> triMoves, quadMoves;  // 1: not connected, moves to a new piece
  Bool split = false;              // some faces move

  // Welds a software copy of the piece, floods from vertex 0 along the neighbour lists and flags
  // each face the flood did not reach. The piece itself is not changed here.
  void find(const Mesh &piece) {
    split = false;
    MeshBase *base = Link().base ? Link().base(piece) : nullptr;
    if (!base) return;
    // The faces as they were: welding may drop some.
    Int tris = base->tri.ind ? base->tri.num : 0, quads = base->quad.ind ? base->quad.num : 0;
    Memc<VecI> tri;
    Memc<VecI4> quad;
    for (Int i = 0; i < tris; ++i) tri.add(base->tri.ind[i]);
    for (Int i = 0; i < quads; ++i) quad.add(base->quad.ind[i]);
    const Int old_vtxs = base->vtx.num;
    Memc<Int> remap, first, list;
    // Afterwards remap leads from an old vertex index to the welded one; the face copies above
    // still hold old indexes.
    if (Link().weld) Link().weld(*base, kWeld, kNormalCos, remap);
    if (Link().vertexNeighbours) Link().vertexNeighbours(*base, first, list);
    const Int vtxs = base->vtx.num;
    // From here on only the copied faces, the counts and the lists are used.
    if (MeshBaseServices.free) MeshBaseServices.free(base);
    if (vtxs <= 0) return;
    // Turns a face's old corner index into a welded one. Without a remap the index stands for
    // itself; an index out of range gives -1, which touches() passes over.
    auto welded = [&](Int v) -> Int {
      if (remap.count()) return v >= 0 && v < remap.count() ? remap[v] : -1;
      return v >= 0 && v < old_vtxs ? v : -1;
    };
    // Marks every vertex that can be reached from the start. A vertex is marked when it is pushed,
    // so it enters the stack once and cycles come to an end.
    auto flood = [&](Int start, Memc<Byte> &marked) {
      marked.clear();
      for (Int i = 0; i < vtxs; ++i) marked.add(0);
      if (start < 0 || start >= vtxs) return;
      Memc<Int> stack;
      stack.add(start);
      marked[start] = 1;
      while (stack.count()) {
        Int v = stack.last();
        stack.removeLast();
        if (v + 1 >= first.count()) continue;
        // The neighbours of v are list[first[v]] up to, but without, list[first[v + 1]]: with
        // first = 0, 2, 3, vertex 0 has list[0] and list[1], and vertex 1 has list[2].
        for (Int e = Max(first[v], 0), end = Min(first[v + 1], list.count()); e < end; ++e) {
          Int w = list[e];
          if (w >= 0 && w < vtxs && !marked[w]) {
            marked[w] = 1;
            stack.add(w);
          }
        }
      }
    };
    // One marked corner is enough, since the corners of a face are neighbours and share an island.
    // The corners are read as n consecutive Ints from the first member on.
    auto touches = [&](const Int *corners, Int n, const Memc<Byte> &marked) {
      for (Int c = 0; c < n; ++c) {
        Int w = welded(corners[c]);
        if (w >= 0 && marked[w]) return true;
      }
      return false;
    };
    Memc<Byte> marked;
    flood(0, marked);
    Int connected = 0;
    auto count = [&] {
      connected = 0;
      triMoves.clear();
      quadMoves.clear();
      for (const VecI &t : tri) {
        Bool on = touches(&t.x, 3, marked);
        triMoves.add(on ? 0 : 1);
        connected += on;
      }
      for (const VecI4 &q : quad) {
        Bool on = touches(&q.x, 4, marked);
        quadMoves.add(on ? 0 : 1);
        connected += on;
      }
    };
    count();
    if (!connected && (tri.count() || quad.count())) {
      // Vertex 0 belongs to no face: the first face's island stays instead, so that every split
      // leaves faces behind.
      flood(welded(tri.count() ? tri[0].x : quad[0].x), marked);
      count();
    }
    // With 12 faces of which 8 are connected, the 4 others move; with all 12 connected the piece
    // stays whole.
    split = connected < tri.count() + quad.count();
  }
};
}  // namespace

// Adds up signed tetrahedra between each triangle and a common point o, so the sign follows the
// winding of the faces. Without points both the volume and the centre are zero.
Flt MeshVolume(const Mesh &mesh, Vec &centre) {
  Box bounds;
  if (!PointBounds(mesh, bounds)) {
    centre = Vec();
    return 0;
  }
  // Measured from the middle of the points, which keeps open pieces' sums sensible.
  const Vec o = bounds.center();
  Dbl volume = 0;
  Vec weighted;
  auto add = [&](const Vec &a, const Vec &b, const Vec &c) {
    // Corners one unit from o along x, y and z give 1/6. The tetrahedron's centroid is the mean of
    // its four corners, hence the factor 0.25 in the weight below.
    Flt v = Dot(a - o, Cross(b - o, c - o)) / 6;
    volume += v;
    weighted += (a + b + c + o) * (v * 0.25f);
  };
  EachBase(mesh, [&](const MeshBase &base) {
    const Int vtxs = base.vtx.num;
    const Vec *p = base.vtx.pos;
    if (!p) return;
    auto ok = [&](Int i) { return i >= 0 && i < vtxs; };
    for (Int i = 0; base.tri.ind && i < base.tri.num; ++i) {
      const VecI &t = base.tri.ind[i];
      if (ok(t.x) && ok(t.y) && ok(t.z)) add(p[t.x], p[t.y], p[t.z]);
    }
    for (Int i = 0; base.quad.ind && i < base.quad.num; ++i) {
      const VecI4 &q = base.quad.ind[i];
      if (!ok(q.x) || !ok(q.y) || !ok(q.z) || !ok(q.w)) continue;
      // Split along the diagonal from y to w; both halves keep the quad's winding, so their
      // volumes have the same sign.
      add(p[q.x], p[q.y], p[q.w]);
      add(p[q.w], p[q.y], p[q.z]);
    }
  });
  // A sum of zero cannot be divided by; the middle of the bounds stands in for the centre.
  centre = volume != 0 ? weighted / Flt(volume) : o;
  return Flt(volume);
}

DestructMesh::Part::~Part() { FreeMesh(mesh); }

DestructMesh &DestructMesh::del() {
  parts.del();
  pairs.del();
  return *this;
}

// With largest_first each round after the first adds at most one piece, so 3 rounds give up to 4;
// otherwise each round cuts every piece, giving up to 8. Separating unconnected pieces can add
// more. A hull_limit of 0 keeps parts without a physical shape, a positive one limits the hull's
// corners, a negative one hands over all points. No rounds means no parts.
DestructMesh &DestructMesh::create(const Mesh &src, Int rounds, Material *cap_material, Flt cap_tex_scale,
                                   Int hull_limit, Bool largest_first, Bool no_caps) {
  del();
  Memc<Mesh *> current, next;
  auto free_all = [](Memc<Mesh *> &list) {
    for (Mesh *&m : list) FreeMesh(m);
    list.clear();
  };
  Box bounds;
  // Without bounds there is nowhere to place a plane, so nothing is cut and no part results.
  if (rounds > 0 && !MeshBounds(src, bounds)) rounds = 0;

  // Cutting.
  for (Int r = 0; r < rounds; ++r) {
    Vec dir = Random.pointInBall(Ball(1, Vec()), false);
    Plane plane(Random.pointInBox(bounds, true), dir);
    Mesh *front, *back;
    if (r == 0) {
      Split(src, plane, front, back, cap_material, cap_tex_scale, no_caps);
      if (front) current.add(front);
      if (back) current.add(back);
    } else if (largest_first) {
      Int largest = -1;
      Flt most = 0;
      Vec centre;
      for (Int i = 0; i < current.count(); ++i) {
        Vec c;
        Flt v = MeshVolume(*current[i], c);
        // The first piece is taken whatever its volume, so a list of pieces with zero or negative
        // volume still yields one to cut.
        if (largest < 0 || v > most) largest = i, most = v, centre = c;
      }
      if (largest < 0) break;
      // Only the random direction is kept; a plane through the piece's own centre replaces the
      // point drawn from the source's bounds.
      plane.pos = centre;
      Split(*current[largest], plane, front, back, cap_material, cap_tex_scale, no_caps);
      // When the cut gives nothing the piece stays as it was. Otherwise its slot takes one side,
      // and a second side goes to the end of the list.
      if (front || back) {
        FreeMesh(current[largest]);
        current[largest] = front ? front : back;
        if (front && back) current.add(back);
      }
    } else {
      for (Mesh *piece : current) {
        Split(*piece, plane, front, back, cap_material, cap_tex_scale, no_caps);
        if (front) next.add(front);
        if (back) next.add(back);
      }
      free_all(current);
      std::swap(current, next);
    }
    // Runs backwards, so that removing an entry does not shift those still to be looked at.
    for (Int i = current.count() - 1; i >= 0; --i)
      if (PartCount(current[i]) <= 0) {
        FreeMesh(current[i]);
        current.remove(i, true);
      }
  }

  // Connectivity: pieces split off are looked at later in the same loop.
  Islands islands;
  // The count is read anew on each turn. A piece of three islands keeps one and appends the other
  // two as a single piece, which is split in its own turn. It ends because each split leaves at
  // least one face behind.
  for (Int i = 0; i < current.count(); ++i) {
    islands.find(*current[i]);
    if (!islands.split || !Link().moveFaces) continue;
    if (Mesh *rest = Link().moveFaces(*current[i], islands.triMoves.data(), islands.quadMoves.data())) {
      if (PartCount(rest) > 0) current.add(rest);
      else FreeMesh(rest);
    }
  }

  // Parts.
  for (Int i = 0; i < current.count(); ++i) {
    if (PartCount(current[i]) <= 0) continue;
    Part &part = parts.New();
    // Ownership goes with the pointer: free_all() at the end no longer meets this mesh.
    std::swap(part.mesh, current[i]);  // the piece itself becomes the part's mesh
    if (Link().finish) Link().finish(*part.mesh);
    if (Link().setRender) Link().setRender(*part.mesh);
    if (hull_limit == 0) continue;
    Memc<Vec> points;
    EachBase(*part.mesh, [&](const MeshBase &base) {
      for (Int v = 0; base.vtx.pos && v < base.vtx.num; ++v) points.add(base.vtx.pos[v]);
    });
    Bool made = false;
    if (MeshBaseServices.create && MeshBaseServices.free) {
      MeshBase *shape = nullptr;
      if (hull_limit > 0) {
        shape = MeshBaseServices.create(0, 0, 0);
        // Fewer than 4 corners cannot enclose a volume, so smaller limits are raised to 4. If no
        // hull comes out, the empty shape is freed and the part is dropped below.
        if (shape && !(Link().hull && Link().hull(*shape, points.data(), points.count(), Max(hull_limit, 4)))) {
          MeshBaseServices.free(shape);
          shape = nullptr;
        }
      } else if ((shape = MeshBaseServices.create(points.count(), 0, 0))) {
        for (Int v = 0; v < points.count(); ++v) shape->vtx.pos[v] = points[v];
      }
      if (shape) {
        made = part.phys.createConvex(*shape, 1);
        MeshBaseServices.free(shape);
      }
    }
    // A part that was to have a physical shape and got none goes, together with its mesh.
    if (!made) parts.removeLast();
  }
  free_all(current);
  return setPairs();
}

// Can be run again at any time: it drops the old pairs and works them out from the parts alone.
DestructMesh &DestructMesh::setPairs() {
  pairs.del();
  Memc<VecI2> found;
  Memc<Memc<Tri>> faces;
  Memc<Box> boxes;
  Memc<Byte> has_box;
  for (const Part &p : parts) {
    Memc<Tri> &tris = faces.New();
    HullTriangles(p.phys, tris);
    Box b;
    // The drawn mesh's bounds come first, the physical part's are the fallback. A part with
    // neither still gets its entries, so that all three lists keep the index of the part.
    Bool ok = (p.mesh && MeshBounds(*p.mesh, b)) || p.phys.box(b);
    boxes.add(b);
    has_box.add(ok);
  }
  // Since k stays below i, each couple is tested once and stored with the larger index first, the
  // order load() insists on.
  for (Int i = parts.count() - 1; i >= 1; --i) {
    if (!has_box[i]) continue;
    Box reach = boxes[i];
    reach.extend(kPairReach);
    for (Int k = i - 1; k >= 0; --k) {
      if (!has_box[k] || !Overlaps(reach, boxes[k])) continue;
      if (FacesTouch(faces[i], faces[k])) found.add(VecI2(i, k));
    }
  }
  pairs.setNum(found.count());
  for (Int i = 0; i < found.count(); ++i) pairs[i] = found[i];
  return *this;
}

// The file ------------------------------------------------------------------------------------

Bool DestructMesh::load(const String &name) {
  // The mesh is cleared also when the file cannot be read.
  File f;
  if (!f.read(name)) {
    del();
    return false;
  }
  return load(f);
}

Bool DestructMesh::load(File &f) {
  del();
  Byte magic[4];
  // The version starts as 1, so that a failed read does not pass for version 0.
  UInt version = 1, count = 0;
  if (!f.get(magic, 4) || std::memcmp(magic, "DSTR", 4)) return false;
  f.getUInt(version).getUInt(count);
  // Checked before anything is allocated: 1000 parts need at least 8000 more bytes in the file.
  // The product is formed in Long so that a huge count does not wrap round to a small one.
  if (!f.ok || version != 0 || Long(count) * kMinPartBytes > f.left()) return false;
  parts.setNum(Int(count));
  for (Part &part : parts) {
    // Each part is its mesh followed by its physical part, as save() writes them. A failure
    // deletes the parts already read too.
    if (!Link().load || !(part.mesh = Link().load(f)) || !part.phys.load(f)) {
      del();
      return false;
    }
  }
  UInt pair_count = 0;
  f.getUInt(pair_count);
  if (!f.ok || Long(pair_count) * Long(sizeof(VecI2)) > f.left()) {
    del();
    return false;
  }
  pairs.setNum(Int(pair_count));
  if (pair_count && !f.get(pairs.data(), Long(pair_count) * Long(sizeof(VecI2)))) {
    del();
    return false;
  }
  // A pair names two parts, the later first.
  for (const VecI2 &p : pairs)
    if (!(p.y >= 0 && p.x > p.y && p.x < parts.count())) {
      // With 3 parts, (2, 0) passes, while (0, 2), (1, 1) and (3, 0) each reject the whole mesh.
      del();
      return false;
    }
  if (!f.ok) del();
  return f.ok;
}

// False may leave a partly written record in the file. A part without a mesh cannot be saved and
// ends the writing.
Bool DestructMesh::save(File &f) const {
  f.put("DSTR", 4);
  f.putUInt(0).putUInt(UInt(parts.count()));
  for (const Part &part : parts)
    if (!part.mesh || !Link().save || !Link().save(*part.mesh, f) || !part.phys.save(f)) return false;
  f.putUInt(UInt(pairs.count()));
  // The pairs go out as raw memory, so the layout of VecI2 is part of the format.
  if (pairs.count()) f.put(pairs.data(), Long(pairs.count()) * Long(sizeof(VecI2)));
  return f.ok;
}
}  // namespace Ko
