// Making new ids: a thousand from the thread's generator (seeded once from the kernel) against a
// thousand asked of the kernel one by one, the two in turns in every iteration. The counters hold
// the kernel's time and the ratios.
#include <benchmark/benchmark.h>

#include "engine/core/uid.h"
#include "engine/platform/os/system_linux.h"
#include "support/alternate.h"

namespace {
using namespace Ko;
constexpr Int kIds = 1000;

void NewIds(benchmark::State &state) {
  UID id;
  Byte bytes[16];
  KoBench::Alternate(
      state, "kernel_ms",
      [&] {
        for (Int i = 0; i < kIds; ++i) {
          id.makeNew();
          benchmark::DoNotOptimize(id);
        }
      },
      [&] {
        for (Int i = 0; i < kIds; ++i) {
          Platform::NewUUID(bytes);
          benchmark::DoNotOptimize(bytes);
        }
      });
  state.SetItemsProcessed(state.iterations() * kIds);
}
BENCHMARK(NewIds)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
