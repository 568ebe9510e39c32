// Shadow-map layout: cascade cells and splits, cube-face borders and the factor's blurs.
#include "engine/graphics/renderer/shadows.h"

#include <cmath>

#include "engine/graphics/display.h"
#include "engine/graphics/renderer/lights.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/shader_main.h"

namespace Ko {
namespace {
template <typename T> T Mid(T v, T lo, T hi) { return v < lo ? lo : v > hi ? hi : v; }
}  // namespace

Int ShadowCascadeCell(Int cascade) {
  static constexpr Int kCells[6] = {4, 5, 0, 1, 2, 3};
  return kCells[Mid(cascade, 0, 5)];
}

Vec2 ShadowCellOffset(Int cell) { return Vec2((cell & 1) ? 0.75f : 0.25f, Flt(cell / 2) / 3 + 1.0f / 6); }

Int ShadowSteps(Flt viewRange, Flt nearDist, Flt shadowRange, Int n, Flt a, Flt b, Flt out[6]) {
  n = Mid(n, 1, 6);
  Dbl r = Max(viewRange, 1e-6f);
  Dbl nearF = nearDist / r, farF = Max(Dbl(nearDist) + 0.01, Dbl(shadowRange)) / r, span = farF - nearF;
  for (Int i = 1; i <= n; ++i) {
    Dbl t = Dbl(i) / n;
    Dbl split = i == n ? 1 : std::pow(t, t * a + b);
    out[i - 1] = Flt(r * (nearF + span * split));
  }
  return n;
}

Int SetShadowSteps(Bool forward) {
  Flt steps[6];
  Int n = ShadowSteps(D.viewActive.range, D.viewActive.from, Renderer.shadowRange, ShadowCascades(forward), 1, 2,
                      steps);
  for (Int i = 0; i < n; ++i)
    if (ShaderParam *p = MainShaders.ShdStep[i]) p->set(steps[i]);
  return n;
}

Int ShadowBorder(const Rect &lightRect, const Vec2 &screenSize, Int s, Flt scale) {
  Flt screen = Min(screenSize.x, screenSize.y);
  Flt frac = screen > 0 ? Mid(Max(lightRect.w(), lightRect.h()) / screen, 0.0f, 1.0f) : 1;
  Int half = s / 2;
  if (half < 1) return 0;
  Int border = half - Int(std::floor(frac * scale * half + 0.5f));
  return Mid(border, 0, half - 1);
}

Flt ShadowFaceFov(Int faceSize) { return 2 * std::atan(1 + 2.0f / Max(faceSize, 1)); }

Int ShadowBlurTechniques(Int softness, Bool directional, Shader *out[2]) {
  Int a = directional ? 0 : 1;
  if (softness <= 0) return 0;
  if (softness >= 5) {
    out[0] = MainShaders.ShdBlurX[a];
    out[1] = MainShaders.ShdBlurY[a];
    return 2;
  }
  out[0] = MainShaders.ShdBlur[a][softness - 1];
  return 1;
}
}  // namespace Ko
