#pragma once
// Two ways of doing one task, timed in turns: every iteration runs each once, and which goes
// first changes each time so that neither always finds the caches warm. The iteration's time is
// ours; the counters hold the other's mean time in ms (under the given name), the ratio of the
// totals, the ratio of the best runs and the median of the iterations' own ratios (which a few
// iterations slowed by other work on the machine do not move).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <type_traits>
#include <vector>

namespace KoBench {
// A run that returns false fails the benchmark with its side's message; one that returns
// nothing always succeeds.
template <typename Run> bool Ran(Run &run) {
  if constexpr (std::is_void_v<decltype(run())>) {
    run();
    return true;
  } else {
    return bool(run());
  }
}

// The middle value (the mean of the two middle ones for an even count); 0 for none.
inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  size_t half = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(half), values.end());
  double upper = values[half];
  if (values.size() % 2) return upper;
  double lower = *std::max_element(values.begin(), values.begin() + std::ptrdiff_t(half));
  return (lower + upper) / 2;
}

// The same, with `before_theirs` run ahead of each turn of theirs outside its time: for a side
// that changes its input in place, to give it the input back.
template <typename Ours, typename Theirs, typename Before>
void Alternate(benchmark::State &state, const char *theirs_ms, Ours ours, Theirs theirs, Before before_theirs,
               const char *ours_failed, const char *theirs_failed) {
  using Clock = std::chrono::steady_clock;
  double ours_total = 0, theirs_total = 0, ours_best = 1e30, theirs_best = 1e30;
  bool ours_first = true;
  std::vector<double> ratios;
  for (auto _ : state) {
    double ours_time = 0, theirs_time = 0;
    for (int turn = 0; turn < 2; ++turn) {
      bool is_ours = (turn == 0) == ours_first;
      if (!is_ours) before_theirs();
      auto start = Clock::now();
      if (is_ours ? !Ran(ours) : !Ran(theirs)) state.SkipWithError(is_ours ? ours_failed : theirs_failed);
      double t = std::chrono::duration<double>(Clock::now() - start).count();
      if (is_ours) {
        ours_time = t;
        ours_total += t;
        ours_best = std::min(ours_best, t);
      } else {
        theirs_time = t;
        theirs_total += t;
        theirs_best = std::min(theirs_best, t);
      }
    }
    state.SetIterationTime(ours_time);
    if (theirs_time > 0) ratios.push_back(ours_time / theirs_time);
    ours_first = !ours_first;
  }
  state.counters[theirs_ms] = theirs_total * 1e3 / double(state.iterations());
  state.counters["ratio"] = theirs_total > 0 ? ours_total / theirs_total : 0;
  state.counters["ratio_best"] = theirs_best > 0 ? ours_best / theirs_best : 0;
  state.counters["ratio_median"] = Median(ratios);
}

template <typename Ours, typename Theirs>
void Alternate(benchmark::State &state, const char *theirs_ms, Ours ours, Theirs theirs,
               const char *ours_failed = "", const char *theirs_failed = "") {
  Alternate(state, theirs_ms, ours, theirs, [] {}, ours_failed, theirs_failed);
}
}  // namespace KoBench
