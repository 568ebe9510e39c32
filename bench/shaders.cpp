// Binding techniques on the null device: a technique bound again against the same binding with
// the caches reset before each one (every slot reaches the device), a changed parameter with
// its upload, finding an element parameter by name, and switching object-matrix variants.
// After the table the cached bind's time over the uncached one is printed (target: well
// below 1).
#include <benchmark/benchmark.h>

#include "support/ratio_reporter.h"

#include "engine/app/application.h"
#include "engine/graphics/display.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/io/pak_set.h"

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

void KoBegin(benchmark::State &state) {
  Ready();
  Shader *s = MainShaders.Draw;
  s->begin();
  for (auto _ : state) s->begin();
}

void UncachedBegin(benchmark::State &state) {
  Ready();
  Shader *s = MainShaders.Draw;
  for (auto _ : state) {
    ResetShaderCaches();
    s->begin();
  }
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

BENCHMARK(KoBegin);
BENCHMARK(UncachedBegin);
BENCHMARK(ChangedParameter);
BENCHMARK(FindElementParam);
BENCHMARK(MatrixVariants);
}  // namespace

int main(int argc, char **argv) { return KoBench::RunWithRatios(argc, argv, "Uncached", "uncached"); }
