// Meshes built in code: the box, the icosahedron sphere and its dome, the unit grid, and the
// texture coordinates projected, taken from positions or scaled.
#include "engine/core/memc.h"
#include "engine/graphics/mesh_data.h"
#include "engine/math/solids.h"

namespace Ko {
namespace {
// Builds simple meshes directly into the vertex and face arrays and derives texture coordinates
// from positions. Spheres start from a unit icosahedron whose faces are subdivided, welded and
// pushed out to radius 1; the dome is cut from such a sphere. Both stay at unit size around the
// origin until a shared last step adds normals, places them and adds the tangent frame. The
// texture methods change one of three sets and leave the mesh alone when the set number is out of
// range.
constexpr Flt kIcoA = 0.5257311f, kIcoB = 0.8506508f;
constexpr Vec kIcoVtx[12] = {{kIcoA, 0, -kIcoB}, {-kIcoA, 0, -kIcoB}, {kIcoA, 0, kIcoB},   {-kIcoA, 0, kIcoB},
                             {0, -kIcoB, -kIcoA}, {0, -kIcoB, kIcoA},  {0, kIcoB, -kIcoA},  {0, kIcoB, kIcoA},
                             {-kIcoB, -kIcoA, 0}, {kIcoB, -kIcoA, 0},  {-kIcoB, kIcoA, 0}, {kIcoB, kIcoA, 0}};
constexpr Int kIcoTri[20][3] = {{0, 4, 1},  {0, 9, 4},  {9, 5, 4},  {4, 5, 8},  {4, 8, 1},  {8, 10, 1}, {8, 3, 10},
                                {5, 3, 8},  {5, 2, 3},  {2, 7, 3},  {7, 10, 3}, {7, 6, 10}, {7, 11, 6}, {11, 0, 6},
                                {0, 1, 6},  {6, 1, 10}, {9, 0, 11}, {9, 11, 2}, {9, 2, 5},  {7, 2, 11}};

// Null for an unknown set, and also for a set the mesh doesn't have.
Vec2 *TexSet(MeshBase &m, Int set) {
  return set == 0 ? m.vtx.tex0 : set == 1 ? m.vtx.tex1 : set == 2 ? m.vtx.tex2 : nullptr;
}
// Any number but 0 and 1 gives the third set, so callers check the range first.
MeshComponent TexBit(Int set) { return set == 0 ? VTX_TEX0 : set == 1 ? VTX_TEX1 : VTX_TEX2; }

// Normals from the unit positions, the placement, then the tangent frame.
void FinishSphere(MeshBase &m, const Ball &ball, UInt flags) {
  if (flags & VTX_NRM) {
    m.include(VTX_NRM);
    // On a unit sphere at the origin a position is its own normal. This has to precede the
    // transform, after which it no longer holds.
    if (m.vtx.nrm) CopyMem(m.vtx.nrm, m.vtx.pos, Long(m.vtx.num) * Long(sizeof(Vec)));
  }
  m.transform(Matrix().setScalePos(ball.r, ball.pos));
  if (flags & VTX_TAN) m.setTangents();
  if (flags & VTX_BIN) m.setBinormals();
}
}  // namespace

MeshBase &MeshBase::createBox(const Box &box) {
  create(8, 0, 0, 6, MESH_NONE);
  const Vec &m = box.min, &M = box.max;
  // The bits of i choose the side per axis, x then y then z: vertex 5 (binary 101) is (M.x, m.y,
  // M.z).
  for (Int i = 0; i < 8; ++i) vtx.pos[i] = Vec(i & 1 ? M.x : m.x, i & 2 ? M.y : m.y, i & 4 ? M.z : m.z);
  static constexpr Int kQuads[6][4] = {{3, 7, 5, 1}, {0, 4, 6, 2}, {6, 7, 3, 2},
                                       {0, 1, 5, 4}, {7, 6, 4, 5}, {1, 0, 2, 3}};
  for (Int i = 0; i < 6; ++i) quad.ind[i] = VecI4(kQuads[i][0], kQuads[i][1], kQuads[i][2], kQuads[i][3]);
  return *this;
}

MeshBase &MeshBase::createSphere(const Ball &ball, UInt flags, Int subdivision) {
  if (subdivision == 0) {
    create(12, 0, 20, 0, MESH_NONE);
    for (Int i = 0; i < 12; ++i) vtx.pos[i] = kIcoVtx[i];
    for (Int i = 0; i < 20; ++i) tri.ind[i] = VecI(kIcoTri[i][0], kIcoTri[i][1], kIcoTri[i][2]);
  } else {
    // n is the number of pieces per edge: subdivision 1 gives 2, and a negative value gives 4.
    const Int n = subdivision < 0 ? 4 : subdivision + 1;
    // Each face gets its own points for now. With n = 4 that is 15 points and 16 triangles a face,
    // 300 and 320 in all.
    create(20 * (n + 1) * (n + 2) / 2, 0, 20 * n * n, 0, MESH_NONE);
    Int v = 0, t = 0;
    for (Int f = 19; f >= 0; --f) {
      const Vec &a = kIcoVtx[kIcoTri[f][0]], &b = kIcoVtx[kIcoTri[f][1]], &c = kIcoVtx[kIcoTri[f][2]];
      const Vec step_k = (b - a) / Flt(n), step_i = (c - a) / Flt(n);
      // Row i starts at vertex row_start and holds n - i + 1 points.
      Vec row = a;
      for (Int i = 0; i <= n; ++i, row += step_i) {
        Vec p = row;
        const Int row_start = v, next_start = v + n - i + 1;
        for (Int k = 0; k <= n - i; ++k, p += step_k) {
          vtx.pos[v++] = p;
          // The last point of a row, and so the whole last row, starts no triangle.
          if (i == n || k == n - i) continue;
          tri.ind[t++] = VecI(row_start + k, row_start + k + 1, next_start + k);
          // The triangle filling the gap between two neighbours; a row has one fewer of these.
          if (k + 1 < n - i) tri.ind[t++] = VecI(next_start + k, row_start + k + 1, next_start + k + 1);
        }
      }
    }
  }
  // Joins the points that neighbouring faces duplicate along their edges; for n = 4 the 300 become
  // 162. It precedes Normalize, while the points still lie on the flat faces.
  weldVtx(VTX_ALL, Eps, 0.99951171875f, -1.0f);
  Normalize(vtx.pos, vtx.num);
  FinishSphere(*this, ball, flags);
  return *this;
}

MeshBase &MeshBase::createDome(const Ball &ball, UInt flags, Int subdivision) {
  // Flags are 0 here because the rim still moves; normals and tangents made now would be wrong
  // there.
  createSphere(Ball(1, Vec()), 0, subdivision);
  Memt<Bool, 4096> keep;
  keep.setNumZero(vtx.num);
  for (Int i = 0; i < tri.num; ++i) {
    const VecI &t = tri.ind[i];
    // One corner above the equator keeps the whole triangle, so the dome reaches the rim without
    // gaps.
    if (vtx.pos[t.x].y > Eps || vtx.pos[t.y].y > Eps || vtx.pos[t.z].y > Eps) keep[t.x] = keep[t.y] = keep[t.z] = true;
  }
  keepVtxs(keep);
  for (Int i = 0; i < vtx.num; ++i) {
    Vec &p = vtx.pos[i];
    // Corners below the equator are moved onto the unit circle at y = 0: (0.6, -0.8, 0) becomes
    // (1, 0, 0).
    if (p.y < 0) {
      p.y = 0;
      p.normalize();
    }
  }
  FinishSphere(*this, ball, flags);
  return *this;
}

MeshBase &MeshBase::createGrid(Int columns, Int rows, UInt flags) {
  // The arguments count points, not cells: 3 by 2 gives 6 vertices and 2 quads. At least 2 each
  // way also keeps the divisions below from dividing by zero.
  const Int X = Max(columns, 2), Y = Max(rows, 2);
  create(X * Y, 0, 0, (X - 1) * (Y - 1), MeshComponent(flags & 0x1Eu));
  const Flt sx = 1 / Flt(X - 1), sy = 1 / Flt(Y - 1);
  for (Int j = 0; j < Y; ++j)
    for (Int i = 0; i < X; ++i) vtx.pos[j * X + i] = Vec(i * sx, j * sy, 0);
  Int q = 0;
  for (Int j = 0; j < Y - 1; ++j)
    for (Int i = 0; i < X - 1; ++i) {
      const Int v = j * X + i;
      quad.ind[q++] = VecI4(v + X, v + X + 1, v + 1, v);
    }
  for (Int i = 0; i < vtx.num; ++i) {
    if (vtx.nrm) vtx.nrm[i] = Vec(0, 0, -1);
    if (vtx.tan) vtx.tan[i] = Vec(1, 0, 0);
    if (vtx.bin) vtx.bin[i] = Vec(0, -1, 0);
  }
  if (vtx.tex0) texFromPos(1, 0);
  return *this;
}

MeshBase &MeshBase::texMap(const Plane &plane, Int set) {
  if (!vtx.pos || UInt(set) >= 3) return *this;
  include(TexBit(set));
  Vec2 *tex = TexSet(*this, set);
  if (!tex) return *this;
  Matrix3 frame;
  frame.setDir(plane.normal);
  for (Int i = 0; i < vtx.num; ++i) {
    const Vec d = vtx.pos[i] - plane.pos;
    // Distances along the plane's two axes, so one texture repeat spans one unit of length.
    tex[i] = Vec2(Dot(d, frame.x), Dot(d, frame.y));
  }
  return *this;
}

MeshBase &MeshBase::texFromPos(Flt scale, Int set) {
  if (!vtx.pos || UInt(set) >= 3) return *this;
  include(TexBit(set));
  Vec2 *tex = TexSet(*this, set);
  if (!tex) return *this;
  // The second coordinate runs against y: with scale 2, the position (0.1, 0.2) gives (0.2, 0.6).
  for (Int i = 0; i < vtx.num; ++i) tex[i] = Vec2(scale * vtx.pos[i].x, 1 - scale * vtx.pos[i].y);
  return *this;
}

MeshBase &MeshBase::scaleTex(const Vec2 &scale, Int set) {
  // Unlike the two methods above, this doesn't add a missing set; there would be nothing to scale.
  Vec2 *tex = UInt(set) < 3 ? TexSet(*this, set) : nullptr;
  if (!tex || (scale.x == 1 && scale.y == 1)) return *this;
  for (Int i = 0; i < vtx.num; ++i) tex[i] = Vec2(tex[i].x * scale.x, tex[i].y * scale.y);
  return *this;
}
}  // namespace Ko
