// One frame of every immediate primitive on the OpenGL device, probed on the back buffer and
// written as a PNG into the working folder for people to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "draw_fixtures.h"
#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "engine/math/solids.h"
#include "support/png_file.h"

namespace Ko {
namespace {
::testing::AssertionResult Near(const Color &a, const Color &b, Int tolerance = 1) {
  auto close = [tolerance](Int x, Int y) { return x - y <= tolerance && y - x <= tolerance; };
  if (close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Int(a.r) << "," << Int(a.g) << "," << Int(a.b) << " vs " << Int(b.r) << ","
                                       << Int(b.g) << "," << Int(b.b);
}

// A 3D vertex of the simple type.
Vtx3DSimple Simple(const Vec &p, const Vec &n) { return {p, n, Vec2(0.5f, 0.5f), Color(230, 160, 60, 255)}; }

// The cube's triangles, turned so that two faces face the camera; each wound clockwise when
// seen from outside, as the culled pipeline keeps them.
std::vector<Vtx3DSimple> TurnedCube(const Vec &centre, Flt half, Flt yaw, Flt pitch, Vec (&normals)[6]) {
  auto turn = [&](Vec v) {
    Flt c = std::cos(yaw), s = std::sin(yaw);
    v = Vec(v.x * c + v.z * s, v.y, -v.x * s + v.z * c);
    c = std::cos(pitch), s = std::sin(pitch);
    return Vec(v.x, v.y * c - v.z * s, v.y * s + v.z * c);
  };
  const Vec axes[6] = {Vec(1, 0, 0), Vec(-1, 0, 0), Vec(0, 1, 0), Vec(0, -1, 0), Vec(0, 0, 1), Vec(0, 0, -1)};
  std::vector<Vtx3DSimple> out;
  for (Int f = 0; f < 6; ++f) {
    Vec n = axes[f], u = Abs(n.y) > 0.5f ? Vec(1, 0, 0) : Vec(0, 1, 0), v = Cross(n, u);
    Vec corner[4] = {n + u + v, n + u - v, n - u - v, n - u + v};
    Vec tn = turn(n);
    normals[f] = tn;
    for (Int t = 0; t < 2; ++t) {
      Vec p[3] = {corner[0], corner[1 + t], corner[2 + t]};
      for (Vec &q : p) q = turn(q) * half + centre;
      if (Dot(Cross(p[1] - p[0], p[2] - p[0]), tn) < 0) std::swap(p[1], p[2]);
      for (const Vec &q : p) out.push_back(Simple(q, tn));
    }
  }
  return out;
}

class FirstPicture : public Test::GlDrawing {
 protected:
  void SetUp() override { open(320, 180); }
  // A rectangle of whole pixels in screen units.
  Rect units(Int left, Int top, Int right, Int bottom) const {
    Vec2 u = D.unitsPerPixel;
    return Rect(left * u.x - D.half.x, D.half.y - bottom * u.y, right * u.x - D.half.x, D.half.y - top * u.y);
  }
  VecI2 pixelOf(const Vec2 &screen) const {
    return VecI2(Int((screen.x + D.half.x) * D.pixelsPerUnit.x), Int((D.half.y - screen.y) * D.pixelsPerUnit.y));
  }
  Color at(const std::vector<Byte> &px, Int x, Int y) const {
    const Byte *p = &px[size_t(y * width + x) * 4];
    return Color(p[0], p[1], p[2], p[3]);
  }
};

TEST_F(FirstPicture, EveryPrimitiveLandsOnTheBackBuffer) {
  const Color clear(20, 24, 48, 255), red(255, 0, 0, 255), green(0, 255, 0, 255), white(255, 255, 255, 255);
  D.clear(clear);

  // A filled rect in the upper-left quadrant.
  units(16, 16, 80, 64).draw(red);

  // A clear of a partial view.
  RectI part(200, 12, 300, 60);
  D.viewPixels(&part);
  D.clearCol(green);
  D.viewPixels(nullptr);

  // A gradient from white at the top to black at the bottom.
  units(16, 100, 48, 164).drawGradientY(white, Color(0, 0, 0, 255));

  // A 2 x 2 checker, point sampled, each texel over 8 x 8 pixels.
  Image checker;
  ASSERT_TRUE(checker.create(2, 2, 1, R8G8B8A8_SRGB, IMAGE_2D, 1));
  const Byte texels[16] = {255, 0, 0, 255, 0, 0, 255, 255, 0, 200, 0, 255, 250, 250, 250, 255};
  ASSERT_TRUE(checker.setMipData(texels, 8, 0));
  Batcher.color(white);
  checker.drawFilter(units(64, 100, 80, 116), 0);

  // A glyph from an R8G8 coverage image: a solid square of glyph with its shadow around it.
  Image glyph;
  ASSERT_TRUE(glyph.create(8, 8, 1, R8G8, IMAGE_2D, 1));
  Byte coverage[8 * 8 * 2] = {};
  for (Int y = 0; y < 8; ++y)
    for (Int x = 0; x < 8; ++x) {
      coverage[(y * 8 + x) * 2] = x >= 2 && x < 6 && y >= 2 && y < 6 ? 255 : 0;
      coverage[(y * 8 + x) * 2 + 1] = 255;
    }
  ASSERT_TRUE(glyph.setMipData(coverage, 16, 0));
  Batcher.color(white);
  MainShaders.FontShadow->set(1.0f);
  Batcher.image(&glyph);
  Batcher.addGlyph(units(96, 100, 128, 132), Rect(0, 0, 1, 1));
  Batcher.end();

  // A filled circle.
  Circle(0.15f, Vec2(0.1f, -0.55f)).draw(Color(255, 255, 0, 255));

  // Two triangles of opposite winding with culling on: only the clockwise one shows. View space
  // is screen units here: the projection maps the screen's extents to the view.
  Matrix identity;
  identity.identity();
  MainShaders.ViewMatrix->set(identity);
  Matrix4 proj;
  proj.identity();
  proj.x.x = 1 / D.half.x;
  proj.y.y = 1 / D.half.y;
  proj.z.z = 0.05f;
  proj.w.z = 0.5f;
  GetShaderParam("ProjMatrix")->set(proj);
  Batcher.cull(true);
  Batcher.color(Color(0, 200, 255, 255));
  Batcher.setType(VI_3D_FLAT, 0);
  Vec *tri = static_cast<Vec *>(Batcher.addVtx(6));
  ASSERT_NE(tri, nullptr);
  Rect cw = units(200, 80, 240, 120), ccw = units(250, 80, 290, 120);
  tri[0] = Vec(cw.min.x, cw.max.y, 1), tri[1] = Vec(cw.max.x, cw.max.y, 1), tri[2] = Vec(cw.min.x, cw.min.y, 1);
  tri[3] = Vec(ccw.min.x, ccw.min.y, 1), tri[4] = Vec(ccw.max.x, ccw.max.y, 1), tri[5] = Vec(ccw.min.x, ccw.max.y, 1);
  Batcher.end();

  // A simple lit cube, the light along the view direction.
  Image whiteImage;
  ASSERT_TRUE(whiteImage.create(1, 1, 1, R8G8B8A8_SRGB, IMAGE_2D, 1));
  const Byte one[4] = {255, 255, 255, 255};
  ASSERT_TRUE(whiteImage.setMipData(one, 4, 0));
  FindShaderParam("LightDir[0]")->set(Vec4(0, 0, 1, 0));
  FindShaderParam("LightDir[1]")->set(Vec4(1, 1, 1, 0));
  MainShaders.AmbColor->set(Vec(0.1f, 0.1f, 0.1f));
  Vec normals[6];
  Vec centre(1.15f, -0.55f, 2);
  std::vector<Vtx3DSimple> cube = TurnedCube(centre, 0.25f, 0.6f, 0.35f, normals);
  Batcher.image(&whiteImage);
  Batcher.cull(true);
  Batcher.setType(VI_3D_SIMPLE, 0);
  Vtx3DSimple *v = static_cast<Vtx3DSimple *>(Batcher.addVtx(Int(cube.size())));
  ASSERT_NE(v, nullptr);
  for (size_t i = 0; i < cube.size(); ++i) v[i] = cube[i];
  Batcher.end();
  Batcher.image(nullptr);

  std::vector<Byte> px = pixels();
  ASSERT_TRUE(Ko::Test::WritePng(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() +
                                 std::string(".") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                 ".png",
                             px.data(), width, height));

  // The rect: red inside, the clear colour around its edges.
  EXPECT_TRUE(Near(at(px, 16, 16), red));
  EXPECT_TRUE(Near(at(px, 79, 63), red));
  EXPECT_TRUE(Near(at(px, 15, 30), clear));
  EXPECT_TRUE(Near(at(px, 80, 30), clear));
  EXPECT_TRUE(Near(at(px, 40, 64), clear));
  // The partial view cleared, its outside untouched.
  EXPECT_TRUE(Near(at(px, 200, 12), green));
  EXPECT_TRUE(Near(at(px, 299, 59), green));
  EXPECT_TRUE(Near(at(px, 199, 30), clear));
  EXPECT_TRUE(Near(at(px, 300, 30), clear));
  EXPECT_TRUE(Near(at(px, 250, 11), clear));
  EXPECT_TRUE(Near(at(px, 250, 60), clear));
  // The gradient: row i is the linear blend at its centre, encoded.
  for (Int i = 0; i < 64; ++i) {
    Byte want = LinearToSRGBByte(1 - (i + 0.5f) / 64);
    EXPECT_TRUE(Near(at(px, 30, 100 + i), Color(want, want, want, 255))) << "row " << i;
  }
  EXPECT_NE(at(px, 30, 100).r, 255);
  EXPECT_NE(at(px, 30, 163).r, 0);
  // The checker's exact texels over their 8 x 8 pixels.
  for (Int y = 100; y < 116; ++y)
    for (Int x = 64; x < 80; ++x) {
      const Byte *t = &texels[((y - 100) / 8 * 2 + (x - 64) / 8) * 4];
      Color c = at(px, x, y);
      ASSERT_EQ(c, Color(t[0], t[1], t[2], 255)) << x << "," << y;
    }
  // The glyph covers its middle in white, the shadow darkens around it.
  Color g = at(px, 112, 116), shadow = at(px, 97, 101);
  EXPECT_GT(g.r, clear.r + 100);
  EXPECT_LT(shadow.b, clear.b);
  // The circle's centre.
  VecI2 c = pixelOf(Vec2(0.1f, -0.55f));
  EXPECT_TRUE(Near(at(px, c.x, c.y), Color(255, 255, 0, 255)));
  // Only the clockwise triangle.
  EXPECT_TRUE(Near(at(px, 210, 90), Color(0, 200, 255, 255)));
  EXPECT_TRUE(Near(at(px, 260, 90), clear));
  // The face turned to the light is brighter than a side face.
  Int lit = -1, side = -1;
  for (Int f = 0; f < 6; ++f) {
    if (normals[f].z >= 0) continue;  // faces away
    if (lit < 0 || normals[f].z < normals[lit].z) lit = f;
  }
  for (Int f = 0; f < 6; ++f)
    if (f != lit && normals[f].z < -0.1f && (side < 0 || normals[f].z > normals[side].z)) side = f;
  ASSERT_GE(lit, 0);
  ASSERT_GE(side, 0);
  auto faceCentre = [&](Int f) {
    Vec p = centre + normals[f] * 0.25f;
    return pixelOf(Vec2(p.x, p.y));
  };
  VecI2 a = faceCentre(lit), b = faceCentre(side);
  Color ca = at(px, a.x, a.y), cb = at(px, b.x, b.y);
  EXPECT_GT(ca.r + ca.g + ca.b, cb.r + cb.g + cb.b + 30);
  EXPECT_GT(cb.r, clear.r);  // the side is drawn too, only darker
  EXPECT_EQ(Display::device->stats().placeholderDraws, 0);
}
}  // namespace
}  // namespace Ko
