/*
 * Turns a pixel rectangle, a depth range and a field of view into the projection matrix and the
 * viewport shader constant. computeFov fills in the missing angle and the sines, cosines and
 * tangents, and the two constant builders read its results. setRect alone leaves the angles as
 * they were, so a change of aspect needs computeFov afterwards.
 */
#include "engine/graphics/view_params.h"

#include <cmath>

#include "engine/graphics/display.h"
#include "engine/graphics/render_services.h"
#include "engine/graphics/shader_main.h"
#include "engine/math/render_link.h"

namespace Ko {
namespace {
// The upper limit is pi less the lower one. Between them the tangent of half the angle stays
// finite and above zero, so the projection can divide by it.
constexpr Flt kMinAngle = 0.000030517578f, kMaxAngle = 3.1415622f;
Flt ClampAngle(Flt a) { return a < kMinAngle ? kMinAngle : a > kMaxAngle ? kMaxAngle : a; }
}  // namespace

ViewParams &ViewParams::setView(const RectI &r, Flt f, Flt rng, const Vec2 &angles, Byte mode) {
  setRect(r);
  from = f;
  range = rng;
  fov = angles;
  fovMode = mode;
  return computeFov();
}

ViewParams &ViewParams::setFov(const Vec2 &angles, Byte mode) {
  fov = angles;
  fovMode = mode;
  return computeFov();
}

ViewParams &ViewParams::setFrom(Flt f) {
  from = f;
  return *this;
}

ViewParams &ViewParams::setRange(Flt r) {
  range = r;
  return *this;
}

ViewParams &ViewParams::setRect(const RectI &r) {
  VecI2 size = RenderTargetSize();
  auto axis = [](Int lo, Int hi, Int limit, Int &outLo, Int &outHi) {
    // The low edge is limited first and the high edge kept at or above it, so a rectangle beyond
    // the target becomes empty and not inverted: with limit 1920, 2000..2100 becomes 1920..1920.
    outLo = lo < 0 ? 0 : lo > limit ? limit : lo;
    outHi = hi < outLo ? outLo : hi > limit ? limit : hi;
  };
  axis(r.min.x, r.max.x, size.x, rect.min.x, rect.max.x);
  axis(r.min.y, r.max.y, size.y, rect.min.y, rect.max.y);
  full = rect.min.x == 0 && rect.min.y == 0 && rect.max.x == size.x && rect.max.y == size.y;
  return *this;
}

ViewParams &ViewParams::computeFov() {
  Flt pixel = D.pixelAspect > 0 ? D.pixelAspect : 1.0f;
  Flt aspect = rect.h() > 0 && rect.w() > 0 ? Flt(rect.w()) / rect.h() * pixel : 1.0f;
  switch (fovMode) {
    case FovHorizontal:
      fov.x = ClampAngle(fov.x);
      fov.y = 2 * std::atan(std::tan(fov.x / 2) / aspect);
      break;
    case FovBoth:
      fov.x = ClampAngle(fov.x);
      fov.y = ClampAngle(fov.y);
      break;
    case FovOrthoVertical: fov.x = aspect * fov.y; break;
    case FovOrthoHorizontal: fov.y = fov.x / aspect; break;
    default:
      fov.y = ClampAngle(fov.y);
      // The aspect scales the tangent, not the angle: 90 degrees high at aspect 2 gives 2 *
      // atan(2), about 126.9 degrees wide.
      fov.x = 2 * std::atan(std::tan(fov.y / 2) * aspect);
      break;
  }
  if (ortho()) {
    fovSin = Vec2();
    fovCos = Vec2(1, 1);
    fovTan = fov;
  } else {
    fovSin = Vec2(std::sin(fov.x / 2), std::sin(fov.y / 2));
    fovCos = Vec2(std::cos(fov.x / 2), std::cos(fov.y / 2));
    fovTan = Vec2(std::tan(fov.x / 2), std::tan(fov.y / 2));
  }
  return *this;
}

void ViewParams::setProjMatrix() const {
  Matrix4 &m = ActiveView.projMatrix;
  if (ortho()) {
    m.x.x = 1 / fov.x;
    m.y.y = 1 / fov.y;
    m.z.z = -1 / range;
    m.w.z = 1;
    m.z.w = 0;
    m.w.w = 1;
  } else {
    // At z = from, z * (1 - k) + k * from equals from, and the division by w = z gives 1; at z =
    // range the sum is 0. Doubles keep the small 1 - k accurate: about -0.0005 for 0.05 and 100.
    Dbl k = Dbl(range) / (Dbl(range) - from);
    m.x.x = 1 / fovTan.x;
    m.y.y = 1 / fovTan.y;
    m.z.z = Flt(1 - k);
    m.w.z = Flt(k * from);
    m.z.w = 1;
    m.w.w = 0;
  }
  if (MainShaders.ProjMatrix) MainShaders.ProjMatrix->set(m);
}

void ViewParams::setShaderViewport(const Flt *eyeOffset) const {
  if (!MainShaders.Viewport) return;
  VecI2 size = RenderTargetSize();
  if (size.x <= 0 || size.y <= 0) return;
  Flt W = Flt(size.x), H = Flt(size.y);
  Flt x0 = Flt(rect.min.x), y0 = Flt(rect.min.y), x1 = Flt(rect.max.x), y1 = Flt(rect.max.y);
  Flt tx = fovTan.x, ty = fovTan.y, sx = (x1 - x0) / W, sy = (y1 - y0) / H;
  // An empty rectangle would divide by zero below; the constant then keeps its earlier value.
  if (!(sx > 0) || !(sy > 0)) return;
  // Entries 4 and 5 map 0..1 across the rectangle to view tangents, 6 and 7 do so for 0..1 across
  // the whole target. For a full rectangle the two pairs are equal.
  Vec2 v[10] = {Vec2(from, range),
                Vec2((x0 + x1) / 2 / W, (y0 + y1) / 2 / H),
                Vec2(sx, sy),
                Vec2(sx / tx, sy / ty),
                Vec2(2 * tx, -2 * ty),
                Vec2(-tx, ty),
                Vec2(2 * tx / sx, -2 * ty / sy),
                Vec2(2 * tx * -(x0 / W / sx + 0.5f), -2 * ty * -(y0 / H / sy + 0.5f)),
                Vec2(sx / 2, -sy / 2),
                Vec2(x0 / W + sx / 2, y0 / H + sy / 2)};
  if (eyeOffset) {
    Flt o = (2 * tx / sx) * *eyeOffset * 0.25f;
    v[5].x -= o;
    v[7].x -= o;
  }
  MainShaders.Viewport->set(&v);
}

void ViewParams::set() const { D.viewport(rect); }
}  // namespace Ko
