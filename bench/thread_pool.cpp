// The pool's range processing of many cheap elements against a plain loop on one thread.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/cpu.h"
#include "engine/core/thread.h"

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

Ko::ThreadPool &Pool() {
  static Ko::ThreadPool pool;
  if (!pool.threads()) pool.create(false, Ko::CPU.cores(), 0, u"Ko.Bench #");
  return pool;
}

void PlainLoop(benchmark::State &state) {
  std::vector<Ko::UInt> &out = Output();
  for (auto _ : state) {
    for (Ko::Int i = 0; i < Items; ++i) out[size_t(i)] = Mix(Ko::UInt(i));
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * Items);
}

void PoolRange(benchmark::State &state) {
  std::vector<Ko::UInt> &out = Output();
  Ko::ThreadPool &pool = Pool();
  for (auto _ : state) {
    pool.processRange(
        Items, [](Ko::Int i, void *user, Ko::Int) { static_cast<Ko::UInt *>(user)[i] = Mix(Ko::UInt(i)); },
        out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * Items);
  state.counters["threads"] = pool.threads();
}

BENCHMARK(PlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PoolRange)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps the mean wall time of every run so that main can compare them.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        seconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};
}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto plain = reporter.seconds.find("PlainLoop/real_time");
  auto pool = reporter.seconds.find("PoolRange/real_time");
  if (plain != reporter.seconds.end() && pool != reporter.seconds.end() && pool->second > 0)
    std::printf("pool / plain loop speed-up: %.2fx on %d threads\n", plain->second / pool->second, int(Ko::CPU.cores()));
  Pool().stop();
  benchmark::Shutdown();
  return 0;
}
