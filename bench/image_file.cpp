// Loading image files: a 4096 x 4096 R8G8B8A8 "IMG" of 13 levels read in software mode from a
// memory File into a fresh image, against the same pixel bytes read with one read into a freshly
// allocated buffer, the two in turns in every iteration. The loader's layout check and one read
// of every level should keep it within 1.2 of the plain read (the counter "ratio").
#include <benchmark/benchmark.h>

#include <vector>

#include "support/alternate.h"

#include "engine/core/memory.h"
#include "engine/graphics/image.h"
#include "engine/io/file.h"

namespace {
using namespace Ko;

constexpr Int kSide = 4096;

const std::vector<Byte> &FileBytes() {
  static std::vector<Byte> bytes;
  if (bytes.empty()) {
    Image image;
    image.create(kSide, kSide, 1, R8G8B8A8, IMAGE_SOFT, 0);
    for (Long i = 0; i < image.memUsage(); ++i) image.memory[i] = Byte(i * 13 + (i >> 12));
    File f;
    f.writeMem(1 << 24);
    image.save(f);
    f.pos(0);
    bytes.resize(size_t(f.size()));
    f.get(bytes.data(), f.size());
  }
  return bytes;
}

void LoadImage(benchmark::State &state) {
  const std::vector<Byte> &bytes = FileBytes();
  const Long pixels = Long(bytes.size()) - 20;
  KoBench::Alternate(
      state, "plain_ms",
      [&] {
        File f(bytes.data(), Int(bytes.size()));
        Image image;
        if (!image.load(f) || image.mips != 13) return false;
        benchmark::DoNotOptimize(image.memory[image.memUsage() - 1]);
        return true;
      },
      [&] {
        File f(bytes.data(), Int(bytes.size()));
        f.pos(20);
        Byte *buffer = static_cast<Byte *>(Alloc(pixels));
        f.getFast(buffer, pixels);
        benchmark::DoNotOptimize(buffer[pixels - 1]);
        FreeRaw(buffer);
      },
      "load failed");
  state.SetBytesProcessed(Long(state.iterations()) * Long(bytes.size()));
}

BENCHMARK(LoadImage)->Unit(benchmark::kMillisecond)->UseManualTime();
}  // namespace

BENCHMARK_MAIN();
