// The played sandbox day (tests/play/sandbox_day.steps) in the real executable: a room built,
// furnished and staffed by mouse and keys, the tavern opened and the day played to midnight at
// the faster speed, on the driver's clock (each frame a sixtieth of a second). Each iteration plays
// it twice, drawing every frame and one frame in ten, in turns which goes first. The time is the
// day's at `draw 10`, from the process's start to the midnight report; the counters give both
// sides' seconds and the game hours each plays in a real minute (from the first report's hour to
// midnight's). The two days are the same game, report for report.
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/driven_run.h"

namespace {
std::string ReadFile(const KoBench::fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Game hours since the game began by a report's "day" and "hour" lines; negative without them.
double Hours(const std::string &report) {
  std::map<std::string, double> v;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);) {
    const size_t space = line.find(' ');
    if (space != std::string::npos) v.emplace(line.substr(0, space), std::atof(line.c_str() + space + 1));
  }
  if (!v.count("day") || !v.count("hour")) return -1;
  return (v["day"] - 1) * 24 + v["hour"];
}

struct Day {
  double seconds = -1;  // from the start to the midnight report
  double hours = -1;    // game hours from the first report to midnight's
  std::string report;   // midnight's
};

Day Play(int draw) {
  const std::string steps = "draw " + std::to_string(draw) + "\n" + ReadFile(KO_STEPS_DIR "/sandbox_day.steps");
  Day day;
  const std::vector<double> seen = KoBench::RunDriven(steps, {"day.txt"}, [&](const KoBench::fs::path &folder) {
    day.report = ReadFile(folder / "day.txt");
    const double from = Hours(ReadFile(folder / "start.txt")), to = Hours(day.report);
    if (from >= 0 && to > from) day.hours = to - from;
  });
  day.seconds = seen[0];
  return day;
}

void PlayedDay(benchmark::State &state) {
  double drawn = 0, thinned = 0, hours = 0;
  bool drawnFirst = true;
  for (auto _ : state) {
    Day every, tenth;
    if (drawnFirst) {
      every = Play(1);
      tenth = Play(10);
    } else {
      tenth = Play(10);
      every = Play(1);
    }
    drawnFirst = !drawnFirst;
    if (every.seconds < 0 || tenth.seconds < 0 || every.hours <= 0) {
      state.SkipWithError("a played day did not reach midnight");
      return;
    }
    if (every.report != tenth.report) {
      state.SkipWithError("the day drawn every frame and one frame in ten did not end alike");
      return;
    }
    state.SetIterationTime(tenth.seconds);
    drawn += every.seconds;
    thinned += tenth.seconds;
    hours = every.hours;
  }
  const double n = double(state.iterations());
  state.counters["draw1_s"] = drawn / n;
  state.counters["draw10_s"] = thinned / n;
  state.counters["game_hours"] = hours;
  state.counters["hours_per_min_draw1"] = hours / (drawn / n) * 60;
  state.counters["hours_per_min_draw10"] = hours / (thinned / n) * 60;
}
BENCHMARK(PlayedDay)->UseManualTime()->Iterations(2)->Unit(benchmark::kSecond);
}  // namespace

BENCHMARK_MAIN();
