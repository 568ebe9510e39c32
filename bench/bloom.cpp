// Bloom of a 1280 x 720 frame on the OpenGL device: through the renderer's bloom, and the same
// downsample, blurs and add drawn through the device interface directly (targets, viewports and
// one quad per pass from a buffer of its own). Each run ends waiting for the device. Both sides
// run in turns in every iteration; the table's time is the renderer's, the counters the direct
// side's and the ratios (target: within 1.2). Run with SDL_VIDEODRIVER=offscreen where there is
// no display.
#include <benchmark/benchmark.h>

#include "support/gl_display.h"
#include "support/alternate.h"

#include "engine/graphics/display.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/vertex_formats.h"
#include "engine/graphics/vtx_ind.h"
#include "engine/platform/gpu/gpu.h"

namespace {
using namespace Ko;
constexpr Int kW = 1280, kH = 720;

struct Scene {
  RenderTarget source, destination;
  Platform::GpuBuffer *quad = nullptr;
  Bool ok = false;
  Scene() {
    if (!KoBench::OpenGlDisplay(kW, kH)) return;
    D.lock().enter();
    if (!source.create(VecI2(kW, kH), R8G8B8A8_SRGB, IMAGE_RT, 1) ||
        !destination.create(VecI2(kW, kH), R8G8B8A8_SRGB, IMAGE_RT, 1))
      return;
    source.clearView(Vec4(0.6f, 0.5f, 0.4f, 1));
    // The whole view as one strip: top-left, top-right, bottom-left, bottom-right.
    const Vtx2DTex v[4] = {{Vec2(-1, 1), Vec2(0, 0)}, {Vec2(1, 1), Vec2(1, 0)}, {Vec2(-1, -1), Vec2(0, 1)},
                           {Vec2(1, -1), Vec2(1, 1)}};
    Platform::GpuBufferDesc desc;
    desc.byteWidth = Int(sizeof(v));
    desc.usage = Platform::GPU_USAGE_IMMUTABLE;
    quad = Display::device->createBuffer(desc, v);
    Renderer.output = &destination;
    Renderer.glow = false;
    D.bloomHalf = true;
    D.bloomBlurs = 1;
    ok = quad != nullptr;
    // The techniques compile at their first draw: not inside the timing.
    if (ok) {
      Renderer.bloom(source, destination);
      D.flush();
    }
  }
};
Scene &Ready() {
  static Scene scene;
  return scene;
}

// One pass: the target and its viewport, the technique reading `image`, the quad.
void Pass(Platform::GpuDevice *dev, Scene &s, RenderTarget &target, Shader *technique, Image *image) {
  ShaderImageUnbind(target.view);
  ShaderImageUnbind(target.viewAlt);
  dev->setRenderTargets(1, &target.rtv, nullptr);
  dev->setViewport(Platform::GpuViewport{0, 0, Flt(target.w()), Flt(target.h()), 0, 1});
  MainShaders.Img->image = image;
  technique->begin();
  dev->setVertexBuffer(0, s.quad, sizeof(Vtx2DTex), 0);
  D.inputLayout(Batcher.formats[VtxIndTypeLayout(VI_2D_TEX)]);
  D.topology(Platform::GPU_TOPOLOGY_TRIANGLE_STRIP);
  dev->draw(4, 0);
}

void Bloom(benchmark::State &state) {
  Scene &s = Ready();
  if (!s.ok) return state.SkipWithError("no OpenGL display");
  Platform::GpuDevice *dev = Display::device;
  RenderTargetPtr a, b;
  a.get(kW / 2, kH / 2, 1, RT_RGB);
  b.get(kW / 2, kH / 2, 1, RT_RGB);
  Shader *ds = MainShaders.BloomDS[1][0][0][0][1], *apply = MainShaders.Bloom[1][1];
  // The direct side binds behind the renderer's back, so its record of what is bound goes stale.
  auto forget = [&] {
    Renderer.forget(&s.destination);
    Renderer.forget(a.target());
    Renderer.forget(b.target());
  };
  KoBench::Alternate(
      state, "direct_ms",
      [&] {
        forget();
        Renderer.bloom(s.source, s.destination);
        D.flush();
      },
      [&] {
        D.alpha(0);
        // Read and written through the other views, as the renderer's bloom does.
        s.source.swapSRGBShader();
        s.destination.swapSRGB();
        MainShaders.BloomParams->set(Vec4(D.bloomOriginal, D.bloomScale, -D.bloomScale * D.bloomCut, 0));
        MainShaders.ImgSize->set(Vec4(1.0f / kW, 1.0f / kH, Flt(kW), Flt(kH)));
        Pass(dev, s, *a, ds, &s.source);
        Pass(dev, s, *b, MainShaders.BlurX6, a.target());
        Pass(dev, s, *a, MainShaders.BlurY6, b.target());
        MainShaders.Img1->image = a.target();
        Pass(dev, s, s.destination, apply, &s.source);
        s.source.swapSRGBShader();
        s.destination.swapSRGB();
        D.flush();
      });
  forget();
}

BENCHMARK(Bloom)->Unit(benchmark::kMillisecond)->UseManualTime();
}  // namespace

BENCHMARK_MAIN();
