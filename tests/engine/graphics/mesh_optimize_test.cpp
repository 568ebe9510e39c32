// Vertex-cache face order: the strip order of small cases, the statuses, and a grid's cache
// misses before and after a render mesh is built with its optimise option.
#include "engine/graphics/mesh_optimize.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "draw_fixtures.h"
#include "engine/graphics/mesh_data.h"
#include "engine/graphics/mesh_render.h"

namespace Ko {
namespace {
constexpr UInt kNo = 0xFFFFFFFFu;

std::vector<UInt> Order(const std::vector<UInt> &ind, const std::vector<UInt> &adj) {
  const UInt n = UInt(ind.size() / 3);
  std::vector<UInt> remap(n, 12345);
  EXPECT_EQ(OptimizeFaces(ind.data(), n, adj.data(), remap.data(), 64, 64), kOptimizeOk);
  return remap;
}

TEST(OptimizeFaces, StripOrderOfSmallCases) {
  EXPECT_EQ(Order({0, 1, 2}, {kNo, kNo, kNo}), (std::vector<UInt>{0}));
  // Opposite winding across 0-1: one strip, the list head (higher index) first.
  EXPECT_EQ(Order({0, 1, 2, 1, 0, 3}, {1, kNo, kNo, 0, kNo, kNo}), (std::vector<UInt>{1, 0}));
  // The same direction on both: not neighbours, two strips from the head of the isolated list.
  EXPECT_EQ(Order({0, 1, 2, 0, 1, 3}, {1, kNo, kNo, 1, kNo, kNo}), (std::vector<UInt>{1, 0}));
  // Face 0 between faces 1 and 2: as a strip 2, 0, 1; claimed neighbours with the same winding
  // are isolated faces, emitted 2, 1, 0.
  EXPECT_EQ(Order({0, 1, 2, 1, 0, 3, 2, 1, 4}, {1, 2, kNo, 0, kNo, kNo, 0, kNo, kNo}), (std::vector<UInt>{2, 0, 1}));
  EXPECT_EQ(Order({0, 1, 2, 0, 1, 3, 1, 2, 4}, {1, 2, kNo, 0, kNo, kNo, 0, kNo, kNo}), (std::vector<UInt>{2, 1, 0}));
  // A face with a missing corner is never placed.
  EXPECT_EQ(Order({0, 1, 2, kNo, 0, 3}, {kNo, kNo, kNo, kNo, kNo, kNo}), (std::vector<UInt>{0, kNo}));
}

TEST(OptimizeFaces, Statuses) {
  const UInt ind[3] = {0, 1, 2}, adj[3] = {kNo, kNo, kNo};
  UInt remap[1] = {77};
  EXPECT_EQ(OptimizeFaces(ind, 0, adj, remap, 64, 64), kOptimizeInvalidArg);
  EXPECT_EQ(OptimizeFaces(ind, 1, adj, remap, 0, 64), kOptimizeInvalidArg);
  EXPECT_EQ(OptimizeFaces(nullptr, 1, adj, remap, 64, 64), kOptimizeInvalidArg);
  EXPECT_EQ(OptimizeFaces(ind, 1, adj, nullptr, 64, 64), kOptimizeInvalidArg);
  EXPECT_EQ(OptimizeFaces(ind, 0xFFFFFFFFu, adj, remap, 64, 64), kOptimizeOverflow);
  const UInt bad[3] = {0, 0, 2}, far[3] = {5, kNo, kNo};
  EXPECT_EQ(OptimizeFaces(bad, 1, far, remap, 64, 64), kOptimizeUnexpected);
  EXPECT_EQ(remap[0], 77u);
  EXPECT_EQ(OptimizeFaces(ind, 1, far, remap, 64, 64), kOptimizeOk);  // a valid face ignores it
  EXPECT_EQ(remap[0], 0u);
}

std::vector<UInt> Indexes(IndBuf &ib) {
  std::vector<UInt> out;
  const Byte *p = ib.lockRead();
  if (!p) return out;
  for (Int i = 0; i < ib.indNum; ++i) {
    UInt v = 0;
    std::memcpy(&v, p + i * ib.indexSize(), size_t(ib.indexSize()));
    out.push_back(v);
  }
  ib.unlock();
  return out;
}

Flt MissesPerTriangle(const std::vector<UInt> &ind) {
  std::vector<UInt> cache(64, kNo);
  size_t write = 0, misses = 0;
  for (UInt v : ind) {
    Bool hit = false;
    for (UInt c : cache) hit |= c == v;
    if (hit) continue;
    cache[write] = v;
    write = (write + 1) % cache.size();
    ++misses;
  }
  return Flt(misses) / Flt(ind.size() / 3);
}

class RenderOrder : public Test::NullDrawing {};

TEST_F(RenderOrder, GridInRowsShuffledAndOptimised) {
  MeshBase grid;
  grid.createGrid(33, 33, VTX_TEX0);
  grid.quadsToTris(2);
  ASSERT_EQ(grid.tri.num, 2048);
  MeshRender rows;
  ASSERT_TRUE(rows.create(grid, MESH_ALL, false, false));
  const Flt in_rows = MissesPerTriangle(Indexes(rows.ib));
  EXPECT_NEAR(in_rows, 1.0f, 0.1f);

  // A fixed shuffle of the triangles.
  UInt seed = 12345;
  for (Int i = grid.tri.num - 1; i > 0; --i) {
    seed = seed * 1664525u + 1013904223u;
    std::swap(grid.tri.ind[i], grid.tri.ind[Int(seed >> 8) % (i + 1)]);
  }
  MeshRender shuffled, optimised;
  ASSERT_TRUE(shuffled.create(grid, MESH_ALL, false, false));
  EXPECT_GT(MissesPerTriangle(Indexes(shuffled.ib)), 2.5f);
  ASSERT_TRUE(optimised.create(grid, MESH_ALL, true, false));
  const std::vector<UInt> ind = Indexes(optimised.ib);
  ASSERT_EQ(ind.size(), 3u * 2048);
  EXPECT_LT(MissesPerTriangle(ind), 0.8f);

  // The same triangles, each once, and the vertices numbered by first use.
  std::vector<Int> seen(Int(grid.vtx.num), 0);
  UInt next = 0;
  for (UInt v : ind) {
    ASSERT_LT(v, UInt(grid.vtx.num));
    if (!seen[v]++) {
      EXPECT_EQ(v, next++);
    }
  }
  const Byte *vb = optimised.vb.lockRead();
  ASSERT_NE(vb, nullptr);
  for (size_t t = 0; t < ind.size(); t += 3) {
    Vec p[3];
    for (Int k = 0; k < 3; ++k) std::memcpy(&p[k], vb + size_t(ind[t + k]) * optimised.vtxSize(), sizeof(Vec));
    EXPECT_LT(Cross(p[1] - p[0], p[2] - p[0]).z, 0) << "winding kept";
  }
  optimised.vb.unlock();
}

TEST_F(RenderOrder, VerticesAlreadyInFirstUseOrderAreNotWritten) {
  MeshBase m(4, 0, 2, 0, MESH_NONE);
  for (Int i = 0; i < 4; ++i) m.vtx.pos[i] = Vec(Flt(i & 1), Flt(i >> 1), 0);
  m.tri.ind[0] = VecI(0, 1, 2);
  m.tri.ind[1] = VecI(2, 1, 3);
  MeshRender r;
  ASSERT_TRUE(r.create(m, MESH_ALL, false, false));
  null->resetCalls();
  r.optimize(false, true);
  EXPECT_EQ(null->calls("updateBuffer"), 1);  // the index buffer only
  EXPECT_EQ(Indexes(r.ib), (std::vector<UInt>{0, 1, 2, 2, 1, 3}));

  m.tri.ind[0] = VecI(3, 1, 2);
  m.tri.ind[1] = VecI(2, 1, 0);
  MeshRender moved;
  ASSERT_TRUE(moved.create(m, MESH_ALL, false, false));
  null->resetCalls();
  moved.optimize(false, true);
  EXPECT_EQ(null->calls("updateBuffer"), 2);
  EXPECT_EQ(Indexes(moved.ib), (std::vector<UInt>{0, 1, 2, 2, 1, 3}));
  const Byte *v = moved.vb.lockRead();
  ASSERT_NE(v, nullptr);
  Vec first;
  std::memcpy(&first, v, sizeof first);
  EXPECT_EQ(first, Vec(1, 1, 0));  // old vertex 3
  moved.vb.unlock();
}
}  // namespace
}  // namespace Ko
