// Writing and reading back 256 MB through Ko::File against fwrite/fread of the same bytes.
#include <benchmark/benchmark.h>

#include "support/ratio_reporter.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/io/file.h"

namespace {
namespace fs = std::filesystem;

constexpr Ko::Long kTotal = Ko::Long(256) << 20;
constexpr size_t kSource = size_t(1) << 20;

struct Fixture {
  fs::path folder;
  fs::path path;
  std::vector<Ko::Byte> source;
  std::vector<Ko::Byte> sink;

  Fixture() : source(kSource), sink(kSource) {
    std::mt19937_64 rng(std::random_device{}() ^ Ko::ULong(std::chrono::steady_clock::now().time_since_epoch().count()));
    folder = fs::temp_directory_path() / ("ko_bench_file_" + std::to_string(rng()));
    fs::create_directories(folder);
    path = folder / "stream.bin";
    for (size_t i = 0; i < kSource; ++i) source[i] = Ko::Byte(rng());
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  Ko::String name() const { return Ko::String(path.string().c_str()); }
};

Fixture &Data() {
  static Fixture fixture;
  return fixture;
}

void KoWrite(benchmark::State &state) {
  Fixture &d = Data();
  Ko::Long chunk = state.range(0);
  Ko::File f;
  for (auto _ : state) {
    if (!f.write(d.name())) state.SkipWithError("open failed");
    for (Ko::Long done = 0; done < kTotal; done += chunk) f.put(d.source.data() + done % Ko::Long(kSource), chunk);
    if (!f.close() || !f.ok) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(state.iterations() * kTotal);
}

void StdioWrite(benchmark::State &state) {
  Fixture &d = Data();
  size_t chunk = size_t(state.range(0));
  for (auto _ : state) {
    FILE *f = std::fopen(d.path.c_str(), "wb");
    if (!f) state.SkipWithError("open failed");
    for (Ko::Long done = 0; done < kTotal; done += Ko::Long(chunk))
      std::fwrite(d.source.data() + size_t(done) % kSource, 1, chunk, f);
    if (std::fclose(f) != 0) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(state.iterations() * kTotal);
}

void KoRead(benchmark::State &state) {
  Fixture &d = Data();
  Ko::Long chunk = state.range(0);
  Ko::File f;
  for (auto _ : state) {
    if (!f.readStd(d.name())) state.SkipWithError("open failed");
    for (Ko::Long done = 0; done < kTotal; done += chunk) f.getFast(d.sink.data() + done % Ko::Long(kSource), chunk);
    benchmark::DoNotOptimize(d.sink.data());
    if (!f.ok) state.SkipWithError("read failed");
    f.close();
  }
  state.SetBytesProcessed(state.iterations() * kTotal);
}

void StdioRead(benchmark::State &state) {
  Fixture &d = Data();
  size_t chunk = size_t(state.range(0));
  for (auto _ : state) {
    FILE *f = std::fopen(d.path.c_str(), "rb");
    if (!f) state.SkipWithError("open failed");
    size_t got = 0;
    for (Ko::Long done = 0; done < kTotal; done += Ko::Long(chunk))
      got += std::fread(d.sink.data() + size_t(done) % kSource, 1, chunk, f);
    benchmark::DoNotOptimize(d.sink.data());
    std::fclose(f);
    if (Ko::Long(got) != kTotal) state.SkipWithError("read failed");
  }
  state.SetBytesProcessed(state.iterations() * kTotal);
}

// Each write leaves the 256 MB file that the reads of the same chunk size then use.
#define KO_FILE_BENCH(fn) BENCHMARK(fn)->Arg(64)->Arg(4096)->Arg(1 << 20)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime()
KO_FILE_BENCH(KoWrite);
KO_FILE_BENCH(StdioWrite);
KO_FILE_BENCH(KoRead);
KO_FILE_BENCH(StdioRead);

}  // namespace

int main(int argc, char **argv) { return KoBench::RunWithRatios(argc, argv, "Stdio", "Stdio"); }
