// Mesh data hot paths against plain code doing the same work:
// - vertex normals of a 1M-triangle grid by MeshBase::setNormals against a direct loop over the
//   same arrays (target: at most 1.2 times the loop's time);
// - the coinciding-point search SetVtxDup at tolerance 0 against a std::unordered_map of exact
//   positions, on 1M points of which each position comes 4 times (target: at most 3 times).
// Both sides run in turns in every iteration; the table's time is the engine's, the counters give
// the plain side's time and the ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/core/memc.h"
#include "engine/graphics/mesh_data.h"
#include "support/alternate.h"

namespace {
using namespace Ko;
constexpr Int kSide = 708;  // 707 * 707 * 2 = 999,698 triangles

// A wavy height field of kSide x kSide vertices, two triangles per cell.
MeshBase &Grid() {
  static MeshBase m = [] {
    MeshBase g(kSide * kSide, 0, (kSide - 1) * (kSide - 1) * 2, 0, VTX_NRM);
    for (Int y = 0; y < kSide; ++y)
      for (Int x = 0; x < kSide; ++x)
        g.vtx.pos[x + y * kSide] = Vec(Flt(x), Flt(y), std::sin(Flt(x) * 0.1f) * std::cos(Flt(y) * 0.07f));
    Int t = 0;
    for (Int y = 0; y + 1 < kSide; ++y)
      for (Int x = 0; x + 1 < kSide; ++x) {
        Int a = x + y * kSide, b = a + 1, c = a + kSide, d = c + 1;
        g.tri.ind[t++] = VecI(a, b, d);
        g.tri.ind[t++] = VecI(a, d, c);
      }
    return g;
  }();
  return m;
}

// The engine's setNormals against the same arithmetic written straight over the arrays.
void Normals(benchmark::State &state) {
  MeshBase &m = Grid();
  const Vec *p = m.vtx.pos;
  const VecI *tri = m.tri.ind;
  Vec *n = m.vtx.nrm;
  const Int vtxs = m.vtx.num, tris = m.tri.num;
  KoBench::Alternate(
      state, "plain_ms",
      [&] {
        m.setNormals();
        benchmark::DoNotOptimize(m.vtx.nrm);
        benchmark::ClobberMemory();
      },
      [&] {
        std::fill(n, n + vtxs, Vec());
        for (Int i = tris - 1; i >= 0; --i) {
          const VecI &t = tri[i];
          Vec f = Cross(p[t.y] - p[t.x], p[t.z] - p[t.x]);
          n[t.x] += f;
          n[t.y] += f;
          n[t.z] += f;
        }
        for (Int i = 0; i < vtxs; ++i) {
          Flt l2 = n[i].length2();
          if (l2 > 0) n[i] *= 1 / std::sqrt(l2);
        }
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
      });
  state.SetItemsProcessed(state.iterations() * tris);
}

constexpr Int kPoints = 1000000;

// 250,000 positions on a jittered lattice, each listed 4 times in a shuffled order.
const std::vector<Vec> &Points() {
  static std::vector<Vec> pts = [] {
    std::vector<Vec> v(kPoints);
    UInt s = 12345;
    auto next = [&] { return s = s * 1664525u + 1013904223u; };
    for (Int i = 0; i < kPoints / 4; ++i) {
      Vec p(Flt(i % 100) + Flt(next() % 1000) * 1e-4f, Flt(i / 100 % 50), Flt(i / 5000) + Flt(next() % 1000) * 1e-4f);
      for (Int k = 0; k < 4; ++k) v[size_t(i * 4 + k)] = p;
    }
    for (Int i = kPoints - 1; i > 0; --i) std::swap(v[size_t(i)], v[size_t(next() % UInt(i + 1))]);
    return v;
  }();
  return pts;
}

struct PosKey {
  UInt x, y, z;
  bool operator==(const PosKey &o) const { return x == o.x && y == o.y && z == o.z; }
};
struct PosHash {
  size_t operator()(const PosKey &k) const {
    return size_t(k.x) * 0x9E3779B97F4A7C15ull ^ size_t(k.y) * 0xC2B2AE3D27D4EB4Full ^ size_t(k.z) * 0x165667B19E3779F9ull;
  }
};

void CoincidingPoints(benchmark::State &state) {
  const std::vector<Vec> &pts = Points();
  Memc<VtxDup> dups;
  dups.setNum(kPoints);
  for (Int i = 0; i < kPoints; ++i) dups[i].pos = pts[size_t(i)];
  Box box(pts[0], pts[0]);
  for (const Vec &p : pts) box |= Box(p, p);
  std::vector<Int> dup(static_cast<size_t>(kPoints));
  Int distinct = 0, plain_distinct = 0;
  KoBench::Alternate(
      state, "plain_ms",
      [&] {
        distinct = SetVtxDup(dups, box, 0);
        benchmark::DoNotOptimize(distinct);
      },
      [&] {
        std::unordered_map<PosKey, Int, PosHash> first;
        first.reserve(size_t(kPoints));
        plain_distinct = 0;
        for (Int i = 0; i < kPoints; ++i) {
          PosKey k;
          std::memcpy(&k, &pts[size_t(i)], sizeof(k));
          auto [it, added] = first.try_emplace(k, i);
          plain_distinct += added;
          dup[size_t(i)] = it->second;
        }
        benchmark::DoNotOptimize(dup.data());
      });
  if (distinct != plain_distinct) state.SkipWithError("the two searches find different counts");
  state.counters["distinct"] = distinct;
  state.SetItemsProcessed(state.iterations() * kPoints);
}
}  // namespace

BENCHMARK(Normals)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(CoincidingPoints)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
