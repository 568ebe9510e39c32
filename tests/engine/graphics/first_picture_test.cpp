// Frames of every immediate primitive on the OpenGL device, and of every digit of the texture
// families, probed on the back buffer; the first is written as a PNG into the working folder for
// people to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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
// The batcher's other texture families, one digit at a time: the 2D draws with their depth in
// z, alpha-tested and with vertex colours; the 3D draws in the fog; the single-channel image
// read as it is and as if sRGB, dithered; the masked 2D draw.
TEST_F(FirstPicture, EveryDigitOfTheTextureFamiliesDraws) {
  const Color clear(20, 24, 48, 255);
  D.clear(clear);
  RenderTarget depth;
  ASSERT_TRUE(depth.create(VecI2(320, 180), D24S8, IMAGE_DS, 1));
  Platform::GpuView *target = D.backBufferView();
  Display::device->setRenderTargets(1, &target, depth.dsv);
  Display::device->clearDepthStencil(depth.dsv, 1, 0.5f, 0);  // reversed: nearer is greater
  // Three texels: opaque red, opaque white, and blue that is mostly transparent.
  Image texels;
  ASSERT_TRUE(texels.create(3, 1, 1, R8G8B8A8_SRGB, IMAGE_2D, 1));
  const Byte rgba[12] = {255, 0, 0, 255, 255, 255, 255, 255, 0, 0, 255, 64};
  ASSERT_TRUE(texels.setMipData(rgba, 12, 0));
  const Vec2 red(1 / 6.0f, 0.5f), white(3 / 6.0f, 0.5f), faint(5 / 6.0f, 0.5f);
  Batcher.cull(false);
  Batcher.image(&texels);
  Batcher.color(Color(255, 255, 255, 255));
  D.alpha(0);

  // A quad of whole pixels, every corner reading one texel.
  struct Depth2D {
    Vec pos;
    Vec2 uv;
    Color color;
  };
  auto depthQuad = [&](Shader *technique, Int type, Int left, Int top, Flt z, const Vec2 &uv, const Color &c) {
    Rect r = units(left, top, left + 10, top + 10);
    const Vec2 corner[4] = {Vec2(r.min.x, r.max.y), Vec2(r.max.x, r.max.y), Vec2(r.max.x, r.min.y),
                            Vec2(r.min.x, r.min.y)};
    Batcher.shader(technique);
    Batcher.setType(type, VI_QUAD_IND);
    Byte *v = static_cast<Byte *>(Batcher.addVtx(4));
    ASSERT_NE(v, nullptr);
    const Int size = type == VI_2D_DEPTH_TEX_COL || type == VI_3D_TEX_COL ? 24 : 20;
    for (Int i = 0; i < 4; ++i) {
      Depth2D d{Vec(corner[i].x, corner[i].y, z), uv, c};
      std::memcpy(v + i * size, &d, size_t(size));
    }
    Batcher.end();
  };
  MainShaderClass &m = MainShaders;
  const Color green(0, 255, 0, 255);
  // 2D with depth: nearer than the cleared depth draws, farther does not.
  depthQuad(m.Draw2DDepthTex[0][0], VI_2D_DEPTH_TEX, 10, 10, 0.75f, red, green);
  depthQuad(m.Draw2DDepthTex[0][0], VI_2D_DEPTH_TEX, 30, 10, 0.25f, red, green);
  // Alpha test: the faint texel is dropped, the opaque one kept.
  depthQuad(m.Draw2DDepthTex[1][0], VI_2D_DEPTH_TEX, 50, 10, 0.75f, faint, green);
  depthQuad(m.Draw2DDepthTex[1][0], VI_2D_DEPTH_TEX, 70, 10, 0.75f, red, green);
  // Vertex colours times the white texel.
  depthQuad(m.Draw2DDepthTex[0][1], VI_2D_DEPTH_TEX_COL, 90, 10, 0.75f, white, green);
  depthQuad(m.Draw2DDepthTex[1][1], VI_2D_DEPTH_TEX_COL, 110, 10, 0.75f, faint, green);

  // 3D in screen units at view depth 2, in a fog that keeps a quarter of what lies that deep.
  Matrix identity;
  identity.identity();
  MainShaders.ViewMatrix->set(identity);
  Matrix4 proj;
  proj.identity();
  proj.x.x = 1 / D.half.x;
  proj.y.y = 1 / D.half.y;
  proj.z.z = 0.05f;
  proj.w.z = 0.5f;  // stores 0.6, nearer than the cleared depth
  GetShaderParam("ProjMatrix")->set(proj);
  GetShaderParam("FogColor")->set(Vec4(0, 1, 0, 0));
  GetShaderParam("FogDensity")->set(0.5f);
  depthQuad(m.Draw3DTex[0][0][1], VI_3D_TEX, 10, 40, 2, red, green);
  depthQuad(m.Draw3DTex[0][1][1], VI_3D_TEX_COL, 30, 40, 2, white, Color(0, 0, 255, 255));
  depthQuad(m.Draw3DTex[1][0][0], VI_3D_TEX, 50, 40, 2, faint, green);
  depthQuad(m.Draw3DTex[1][1][0], VI_3D_TEX_COL, 70, 40, 2, white, green);
  Batcher.image(nullptr);

  // A single channel of 128 over rectangles, with no depth.
  Display::device->setRenderTargets(1, &target, nullptr);
  D.depth(false);
  Image grey;
  ASSERT_TRUE(grey.create(1, 1, 1, R8, IMAGE_2D, 1));
  const Byte half = 128;
  ASSERT_TRUE(grey.setMipData(&half, 1, 0));
  MainShaders.ImgX->image = &grey;
  MainShaders.Color[0]->set(Vec4(1, 1, 1, 1));
  MainShaders.Color[1]->set(Vec4(0, 0, 0, 0));
  struct Single {
    Shader *technique;
    Int left;
  } singles[] = {{m.DrawX, 10}, {m.DrawXG, 30}, {m.DrawXC[0][0], 50}, {m.DrawXC[0][1], 70}, {m.DrawXC[1][0], 90},
                 {m.DrawXC[1][1], 110}};
  for (const Single &c : singles) {
    Rect r = units(c.left, 70, c.left + 10, 80);
    c.technique->draw(&r);
  }
  MainShaders.ImgX->image = nullptr;

  // The mask: the image's colour where the mask's alpha is, the clear colour where it is not.
  Image mask;
  ASSERT_TRUE(mask.create(2, 1, 1, R8G8B8A8, IMAGE_2D, 1));
  const Byte masks[8] = {0, 0, 0, 0, 0, 0, 0, 255};
  ASSERT_TRUE(mask.setMipData(masks, 8, 0));
  MainShaders.Img1->image = &mask;
  Batcher.image(&texels);
  Batcher.color(Color(255, 255, 255, 255));
  D.alpha(1);
  struct Masked {
    Vec2 pos, uv, uv1;
  };
  {
    Rect r = units(10, 100, 30, 110);
    Batcher.setType(VI_2D_MASK, VI_QUAD_IND);
    auto *v = static_cast<Masked *>(Batcher.addVtx(4));
    ASSERT_NE(v, nullptr);
    v[0] = {Vec2(r.min.x, r.max.y), white, Vec2(0, 0)};
    v[1] = {Vec2(r.max.x, r.max.y), white, Vec2(1, 0)};
    v[2] = {Vec2(r.max.x, r.min.y), white, Vec2(1, 1)};
    v[3] = {Vec2(r.min.x, r.min.y), white, Vec2(0, 1)};
    Batcher.end();
  }
  Batcher.image(nullptr);
  MainShaders.Img1->image = nullptr;
  D.alpha(1);  // as the display starts

  std::vector<Byte> px = pixels();
  auto probe = [&](Int left, Int top) { return at(px, left + 5, top + 5); };
  const Color redC(255, 0, 0, 255), whiteC(255, 255, 255, 255);
  EXPECT_TRUE(Near(probe(10, 10), redC));
  EXPECT_TRUE(Near(probe(30, 10), clear));  // behind the depth
  EXPECT_TRUE(Near(probe(50, 10), clear));  // dropped by the alpha test
  EXPECT_TRUE(Near(probe(70, 10), redC));
  EXPECT_TRUE(Near(probe(90, 10), green));
  EXPECT_TRUE(Near(probe(110, 10), clear));
  // In the fog a quarter of the colour stays (linear light).
  const Byte quarter = LinearToSRGBByte(0.25f), rest = LinearToSRGBByte(0.75f);
  EXPECT_TRUE(Near(probe(10, 40), Color(quarter, rest, 0, 255), 2));
  EXPECT_TRUE(Near(probe(30, 40), Color(0, rest, quarter, 255), 2));
  EXPECT_TRUE(Near(probe(50, 40), clear));
  EXPECT_TRUE(Near(probe(70, 40), green));
  // 128 stored linear reads 188 through the sRGB target; read as if sRGB it stays 128; the
  // dither moves it by at most a step.
  const Color asIs(188, 188, 188, 255), asSrgb(128, 128, 128, 255);
  EXPECT_TRUE(Near(probe(10, 70), asIs));
  EXPECT_TRUE(Near(probe(30, 70), asSrgb));
  EXPECT_TRUE(Near(probe(50, 70), asIs));
  EXPECT_TRUE(Near(probe(70, 70), asIs));
  EXPECT_TRUE(Near(probe(90, 70), asSrgb));
  EXPECT_TRUE(Near(probe(110, 70), asSrgb));
  EXPECT_TRUE(Near(at(px, 12, 105), clear));  // the mask's left texel holds nothing
  EXPECT_TRUE(Near(at(px, 27, 105), whiteC));
  EXPECT_EQ(Display::device->stats().placeholderDraws, 0);
}
}  // namespace
}  // namespace Ko
