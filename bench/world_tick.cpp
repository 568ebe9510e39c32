// The game's frame on a busy tavern built on the real start-up (see support/busy_tavern.h): about
// 500 pieces of furniture in rooms, 30 workers of every profession, 200 guests on their visits and
// goods in the stores.
//
// WorldTick: 2,000 frames of the main loop with the clock at normal speed, paced to 60 Hz and
// drawing nothing (as when minimised); each frame's time is the game state's update as the
// engine measures it (the mode's world tick with the AI, objects, characters and tavern state,
// the world's physics step and objects, the windows), its share of a 60 Hz frame reported as
// mean, p99 and maximum (target: a mean under 0.1). The guests are topped up to 200 between
// frames. A second of the same frames goes first, unmeasured: the scene's set-up ends on long
// frames, and the clock and the physics catch up on them over the next few.
//
// Memory: the resident memory at game hours 1 and 6 of its own run on the scene, the clock at its
// fastest and the frames unpaced, and the growth between them in percent.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/timer.h"
#include "game/base/game_clock.h"
#include "support/busy_tavern.h"
#include "support/play_folder.h"
#include "support/play_session.h"

namespace {
constexpr double Frame60 = 1.0 / 60;

// The calling thread's processor time: unlike the clock, it leaves out the time the machine gave
// to others, which makes two builds compare on a busy machine.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// One frame of the crowd, its guests topped up first; false once the game has quit.
bool CrowdFrame(bool paced) {
  BusyTavern::TopUpGuests(200);
  return BusyTavern::Frame(paced);
}

bool Scene(benchmark::State &state, BusyTavern::Scene &scene) {
  std::string why;
  if (BusyTavern::Build(scene, why)) return true;
  state.SkipWithError(why.c_str());
  return false;
}

void WorldTick(benchmark::State &state) {
  BusyTavern::Scene scene;
  if (!Scene(state, scene)) return;
  for (int i = 0; i < 60; ++i) {
    if (!CrowdFrame(true)) {
      state.SkipWithError("the game quit");
      return;
    }
  }
  std::vector<double> shares;
  shares.reserve(size_t(state.max_iterations));
  double steps = 0, cpu = 0;
  for (auto _ : state) {
    // The top-up stays out of the measured frame.
    BusyTavern::TopUpGuests(200);
    const double cpu0 = ThreadSeconds();
    if (!BusyTavern::Frame(true)) {
      state.SkipWithError("the game quit");
      break;
    }
    const double seconds = double(Ko::Time.updateDuration());
    state.SetIterationTime(seconds);
    shares.push_back(seconds / Frame60);
    cpu += ThreadSeconds() - cpu0;
    steps += Ko::Time.step();
  }
  if (shares.empty()) return;
  std::vector<double> sorted = shares;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0;
  for (double s : shares) sum += s;
  const double mean = sum / double(shares.size());
  const double p99 = sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * 0.99))];
  const double max = sorted.back();
  state.counters["share_mean"] = mean;
  state.counters["share_p99"] = p99;
  state.counters["share_max"] = max;
  state.counters["step_ms"] = steps / double(shares.size()) * 1e3;
  const BusyTavern::Scene after = BusyTavern::Count();
  std::printf("scene: %s\n", scene.text().c_str());
  std::printf("after %zu frames: %s\n", shares.size(), after.text().c_str());
  std::printf("frame share over %zu frames: mean %.4f, p99 %.4f, max %.4f (mean step %.2f ms)\n", shares.size(), mean,
              p99, max, steps / double(shares.size()) * 1e3);
  std::printf("main thread's processor time a frame: %.4f of a frame\n", cpu / double(shares.size()) / Frame60);
}
BENCHMARK(WorldTick)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

void Memory(benchmark::State &state) {
  BusyTavern::Scene scene;
  if (!Scene(state, scene)) return;
  std::string why;
  Play::Session &game = *BusyTavern::Game(why);
  long at1 = 0, at6 = 0;
  for (auto _ : state) {
    if (!game.steps("script GameSpeed(4)\nframes 1\n", &why)) {
      state.SkipWithError(why.c_str());
      return;
    }
    const double start = gameClock.totalHours;
    auto runTo = [&](double hours) {
      while (gameClock.totalHours < start + hours)
        if (!CrowdFrame(false)) return false;
      return true;
    };
    if (!runTo(1)) break;
    at1 = BusyTavern::ResidentBytes();
    if (!runTo(6)) break;
    at6 = BusyTavern::ResidentBytes();
  }
  if (!at1 || !at6) {
    state.SkipWithError("the resident memory was not read");
    return;
  }
  const double growth = 100.0 * double(at6 - at1) / double(at1);
  state.counters["rss_hour1_mb"] = double(at1) / (1 << 20);
  state.counters["rss_hour6_mb"] = double(at6) / (1 << 20);
  state.counters["growth_pct"] = growth;
  std::printf("resident memory: game hour 1 %.1f MB, game hour 6 %.1f MB, growth %.2f%%\n", double(at1) / (1 << 20),
              double(at6) / (1 << 20), growth);
  std::printf("at game hour 6: %s\n", BusyTavern::Count().text().c_str());
}
BENCHMARK(Memory)->Iterations(1)->Unit(benchmark::kSecond);
}  // namespace

int main(int argc, char **argv) {
  // The game runs headless unless told otherwise, from a folder of its own beside the archive.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("KO_NO_MSGBOX", "1", 0);
  if (!std::getenv("KO_PLAY_FOLDER")) return Play::RunInOwnFolder(argc, argv, KO_PROJECT_PAK, KO_BENCH_OUTPUT, "world_tick");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  BusyTavern::End();
  return 0;
}
