// Mesh simplification: copies, zero-error collapses, borders, seams, turned-over faces, parts of
// different materials and the rebuilt result.
#include "engine/graphics/mesh_simplify.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/material.h"
#include "engine/graphics/mesh_data.h"
#include "engine/math/geometry.h"
#include "engine/math/solids.h"

namespace Ko {
namespace {
MeshBase &Simplify(MeshBase &m, Flt intensity, Flt maxError, Bool keepBorders = false, MeshBase *dest = nullptr) {
  return m.simplify(intensity, maxError, 1, 1, 1, 1, Pi, keepBorders, false, Eps, dest);
}

// A grid of n x n quads over [x0, x0 + 1] x [0, 1] as triangles, counter-clockwise seen from +z,
// with heights from h and texture coordinates (x + du, y).
MeshBase Terrain(Int n, Flt x0, Flt du, Flt (*h)(Int, Int)) {
  const Int v = n + 1;
  MeshBase m(v * v, 0, 2 * n * n, 0, VTX_TEX0);
  for (Int j = 0; j < v; ++j)
    for (Int i = 0; i < v; ++i) {
      const Flt x = x0 + Flt(i) / n, y = Flt(j) / n;
      m.vtx.pos[j * v + i] = Vec(x, y, h ? h(i, j) : 0);
      m.vtx.tex0[j * v + i] = Vec2(x + du, y);
    }
  Int t = 0;
  for (Int j = 0; j < n; ++j)
    for (Int i = 0; i < n; ++i) {
      const Int a = j * v + i;
      m.tri.ind[t++] = VecI(a, a + 1, a + v + 1);
      m.tri.ind[t++] = VecI(a, a + v + 1, a + v);
    }
  return m;
}

Flt Bumps(Int i, Int j) {
  UInt s = UInt(i * 73856093) ^ UInt(j * 19349663);
  s = s * 1664525u + 1013904223u;
  return Flt(s >> 8) / Flt(1 << 24) * 0.02f;
}

TEST(Simplify, IntensityZeroCopiesEverything) {
  MeshBase src = Terrain(3, 0, 0, Bumps);
  src.include(VTX_COLOR | VTX_NRM | TRI_FLAG);
  for (Int i = 0; i < src.vtx.num; ++i) src.vtx.color[i] = Color(Byte(i), 2, 3, 4), src.vtx.nrm[i] = Vec(0, 0, 1);
  for (Int i = 0; i < src.tri.num; ++i) src.tri.flag[i] = Byte(i);
  MeshBase dest;
  dest.createBox(Box(Vec(0), Vec(1)));
  Simplify(src, 0, 1, false, &dest);
  ASSERT_EQ(dest.flag(), src.flag());
  ASSERT_EQ(dest.vtx.num, src.vtx.num);
  ASSERT_EQ(dest.tri.num, src.tri.num);
  EXPECT_EQ(dest.quad.num, 0);
  for (Int i = 0; i < src.vtx.num; ++i) {
    EXPECT_EQ(dest.vtx.pos[i], src.vtx.pos[i]);
    EXPECT_EQ(dest.vtx.color[i], src.vtx.color[i]);
  }
  for (Int i = 0; i < src.tri.num; ++i) EXPECT_EQ(dest.tri.flag[i], src.tri.flag[i]);
}

TEST(Simplify, ZeroErrorThinsFlatGridsAndKeepsSpheres) {
  MeshBase flat = Terrain(8, 0, 0, nullptr);
  Simplify(flat, 0.9f, 0);
  EXPECT_LT(flat.tri.num, 128 / 4);
  EXPECT_GE(flat.tri.num, 2);
  EXPECT_NEAR(flat.area(), 1, 1e-4f);
  for (Int i = 0; i < flat.vtx.num; ++i) EXPECT_EQ(flat.vtx.pos[i].z, 0);
  // The texture mapping is linear, so re-interpolated corners keep u = x, v = y.
  for (Int i = 0; i < flat.vtx.num; ++i) EXPECT_NEAR(Dist(flat.vtx.tex0[i], Vec2(flat.vtx.pos[i].x, flat.vtx.pos[i].y)), 0, 1e-4f);

  MeshBase sphere;
  sphere.createSphere(Ball(1, Vec()), 0, 2);
  const Int tris = sphere.tri.num, vtxs = sphere.vtx.num;
  Simplify(sphere, 0.9f, 0);
  EXPECT_EQ(sphere.tri.num, tris);
  EXPECT_EQ(sphere.vtx.num, vtxs);  // rebuilt per corner and welded back
}

TEST(Simplify, KeptBordersAndNoTurnedOverFaces) {
  MeshBase lone(3, 0, 1, 0, MESH_NONE);
  lone.vtx.pos[0] = Vec(0, 0, 0), lone.vtx.pos[1] = Vec(1, 0, 0), lone.vtx.pos[2] = Vec(0, 1, 0);
  lone.tri.ind[0] = VecI(0, 1, 2);
  Simplify(lone, 1, 1e9f, true);
  ASSERT_EQ(lone.tri.num, 1);
  ASSERT_EQ(lone.vtx.num, 3);
  EXPECT_NEAR(lone.area(), 0.5f, 1e-6f);

  // Heavy simplification of a bumpy height field: every face still looks up.
  MeshBase hills = Terrain(16, 0, 0, Bumps);
  Simplify(hills, 0.95f, 1e9f);
  EXPECT_LT(hills.tri.num, 512 / 4);
  for (Int i = 0; i < hills.tri.num; ++i) {
    const VecI &t = hills.tri.ind[i];
    EXPECT_GT(Cross(hills.vtx.pos[t.y] - hills.vtx.pos[t.x], hills.vtx.pos[t.z] - hills.vtx.pos[t.x]).z, 0) << i;
  }
  // With borders kept the outline stays the unit square.
  MeshBase kept = Terrain(8, 0, 0, nullptr);
  Simplify(kept, 0.9f, 1e9f, true);
  Box box;
  ASSERT_TRUE(kept.getBox(box));
  EXPECT_EQ(box.min, Vec(0, 0, 0));
  EXPECT_EQ(box.max, Vec(1, 1, 0));
  EXPECT_NEAR(kept.area(), 1, 1e-4f);
}

TEST(Simplify, CollapsesThatTurnFacesOverAreRefused) {
  // A star: the inner vertex sees no outline vertex past every side, so moving it onto any of
  // them turns a face over (or flattens one), and with the outline kept nothing can collapse.
  MeshBase star(11, 0, 10, 0, MESH_NONE);
  star.vtx.pos[0] = Vec();
  for (Int k = 0; k < 10; ++k) {
    const Flt a = PiHalf + Flt(k) * Pi / 5, r = k & 1 ? 0.5f : 2.0f;
    star.vtx.pos[1 + k] = Vec(r * std::cos(a), r * std::sin(a), 0);
  }
  for (Int t = 0; t < 10; ++t) star.tri.ind[t] = VecI(0, 1 + t, 1 + (t + 1) % 10);
  MeshSimplifier s;
  s.add(star, 0);
  SimplifyParams p;
  p.intensity = 1;
  p.maxError = 1e9f;
  p.keepBorders = true;
  s.simplify(p);
  ASSERT_EQ(s.triangleCount(), 10);
  for (Int i = 0; i < 10; ++i)
    for (Int k = 0; k < 3; ++k) EXPECT_EQ(s.triangle(i).cost[k], 3.4028234663852886e38) << i << " " << k;
}

TEST(Simplify, CoincidentCornersAreSeamsUnlessTheirCoordinatesDifferByWholeNumbers) {
  struct Case {
    Flt offset;
    Int seams;
  } cases[] = {{0, 0}, {1, 0}, {0.5f, 2}, {-2, 0}};
  for (const Case &c : cases) {
    // Two triangles with their own copies of the shared edge's ends.
    MeshBase m(6, 0, 2, 0, VTX_TEX0);
    const Vec pos[6] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0), Vec(1, 0, 0), Vec(0, 0, 0), Vec(1, -1, 0)};
    for (Int i = 0; i < 6; ++i) {
      m.vtx.pos[i] = pos[i];
      m.vtx.tex0[i] = Vec2(pos[i].x + (i >= 3 ? c.offset : 0), pos[i].y);
    }
    m.tri.ind[0] = VecI(0, 1, 2);
    m.tri.ind[1] = VecI(3, 4, 5);
    MeshSimplifier s;
    s.add(m, 0);
    SimplifyParams p;
    p.intensity = 0.01f;  // no collapse; the set-up still runs
    s.simplify(p);
    ASSERT_EQ(s.vertexCount(), 4) << c.offset;
    Int seams = 0;
    for (Int v = 0; v < 4; ++v) seams += (s.vertexFlags(v) & 2) != 0;
    EXPECT_EQ(seams, c.seams) << c.offset;
    for (Int v = 0; v < 4; ++v) EXPECT_TRUE(s.vertexFlags(v) & 1) << "every vertex is on the outline";
  }
}

TEST(Simplify, PartsOfOtherMaterialsShareNothing) {
  Material a, b;
  const Material *first[4] = {&a}, *second[4] = {&b};
  MeshBase left = Terrain(6, 0, 0, nullptr), right = Terrain(6, 1, 0.25f, nullptr);
  MeshSimplifier s;
  s.add(left, 0, first);
  s.add(right, 1, second);
  SimplifyParams p;
  p.intensity = 0.9f;
  s.simplify(p);
  ASSERT_EQ(s.partCount(), 2);
  EXPECT_LT(s.triangleCount(), 144 / 2);
  for (Int part = 0; part < 2; ++part) {
    MeshBase m;
    s.storePart(m, part);
    ASSERT_GT(m.tri.num, 0);
    for (Int i = 0; i < m.vtx.num; ++i) {
      const Vec &q = m.vtx.pos[i];
      EXPECT_TRUE(part == 0 ? q.x <= 1 : q.x >= 1) << part;
      // Each part keeps its own mapping, also along the edge the parts share.
      EXPECT_NEAR(m.vtx.tex0[i].x, q.x + (part ? 0.25f : 0), 1e-4f) << part;
    }
    EXPECT_NEAR(m.area(), 1, 1e-4f);
  }
}

TEST(Simplify, ResultIsRebuiltFromCornersAndWelded) {
  MeshBase m(5, 4, 0, 1, VTX_DUP | VTX_FLAG | EDGE_FLAG);
  const Vec pos[5] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0), Vec(9, 9, 9)};
  for (Int i = 0; i < 5; ++i) m.vtx.pos[i] = pos[i], m.vtx.dup[i] = i, m.vtx.flag[i] = 7;
  for (Int i = 0; i < 4; ++i) m.edge.ind[i] = VecI2(i, (i + 1) % 4);
  m.quad.ind[0] = VecI4(0, 1, 2, 3);
  Simplify(m, 0.05f, 0);
  EXPECT_EQ(m.quad.num, 0);
  EXPECT_EQ(m.edge.num, 0);
  ASSERT_EQ(m.tri.num, 2);
  EXPECT_EQ(m.vtx.num, 4);  // the unused vertex is gone, the shared corners welded
  EXPECT_EQ(m.vtx.dup, nullptr);
  ASSERT_NE(m.vtx.flag, nullptr);
  for (Int i = 0; i < m.vtx.num; ++i) EXPECT_EQ(m.vtx.flag[i], 0);
  EXPECT_NEAR(m.area(), 1, 1e-6f);
}
}  // namespace
}  // namespace Ko
