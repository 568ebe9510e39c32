// The pool's range processing of many cheap elements against a plain loop on one thread, the two
// in turns in every iteration: the table's time is the pool's, the counters hold the plain
// loop's time and the ratios (below 1 is a gain).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/cpu.h"
#include "engine/core/thread.h"
#include "support/alternate.h"

namespace {
constexpr Ko::Int Items = 10000000;

// A few integer operations per element: cheap, but not a bare store.
inline Ko::UInt Mix(Ko::UInt x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

std::vector<Ko::UInt> &Output() {
  static std::vector<Ko::UInt> out(Items);
  return out;
}

// A pool of the given size, or of one thread per usable processor for 0.
Ko::ThreadPool &Pool(Ko::Int threads = 0) {
  static Ko::ThreadPool pool;
  if (threads <= 0) threads = Ko::CPU.cores();
  if (pool.threads() != threads) pool.create(false, threads, 0, u"Ko.Bench #");
  return pool;
}

void PlainLoop(std::vector<Ko::UInt> &out) {
  for (Ko::Int i = 0; i < Items; ++i) out[size_t(i)] = Mix(Ko::UInt(i));
  benchmark::DoNotOptimize(out.data());
  benchmark::ClobberMemory();
}

void PoolRange(benchmark::State &state) {
  std::vector<Ko::UInt> &out = Output();
  Ko::ThreadPool &pool = Pool(Ko::Int(state.range(0)));
  KoBench::Alternate(
      state, "plain_ms",
      [&] {
        pool.processRange(
            Items, [](Ko::Int i, void *user, Ko::Int) { static_cast<Ko::UInt *>(user)[i] = Mix(Ko::UInt(i)); },
            out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
      },
      [&] { PlainLoop(out); });
  state.SetItemsProcessed(state.iterations() * Items);
  state.counters["threads"] = pool.threads();
}

// The same items in runs of a block each: the element function loops over its block itself, so the
// per-element call and hand-out costs are paid once per block.
constexpr Ko::Int Block = 10000;

void PoolRangeBlocks(benchmark::State &state) {
  std::vector<Ko::UInt> &out = Output();
  Ko::ThreadPool &pool = Pool(Ko::Int(state.range(0)));
  KoBench::Alternate(
      state, "plain_ms",
      [&] {
        pool.processRange(
            (Items + Block - 1) / Block,
            [](Ko::Int block, void *user, Ko::Int) {
              Ko::UInt *o = static_cast<Ko::UInt *>(user);
              Ko::Int end = (block + 1) * Block < Items ? (block + 1) * Block : Items;
              for (Ko::Int i = block * Block; i < end; ++i) o[i] = Mix(Ko::UInt(i));
            },
            out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
      },
      [&] { PlainLoop(out); });
  state.SetItemsProcessed(state.iterations() * Items);
  state.counters["threads"] = pool.threads();
}

// Pools of 8 threads and of one thread per usable processor (0).
BENCHMARK(PoolRange)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(PoolRangeBlocks)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime();
}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  Pool().stop();
  benchmark::Shutdown();
  return 0;
}
