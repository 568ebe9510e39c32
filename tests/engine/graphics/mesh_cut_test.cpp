#include "engine/graphics/mesh_cut.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/mesh_data.h"

namespace Ko {
namespace {
Memc<MeshVtx> Polygon(std::vector<Vec> points) {
  Memc<MeshVtx> p;
  for (const Vec &v : points) {
    MeshVtx &m = p.New();
    m.pos = v;
    m.tex0 = Vec2(v.x, v.y);
  }
  return p;
}

std::vector<Vec> Positions(const Memc<MeshVtx> &p) {
  std::vector<Vec> out;
  for (const MeshVtx &v : p) out.push_back(v.pos);
  return out;
}

const Plane kX0(Vec(0, 0, 0), Vec(1, 0, 0));  // front: x > 0

TEST(SplitPoly, CornersOnThePlaneReachEachSideAsCrossings) {
  Memc<MeshVtx> front, back;
  Memc<CutSegment> segments;
  // One corner on the plane, the others on opposite sides: a triangle each side, both through
  // that corner and the crossing (0, 1).
  SplitPoly(Polygon({Vec(0, 0, 0), Vec(1, 2, 0), Vec(-1, 2, 0)}), kX0, front, back, &segments);
  EXPECT_EQ(Positions(front), (std::vector<Vec>{Vec(0, 0, 0), Vec(1, 2, 0), Vec(0, 2, 0)}));
  EXPECT_EQ(Positions(back), (std::vector<Vec>{Vec(-1, 2, 0), Vec(0, 0, 0), Vec(0, 2, 0)}));
  ASSERT_EQ(segments.count(), 1);
  // Crossing vertices interpolate every component.
  EXPECT_EQ(front[2].tex0, Vec2(0, 2));

  // In the plane: nothing either side, and no segment.
  segments.clear();
  SplitPoly(Polygon({Vec(0, 0, 0), Vec(0, 1, 0), Vec(0, 1, 1)}), kX0, front, back, &segments);
  EXPECT_EQ(front.count(), 0);
  EXPECT_EQ(back.count(), 0);
  EXPECT_EQ(segments.count(), 0);

  // Wholly on one side; a lone corner goes front from distance 0 on.
  SplitPoly(Polygon({Vec(1, 0, 0), Vec(2, 1, 0), Vec(1, 1, 0)}), kX0, front, back);
  EXPECT_EQ(front.count(), 3);
  EXPECT_EQ(back.count(), 0);
  SplitPoly(Polygon({Vec(0, 5, 5)}), kX0, front, back);
  EXPECT_EQ(front.count(), 1);
  SplitPoly(Polygon({}), kX0, front, back);
  EXPECT_EQ(front.count() + back.count(), 0);
}

TEST(SplitPoly, SegmentsRunAlongTheCutFromEntryToExit) {
  // A unit square in z = 0 wound counter-clockwise (normal +z), cut at x = 0.5.
  const Plane plane(Vec(0.5f, 0, 0), Vec(1, 0, 0));
  Memc<MeshVtx> front, back;
  Memc<CutSegment> segments;
  SplitPoly(Polygon({Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0)}), plane, front, back, &segments);
  EXPECT_EQ(front.count(), 4);
  EXPECT_EQ(back.count(), 4);
  ASSERT_EQ(segments.count(), 1);
  // From where the outline enters the front to where it leaves it.
  EXPECT_EQ(segments[0].a, Vec(0.5f, 0, 0));
  EXPECT_EQ(segments[0].b, Vec(0.5f, 1, 0));
}

TEST(MeshBaseCreatePolys, FansAroundTheLastCornerThenWelds) {
  Memc<Memc<MeshVtx>> polys;
  polys.New() = Polygon({Vec(0, 0, 0), Vec(1, 0, 0), Vec(1.5f, 1, 0), Vec(0.5f, 2, 0), Vec(-0.5f, 1, 0)});
  polys.New() = Polygon({Vec(5, 5, 5), Vec(6, 5, 5)});  // too short: skipped
  MeshBase m;
  MeshBase::createPolys(polys, m, VTX_POS | VTX_TEX0 | VTX_DUP | EDGE_FLAG, 0);
  ASSERT_EQ(m.vtx.num, 5);
  ASSERT_EQ(m.tri.num, 3);
  EXPECT_EQ(m.tri.ind[0], VecI(2, 3, 4));
  EXPECT_EQ(m.tri.ind[1], VecI(1, 2, 4));
  EXPECT_EQ(m.tri.ind[2], VecI(0, 1, 4));
  EXPECT_EQ(m.flag(), VTX_POS | VTX_TEX0 | TRI_IND);  // no duplicate links, no edge flags
  EXPECT_EQ(m.vtx.tex0[3], Vec2(0.5f, 2));

  // Two triangles sharing an edge: the shared corners merge within the weld distance.
  polys.clear();
  polys.New() = Polygon({Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0)});
  polys.New() = Polygon({Vec(1.00001f, 1, 0), Vec(0, 1, 0), Vec(0, 0, 0)});
  MeshBase::createPolys(polys, m, VTX_POS, 0.001f);
  EXPECT_EQ(m.vtx.num, 4);
  EXPECT_EQ(m.tri.num, 2);
}
}  // namespace
}  // namespace Ko

#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/math/geometry.h"

namespace Ko {
namespace {
// The cube [0, 1]^3 as 6 quads on 24 vertices with face normals, each front face's normal
// cross(q1 - q0, q3 - q0) pointing out.
MeshBase Cube(const Vec &min = Vec(0, 0, 0), Flt side = 1) {
  MeshBase m(24, 0, 0, 6, VTX_NRM | VTX_TEX0 | QUAD_IND);
  const Vec axes[6] = {Vec(1, 0, 0), Vec(-1, 0, 0), Vec(0, 1, 0), Vec(0, -1, 0), Vec(0, 0, 1), Vec(0, 0, -1)};
  for (Int f = 0; f < 6; ++f) {
    Vec n = axes[f], u = Abs(n.y) > 0.5f ? Vec(1, 0, 0) : Vec(0, 1, 0), v = Cross(n, u);
    Vec corner[4] = {n + u + v, n + u - v, n - u - v, n - u + v};
    for (Int k = 0; k < 4; ++k) {
      m.vtx.pos[f * 4 + k] = min + (corner[k] * 0.5f + Vec(0.5f, 0.5f, 0.5f)) * side;
      m.vtx.nrm[f * 4 + k] = n;
      m.vtx.tex0[f * 4 + k] = Vec2(Flt(k & 1), Flt(k >> 1));
    }
    Int a = f * 4;
    VecI4 q(a, a + 1, a + 2, a + 3);
    if (Dot(Cross(m.vtx.pos[a + 1] - m.vtx.pos[a], m.vtx.pos[a + 3] - m.vtx.pos[a]), n) < 0) q = VecI4(a, a + 3, a + 2, a + 1);
    m.quad.ind[f] = q;
  }
  return m;
}

void AddPart(Mesh &mesh, Int level, MeshBase &&base) {
  MeshPart &p = mesh.lod(level).parts.New();
  p.base.create(base, MESH_ALL);
  p.texScale = 2;
}

Int Tris(const MeshLod &lod) {
  Int n = 0;
  for (const MeshPart &p : lod.parts) n += p.base.tri.num + 2 * p.base.quad.num;
  return n;
}

constexpr MeshComponent kPieceFlags = MeshComponent(0xA800013Fu);
const Plane kMiddle(Vec(0.5f, 0.5f, 0.5f), Vec(0, 1, 0));

TEST(MeshCut, ACubeCutThroughItsMiddle) {
  Mesh cube, front, back;
  AddPart(cube, 0, Cube());
  cube.setBox(false);
  Mesh::cut(cube, nullptr, front, back, kMiddle, kPieceFlags, Eps);
  for (Mesh *half : {&front, &back}) {
    ASSERT_EQ(half->lodCount(), 1);
    ASSERT_EQ(half->lod(0).parts.count(), 1);
    const MeshBase &b = half->lod(0).parts[0].base;
    EXPECT_EQ(b.tri.num, 10);
    EXPECT_EQ(b.quad.num, 0);
    EXPECT_TRUE(b.vtx.nrm && b.vtx.tex0);
    // Every triangle keeps facing out: its winding agrees with its corners' normals.
    for (Int i = 0; i < b.tri.num; ++i) {
      const VecI &t = b.tri.ind[i];
      EXPECT_GT(Dot(GetNormal(b.vtx.pos[t.x], b.vtx.pos[t.y], b.vtx.pos[t.z]), b.vtx.nrm[t.x]), 0.99f) << i;
    }
    EXPECT_FLOAT_EQ(half->lod(0).parts[0].texScale, 2);
  }
  EXPECT_EQ(front.extent.pos, Vec(0.5f, 0.75f, 0.5f));
  EXPECT_EQ(back.extent.pos, Vec(0.5f, 0.25f, 0.5f));
  EXPECT_EQ(front.lodCentre, cube.lodCentre);

  // With caps: one square part per half, of the cap material, facing the other half.
  Material stone;
  Mesh::cutCapped(cube, nullptr, front, back, kMiddle, &stone, 4, kPieceFlags, Eps);
  for (Mesh *half : {&front, &back}) {
    SCOPED_TRACE(half == &front ? "front" : "back");
    ASSERT_EQ(half->lod(0).parts.count(), 2);
    EXPECT_EQ(half->lod(0).parts[0].base.tri.num, 10);
    MeshPart &cap = half->lod(0).parts[1];
    EXPECT_EQ(cap.material(0).get(), &stone);
    EXPECT_EQ(cap.texScale, 0);
    const MeshBase &b = cap.base;
    ASSERT_EQ(b.tri.num, 2);
    EXPECT_EQ(b.vtx.num, 4);
    ASSERT_TRUE(b.vtx.nrm && b.vtx.tex0);
    const Vec towards = half == &front ? Vec(0, -1, 0) : Vec(0, 1, 0);
    for (Int v = 0; v < b.vtx.num; ++v) {
      EXPECT_EQ(b.vtx.nrm[v], towards);
      EXPECT_FLOAT_EQ(b.vtx.pos[v].y, 0.5f);
    }
    for (Int i = 0; i < 2; ++i) {
      const VecI &t = b.tri.ind[i];
      EXPECT_GT(Dot(GetNormal(b.vtx.pos[t.x], b.vtx.pos[t.y], b.vtx.pos[t.z]), towards), 0.99f) << i;
    }
    // Texture coordinates projected on the plane, scaled: the square spans 4 units.
    Rect r;
    r.min = r.max = b.vtx.tex0[0];
    for (Int v = 1; v < 4; ++v) r.include(b.vtx.tex0[v]);
    EXPECT_NEAR(r.w(), 4, 1e-5);
    EXPECT_NEAR(r.h(), 4, 1e-5);
  }
}

TEST(MeshCut, APlaneMissingTheBoxCopiesTheSourceToOneSide) {
  Mesh cube, front, back;
  AddPart(cube, 0, Cube());
  cube.setBox(false);
  AddPart(back, 0, Cube());  // replaced by the empty half
  Matrix m;
  m.setScalePos(2, Vec(10, 0, 0));
  Mesh::cut(cube, &m, front, back, Plane(Vec(5, 0, 0), Vec(1, 0, 0)), kPieceFlags, Eps);
  ASSERT_EQ(front.lod(0).parts.count(), 1);
  EXPECT_EQ(back.lod(0).parts.count(), 0);
  const MeshBase &b = front.lod(0).parts[0].base;
  EXPECT_EQ(b.quad.num, 6);  // a copy: faces untouched
  EXPECT_EQ(front.extent.pos, Vec(11, 1, 1));
  EXPECT_EQ(front.extent.ext, Vec(1, 1, 1));
  EXPECT_EQ(front.lodCentre, Vec(11, 1, 1));
  // Behind: the other way round, the source itself as the back output.
  Mesh::cut(cube, nullptr, front, cube, Plane(Vec(5, 0, 0), Vec(1, 0, 0)), kPieceFlags, Eps);
  EXPECT_EQ(front.lod(0).parts.count(), 0);
  ASSERT_EQ(cube.lod(0).parts.count(), 1);
  EXPECT_EQ(cube.lod(0).parts[0].base.quad.num, 6);
}

TEST(MeshCut, LevelsWithNothingOnASideAreDropped) {
  // Level 0 and 2 straddle the plane x = 0.5; level 1 lies wholly behind it.
  Mesh mesh, front, back;
  mesh.setLods(3);
  AddPart(mesh, 0, Cube());
  AddPart(mesh, 1, Cube(Vec(-2, 0, 0)));
  AddPart(mesh, 2, Cube());
  for (Int l = 0; l < 3; ++l) mesh.lod(l).dist2 = Flt(l * 10);
  mesh.setBox(false);
  mesh.extent = Extent(Vec(2, 1, 1), Vec(0, 0.5f, 0.5f));  // the box of every level
  Matrix m;
  m.setScalePos(2, Vec());
  Mesh::cut(mesh, &m, front, back, Plane(Vec(1, 0, 0), Vec(1, 0, 0)), kPieceFlags, Eps);
  ASSERT_EQ(front.lodCount(), 2);
  EXPECT_FLOAT_EQ(front.lod(0).dist2, 0);
  EXPECT_FLOAT_EQ(front.lod(1).dist2, 20 * 4);  // level 2's distance, scaled
  EXPECT_EQ(Tris(front.lod(1)), 10);
  ASSERT_EQ(back.lodCount(), 3);
  EXPECT_EQ(Tris(back.lod(1)), 12);  // the whole cube, as triangles
  // Into one mesh: both halves' parts per level.
  Mesh::cut(mesh, nullptr, mesh, mesh, Plane(Vec(0.5f, 0, 0), Vec(1, 0, 0)), kPieceFlags, Eps);
  ASSERT_EQ(mesh.lodCount(), 3);
  EXPECT_EQ(mesh.lod(0).parts.count(), 2);
  EXPECT_EQ(mesh.lod(1).parts.count(), 1);
  EXPECT_EQ(Tris(mesh.lod(0)), 20);
}

TEST(MeshBaseMoveElms, MovesOnlyTheMaskedElements) {
  // Four triangles, each on vertices of its own; the mask covers the first two.
  MeshBase m(12, 1, 4, 0, VTX_NRM);
  for (Int i = 0; i < 12; ++i) m.vtx.pos[i] = Vec(Flt(i), 0, 0), m.vtx.nrm[i] = Vec(0, 0, 1);
  for (Int i = 0; i < 4; ++i) m.tri.ind[i] = VecI(3 * i, 3 * i + 1, 3 * i + 2);
  m.edge.ind[0] = VecI2(9, 10);
  Bool tris[2] = {false, true};
  MeshBase dest;
  m.moveElms(dest, MemPtr<Bool>(), MemPtr<Bool>(tris, 2), MemPtr<Bool>(), VTX_POS);
  ASSERT_EQ(dest.tri.num, 1);
  EXPECT_EQ(dest.vtx.num, 3);
  EXPECT_EQ(dest.vtx.pos[dest.tri.ind[0].x], Vec(3, 0, 0));
  EXPECT_FALSE(dest.vtx.nrm);
  ASSERT_EQ(m.tri.num, 3);  // the first, and the two past the mask's end
  EXPECT_EQ(m.vtx.num, 9);
  EXPECT_EQ(m.vtx.pos[m.tri.ind[1].x], Vec(6, 0, 0));
  EXPECT_EQ(m.edge.num, 1);

  // No masks: the destination is emptied and the source kept; the source itself: nothing.
  m.moveElms(dest, MemPtr<Bool>(), MemPtr<Bool>(), MemPtr<Bool>(), VTX_ALL);
  EXPECT_EQ(dest.vtx.num, 0);
  EXPECT_EQ(m.tri.num, 3);
  m.moveElms(m, MemPtr<Bool>(), MemPtr<Bool>(tris, 2), MemPtr<Bool>(), VTX_ALL);
  EXPECT_EQ(m.tri.num, 3);
}
}  // namespace
}  // namespace Ko
