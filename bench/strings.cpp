// Appends and case-insensitive comparison of Ko::String against std::u16string and a plain loop.
// Each benchmark iteration runs the three forms once, in rotating order so that none always
// inherits the heap the previous one left. Counters: the best and the mean time of each form,
// and the ratios engine / std::u16string and engine / plain loop of the best times (ratio_std,
// ratio_loop) and of the mean times (ratio_std_mean). The best times leave out the page faults
// of fresh heap memory, which otherwise dominate the growth from empty.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/string.h"

namespace {
using Clock = std::chrono::steady_clock;

struct Timing {
  double best = 1e30, total = 0;
  void add(double t) {
    best = std::min(best, t);
    total += t;
  }
};

template <typename F> double Seconds(F &&f) {
  auto start = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs the engine, standard and plain-loop forms once per iteration and reports the counters.
void Compare3(benchmark::State &state, const std::function<void()> &engine, const std::function<void()> &standard,
              const std::function<void()> &loop) {
  Timing t[3];
  const std::function<void()> *forms[3] = {&engine, &standard, &loop};
  long turn = 0;
  for (auto _ : state) {
    for (int k = 0; k < 3; ++k) {
      int form = int((turn + k) % 3);
      t[form].add(Seconds(*forms[form]));
    }
    ++turn;
  }
  double n = double(state.iterations());
  state.counters["engine_ms"] = t[0].best * 1000;
  state.counters["std_ms"] = t[1].best * 1000;
  state.counters["loop_ms"] = t[2].best * 1000;
  state.counters["ratio_std"] = t[0].best / t[1].best;
  state.counters["ratio_loop"] = t[0].best / t[2].best;
  state.counters["ratio_std_mean"] = (t[0].total / n) / (t[1].total / n);
}


constexpr int kChars = 1000000;

Ko::Char Letter(int i) { return Ko::Char('a' + (i & 15)); }

// From an empty string: the growth is part of the work.
void BM_AppendChars(benchmark::State &state) {
  std::vector<char16_t> buffer(kChars + 1);
  Compare3(
      state,
      [] {
        Ko::String s;
        for (int i = 0; i < kChars; ++i) s += Letter(i);
        benchmark::DoNotOptimize(s.data());
      },
      [] {
        std::u16string s;
        for (int i = 0; i < kChars; ++i) s += char16_t(Letter(i));
        benchmark::DoNotOptimize(s.data());
      },
      [&buffer] {
        char16_t *p = buffer.data();
        for (int i = 0; i < kChars; ++i) p[i] = Letter(i);
        p[kChars] = 0;
        benchmark::DoNotOptimize(p);
        benchmark::ClobberMemory();
      });
}
BENCHMARK(BM_AppendChars)->Unit(benchmark::kMillisecond);

// Into a cleared string that keeps its buffer: the append fast path alone.
void BM_AppendCharsKeptBuffer(benchmark::State &state) {
  std::vector<char16_t> buffer(kChars + 1);
  Ko::String engine;
  engine.reserve(kChars);
  std::u16string standard;
  standard.reserve(kChars);
  Compare3(
      state,
      [&engine] {
        Ko::String &s = engine;
        s.clear();
        for (int i = 0; i < kChars; ++i) s += Letter(i);
        benchmark::DoNotOptimize(s.data());
      },
      [&standard] {
        std::u16string &s = standard;
        s.clear();
        for (int i = 0; i < kChars; ++i) s += char16_t(Letter(i));
        benchmark::DoNotOptimize(s.data());
      },
      [&buffer] {
        char16_t *p = buffer.data();
        for (int i = 0; i < kChars; ++i) p[i] = Letter(i);
        p[kChars] = 0;
        benchmark::DoNotOptimize(p);
        benchmark::ClobberMemory();
      });
}
BENCHMARK(BM_AppendCharsKeptBuffer)->Unit(benchmark::kMillisecond);

constexpr int kShortStrings = 100000;
const char16_t *const kWords[] = {u"ale", u"mead ", u"tavern", u", ", u"keeper", u"x", u"room 12", u"\n"};

void BM_AppendShortStrings(benchmark::State &state) {
  std::vector<Ko::String> engine_words;
  std::vector<std::u16string> std_words;
  for (const char16_t *w : kWords) {
    engine_words.emplace_back(w);
    std_words.emplace_back(w);
  }
  std::vector<char16_t> buffer(size_t(kShortStrings) * 8 + 1);
  Compare3(
      state,
      [&] {
        Ko::String s;
        for (int i = 0; i < kShortStrings; ++i) s += engine_words[size_t(i & 7)];
        benchmark::DoNotOptimize(s.data());
      },
      [&] {
        std::u16string s;
        for (int i = 0; i < kShortStrings; ++i) s += std_words[size_t(i & 7)];
        benchmark::DoNotOptimize(s.data());
      },
      [&] {
        char16_t *p = buffer.data();
        for (int i = 0; i < kShortStrings; ++i) {
          const std::u16string &w = std_words[size_t(i & 7)];
          std::memcpy(p, w.data(), w.size() * sizeof(char16_t));
          p += w.size();
        }
        *p = 0;
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
      });
}
BENCHMARK(BM_AppendShortStrings)->Unit(benchmark::kMillisecond);

constexpr int kPairs = 1000000;

// Name-like pairs that differ in case and, a quarter of them, in their last character.
void MakePairs(std::vector<std::u16string> &a, std::vector<std::u16string> &b) {
  unsigned seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int i = 0; i < kPairs; ++i) {
    int n = 6 + int(next() % 18);
    std::u16string x, y;
    for (int k = 0; k < n; ++k) {
      char16_t c = char16_t('a' + next() % 26);
      x += c;
      y += (next() & 1) ? char16_t(c - 32) : c;
    }
    if (next() % 4 == 0) y[size_t(n - 1)] = u'_';
    a.push_back(std::move(x));
    b.push_back(std::move(y));
  }
}

char16_t FoldAscii(char16_t c) { return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c; }

void BM_CompareIgnoringCase(benchmark::State &state) {
  std::vector<std::u16string> a, b;
  MakePairs(a, b);
  std::vector<Ko::String> ea, eb;
  ea.reserve(a.size());
  eb.reserve(b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    ea.emplace_back(a[i].c_str());
    eb.emplace_back(b[i].c_str());
  }
  Compare3(
      state,
      [&] {
        long sum = 0;
        for (size_t i = 0; i < ea.size(); ++i) sum += Ko::Compare(ea[i], eb[i]);
        benchmark::DoNotOptimize(sum);
      },
      // The standard string has no case-insensitive order: its exact compare is the baseline.
      [&] {
        long sum = 0;
        for (size_t i = 0; i < a.size(); ++i) sum += a[i].compare(b[i]);
        benchmark::DoNotOptimize(sum);
      },
      // A plain loop folding ASCII letters only.
      [&] {
        long sum = 0;
        for (size_t i = 0; i < a.size(); ++i) {
          const char16_t *x = a[i].c_str(), *y = b[i].c_str();
          for (;; ++x, ++y) {
            char16_t fx = FoldAscii(*x), fy = FoldAscii(*y);
            if (fx != fy) {
              sum += fx < fy ? -1 : 1;
              break;
            }
            if (!fx) break;
          }
        }
        benchmark::DoNotOptimize(sum);
      });
}
BENCHMARK(BM_CompareIgnoringCase)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
