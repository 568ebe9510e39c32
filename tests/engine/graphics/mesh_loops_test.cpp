#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/graphics/mesh_data.h"
#include "engine/math/geometry.h"
#include "engine/math/polygon.h"

namespace Ko {
namespace {
struct Outline {
  std::vector<Vec> pos;
  std::vector<VecI2> edges;
  std::vector<Byte> flags;

  // A closed loop through the new points in the given order, walkable forward only.
  Outline &loop(std::vector<Vec> points, Byte flag = 2) {
    Int first = Int(pos.size()), n = Int(points.size());
    for (Int i = 0; i < n; ++i) {
      pos.push_back(points[size_t(i)]);
      edges.push_back(VecI2(first + i, first + (i + 1) % n));
      flags.push_back(flag);
    }
    return *this;
  }
  MeshBase mesh(MeshComponent extra = MESH_NONE) const {
    MeshBase m(Int(pos.size()), Int(edges.size()), 0, 0, EDGE_FLAG | extra);
    for (size_t i = 0; i < pos.size(); ++i) m.vtx.pos[i] = pos[i];
    for (size_t i = 0; i < edges.size(); ++i) {
      m.edge.ind[i] = edges[i];
      m.edge.flag[i] = flags[i];
      if (m.edge.id) m.edge.id[i] = Int(i) * 10;
    }
    return m;
  }
};

const std::vector<Vec> kClockwise = {Vec(0, 0, 0), Vec(0, 1, 0), Vec(1, 1, 0), Vec(1, 0, 0)};

// Signed x/y area of triangle i: negative for the clockwise triangles the filler makes.
Flt Area(const MeshBase &m, Int i) {
  const VecI &t = m.tri.ind[i];
  return Cross(m.vtx.pos[t.y].xy() - m.vtx.pos[t.x].xy(), m.vtx.pos[t.z].xy() - m.vtx.pos[t.x].xy()) / 2;
}

TEST(MeshLoops, WalksClosedOutlinesAndDropsShortOnes) {
  // A clockwise square and, apart, an edge walkable one way: a walk of 1 node is dropped.
  Outline o;
  o.loop(kClockwise);
  o.pos.push_back(Vec(5, 5, 0));
  o.pos.push_back(Vec(6, 5, 0));
  o.edges.push_back(VecI2(4, 5));
  o.flags.push_back(2);
  MeshBase m = o.mesh(EDGE_ID);
  Meml<Poly> polys;
  m.edgeLoops(polys);
  ASSERT_EQ(polys.count(), 1);
  const Poly &p = *polys[0];
  EXPECT_EQ(p.id, 30);  // started on the last edge
  std::vector<Int> vertices, edges;
  for (const MemlNode *n = p.nodes.first(); n; n = n->next) {
    vertices.push_back(Meml<PolyNode>::Data(n).vertex);
    edges.push_back(Meml<PolyNode>::Data(n).edge);
  }
  EXPECT_EQ(vertices, (std::vector<Int>{3, 0, 1, 2}));
  EXPECT_EQ(edges, (std::vector<Int>{3, 0, 1, 2}));
  EXPECT_EQ(m.edge.flag[0], 2);  // the mesh's own flags stay

  // Without flags, or without edges: nothing, and any earlier content is cleared.
  MeshBase bare(4, 4, 0, 0, MESH_NONE);
  bare.edgeLoops(polys);
  EXPECT_EQ(polys.count(), 0);
}

TEST(MeshLoops, AnEdgeWithBothBitsLiesInTwoPolygons) {
  // Two clockwise unit squares side by side; their shared edge (1, 0)-(1, 1) may be walked
  // both ways.
  Outline o;
  o.pos = {Vec(0, 0, 0), Vec(0, 1, 0), Vec(1, 1, 0), Vec(1, 0, 0), Vec(2, 1, 0), Vec(2, 0, 0)};
  o.edges = {VecI2(0, 1), VecI2(1, 2), VecI2(2, 3), VecI2(3, 0), VecI2(2, 4), VecI2(4, 5), VecI2(5, 3)};
  o.flags = {2, 2, 3, 2, 2, 2, 2};
  MeshBase m = o.mesh();
  Memc<Poly> polys;
  m.edgeLoops(polys);
  ASSERT_EQ(polys.count(), 2);
  for (const Poly &p : polys) {
    EXPECT_EQ(p.nodes.count(), 4);
    Int shared = 0;
    for (const MemlNode *n = p.nodes.first(); n; n = n->next) shared += Meml<PolyNode>::Data(n).edge == 2;
    EXPECT_EQ(shared, 1);
  }
  m.fillLoops(false);
  ASSERT_EQ(m.tri.num, 4);
  Flt sum = 0;
  for (Int i = 0; i < 4; ++i) sum += Area(m, i);
  EXPECT_FLOAT_EQ(sum, -2);
}

TEST(MeshLoops, FillsClockwiseOutlinesOnly) {
  Outline cw, ccw;
  cw.loop(kClockwise);
  ccw.loop({kClockwise[3], kClockwise[2], kClockwise[1], kClockwise[0]});
  MeshBase a = cw.mesh(EDGE_ID);
  // Faces already there are replaced.
  a.tri.num = 1;
  a.include(TRI_IND | TRI_NRM);
  a.tri.ind[0] = VecI(0, 1, 2);
  a.fillLoops(true);
  ASSERT_EQ(a.tri.num, 2);
  // The first ear is cut at the node that sorts first (all at pi/2: the walk's first, vertex 3).
  EXPECT_EQ(a.tri.ind[0], VecI(2, 3, 0));
  EXPECT_EQ(a.tri.ind[1], VecI(2, 0, 1));
  EXPECT_EQ(a.tri.id[0], 30);
  EXPECT_EQ(a.tri.id[1], 30);
  EXPECT_EQ(a.flag() & (TRI_NRM | QUAD_IND), MESH_NONE);

  MeshBase b = ccw.mesh();
  b.fillLoops(false);
  EXPECT_EQ(b.tri.num, 0);
  EXPECT_EQ(b.flag() & TRI_ID, MESH_NONE);
}

TEST(MeshLoops, AHoleWalkedTheOtherWayIsBridgedIntoARing) {
  Outline o;
  o.loop({Vec(0, 0, 0), Vec(0, 10, 0), Vec(10, 10, 0), Vec(10, 0, 0)});
  o.loop({Vec(3, 2, 0), Vec(5, 2, 0), Vec(5, 4, 0), Vec(3, 4, 0)});  // counter-clockwise
  MeshBase m = o.mesh();
  m.fillLoops(false);
  ASSERT_EQ(m.tri.num, 8);
  Flt sum = 0;
  for (Int i = 0; i < m.tri.num; ++i) {
    EXPECT_LT(Area(m, i), 0) << i;
    sum += Area(m, i);
  }
  EXPECT_NEAR(sum, -(100 - 4), 1e-3);
  // No triangle covers the hole's centre.
  for (Int i = 0; i < m.tri.num; ++i) {
    const VecI &t = m.tri.ind[i];
    EXPECT_FALSE(Cuts(Vec2(4, 3), Tri2(m.vtx.pos[t.x].xy(), m.vtx.pos[t.y].xy(), m.vtx.pos[t.z].xy()))) << i;
  }
}

TEST(MeshLoops, OnlyVerticesNearTheEarsPlaneBlockIt) {
  // A stray vertex (in no outline) inside the ears (2, 3, 0) and (3, 0, 1) but not (0, 1, 2).
  const struct {
    Flt z;
    Int tris;
  } cases[] = {{0.1f, 2}, {-0.1f, 2}, {0.05f, 1}, {0, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.z);
    Outline o;
    o.loop(kClockwise);
    o.pos.push_back(Vec(0.7f, 0.2f, c.z));
    MeshBase m = o.mesh();
    m.fillLoops(false);
    ASSERT_EQ(m.tri.num, c.tris);
    // Blocked for good: the one ear clipped is the one without the stray vertex.
    if (c.tris == 1) {
      EXPECT_EQ(m.tri.ind[0], VecI(0, 1, 2));
    }
  }
}
}  // namespace
}  // namespace Ko
