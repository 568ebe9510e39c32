// Shadow-map layout: cascade cells and offsets, split distances, cube-face borders and the
// factor's blur passes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/graphics/display.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/lights.h"
#include "engine/graphics/renderer/shadows.h"
#include "engine/graphics/shader_main.h"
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

class ShadowOnNull : public Ko::Test::NullRenderer {};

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
