// Drawing a video's planes on the OpenGL device: the main shader set's YUV techniques into
// targets with and without a second view, and through the renderer's targets: each frame
// converted into a colour target, and drawn over the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/app/application.h"
#include "engine/graphics/renderer/renderer_fixtures.h"
#include "engine/graphics/display.h"
#include "engine/graphics/shader_main.h"
#include "engine/math/half.h"
#include "engine/platform/gpu/gpu_gl.h"
#include "engine/platform/sdl/window_sdl.h"
#include "engine/video/video.h"

namespace Ko {
namespace {
using namespace Platform;

constexpr Int kSize = 8;

// Real colour targets bound through the renderer: an sRGB one, drawn through its linear twin,
// and a half-float one, which has no second view.
class VideoGl : public Ko::Test::GlRenderer {
 protected:
  void SetUp() override {
    open(64, 32);
    ASSERT_TRUE(paired.create(VecI2(kSize, kSize), R8G8B8A8_SRGB, IMAGE_RT));
    ASSERT_TRUE(plain.create(VecI2(kSize, kSize), F16_4, IMAGE_RT));
    ASSERT_TRUE(paired.hasSecondView());
    ASSERT_FALSE(plain.hasSecondView());
  }
  void TearDown() override {
    video.del();
    Renderer.setMainTargets();
    paired.del();
    plain.del();
    Ko::Test::GlRenderer::TearDown();
  }
  // Draws the planes over the whole target (bound, or cleared and then unbound); its centre
  // pixel as 8-bit sRGB.
  std::vector<Int> drawInto(RenderTarget &t, Bool bound = true) {
    Renderer.set(&t, nullptr, nullptr, nullptr, nullptr, false);
    Flt black[4] = {0, 0, 0, 0};
    Display::device->clearRenderTarget(t.rtv, black);
    if (!bound) Renderer.set(nullptr, nullptr, nullptr, nullptr, nullptr, false);
    D.viewport(RectI(0, 0, kSize, kSize));
    D.alpha(0);
    Platform::GpuView *view = t.rtv;
    video.draw(Rect(-1, -1, 1, 1));
    EXPECT_EQ(t.rtv, view);  // the view switched for the draw is switched back
    Int at = kSize / 2 * t.hwSize.x + kSize / 2;
    if (t.type == F16_4) {
      std::vector<Byte> rows = Read(t, 8);
      const UShort *p = reinterpret_cast<const UShort *>(rows.data()) + at * 4;
      std::vector<Int> out;
      for (Int c = 0; c < 3; ++c) {
        Dbl l = Half::ToFlt(p[c]);
        out.push_back(Int(std::lround(255 * (l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055))));
      }
      return out;
    }
    std::vector<Byte> rows = Read(t, 4);
    const Byte *p = &rows[size_t(at) * 4];
    return {p[0], p[1], p[2]};
  }
  void planes(Byte y, Byte u, Byte v) {
    std::vector<Byte> Y(kSize * kSize, y), U(kSize * kSize / 4, u), V(kSize * kSize / 4, v);
    ASSERT_TRUE(video.setPlanes(kSize, kSize, kSize / 2, kSize / 2, Y.data(), U.data(), V.data(), kSize, kSize / 2,
                                kSize / 2));
  }

  Video video;
  RenderTarget paired, plain;
};

// BT.601 in limited range, as 8-bit sRGB bytes.
std::vector<Int> Bt601(Int y, Int u, Int v) {
  Dbl c = (y - 16) * 255.0 / 219, cb = (u - 128) * 255.0 / 224, cr = (v - 128) * 255.0 / 224;
  Dbl rgb[3] = {c + 1.402 * cr, c - 0.344136 * cb - 0.714136 * cr, c + 1.772 * cb};
  std::vector<Int> out;
  for (Dbl x : rgb) out.push_back(Int(std::lround(x < 0 ? 0 : x > 255 ? 255 : x)));
  return out;
}

::testing::AssertionResult Near(const std::vector<Int> &a, const std::vector<Int> &b, Int by) {
  for (size_t i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > by)
      return ::testing::AssertionFailure() << a[0] << "," << a[1] << "," << a[2] << " vs " << b[0] << "," << b[1] << ","
                                           << b[2];
  return ::testing::AssertionSuccess();
}

TEST_F(VideoGl, BothTargetsStoreTheBt601Colour) {
  struct Case {
    Byte y, u, v;
  } cases[] = {{81, 90, 240}, {145, 54, 34}, {41, 240, 110}, {235, 128, 128}, {16, 128, 128},
               {126, 128, 128}, {170, 166, 16}, {60, 100, 140}};
  for (const Case &c : cases) {
    planes(c.y, c.u, c.v);
    std::vector<Int> want = Bt601(c.y, c.u, c.v);
    std::vector<Int> viaTwin = drawInto(paired), encoded = drawInto(plain);
    EXPECT_TRUE(Near(viaTwin, want, 2)) << Int(c.y) << " " << Int(c.u) << " " << Int(c.v);
    EXPECT_TRUE(Near(encoded, want, 2)) << Int(c.y) << " " << Int(c.u) << " " << Int(c.v);
  }
}

TEST_F(VideoGl, NothingIsDrawnWithoutPlanesOrTarget) {
  std::vector<Int> black = {0, 0, 0};
  EXPECT_EQ(drawInto(paired), black);  // no planes yet
  planes(235, 128, 128);
  EXPECT_EQ(drawInto(paired, false), black);  // no colour target bound
}
// The hooks filled from the renderer: the bound targets are the renderer's.
class VideoRendererGl : public Ko::Test::GlRenderer {
 protected:
  void SetUp() override {
    open(64, 32);
    VideoInstall();
    Renderer.setMainTargets();
  }
  void TearDown() override {
    video.del();
    VideoScreenRect = nullptr;
    Ko::Test::GlRenderer::TearDown();
  }
  void planes(Byte y, Byte u, Byte v) {
    std::vector<Byte> Y(kSize * kSize, y), U(kSize * kSize / 4, u), V(kSize * kSize / 4, v);
    ASSERT_TRUE(video.setPlanes(kSize, kSize, kSize / 2, kSize / 2, Y.data(), U.data(), V.data(), kSize, kSize / 2,
                                kSize / 2));
  }
  static std::vector<Int> At(const std::vector<Byte> &rows, Int w, Int x, Int y) {
    const Byte *p = &rows[size_t(y * w + x) * 4];
    return {p[0], p[1], p[2]};
  }
  Video video;
};

TEST_F(VideoRendererGl, ModeOneConvertsEachFrameIntoItsOwnTargetAndKeepsTheBoundOnes) {
  video.mode = 1;
  Byte blend = D.alpha(3);
  planes(81, 90, 240);
  ASSERT_TRUE(video.output.is());
  EXPECT_EQ(VecI2(video.output.w(), video.output.h()), VecI2(kSize, kSize));
  EXPECT_EQ(video.output.type, R8G8B8A8_SRGB);
  std::vector<Byte> rows = Read(video.output, 4);
  for (VecI2 p : {VecI2(0, 0), VecI2(4, 4), VecI2(7, 7)})
    EXPECT_TRUE(Near(At(rows, video.output.hwSize.x, p.x, p.y), Bt601(81, 90, 240), 2)) << p.x << "," << p.y;
  // The frame's targets, viewport and blending are back.
  EXPECT_EQ(Renderer.boundColor[0], Renderer.defaultColor);
  EXPECT_EQ(Renderer.boundDepth, Renderer.defaultDepth);
  EXPECT_EQ(D.viewActive.rect, RectI(0, 0, 64, 32));
  EXPECT_EQ(D.alpha(blend), 3);

  // The next frame of the same size reuses the target.
  Platform::GpuTexture *texture = video.output.texture;
  planes(235, 128, 128);
  EXPECT_EQ(video.output.texture, texture);
  EXPECT_TRUE(Near(At(Read(video.output, 4), video.output.hwSize.x, 3, 3), {255, 255, 255}, 2));
  video.del();
  EXPECT_FALSE(video.output.is());
}

TEST_F(VideoRendererGl, DrawnOverTheScreenInsideItsAspect) {
  planes(145, 54, 34);
  EXPECT_FALSE(video.output.is());  // mode 0 keeps the planes only
  video.width = video.height = kSize;
  D.clearCol(Color(0, 0, 0, 255));
  video.drawFs(0);
  std::vector<Byte> rows = Read(*RendererBackBuffer(), 4);
  // A square in the middle of the 64 x 32 screen: columns 16 to 47.
  EXPECT_TRUE(Near(At(rows, width, 32, 16), Bt601(145, 54, 34), 2));
  EXPECT_TRUE(Near(At(rows, width, 17, 2), Bt601(145, 54, 34), 2));
  EXPECT_EQ(At(rows, width, 14, 16), (std::vector<Int>{0, 0, 0}));
  EXPECT_EQ(At(rows, width, 50, 16), (std::vector<Int>{0, 0, 0}));
  EXPECT_EQ(Renderer.boundColor[0], Renderer.defaultColor);
}
}  // namespace
}  // namespace Ko
