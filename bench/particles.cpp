// Particles::update of 100,000 particles, none re-spawning, against a direct loop over a
// std::vector of the same 44-byte records doing the same steps (age, damped velocity plus
// acceleration, position, growth). Each iteration runs both in alternating order; the engine's
// time over the direct loop's is printed as "ratio" (target: at most 1.2).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/graphics/renderer/particles.h"
#include "support/alternate.h"

namespace {
using namespace Ko;
constexpr int kParticles = 100000;
constexpr float kStep = 1.0f / 600000;  // ages stay far below the lives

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
  KoBench::Alternate(
      state, "direct_ms",
      [&] {
        emitter.update(kStep);
        benchmark::DoNotOptimize(emitter.particles.data());
      },
      [&] {
        DirectUpdate(direct, kStep, emitter.velocityDamping, emitter.radiusGrowth, emitter.acceleration);
        benchmark::DoNotOptimize(direct.data());
      });
  state.SetItemsProcessed(state.iterations() * kParticles);
  std::printf("update of %d particles: Particles::update / direct loop = %.3f over %lld iterations\n", kParticles,
              double(state.counters["ratio"]), static_cast<long long>(state.iterations()));
}
}  // namespace

BENCHMARK(Update)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK_MAIN();
