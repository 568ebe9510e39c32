// The convex hull of 10^6 random double points: the engine's hull (slope order around the lowest
// point, one pass) against a direct monotone-chain hull over std::sort. Each iteration runs both
// on the same points, alternating which goes first, and reports the engine's time over the
// direct one's as "ratio" (target: at most 1.5).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/core/memc.h"
#include "engine/math/polygon.h"
#include "engine/math/random.h"

namespace {
using Clock = std::chrono::steady_clock;
using namespace Ko;
constexpr int kPoints = 1000000;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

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
  double engineTotal = 0, directTotal = 0;
  size_t engineCorners = 0, directCorners = 0;
  bool engineFirst = true;
  for (auto _ : state) {
    double t = 0;
    for (int turn = 0; turn < 2; ++turn) {
      if ((turn == 0) == engineFirst) {
        auto start = Clock::now();
        ConvexHull2D(hull, points.data(), kPoints);
        benchmark::DoNotOptimize(hull.data());
        t = Seconds(start);
        engineTotal += t;
        engineCorners = size_t(hull.count());
      } else {
        work = points;  // the direct hull sorts its input in place
        auto start = Clock::now();
        directCorners = MonotoneChain(work, direct);
        benchmark::DoNotOptimize(direct.data());
        directTotal += Seconds(start);
      }
    }
    state.SetIterationTime(t);
    engineFirst = !engineFirst;
  }
  double ratio = directTotal > 0 ? engineTotal / directTotal : 0;
  state.counters["direct_ms"] = benchmark::Counter(directTotal * 1e3 / double(state.iterations()));
  state.counters["ratio"] = benchmark::Counter(ratio);
  state.SetItemsProcessed(state.iterations() * kPoints);
  std::printf("convex hull of %d points: engine / monotone chain = %.3f over %lld iterations (%zu and %zu corners)\n",
              kPoints, ratio, static_cast<long long>(state.iterations()), engineCorners, directCorners);
}
}  // namespace

BENCHMARK(Hull)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
