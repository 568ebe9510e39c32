// Shadow-map layout: cascade cells and offsets, split distances, cube-face borders and the
// factor's blur passes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/graphics/display.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/lights.h"
#include "engine/graphics/renderer/shadows.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/renderer/frustum.h"
#include "engine/platform/gpu/gpu_null.h"
#include "renderer_fixtures.h"

namespace Ko {
namespace {
TEST(ShadowLayout, CascadesGoToTheirCellsWithCentredOffsets) {
  const Int cells[6] = {4, 5, 0, 1, 2, 3};
  for (Int i = 0; i < 6; ++i) EXPECT_EQ(ShadowCascadeCell(i), cells[i]) << i;
  Vec2 c0 = ShadowCellOffset(ShadowCascadeCell(0));
  EXPECT_FLOAT_EQ(c0.x, 0.25f);
  EXPECT_FLOAT_EQ(c0.y, 5.0f / 6);
  Vec2 c1 = ShadowCellOffset(1);
  EXPECT_FLOAT_EQ(c1.x, 0.75f);
  EXPECT_FLOAT_EQ(c1.y, 1.0f / 6);
}

TEST(ShadowLayout, SplitDistances) {
  Flt steps[6];
  ASSERT_EQ(ShadowSteps(100, 0.05f, 100, 6, 1, 2, steps), 6);
  const Flt expected[6] = {2.110f, 7.750f, 17.719f, 33.951f, 59.676f, 100};
  for (Int i = 0; i < 6; ++i) EXPECT_NEAR(steps[i], expected[i], 0.0006f) << i;
  // One cascade covers the whole shadow range; a short shadow range ends the last one there.
  ASSERT_EQ(ShadowSteps(100, 0.05f, 100, 1, 1, 2, steps), 1);
  EXPECT_FLOAT_EQ(steps[0], 100);
  ASSERT_EQ(ShadowSteps(100, 0.05f, 40, 2, 1, 2, steps), 2);
  EXPECT_NEAR(steps[1], 40, 1e-4f);
  EXPECT_LT(steps[0], steps[1]);
  // Out-of-range counts are clamped.
  EXPECT_EQ(ShadowSteps(100, 0.05f, 100, 9, 1, 2, steps), 6);
  EXPECT_EQ(ShadowSteps(100, 0.05f, 100, 0, 1, 2, steps), 1);
}

TEST(ShadowLayout, BorderShrinksTheFacesOfSmallLights) {
  const Vec2 screen(3.2f, 1.8f);
  Rect full(-1.6f, -0.9f, 1.6f, 0.9f), tiny(0, 0, 0.001f, 0.001f), half(0, 0, 0.9f, 0.9f);
  EXPECT_EQ(ShadowBorder(full, screen, 1024), 0);
  EXPECT_EQ(ShadowBorder(tiny, screen, 1024), 511);
  EXPECT_EQ(ShadowBorder(half, screen, 1024), 256);
  EXPECT_EQ(ShadowBorder(half, screen, 1024, 2), 0);  // the resolution factor enlarges it
  // A tiny light's face of 2 texels still overlaps its neighbours; a full one barely.
  EXPECT_GT(ShadowFaceFov(2), ShadowFaceFov(1024));
  EXPECT_GT(ShadowFaceFov(1024), 3.14159265f / 2);
  EXPECT_NEAR(ShadowFaceFov(1024), 3.14159265f / 2, 0.003f);
}

TEST(ShadowLayout, ACascadeMapEnclosesItsSliceTightly) {
  // A flat slab turned 30 degrees about the light (straight down) at a far-away place.
  const Flt c = 0.8660254f, sn = 0.5f;
  VecD corners[8];
  for (Int i = 0; i < 8; ++i) {
    Flt u = (i & 1) ? 20 : 0, w = (i & 2) ? 4 : 0, h = (i & 4) ? 3 : 0;
    corners[i] = VecD(1e6, 0, -2e6) + VecD(u * c - w * sn, h, u * sn + w * c);
  }
  ShadowCascadeView v = ShadowCascadeFit(corners, Vec(0, -1, 0), 1024, 10);
  // Every corner lies inside the map and in front of the camera, within its depth.
  for (const VecD &p : corners) {
    VecD d = p - v.camera.pos;
    EXPECT_LE(std::fabs(Dot(d, VecD(v.camera.x))), v.half.x + 1e-3);
    EXPECT_LE(std::fabs(Dot(d, VecD(v.camera.y))), v.half.y + 1e-3);
    Dbl z = Dot(d, VecD(v.camera.z));
    EXPECT_GE(z, 10 - 1e-3);
    EXPECT_LE(z, v.depth + 1e-3);
  }
  // Turned with the slab: 20 x 4, not the 19.3 x 13.5 of the unturned axes, give or take a texel.
  Flt longSide = Max(v.half.x, v.half.y) * 2, shortSide = Min(v.half.x, v.half.y) * 2;
  EXPECT_NEAR(longSide, 20, 0.05f);
  EXPECT_NEAR(shortSide, 4, 0.05f);
  EXPECT_NEAR(Dot(v.camera.z, Vec(0, -1, 0)), 1, 1e-6f);
  EXPECT_NEAR(Dot(Cross(v.camera.x, v.camera.y), v.camera.z), 1, 1e-5f);  // right-handed
  EXPECT_NEAR(v.depth, 13, 1e-3f);
}

// A point times an atlas matrix: (place x, place y, depth).
Vec AtlasPlace(const Matrix4 &m, const Vec &p) {
  Vec4 r = m.x * p.x + m.y * p.y + m.z * p.z + m.w;
  return Vec(r.x / r.w, r.y / r.w, r.z / r.w);
}

TEST(ShadowLayout, AnAtlasMatrixTakesAMapViewIntoItsCell) {
  // Looking along +z from the origin over 4 x 4 units and 10 deep, drawn into cell 4 of a
  // 512-texel atlas.
  MatrixM camera(Matrix3(1.0f), VecD(0, 0, 0));
  Matrix4 proj = ShadowOrthoProjection(Vec2(2, 2), 10);
  RectI cell(0, 1024, 512, 1536);
  Matrix4 m = ShadowAtlasMatrix(camera, proj, cell, VecI2(1024, 1536), VecD(0, 0, 0), 0);
  Vec centre = AtlasPlace(m, Vec(0, 0, 5));
  Vec2 offset = ShadowCellOffset(4);
  EXPECT_NEAR(centre.x, offset.x, 1e-6f);
  EXPECT_NEAR(centre.y, offset.y, 1e-6f);
  EXPECT_NEAR(centre.z, 0.5f, 1e-6f);  // reversed: 1 at the camera, 0 at its far end
  Vec corner = AtlasPlace(m, Vec(2, 2, 0));  // up is the cell's top row
  EXPECT_NEAR(corner.x, 0.5f, 1e-6f);
  EXPECT_NEAR(corner.y, 2.0f / 3, 1e-6f);
  EXPECT_NEAR(corner.z, 1, 1e-6f);
  // Points are given about the origin; the depth nudge brings them nearer.
  Matrix4 moved = ShadowAtlasMatrix(camera, proj, cell, VecI2(1024, 1536), VecD(1, 0, 0), 0.01f);
  Vec p = AtlasPlace(moved, Vec(0, 0, 5));
  EXPECT_NEAR(p.x, 0.375f, 1e-6f);
  EXPECT_NEAR(p.z, 0.51f, 1e-6f);
  // A face's perspective: its axis to the cell centre, depth from near 1 to far 0.
  Matrix4 face = ShadowAtlasMatrix(camera, ShadowPerspectiveProjection(3.14159265f / 2, 0.1f, 10), cell,
                                   VecI2(1024, 1536), VecD(0, 0, 0), 0);
  EXPECT_NEAR(AtlasPlace(face, Vec(0, 0, 3)).x, offset.x, 1e-6f);
  EXPECT_NEAR(AtlasPlace(face, Vec(0, 0, 0.1f)).z, 1, 1e-5f);
  EXPECT_NEAR(AtlasPlace(face, Vec(0, 0, 10)).z, 0, 1e-5f);
  EXPECT_NEAR(AtlasPlace(face, Vec(3, 0, 3)).x, 0.5f, 1e-5f);  // 90 degrees: the edge at 45
}

TEST(ShadowLayout, StableCascadesAreSquaresOnAFixedTexelGrid) {
  // A slab turned about the light, and the same moved by a third of a texel.
  auto slab = [](Flt turn, Flt shift, VecD out[8]) {
    for (Int i = 0; i < 8; ++i) {
      Flt u = (i & 1) ? 20 : 0, w = (i & 2) ? 4 : 0, h = (i & 4) ? 3 : 0;
      Flt c = std::cos(turn), sn = std::sin(turn);
      out[i] = VecD(100 + shift, 0, 50) + VecD(u * c - w * sn, h, u * sn + w * c);
    }
  };
  VecD a[8], b[8], c[8];
  slab(0.1f, 0, a);
  slab(0.9f, 0, b);
  const Flt side = std::sqrt(20.0f * 20 + 4 * 4 + 3 * 3);  // the longest diagonal
  const Flt texel = side / 1024;
  slab(0.1f, texel / 3, c);
  ShadowCascadeView va = ShadowCascadeFit(a, Vec(0, -1, 0), 1024, 10, true);
  ShadowCascadeView vb = ShadowCascadeFit(b, Vec(0, -1, 0), 1024, 10, true);
  ShadowCascadeView vc = ShadowCascadeFit(c, Vec(0, -1, 0), 1024, 10, true);
  EXPECT_NEAR(va.half.x * 2, side, 1e-3f);
  EXPECT_FLOAT_EQ(va.half.x, va.half.y);
  EXPECT_FLOAT_EQ(va.half.x, vb.half.x);  // turning keeps the size
  for (const VecD &p : b) {
    VecD d = p - vb.camera.pos;
    EXPECT_LE(std::fabs(Dot(d, VecD(vb.camera.x))), vb.half.x + 1e-3);
    EXPECT_LE(std::fabs(Dot(d, VecD(vb.camera.y))), vb.half.y + 1e-3);
  }
  // The centres lie on whole texels of the light's axes: moving by a third of one moves the map
  // by none or one.
  EXPECT_EQ(Dot(Vec(va.camera.x), Vec(vc.camera.x)), 1);
  for (Int k = 0; k < 2; ++k) {
    Vec axis = k ? va.camera.y : va.camera.x;
    Dbl moved = Dot(vc.camera.pos - va.camera.pos, VecD(axis)) / texel;
    EXPECT_NEAR(moved, std::round(moved), 1e-2) << k;
  }
}

TEST(ShadowLayout, TheGroundCutsTheSlicesAndTheRange) {
  // A box from -1 to 1 in height: above the ground are its top four corners and where its four
  // upright edges cross it.
  VecD box[8], out[20];
  const Dbl around[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (Int i = 0; i < 4; ++i) {
    box[i] = VecD(around[i][0], -1, around[i][1]);
    box[4 + i] = VecD(around[i][0], 1, around[i][1]);
  }
  Int n = ShadowSliceAboveGround(box, 0, out);
  EXPECT_EQ(n, 8);
  Int onGround = 0;
  for (Int i = 0; i < n; ++i) {
    EXPECT_GE(out[i].y, -1e-9);
    onGround += std::fabs(out[i].y) < 1e-9;
  }
  EXPECT_EQ(onGround, 4);
  // Wholly above or below: the corners as they are.
  EXPECT_EQ(ShadowSliceAboveGround(box, -5, out), 8);
  EXPECT_EQ(ShadowSliceAboveGround(box, 5, out), 8);

  // A view from 2 up whose side edges come down to -8 and -18 reaches the ground at a fifth of
  // its range at the latest; an edge that does not come down counts its whole length, and a
  // view from below the ground none.
  Frustum f;
  f.persp = true;
  f.pointCount = 5;
  f.points[0] = VecD(0, 2, 0);
  f.points[1] = VecD(-5, -8, 10), f.points[2] = VecD(5, -8, 10), f.points[3] = VecD(-5, -18, 10),
  f.points[4] = VecD(5, -18, 10);
  EXPECT_NEAR(ShadowGroundFraction(f, 0), 0.2f, 1e-6f);
  f.points[2].y = 2;
  EXPECT_EQ(ShadowGroundFraction(f, 0), 1);
  EXPECT_EQ(ShadowGroundFraction(f, 3), 0);
}

class ShadowOnNull : public Ko::Test::NullRenderer {};

TEST_F(ShadowOnNull, SoftnessFiveBlursTheFactorAlongXThenY) {
  SyncLocker lock(D.lock());
  Renderer.depth.getDepth(320, 180, 1, false);
  Renderer.depth1 = Renderer.depth.target();
  Light l;
  l.kind = LIGHT_DIR;
  l.shadow = true;
  l.rect = D.viewRectUnits;
  ShadowMatrices.count = 6;
  auto pixel = [](Shader *t) { return t ? t->shaders[Platform::GPU_STAGE_PIXEL] : nullptr; };
  struct {
    Int softness;
    std::vector<Shader *> passes;
  } cases[] = {
      {0, {MainShaders.ShdDir[0][5][0]}},
      {2, {MainShaders.ShdDir[0][5][0], MainShaders.ShdBlur[0][1]}},
      {5, {MainShaders.ShdDir[0][5][0], MainShaders.ShdBlurX[0], MainShaders.ShdBlurY[0]}},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.softness);
    D.shadowSoft = Byte(c.softness);
    null->resetCalls();
    ASSERT_TRUE(ShadowFactor(l));
    std::vector<Platform::GpuNullDevice::Draw> draws = null->draws();
    ASSERT_EQ(draws.size(), c.passes.size());
    for (size_t i = 0; i < draws.size(); ++i) EXPECT_EQ(draws[i].pixelShader, pixel(c.passes[i])) << i;
    // The factor ends in "ImgX", of depth1's size, the last pass's target.
    ASSERT_TRUE(Renderer.shadowFactor);
    EXPECT_EQ(MainShaders.ImgX->image, Renderer.shadowFactor.target());
    EXPECT_EQ(Renderer.shadowFactor->w(), 320);
    EXPECT_EQ(draws.back().target, Renderer.shadowFactor->rtv);
  }
  // No maps to read: no factor.
  ShadowMatrices.count = 0;
  EXPECT_FALSE(ShadowFactor(l));
  D.shadowSoft = 0;
  Renderer.shadowFactor.clear();
  Renderer.depth1.clear();
  Renderer.depth.clear();
  Renderer.setMainTargets();
  MainShaders.ImgX->image = nullptr;
}

TEST_F(ShadowOnNull, SoftnessPicksTheBlurPasses) {
  Shader *passes[2] = {};
  EXPECT_EQ(ShadowBlurTechniques(0, true, passes), 0);
  ASSERT_EQ(ShadowBlurTechniques(5, true, passes), 2);
  ASSERT_NE(passes[0], nullptr);
  EXPECT_NE(passes[0], passes[1]);
  EXPECT_EQ(passes[0], MainShaders.ShdBlurX[0]);
  EXPECT_EQ(passes[1], MainShaders.ShdBlurY[0]);
  ASSERT_EQ(ShadowBlurTechniques(3, false, passes), 1);
  EXPECT_EQ(passes[0], MainShaders.ShdBlur[1][2]);
}
TEST_F(ShadowOnNull, AForwardShadowingDirectionalSendsItsCascadeDistances) {
  ShaderParam *last = MainShaders.ShdStep[5];
  ASSERT_TRUE(last && last->data);
  D.shadowSplits = 5;  // six in the forward path
  Renderer.setType(1);
  Cam.setFromAt(VecD(0, 0, 0), Vec(0, 0, 1));
  Cam.set();
  std::memset(last->data, 0, 4);
  Renderer.shadowRange = 50;
  Lights.clear();
  LightDir d;
  d.dir = Vec(0, -1, 0);
  d.color = Vec(1, 1, 1);
  d.add(true);
  ASSERT_EQ(Lights.count(), 1);
  ASSERT_TRUE(Lights[0].shadow);
  ForwardLights(Lights[0], 0);
  Flt sent;
  std::memcpy(&sent, last->data, 4);
  EXPECT_FLOAT_EQ(sent, 50);  // the last cascade ends at the shadow range
  EXPECT_EQ(Renderer.lightKindOffset, 7u);  // variant 8: directional with six cascades
  Lights.clear();
  D.shadowSplits = 6;
}
TEST_F(ShadowOnNull, EveryCascadeCoversItsSliceOfTheView) {
  Cam.setFromAt(VecD(5, 2, 0), Vec(0, 0, 1));
  Cam.set();
  Renderer.shadowRange = 60;
  ShadowCascadeView views[6];
  Int cells[6];
  ASSERT_EQ(ShadowDirectionalViews(Vec(0.3f, -1, 0.2f), false, views, cells), 6);
  EXPECT_EQ(cells[0], 4);
  EXPECT_EQ(cells[5], 3);
  Flt steps[6];
  ShadowSteps(D.viewActive.range, D.viewActive.from, 60, 6, 1, 2, steps);
  // A point on the camera axis just before a cascade's far end is in its map; just after, in the
  // next one's.
  auto inside = [&](Int k, Flt dist) {
    VecD d = CamMatrix.pos + VecD(CamMatrix.z) * Dbl(dist) - views[k].camera.pos;
    return std::fabs(Dot(d, VecD(views[k].camera.x))) <= views[k].half.x + 1e-3 &&
           std::fabs(Dot(d, VecD(views[k].camera.y))) <= views[k].half.y + 1e-3;
  };
  for (Int i = 0; i < 6; ++i) {
    EXPECT_TRUE(inside(i, steps[i] * 0.999f)) << i;
    if (i < 5) {
      EXPECT_TRUE(inside(i + 1, steps[i] * 1.001f)) << i;
    }
  }
  EXPECT_FALSE(inside(0, steps[1]));  // the first map ends well before the second's end
  // Nearer cascades cover less ground.
  for (Int i = 1; i < 6; ++i) EXPECT_LT(views[i - 1].half.x * views[i - 1].half.y, views[i].half.x * views[i].half.y);
  Renderer.shadowRange = 0;
}
}  // namespace
}  // namespace Ko
