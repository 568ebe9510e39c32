// Ko::Map against std::map: building a map of 1M keys given in random order, and finding all of
// them again in another random order. After the table the engine's time over the standard
// map's is printed per operation (target for finds: at most 1).
#include <benchmark/benchmark.h>

#include "support/ratio_reporter.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "engine/core/map.h"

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

void KoInsert(benchmark::State &state) {
  const Keys &keys = TestKeys();
  for (auto _ : state) {
    Ko::Map<Ko::Int, Ko::Int> map;
    for (Ko::Int k : keys.insert) *map(k) = k;
    benchmark::DoNotOptimize(map.count());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void StdInsert(benchmark::State &state) {
  const Keys &keys = TestKeys();
  for (auto _ : state) {
    std::map<Ko::Int, Ko::Int> map;
    for (Ko::Int k : keys.insert) map[k] = k;
    benchmark::DoNotOptimize(map.size());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void KoFind(benchmark::State &state) {
  const Keys &keys = TestKeys();
  Ko::Map<Ko::Int, Ko::Int> map;
  for (Ko::Int k : keys.insert) *map(k) = k;
  for (auto _ : state) {
    Ko::Long sum = 0;
    for (Ko::Int k : keys.find) sum += *map.find(k);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void StdFind(benchmark::State &state) {
  const Keys &keys = TestKeys();
  std::map<Ko::Int, Ko::Int> map;
  for (Ko::Int k : keys.insert) map[k] = k;
  for (auto _ : state) {
    Ko::Long sum = 0;
    for (Ko::Int k : keys.find) sum += map.find(k)->second;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(KoInsert)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(StdInsert)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(KoFind)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(StdFind)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) { return KoBench::RunWithRatios(argc, argv, "Std", "std::map"); }
