// Mesh builders and processors on sizes the world builder and the loader meet:
// - the vertex-cache face order of a 256 x 256 quad grid (131,072 triangles) given shuffled,
//   with the FIFO-64 misses per triangle before and after as counters;
// - simplification of a 128 x 128 bumpy terrain (32,768 triangles) by half, and of a flat one
//   at maximum error 0 (the world builder's settings);
// - coplanar merging of a flat 128 x 128 quad grid, and the convex hull of 20,000 points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/graphics/mesh_data.h"
#include "engine/graphics/mesh_optimize.h"

namespace {
using namespace Ko;

// Arithmetic wraps modulo 2^32 and the caller's seed is advanced in place, so a fixed start value
// repeats the same input in every run. The low bits are weak (the lowest one just alternates),
// which is why callers shift the result right by 8.
UInt Next(UInt &seed) { return seed = seed * 1664525u + 1013904223u; }

// Simulates a first-in, first-out cache of 64 vertices; a hit does not renew an entry's place. n
// counts indexes, not triangles, and must be at least 3. Triangles 0 1 2 and 0 2 3 miss four
// times, giving 4 / 2 = 2; the worst case is 3.
Flt Misses(const UInt *ind, Int n) {
  UInt cache[64];
  // Marks the slots as empty with a value that no real vertex index takes, so vertex 0 is not a
  // false hit at the start.
  for (UInt &c : cache) c = 0xFFFFFFFFu;
  Int write = 0, misses = 0;
  for (Int i = 0; i < n; ++i) {
    Bool hit = false;
    for (UInt c : cache) hit |= c == ind[i];
    if (hit) continue;
    cache[write] = ind[i];
    write = (write + 1) % 64;
    ++misses;
  }
  return Flt(misses) / Flt(n / 3);
}

void FaceOrder(benchmark::State &state) {
  MeshBase grid;
  grid.createGrid(257, 257, 0);
  grid.quadsToTris(2);
  UInt seed = 7;
  // Fisher-Yates shuffle from the end. The shift leaves 24 bits, so the cast to Int cannot turn
  // negative and the remainder stays within 0 to i.
  for (Int i = grid.tri.num - 1; i > 0; --i) std::swap(grid.tri.ind[i], grid.tri.ind[Int(Next(seed) >> 8) % (i + 1)]);
  // Has to come after the shuffle, because adjacency refers to triangles by their number and the
  // shuffle changes those numbers.
  grid.setAdjacencies(true, false);
  const Int T = grid.tri.num;
  std::vector<UInt> ind(3 * size_t(T)), adj(3 * size_t(T)), remap(static_cast<size_t>(T)), out(3 * size_t(T));
  for (Int t = 0; t < T; ++t)
    for (Int k = 0; k < 3; ++k) ind[3 * t + k] = UInt((&grid.tri.ind[t].x)[k]), adj[3 * t + k] = UInt((&grid.tri.adjFace[t].x)[k]);
  for (auto _ : state) {
    OptimizeFaces(ind.data(), UInt(T), adj.data(), remap.data(), 64, 64);
    benchmark::DoNotOptimize(remap.data());
  }
  // remap[t] is the old number of the triangle that now comes at place t: if remap[0] is 5, out[0]
  // to out[2] are taken from ind[15] to ind[17]. This and the miss counts lie outside the timed
  // loop.
  for (Int t = 0; t < T; ++t)
    for (Int k = 0; k < 3; ++k) out[3 * t + k] = ind[3 * remap[t] + k];
  state.counters["misses_before"] = Misses(ind.data(), 3 * T);
  state.counters["misses_after"] = Misses(out.data(), 3 * T);
  state.SetItemsProcessed(state.iterations() * T);
}

// n is the number of cells per side, so there are n + 1 vertices per side: 128 gives 16,641
// vertices and 32,768 triangles over the unit square.
MeshBase Terrain(Int n, Flt bumps) {
  const Int v = n + 1;
  MeshBase m(v * v, 0, 2 * n * n, 0, VTX_TEX0 | VTX_NRM);
  UInt seed = 3;
  for (Int j = 0; j < v; ++j)
    for (Int i = 0; i < v; ++i) {
      const Flt x = Flt(i) / n, y = Flt(j) / n;
      // The random part lies between 0 and 0.1 before scaling. bumps multiplies the whole sum, so
      // 0 gives an exactly flat mesh, noise included.
      m.vtx.pos[j * v + i] = Vec(x, y, bumps * (std::sin(x * 9) * std::cos(y * 7) + Flt(Next(seed) >> 8) / Flt(1 << 24) * 0.1f));
      m.vtx.tex0[j * v + i] = Vec2(x, y);
    }
  Int t = 0;
  for (Int j = 0; j < n; ++j)
    for (Int i = 0; i < n; ++i) {
      const Int a = j * v + i;
      // Both triangles share the diagonal from a to a + v + 1 and wind the same way. With n = 128
      // the first cell gives (0, 1, 130) and (0, 130, 129).
      m.tri.ind[t++] = VecI(a, a + 1, a + v + 1);
      m.tri.ind[t++] = VecI(a, a + v + 1, a + v);
    }
  m.setNormals();
  return m;
}

void SimplifyTerrain(benchmark::State &state) {
  const MeshBase src = Terrain(128, 0.05f);
  MeshBase out;
  for (auto _ : state) {
    // Every iteration starts from a fresh copy, so no run sees an already simplified mesh. The
    // copying is part of the measured time.
    MeshBase copy(src, MESH_ALL);
    copy.simplify(0.5f, 1, 1, 1, 1, 1, Pi, false, false, Eps, &out);
    benchmark::DoNotOptimize(out.tri.num);
  }
  state.counters["tris_after"] = Flt(out.tri.num);
  state.SetItemsProcessed(state.iterations() * src.tri.num);
}

void SimplifyFlatZeroError(benchmark::State &state) {
  // Every vertex lies at z = 0, so triangles can be merged without moving the surface, even though
  // no error is allowed.
  const MeshBase src = Terrain(128, 0);
  MeshBase out;
  for (auto _ : state) {
    MeshBase copy(src, MESH_ALL);
    copy.simplify(0.05f, 0, 1, 0.02f, 0.02f, 1, Pi, false, false, Eps, &out);
    benchmark::DoNotOptimize(out.tri.num);
  }
  state.counters["tris_after"] = Flt(out.tri.num);
  state.SetItemsProcessed(state.iterations() * src.tri.num);
}

void MergeCoplanar(benchmark::State &state) {
  MeshBase src;
  src.createGrid(129, 129, 0);
  for (auto _ : state) {
    MeshBase m(src, MESH_ALL);
    m.mergeCoplanarFaces(0.99951171875f, -1, false, -1);
    benchmark::DoNotOptimize(m.quad.num);
  }
  // The rate counts the quads going in, not the fewer ones left after merging.
  state.SetItemsProcessed(state.iterations() * src.quad.num);
}

void ConvexHull(benchmark::State &state) {
  std::vector<Vec> points(20000);
  UInt seed = 11;
  for (Vec &p : points) {
    // Each component falls in -1 to just under 1: a shifted value of 12,582,912 gives 1.5 - 1 =
    // 0.5. The factor below, from 0 to under 1, then pulls the point towards the origin, so many
    // points end up inside the hull.
    Vec d(Flt(Next(seed) >> 8) / Flt(1 << 23) - 1, Flt(Next(seed) >> 8) / Flt(1 << 23) - 1, Flt(Next(seed) >> 8) / Flt(1 << 23) - 1);
    p = d * (Flt(Next(seed) >> 8) / Flt(1 << 24));
  }
  MeshBase hull;
  for (auto _ : state) {
    hull.createConvex(points.data(), Int(points.size()));
    benchmark::DoNotOptimize(hull.vtx.num);
  }
  state.counters["hull_vtxs"] = Flt(hull.vtx.num);
}

// Wall-clock time sets the iteration counts and rates, so work done on other threads would be
// included.
BENCHMARK(FaceOrder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SimplifyTerrain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SimplifyFlatZeroError)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MergeCoplanar)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ConvexHull)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
