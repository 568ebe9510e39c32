#pragma once
// Console reporter that prints, after the usual table, each engine benchmark's time over the
// time of its standard counterpart: "Ko<Case>" against "<prefix><Case>".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace KoBench {
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter(const char *other_prefix, const char *other_label) : prefix_(other_prefix), label_(other_label) {}

  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs)
      if (!run.error_occurred) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto &[name, time] : times_) {
      if (name.rfind("Ko", 0) != 0) continue;
      auto other = times_.find(prefix_ + name.substr(2));
      if (other == times_.end() || other->second <= 0) continue;
      std::printf("ratio %s / %s: %.3f\n", name.c_str(), label_.c_str(), time / other->second);
    }
  }

 private:
  std::string prefix_, label_;
  std::map<std::string, double> times_;
};

// The benchmark program's main with that reporter.
inline int RunWithRatios(int argc, char **argv, const char *other_prefix, const char *other_label) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(other_prefix, other_label);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
}  // namespace KoBench
