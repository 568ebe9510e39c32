// The game's frame with 500 animals on the sandbox's plot, on the real start-up: chickens,
// horses, griffons and rats as the spawners make them, each wandering with its kind's update,
// its steering and pose, and its capsule in the physics step.
//
// AnimalTick: the same 500 animals all at one spot, and spread over a grid of the plot, in turns:
// each iteration puts them in one place, lets 20 frames settle them unmeasured, then times 30
// frames, and then the same for the other place; which goes first changes every iteration. Each
// frame is the game state's update as the engine measures it (the world tick with the animals'
// updates, the world's physics step and objects, the windows), drawing nothing as when minimised
// and paced to 60 Hz. Reported per place: the mean and p99 share of a 60 Hz frame of the wall
// time, and the mean share of the main thread's processor time (target: means under 0.1).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "content/asset_ids.h"
#include "engine/app/application.h"
#include "engine/core/timer.h"
#include "engine/math/random.h"
#include "game/characters/animal.h"
#include "game/characters/threats.h"
#include "support/play_folder.h"
#include "support/play_session.h"

using namespace Ko;

namespace {
constexpr double Frame60 = 1.0 / 60;
constexpr int Count = 500, Settle = 20, Timed = 30;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

Play::Session *game = nullptr;

bool Start(std::string &why) {
  if (game) return true;
  game = new Play::Session;
  if (!game->started()) why = "the start-up failed";
  else if (!game->toMenu()) why = "the main menu was not reached";
  else if (!game->startSandbox()) why = "the sandbox did not start";
  else return true;
  return false;
}

// A frame that draws nothing, paced to 60 Hz; false once the program quits.
bool Frame() {
  using Clock = std::chrono::steady_clock;
  static Clock::time_point last = Clock::now();
  MainApp.minimizedFlag = true;
  const bool on = game->frame();
  MainApp.minimizedFlag = false;
  std::this_thread::sleep_until(last + std::chrono::microseconds(16667));
  last = Clock::now();
  return on;
}

// The plot's open ground south of the tavern: all at one point, or one a cell of a grid.
Vec Place(int i, bool spread) {
  if (!spread) return Vec(0, 0, -8);
  return Vec(-24 + Flt(i % 25) * 2, 0, -30 + Flt(i / 25) * 1.2f);
}

void Spawn() {
  Random.seed(UID(5, 0, 0, 1));
  for (int i = 0; i < Count; ++i) {
    const Vec at = Place(i, false);
    switch (i % 4) {
      case 0: spawnAnimal(AssetIds::Object::animal_chicken, ChickenKind, at, true); break;
      case 1: spawnAnimal(AssetIds::Object::animal_horse, HorseKind, at, true); break;
      case 2: spawnAnimal(AssetIds::Object::animal_griffon, GriffonKind, at, true); break;
      default: spawnRat(at); break;
    }
  }
}

struct Side {
  std::vector<double> wall, cpu;
};

// The animals moved to their places, settled, then timed.
bool Run(bool spread, Side &side) {
  for (Int i = 0; i < Animals.count(); ++i) {
    Animal &a = Animals[i];
    a.stopMove();
    a.pos(Place(int(i), spread));
  }
  for (int f = 0; f < Settle; ++f)
    if (!Frame()) return false;
  for (int f = 0; f < Timed; ++f) {
    const double cpu0 = ThreadSeconds();
    if (!Frame()) return false;
    side.wall.push_back(double(Time.updateDuration()) / Frame60);
    side.cpu.push_back((ThreadSeconds() - cpu0) / Frame60);
  }
  return Animals.count() == Count;
}

void Report(benchmark::State &state, const char *name, const Side &s) {
  std::vector<double> sorted = s.wall;
  std::sort(sorted.begin(), sorted.end());
  double wall = 0, cpu = 0;
  for (double v : s.wall) wall += v;
  for (double v : s.cpu) cpu += v;
  wall /= double(s.wall.size());
  cpu /= double(s.cpu.size());
  const double p99 = sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * 0.99))];
  state.counters[std::string(name) + "_share_mean"] = wall;
  state.counters[std::string(name) + "_share_p99"] = p99;
  state.counters[std::string(name) + "_cpu_share"] = cpu;
  std::printf("%s: %zu frames, frame share mean %.4f, p99 %.4f; main thread's processor time %.4f of a frame\n", name,
              s.wall.size(), wall, p99, cpu);
}

void AnimalTick(benchmark::State &state) {
  std::string why;
  if (!Start(why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  if (!Animals.count()) Spawn();
  if (Animals.count() != Count) {
    state.SkipWithError("the animals were not all made");
    return;
  }
  Side oneSpot, spread;
  bool spotFirst = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool isSpread = (turn == 0) != spotFirst;
      if (!Run(isSpread, isSpread ? spread : oneSpot)) {
        state.SkipWithError("the game quit or an animal went");
        return;
      }
    }
    spotFirst = !spotFirst;
  }
  Report(state, "one_spot", oneSpot);
  Report(state, "spread", spread);
}
BENCHMARK(AnimalTick)->Iterations(10)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char **argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("KO_NO_MSGBOX", "1", 0);
  if (!std::getenv("KO_PLAY_FOLDER")) return Play::RunInOwnFolder(argc, argv, KO_PROJECT_PAK, KO_BENCH_OUTPUT, "animal_tick");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete game;
  return 0;
}
