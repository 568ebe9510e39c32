// 100,000 small textured quads on the OpenGL device: through the batcher's addQuadTex, and the
// same vertices mapped and drawn through the device interface directly (the buffer filled front
// to back, the quad indexes, one indexed draw per full buffer). Each run ends waiting for the
// device. Both sides run in turns in every iteration; the table's time is the batcher's, the
// counters the direct side's and the ratios (target: within 1.3). Run with SDL_VIDEODRIVER=offscreen where there is no display.
#include <benchmark/benchmark.h>

#include "support/gl_display.h"
#include "support/alternate.h"

#include "engine/graphics/color.h"
#include "engine/graphics/display.h"
#include "engine/graphics/image.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/vtx_ind.h"
#include "engine/platform/gpu/gpu.h"

namespace {
using namespace Ko;
constexpr Int kQuads = 100000;

struct Screen {
  Image img;
  Bool ok = false;
  Screen() {
    if (!KoBench::OpenGlDisplay(320, 180)) return;
    Platform::GpuView *target = D.backBufferView();
    Display::device->setRenderTargets(1, &target, nullptr);
    D.viewPixels(nullptr);
    const Byte texel[4] = {255, 255, 255, 255};
    ok = img.create(1, 1, 1, R8G8B8A8_SRGB, IMAGE_2D, 1) && img.setMipData(texel, 4, 0);
  }
};
Screen &Ready() {
  static Screen screen;
  return screen;
}

// Quad q's screen rectangle: one pixel, walking over the screen.
Rect QuadRect(Int q) {
  Flt x = Flt(q % 300) * D.unitsPerPixel.x - D.half.x, y = D.half.y - Flt(q / 300 % 170) * D.unitsPerPixel.y;
  return Rect(x, y - D.unitsPerPixel.y, x + D.unitsPerPixel.x, y);
}

void Quads(benchmark::State &state) {
  Screen &s = Ready();
  if (!s.ok) return state.SkipWithError("no OpenGL display");
  const Rect uv(0, 0, 1, 1);
  Platform::GpuDevice *dev = Display::device;
  Platform::GpuBuffer *vb = Batcher.vb.buffer, *ib = Batcher.quadIndBuf.buffer;
  constexpr Int per = VtxInd::BUFFER_BYTES / Int(sizeof(Vtx2DTex)) / 4;  // quads a buffer holds
  Shader *tech = MainShaders.Draw2DTexC;
  KoBench::Alternate(
      state, "direct_ms",
      [&] {
        Batcher.image(&s.img);
        for (Int q = 0; q < kQuads; ++q) Batcher.addQuadTex(QuadRect(q), uv);
        Batcher.end();
        D.flush();
      },
      [&] {
        MainShaders.Img->image = &s.img;
        for (Int q = 0; q < kQuads; q += per) {
          Int n = kQuads - q < per ? kQuads - q : per;
          Platform::GpuMapped m;
          if (!dev->mapBuffer(vb, Platform::GPU_MAP_WRITE_DISCARD, m)) return false;
          Vtx2DTex *v = static_cast<Vtx2DTex *>(m.data);
          for (Int i = 0; i < n; ++i, v += 4) {
            Rect r = QuadRect(q + i);
            v[0] = {Vec2(r.min.x, r.max.y), Vec2(0, 0)};
            v[1] = {Vec2(r.max.x, r.max.y), Vec2(1, 0)};
            v[2] = {Vec2(r.max.x, r.min.y), Vec2(1, 1)};
            v[3] = {Vec2(r.min.x, r.min.y), Vec2(0, 1)};
          }
          dev->unmapBuffer(vb, 0, n * 4 * Int(sizeof(Vtx2DTex)));
          tech->begin();
          dev->setVertexBuffer(0, vb, sizeof(Vtx2DTex), 0);
          dev->setIndexBuffer(ib, Platform::GPU_INDEX_16, 0);
          D.inputLayout(Batcher.formats[VtxIndTypeLayout(VI_2D_TEX)]);
          dev->drawIndexed(n * 6, 0, 0);
        }
        D.flush();
        return true;
      },
      "", "map");
  state.SetItemsProcessed(state.iterations() * kQuads);
}

BENCHMARK(Quads)->Unit(benchmark::kMillisecond)->UseManualTime();
}  // namespace

BENCHMARK_MAIN();
