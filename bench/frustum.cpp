// Box tests against a perspective frustum: the frustum's own test (extents on precomputed
// absolute normals, in single precision on differences from the double position) against a
// direct test of the box's eight corners on the six world planes in double. Each iteration runs
// 10^6 boxes per side and reports the frustum's time over the direct test's as "ratio"
// (target: at most 1.0).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "engine/graphics/display.h"
#include "engine/graphics/renderer/frustum.h"
#include "engine/math/random.h"
#include "support/alternate.h"

namespace {
using namespace Ko;
constexpr int kBoxes = 1000000;
constexpr int kSet = 4096;  // boxes that stay in the caches

// Outside when all eight corners lie beyond one plane.
bool CornersVisible(const Frustum &f, const Box &b) {
  for (const PlaneM &p : f.planes) {
    bool allOut = true;
    for (int i = 0; i < 8 && allOut; ++i) {
      double x = (i & 1) ? b.max.x : b.min.x, y = (i & 2) ? b.max.y : b.min.y, z = (i & 4) ? b.max.z : b.min.z;
      double d = (x - p.pos.x) * p.normal.x + (y - p.pos.y) * p.normal.y + (z - p.pos.z) * p.normal.z;
      allOut = d > 0;
    }
    if (allOut) return false;
  }
  return true;
}

void BoxTests(benchmark::State &state) {
  D.viewActive.fovMode = FovVertical;
  D.viewActive.from = 0.05f;
  D.viewActive.rect = RectI(0, 0, 1600, 900);
  D.viewActive.setFov(Vec2(1.2f, 1.2f), FovVertical);
  MatrixM camera(VecD(12, 3, -7));
  static_cast<Matrix3 &>(camera).setRotateY(0.4f);
  Frustum f;
  f.set(200, D.viewActive.fov, camera);

  // Boxes of 0.5 to 8 units around the camera: about a third of them in view.
  RandomGenerator random;
  std::vector<Box> boxes(kSet);
  for (Box &b : boxes) {
    Vec c(random.randomFloat(-150, 150), random.randomFloat(-30, 30), random.randomFloat(-150, 150));
    Vec e = random.randomVec(0.25f, 4);
    c += Vec(12, 3, -7);
    b = Box(c - e, c + e);
  }
  int agree = 0, visible = 0;
  for (const Box &b : boxes) {
    bool a = f(b), c = CornersVisible(f, b);
    agree += a == c;
    visible += a;
  }

  KoBench::Alternate(
      state, "direct_ms",
      [&] {
        int seen = 0;
        for (int n = 0; n < kBoxes; ++n) seen += f(boxes[size_t(n & (kSet - 1))]);
        benchmark::DoNotOptimize(seen);
      },
      [&] {
        int seen = 0;
        for (int n = 0; n < kBoxes; ++n) seen += CornersVisible(f, boxes[size_t(n & (kSet - 1))]);
        benchmark::DoNotOptimize(seen);
      });
  const double ratio = state.counters["ratio"];
  state.SetItemsProcessed(state.iterations() * kBoxes);
  std::printf("box tests: frustum / eight corners = %.3f over %lld iterations (%d of %d visible, %d answers alike)\n",
              ratio, static_cast<long long>(state.iterations()), visible, kSet, agree);
}
}  // namespace

BENCHMARK(BoxTests)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
