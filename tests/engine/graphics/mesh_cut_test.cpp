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
