// Appends and create/remove cycles of the engine's arrays against the standard containers.
// Each benchmark times both sides in the same iteration and reports the engine's time over the
// standard container's as the counter "ratio" (target for appends: at most 1.1).
#include <benchmark/benchmark.h>

#include <deque>
#include <vector>

#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "support/alternate.h"

namespace {
constexpr int kCount = 1000000;

struct Record {
  Ko::Int id;
  Ko::Flt values[7];
};
static_assert(sizeof(Record) == 32);

// Runs `ko` and `standard` in turns (support/alternate.h); the benchmark's time is the engine's.
template <typename Ko, typename Std> void Compare(benchmark::State &state, Ko ko, Std standard) {
  KoBench::Alternate(state, "std_ms", ko, standard);
  state.SetItemsProcessed(state.iterations() * kCount);
}

void MemcAppendInt(benchmark::State &state) {
  Compare(
      state,
      [] {
        Ko::Memc<Ko::Int> m;
        for (int i = 0; i < kCount; ++i) m.New() = i;
        benchmark::DoNotOptimize(m.data());
      },
      [] {
        std::vector<Ko::Int> v;
        for (int i = 0; i < kCount; ++i) v.push_back(i);
        benchmark::DoNotOptimize(v.data());
      });
}

void MemcAppendRecord32(benchmark::State &state) {
  Compare(
      state,
      [] {
        Ko::Memc<Record> m;
        for (int i = 0; i < kCount; ++i) {
          Record &r = m.New();
          r.id = i;
          for (Ko::Flt &f : r.values) f = Ko::Flt(i);
        }
        benchmark::DoNotOptimize(m.data());
      },
      [] {
        std::vector<Record> v;
        for (int i = 0; i < kCount; ++i) {
          Record r;
          r.id = i;
          for (Ko::Flt &f : r.values) f = Ko::Flt(i);
          v.push_back(r);
        }
        benchmark::DoNotOptimize(v.data());
      });
}

// Stable elements with reuse of removed slots: create all, remove every other one (out of order),
// create them again into the freed slots, then remove the rest from the back.
void MemxCreateRemove(benchmark::State &state) {
  Compare(
      state,
      [] {
        Ko::Memx<Record> m(1024);
        for (int i = 0; i < kCount; ++i) m.New().id = i;
        for (int i = kCount / 2 - 1; i >= 0; --i) m.remove(i * 2);
        for (int i = 0; i < kCount / 2; ++i) m.New().id = i;
        while (m.count()) m.removeLast();
        benchmark::DoNotOptimize(m.slotCount());
      },
      [] {
        // Stable addresses in a deque, a free list of slots and a valid order with back references.
        struct Slot {
          Record elm;
          int valid;
        };
        std::deque<Slot> slots;
        std::vector<int> valid, free;
        auto create = [&] {
          int slot;
          if (!free.empty()) {
            slot = free.back();
            free.pop_back();
          } else {
            slot = int(slots.size());
            slots.emplace_back();
          }
          slots[size_t(slot)].valid = int(valid.size());
          valid.push_back(slot);
          return &slots[size_t(slot)].elm;
        };
        auto remove = [&](int i) {
          int slot = valid[size_t(i)];
          free.push_back(slot);
          valid[size_t(i)] = valid.back();
          slots[size_t(valid[size_t(i)])].valid = i;
          valid.pop_back();
        };
        for (int i = 0; i < kCount; ++i) create()->id = i;
        for (int i = kCount / 2 - 1; i >= 0; --i) remove(i * 2);
        for (int i = 0; i < kCount / 2; ++i) create()->id = i;
        while (!valid.empty()) remove(int(valid.size()) - 1);
        benchmark::DoNotOptimize(slots.size());
      });
}

BENCHMARK(MemcAppendInt)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MemcAppendRecord32)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MemxCreateRemove)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
