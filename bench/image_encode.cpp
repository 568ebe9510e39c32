// Encoding 1024x1024 R8G8B8A8 into BC1 through Image::copy (KoEncodeBC1) against the squish
// library's block encoder looped over the same blocks on one thread (SquishEncodeBC1, DXT1 with
// its range fit; its whole-image call runs on every core, so it is no baseline), the two in turns
// in every iteration: the counters hold squish's time and the ratios (target: within 2). After
// the table the PSNR of both results is printed.
#include <benchmark/benchmark.h>
#include <squish.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "support/alternate.h"

#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "engine/graphics/image_bc.h"

namespace {
using namespace Ko;

constexpr Int kSide = 1024;

// Smooth colours with some detail, as textures have.
Image &Source() {
  static Image image;
  if (!image.is()) {
    InitSRGB();
    image.create(kSide, kSide, 1, R8G8B8A8, IMAGE_SOFT, 1);
    for (Int y = 0; y < kSide; ++y)
      for (Int x = 0; x < kSide; ++x) {
        Byte *p = image.memory + (Long(y) * kSide + x) * 4;
        p[0] = Byte(127.5 + 127.5 * std::sin(x / 10.0));
        p[1] = Byte(127.5 + 127.5 * std::sin(y / 7.0));
        p[2] = Byte(127.5 + 127.5 * std::sin((x + y) / 13.0 + (x * y % 97) / 50.0));
        p[3] = 255;
      }
  }
  return image;
}

void SquishBlocks(const Image &source, std::vector<Byte> &out) {
  out.resize(size_t(kSide / 4) * (kSide / 4) * 8);
  Byte rgba[64];
  for (Int by = 0; by < kSide / 4; ++by)
    for (Int bx = 0; bx < kSide / 4; ++bx) {
      for (Int y = 0; y < 4; ++y)
        std::memcpy(rgba + y * 16, source.memory + (Long(by * 4 + y) * kSide + bx * 4) * 4, 16);
      squish::Compress(rgba, &out[(size_t(by) * (kSide / 4) + bx) * 8], squish::kDxt1 | squish::kColourRangeFit);
    }
}

void EncodeBC1(benchmark::State &state) {
  Image &source = Source();
  Image blocks;
  std::vector<Byte> squish_blocks;
  KoBench::Alternate(
      state, "squish_ms",
      [&] {
        source.copy(blocks, -1, -1, -1, BC1, IMAGE_SOFT, 1);
        benchmark::DoNotOptimize(blocks.memory[0]);
      },
      [&] {
        SquishBlocks(source, squish_blocks);
        benchmark::DoNotOptimize(squish_blocks[0]);
      });
  state.SetItemsProcessed(state.iterations() * (kSide / 4) * (kSide / 4));
}

// PSNR of the red, green and blue of BC1 blocks against the source.
Dbl Psnr(const Image &source, const Byte *blocks) {
  Dbl sum = 0;
  for (Int by = 0; by < kSide / 4; ++by)
    for (Int bx = 0; bx < kSide / 4; ++bx) {
      Color texels[16];
      DecodeBC1(blocks + (size_t(by) * (kSide / 4) + bx) * 8, texels);
      for (Int i = 0; i < 16; ++i) {
        const Byte *p = source.memory + (Long(by * 4 + i / 4) * kSide + bx * 4 + i % 4) * 4;
        const Byte *q = &texels[i].r;
        for (Int c = 0; c < 3; ++c) sum += Dbl(p[c] - q[c]) * (p[c] - q[c]);
      }
    }
  return 10 * std::log10(255.0 * 255.0 / (sum / (Dbl(kSide) * kSide * 3)));
}

BENCHMARK(EncodeBC1)->Unit(benchmark::kMillisecond)->UseManualTime();
}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Image &source = Source();
  Image ko;
  source.copy(ko, -1, -1, -1, BC1, IMAGE_SOFT, 1);
  std::vector<Byte> squishBlocks;
  SquishBlocks(source, squishBlocks);
  std::printf("PSNR BC1: engine %.2f dB, squish %.2f dB\n", Psnr(source, ko.memory), Psnr(source, squishBlocks.data()));
  return 0;
}
