// Images on the screen, on the null device: the quads' texture coordinates, the technique and
// sampler each draw picks, and the shadow's colours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "draw_fixtures.h"
#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "engine/graphics/render_services.h"

namespace Ko {
namespace {
using Platform::GPU_STAGE_PIXEL;
using Platform::GPU_STAGE_VERTEX;

class ImageDraws : public Test::NullDrawing {
 protected:
  Bool drewWith(const Shader *s) const {
    return s && null->boundShader(GPU_STAGE_VERTEX) == s->shaders[GPU_STAGE_VERTEX] &&
           null->boundShader(GPU_STAGE_PIXEL) == s->shaders[GPU_STAGE_PIXEL];
  }
  Vec4 param(const ShaderParam *p) const {
    Vec4 v;
    std::memcpy(&v, p->data, sizeof v);
    return v;
  }
  // A screen rectangle of that many pixels.
  Rect pixels(Flt w, Flt h) const { return Rect(0, 0, w * D.unitsPerPixel.x, h * D.unitsPerPixel.y); }
  const Color white = Color(255, 255, 255, 255), none = Color(0, 0, 0, 0);
};

TEST_F(ImageDraws, APaddedTextureShowsOnlyItsVisiblePart) {
  Image img;
  ASSERT_TRUE(img.create(256, 256, 1, R8G8B8A8, IMAGE_2D, 1));
  img.setSize(200, 100, 1, R8G8B8A8);
  img.draw(Rect(0, 0, 1, 1));
  std::vector<Vtx2DTex> v = drawn<Vtx2DTex>(4);
  EXPECT_EQ(v[0].pos, Vec2(0, 1));  // top left first
  EXPECT_EQ(v[0].tex, Vec2(0, 0));
  EXPECT_FLOAT_EQ(v[3].tex.x, 0.78125f);
  EXPECT_FLOAT_EQ(v[3].tex.y, 0.390625f);
  EXPECT_TRUE(drewWith(MainShaders.Draw2DTex));
  img.draw(white, none, Rect(0, 0, 1, 1));
  EXPECT_TRUE(drewWith(MainShaders.Draw2DTexC));
  // A part, in fractions of the visible image.
  img.drawPart(Rect(0, 0, 1, 1), Rect(0.5f, 0, 1, 0.5f));
  v = drawn<Vtx2DTex>(4);
  EXPECT_FLOAT_EQ(v[0].tex.x, 0.390625f);
  EXPECT_FLOAT_EQ(v[3].tex.y, 0.1953125f);
  // A quarter turn puts the image's top edge along the left side.
  img.drawQuarterTurn(white, none, Rect(0, 0, 1, 1));
  v = drawn<Vtx2DTex>(4);
  EXPECT_FLOAT_EQ(v[0].tex.x, 0.78125f);
  EXPECT_EQ(v[2].tex, Vec2(0, 0));
}

TEST_F(ImageDraws, OnlyEnlargedImagesTakeTheFiltersTechnique) {
  Image img;
  ASSERT_TRUE(img.create(64, 64, 1, R8G8B8A8, IMAGE_2D, 1));
  MainShaders.ImgSize->set(Vec4(0, 0, 0, 0));
  struct Case {
    Int filter;
    Flt w, h;
    Shader *shader;
    Bool imgSize;
  } cases[] = {
      {5, 32, 32, MainShaders.Draw2DTex, false},
      {5, 128, 64, MainShaders.DrawTexCubic[0], true},
      {2, 64, 65, MainShaders.DrawTexCubicFast[0], true},
      {0, 128, 128, MainShaders.DrawTexPoint, false},
      {1, 128, 128, MainShaders.Draw2DTex, false},
      {9, 128, 128, MainShaders.Draw2DTex, false},
  };
  for (const Case &c : cases) {
    img.drawFilter(pixels(c.w, c.h), c.filter);
    EXPECT_TRUE(drewWith(c.shader)) << c.filter << " into " << c.w << "x" << c.h;
    EXPECT_EQ(param(MainShaders.ImgSize), c.imgSize ? Vec4(1 / 64.0f, 1 / 64.0f, 64, 64) : Vec4())
        << c.filter << " into " << c.w << "x" << c.h;
    MainShaders.ImgSize->set(Vec4(0, 0, 0, 0));
  }
  img.drawFilter(white, none, pixels(128, 128), 0);
  EXPECT_TRUE(drewWith(MainShaders.DrawTexPointC));
}

TEST_F(ImageDraws, RotationTurnsAboutTheOrigin) {
  Image img;
  ASSERT_TRUE(img.create(4, 4, 1, R8G8B8A8, IMAGE_2D, 1));
  Vec2 zero(0, 0);
  img.drawRotate(Vec2(1, 1), Vec2(2, 1), 0, &zero);
  std::vector<Vtx2DTex> v = drawn<Vtx2DTex>(4);
  EXPECT_EQ(v[0].pos, Vec2(1, 1));  // the top-left corner at the position
  EXPECT_EQ(v[3].pos, Vec2(3, 0));
  img.drawRotate(Vec2(1, 1), Vec2(2, 1), 0);
  v = drawn<Vtx2DTex>(4);
  EXPECT_EQ(v[0].pos, Vec2(0, 1.5f));  // centred on it
  img.drawRotate(Vec2(0, 0), Vec2(2, 2), 1.5707964f);
  v = drawn<Vtx2DTex>(4);
  // The top edge (corners 0 and 1) now runs down the right side.
  EXPECT_NEAR(v[0].pos.x, 1, 1e-6f);
  EXPECT_NEAR(v[0].pos.y, 1, 1e-6f);
  EXPECT_NEAR(v[1].pos.x, 1, 1e-6f);
  EXPECT_NEAR(v[1].pos.y, -1, 1e-6f);
}

TEST_F(ImageDraws, TilesAndBordersWrapTheirUs) {
  Image img;
  ASSERT_TRUE(img.create(4, 1, 1, R8G8B8A8, IMAGE_2D, 1));
  img.drawTiled(white, none, Rect(0, 0, 1, 0.5f), 2);
  std::vector<Vtx2DTex> v = drawn<Vtx2DTex>(4);
  EXPECT_EQ(v[3].tex, Vec2(2, 4));  // twice across; down at the image's aspect
  EXPECT_EQ(Batcher.options, 0);
  EXPECT_EQ(null->boundSampler(GPU_STAGE_PIXEL, 0), SamplerLinearClamp);  // restored at the end

  img.drawBorder(white, none, Rect(0, 0, 1, 0.5f), 0.1f);
  v = drawn<Vtx2DTex>(10);
  const Flt closed[5] = {0, 2.5f, 3.75f, 6.25f, 7.5f};
  for (Int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(v[i * 2].tex.x, closed[i]) << i;
    EXPECT_FLOAT_EQ(v[i * 2 + 1].tex.x, closed[i]) << i;
    EXPECT_EQ(v[i * 2].tex.y, 0);
    EXPECT_EQ(v[i * 2 + 1].tex.y, 1);
  }
  EXPECT_EQ(null->lastDraw().count, 10);

  img.drawBorder(white, none, Rect(0, 0, 1, 0.5f), 0.1f, 2, 1, false);
  v = drawn<Vtx2DTex>(10);
  // u x 2 + 1 of: outer 0, D, D - F, F; inner e k on; the seam F - D.
  const Flt open[10] = {0, 2.5f, 1.25f, 1.25f, 0.25f, 2.25f, 1.5f, 1, -1.25f, -1};
  for (Int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(v[i].tex.x, open[i] * 2 + 1) << i;
  EXPECT_TRUE(null->lastDraw().indexed);
  EXPECT_EQ(null->lastDraw().count, 24);
  EXPECT_EQ(null->boundIndexBuffer(), Batcher.indFrameSeam.buffer);
}

TEST_F(ImageDraws, ShadowsAreTransparentAtZeroAndOpaqueAtFull) {
  Image shadow;
  ASSERT_TRUE(shadow.create(3, 3, 1, R8G8B8A8, IMAGE_2D, 1));
  Long draws = null->calls("drawIndexed");
  DrawShadow(255, Rect(0, 0, 1, 1), 0.1f);
  EXPECT_EQ(null->calls("drawIndexed"), draws);  // no shadow image, no shadow
  GuiShadowImage = &shadow;
  DrawShadow(0, Rect(0, 0, 1, 1), 0.1f);
  EXPECT_EQ(param(MainShaders.Color[0]).w, 0);
  EXPECT_EQ(null->lastDraw().count, 54);
  DrawShadow(255, Rect(0, 0, 1, 1), 0.1f);
  EXPECT_EQ(param(MainShaders.Color[0]), Vec4(0, 0, 0, 1));
  std::vector<Vtx2DTex> v = drawn<Vtx2DTex>(16);
  EXPECT_FLOAT_EQ(v[0].pos.x, -0.1f);
  EXPECT_FLOAT_EQ(v[0].pos.y, 1.1f);
  EXPECT_EQ(v[15].tex, Vec2(1, 1));
  DrawShadowFrame(128, Rect(0, 0, 1, 1), 0.1f);
  EXPECT_EQ(null->lastDraw().count, 48);  // without the centre cell
  GuiShadowImage = nullptr;
}

TEST(InRange, HalfOpenRanges) {
  EXPECT_FALSE(InRange(5, 5, 0));
  EXPECT_TRUE(InRange(5, 4, 2));
  EXPECT_FALSE(InRange(6, 4, 2));
  EXPECT_FALSE(InRange(3, 4, 2));
  EXPECT_FALSE(InRange(0x7FFFFFFF, -0x7FFFFFFF, 0x7FFFFFFF));  // no wrap-around
}
}  // namespace
}  // namespace Ko
