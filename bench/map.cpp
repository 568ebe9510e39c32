// Ko::Map against std::map: building a map of 1M keys given in random order, and finding all of
// them again in another random order. Both sides run in turns in every iteration; the table's
// time is the engine's, the counters the standard map's and the ratios (target for finds: at
// most 1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <vector>

#include "engine/core/map.h"
#include "support/alternate.h"

namespace {
constexpr int kCount = 1000000;

struct Keys {
  std::vector<Ko::Int> insert, find;
  Keys() : insert(kCount), find(kCount) {
    // Spread keys, so that neither side profits from dense values.
    for (int i = 0; i < kCount; ++i) insert[i] = Ko::Int(Ko::UInt(i) * 2654435761u >> 1);
    find = insert;
    std::shuffle(insert.begin(), insert.end(), std::mt19937(1));
    std::shuffle(find.begin(), find.end(), std::mt19937(2));
  }
};
const Keys &TestKeys() {
  static Keys keys;
  return keys;
}

void Insert(benchmark::State &state) {
  const Keys &keys = TestKeys();
  KoBench::Alternate(
      state, "std_ms",
      [&] {
        Ko::Map<Ko::Int, Ko::Int> map;
        for (Ko::Int k : keys.insert) *map(k) = k;
        benchmark::DoNotOptimize(map.count());
      },
      [&] {
        std::map<Ko::Int, Ko::Int> map;
        for (Ko::Int k : keys.insert) map[k] = k;
        benchmark::DoNotOptimize(map.size());
      });
  state.SetItemsProcessed(state.iterations() * kCount);
}

void Find(benchmark::State &state) {
  const Keys &keys = TestKeys();
  Ko::Map<Ko::Int, Ko::Int> map;
  for (Ko::Int k : keys.insert) *map(k) = k;
  std::map<Ko::Int, Ko::Int> std_map;
  for (Ko::Int k : keys.insert) std_map[k] = k;
  KoBench::Alternate(
      state, "std_ms",
      [&] {
        Ko::Long sum = 0;
        for (Ko::Int k : keys.find) sum += *map.find(k);
        benchmark::DoNotOptimize(sum);
      },
      [&] {
        Ko::Long sum = 0;
        for (Ko::Int k : keys.find) sum += std_map.find(k)->second;
        benchmark::DoNotOptimize(sum);
      });
  state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(Insert)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(Find)->Unit(benchmark::kMillisecond)->UseManualTime();
}  // namespace

BENCHMARK_MAIN();
