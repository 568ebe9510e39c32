// The renderer's services over the back buffer, until the renderer brings its own targets and
// camera.
#include "engine/graphics/render_services.h"

#include "engine/graphics/display.h"
#include "engine/graphics/render_target.h"
#include "engine/math/render_link.h"
#include "engine/platform/gpu/gpu.h"

namespace Ko {
RendererTargets RendererBound;
RendererDisplayLink Renderer;

namespace {
RenderTarget *BackBuffer = nullptr;
}  // namespace

RenderTarget *RendererBackBuffer() { return BackBuffer; }
RenderTarget *RendererMainDepth() { return nullptr; }

void RendererSet(RenderTarget *c0, RenderTarget *c1, RenderTarget *c2, RenderTarget *c3, RenderTarget *depth,
                 Bool viewport) {
  RendererBound.color[0] = c0;
  RendererBound.color[1] = c1;
  RendererBound.color[2] = c2;
  RendererBound.color[3] = c3;
  RendererBound.depth = depth;
  RendererBound.viewport = viewport;
  Platform::GpuDevice *device = Display::device;
  if (!device) return;
  Platform::GpuView *views[5];
  for (Int i = 0; i < 4; ++i) views[i] = RendererBound.color[i] ? RendererBound.color[i]->rtv : nullptr;
  views[4] = depth ? depth->dsv : nullptr;
  // Other code binds the device directly too (the video's planes), so nothing is skipped.
  Int count = 4;
  while (count > 0 && !views[count - 1]) --count;
  device->setRenderTargets(count, views, views[4]);
  if (viewport) {
    VecI2 s = RenderTargetSize();
    D.viewport(RectI(0, 0, s.x, s.y));
  }
}

void RendererSet(const RendererTargets &t) {
  RendererSet(t.color[0], t.color[1], t.color[2], t.color[3], t.depth, t.viewport);
}

void RendererBackBufferCreate() {
  if (!BackBuffer) BackBuffer = new RenderTarget;
  Bool bound = RendererBound.color[0] == BackBuffer || !RendererBound.color[0];
  if (!BackBuffer->createFromSwapChain()) return;
  if (bound) RendererSet(BackBuffer, nullptr, nullptr, nullptr, nullptr, false);
}

void RendererTargetsDel() {
  RendererBound = RendererTargets();
  delete BackBuffer;
  BackBuffer = nullptr;
}

VecI2 RenderTargetSize() {
  const RenderTarget *t = RendererBound.color[0] ? RendererBound.color[0] : RendererBound.depth;
  if (t && t->is()) return VecI2(t->hwSize.x, t->hwSize.y);
  if (Platform::GpuTexture *b = D.backBufferTexture()) return VecI2(b->desc().width, b->desc().height);
  return VecI2(Display::swapChainDesc.width, Display::swapChainDesc.height);
}

Platform::GpuView *RenderColorTarget(Int i) {
  return i >= 0 && i < 4 && RendererBound.color[i] ? RendererBound.color[i]->rtv : nullptr;
}
Platform::GpuView *RenderDepthTarget() { return RendererBound.depth ? RendererBound.depth->dsv : nullptr; }

RectI ScreenToRenderPixels(const Rect &r) {
  VecI2 rs = RenderTargetSize();
  Flt sx = rs.x / D.screenSize.x, sy = rs.y / D.screenSize.y;
  return RectI(Display::RoundEdge((D.half.x + r.min.x) * sx), Display::RoundEdge((D.half.y - r.max.y) * sy),
               Display::RoundEdge((D.half.x + r.max.x) * sx), Display::RoundEdge((D.half.y - r.min.y) * sy));
}

Vec2 ScreenToPixelSize(const Vec2 &size) {
  VecI2 rs = RenderTargetSize();
  return Vec2(size.x * rs.x / D.screenSize.x, size.y * rs.y / D.screenSize.y);
}

Bool PosToScreen(const Vec &pos, Vec2 &screen) {
  Vec v(VecD(pos) * ActiveView.viewMatrix);
  const Vec2 &c = D.viewCenter, &s = D.viewScale;
  Bool ortho = D.viewActive.ortho();
  if (ortho) {
    screen = Vec2(c.x + v.x / s.x, c.y + v.y / s.y);
  } else {
    screen = Vec2(c.x + v.x / (v.z * s.x), c.y + v.y / (v.z * s.y));
  }
  return v.z > D.viewFrom;
}

// No object matrix is current before the renderer draws objects: points are world points.
Bool PosToScreenM(const Vec &pos, Vec2 &screen) { return PosToScreen(pos, screen); }
}  // namespace Ko
