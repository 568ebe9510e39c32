// Shadow-map layout: cascade cells and splits, cube-face borders and the factor's blurs.
#include "engine/graphics/renderer/shadows.h"

#include <cmath>

#include "engine/graphics/display.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/draw_lists.h"
#include "engine/graphics/renderer/frustum.h"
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

ShadowCascadeView ShadowCascadeFit(const VecD corners[8], const Vec &lightDir, Int cellTexels, Flt casterReach) {
  Vec z = lightDir;
  if (z.normalize() <= 0) z = Vec(0, -1, 0);
  Vec x = PerpN(z), y = Cross(z, x);
  // Light-plane coordinates relative to the first corner, which keeps far worlds precise.
  const VecD &o = corners[0];
  Vec2 p[8];
  Dbl minZ = 0, maxZ = 0;
  for (Int i = 0; i < 8; ++i) {
    Vec d(corners[i] - o);
    p[i] = Vec2(Dot(d, x), Dot(d, y));
    Dbl dz = Dot(d, z);
    if (i == 0 || dz < minZ) minZ = dz;
    if (i == 0 || dz > maxZ) maxZ = dz;
  }
  // The smallest enclosing rectangle has a side along an edge of the hull: every pair of
  // corners is tried as that side's direction.
  Vec2 bestAxis(1, 0);
  Flt bestArea = -1;
  for (Int i = 0; i < 8; ++i)
    for (Int j = i + 1; j < 8; ++j) {
      Vec2 a = p[j] - p[i];
      if (a.length2() < 1e-12f) continue;
      a.normalize();
      Vec2 b = Perp(a);
      Flt lo[2] = {3.4e38f, 3.4e38f}, hi[2] = {-3.4e38f, -3.4e38f};
      for (const Vec2 &q : p) {
        Flt u = Dot(q, a), v = Dot(q, b);
        lo[0] = Min(lo[0], u), hi[0] = Max(hi[0], u), lo[1] = Min(lo[1], v), hi[1] = Max(hi[1], v);
      }
      Flt area = (hi[0] - lo[0]) * (hi[1] - lo[1]);
      if (bestArea < 0 || area < bestArea - 1e-6f) bestArea = area, bestAxis = a;
    }
  Vec2 b = Perp(bestAxis);
  Vec ax = x * bestAxis.x + y * bestAxis.y, ay = x * b.x + y * b.y;
  ay = Cross(z, ax);  // keeps the axes right-handed
  Flt lo[2] = {3.4e38f, 3.4e38f}, hi[2] = {-3.4e38f, -3.4e38f};
  for (Int i = 0; i < 8; ++i) {
    Vec d(corners[i] - o);
    Flt u = Dot(d, ax), v = Dot(d, ay);
    lo[0] = Min(lo[0], u), hi[0] = Max(hi[0], u), lo[1] = Min(lo[1], v), hi[1] = Max(hi[1], v);
  }
  // Whole texels, so the map does not swim as the slice moves by less than one.
  Flt texel = Max(hi[0] - lo[0], hi[1] - lo[1]) / Max(cellTexels, 1);
  if (texel > 0)
    for (Int k = 0; k < 2; ++k) {
      lo[k] = std::floor(lo[k] / texel) * texel;
      hi[k] = std::ceil(hi[k] / texel) * texel;
    }
  ShadowCascadeView v;
  Flt back = Max(casterReach, 0.0f);
  Vec2 centre((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2);
  v.camera = MatrixM(Matrix3(ax, ay, z), o + VecD(ax * centre.x + ay * centre.y + z * Flt(minZ - back)));
  v.half = Vec2((hi[0] - lo[0]) / 2, (hi[1] - lo[1]) / 2);
  v.depth = Flt(maxZ - minZ) + back;
  return v;
}

void ShadowCascadeSlice(const Frustum &view, Flt from, Flt to, VecD out[8]) {
  const VecD &apex = view.points[0];
  for (Int i = 0; i < 4; ++i) {
    VecD d = view.points[1 + i] - apex;
    out[i] = apex + d * Dbl(from);
    out[4 + i] = apex + d * Dbl(to);
  }
}

Int ShadowDirectionalViews(const Vec &lightDir, Bool forward, ShadowCascadeView views[6], Int cells[6]) {
  const Frustum &f = CamFrustum;
  if (!f.persp || f.pointCount < 5 || f.range <= 0) return 0;
  Flt steps[6];
  Flt range = D.viewActive.range;
  Int n = ShadowSteps(range, D.viewActive.from, Renderer.shadowRange > 0 ? Renderer.shadowRange : range,
                      ShadowCascades(forward), 1, 2, steps);
  Int texels = Renderer.shadowMapSizeUsed > 0 ? Renderer.shadowMapSizeUsed : Max(D.shadowMapSize, 1);
  Flt reach = 8 * (Renderer.shadowRange > 0 ? Renderer.shadowRange : range);
  Flt from = D.viewActive.from / f.range;
  for (Int i = 0; i < n; ++i) {
    Flt to = steps[i] / f.range;
    VecD corners[8];
    ShadowCascadeSlice(f, from, to, corners);
    views[i] = ShadowCascadeFit(corners, lightDir, texels, reach);
    cells[i] = ShadowCascadeCell(i);
    from = to;
  }
  return n;
}

void ShadowMapRender(Int cell, const ShadowCascadeView &v) {
  RendererClass &R = Renderer;
  Int s = R.shadowMapSizeUsed;
  if (!R.shadowMap || s <= 0) return;
  Int cx = cell & 1, cy = cell / 2;
  D.viewport(RectI(s * cx, s * cy, s * (cx + 1), s * (cy + 1)));
  // The map's orthographic view stands in for the display's while the casters draw.
  ViewParams saved = D.viewActive;
  ViewParams map = saved;
  map.fovMode = FovOrthoVertical;
  map.fov = map.fovTan = v.half;
  map.from = 0;
  map.range = Max(v.depth, 0.01f);
  D.viewActive = map;
  map.setProjMatrix();
  MatrixM savedCam = CamMatrix;
  Frustum savedFrustum = ViewFrustum;
  SetCamMatrix(v.camera);
  ViewFrustum.set(map.range, v.half, v.camera);
  D.depthBias(1);
  D.depth(true);
  MarkDrawLists();
  R.callback();
  DrawShadowLists();
  D.depthBias(0);
  D.viewActive = saved;
  saved.setProjMatrix();
  SetCamMatrix(savedCam);
  ViewFrustum = savedFrustum;
}

Int ShadowDirectional(const Light &light) {
  RendererClass &R = Renderer;
  ShadowCascadeView views[6];
  Int cells[6];
  Int n = ShadowDirectionalViews(light.dir.dir, R.typeActive == 1, views, cells);
  if (!n || !R.shadowMap) return 0;
  Int stage = R.stage;
  RendererTargets bound = R.bound();
  R.setStage(8);
  D.alpha(0);
  R.set(nullptr, nullptr, nullptr, nullptr, R.shadowMap, false);
  D.clearDepth();
  for (Int i = 0; i < n; ++i) ShadowMapRender(cells[i], views[i]);
  R.set(bound);
  R.setStage(stage);
  SetShadowSteps(R.typeActive == 1);
  return n;
}

Int ShadowPoint(const Light &light) {
  RendererClass &R = Renderer;
  Int s = R.shadowMapSizeUsed;
  if (!R.shadowMap || s <= 0) return 0;
  struct Face {
    Int cell;
    Vec dir, up;
  };
  static const Face kFaces[6] = {{4, Vec(0, 0, 1), Vec(0, 1, 0)},  {5, Vec(0, 0, -1), Vec(0, 1, 0)},
                                 {1, Vec(-1, 0, 0), Vec(0, 1, 0)}, {0, Vec(1, 0, 0), Vec(0, 1, 0)},
                                 {3, Vec(0, -1, 0), Vec(0, 0, 1)}, {2, Vec(0, 1, 0), Vec(0, 0, -1)}};
  const Rect &view = D.viewRectUnits;
  Int border = ShadowBorder(light.rect, Vec2(view.w(), view.h()), s);
  Int face = s - 2 * border;
  Flt fov = ShadowFaceFov(face);
  Bool skipOutside = !CamFrustum(light.pos());
  Int stage = R.stage;
  RendererTargets bound = R.bound();
  R.setStage(8);
  D.alpha(0);
  R.set(nullptr, nullptr, nullptr, nullptr, R.shadowMap, false);
  D.clearDepth();
  ViewParams saved = D.viewActive;
  MatrixM savedCam = CamMatrix;
  Frustum savedFrustum = ViewFrustum;
  Int drawn = 0;
  for (const Face &f : kFaces) {
    MatrixM camera(Matrix3(Cross(f.up, f.dir), f.up, f.dir), light.pos());
    ViewParams map = saved;
    map.fovMode = FovBoth;
    map.fov = Vec2(fov, fov);
    map.from = Min(saved.from, light.range() * 0.01f);
    map.range = Max(light.range(), map.from + 0.01f);
    map.fovTan = Vec2(std::tan(fov / 2), std::tan(fov / 2));
    D.viewActive = map;
    ViewFrustum.set(map.range, map.fov, camera);
    if (skipOutside && !ViewFrustum.cutsFrustum(CamFrustum)) continue;
    Int cx = f.cell & 1, cy = f.cell / 2;
    D.viewport(RectI(s * cx + border, s * cy + border, s * (cx + 1) - border, s * (cy + 1) - border));
    map.setProjMatrix();
    SetCamMatrix(camera);
    D.depthBias(1);
    D.depth(true);
    MarkDrawLists();
    R.callback();
    DrawShadowLists();
    D.depthBias(0);
    ++drawn;
  }
  D.viewActive = saved;
  saved.setProjMatrix();
  SetCamMatrix(savedCam);
  ViewFrustum = savedFrustum;
  R.set(bound);
  R.setStage(stage);
  return drawn;
}
}  // namespace Ko
