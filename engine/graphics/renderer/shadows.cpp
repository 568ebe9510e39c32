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
#include "engine/platform/gpu/gpu.h"

namespace Ko {
namespace {
template <typename T> T Mid(T v, T lo, T hi) { return v < lo ? lo : v > hi ? hi : v; }
}  // namespace

// The atlas is two cells wide and three high, with column cell & 1 and row cell / 2. The two
// nearest cascades take the last row and cascades 2 to 5 fill the cells from 0. An index out of
// range is clamped.
Int ShadowCascadeCell(Int cascade) {
  static constexpr Int kCells[6] = {4, 5, 0, 1, 2, 3};
  return kCells[Mid(cascade, 0, 5)];
}

// The centre of a cell as a fraction of the atlas: cell 3 is column 1 of row 1, so x is 0.75 and y
// is 1/3 + 1/6 = 0.5.
Vec2 ShadowCellOffset(Int cell) { return Vec2((cell & 1) ? 0.75f : 0.25f, Flt(cell / 2) / 3 + 1.0f / 6); }

// Far distances of n cascades, with n clamped to 1..6 and returned; entries of out past n are not
// written. The exponent t * a + b packs the splits near the camera: with n 4, a 1, b 2, a near
// distance of 0 and a shadow range of 100, they fall at about 4.4, 17.7, 45.3 and 100.
Int ShadowSteps(Flt viewRange, Flt nearDist, Flt shadowRange, Int n, Flt a, Flt b, Flt out[6]) {
  n = Mid(n, 1, 6);
  Dbl r = Max(viewRange, 1e-6f);
  // The far end is kept at least 0.01 past the near one, so the span stays positive even when the
  // shadow range is shorter than the near distance.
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

// Texels left unused on each side of a cube face's cell, so a light that is small on screen draws
// a smaller face. With s 1024, scale 1 and a light covering half the screen, the border is 512 -
// 256 = 256 and the face 512 texels wide. The clamp to half - 1 keeps at least two texels of face;
// an empty screen size counts as full coverage.
Int ShadowBorder(const Rect &lightRect, const Vec2 &screenSize, Int s, Flt scale) {
  Flt screen = Min(screenSize.x, screenSize.y);
  Flt frac = screen > 0 ? Mid(Max(lightRect.w(), lightRect.h()) / screen, 0.0f, 1.0f) : 1;
  Int half = s / 2;
  if (half < 1) return 0;
  Int border = half - Int(std::floor(frac * scale * half + 0.5f));
  return Mid(border, 0, half - 1);
}

// Slightly over 90 degrees: the half-angle's tangent is 1 plus one texel (2 / faceSize), so
// neighbouring faces overlap at their edges. A face of 256 texels gets about 90.45 degrees.
Flt ShadowFaceFov(Int faceSize) { return 2 * std::atan(1 + 2.0f / Max(faceSize, 1)); }

// Softness 1 to 4 picks a single pass, 5 and up a horizontal and a vertical one, in that order.
// Entries past the returned count are not written, and a returned entry can be null, which
// ShadowBlur checks.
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

ShadowCascadeView ShadowCascadeFit(const VecD corners[8], const Vec &lightDir, Int cellTexels, Flt casterReach,
                                   Bool stable) {
  return ShadowCascadeFit(corners, 8, lightDir, cellTexels, casterReach, stable);
}

// Fits an orthographic map camera, looking along the light, around the points. Stable mode trades
// resolution for a square of constant size; otherwise the tightest rectangle in the light plane is
// searched for. A light direction of zero length counts as straight down.
ShadowCascadeView ShadowCascadeFit(const VecD *points, Int count, const Vec &lightDir, Int cellTexels,
                                   Flt casterReach, Bool stable) {
  Vec z = lightDir;
  if (z.normalize() <= 0) z = Vec(0, -1, 0);
  Vec x = PerpN(z), y = Cross(z, x);
  // The local array holds 20 points, the capacity ShadowSliceAboveGround's output has too; at
  // least one point must exist, since points[0] is the origin of everything below.
  count = Mid(count, 1, 20);
  // Light-plane coordinates relative to the first point, which keeps far worlds precise.
  const VecD &o = points[0];
  Vec2 p[20];
  Dbl minZ = 0, maxZ = 0;
  for (Int i = 0; i < count; ++i) {
    Vec d(points[i] - o);
    p[i] = Vec2(Dot(d, x), Dot(d, y));
    Dbl dz = Dot(d, z);
    if (i == 0 || dz < minZ) minZ = dz;
    if (i == 0 || dz > maxZ) maxZ = dz;
  }
  ShadowCascadeView v;
  // The camera is pulled back against the light by this much, so casters between the light and the
  // slice still land in the map.
  Flt back = Max(casterReach, 0.0f);
  if (stable) {
    // The longest distance between two points bounds every turn of the slice.
    Flt side = 0;
    Vec2 centre(0, 0);
    for (Int i = 0; i < count; ++i) {
      centre += p[i];
      for (Int j = i + 1; j < count; ++j) side = Max(side, Flt(Dist(points[i], points[j])));
    }
    centre /= Flt(count);
    side = Max(side, 1e-4f);
    Flt texel = side / Max(cellTexels, 1);
    // Snapped in world terms on the part of the centre below 1024 units, where floats are fine.
    for (Int k = 0; k < 2; ++k) {
      const Vec &axis = k ? y : x;
      // The centre moves in whole texels of the world, so a moving camera does not make shadow
      // edges crawl. With texel 0.5 and world 2050.3 the base is 2048, the remainder 2.3 rounds to
      // 5 texels, and the result is 2050.5.
      Dbl world = Dot(o, VecD(axis)) + (k ? centre.y : centre.x);
      Dbl base = world - std::fmod(world, 1024.0);
      Dbl snapped = base + std::floor((world - base) / texel + 0.5) * texel;
      (k ? centre.y : centre.x) = Flt(snapped - Dot(o, VecD(axis)));
    }
    v.camera = MatrixM(Matrix3(x, y, z), o + VecD(x * centre.x + y * centre.y + z * Flt(minZ - back)));
    v.half = Vec2(side / 2, side / 2);
    v.depth = Flt(maxZ - minZ) + back;
    return v;
  }
  // The smallest enclosing rectangle has a side along an edge of the hull: every pair of
  // points is tried as that side's direction.
  Vec2 bestAxis(1, 0);
  // Negative means no direction has been measured yet. If all points coincide in the light plane,
  // every pair is skipped and the default axis stays.
  Flt bestArea = -1;
  for (Int i = 0; i < count; ++i)
    for (Int j = i + 1; j < count; ++j) {
      Vec2 a = p[j] - p[i];
      // Points that coincide in the light plane give no direction to normalise.
      if (a.length2() < 1e-12f) continue;
      a.normalize();
      Vec2 b = Perp(a);
      Flt lo[2] = {3.4e38f, 3.4e38f}, hi[2] = {-3.4e38f, -3.4e38f};
      for (Int k = 0; k < count; ++k) {
        Flt u = Dot(p[k], a), w = Dot(p[k], b);
        lo[0] = Min(lo[0], u), hi[0] = Max(hi[0], u), lo[1] = Min(lo[1], w), hi[1] = Max(hi[1], w);
      }
      Flt area = (hi[0] - lo[0]) * (hi[1] - lo[1]);
      // A later pair must be smaller by more than 1e-6, so a tie within rounding keeps the axis
      // found first.
      if (bestArea < 0 || area < bestArea - 1e-6f) bestArea = area, bestAxis = a;
    }
  Vec ax = x * bestAxis.x + y * bestAxis.y;
  Vec ay = Cross(z, ax);  // keeps the axes right-handed
  Flt lo[2] = {3.4e38f, 3.4e38f}, hi[2] = {-3.4e38f, -3.4e38f};
  for (Int i = 0; i < count; ++i) {
    Vec d(points[i] - o);
    Flt u = Dot(d, ax), w = Dot(d, ay);
    lo[0] = Min(lo[0], u), hi[0] = Max(hi[0], u), lo[1] = Min(lo[1], w), hi[1] = Max(hi[1], w);
  }
  // Whole texels, so the map does not swim as the slice moves by less than one.
  Flt texel = Max(hi[0] - lo[0], hi[1] - lo[1]) / Max(cellTexels, 1);
  // A fit with no extent in the light plane has a texel of 0, and dividing by it would turn the
  // bounds into NaN.
  if (texel > 0)
    for (Int k = 0; k < 2; ++k) {
      lo[k] = std::floor(lo[k] / texel) * texel;
      hi[k] = std::ceil(hi[k] / texel) * texel;
    }
  Vec2 centre((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2);
  v.camera = MatrixM(Matrix3(ax, ay, z), o + VecD(ax * centre.x + ay * centre.y + z * Flt(minZ - back)));
  v.half = Vec2((hi[0] - lo[0]) / 2, (hi[1] - lo[1]) / 2);
  v.depth = Flt(maxZ - minZ) + back;
  return v;
}

// Cuts a slice to its part above height h: the corners above it plus the points where edges cross
// it. A slice wholly above or wholly below comes back unchanged with 8 points, so the fit always
// has a volume. Corners must run in order around the near quad (0 to 3) and the far quad (4 to 7),
// as ShadowCascadeSlice writes them, or the edge indices join the wrong points.
Int ShadowSliceAboveGround(const VecD c[8], Dbl h, VecD out[20]) {
  Int above = 0;
  for (Int i = 0; i < 8; ++i) above += c[i].y > h;
  if (above == 0 || above == 8) {
    for (Int i = 0; i < 8; ++i) out[i] = c[i];
    return 8;
  }
  Int n = 0;
  for (Int i = 0; i < 8; ++i)
    if (c[i].y > h) out[n++] = c[i];
  // The slice's 12 edges: around the near and the far quad, and between them.
  for (Int e = 0; e < 12; ++e) {
    // Edge 2 joins corners 2 and 3, edge 7 closes the far quad from 7 to 4, and edge 8 joins near
    // corner 0 to far corner 4.
    Int a = e < 4 ? e : e < 8 ? 4 + (e - 4) : e - 8;
    Int b = e < 4 ? (e + 1) % 4 : e < 8 ? 4 + (e - 3) % 4 : e - 4;
    // An edge with both ends on one side has no crossing; skipping it also keeps the divisor below
    // from being zero.
    if ((c[a].y > h) == (c[b].y > h)) continue;
    Dbl t = (h - c[a].y) / (c[b].y - c[a].y);
    out[n++] = c[a] + (c[b] - c[a]) * t;
  }
  return n;
}

// How far along the view range ground-clipped shadows need to reach: the largest fraction any of
// the four side edges covers before it meets height h. An edge from 10 above the ground to 90
// below it gives 10 / 100 = 0.1. One that is level or rises gives 1, and one that starts at or
// below the ground gives 0.
Flt ShadowGroundFraction(const Frustum &f, Dbl h) {
  Flt best = 0;
  for (Int i = 0; i < 4; ++i) {
    VecD a = f.points[0], b = f.points[1 + i];
    if (f.pointCount >= 8) a = f.points[i], b = f.points[4 + i];
    Flt t;
    if (a.y <= h) t = 0;
    else if (b.y >= a.y) t = 1;
    else t = Flt(Mid((a.y - h) / (a.y - b.y), 0.0, 1.0));
    best = Max(best, t);
  }
  return best;
}

// from and to are fractions of the frustum's range, not distances, because points[1] to points[4]
// are its corners at full range. The frustum must be a perspective one with its apex in points[0].
void ShadowCascadeSlice(const Frustum &view, Flt from, Flt to, VecD out[8]) {
  const VecD &apex = view.points[0];
  for (Int i = 0; i < 4; ++i) {
    VecD d = view.points[1 + i] - apex;
    out[i] = apex + d * Dbl(from);
    out[4 + i] = apex + d * Dbl(to);
  }
}

// Lays out the cascades of a directional light for the current camera without drawing. Returns 0,
// with both arrays untouched, when the frustum is not a perspective one or has no range.
Int ShadowDirectionalViews(const Vec &lightDir, Bool forward, ShadowCascadeView views[6], Int cells[6]) {
  const Frustum &f = CamFrustum;
  if (!f.persp || f.pointCount < 5 || f.range <= 0) return 0;
  Flt steps[6];
  Flt range = D.viewActive.range;
  Flt shadowRange = Renderer.shadowRange > 0 ? Renderer.shadowRange : range;
  // The default ground height is about -1.8e308, so this comparison tells whether one was set.
  // Stable mode leaves the ground out, since cutting the slice would change the map's size as the
  // camera moves.
  Bool ground = Renderer.groundHeight > -1e300 && !D.shadowStable;
  if (ground) {
    // Nothing below the ground casts onto what the camera sees of it.
    Flt lowest = D.viewActive.from + 0.01f;
    // With a frustum range of 1000 and a ground fraction of 0.1, a shadow range of 300 shrinks to
    // 100. The lower bound leaves a usable span when the camera is at or below the ground.
    shadowRange = Max(Min(shadowRange, ShadowGroundFraction(f, Renderer.groundHeight) * f.range), lowest);
  }
  Int n = ShadowSteps(range, D.viewActive.from, shadowRange, ShadowCascades(forward), 1, 2, steps);
  Int texels = Renderer.shadowMapSizeUsed > 0 ? Renderer.shadowMapSizeUsed : Max(D.shadowMapSize, 1);
  Flt reach = 8 * (Renderer.shadowRange > 0 ? Renderer.shadowRange : range);
  Flt from = D.viewActive.from / f.range;
  for (Int i = 0; i < n; ++i) {
    Flt to = steps[i] / f.range;
    VecD corners[8], points[20];
    ShadowCascadeSlice(f, from, to, corners);
    Int count = 8;
    if (ground)
      count = ShadowSliceAboveGround(corners, Renderer.groundHeight, points);
    else
      for (Int k = 0; k < 8; ++k) points[k] = corners[k];
    views[i] = ShadowCascadeFit(points, count, lightDir, texels, reach, D.shadowStable);
    cells[i] = ShadowCascadeCell(i);
    // Each cascade starts where the last one ended, so the slices leave no gap.
    from = to;
  }
  return n;
}

// The matrices of the light whose map was drawn last, written by ShadowDirectional and ShadowPoint
// and read by SetShadowMatrices and ShadowFactor. The atlas holds one light at a time, so a
// light's factor must be made before the next light's map is drawn.
ShadowMatrixSet ShadowMatrices;

// Depth is reversed: the camera's plane maps to 1 and the range to 0, so the greater depth is the
// one nearer the light.
Matrix4 ShadowOrthoProjection(const Vec2 &half, Flt range) {
  Matrix4 m;
  m.x = Vec4(1 / Max(half.x, 1e-6f), 0, 0, 0);
  m.y = Vec4(0, 1 / Max(half.y, 1e-6f), 0, 0);
  m.z = Vec4(0, 0, -1 / Max(range, 1e-6f), 0);
  m.w = Vec4(0, 0, 1, 1);
  return m;
}

// Reversed depth again: after the divide by z, from maps to 1 and range to 0. The range must
// exceed from. The work is in doubles because k is close to 1: for 0.1 and 100, 1 - k is about
// -0.001, and floats would lose digits in it.
Matrix4 ShadowPerspectiveProjection(Flt fov, Flt from, Flt range) {
  Dbl k = Dbl(range) / (Dbl(range) - from);
  Flt t = 1 / std::tan(fov / 2);
  Matrix4 m;
  m.x = Vec4(t, 0, 0, 0);
  m.y = Vec4(0, t, 0, 0);
  m.z = Vec4(0, 0, Flt(1 - k), 1);
  m.w = Vec4(0, 0, Flt(k * from), 0);
  return m;
}

// Takes a position relative to origin to texture coordinates and depth in the atlas. The offset
// from origin to the map camera is taken in doubles before it becomes floats, which keeps far
// worlds precise. depthAdd sits in the translation row, so it is scaled by w and comes out of the
// divide unchanged.
Matrix4 ShadowAtlasMatrix(const MatrixM &camera, const Matrix4 &projection, const RectI &vp, const VecI2 &atlas,
                          const VecD &origin, Flt depthAdd) {
  // Light space about the origin into the map camera's.
  Matrix3 toCamera;
  static_cast<const Matrix3 &>(camera).inverse(toCamera, true);
  Matrix a(toCamera, Rotate(Vec(origin - camera.pos), toCamera));
  Matrix4 m;
  a.mul(projection, m);
  // Clip space into the viewport's place in the atlas, rows from the top.
  Flt W = Flt(Max(atlas.x, 1)), H = Flt(Max(atlas.y, 1));
  Flt w = Flt(vp.max.x - vp.min.x), h = Flt(vp.max.y - vp.min.y);
  // For cell 3 of a 2048 by 3072 atlas with 1024-texel cells, x is scaled by 0.25 about 0.75 and y
  // by -1/6 about 0.5, the centre ShadowCellOffset gives. Y is negated because clip space points
  // up while rows run down.
  Matrix4 t(Vec4(0.5f * w / W, 0, 0, 0), Vec4(0, -0.5f * h / H, 0, 0), Vec4(0, 0, 1, 0),
            Vec4((vp.min.x + 0.5f * w) / W, (vp.min.y + 0.5f * h) / H, depthAdd, 1));
  m.mul(t);
  return m;
}

// The first matrix takes camera space to world axes about the maps' origin, the others take that
// to the atlas. It reads CamMatrix, so it has to run again for each view drawn.
void SetShadowMatrices() {
  const ShadowMatrixSet &s = ShadowMatrices;
  if (MainShaders.ShdMatrix) MainShaders.ShdMatrix->set(Matrix(static_cast<const Matrix3 &>(CamMatrix), Vec(CamMatrix.pos - s.origin)));
  for (Int i = 0; i < s.count; ++i)
    if (MainShaders.ShdMatrix4[i]) MainShaders.ShdMatrix4[i]->set(s.atlas[i]);
}

namespace {
// Bits of depth the atlas keeps.
Int AtlasDepthBits() {
  const RenderTarget *map = Renderer.shadowMap;
  if (!map) return 24;
  switch (map->hwType) {
    case D16: return 16;
    case D32: return 32;
    default: return 24;
  }
}

VecI2 AtlasSize() {
  const RenderTarget *map = Renderer.shadowMap;
  return map ? VecI2(map->hwSize.x, map->hwSize.y) : VecI2(1, 1);
}
}  // namespace

// Draws the casters of one cascade into its cell. The caller has already set the stage and bound
// and cleared the atlas; only the viewport and the view change here, and the view is put back
// before returning.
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
  // The callback and the lists run against the map's frustum, not the camera's, so casters outside
  // the picture can still be drawn.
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
  // Reset before the early return, so a light that gets no map does not leave the previous light's
  // matrices for ShadowFactor.
  ShadowMatrices.count = 0;
  if (!n || !R.shadowMap) return 0;
  Int stage = R.stage;
  RendererTargets bound = R.bound();
  R.setStage(8);
  D.alpha(0);
  R.set(nullptr, nullptr, nullptr, nullptr, R.shadowMap, false);
  D.clearDepth();
  Int s = Max(R.shadowMapSizeUsed, 1);
  ShadowMatrices.origin = CamMatrix.pos;
  ShadowMatrices.point = false;
  for (Int i = 0; i < n; ++i) {
    ShadowMapRender(cells[i], views[i]);
    if (ShadowCloudHook) ShadowCloudHook(cells[i], views[i]);
    // Receivers are looked up nearer the light by the depth's precision and a texel (two with
    // jitter), so surfaces do not shadow themselves.
    Flt range = Max(views[i].depth, 0.01f);
    Flt texel = Max(views[i].half.x, views[i].half.y) * 2 / s * (D.shadowJitter ? 2 : 1);
    // With a range of 1000, 24 bits, half 50 and 1024-texel cells, the precision term is about
    // 0.00006 and the texel about 0.098. Divided by the range below, it is added to a depth where
    // greater means nearer the light.
    Flt bias = range / Flt(std::ldexp(1.0, AtlasDepthBits())) + texel;
    Int cx = cells[i] & 1, cy = cells[i] / 2;
    // This must repeat the projection ShadowMapRender drew with, including its 0.01 floor on the
    // range, or receivers would be compared at the wrong depth.
    ShadowMatrices.atlas[i] = ShadowAtlasMatrix(views[i].camera, ShadowOrthoProjection(views[i].half, range),
                                                RectI(s * cx, s * cy, s * (cx + 1), s * (cy + 1)), AtlasSize(),
                                                ShadowMatrices.origin, bias / range);
  }
  ShadowMatrices.count = n;
  R.set(bound);
  R.setStage(stage);
  SetShadowSteps(R.typeActive == 1);
  return n;
}

// Draws the cube faces around a point light, one per atlas cell, and returns how many were drawn.
// That can be fewer than six, even none, while ShadowMatrices.count stays 6.
Int ShadowPoint(const Light &light) {
  RendererClass &R = Renderer;
  Int s = R.shadowMapSizeUsed;
  if (!R.shadowMap || s <= 0) return 0;
  struct Face {
    Int cell;
    Vec dir, up;
  };
  // The matrices are indexed by position in this table, while cell only says where in the atlas
  // the face lies. The two vertical faces need a Z up vector, as Y would be parallel to their
  // direction and the cross product zero.
  static const Face kFaces[6] = {{4, Vec(0, 0, 1), Vec(0, 1, 0)},  {5, Vec(0, 0, -1), Vec(0, 1, 0)},
                                 {1, Vec(-1, 0, 0), Vec(0, 1, 0)}, {0, Vec(1, 0, 0), Vec(0, 1, 0)},
                                 {3, Vec(0, -1, 0), Vec(0, 0, 1)}, {2, Vec(0, 1, 0), Vec(0, 0, -1)}};
  const Rect &view = D.viewRectUnits;
  Int border = ShadowBorder(light.rect, Vec2(view.w(), view.h()), s);
  Int face = s - 2 * border;
  Flt fov = ShadowFaceFov(face);
  // With the light outside the camera's frustum, some faces may cover nothing the camera sees, and
  // those are skipped below. With the light in view every face is drawn.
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
  ShadowMatrices.origin = light.pos();
  ShadowMatrices.point = true;
  ShadowMatrices.count = 6;
  Int drawn = 0;
  for (Int i = 0; i < 6; ++i) {
    const Face &f = kFaces[i];
    MatrixM camera(Matrix3(Cross(f.up, f.dir), f.up, f.dir), light.pos());
    ViewParams map = saved;
    map.fovMode = FovBoth;
    map.fov = Vec2(fov, fov);
    map.from = Min(saved.from, light.range() * 0.01f);
    map.range = Max(light.range(), map.from + 0.01f);
    map.fovTan = Vec2(std::tan(fov / 2), std::tan(fov / 2));
    Int cx = f.cell & 1, cy = f.cell / 2;
    RectI vp(s * cx + border, s * cy + border, s * (cx + 1) - border, s * (cy + 1) - border);
    // Set before the skip, so all six matrices belong to this light even when a face is not drawn;
    // its cell just keeps the cleared depth.
    ShadowMatrices.atlas[i] = ShadowAtlasMatrix(camera, ShadowPerspectiveProjection(fov, map.from, map.range), vp,
                                                AtlasSize(), light.pos(), 0);
    D.viewActive = map;
    ViewFrustum.set(map.range, map.fov, camera);
    if (skipOutside && !ViewFrustum.cutsFrustum(CamFrustum)) continue;
    D.viewport(vp);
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

// The screen-space factor ------------------------------------------------------------------------
namespace {
// A screen pass over the current light's rectangle in the current view, on pixels with geometry.
void LightRectPass(Shader *technique) {
  // The test is turned round from the GREATER left behind afterwards, so a pixel passes where the
  // stored depth is nearer than the rectangle's. Writes are off because the pass only reads the
  // depth, which its callers bind read-only.
  D.depth(true);
  D.depthWrite(false);
  D.depthFunc(Platform::GPU_LESS);
  technique->draw(&CurrentLight.rect);
  D.depthWrite(true);
  D.depthFunc(Platform::GPU_GREATER);
}
}  // namespace

// Turns the maps just drawn for this light into a screen-space factor, blurs it and leaves it in
// R.shadowFactor and ImgX. Returns false, with the bindings untouched, when there are no maps, no
// depth1 or no technique.
Bool ShadowFactor(const Light &light) {
  RendererClass &R = Renderer;
  if (!ShadowMatrices.count || !R.depth1) return false;
  Shader *technique = light.kind == LIGHT_DIR ? MainShaders.ShdDir[0][Mid(ShadowMatrices.count, 1, 6) - 1][0]
                                              : MainShaders.ShdPoint[0];
  if (!technique) return false;
  RendererTargets bound = R.bound();
  R.shadowFactor.get(R.depth1->w(), R.depth1->h(), 1, RT_ONE);
  // The depth is bound read-only because the technique samples the same target through
  // MainShaders.Depth.
  R.set(R.shadowFactor.target(), nullptr, nullptr, nullptr, R.depth1.target(), true, DEPTH_READ_ONLY);
  D.clearCol(Vec4(1, 1, 1, 1));
  D.alpha(0);
  if (MainShaders.Depth) MainShaders.Depth->image = R.depth1.target();
  Light saved = CurrentLight;
  // LightRectPass takes its rectangle from CurrentLight, so the light is swapped in for the draws
  // and the former one put back.
  CurrentLight = light;
  R.eachView([&R, technique] {
    if (R.stereo && !LightRect()) return;
    SetShadowMatrices();
    LightRectPass(technique);
  });
  CurrentLight = saved;
  ShadowBlur(light, D.shadowSoft);
  if (MainShaders.ImgX) MainShaders.ImgX->image = R.shadowFactor.target();
  R.set(bound);
  return true;
}

// Each pass reads the factor and writes a new target of the same size, which then becomes
// R.shadowFactor for the next pass. The last target stays bound on return; ShadowFactor restores
// the binding itself.
Int ShadowBlur(const Light &light, Int softness) {
  RendererClass &R = Renderer;
  Shader *passes[2] = {};
  Int n = ShadowBlurTechniques(softness, light.kind == LIGHT_DIR, passes);
  if (!n || !R.shadowFactor) return 0;
  Light saved = CurrentLight;
  CurrentLight = light;
  Int drawn = 0;
  for (Int i = 0; i < n; ++i) {
    if (!passes[i]) continue;
    // Holding the source keeps it out of the pool while the destination is taken, so a pass does
    // not read the target it writes.
    RenderTargetPtr from = R.shadowFactor;
    RenderTargetPtr to;
    to.get(from->w(), from->h(), 1, RT_ONE);
    R.set(to.target(), nullptr, nullptr, nullptr, R.depth1.target(), true, DEPTH_READ_ONLY);
    // Pixels the blur skips keep no shadow.
    D.clearCol(Vec4(1, 1, 1, 1));
    D.alpha(0);
    if (MainShaders.ImgX) MainShaders.ImgX->image = from.target();
    R.eachView([&R, &passes, i] {
      if (R.stereo && !LightRect()) return;
      LightRectPass(passes[i]);
    });
    R.shadowFactor = to;
    ++drawn;
  }
  CurrentLight = saved;
  if (MainShaders.ImgX) MainShaders.ImgX->image = R.shadowFactor.target();
  return drawn;
}
}  // namespace Ko
