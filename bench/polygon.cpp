// The convex hull of 10^6 random double points: the engine's hull (slope order around the lowest
// point, one pass) against a direct monotone-chain hull over std::sort. Each iteration runs both
// on the same points, alternating which goes first, and reports the engine's time over the
// direct one's as "ratio" (target: at most 1.5).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/memc.h"
#include "engine/math/polygon.h"
#include "engine/math/random.h"
#include "support/alternate.h"

namespace {
using namespace Ko;
constexpr int kPoints = 1000000;

double Turn(const VecD2 &o, const VecD2 &a, const VecD2 &b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain: lower then upper hull of the points sorted by x, then y.
size_t MonotoneChain(std::vector<VecD2> &points, std::vector<VecD2> &hull) {
  std::sort(points.begin(), points.end(),
            [](const VecD2 &a, const VecD2 &b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  hull.resize(points.size() * 2);
  size_t k = 0;
  for (const VecD2 &p : points) {
    while (k >= 2 && Turn(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  for (size_t i = points.size() - 1, low = k + 1; i-- > 0;) {
    while (k >= low && Turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  return k - 1;
}

void Hull(benchmark::State &state) {
  RandomGenerator random;
  std::vector<VecD2> points(kPoints);
  for (VecD2 &p : points) p = VecD2(random.randomFloat(-1000, 1000), random.randomFloat(-1000, 1000));
  std::vector<VecD2> work, direct;
  Memc<VecD2> hull;
  size_t engineCorners = 0, directCorners = 0;
  KoBench::Alternate(
      state, "direct_ms",
      [&] {
        ConvexHull2D(hull, points.data(), kPoints);
        benchmark::DoNotOptimize(hull.data());
        engineCorners = size_t(hull.count());
      },
      [&] {
        directCorners = MonotoneChain(work, direct);
        benchmark::DoNotOptimize(direct.data());
      },
      [&] { work = points; },  // the direct hull sorts its input in place
      "", "");
  state.SetItemsProcessed(state.iterations() * kPoints);
  std::printf("convex hull of %d points: engine / monotone chain = %.3f over %lld iterations (%zu and %zu corners)\n",
              kPoints, double(state.counters["ratio"]), static_cast<long long>(state.iterations()), engineCorners,
              directCorners);
}
}  // namespace

BENCHMARK(Hull)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
