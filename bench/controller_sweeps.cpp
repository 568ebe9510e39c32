// The character controllers' ground sweeps in a furnished floor the size of the busy tavern's:
// 420 floor tiles, walls between rooms and 500 boxes of furniture, with 230 capsules walking
// among them and turning as they go. Each frame stops and starts the physics step the way the
// world update does, then updates every controller once the step is done; only the controllers'
// updates are timed.
// "us_per_controller" is the mean time of one controller's update over a run; run it with
// --benchmark_repetitions and compare the minimum between builds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/timer.h"
#include "engine/physics/actor.h"
#include "engine/physics/controller.h"
#include "engine/physics/physics.h"

namespace {
using namespace Ko;

constexpr Int kTilesX = 20, kTilesZ = 21, kBodies = 230, kFurniture = 500, kFrames = 600;
constexpr Flt kFrame = 1.0f / 60;

ULong Ticks = 0;
ULong ReadTicks() { return Ticks; }

void Tick() {
  ++Ticks;
  Time.update();
}

void ControllerSweeps(benchmark::State &state) {
  Time.setClock(TimeClock{ReadTicks, 60});
  Time.create();
  for (Int i = 0; i < 10; ++i) Tick();
  Physics.create(u"Bin", 1, false);
  {
    std::vector<std::unique_ptr<Actor>> statics;
    auto block = [&](const Vec &min, const Vec &max) {
      statics.push_back(std::make_unique<Actor>());
      statics.back()->create(Box(min, max), 0);
    };
    for (Int z = 0; z < kTilesZ; ++z)
      for (Int x = 0; x < kTilesX; ++x) block(Vec(Flt(x), -0.2f, Flt(z)), Vec(Flt(x + 1), 0, Flt(z + 1)));
    // Walls every seven tiles each way, with a door's gap in each.
    for (Int w = 0; w <= kTilesX; w += 7)
      for (Int z = 0; z < kTilesZ; ++z)
        if (z % 7 != 3) block(Vec(Flt(w) - 0.1f, 0, Flt(z)), Vec(Flt(w) + 0.1f, 3, Flt(z + 1)));
    for (Int w = 0; w <= kTilesZ; w += 7)
      for (Int x = 0; x < kTilesX; ++x)
        if (x % 7 != 3) block(Vec(Flt(x), 0, Flt(w) - 0.1f), Vec(Flt(x + 1), 3, Flt(w) + 0.1f));
    std::mt19937 rng(11);
    std::uniform_real_distribution<Flt> acrossX(0.5f, kTilesX - 0.5f), acrossZ(0.5f, kTilesZ - 0.5f), size(0.2f, 0.5f),
        tall(0.4f, 1.2f);
    for (Int i = 0; i < kFurniture; ++i) {
      const Vec c(acrossX(rng), 0, acrossZ(rng));
      const Flt h = size(rng), d = size(rng);
      block(Vec(c.x - h, 0, c.z - d), Vec(c.x + h, tall(rng), c.z + d));
    }
    std::vector<std::unique_ptr<Controller>> bodies;
    for (Int i = 0; i < kBodies; ++i) {
      bodies.push_back(std::make_unique<Controller>());
      bodies.back()->create(0.3f, 1.8f, Vec(acrossX(rng), 0.95f, acrossZ(rng)));
    }
    auto frame = [&](Int f, Bool timed) {
      Tick();
      Physics.stopSimulation();
      Physics.startSimulation(kFrame);
      // A query waits for the step: only the controllers' own work is timed.
      Physics.ray(Vec(0.5f, 5, 0.5f), Vec(0, -1, 0));
      const auto start = std::chrono::steady_clock::now();
      for (Int i = 0; i < kBodies; ++i) {
        // Each walks a circle of its own, some stand.
        const Flt a = Flt(f) * 0.02f + Flt(i);
        const Flt speed = i % 9 == 0 ? 0 : 1.4f;
        bodies[size_t(i)]->update(Vec(std::cos(a) * speed, 0, std::sin(a) * speed));
      }
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      return timed ? took.count() : 0.0;
    };
    // The bodies land and the broadphase settles first.
    for (Int f = 0; f < 120; ++f) frame(f, false);
    double total = 0;
    Int updates = 0;
    for (auto _ : state) {
      double run = 0;
      for (Int f = 0; f < kFrames; ++f) run += frame(120 + f, true);
      state.SetIterationTime(run);
      total += run;
      updates += kFrames * kBodies;
    }
    Int grounded = 0;
    for (auto &b : bodies) grounded += b->onGround ? 1 : 0;
    state.counters["us_per_controller"] = updates ? total / double(updates) * 1e6 : 0;
    state.counters["grounded"] = Flt(grounded);
    Physics.stopSimulation();
    bodies.clear();
    statics.clear();
  }
  Physics.del();
}
BENCHMARK(ControllerSweeps)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
