// Matrix products and point transforms of the engine's types against the same arithmetic written
// on plain float arrays. Each benchmark runs 10M operations per side in every iteration and
// reports the engine's time over the plain loop's as the counter "ratio" (target: at most 1.1).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "engine/math/matrix.h"
#include "support/alternate.h"

namespace {
using Ko::Flt;
// The loops advance by kSet, so each side makes 9,766 whole passes, which is 10,000,384
// operations. Both sides run the same extra 384, so the ratio is not affected.
constexpr int kOps = 10000000;
// Must stay a power of two, because the product loops mask an index with kSet - 1.
constexpr int kSet = 1024;  // working set that stays in the caches

// The same values in both layouts: x, y, z rows, then pos.
struct Plain {
  float m[12];
};

// Written out, as a hand-tuned loop over float arrays would be.
inline void PlainMul(const float *a, const float *b, float *d) {
  // All twelve results go into locals before d is written, so d may be the same array as a or b.
  // Points are row vectors, so the product applies a first and then b.
  float r0 = a[0] * b[0] + a[1] * b[3] + a[2] * b[6];
  float r1 = a[0] * b[1] + a[1] * b[4] + a[2] * b[7];
  float r2 = a[0] * b[2] + a[1] * b[5] + a[2] * b[8];
  float r3 = a[3] * b[0] + a[4] * b[3] + a[5] * b[6];
  float r4 = a[3] * b[1] + a[4] * b[4] + a[5] * b[7];
  float r5 = a[3] * b[2] + a[4] * b[5] + a[5] * b[8];
  float r6 = a[6] * b[0] + a[7] * b[3] + a[8] * b[6];
  float r7 = a[6] * b[1] + a[7] * b[4] + a[8] * b[7];
  float r8 = a[6] * b[2] + a[7] * b[5] + a[8] * b[8];
  // The position row is turned by b's rows and then shifted by b's position. With a's position (1,
  // 0, 0), identity rows in b and b's position (5, 0, 0), r9 is 1 + 5 = 6.
  float r9 = a[9] * b[0] + a[10] * b[3] + a[11] * b[6] + b[9];
  float r10 = a[9] * b[1] + a[10] * b[4] + a[11] * b[7] + b[10];
  float r11 = a[9] * b[2] + a[10] * b[5] + a[11] * b[8] + b[11];
  d[0] = r0; d[1] = r1; d[2] = r2; d[3] = r3; d[4] = r4; d[5] = r5;
  d[6] = r6; d[7] = r7; d[8] = r8; d[9] = r9; d[10] = r10; d[11] = r11;
}

// The point is treated as having a fourth component of 1, so m[9] to m[11] are added in full. The
// locals allow out to be p itself.
inline void PlainPoint(const float *p, const float *m, float *out) {
  float x = p[0] * m[0] + p[1] * m[3] + p[2] * m[6] + m[9];
  float y = p[0] * m[1] + p[1] * m[4] + p[2] * m[7] + m[10];
  float z = p[0] * m[2] + p[1] * m[5] + p[2] * m[8] + m[11];
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

// The result depends on i alone, so every run works on the same matrices. pos is assigned last and
// replaces whatever the rotation calls left there; Sample(8) gets (1, 3, -2).
Ko::Matrix Sample(int i) {
  Ko::Matrix m;
  m.setRotateZ(0.001f * Flt(i)).rotateX(0.3f).rotateY(-0.002f * Flt(i));
  m.pos = Ko::Vec(Flt(i % 7), Flt(i % 5), -Flt(i % 3));
  return m;
}
Plain ToPlain(const Ko::Matrix &m) {
  // This order has to match the indexes used by PlainMul and PlainPoint: rows start at 0, 3 and 6,
  // the position at 9.
  return Plain{{m.x.x, m.x.y, m.x.z, m.y.x, m.y.y, m.y.z, m.z.x, m.z.y, m.z.z, m.pos.x, m.pos.y, m.pos.z}};
}

// Runs both sides in turns (support/alternate.h); the benchmark's time is the engine's.
template <typename Ko, typename Std> void Compare(benchmark::State &state, const char *name, Ko ko, Std plain) {
  // Inside this template Ko is the type of the engine's callable and hides the namespace, so Ko::
  // names cannot be used here. The ratio printed below exists only once Alternate has run.
  KoBench::Alternate(state, "plain_ms", ko, plain);
  state.SetItemsProcessed(state.iterations() * kOps);
  std::printf("%s: engine / plain = %.3f over %lld iterations\n", name, double(state.counters["ratio"]),
              static_cast<long long>(state.iterations()));
}

void MatrixProducts(benchmark::State &state) {
  std::vector<Ko::Matrix> a(kSet), b(kSet), d(kSet);
  std::vector<Plain> pa(kSet), pb(kSet), pd(kSet);
  for (int i = 0; i < kSet; ++i) {
    a[size_t(i)] = Sample(i);
    b[size_t(i)] = Sample(3 * i + 1);
    pa[size_t(i)] = ToPlain(a[size_t(i)]);
    pb[size_t(i)] = ToPlain(b[size_t(i)]);
  }
  Compare(
      state, "products",
      [&] {
        for (int n = 0; n < kOps; n += kSet) {
          for (int i = 0; i < kSet; ++i) a[size_t(i)].mul(b[size_t((i + n) & (kSet - 1))], d[size_t(i)]);
          // Each pass overwrites the same results, so without these two calls the compiler could
          // drop passes as unused work. The plain side makes the same pair of calls.
          benchmark::DoNotOptimize(d.data());
          benchmark::ClobberMemory();
        }
      },
      [&] {
        for (int n = 0; n < kOps; n += kSet) {
          for (int i = 0; i < kSet; ++i) PlainMul(pa[size_t(i)].m, pb[size_t((i + n) & (kSet - 1))].m, pd[size_t(i)].m);
          benchmark::DoNotOptimize(pd.data());
          benchmark::ClobberMemory();
        }
      });
}

void PointTransforms(benchmark::State &state) {
  std::vector<Ko::Vec> p(kSet), out(kSet);
  std::vector<float> pp(size_t(kSet) * 3), pout(size_t(kSet) * 3);
  for (int i = 0; i < kSet; ++i) {
    p[size_t(i)] = Ko::Vec(Flt(i), Flt(i % 13) * 0.5f, -Flt(i % 7));
    // Packed as three floats per point, so point i starts at pp[3 * i].
    pp[size_t(i) * 3] = p[size_t(i)].x;
    pp[size_t(i) * 3 + 1] = p[size_t(i)].y;
    pp[size_t(i) * 3 + 2] = p[size_t(i)].z;
  }
  std::vector<Ko::Matrix> ms(16);
  std::vector<Plain> pms(16);
  for (int i = 0; i < 16; ++i) {
    ms[size_t(i)] = Sample(i * 11);
    pms[size_t(i)] = ToPlain(ms[size_t(i)]);
  }
  Compare(
      state, "point transforms",
      [&] {
        for (int n = 0; n < kOps; n += kSet) {
          // One matrix serves a whole pass and the next pass takes the next one: at n = 17,408 the
          // pass number is 17, and 17 & 15 selects matrix 1. The mask depends on there being 16
          // matrices.
          const Ko::Matrix &m = ms[size_t((n / kSet) & 15)];
          for (int i = 0; i < kSet; ++i) out[size_t(i)] = p[size_t(i)] * m;
          benchmark::DoNotOptimize(out.data());
          benchmark::ClobberMemory();
        }
      },
      [&] {
        for (int n = 0; n < kOps; n += kSet) {
          const Plain &m = pms[size_t((n / kSet) & 15)];
          for (int i = 0; i < kSet; ++i) PlainPoint(&pp[size_t(i) * 3], m.m, &pout[size_t(i) * 3]);
          benchmark::DoNotOptimize(pout.data());
          benchmark::ClobberMemory();
        }
      });
}

// With manual time the library uses the time reported for each iteration instead of its own clock,
// which would cover both sides.
BENCHMARK(MatrixProducts)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(PointTransforms)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
}  // namespace

BENCHMARK_MAIN();
