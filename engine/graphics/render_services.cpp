// The renderer's services over the back buffer, until the renderer brings its own targets and
// camera.
#include "engine/graphics/render_services.h"

#include "engine/graphics/display.h"
#include "engine/math/render_link.h"
#include "engine/platform/gpu/gpu.h"

namespace Ko {
VecI2 RenderTargetSize() {
  if (Platform::GpuTexture *t = D.backBufferTexture()) return VecI2(t->desc().width, t->desc().height);
  return VecI2(Display::swapChainDesc.width, Display::swapChainDesc.height);
}

Platform::GpuView *RenderColorTarget(Int i) { return i == 0 ? D.backBufferView() : nullptr; }
Platform::GpuView *RenderDepthTarget() { return nullptr; }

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
