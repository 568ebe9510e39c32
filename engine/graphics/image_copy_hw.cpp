// Image copies on the device: a textured quad drawn into a render target through the batcher.
// They change the bound targets and the batch, so they run with the display lock held.
#include <cmath>

#include "engine/graphics/display.h"
#include "engine/graphics/image.h"
#include "engine/graphics/render_services.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/vtx_ind.h"

namespace Ko {
namespace {
Int RoundAway(Flt v) { return Int(v >= 0 ? std::floor(v + 0.5f) : -std::floor(-v + 0.5f)); }

// One axis of a fraction range in both images: the smaller extent rounds, the other scales.
void AxisPixels(Flt f0, Flt f1, Int srcExtent, Int dstExtent, Int &s0, Int &s1, Int &d0, Int &d1) {
  Int small = srcExtent < dstExtent ? srcExtent : dstExtent;
  Int a = RoundAway(f0 * small), b = RoundAway(f1 * small);
  if (small <= 0) {
    s0 = s1 = d0 = d1 = 0;
    return;
  }
  if (srcExtent <= dstExtent) {
    s0 = a, s1 = b;
    d0 = Int(Long(a) * dstExtent / small), d1 = Int(Long(b) * dstExtent / small);
  } else {
    d0 = a, d1 = b;
    s0 = Int(Long(a) * srcExtent / small), s1 = Int(Long(b) * srcExtent / small);
  }
}

// What a copy changes and gives back: the bound targets, the blend mode and clipping.
class CopyScope {
 public:
  CopyScope(RenderTarget &dest, Bool keep) : keep_(keep), saved_(Renderer.bound()) {
    Renderer.set(&dest, nullptr, nullptr, nullptr, nullptr, false);
    clip_ = D.clipAllowed;
    D.clipAllow(false);
    blend_ = D.alpha(0);
  }
  ~CopyScope() {
    D.alpha(blend_);
    D.clipAllow(clip_);
    if (keep_) {
      // The viewport goes back with the binding.
      Renderer.set(saved_);
    }
  }
  CopyScope(const CopyScope &) = delete;
  CopyScope &operator=(const CopyScope &) = delete;

 private:
  Bool keep_;
  RendererTargets saved_;
  Bool clip_ = true;
  Byte blend_ = 0;
};

// One quad through the batcher: positions in the target's clip space, texture coordinates in
// fractions of the source.
void DrawQuad(Shader *technique, const Image &src, const RenderTarget &dst, const RectI *sp, const RectI *dp) {
  if (!technique) return;
  Vec2 p0(-1, 1), p1(1, -1), t0(0, 0), t1(1, 1);
  if (dp) {
    Flt w = Flt(dst.hwSize.x), h = Flt(dst.hwSize.y);
    p0 = Vec2(2 * dp->min.x / w - 1, 1 - 2 * dp->min.y / h);
    p1 = Vec2(2 * dp->max.x / w - 1, 1 - 2 * dp->max.y / h);
  }
  if (sp) {
    Flt w = Flt(src.hwSize.x), h = Flt(src.hwSize.y);
    t0 = Vec2(sp->min.x / w, sp->min.y / h);
    t1 = Vec2(sp->max.x / w, sp->max.y / h);
  }
  Batcher.shader(technique);
  Batcher.setType(VI_2D_TEX, VI_STRIP);
  auto *v = static_cast<Vtx2DTex *>(Batcher.addVtx(4));
  if (!v) {
    Batcher.reset();
    return;
  }
  v[0] = {p0, t0};
  v[1] = {Vec2(p1.x, p0.y), Vec2(t1.x, t0.y)};
  v[2] = {Vec2(p0.x, p1.y), Vec2(t0.x, t1.y)};
  v[3] = {p1, t1};
  Batcher.end();
}
}  // namespace

void Image::copyHw(RenderTarget &dest, Bool keepTargets, const Rect *screenRect) {
  if (!screenRect) {
    drawCopy(dest, keepTargets, nullptr, nullptr);
    return;
  }
  Rect f = D.screenToUV(*screenRect);
  RectI sp, dp;
  AxisPixels(f.min.x, f.max.x, hwSize.x, dest.hwSize.x, sp.min.x, sp.max.x, dp.min.x, dp.max.x);
  AxisPixels(f.min.y, f.max.y, hwSize.y, dest.hwSize.y, sp.min.y, sp.max.y, dp.min.y, dp.max.y);
  drawCopy(dest, keepTargets, &sp, &dp);
}

void Image::drawCopy(RenderTarget &dest, Bool keepTargets, const RectI *sourcePixels, const RectI *destPixels) {
  if (this == &dest || !D.created()) return;
  // A back buffer typed linear but stored sRGB is read raw: the target writes through its twin.
  Bool swap = this == RendererBackBuffer() && type == R8G8B8A8 && hwType == R8G8B8A8_SRGB && dest.hasSecondView();
  if (swap) dest.swapSRGB();
  {
    CopyScope scope(dest, keepTargets);
    Batcher.image(this);
    DrawQuad(MainShaders.Draw, *this, dest, sourcePixels, destPixels);
  }
  if (swap) dest.swapSRGB();
}

void Image::drawShrunk(RenderTarget &dest, Bool keepTargets) {
  if (this == &dest || !D.created()) return;
  CopyScope scope(dest, keepTargets);
  Batcher.image(this);
  DrawQuad(MainShaders.DrawDown ? MainShaders.DrawDown : MainShaders.Draw, *this, dest, nullptr, nullptr);
}

void Image::copyHwMs(RenderTarget &dest, Bool keepTargets, Bool multisample, const Rect *screenRect) {
  if (!screenRect) {
    drawCopyMs(dest, keepTargets, multisample, nullptr);
    return;
  }
  Rect f = D.screenToUV(*screenRect);
  RectI px(RoundAway(f.min.x * size.x), RoundAway(f.min.y * size.y), RoundAway(f.max.x * size.x),
           RoundAway(f.max.y * size.y));
  drawCopyMs(dest, keepTargets, multisample, &px);
}

void Image::drawCopyMs(RenderTarget &dest, Bool keepTargets, Bool multisample, const RectI *pixels) {
  if (this == &dest || !D.created()) return;
  Shader *technique = samples <= 1   ? MainShaders.Draw
                      : !multisample ? MainShaders.DrawMs1
                      : dest.samples > 1 ? MainShaders.DrawMsM
                                         : MainShaders.DrawMsN;
  CopyScope scope(dest, keepTargets);
  Batcher.image(nullptr);
  if (MainShaders.Img) MainShaders.Img->image = this;
  if (MainShaders.ImgMS) MainShaders.ImgMS->image = this;
  DrawQuad(technique, *this, dest, pixels, pixels);
}
}  // namespace Ko
