#include "engine/graphics/view_params.h"

#include <cmath>

#include "engine/graphics/display.h"
#include "engine/graphics/render_services.h"

namespace Ko {
namespace {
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
  rect = r;
  rect &= RectI(VecI2(0, 0), size);
  full = rect.min.x <= 0 && rect.min.y <= 0 && rect.max.x >= size.x && rect.max.y >= size.y;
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

void ViewParams::set() const { D.viewport(rect); }
}  // namespace Ko
