// Splitting polygons by a plane and building mesh data from the pieces.
#include "engine/graphics/mesh_cut.h"

#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_data.h"
#include "engine/math/geometry.h"

namespace Ko {
namespace {
// Cuts polygons and whole meshes by a plane and rebuilds meshes from the pieces. A cut first tests
// the source's box: a mesh on one side is copied whole, otherwise MeshCutter goes through the
// levels, transforms each face's corners, has SplitPoly divide them and turns the collected pieces
// into parts through createPolys. When caps are wanted, SplitPoly also records where faces cross
// the plane, and those segments are joined into loops and filled for both halves. Results are
// built in local meshes and swapped into the outputs last. A separate operation moves masked
// elements from one mesh to another.
struct Crossing {
  Flt from, to;  // distances of the edge's start and end
  Vec pos;
};

// Newell's normal of the polygon's positions (not normalised).
Vec NewellNormal(const Memc<MeshVtx> &poly) {
  Vec n;
  // Summing over the edges works for concave polygons and collinear corners too, where a cross
  // product of three corners could point the wrong way or vanish.
  for (Int i = 0, c = poly.count(); i < c; ++i) {
    const Vec &p = poly[i].pos, &q = poly[(i + 1) % c].pos;
    n += Vec((p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x), (p.x - q.x) * (p.y + q.y));
  }
  return n;
}
}  // namespace

void SplitPoly(const Memc<MeshVtx> &poly, const Plane &plane, Memc<MeshVtx> &front, Memc<MeshVtx> &back,
               Memc<CutSegment> *segments) {
  front.clear();
  back.clear();
  const Int n = poly.count();
  if (!n) return;
  // A lone vertex has no edges to cross; on the plane it counts as front, unlike a polygon's
  // corner.
  if (n == 1) {
    (DistPointPlane(poly[0].pos, plane.pos, plane.normal) >= 0 ? front : back).add(poly[0]);
    return;
  }
  Memt<Crossing, 16> crossings;
  // Starting from the last corner makes the closing edge the first one handled.
  const MeshVtx *prev = &poly[n - 1];
  Flt dp = DistPointPlane(prev->pos, plane.pos, plane.normal);
  for (Int i = 0; i < n; ++i) {
    const MeshVtx &cur = poly[i];
    Flt dc = DistPointPlane(cur.pos, plane.pos, plane.normal);
    MeshVtx x;
    Bool made = false;
    auto crossing = [&]() -> const MeshVtx & {
      if (!made) {
        // Runs only when dp and dc differ in sign or just one is zero, so the divisor is never
        // zero. Distances 3 and -1 give 3 / 4 = 0.75 of the way. The point is made once per edge,
        // so both halves receive the same vertex and no gap opens between them.
        x.lerp(*prev, cur, dp / (dp - dc));
        made = true;
      }
      return x;
    };
    if (dp < 0) {
      back.add(*prev);
      if (dc >= 0) back.add(crossing());
    } else if (dc < 0) {
      back.add(crossing());
    }
    if (dp > 0) {
      front.add(*prev);
      if (dc <= 0) front.add(crossing());
    } else if (dc > 0) {
      front.add(crossing());
    }
    if (segments && made) crossings.New() = Crossing{dp, dc, x.pos};
    prev = &cur;
    dp = dc;
  }
  if (!segments || !crossings.count()) return;

  // Along the cut line: the crossings start where the line leaves the polygon's last crossing.
  const Vec d = Cross(plane.normal, NewellNormal(poly));
  Int c = crossings.count();
  for (Int turns = 0; c >= 2 && turns < c && Dot(d, crossings[0].pos) < Dot(d, crossings[c - 1].pos); ++turns) {
    Crossing last = crossings[c - 1];
    for (Int j = c - 1; j > 0; --j) crossings[j] = crossings[j - 1];
    crossings[0] = last;
  }
  for (Int j = 0; j + 1 < c; ++j) {
    const Crossing &in = crossings[j], &out = crossings[j + 1];
    // Only back-to-front followed by front-to-back bounds a stretch inside the face. In a concave
    // polygon the gap between two such stretches fails this test.
    if (in.from <= 0 && in.to >= 0 && out.from >= 0 && out.to <= 0) segments->add(CutSegment{in.pos, out.pos});
  }
}

MeshBase &MeshBase::createPolys(const Memc<Memc<MeshVtx>> &polys, MeshBase &dest, MeshComponent flags,
                                Flt weldDistance) {
  Long v = 0, t = 0;
  for (const Memc<MeshVtx> &p : polys)
    if (p.count() >= 3) v += p.count(), t += p.count() - 2;
  dest.create(Int(v), 0, Int(t), 0, flags & MeshComponent(0xB80001FFu));
  // create made room for t triangles; the count now serves as the write position and climbs back
  // to t.
  dest.tri.num = 0;
  Int base = 0;
  for (const Memc<MeshVtx> &p : polys) {
    const Int c = p.count();
    if (c < 3) continue;
    for (Int i = 0; i < c; ++i) dest.setVtx(p[i], base + i);
    // A fan round the last corner: (k-2, k-1, k) first, (0, 1, k) last.
    const Int k = base + c - 1;
    for (Int i = c - 3; i >= 0; --i) dest.tri.ind[dest.tri.num++] = VecI(base + i, base + i + 1, k);
    base += c;
  }
  // Up to here each polygon has its own vertices, so this is what joins neighbouring pieces again.
  return dest.weldVtx(VTX_ALL, weldDistance, 0.99951172f, Eps);
}
}  // namespace Ko

namespace Ko {
MeshBase &MeshBase::moveElms(MeshBase &dest, const MemPtr<Bool> &edgeMask, const MemPtr<Bool> &triMask,
                             const MemPtr<Bool> &quadMask, MeshComponent flags) {
  if (&dest == this) return *this;
  // With no mask at all nothing is selected: dest is emptied and this mesh stays as it is.
  if (!edgeMask.count() && !triMask.count() && !quadMask.count()) {
    dest.del();
    return *this;
  }
  // The copy has to come first, since the steps after it remove the same elements from this mesh.
  // A mask {true, false} over four triangles moves triangle 0 and keeps 1, 2 and 3.
  copyElms(dest, edgeMask, triMask, quadMask, flags);
  // What stays: everything not selected, and everything past a mask's end.
  auto keep = [](const MemPtr<Bool> &mask, Int n, Memt<Bool, 65536> &out) {
    out.setNum(n);
    const Int m = mask.count();
    for (Int i = 0; i < n; ++i) out[i] = i < m ? !mask[i] : true;
  };
  Memt<Bool, 65536> k;
  keep(edgeMask, edge.num, k);
  keepEdges(k);
  keep(triMask, tri.num, k);
  keepTris(k);
  keep(quadMask, quad.num, k);
  keepQuads(k);
  removeUnusedVtxs(true);
  return *this;
}

namespace {
using PolyList = Memc<Memc<MeshVtx>>;

// One cut: the two output meshes being built (the same one when both halves go together).
struct MeshCutter {
  const Mesh &src;
  const Matrix *matrix;
  const Plane &plane;
  MeshComponent flags;
  Flt weld;
  Flt scale = 1;
  Matrix3 dirs;
  Mesh *front, *back;
  Memc<CutSegment> *segments = nullptr;  // of the level being cut, for caps

  MeshCutter(const Mesh &src, const Matrix *matrix, const Plane &plane, MeshComponent flags, Flt weld)
      : src(src), matrix(matrix), plane(plane), flags(flags), weld(weld) {
    if (matrix) {
      scale = matrix->maxScale();
      // Normalised axes turn the vertices' directions without stretching them; the size of the
      // matrix is kept apart in scale for textures and distances.
      dirs = *matrix;
      dirs.normalize();
    }
  }

  // The parts of one source level, split into the outputs' levels.
  void cutLevel(Int l) {
    const MeshLod &from = src.lod(l);
    PolyList frontList, backList;
    Memc<MeshVtx> poly, f, b;
    for (const MeshPart &part : from.parts) {
      const MeshBase *base = &part.base;
      MeshBase readBack;
      // A part may hold only GPU buffers; its faces are then read back into a temporary that lives
      // until the part is done.
      if (!base->vtx.num && !base->edge.num && !base->tri.num && !base->quad.num &&
          (part.render.vtxs() > 0 || part.render.ib.indNum > 0)) {
        readBack.create(part.render, MESH_ALL);
        base = &readBack;
      }
      auto face = [&](const Int *corners, Int n) {
        poly.setNum(n);
        for (Int k = 0; k < n; ++k) {
          poly[k] = base->getVtx(corners[k]);
          if (matrix) poly[k].transform(*matrix, dirs);
        }
        SplitPoly(poly, plane, f, b, segments);
        // The swap hands the piece's buffer to the list without copying vertices; SplitPoly clears
        // f and b before filling them again.
        if (f.count()) Swap(frontList.New(), f);
        if (b.count()) Swap(backList.New(), b);
      };
      for (Int i = base->tri.num - 1; i >= 0; --i) face(&base->tri.ind[i].x, 3);
      for (Int i = base->quad.num - 1; i >= 0; --i) face(&base->quad.ind[i].x, 4);
      const MeshComponent keep = flags & base->flag();
      auto add = [&](Mesh &out, PolyList &list) {
        // A side that got no piece of this part gets no empty part either. When front and back are
        // one mesh, a part that is cut adds two parts to it.
        if (!list.count()) return;
        MeshPart &p = out.lod(l).parts.New();
        p.copyParams(part, false);
        p.scaleTexture(scale);
        MeshBase::createPolys(list, p.base, keep, weld);
        list.clear();
      };
      add(*front, frontList);
      add(*back, backList);
    }
  }

  // Swapping raw bytes relies on Memc holding no pointer into itself.
  static void Swap(Memc<MeshVtx> &a, Memc<MeshVtx> &b) { SwapMem(&a, &b, sizeof(Memc<MeshVtx>)); }

  // The cap of a level from its cut segments, as a part of each half.
  void cap(Int l, Material *material, Flt texScale) {
    const Int e = segments->count();
    if (e <= 0) return;
    MeshBase outline(2 * e, e, 0, 0, EDGE_FLAG);
    for (Int j = 0; j < e; ++j) {
      outline.vtx.pos[2 * j] = (*segments)[j].a;
      outline.vtx.pos[2 * j + 1] = (*segments)[j].b;
      outline.edge.ind[j] = VecI2(2 * j, 2 * j + 1);
      outline.edge.flag[j] = 2;
    }
    // Each segment came with two vertices of its own; welding their ends is what links them into
    // loops that can be filled.
    outline.weldVtx(VTX_POS, Eps, 0.99951172f, Eps);
    outline.removeDoubleEdges();
    // Filled flat in the plane's frame; the triangles then index the outline's own vertices.
    MeshBase flat(outline, MESH_ALL);
    Matrix3 frame;
    frame.setDir(plane.normal);
    Matrix3 toPlane;
    frame.inverse(toPlane, true);
    flat.transform(toPlane);
    flat.fillLoops(false);
    SwapMem(&outline.tri, &flat.tri, sizeof(MeshBase::Tris));
    if (!outline.tri.num && !outline.quad.num) return;
    outline.texMap(plane, 0);
    outline.scaleTex(Vec2(texScale, texScale), 0);
    outline.include(VTX_NRM);
    // The front half lies on the side the normal points to, so its cut face looks the opposite
    // way. It is copied out before reverse turns the outline for the back half.
    for (Int v = 0; v < outline.vtx.num; ++v) outline.vtx.nrm[v] = -plane.normal;
    MeshPart &f = front->lod(l).parts.New();
    f.base.create(outline, MESH_ALL);
    f.setMaterial(material, l);
    outline.reverse();
    MeshPart &b = back->lod(l).parts.New();
    b.base.create(outline, MESH_ALL);
    b.setMaterial(material, l);
  }

  // The levels of the source from the last to the first; a level a half gets nothing in goes.
  void run(Mesh &f, Mesh &b, Bool capped, Material *material, Flt texScale) {
    front = &f;
    back = &b;
    const Int levels = src.lodCount();
    f.setLods(levels).copyParams(src);
    if (&b != &f) b.setLods(levels).copyParams(src);
    Memc<CutSegment> cuts;
    // Going downwards lets removeLod drop a level without moving the ones still to be visited.
    for (Int l = levels - 1; l >= 0; --l) {
      segments = capped ? &cuts : nullptr;
      cuts.clear();
      cutLevel(l);
      if (capped) cap(l, material, texScale);
      Mesh *outs[2] = {&f, &b};
      for (Int i = 0; i < (&f == &b ? 1 : 2); ++i) {
        MeshLod &level = outs[i]->lod(l);
        if (level.parts.count()) level.copyDistance(src.lod(l)).scaleDistance(scale);
        else outs[i]->removeLod(l);
      }
    }
    Mesh *outs[2] = {&f, &b};
    for (Int i = 0; i < (&f == &b ? 1 : 2); ++i) {
      outs[i]->setBox(true);
      outs[i]->lodCentre = matrix ? src.lodCentre * *matrix : src.lodCentre;
    }
  }
};

// The whole source on one side: its copy (transformed), and the other output emptied.
void WholeSide(const Mesh &src, const Matrix *matrix, Mesh &to, Mesh &other, MeshComponent flags) {
  // The copy is complete before either output is touched, so src may itself be one of them.
  Mesh copy;
  copy.create(src, flags);
  if (matrix) {
    copy.transform(*matrix);
    copy.setBox(true);
    copy.lodCentre = src.lodCentre * *matrix;
  }
  if (&other != &to) other.del();
  SwapMem(&to, &copy, sizeof(Mesh));
}

// 1: every corner of the source's box in front, -1: none, 0: the plane crosses it.
Int BoxSide(const Mesh &src, const Matrix *matrix, const Plane &plane) {
  // A corner on the plane does not count as in front. For a box from x = 0 to 2 and normal +x, a
  // plane at x = 2 gives 0 corners and so -1, while one at x = 0 gives 4 and takes the full cut.
  Int in = 0;
  for (Int i = 0; i < 8; ++i) {
    Vec c = src.extent.pos + Vec(i & 1 ? src.extent.ext.x : -src.extent.ext.x,
                                 i & 2 ? src.extent.ext.y : -src.extent.ext.y, i & 4 ? src.extent.ext.z : -src.extent.ext.z);
    if (matrix) c = c * *matrix;
    in += DistPointPlane(c, plane.pos, plane.normal) > 0;
  }
  return in == 8 ? 1 : in == 0 ? -1 : 0;
}

void Cut(const Mesh &src, const Matrix *matrix, Mesh &front, Mesh &back, const Plane &plane, MeshComponent flags,
         Flt weld, Bool capped, Material *material, Flt texScale) {
  Int side = BoxSide(src, matrix, plane);
  if (side > 0) return WholeSide(src, matrix, front, back, flags);
  if (side < 0) return WholeSide(src, matrix, back, front, flags);
  Mesh f, b;
  MeshCutter cutter(src, matrix, plane, flags, weld);
  // With a single output the halves stay together, so no cap is made between them.
  if (&front == &back) cutter.run(f, f, false, nullptr, 0);
  else cutter.run(f, b, capped, material, texScale);
  SwapMem(&front, &f, sizeof(Mesh));
  if (&front != &back) SwapMem(&back, &b, sizeof(Mesh));
}
}  // namespace

void Mesh::cut(const Mesh &src, const Matrix *matrix, Mesh &front, Mesh &back, const Plane &plane, MeshComponent flags,
               Flt weldDistance) {
  Cut(src, matrix, front, back, plane, flags, weldDistance, false, nullptr, 0);
}

void Mesh::cutCapped(const Mesh &src, const Matrix *matrix, Mesh &front, Mesh &back, const Plane &plane,
                     Material *capMaterial, Flt capTexScale, MeshComponent flags, Flt weldDistance) {
  Cut(src, matrix, front, back, plane, flags, weldDistance, true, capMaterial, capTexScale);
}
}  // namespace Ko
