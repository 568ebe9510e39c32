#pragma once
// Times one frame of game work per benchmark iteration and reports it as its share of a 60 Hz
// frame ("frame_share").
#include <benchmark/benchmark.h>

#include <chrono>

template <typename Frame> void TimeFrameShare(benchmark::State &state, Frame frame) {
  double total = 0;
  long frames = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
    ++frames;
  }
  state.counters["frame_share"] = frames ? total / double(frames) / 0.0167 : 0;
}
