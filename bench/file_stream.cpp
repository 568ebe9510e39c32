// Writing and reading back 256 MB through Ko::File against fwrite/fread of the same bytes, the
// two in turns in every iteration; the counters hold stdio's time and the ratios.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/io/file.h"
#include "support/alternate.h"

namespace {
namespace fs = std::filesystem;

constexpr Ko::Long kTotal = Ko::Long(256) << 20;
// Both buffers are rings of 1 MiB. Each chunk size registered below divides this and kTotal, so an
// offset plus a chunk never passes the buffer's end and a pass moves exactly kTotal bytes. A new
// chunk size must keep to that.
constexpr size_t kSource = size_t(1) << 20;

struct Fixture {
  fs::path folder;
  fs::path path;
  std::vector<Ko::Byte> source;
  std::vector<Ko::Byte> sink;

  Fixture() : source(kSource), sink(kSource) {
    // The clock is mixed into the seed so that two runs get folders of their own even where
    // random_device repeats its values.
    std::mt19937_64 rng(std::random_device{}() ^ Ko::ULong(std::chrono::steady_clock::now().time_since_epoch().count()));
    folder = fs::temp_directory_path() / ("ko_bench_file_" + std::to_string(rng()));
    fs::create_directories(folder);
    path = folder / "stream.bin";
    for (size_t i = 0; i < kSource; ++i) source[i] = Ko::Byte(rng());
  }
  ~Fixture() {
    // The overload taking an error code doesn't throw for a failed removal; an exception leaving a
    // destructor would end the program.
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  Ko::String name() const { return Ko::String(path.string().c_str()); }
};

// Built on the first call and destroyed at exit, so all the benchmarks share one folder, file and
// pair of buffers.
Fixture &Data() {
  static Fixture fixture;
  return fixture;
}

bool KoWriteAll(Fixture &d, Ko::File &f, Ko::Long chunk) {
  if (!f.write(d.name())) return false;
  // The offset wraps: with 4096-byte chunks the 257th starts at done = 1048576 and reads from
  // offset 0 again.
  for (Ko::Long done = 0; done < kTotal; done += chunk) f.put(d.source.data() + done % Ko::Long(kSource), chunk);
  return f.close() && f.ok;
}

bool StdioWriteAll(Fixture &d, size_t chunk) {
  FILE *f = std::fopen(d.path.c_str(), "wb");
  if (!f) return false;
  for (Ko::Long done = 0; done < kTotal; done += Ko::Long(chunk))
    std::fwrite(d.source.data() + size_t(done) % kSource, 1, chunk, f);
  // fclose writes out what stdio still buffers, so a failure that shows only then is reported too.
  return std::fclose(f) == 0;
}

void Write(benchmark::State &state) {
  Fixture &d = Data();
  Ko::Long chunk = state.range(0);
  Ko::File f;
  KoBench::Alternate(
      state, "stdio_ms", [&] { return KoWriteAll(d, f, chunk); }, [&] { return StdioWriteAll(d, size_t(chunk)); },
      "write failed", "write failed");
  state.SetBytesProcessed(state.iterations() * kTotal);
}

void Read(benchmark::State &state) {
  Fixture &d = Data();
  Ko::Long chunk = state.range(0);
  Ko::File f;
  // With Write filtered out there is no file yet, so one is made here, before the measured passes.
  if (!fs::exists(d.path) && !StdioWriteAll(d, kSource)) return state.SkipWithError("write failed");
  KoBench::Alternate(
      state, "stdio_ms",
      [&] {
        if (!f.readStd(d.name())) return false;
        for (Ko::Long done = 0; done < kTotal; done += chunk) f.getFast(d.sink.data() + done % Ko::Long(kSource), chunk);
        benchmark::DoNotOptimize(d.sink.data());
        // Taken before close, so the result speaks of the reads whatever closing does to the flag.
        bool ok = f.ok;
        f.close();
        return ok;
      },
      [&] {
        FILE *f = std::fopen(d.path.c_str(), "rb");
        if (!f) return false;
        size_t got = 0;
        for (Ko::Long done = 0; done < kTotal; done += Ko::Long(chunk))
          got += std::fread(d.sink.data() + size_t(done) % kSource, 1, chunk, f);
        benchmark::DoNotOptimize(d.sink.data());
        std::fclose(f);
        // With an item size of 1, fread counts bytes, so a file shorter than kTotal fails the
        // pass.
        return Ko::Long(got) == kTotal;
      },
      "read failed", "read failed");
  // Counts one side's bytes for each iteration, although both sides read the file.
  state.SetBytesProcessed(state.iterations() * kTotal);
}

#define KO_FILE_BENCH(fn) \
  BENCHMARK(fn)->Arg(64)->Arg(4096)->Arg(1 << 20)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime()
// Benchmarks run in the order they are registered by default, so Read normally finds the file that
// Write left.
KO_FILE_BENCH(Write);
KO_FILE_BENCH(Read);
}  // namespace

BENCHMARK_MAIN();
