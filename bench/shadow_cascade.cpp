// One directional shadow cascade on the OpenGL device: 1,000 cubes queued through the render
// callback and drawn depth-only by the renderer's map view into their atlas cell, against the
// same cubes drawn depth-only into a cell-sized depth texture through the device interface
// (target, viewport, the position technique and instanced draws of 256 matrices); each depth
// target is cleared once, as the atlas is once for all of a light's maps. Each run ends waiting
// for the device. Both sides run in turns in every iteration; the table's time is the
// renderer's, the counters the direct side's and the ratios (target: within 1.3). Run with
// SDL_VIDEODRIVER=offscreen where there is no display.
#include <benchmark/benchmark.h>

#include "support/gl_display.h"
#include "support/alternate.h"

#include "engine/graphics/display.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/renderer/shadows.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/math/shader_matrix.h"
#include "engine/platform/gpu/gpu.h"

namespace {
using namespace Ko;
constexpr Int kCubes = 1000, kRow = 32, kBatch = 256;

// A unit cube of 24 vertices and 6 quads, each wound clockwise from outside.
MeshBase CubeBase() {
  MeshBase m(24, 0, 0, 6, VTX_POS | VTX_NRM | QUAD_IND);
  const Vec axes[6] = {Vec(1, 0, 0), Vec(-1, 0, 0), Vec(0, 1, 0), Vec(0, -1, 0), Vec(0, 0, 1), Vec(0, 0, -1)};
  for (Int f = 0; f < 6; ++f) {
    Vec n = axes[f], u = Abs(n.y) > 0.5f ? Vec(1, 0, 0) : Vec(0, 1, 0), v = Cross(n, u);
    Vec corner[4] = {n + u + v, n + u - v, n - u - v, n - u + v};
    for (Int k = 0; k < 4; ++k) {
      m.vtx.pos[f * 4 + k] = corner[k] * 0.4f;
      m.vtx.nrm[f * 4 + k] = n;
    }
    Int a = f * 4;
    VecI4 q(a, a + 1, a + 2, a + 3);
    if (Dot(Cross(m.vtx.pos[a + 1] - m.vtx.pos[a], m.vtx.pos[a + 3] - m.vtx.pos[a]), n) < 0) q = VecI4(a, a + 3, a + 2, a + 1);
    m.quad.ind[f] = q;
  }
  return m;
}

Matrix Placement(Int i) { return Matrix(Vec(Flt(i % kRow), Flt((i * 7) % 3) * 0.5f, Flt(i / kRow))); }

struct Scene {
  Material material;
  Mesh cube;
  ShadowCascadeView view;
  RenderTarget depth;  // the direct side's cell
  Bool ok = false;
  Scene() {
    if (!KoBench::OpenGlDisplay(320, 180, RendererInstall)) return;
    D.lock().enter();
    cube.lod0.setParts(1);
    cube.lod0.parts[0].base = CubeBase();
    cube.setRender(0);
    cube.lod0.parts[0].defaultVariation.material.set(&material);
    cube.setShader();
    const Int s = Renderer.shadowMapSizeUsed;
    if (!Renderer.shadowMap || s <= 0 || !Renderer.positionTechnique) return;
    if (!depth.create(VecI2(s, s), Renderer.shadowMap->hwType, IMAGE_DS_TEX, 1)) return;
    // Looking straight down over the whole grid from above it.
    view.camera = MatrixM(Matrix3(Vec(1, 0, 0), Vec(0, 0, 1), Vec(0, -1, 0)), VecD(kRow / 2.0, 40, kRow / 2.0));
    view.half = Vec2(kRow / 2.0f + 1, kRow / 2.0f + 1);
    view.depth = 45;
    Renderer.renderCallback = [] {
      Scene &sc = *Current;
      if (Renderer.stage == 8)
        for (Int i = 0; i < kCubes; ++i) sc.cube.drawShadow(Placement(i));
    };
    Current = this;
    ok = true;
  }
  static inline Scene *Current = nullptr;
};
Scene &Ready() {
  static Scene scene;
  return scene;
}

void ShadowCascade(benchmark::State &state) {
  Scene &s = Ready();
  if (!s.ok) return state.SkipWithError("no OpenGL display with a shadow atlas");
  RendererClass &R = Renderer;
  Platform::GpuDevice *dev = Display::device;
  MeshPart &part = s.cube.lod0.parts[0];
  Shader *technique = Renderer.positionTechnique;
  // The map's projection, and every cube's matrix in the map camera's space.
  ViewParams map = D.viewActive;
  map.fovMode = FovOrthoVertical;
  map.fov = map.fovTan = s.view.half;
  map.from = 0;
  map.range = s.view.depth;
  MatrixM inverse;
  s.view.camera.inverse(inverse);
  std::vector<GpuMatrix> matrices(kCubes);
  for (Int i = 0; i < kCubes; ++i) matrices[size_t(i)].set(Placement(i), inverse);
  const Int side = s.depth.w();
  // Each depth target is cleared once, as the atlas is once for all of a light's maps.
  dev->setRenderTargets(0, nullptr, s.depth.dsv);
  dev->clearDepthStencil(s.depth.dsv, Platform::GPU_CLEAR_DEPTH, 0, 0);
  R.forget(&s.depth);
  R.setStage(8);
  D.alpha(0);
  R.set(nullptr, nullptr, nullptr, nullptr, R.shadowMap, false);
  D.clearDepth();
  KoBench::Alternate(
      state, "direct_ms",
      [&] {
        // The direct side binds behind the renderer's back, so its record of the binding is
        // renewed first.
        R.forget(&s.depth);
        R.forget(R.shadowMap);
        R.setStage(8);
        D.alpha(0);
        R.set(nullptr, nullptr, nullptr, nullptr, R.shadowMap, false);
        ShadowMapRender(ShadowCascadeCell(0), s.view);
        D.flush();
      },
      [&] {
        dev->setRenderTargets(0, nullptr, s.depth.dsv);
        dev->setViewport(Platform::GpuViewport{0, 0, Flt(side), Flt(side), 0, 1});
        D.depth(true);
        D.depthBias(1);
        map.setProjMatrix();
        technique->begin();
        part.render.set();
        for (Int first = 0; first < kCubes; first += kBatch) {
          Int n = Min(kBatch, kCubes - first);
          for (Int i = 0; i < n; ++i) MainShaders.ViewMatrix->set(matrices[size_t(first + i)], i);
          technique->commit();
          dev->drawIndexedInstanced(part.render.ib.indNum, n, 0, 0);
        }
        D.depthBias(0);
        D.flush();
      });
  state.SetItemsProcessed(state.iterations() * kCubes);
  R.forget(&s.depth);
  R.forget(R.shadowMap);
}

BENCHMARK(ShadowCascade)->Unit(benchmark::kMillisecond)->UseManualTime();
}  // namespace

BENCHMARK_MAIN();
