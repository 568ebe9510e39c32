// Mip chains and resizes through Image::copy, and the material technique selection.
//
// MipChain regenerates the 10 levels below a 1024x1024 R8G8B8A8 level with the linear filter
// (each level from the one before) against a 2x2 integer average written here, the two in turns
// in every iteration: the counters hold the direct loop's time and the ratios (target: within 3,
// the entry point converting through its working images). ShrinkToLevel takes an exact level of a full chain (no resampling) and
// ShrinkKeepEdges resamples the same size: the shortcut should be an order of magnitude faster.
// Select runs the descriptor of one part with two materials.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "support/alternate.h"

#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "engine/graphics/technique.h"

namespace {
using namespace Ko;

constexpr Int kSide = 1024;

Image &Chain() {
  static Image image;
  if (!image.is()) {
    InitSRGB();
    image.create(kSide, kSide, 1, R8G8B8A8, IMAGE_SOFT, 0);
    std::mt19937 rng(5);
    for (Long i = 0; i < image.memUsage(); ++i) image.memory[i] = Byte(rng());
  }
  return image;
}

void MipChain(benchmark::State &state) {
  Image &image = Chain();
  KoBench::Alternate(
      state, "direct_ms",
      [&] {
        image.updateMipMaps(FILTER_LINEAR);
        benchmark::DoNotOptimize(image.memory[image.memUsage() - 1]);
      },
      [&] {
        for (Int m = 1; m < image.mips; ++m) {
          const Byte *src = image.softData(m - 1);
          Byte *dst = image.softData(m);
          Int sw = kSide >> (m - 1), w = sw >> 1;
          for (Int y = 0; y < w; ++y) {
            const Byte *r0 = src + Long(2 * y) * sw * 4, *r1 = r0 + sw * 4;
            Byte *out = dst + Long(y) * w * 4;
            for (Int x = 0; x < w * 4; x += 4)
              for (Int k = 0; k < 4; ++k)
                out[x + k] = Byte((r0[2 * x + k] + r0[2 * x + 4 + k] + r1[2 * x + k] + r1[2 * x + 4 + k] + 2) >> 2);
          }
        }
        benchmark::DoNotOptimize(image.memory[image.memUsage() - 1]);
      });
  state.SetBytesProcessed(Long(state.iterations()) * image.memUsage());
}

void ShrinkToLevel(benchmark::State &state) {
  Image &image = Chain();
  Image dest;
  for (auto _ : state) {
    image.copy(dest, kSide / 4, kSide / 4, 1, -1, -1, -1, FILTER_DEFAULT, 0);
    benchmark::DoNotOptimize(dest.memory[0]);
  }
}

void ShrinkKeepEdges(benchmark::State &state) {
  Image &image = Chain();
  Image dest;
  for (auto _ : state) {
    image.copy(dest, kSide / 4, kSide / 4, 1, -1, -1, -1, FILTER_DEFAULT, COPY_KEEP_EDGES);
    benchmark::DoNotOptimize(dest.memory[0]);
  }
}

void Select(benchmark::State &state) {
  static Image probe;
  Material a, b;
  a.images[MATERIAL_COL] = a.images[MATERIAL_NRM] = b.images[MATERIAL_COL] = &probe;
  const Material *list[4] = {&a, &b, nullptr, nullptr};
  UInt flags = TECH_VTX_POS | TECH_VTX_NRM | TECH_VTX_TAN | TECH_VTX_TEX0;
  TechniqueDescriptor d;
  for (auto _ : state) {
    d.init(list, flags, 0, false);
    benchmark::DoNotOptimize(d);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(MipChain)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(ShrinkToLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(ShrinkKeepEdges)->Unit(benchmark::kMillisecond);
BENCHMARK(Select);
}  // namespace

BENCHMARK_MAIN();
