// Screen units, the view, clears, the screen fade and the palette images of the display.
#include <cmath>

#include "engine/app/application.h"
#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/graphics/render_services.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/virtual_reality.h"
#include "engine/graphics/vtx_ind.h"
#include "engine/math/render_link.h"
#include "engine/platform/gpu/gpu.h"
#include "engine/platform/sdl/window_sdl.h"

namespace Ko {
namespace {
// Turns the monitor's shape and the GUI scale into screen units, and those into the view, the
// level of detail factors and the shader coordinates. A change of size or scale runs through
// units(), which recomputes the conversion factors and ends in viewUpdate(). The view setters
// change viewAsked; viewApply() copies it to viewActive and derives the rest from that copy. The
// conversions between units, pixels and texture coordinates read what units() left behind, so it
// has to run first. The clears follow the active view, and the fade carries one picture over
// several frames.
Flt MonitorAspect() {
  Platform::ScreenRect full, work;
  Int w = MainApp.desktopSize.x, h = MainApp.desktopSize.y;
  if (MainApp.window && Platform::ScreenBounds(Platform::WindowScreen(MainApp.window), full, work)) w = full.w, h = full.h;
  return h ? Flt(w) / h : 1.0f;
}

VecI2 DisplayPixels() { return VecI2(Display::swapChainDesc.width, Display::swapChainDesc.height); }
}  // namespace

// Screen units ------------------------------------------------------------------------------------
void Display::aspectUpdate(Bool force, Bool quiet) {
  // Before the display is created the aspect is merely remembered. A later call with the same
  // aspect needs force to get past this test and compute the units.
  Flt a = MonitorAspect();
  if (a == aspect && !force) return;
  aspect = a;
  if (!created()) return;
  VecI2 px = DisplayPixels();
  // Full screen stretches the mode's pixels over the monitor.
  Flt screen_aspect = fullScreen ? a : (px.y ? Flt(px.x) / px.y : 1.0f);
  extent = Vec2(screen_aspect, 1);
  // Monitor aspect over mode aspect, which is the width of a pixel relative to its height. A 1280
  // x 1024 mode on a 16:9 monitor gives 1.778 / 1.25 = 1.42; in a window pixels count as square.
  pixelAspect = fullScreen && px.x > 0 && px.y > 0 ? a / (Flt(px.x) / px.y) : 1.0f;
  vrScale = Vec2(1, 1);
  // Saved before units() replaces it, because the listeners get the old size. An old size of zero
  // notifies nobody.
  Vec2 old = half;
  units();
  if (!quiet && old.x > 0 && old.y > 0) {
    if (DisplayServicesHooks.guiScreenChanged) DisplayServicesHooks.guiScreenChanged(old.x);
    if (MainApp.onDisplayChange) MainApp.onDisplayChange(old);
  }
}

void Display::setGuiScale(Flt scale) {
  if (scale == guiScale) return;
  guiScale = scale;
  if (!created()) return;
  Vec2 old = half;
  units();
  if (DisplayServicesHooks.guiScreenChanged) DisplayServicesHooks.guiScreenChanged(old.x);
  if (MainApp.onDisplayChange) MainApp.onDisplayChange(old);
}

void Display::units() {
  // A larger GUI scale leaves fewer units on the screen, so things of a fixed unit size look
  // bigger. At 1920 x 1080 and scale 1, half is (1.778, 1) and a unit is 540 pixels; at scale 2 a
  // unit is 1080 pixels.
  half = Vec2(extent.x / guiScale, extent.y / guiScale);
  screenSize = half * 2;
  VecI2 px = DisplayPixels();
  unitsPerPixel = Vec2(screenSize.x / px.x, screenSize.y / px.y);
  halfUnitsPerPixel = unitsPerPixel * 0.5f;
  pixelsPerUnit = Vec2(px.x / screenSize.x, px.y / screenSize.y);
  // Pixel centres: the first lies on the screen's edge, the last on the opposite one.
  pixelToUnitScale = Vec2(screenSize.x / (px.x > 1 ? px.x - 1 : 1), -screenSize.y / (px.y > 1 ? px.y - 1 : 1));
  pixelToUnitOffset = Vec2(-half.x, half.y);
  // Comes last, since a partial view is converted back to pixels with the factors set above.
  viewUpdate();
}

// Rounds the distance from the left edge to whole pixels; snapY() measures from the top edge, so
// both count in the direction of the pixel grid.
Flt Display::snapX(Flt x) const { return RoundEdge((half.x + x) * pixelsPerUnit.x) * unitsPerPixel.x - half.x; }
Flt Display::snapY(Flt y) const { return half.y - RoundEdge((half.y - y) * pixelsPerUnit.y) * unitsPerPixel.y; }
Vec2 Display::snap(const Vec2 &p) const { return Vec2(snapX(p.x), snapY(p.y)); }

Flt Display::snapRect(Rect &rect) const {
  // The top left corner decides the shift for the whole rectangle. Its size is kept, so the
  // opposite corner may still lie between pixels.
  Vec2 d(snapX(rect.min.x) - rect.min.x, snapY(rect.max.y) - rect.max.y);
  rect += d;
  return rect.min.x;
}

RectI Display::screenToPixelRect(const Rect &r) const {
  // Y grows upward in units and downward in pixels, so max.y becomes the smaller row. Edges are
  // rounded rather than sizes, which lets rectangles with a common edge share it in pixels too.
  return RectI(RoundEdge((half.x + r.min.x) * pixelsPerUnit.x), RoundEdge((half.y - r.max.y) * pixelsPerUnit.y),
               RoundEdge((half.x + r.max.x) * pixelsPerUnit.x), RoundEdge((half.y - r.min.y) * pixelsPerUnit.y));
}

Vec2 Display::screenToUV(const Vec2 &p) const { return Vec2((half.x + p.x) / screenSize.x, (half.y - p.y) / screenSize.y); }
Rect Display::screenToUV(const Rect &r) const {
  Vec2 top_left = screenToUV(Vec2(r.min.x, r.max.y)), bottom_right = screenToUV(Vec2(r.max.x, r.min.y));
  return Rect(top_left, bottom_right);
}

VecI2 Display::screenToPixelCentres(const Vec2 &p) const {
  // Inverse of pixelToScreen(), which spreads the pixel centres from edge to edge: with 1920
  // columns, column 0 lies at -half.x and column 1919 at +half.x.
  return VecI2(RoundCentre((p.x - pixelToUnitOffset.x) / pixelToUnitScale.x),
               RoundCentre((p.y - pixelToUnitOffset.y) / pixelToUnitScale.y));
}
RectI Display::screenToPixelCentres(const Rect &r) const {
  VecI2 a = screenToPixelCentres(Vec2(r.min.x, r.max.y)), b = screenToPixelCentres(Vec2(r.max.x, r.min.y));
  return RectI(a, b);
}

Vec2 Display::pixelToScreen(const Vec2 &px) const {
  return Vec2(px.x * pixelToUnitScale.x + pixelToUnitOffset.x, px.y * pixelToUnitScale.y + pixelToUnitOffset.y);
}
Vec2 Display::pixelToScreen(const VecI2 &px) const { return pixelToScreen(Vec2(Flt(px.x), Flt(px.y))); }
// A size counts whole pixels, so it uses the screen divided by the pixel count, not the centre
// grid, which divides by one less.
Vec2 Display::pixelToScreenSize(const VecI2 &px) const { return Vec2(px.x * unitsPerPixel.x, px.y * unitsPerPixel.y); }

// The view ----------------------------------------------------------------------------------------
void Display::viewRect(const Rect *rect, Flt from, Flt range, const Vec2 &fov, Byte mode) {
  RectI px;
  if (rect) {
    // Kept in units so that viewUpdate() can find the pixels again after the units change. A null
    // rectangle leaves the stored one alone.
    viewScreenRect = *rect;
    px = screenToPixelRect(*rect);
  } else {
    px = RectI(VecI2(0, 0), RenderTargetSize());
  }
  viewAsked.setView(px, from, range, fov, mode);
  viewApply();
}

void Display::viewFov(Flt angle, Byte mode) {
  if (angle == viewFovGiven && mode == viewAsked.fovMode) return;
  viewAsked.setFov(Vec2(angle, angle), mode);
  viewApply();
}

void Display::viewRange(Flt range) {
  if (range == viewAsked.range) return;
  viewAsked.setRange(range);
  viewApply();
}

void Display::viewPixels(const RectI *rect) {
  RectI px = rect ? *rect : RectI(VecI2(0, 0), RenderTargetSize());
  // An unchanged rectangle still goes through viewApply() below, which sets the viewport and
  // projection again.
  if (!(px == viewAsked.rect)) {
    viewAsked.setRect(px);
    viewScreenRect = Rect(px.min.x * unitsPerPixel.x - half.x, half.y - px.max.y * unitsPerPixel.y,
                          px.max.x * unitsPerPixel.x - half.x, half.y - px.min.y * unitsPerPixel.y);
  }
  viewApply();
}

void Display::viewUpdate() {
  viewAsked.setRect(viewAsked.full ? RectI(VecI2(0, 0), RenderTargetSize()) : screenToPixelRect(viewScreenRect));
  viewAsked.computeFov();
  viewApply();
}

void Display::viewApply() {
  // From here on the steps read viewActive. viewFactors() has to run before ActiveView is filled,
  // because it computes viewRectUnits.
  viewActive = viewAsked;
  const ViewParams &v = viewActive;
  if (lock().owned()) v.set();
  v.setShaderViewport(nullptr);
  v.setProjMatrix();
  if (Renderer.updateFrustum) Renderer.updateFrustum();
  viewFrom = v.ortho() ? 0 : v.from;
  viewFovGiven = v.fovMode == FovHorizontal || v.fovMode == FovOrthoHorizontal ? v.fov.x : v.fov.y;
  viewFactors();
  viewCoords(-1);
  ActiveView.mode = v.fovMode;
  ActiveView.nearZ = viewFrom;
  ActiveView.farZ = v.range;
  ActiveView.fov = viewFovGiven;
  ActiveView.viewport = viewRectUnits;
  // The field of view is folded in here and again in lodFactors(), so the view and the factors may
  // be set in either order.
  Flt t = v.fovTan.y * v.fovTan.y;
  for (Int i = 0; i < 2; ++i) lodFactorTan2[i] = lodFactor2[i] * t;
}

void Display::viewFactors() {
  const ViewParams &v = viewActive;
  VecI2 rs = RenderTargetSize();
  if (rs.x <= 0 || rs.y <= 0) return;
  // Units per pixel of the render target, not of the window: a target of half the size still spans
  // the whole screen in units.
  Vec2 per_px(screenSize.x / rs.x, screenSize.y / rs.y);
  viewRectUnits = Rect(v.rect.min.x * per_px.x - half.x, half.y - v.rect.max.y * per_px.y, v.rect.max.x * per_px.x - half.x,
                       half.y - v.rect.min.y * per_px.y);
  viewCenter = viewRectUnits.center();
  Int vw = v.rect.w(), vh = v.rect.h();
  // For a full view this is fovTan / half; a view over half the target's width doubles x. An empty
  // rectangle keeps the previous scale.
  if (vw > 0 && vh > 0 && half.x > 0 && half.y > 0)
    viewScale = Vec2(Flt(rs.x) / (vw * half.x) * v.fovTan.x, Flt(rs.y) / (vh * half.y) * v.fovTan.y);
  viewScaleRT = viewScale;
  if (MainShaders.DepthWeightScale) MainShaders.DepthWeightScale->set(v.fovTan.y * 0.0071407403f);
}

void Display::viewCoords(Int eye) {
  if (!MainShaders.Coords || half.x <= 0 || half.y <= 0) return;
  // Applied as scale then offset, eye 0 maps x from -half.x to 0 onto -1 to 1, and eye 1 does the
  // same with 0 to half.x. Other values of eye use the active view.
  if (eye == 0 || eye == 1) {
    // One half of the target per eye.
    MainShaders.Coords->set(Vec4(2 / half.x, 1 / half.y, eye ? -1.0f : 1.0f, 0));
    return;
  }
  const ViewParams &v = viewActive;
  VecI2 rs = RenderTargetSize();
  Int vw = v.rect.w(), vh = v.rect.h();
  if (v.full || vw <= 0 || vh <= 0) {
    MainShaders.Coords->set(Vec4(1 / half.x, 1 / half.y, 0, 0));
    return;
  }
  // Scale in xy, offset in zw, stretching the view's rectangle over -1 to 1. On a target 800 wide,
  // a view from 400 to 800 gets the x scale 2 / half.x and the offset -(800 + 400 - 800) / 400 =
  // -1, so x = 0 lands on -1 and half.x on 1.
  MainShaders.Coords->set(Vec4(Flt(rs.x) / vw / half.x, Flt(rs.y) / vh / half.y,
                               -Flt(v.rect.max.x + v.rect.min.x - rs.x) / vw, Flt(v.rect.min.y + v.rect.max.y - rs.y) / vh));
}

void Display::lodFactors(Flt factor, Flt mirrorFactor) {
  lodFactorValue = Max(0.0f, factor);
  lodMirrorFactor = Max(0.0f, mirrorFactor);
  Flt m = lodFactorValue * lodMirrorFactor;
  // Squares: index 0 for the main view, 1 for mirrors, whose factor is the product of both
  // arguments. Factors 2 and 0.5 give 4 and 1; negative input was raised to 0.
  lodFactor2[0] = lodFactorValue * lodFactorValue;
  lodFactor2[1] = m * m;
  Flt t = viewActive.fovTan.y * viewActive.fovTan.y;
  for (Int i = 0; i < 2; ++i) lodFactorTan2[i] = lodFactor2[i] * t;
}

Flt Display::lodSelect() const {
  Bool mirror = Renderer.mirrorStage;
  return lodFactorTan2[mirror ? 1 : 0];
}

// Clears ------------------------------------------------------------------------------------------
void Display::clear(const Color &color) {
  clearCol(color);
  clearDepthStencil(0);
}

void Display::clearCol(const Color &color) { clearCol(color.asLinearVec4()); }

void Display::clearCol(const Vec4 &color) {
  if (!device) return;
  // Clearing the target would also fill the area outside a partial view, so that case draws a quad
  // instead, then puts the blend mode and the clip permission back.
  if (viewActive.full) {
    Flt c[4] = {color.x, color.y, color.z, color.w};
    if (Platform::GpuView *t = RenderColorTarget(0)) device->clearRenderTarget(t, c);
    return;
  }
  // A quad over the view, unclipped and unblended.
  Bool allowed = clipAllowed;
  clipAllow(false);
  Byte mode = alpha(0);
  DrawColorRect(color, nullptr);
  alpha(mode);
  clipAllow(allowed);
}

void Display::clearCol(Int target, const Vec4 &color) {
  if (!device) return;
  Flt c[4] = {color.x, color.y, color.z, color.w};
  if (Platform::GpuView *t = RenderColorTarget(target)) device->clearRenderTarget(t, c);
}

void Display::clearDepthStencil(Byte stencil) {
  if (!device) return;
  if (Platform::GpuView *d = RenderDepthTarget())
    device->clearDepthStencil(d, Platform::GPU_CLEAR_DEPTH | Platform::GPU_CLEAR_STENCIL, 0, stencil);
}

void Display::clearDepth() {
  if (!device) return;
  if (Platform::GpuView *d = RenderDepthTarget()) device->clearDepthStencil(d, Platform::GPU_CLEAR_DEPTH, 0, 0);
}

// The screen fade ---------------------------------------------------------------------------------
void Display::fadeRelease() {
  if (fadeTarget) FadeDrop(fadeTarget);
  fadeTarget = nullptr;
  fadePending = false;
  fadeTime = fadeStep = 0;
}

void Display::fade(Flt seconds, Bool immediate) {
  // With virtual reality active the call is ignored, even one that would end a fade.
  if (VirtualReality.active()) return;
  if (seconds <= 0) {
    fadeRelease();
    return;
  }
  if (!immediate) {
    fadePending = true;
    fadeTime = seconds;
    return;
  }
  if (!created()) return;
  SyncLocker locker(lock());
  // Made before the old fade is released, so a failure leaves the running fade as it was.
  // fadeRelease() zeroes the time, hence the new time is stored after it.
  Image *picture = FadeRender();
  if (!picture) return;
  fadeRelease();
  fadeTarget = picture;
  fadeTime = seconds;
  fadeStep = 0;
}

void Display::fadeDrawTarget() {
  if (!fadeTarget || !MainShaders.DrawA) return;
  // fadeStep climbs from 0 to 1, so the shader's value falls from 1 to 0.
  if (MainShaders.Step) MainShaders.Step->set(1 - fadeStep);
  Byte mode = alpha(1);
  MainShaders.DrawA->draw(fadeTarget, nullptr);
  alpha(mode);
}

void Display::fadeDraw() {
  // The running fade is drawn before a pending one captures its picture and takes over.
  fadeDrawTarget();
  if (fadePending) {
    fadePending = false;
    fadeStep = 0;
    Image *picture = FadeCapture();
    if (picture) {
      if (fadeTarget) FadeDrop(fadeTarget);
      fadeTarget = picture;
    }
  }
}

void Display::fadeUpdate() { fadeUpdate(Time.step()); }

void Display::fadeUpdate(Dbl frameTime) {
  if (!fadeTarget) return;
  // A fadeTarget implies a positive fadeTime, as fade() releases on zero or less. A 0.5 second
  // fade at 0.01 second frames gains 0.02 a frame and ends after about 50.
  fadeStep += Flt(frameTime / fadeTime);
  if (fadeStep >= 1) fadeRelease();
}

// Palette images ----------------------------------------------------------------------------------
void Display::setPalette(Int slot, Image *image) {
  if (slot < 0 || slot > 1) return;
  // Taken before the old reference is dropped, so that setting the same image again cannot release
  // it in between.
  if (image) Images.addRef(image);
  if (paletteRef[slot]) Images.releaseRef(paletteRef[slot]);
  paletteRef[slot] = image;
  if (!image) {
    delete palette[slot];
    palette[slot] = nullptr;
    return;
  }
  if (!palette[slot]) palette[slot] = new Image;
  palette[slot]->del();
  PaletteCopy(*image, *palette[slot]);
}
}  // namespace Ko
