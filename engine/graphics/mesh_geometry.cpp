// Geometry of mesh data: normals, tangent frames, adjacency, duplicate vertices and welding,
// exploding, per-vertex copies, bone remapping and measures.
#include <type_traits>

#include "engine/core/memc.h"
#include "engine/graphics/mesh_arrays.h"
#include "engine/graphics/mesh_data.h"
#include "engine/graphics/mesh_dup_grid.h"
#include "engine/math/geometry.h"

namespace Ko {
using namespace MeshArrays;

// Normals

MeshBase &MeshBase::setNormals() {
  // With a duplicate table, faces add into the slot of each corner's representative, so vertices
  // split for other attributes still share one smooth normal. Without the table, vertices at the
  // same position keep separate sums.
  include(VTX_NRM);
  Vec *n = vtx.nrm;
  if (!n) return *this;
  // The faces add in place, so values from an earlier call must be cleared first.
  ZeroMem(n, Long(vtx.num) * Long(sizeof(Vec)));
  const Vec *p = vtx.pos;
  const Int *dup = vtx.dup;
  if (p) {
    // Face normals not normalised: their length weighs each face by its area.
    if (dup) {
      for (Int i = tri.num - 1; i >= 0; --i) {
        const VecI &t = tri.ind[i];
        Vec f = Cross(p[t.y] - p[t.x], p[t.z] - p[t.x]);
        n[dup[t.x]] += f;
        n[dup[t.y]] += f;
        n[dup[t.z]] += f;
      }
      for (Int i = quad.num - 1; i >= 0; --i) {
        const VecI4 &q = quad.ind[i];
        // A quad counts as the triangles (y, z, w) and (x, y, w). Adding both cross products gives
        // a bent quad a blend of its halves, weighted by size.
        Vec f = Cross(p[q.z] - p[q.y], p[q.w] - p[q.y]) + Cross(p[q.y] - p[q.x], p[q.w] - p[q.x]);
        n[dup[q.x]] += f;
        n[dup[q.y]] += f;
        n[dup[q.z]] += f;
        n[dup[q.w]] += f;
      }
    } else {
      for (Int i = tri.num - 1; i >= 0; --i) {
        const VecI &t = tri.ind[i];
        Vec f = Cross(p[t.y] - p[t.x], p[t.z] - p[t.x]);
        n[t.x] += f;
        n[t.y] += f;
        n[t.z] += f;
      }
      for (Int i = quad.num - 1; i >= 0; --i) {
        const VecI4 &q = quad.ind[i];
        Vec f = Cross(p[q.z] - p[q.y], p[q.w] - p[q.y]) + Cross(p[q.y] - p[q.x], p[q.w] - p[q.x]);
        n[q.x] += f;
        n[q.y] += f;
        n[q.z] += f;
        n[q.w] += f;
      }
    }
  }
  Normalize(n, vtx.num);
  // Only representatives were summed, so the others take their copy after normalising. This relies
  // on dup[r] == r for a representative r.
  if (dup)
    for (Int i = 0; i < vtx.num; ++i) n[i] = n[dup[i]];
  return *this;
}

// Edge normals are dropped. A quad's normal comes from corners x, y and w alone, so in a bent quad
// corner z has no influence, unlike in setNormals.
MeshBase &MeshBase::setFaceNormals() {
  if (!vtx.pos) return *this;
  exclude(EDGE_NRM);
  include(TRI_NRM | QUAD_NRM);
  const Vec *p = vtx.pos;
  for (Int i = 0; i < tri.num; ++i) {
    const VecI &t = tri.ind[i];
    tri.nrm[i] = GetNormal(p[t.x], p[t.y], p[t.z]);
  }
  for (Int i = 0; i < quad.num; ++i) {
    const VecI4 &q = quad.ind[i];
    quad.nrm[i] = GetNormal(p[q.x], p[q.y], p[q.w]);
  }
  return *this;
}

namespace {
// The direction in which texture coordinate u (binormal: v) grows, summed over the faces.
void TexDirections(MeshBase &m, Vec *out, Flt a, Flt b) {
  // Solves each face for the mix of its two edges whose texture change is (a, b). With uv deltas
  // (1, 0) and (0, 1) and (a, b) = (1, 0), the solution is x = 1, y = 0, the first edge itself.
  // The results are raw sums that the callers normalise.
  ZeroMem(out, Long(m.vtx.num) * Long(sizeof(Vec)));
  const Vec *p = m.vtx.pos;
  const Vec2 *uv = m.vtx.tex0;
  auto face = [&](Int i0, Int i1, Int i2, Flt length, auto add) {
    Vec2 d1 = uv[i1] - uv[i0], d2 = uv[i2] - uv[i0];
    Flt x, y;
    if (Solve2x2(d1.x, d1.y, d2.x, d2.y, a, b, x, y) != 1) return;
    Vec v = (p[i1] - p[i0]) * x + (p[i2] - p[i0]) * y;
    // The length passed in is twice the face's area, so large faces outweigh small ones however
    // the texture is stretched over them.
    v.setLength(length);
    add(v);
  };
  for (Int i = 0; i < m.tri.num; ++i) {
    const VecI &t = m.tri.ind[i];
    face(t.x, t.y, t.z, Cross(p[t.z] - p[t.x], p[t.y] - p[t.x]).length(), [&](const Vec &v) {
      out[t.x] += v;
      out[t.y] += v;
      out[t.z] += v;
    });
  }
  for (Int i = 0; i < m.quad.num; ++i) {
    const VecI4 &q = m.quad.ind[i];
    // The direction is solved from corners x, y and w only, but its weight covers both halves and
    // all four corners receive it.
    Flt length = Cross(p[q.z] - p[q.y], p[q.w] - p[q.y]).length() + Cross(p[q.y] - p[q.x], p[q.w] - p[q.x]).length();
    face(q.x, q.y, q.w, length, [&](const Vec &v) {
      out[q.x] += v;
      out[q.y] += v;
      out[q.z] += v;
      out[q.w] += v;
    });
  }
}
}  // namespace

MeshBase &MeshBase::setTangents() {
  if (!vtx.pos || !vtx.tex0) return *this;
  include(VTX_TAN);
  if (!vtx.tan) return *this;
  TexDirections(*this, vtx.tan, 1, 0);
  // A sum can stay zero when no solvable face touches the vertex or when directions cancel out. A
  // direction derived from the normal then stands in, or the x axis without normals.
  for (Int i = 0; i < vtx.num; ++i)
    if (!vtx.tan[i].normalize()) vtx.tan[i] = vtx.nrm ? PerpN(vtx.nrm[i]) : Vec(1, 0, 0);
  return *this;
}

MeshBase &MeshBase::setBinormals() {
  if (!vtx.pos || !vtx.tex0) return *this;
  include(VTX_BIN);
  if (!vtx.bin) return *this;
  TexDirections(*this, vtx.bin, 0, 1);
  for (Int i = 0; i < vtx.num; ++i) {
    Vec &b = vtx.bin[i];
    if (b.normalize()) continue;
    // The fallback prefers normal and tangent together, so tangents have to be up to date before
    // this runs.
    if (vtx.nrm && vtx.tan) b = Cross(vtx.nrm[i], vtx.tan[i]);
    else if (vtx.nrm) b = PerpN(vtx.nrm[i]);
    else if (vtx.tan) b = PerpN(vtx.tan[i]);
    else b = Vec(0, -1, 0);
  }
  return *this;
}

// Without normals neither array is kept. Tangents are built first because the binormal fallback
// reads them.
MeshBase &MeshBase::setTanBin() {
  if (!vtx.nrm) return exclude(VTX_TAN | VTX_BIN);
  setTangents();
  if (!vtx.tan) return *this;
  setBinormals();
  if (!vtx.bin) return *this;
  // Binormals that the shader can rebuild from the normal and the tangent are not kept.
  for (Int i = 0; i < vtx.num; ++i)
    if (!(Dot(Cross(vtx.nrm[i], vtx.tan[i]), vtx.bin[i]) >= 0.99f)) return *this;
  // Reached only when every binormal lies within about 8 degrees of Cross(normal, tangent).
  // Mirrored texture mapping gives a dot near -1, so one such vertex keeps the whole array; the
  // negated comparison makes a NaN keep it too.
  return exclude(VTX_BIN);
}

// Adjacency

MeshBase &MeshBase::setAdjacencies(Bool faces, Bool edges) {
  if (!faces && !edges) return *this;
  auto fill = [](auto *a, Int n) {
    // Bytes of 0xFF make every Int -1, the mark for no neighbour that the border pass further down
    // looks for.
    if (a) SetMem(a, 0xFF, Long(n) * Long(sizeof(*a)));
  };
  if (faces) {
    include(TRI_ADJ_FACE | QUAD_ADJ_FACE);
    fill(tri.adjFace, tri.num);
    fill(quad.adjFace, quad.num);
  }
  if (edges) {
    include(TRI_ADJ_EDGE | QUAD_ADJ_EDGE);
    fill(tri.adjEdge, tri.num);
    fill(quad.adjEdge, quad.num);
  }
  IndexLists lists;
  vtxFaces(lists);
  const Int *dup = vtx.dup;
  // Sides are compared by representative vertex, so faces that meet at split vertices still count
  // as neighbours.
  auto map = [dup](Int v) { return dup ? dup[v] : v; };
  // A face reference's corners and side count.
  auto corners = [&](Int f, const Int *&c) -> Int {
    // A triangle reference is its plain index; a quad's has the sign bit set, which the mask
    // strips again.
    if (f < 0) {
      c = &quad.ind[f & 0x7FFFFFFF].x;
      return 4;
    }
    c = &tri.ind[f].x;
    return 3;
  };
  auto adj_face = [&](Int f) -> Int * { return f < 0 ? &quad.adjFace[f & 0x7FFFFFFF].x : &tri.adjFace[f].x; };
  auto adj_edge = [&](Int f) -> Int * { return f < 0 ? &quad.adjEdge[f & 0x7FFFFFFF].x : &tri.adjEdge[f].x; };

  struct EdgeRecord {
    VecI2 ind, face;
  };
  Memc<EdgeRecord> records;
  auto record = [&](Int f, Int k, Int g, Int j, Int a, Int b) {
    if (faces) {
      adj_face(f)[k] = g;
      adj_face(g)[j] = f;
    }
    if (edges) {
      // The index is taken before the record is added, so both sides point at the record's own
      // position.
      adj_edge(f)[k] = adj_edge(g)[j] = records.count();
      records.add(EdgeRecord{VecI2(a, b), VecI2(f, g)});
    }
  };
  // Side k of face f runs from a to b; look for a side running from b to a among the faces
  // around a that pass `candidate`.
  auto join = [&](Int f, Int k, Int a, Int b, auto candidate) {
    // Neighbours with consistent winding run their shared side in opposite directions: a side from
    // 3 to 5 matches one from 5 to 3. Faces that run it the same way are not joined.
    const IndexGroup &around = lists[a];
    for (Int e = 0; e < around.num; ++e) {
      Int g = around[e];
      if (!candidate(g)) continue;
      const Int *c;
      Int sides = corners(g, c);
      for (Int j = sides - 1; j >= 0; --j)
        if (map(c[j]) == b && map(c[(j + 1) % sides]) == a) {
          record(f, k, g, j, a, b);
          break;
        }
    }
  };
  for (Int t = tri.num - 1; t >= 0; --t)
    for (Int k = 2; k >= 0; --k) {
      const VecI &c = tri.ind[t];
      const Int *ci = &c.x;
      // Triangles look at quads and at lower triangles, while quads look only at lower quads. Each
      // pair is thus tested from one side, and record fills in both.
      join(t, k, map(ci[k]), map(ci[(k + 1) % 3]), [t](Int g) { return g < 0 || g < t; });
    }
  for (Int q = quad.num - 1; q >= 0; --q)
    for (Int k = 3; k >= 0; --k) {
      const Int *ci = &quad.ind[q].x;
      join(QuadRef(q), k, map(ci[k]), map(ci[(k + 1) % 4]), [q](Int g) { return g < 0 && (g & 0x7FFFFFFF) < q; });
    }

  if (edges) {
    // Border sides get an edge of their own.
    for (Int t = 0; t < tri.num; ++t)
      for (Int k = 2; k >= 0; --k)
        if ((&tri.adjEdge[t].x)[k] < 0) {
          const Int *ci = &tri.ind[t].x;
          (&tri.adjEdge[t].x)[k] = records.count();
          records.add(EdgeRecord{VecI2(map(ci[k]), map(ci[(k + 1) % 3])), VecI2(t, -1)});
        }
    for (Int q = 0; q < quad.num; ++q)
      for (Int k = 3; k >= 0; --k)
        if ((&quad.adjEdge[q].x)[k] < 0) {
          const Int *ci = &quad.ind[q].x;
          (&quad.adjEdge[q].x)[k] = records.count();
          records.add(EdgeRecord{VecI2(map(ci[k]), map(ci[(k + 1) % 4])), VecI2(QuadRef(q), -1)});
        }
    // The old edges are discarded and the count is set before include, so the new arrays match the
    // records: first the joined sides, then the border sides with -1 as second face.
    exclude(EDGE_ALL);
    edge.num = records.count();
    include(EDGE_IND | EDGE_ADJ_FACE);
    for (Int i = 0; i < edge.num; ++i) {
      edge.ind[i] = records[i].ind;
      edge.adjFace[i] = records[i].face;
    }
  }
  return *this;
}

// Duplicates and welding

MeshBase &MeshBase::setVtxDup(MeshComponent flags, Flt posTolerance, Flt nrmCos) {
  include(VTX_DUP);
  if (!vtx.dup) return *this;
  // Only attributes both asked for and present are compared, so match does not read a missing
  // array.
  const MeshComponent compared = flags & flag() & MeshComponent(0xF80001FEu);
  Box box;
  getBox(box);
  const Vec *p = vtx.pos;
  const Vtxs &v = vtx;
  // Written as "not greater", so a NaN difference passes as near, whereas the negated dot tests in
  // match reject NaN.
  auto near = [](Flt a, Flt b) { return !(Abs(a - b) > Eps); };
  auto match = [&](Int a, Int c) {
    if ((compared & VTX_NRM) && !(Dot(v.nrm[a], v.nrm[c]) >= nrmCos)) return false;
    // The constant is the cosine of 45 degrees: unit tangents, and likewise binormals, may differ
    // by up to that angle and still merge.
    if ((compared & VTX_TAN) && !(Dot(v.tan[a], v.tan[c]) >= 0.7071067811865475f)) return false;
    if ((compared & VTX_BIN) && !(Dot(v.bin[a], v.bin[c]) >= 0.7071067811865475f)) return false;
    if ((compared & VTX_POS2) &&
        !(near(v.pos2[a].x, v.pos2[c].x) && near(v.pos2[a].y, v.pos2[c].y) && near(v.pos2[a].z, v.pos2[c].z)))
      return false;
    for (auto [bit, tex] : {std::pair{VTX_TEX0, v.tex0}, std::pair{VTX_TEX1, v.tex1}, std::pair{VTX_TEX2, v.tex2}})
      if ((compared & bit) && !(near(tex[a].x, tex[c].x) && near(tex[a].y, tex[c].y))) return false;
    if ((compared & VTX_SIZE) && !near(v.size[a], v.size[c])) return false;
    if ((compared & VTX_BONE_WEIGHT) && v.boneWeight[a] != v.boneWeight[c]) return false;
    if ((compared & VTX_BONE_INDEX) && v.boneIndex[a] != v.boneIndex[c]) return false;
    if ((compared & VTX_MATERIAL) && v.material[a] != v.material[c]) return false;
    if ((compared & VTX_COLOR) && v.color[a] != v.color[c]) return false;
    if ((compared & VTX_FLAG) && v.flag[a] != v.flag[c]) return false;
    return true;
  };
  Int *dup = vtx.dup;
  // Without positions all vertices share one default point, which leaves the attributes alone to
  // tell them apart.
  auto pos = [p](Int i) { return p ? p[i] : Vec(); };
  auto rep = [dup](Int i) -> Int & { return dup[i]; };
  if (compared) FindDuplicates(vtx.num, box, posTolerance, pos, rep, match);
  else FindDuplicates(vtx.num, box, posTolerance, pos, rep, [](Int, Int) { return true; });
  return *this;
}

// Builds the welded mesh in t and swaps it in at the end, so the old arrays stay readable
// throughout. A negative posTolerance turns welding off.
MeshBase &MeshBase::weldVtx(MeshComponent flags, Flt posTolerance, Flt nrmCos, Flt degenerateTolerance) {
  if (posTolerance < 0) return *this;
  setVtxDup(flags, posTolerance, nrmCos);
  const Int n = vtx.num;
  Memt<Bool, 65536> kept;
  kept.setNum(n);
  Int kept_num = 0;
  for (Int i = 0; i < n; ++i) kept_num += kept[i] = vtx.dup[i] == i;
  // When nothing merges, only the adjacency and duplicate arrays go; the faces stay as they are
  // and the degenerate pass is skipped.
  if (kept_num == n) return exclude(ADJ_ALL | VTX_DUP);

  Memt<Int, 4096> remap;
  SetRemap(remap, kept, n);
  // Merged vertices take their representative's new index. For dup = {0, 1, 0, 3}, SetRemap gives
  // {0, 1, -1, 2} and this makes it {0, 1, 0, 2}. Working in place is fine because a
  // representative's entry maps to itself.
  for (Int i = 0; i < n; ++i) remap[i] = remap[vtx.dup[i]];
  // Has to follow the loop that reads dup and precede flag(), so that the new mesh is not given
  // these arrays.
  exclude(ADJ_ALL | VTX_DUP);
  const MeshComponent f = flag();

  MeshBase t;
  t.vtx.num = kept_num;
  Include(t.vtx, f);
  CopyMasked(t.vtx, vtx, kept, n);
  auto r = [&](Int v) { return UInt(v) < UInt(n) ? remap[v] : -1; };

  // Quads with merged corners become the first triangle whose corners stay distinct.
  struct Made {
    VecI ind;
    Int quad;
  };
  Memc<Made> made;
  Memt<Bool, 65536> keep;
  keep.setNum(quad.num);
  for (Int i = 0; i < quad.num; ++i) {
    const VecI4 &q = quad.ind[i];
    Int c[4] = {r(q.x), r(q.y), r(q.z), r(q.w)};
    keep[i] = c[0] != c[1] && c[0] != c[2] && c[0] != c[3] && c[1] != c[2] && c[1] != c[3] && c[2] != c[3];
    if (keep[i]) continue;
    // For merged corners (5, 5, 7, 8) the first two choices repeat 5, and {1, 2, 3} yields the
    // triangle (5, 7, 8). If two separate pairs merged, no choice has three distinct corners and
    // the quad vanishes.
    static constexpr Int kTris[4][3] = {{0, 1, 3}, {0, 1, 2}, {1, 2, 3}, {2, 3, 0}};
    for (const auto &k : kTris) {
      Int a = c[k[0]], b = c[k[1]], d = c[k[2]];
      if (a != b && b != d && d != a) {
        made.add(Made{VecI(a, b, d), i});
        break;
      }
    }
  }
  t.quad.num = KeptCount(keep, quad.num);
  Include(t.quad, f);
  CopyMasked(t.quad, quad, keep, quad.num);
  // The copied quads still hold old vertex indices, so they are translated here.
  for (Int i = 0; i < t.quad.num; ++i) {
    VecI4 &q = t.quad.ind[i];
    q = VecI4(r(q.x), r(q.y), r(q.z), r(q.w));
  }

  keep.setNum(tri.num);
  for (Int i = 0; i < tri.num; ++i) {
    const VecI &v = tri.ind[i];
    Int a = r(v.x), b = r(v.y), c = r(v.z);
    keep[i] = a != b && b != c && c != a;
  }
  Int kept_tris = KeptCount(keep, tri.num);
  MeshComponent tf = f;
  // Triangles made from quads carry over the quad's normal, flag and id, so the triangle arrays
  // are added even if the mesh had none.
  if (made.count()) {
    tf |= TRI_IND;
    if (f & QUAD_NRM) tf |= TRI_NRM;
    if (f & QUAD_FLAG) tf |= TRI_FLAG;
    if (f & QUAD_ID) tf |= TRI_ID;
  }
  t.tri.num = kept_tris + made.count();
  Include(t.tri, tf);
  CopyMasked(t.tri, tri, keep, tri.num);
  for (Int i = 0; i < kept_tris; ++i) {
    VecI &v = t.tri.ind[i];
    v = VecI(r(v.x), r(v.y), r(v.z));
    // Arrays added just for the made triangles have no source for the kept ones, which get
    // defaults instead.
    if (t.tri.nrm && !tri.nrm) t.tri.nrm[i] = Vec();
    if (t.tri.flag && !tri.flag) t.tri.flag[i] = 0;
    if (t.tri.id && !tri.id) t.tri.id[i] = 0;
  }
  for (Int k = 0; k < made.count(); ++k) {
    Int i = kept_tris + k, q = made[k].quad;
    t.tri.ind[i] = made[k].ind;
    if (t.tri.nrm) t.tri.nrm[i] = quad.nrm ? quad.nrm[q] : Vec();
    if (t.tri.flag) t.tri.flag[i] = quad.flag ? quad.flag[q] : 0;
    if (t.tri.id) t.tri.id[i] = quad.id ? quad.id[q] : -1;
  }

  keep.setNum(edge.num);
  // An edge whose ends merged would join a vertex to itself, so it is dropped.
  for (Int i = 0; i < edge.num; ++i) keep[i] = r(edge.ind[i].x) != r(edge.ind[i].y);
  t.edge.num = KeptCount(keep, edge.num);
  Include(t.edge, f);
  CopyMasked(t.edge, edge, keep, edge.num);
  for (Int i = 0; i < t.edge.num; ++i) {
    VecI2 &e = t.edge.ind[i];
    e = VecI2(r(e.x), r(e.y));
  }

  if (degenerateTolerance >= 0) t.removeDegenerateFaces(degenerateTolerance);
  swap(t);
  return *this;
}

// Gives every edge, triangle and quad corner a vertex of its own: one triangle and one quad make 3
// + 4 = 7 vertices. The duplicate table is left out of the new mesh.
MeshBase &MeshBase::explodeVtxs() {
  MeshBase t;
  t.vtx.num = 2 * edge.num + 3 * tri.num + 4 * quad.num;
  const MeshComponent f = flag();
  Include(t.vtx, f & ~VTX_DUP);
  t.edge.num = edge.num;
  t.tri.num = tri.num;
  t.quad.num = quad.num;
  Include(t.edge, f);
  Include(t.tri, f);
  Include(t.quad, f);
  CopyRange(t.edge, 0, edge, 0, edge.num);
  CopyRange(t.tri, 0, tri, 0, tri.num);
  CopyRange(t.quad, 0, quad, 0, quad.num);
  Int next = 0;
  auto corners = [&](Int *c, Int k) {
    for (Int j = 0; j < k; ++j) {
      // The old index in c[j] must be read for the copy before the new one overwrites it.
      copyVtx(c[j], t, next);
      c[j] = next++;
    }
  };
  for (Int i = 0; i < t.edge.num; ++i) corners(&t.edge.ind[i].x, 2);
  for (Int i = 0; i < t.tri.num; ++i) corners(&t.tri.ind[i].x, 3);
  for (Int i = 0; i < t.quad.num; ++i) corners(&t.quad.ind[i].x, 4);
  swap(t);
  return *this;
}

const MeshBase &MeshBase::copyVtx(Int i, MeshBase &dst, Int j) const {
  if (UInt(i) >= UInt(vtx.num) || UInt(j) >= UInt(dst.vtx.num)) return *this;
  Each(dst.vtx, vtx, [&](MeshComponent bit, auto *&d, auto *s) {
    using T = std::remove_reference_t<decltype(*d)>;
    // The destination's arrays decide what is written: attributes it lacks are skipped, and those
    // only it has get a default.
    if (!d) return;
    if (s) {
      d[j] = s[i];
      return;
    }
    d[j] = T{};
    // Zero is a poor default for two arrays: weights put everything on the first bone, and a
    // duplicate entry names the vertex itself. The bit tells them from other arrays of the same
    // type.
    if constexpr (std::is_same_v<T, VecB4>) {
      if (bit == VTX_BONE_WEIGHT) d[j] = VecB4(255, 0, 0, 0);
    } else if constexpr (std::is_same_v<T, Int>) {
      if (bit == VTX_DUP) d[j] = j;
    }
  });
  return *this;
}

MeshBase &MeshBase::remapBones(const MemPtr<Byte> &table) {
  if (!vtx.boneIndex) return *this;
  const Int count = table.count();
  // Stored bones are one above their table index, with 0 for none. With table {4, 2}, stored 1
  // becomes 5, 2 becomes 3, and 3 becomes 0 because it lies past the end. An entry of 255 wraps to
  // 0 as well.
  for (Int i = 0; i < vtx.num; ++i) {
    Byte *b = &vtx.boneIndex[i].x;
    for (Int k = 0; k < 4; ++k)
      if (b[k]) b[k] = b[k] - 1 < count ? Byte(table[b[k] - 1] + 1) : 0;
  }
  return *this;
}

// Measures

Flt MeshBase::area(Vec *center) const {
  if (center) *center = Vec();
  if (!vtx.pos) return 0;
  const Vec *p = vtx.pos;
  Flt total = 0;
  // The centre is the mean of the faces' corner averages weighted by area: averages c1 and c2 with
  // areas 1 and 3 give (c1 + 3 * c2) / 4. With no area at all it stays at the default set above.
  Vec sum;
  for (Int i = 0; i < tri.num; ++i) {
    const VecI &t = tri.ind[i];
    Flt a = Cross(p[t.y] - p[t.x], p[t.z] - p[t.x]).length() * 0.5f;
    total += a;
    if (center) sum += (p[t.x] + p[t.y] + p[t.z]) * (a / 3);
  }
  for (Int i = 0; i < quad.num; ++i) {
    const VecI4 &q = quad.ind[i];
    Flt a = Cross(p[q.y] - p[q.x], p[q.w] - p[q.x]).length() * 0.5f +
            Cross(p[q.z] - p[q.y], p[q.w] - p[q.y]).length() * 0.5f;
    total += a;
    if (center) sum += (p[q.x] + p[q.y] + p[q.z] + p[q.w]) * (a / 4);
  }
  if (center && total > 0) *center = sum / total;
  return total;
}

// On failure the box is reset, so callers such as setVtxDup may ignore the result and still get a
// defined box.
Bool MeshBase::getBox(Box &box) const {
  if (vtx.pos && MinMax(vtx.pos, vtx.num, box.min, box.max)) return true;
  box = Box();
  return false;
}

// Projects the box onto x and y and drops z, the same plane in which fillLoops sorts vertices into
// its grid.
Bool MeshBase::getRect(Rect &rect) const {
  Box box;
  Bool ok = getBox(box);
  rect = Rect(box.min.x, box.min.y, box.max.x, box.max.y);
  return ok;
}

// Starting from -1 means that a mesh without ids returns -1, and so does one whose ids are all
// negative.
Int MeshBase::maxId() const {
  Int m = -1;
  auto scan = [&](const Int *id, Int n) {
    if (id)
      for (Int i = 0; i < n; ++i) m = Max(m, id[i]);
  };
  scan(edge.id, edge.num);
  scan(tri.id, tri.num);
  scan(quad.id, quad.num);
  return m;
}
}  // namespace Ko
