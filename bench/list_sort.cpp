// A list bound to 100,000 records and sorted by an Int column, against the engine's raw sort of
// the same index array with a direct comparison of the keys. Both sides build their index array
// from scratch each iteration; the counter "ratio" is the list's time over the direct sort's
// (target: at most 2).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <random>
#include <vector>

#include "engine/core/sort.h"
#include "engine/gui/controls/list.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kCount = 100000;

struct Record {
  Ko::Int id;
  Ko::Int key;
  float value;
  char pad[20];
};

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

std::vector<Record> Records() {
  std::vector<Record> r(kCount);
  std::mt19937 rng(7);
  for (int i = 0; i < kCount; ++i) r[size_t(i)] = Record{i, Ko::Int(rng() % 5000), 0, {}};
  return r;
}

void ListSortByInt(benchmark::State &state) {
  std::vector<Record> records = Records();
  Ko::_List list;
  list.create();
  Ko::ListColumn column(Ko::MEMBER_INT, offsetof(Record, key), 4, 0.1f, u"key");
  list.setColumns(&column, 1);
  list.sortBy(0, 0);
  std::vector<Ko::Int> index(kCount);
  double list_total = 0, direct_total = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    list.setData(records.data(), kCount, Ko::Int(sizeof(Record)));
    double t = Seconds(start);
    list_total += t;
    benchmark::DoNotOptimize(list.visToAbs(0));

    start = Clock::now();
    for (int i = 0; i < kCount; ++i) index[size_t(i)] = i;
    const Record *data = records.data();
    Ko::SortRaw(index.data(), kCount, [data](const Ko::Int &a, const Ko::Int &b) {
      Ko::Int ka = data[a].key, kb = data[b].key;
      if (ka != kb) return ka < kb ? -1 : 1;
      return (a > b) - (a < b);
    });
    direct_total += Seconds(start);
    benchmark::DoNotOptimize(index.data());
    state.SetIterationTime(t);
  }
  state.counters["direct_ms"] = benchmark::Counter(direct_total * 1e3 / double(state.iterations()));
  state.counters["ratio"] = benchmark::Counter(direct_total > 0 ? list_total / direct_total : 0);
  state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(ListSortByInt)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
