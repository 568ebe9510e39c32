// Halving a 2048x2048 R8G8B8A8 image with FILTER_LINEAR through the copy core against a direct
// integer 2x2 average written here, the two in turns in every iteration: the table's time is the
// core's, the counters the direct loop's and the ratios (target: within 2). Enlarging with the default filter and shrinking through an area
// kernel are timed for reference.
#include <benchmark/benchmark.h>

#include <random>

#include "support/alternate.h"

#include "engine/graphics/color.h"
#include "engine/graphics/image.h"

namespace {
using namespace Ko;

constexpr Int kSide = 2048;

struct Images {
  Image source, half;
  Images() {
    InitSRGB();
    source.create(kSide, kSide, 1, R8G8B8A8, IMAGE_SOFT, 1);
    half.create(kSide / 2, kSide / 2, 1, R8G8B8A8, IMAGE_SOFT, 1);
    std::mt19937 rng(1);
    for (Long i = 0; i < source.memUsage(); ++i) source.memory[i] = Byte(rng());
  }
};
Images &Ready() {
  static Images images;
  return images;
}

void HalveLinear(benchmark::State &state) {
  Images &im = Ready();
  const Byte *src = im.source.memory;
  Byte *dst = im.half.memory;
  const Int srcPitch = kSide * 4, half = kSide / 2;
  KoBench::Alternate(
      state, "direct_ms",
      [&] {
        im.source.copyCore(im.half, FILTER_LINEAR, 0);
        benchmark::DoNotOptimize(im.half.memory[0]);
      },
      [&] {
        for (Int y = 0; y < half; ++y) {
          const Byte *r0 = src + Long(2 * y) * srcPitch, *r1 = r0 + srcPitch;
          Byte *out = dst + Long(y) * half * 4;
          for (Int x = 0; x < half * 4; x += 4)
            for (Int k = 0; k < 4; ++k)
              out[x + k] = Byte((r0[2 * x + k] + r0[2 * x + 4 + k] + r1[2 * x + k] + r1[2 * x + 4 + k] + 2) >> 2);
        }
        benchmark::DoNotOptimize(dst[0]);
      });
  state.SetBytesProcessed(Long(state.iterations()) * im.source.memUsage());
}

void EnlargeDefault(benchmark::State &state) {
  Images &im = Ready();
  Image small, big;
  small.create(256, 256, 1, R8G8B8A8, IMAGE_SOFT, 1);
  big.create(512, 384, 1, R8G8B8A8, IMAGE_SOFT, 1);
  im.source.copyCore(small, FILTER_POINT, 0);
  for (auto _ : state) small.copyCore(big, FILTER_DEFAULT, 0);
  state.SetItemsProcessed(Long(state.iterations()) * 512 * 384);
}

void ShrinkThirdMitchell(benchmark::State &state) {
  Images &im = Ready();
  Image third;
  third.create(kSide / 6, kSide / 6, 1, R8G8B8A8, IMAGE_SOFT, 1);
  Image sixth;
  sixth.create(kSide / 2, kSide / 2, 1, R8G8B8A8, IMAGE_SOFT, 1);
  im.source.copyCore(sixth, FILTER_POINT, 0);
  for (auto _ : state) sixth.copyCore(third, FILTER_MITCHELL, 0);
  state.SetItemsProcessed(Long(state.iterations()) * (kSide / 6) * (kSide / 6));
}

BENCHMARK(HalveLinear)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(EnlargeDefault)->Unit(benchmark::kMillisecond);
BENCHMARK(ShrinkThirdMitchell)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
