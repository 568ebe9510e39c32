// A list bound to 100,000 records and sorted by an Int column, against the engine's raw sort of
// the same index array with a direct comparison of the keys. Both sides build their index array
// from scratch each iteration, the two taking turns at going first; the counter "ratio" is the list's time over the direct sort's
// (target: at most 2).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <vector>

#include "engine/core/sort.h"
#include "engine/gui/controls/list.h"
#include "support/alternate.h"

namespace {
constexpr int kCount = 100000;

struct Record {
  Ko::Int id;
  Ko::Int key;
  float value;
  char pad[20];
};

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
  KoBench::Alternate(
      state, "direct_ms",
      [&] {
        list.setData(records.data(), kCount, Ko::Int(sizeof(Record)));
        benchmark::DoNotOptimize(list.visToAbs(0));
      },
      [&] {
        for (int i = 0; i < kCount; ++i) index[size_t(i)] = i;
        const Record *data = records.data();
        Ko::SortRaw(index.data(), kCount, [data](const Ko::Int &a, const Ko::Int &b) {
          Ko::Int ka = data[a].key, kb = data[b].key;
          if (ka != kb) return ka < kb ? -1 : 1;
          return (a > b) - (a < b);
        });
        benchmark::DoNotOptimize(index.data());
      });
  state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(ListSortByInt)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
