// The game's frame on a busy tavern built on the real start-up (see support/busy_tavern.h): large
// halls, kitchens and stores furnished with some 200 pieces, 30 workers (innkeepers, waiters,
// cooks and laborers), drinks and dishes on the menu, goods in the stores, and a crowd of guests
// on their visits.
//
// WorldTick/<guests>: the crowd topped up to that many and settled for two game hours, then
// frames of the main loop with the clock at normal speed, paced to 60 Hz and drawing nothing (as
// when minimised): 2,000 at 200 guests, 600 at 100, 400 and 470 (500 characters with the
// workers, the most the scripts may make). Each frame is measured as the main thread's own
// processor time, which a loaded machine does not move, as the wall time of the loop's turn and
// as the update's time the engine measures; each as its share of a 60 Hz frame, mean, p99 and
// maximum. Beside them: the physics' frame cycle against the turn's time, and what the service
// did in the timed frames (orders taken and completed, guests seated and served, the ones left
// waiting, idle workers). A second of the same frames goes first, unmeasured: the clock and the
// physics catch up on the settling's last frames over the next few.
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
#include "engine/physics/physics.h"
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
bool CrowdFrame(bool paced, int guests = 200) {
  BusyTavern::TopUpGuests(guests);
  return BusyTavern::Frame(paced);
}

bool Scene(benchmark::State &state, BusyTavern::Scene &scene) {
  std::string why;
  if (BusyTavern::Build(scene, why)) return true;
  state.SkipWithError(why.c_str());
  return false;
}

// Mean, p99 and maximum of the frames' shares.
struct Shares {
  double mean = 0, p99 = 0, max = 0;
};
Shares Of(const std::vector<double> &shares) {
  Shares r;
  if (shares.empty()) return r;
  std::vector<double> sorted = shares;
  std::sort(sorted.begin(), sorted.end());
  for (double s : shares) r.mean += s;
  r.mean /= double(shares.size());
  r.p99 = sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * 0.99))];
  r.max = sorted.back();
  return r;
}

// The argument is the crowd the frames keep topped up, beside the 30 workers.
void WorldTick(benchmark::State &state) {
  const int guests = int(state.range(0));
  BusyTavern::Scene scene;
  if (!Scene(state, scene)) return;
  std::string why;
  if (!BusyTavern::Settle(guests, why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  for (int i = 0; i < 60; ++i) {
    if (!CrowdFrame(true, guests)) {
      state.SkipWithError("the game quit");
      return;
    }
  }
  const BusyTavern::Scene before = BusyTavern::Count();
  std::vector<double> update, turn, cpu;
  update.reserve(size_t(state.max_iterations));
  turn.reserve(size_t(state.max_iterations));
  cpu.reserve(size_t(state.max_iterations));
  double steps = 0, physics = 0;
  BusyTavern::StartService();
  for (auto _ : state) {
    // The top-up and the watching stay out of the measured frame.
    BusyTavern::TopUpGuests(guests);
    const double cpu0 = ThreadSeconds(), physics0 = Ko::Physics.cycleSeconds;
    double seconds = 0;
    if (!BusyTavern::Frame(true, &seconds)) {
      state.SkipWithError("the game quit");
      break;
    }
    cpu.push_back((ThreadSeconds() - cpu0) / Frame60);
    physics += Ko::Physics.cycleSeconds - physics0;
    turn.push_back(seconds / Frame60);
    update.push_back(double(Ko::Time.updateDuration()) / Frame60);
    state.SetIterationTime(seconds);
    steps += Ko::Time.step();
    BusyTavern::WatchService();
  }
  if (turn.empty()) return;
  const Shares u = Of(update), w = Of(turn), c = Of(cpu);
  double turnSum = 0;
  for (double s : turn) turnSum += s;
  const double physicsShare = turnSum > 0 ? physics / Frame60 / turnSum : 0;
  const BusyTavern::Service service = BusyTavern::ServiceSoFar();
  state.counters["cpu_mean"] = c.mean;
  state.counters["cpu_p99"] = c.p99;
  state.counters["cpu_max"] = c.max;
  state.counters["wall_mean"] = w.mean;
  state.counters["wall_p99"] = w.p99;
  state.counters["wall_max"] = w.max;
  state.counters["update_mean"] = u.mean;
  state.counters["physics_pct"] = 100 * physicsShare;
  state.counters["served_pct"] = service.guestsSeated ? 100.0 * service.guestsServed / service.guestsSeated : 0;
  const BusyTavern::Scene after = BusyTavern::Count();
  std::printf("[%d guests] scene as built: %s\n", guests, scene.text().c_str());
  std::printf("[%d guests] at the start of timing: %s\n", guests, before.text().c_str());
  std::printf("[%d guests] after %zu frames: %s\n", guests, turn.size(), after.text().c_str());
  std::printf("[%d guests] service %s\n", guests, service.text().c_str());
  std::printf("[%d guests] share of a 60 Hz frame over %zu frames (mean step %.2f ms):\n", guests, turn.size(),
              steps / double(turn.size()) * 1e3);
  std::printf("  main thread's processor time  mean %.4f, p99 %.4f, max %.4f\n", c.mean, c.p99, c.max);
  std::printf("  wall time of the turn         mean %.4f, p99 %.4f, max %.4f\n", w.mean, w.p99, w.max);
  std::printf("  wall time of the update       mean %.4f, p99 %.4f, max %.4f\n", u.mean, u.p99, u.max);
  std::printf("  physics' frame cycle (start, steps, stop) %.1f %% of the turn's wall time\n", 100 * physicsShare);
}
// 500 characters is the most the scripts may make; 100, 200 and 400 give the cost of a guest.
BENCHMARK(WorldTick)->UseManualTime()->Arg(100)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(WorldTick)->UseManualTime()->Arg(200)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(WorldTick)->UseManualTime()->Arg(400)->Arg(470)->Iterations(600)->Unit(benchmark::kMicrosecond);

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
