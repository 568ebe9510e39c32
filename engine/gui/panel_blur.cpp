// A panel over the blurred screen: the screen behind it copied at half size, blurred across and
// down, and drawn back over the panel's area in its colours.
#include "engine/graphics/display.h"
#include "engine/graphics/render_services.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/vtx_ind.h"
#include "engine/gui/panel.h"

namespace Ko {
namespace {
// One technique over a pixel rectangle of the bound target, reading the same place of src.
void Pass(Shader *technique, RenderTarget &src, RenderTarget &dst, const RectI &px) {
  if (!technique) return;
  // Binding dst first matters, because the clip positions below are fractions of its size while
  // the texture coordinates are fractions of src's.
  Renderer.set(&dst, nullptr, nullptr, nullptr, nullptr, false);
  Flt w = Flt(dst.hwSize.x), h = Flt(dst.hwSize.y);
  // Pixel rows run down and clip space runs up, so y is negated: on a 960 wide target px.min.x 240
  // gives 2 * 240 / 960 - 1 = -0.5.
  Vec2 p0(2 * px.min.x / w - 1, 1 - 2 * px.min.y / h), p1(2 * px.max.x / w - 1, 1 - 2 * px.max.y / h);
  Vec2 t0(px.min.x / Flt(src.hwSize.x), px.min.y / Flt(src.hwSize.y)),
      t1(px.max.x / Flt(src.hwSize.x), px.max.y / Flt(src.hwSize.y));
  Batcher.end();
  Batcher.image(&src);
  Batcher.shader(technique);
  Batcher.setType(VI_2D_TEX, VI_STRIP);
  if (Vtx2DTex *v = static_cast<Vtx2DTex *>(Batcher.addVtx(4))) {
    v[0] = {p0, t0};
    v[1] = {Vec2(p1.x, p0.y), Vec2(t1.x, t0.y)};
    v[2] = {Vec2(p0.x, p1.y), Vec2(t0.x, t1.y)};
    v[3] = {p1, t1};
  }
  Batcher.end();
}
}  // namespace

void Panel::drawBlurred(const Color &centre, const Color &blur, const Rect &a, const Rect &rect, Byte shadow) const {
  RenderTarget *screen = Renderer.defaultColor ? Renderer.defaultColor : RendererBackBuffer();
  // Each Pass binds a target of its own, so the caller's bindings are kept here and put back
  // before anything is drawn on them.
  const RendererTargets saved = Renderer.bound();
  RenderTarget *bound = saved.color[0];
  if (!screen || !screen->is() || !D.created()) return;
  const Int w = Max(1, screen->hwSize.x / 2), h = Max(1, screen->hwSize.y / 2);
  const Byte kind = Byte(RenderTargetKindOf(screen->type));
  RenderTargetPtr first, second;
  first.get(w, h, 1, kind);
  second.get(w, h, 1, kind);

  // The blur mixes in neighbouring pixels, so ten more on each side are copied and blurred to keep
  // the area's edges from picking up stale target contents.
  const Vec2 grow = D.unitsPerPixel * 10;
  const Rect wide(a.min.x - grow.x, a.min.y - grow.y, a.max.x + grow.x, a.max.y + grow.y);
  Byte blend = D.alpha(0);
  Bool clip = D.clipAllowed;
  D.clipAllow(false);
  screen->copyHw(*first, false, &wide);
  // A separate bound target first receives the sharp screen, which the blurred copy is then
  // blended over.
  if (bound && bound != screen) screen->copyHw(*bound, false, &a);
  Rect uv = D.screenToUV(wide);
  // The minimum truncates and the maximum rounds up, so partly covered pixels are included: 100.3
  // becomes 101.
  RectI px(Int(uv.min.x * w), Int(uv.min.y * h), Int(uv.max.x * w + 0.999f), Int(uv.max.y * h + 0.999f));
  MainShaderClass &m = MainShaders;
  // Across goes into second and down comes back into first, so first holds the finished blur that
  // is drawn below.
  Pass(m.BlurX6, *first, *second, px);
  Pass(m.BlurY6, *second, *first, px);
  Renderer.set(saved);  // the viewport comes back with the binding
  D.clipAllow(clip);
  D.alpha(blend);

  if (shadow) {
    Rect s = rect;
    if (offsetShadow)
      s = Rect(rect.min.x + shadowOffset, rect.min.y - shadowOffset, rect.max.x + shadowOffset, rect.max.y - shadowOffset);
    DrawShadow(shadow, s, shadowSize);
  }
  Color mul = centre, add = blur;
  mul.a = 0;
  Byte previous;
  if (!bound || bound == screen) {
    previous = D.alpha(1);
  } else {
    // The blur's alpha fills the three low bytes under a top byte of 255: alpha 128 packs to
    // 0xFF808080.
    D.alphaFactor(UInt(blur.a) | UInt(blur.a) << 8 | UInt(blur.a) << 16 | 255u << 24);
    previous = D.alpha(11);
    add.a = 255;
  }
  first->drawPart(mul, add, a, D.screenToUV(a));
  D.alpha(previous);
}
}  // namespace Ko
