// Start to menu: the real executable started in a folder of its own on the built archive, a key
// pushed in every frame through the splashes and the intro (each splash may be left once a second
// of it has passed), up to the main menu on screen; then a click on its "Sandbox" that brings up
// the campaign recommendation. The time is from the process's start to the menu on screen: the
// start-up, the three splashes' minimum second each and the menu's init. The counter "answered"
// is the time to the menu's answer to that first click, the driver's own frames for the click
// included.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "support/driven_run.h"

namespace {
// What a player's fastest way to the menu adds up to: three splashes left after one second.
constexpr double kSplashMinimum = 3.0;

// On the system's clock, as a player's start takes its time.
const char kSteps[] =
    "clock real\n"
    "press Space until MenuState 120\n"
    "wait shown GUI_MainMenu Sandbox 1 60\n"
    "report shown.txt\n"
    "click GUI_MainMenu Sandbox 1 60\n"
    "wait shown GUI_Alert yes 1 60\n"
    "report answered.txt\n"
    "click GUI_Alert yes 1 30\n"
    "click GUI_MainMenu exit 1 30\n"
    "wait state ExitState 60\n";

struct Times {
  double shown = -1, answered = -1;  // seconds from the start; negative when not reached
};

// One run and its times.
Times OneRun() {
  const std::vector<double> seen = KoBench::RunDriven(kSteps, {"shown.txt", "answered.txt"});
  return Times{seen[0], seen[1]};
}

void StartToMenu(benchmark::State &state) {
  for (auto _ : state) {
    const Times t = OneRun();
    if (t.shown < 0 || t.answered < 0) {
      state.SkipWithError("the game did not reach an answering menu");
      return;
    }
    state.SetIterationTime(t.shown);
    state.counters["beyondSplashes"] = t.shown - kSplashMinimum;
    state.counters["answered"] = t.answered;
  }
}
BENCHMARK(StartToMenu)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
