// Particles::update of 100,000 particles, none re-spawning, against a direct loop over a
// std::vector of the same 44-byte records doing the same steps (age, damped velocity plus
// acceleration, position, growth). Each iteration runs both in alternating order; the engine's
// time over the direct loop's is printed as "ratio" (target: at most 1.2).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/graphics/renderer/particles.h"

namespace {
using Clock = std::chrono::steady_clock;
using namespace Ko;
constexpr int kParticles = 100000;
constexpr float kStep = 1.0f / 600000;  // ages stay far below the lives

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void DirectUpdate(std::vector<Particle> &ps, float dt, float dampingBase, float growthBase, const Vec &acc) {
  const float damping = std::pow(1 - dampingBase, dt), growth = std::pow(growthBase, dt);
  const Vec a = acc * dt;
  for (size_t i = ps.size(); i-- > 0;) {
    Particle &p = ps[i];
    p.age += dt;
    if (p.age > p.life) continue;  // never taken here
    p.vel.x = p.vel.x * damping + a.x;
    p.vel.y = p.vel.y * damping + a.y;
    p.vel.z = p.vel.z * damping + a.z;
    p.pos.x += p.vel.x * dt;
    p.pos.y += p.vel.y * dt;
    p.pos.z += p.vel.z * dt;
    p.size *= growth;
  }
}

void Update(benchmark::State &state) {
  Particles emitter;
  emitter.setSourceShape(Shape(Ball(1, Vec())));
  emitter.elements(kParticles);
  emitter.life = 1000;
  emitter.velocityDamping = 0.1f;
  emitter.radiusGrowth = 1.01f;
  emitter.acceleration = Vec(0, -9.8f, 0);
  emitter.randomVelocity = 1;
  emitter.resetFull();
  for (Particle &p : emitter.particles) p.age = 0;
  std::vector<Particle> direct(emitter.particles.data(), emitter.particles.data() + kParticles);
  double engineTotal = 0, directTotal = 0;
  bool engineFirst = true;
  for (auto _ : state) {
    double t = 0;
    for (int turn = 0; turn < 2; ++turn) {
      if ((turn == 0) == engineFirst) {
        auto start = Clock::now();
        emitter.update(kStep);
        benchmark::DoNotOptimize(emitter.particles.data());
        t = Seconds(start);
        engineTotal += t;
      } else {
        auto start = Clock::now();
        DirectUpdate(direct, kStep, emitter.velocityDamping, emitter.radiusGrowth, emitter.acceleration);
        benchmark::DoNotOptimize(direct.data());
        directTotal += Seconds(start);
      }
    }
    state.SetIterationTime(t);
    engineFirst = !engineFirst;
  }
  double ratio = directTotal > 0 ? engineTotal / directTotal : 0;
  state.counters["direct_ms"] = benchmark::Counter(directTotal * 1e3 / double(state.iterations()));
  state.counters["ratio"] = benchmark::Counter(ratio);
  state.SetItemsProcessed(state.iterations() * kParticles);
  std::printf("update of %d particles: Particles::update / direct loop = %.3f over %lld iterations\n", kParticles,
              ratio, static_cast<long long>(state.iterations()));
}
}  // namespace

BENCHMARK(Update)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK_MAIN();
