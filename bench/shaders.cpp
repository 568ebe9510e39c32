// Binding techniques on the null device: a technique bound again against the same binding with
// the caches reset before each one (every slot reaches the device), a changed parameter with
// its upload, finding an element parameter by name, and switching object-matrix variants.
// The cached and uncached binds run in turns, a batch of each per iteration; the counters hold
// the uncached time and the ratios (target: well below 1).
#include <benchmark/benchmark.h>

#include "engine/app/application.h"
#include "engine/graphics/display.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/io/pak_set.h"
#include "support/alternate.h"

namespace {
using namespace Ko;

// The display on the null device with the main shader set of the program.
struct Shaders {
  Shaders() {
    Paks.addExeResources();
    Display::useNullDevice = true;
    D.asked = VecI2(64, 64);
    ShadersInstall();
    D.create();
  }
};
void Ready() { static Shaders shaders; }

// Binds per side and iteration: enough that the clock's reading is small beside them.
constexpr Int kBinds = 1000;

void Begin(benchmark::State &state) {
  Ready();
  Shader *s = MainShaders.Draw;
  KoBench::Alternate(
      state, "uncached_ms",
      [&] {
        s->begin();
        for (Int i = 0; i < kBinds; ++i) s->begin();
      },
      [&] {
        for (Int i = 0; i < kBinds; ++i) {
          ResetShaderCaches();
          s->begin();
        }
      });
  state.SetItemsProcessed(state.iterations() * kBinds);
}

void ChangedParameter(benchmark::State &state) {
  Ready();
  Shader *s = MainShaders.Draw2DFlat;
  ShaderParam *p = MainShaders.Color[0];
  Flt v = 0;
  for (auto _ : state) {
    p->set(Vec4(v, v, v, 1));
    v += 1;
    s->begin();
  }
}

void FindElementParam(benchmark::State &state) {
  Ready();
  for (auto _ : state) benchmark::DoNotOptimize(FindShaderParam("ShdMatrix4[3]"));
}

void MatrixVariants(benchmark::State &state) {
  Ready();
  Int n = 0;
  for (auto _ : state) SetMatrixCount((n++ & 1) ? 40 : 200);
}

BENCHMARK(Begin)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(ChangedParameter);
BENCHMARK(FindElementParam);
BENCHMARK(MatrixVariants);
}  // namespace

BENCHMARK_MAIN();
