// The renderer's targets on the OpenGL device: the projection's reversed depth with and without
// clip control, capture of the main target, and the colour transform over the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/renderer/effects_2d.h"
#include "engine/graphics/renderer/shader_constants.h"
#include "engine/platform/gpu/gpu_gl.h"
#include "renderer_fixtures.h"

namespace Ko {
namespace {
::testing::AssertionResult Near(const Color &a, const Color &b, Int tolerance = 1) {
  auto close = [tolerance](Int x, Int y) { return x - y <= tolerance && y - x <= tolerance; };
  if (close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Int(a.r) << "," << Int(a.g) << "," << Int(a.b) << " vs " << Int(b.r) << ","
                                       << Int(b.g) << "," << Int(b.b);
}

class RendererGl : public Ko::Test::GlRenderer, public ::testing::WithParamInterface<Bool> {
 protected:
  void SetUp() override {
    Platform::GpuGLUseClipControl(GetParam());
    open(64, 64);
  }
  void TearDown() override {
    Ko::Test::GlRenderer::TearDown();
    Platform::GpuGLUseClipControl(true);
  }
  Color colourAt(Int x, Int y) {
    std::vector<Byte> px = Read(*RendererBackBuffer(), 4);
    const Byte *p = &px[size_t(y * width + x) * 4];
    return Color(p[0], p[1], p[2], p[3]);
  }
  // The stored depth of the renderer's own D24S8 target, 0..1.
  Flt depthAt(Int x, Int y) {
    std::vector<Byte> px = Read(Renderer.ownDepth, 4);
    UInt packed;
    std::memcpy(&packed, &px[size_t(y * width + x) * 4], 4);
    return Flt(packed >> 8) / 16777215.0f;
  }
  // Two triangles at depth z in front of the camera over the view's columns minX..maxX (-1..1)
  // and all of its rows.
  static void Quad(Flt minX, Flt maxX, Flt z, const Color &colour) {
    Batcher.color(colour);
    Batcher.setType(VI_3D_FLAT, 0);
    Vec *v = static_cast<Vec *>(Batcher.addVtx(6));
    ASSERT_NE(v, nullptr);
    Vec a(minX * z, -2 * z, z), b(minX * z, 2 * z, z), c(maxX * z, 2 * z, z), d(maxX * z, -2 * z, z);
    v[0] = a, v[1] = b, v[2] = c, v[3] = a, v[4] = c, v[5] = d;
    Batcher.end();
  }
};

TEST_P(RendererGl, ANearerDrawWinsUnderGreaterAndStoresNearlyOne) {
  EXPECT_EQ(Platform::GpuGLClipControl(Display::device), GetParam());
  Cam.setFromAt(VecD(0, 0, 0), Vec(0, 0, 1));
  Cam.set();
  Renderer.setMainTargets();
  D.viewRect(nullptr, 0.05f, 100, Vec2(PiHalf, PiHalf), FovVertical);
  SetMatrix();
  D.clearCol(Color(0, 0, 0, 255));
  D.clearDepth();
  D.depth(true);
  D.depthDefault();
  Batcher.cull(false);
  const Color red(255, 0, 0, 255), green(0, 255, 0, 255);
  // Left half near the near plane, drawn first; then a far one over the whole view.
  Quad(-1, 0, 0.0501f, red);
  Quad(-1, 1, 50, green);
  EXPECT_TRUE(Near(colourAt(16, 32), red));
  EXPECT_TRUE(Near(colourAt(48, 32), green));
  EXPECT_GT(depthAt(16, 32), 0.99f);
  EXPECT_NEAR(depthAt(48, 32), 0.05f * (100 - 50) / (50 * (100 - 0.05f)), 1e-4f);
  D.depth(false);
}

TEST_P(RendererGl, CaptureReadsTheColourTheMainTargetWasClearedTo) {
  Renderer.setMainTargets();
  const Color colour(30, 120, 200, 255);
  D.clearCol(colour);
  Image image;
  ASSERT_TRUE(Renderer.capture(image, -1, -1, 0, IMAGE_SOFT, 1, false));
  EXPECT_EQ(VecI2(image.w(), image.h()), VecI2(64, 64));
  ASSERT_TRUE(image.lockRead());
  EXPECT_TRUE(Near(image.color(0, 0), colour));
  EXPECT_TRUE(Near(image.color(63, 40), colour));
  EXPECT_EQ(image.color(5, 5).a, 255);
  image.unlock();
  // Half the size in another type.
  Image small;
  ASSERT_TRUE(Renderer.capture(small, 32, 16, R8G8B8_SRGB, IMAGE_SOFT, 1, false));
  EXPECT_EQ(VecI2(small.w(), small.h()), VecI2(32, 16));
  EXPECT_EQ(small.type, R8G8B8_SRGB);
  ASSERT_TRUE(small.lockRead());
  EXPECT_TRUE(Near(small.color(10, 10), colour));
  small.unlock();
}

// A frame of 800 x 600 (a shrink by 3.125) with waves of a few picture pixels on both axes and a
// ramp from the top to the bottom, so that a picture flipped or moved
// by a pixel differs from the right one by far more than the two filters do.
class RendererPicture : public Ko::Test::GlRenderer {
 protected:
  static constexpr Int kW = 800, kH = 600, kPw = 256, kPh = 192, kTolerance = 4;
  void SetUp() override { open(kW, kH); }
};

TEST_F(RendererPicture, TheShrunkCaptureLooksAsTheFrameScaledOnTheCpu) {
  Renderer.setMainTargets();
  drawWaves(100, 75);
  if (HasFatalFailure()) return;
  Image picture, whole, scaled;
  ASSERT_TRUE(Renderer.capture(picture, kPw, kPh, R8G8B8A8, IMAGE_SOFT, 1, false));
  // The device shrank it: its target is in the pool.
  Bool pooled = false;
  for (Int i = 0; i < RenderTargetPool.count(); ++i)
    pooled |= RenderTargetPool[i].hwSize.x == kPw && RenderTargetPool[i].hwSize.y == kPh;
  EXPECT_TRUE(pooled);
  EXPECT_EQ(picture.type, R8G8B8A8);
  // What the capture did before: the whole frame read back and scaled here.
  ASSERT_TRUE(Renderer.capture(whole, -1, -1, 0, IMAGE_SOFT, 1, false));
  ASSERT_EQ(VecI2(whole.w(), whole.h()), VecI2(kW, kH));
  ASSERT_TRUE(whole.copy(scaled, kPw, kPh, 1, R8G8B8A8, IMAGE_SOFT, 1, FILTER_DEFAULT));
  EXPECT_LE(MaxDifference(picture, scaled), kTolerance);

  // The same comparison finds a picture upside down or a pixel off.
  Image flipped, moved;
  ASSERT_TRUE(scaled.copy(flipped) && scaled.copy(moved));
  ASSERT_TRUE(scaled.lockRead() && flipped.lock(LOCK_WRITE) && moved.lock(LOCK_WRITE));
  for (Int y = 0; y < kPh; ++y)
    for (Int x = 0; x < kPw; ++x) {
      flipped.color(x, y, scaled.color(x, kPh - 1 - y));
      moved.color(x, y, scaled.color(std::min(x + 1, kPw - 1), y));
    }
  moved.unlock();
  flipped.unlock();
  scaled.unlock();
  EXPECT_GT(MaxDifference(picture, flipped), kTolerance);
  EXPECT_GT(MaxDifference(picture, moved), kTolerance);
}

// A save starts its picture, writes the game and only then reads the picture back: it must be
// the frame of the start, shrunk on the device or read back whole.
TEST_F(RendererPicture, ATwoStepCaptureGivesTheFrameOfItsStartAsOneCaptureDoes) {
  Renderer.setMainTargets();
  struct Size {
    Int w, h;
  };
  for (Size size : {Size{kPw, kPh}, Size{-1, -1}}) {
    drawWaves(100, 75);
    if (HasFatalFailure()) return;
    Image once, later, now;
    ASSERT_TRUE(Renderer.capture(once, size.w, size.h, R8G8B8A8, IMAGE_SOFT, 1, false)) << size.w;
    FrameCapture started;
    ASSERT_TRUE(Renderer.captureStart(started, size.w, size.h)) << size.w;
    // The frame drawn over between the two steps.
    D.clearCol(Color(255, 0, 255, 255));
    ASSERT_TRUE(Renderer.captureFinish(started, later, R8G8B8A8, IMAGE_SOFT, 1, false)) << size.w;
    EXPECT_EQ(later.type, R8G8B8A8) << size.w;
    EXPECT_EQ(MaxDifference(once, later), 0) << size.w;
    // The frame did change: a capture now sees the new colour.
    ASSERT_TRUE(Renderer.capture(now, size.w, size.h, R8G8B8A8, IMAGE_SOFT, 1, false)) << size.w;
    EXPECT_GT(MaxDifference(once, now), 100) << size.w;
  }
  // A finish without a start reads nothing and empties the image.
  FrameCapture none;
  Image image;
  ASSERT_TRUE(image.create(4, 4, 1, R8G8B8A8, IMAGE_SOFT, 1));
  EXPECT_FALSE(Renderer.captureFinish(none, image, R8G8B8A8, IMAGE_SOFT, 1, false));
  EXPECT_FALSE(image.is());
}

TEST_P(RendererGl, TheGreyMatrixTurnsTheFrameGreyByItsStrength) {
  Renderer.setMainTargets();
  D.clearCol(Color(255, 0, 0, 255));
  ColTransFx().draw(1);
  // A third of linear red in each channel.
  Byte third = LinearToSRGBByte(1 / 3.0f);
  EXPECT_TRUE(Near(colourAt(20, 20), Color(third, third, third, 255), 2));
  D.clearCol(Color(255, 0, 0, 255));
  ColTransFx().draw(0.5f);
  Byte half = LinearToSRGBByte(1 / 6.0f), red = LinearToSRGBByte(2 / 3.0f);
  EXPECT_TRUE(Near(colourAt(20, 20), Color(red, half, half, 255), 2));
  EXPECT_EQ(Renderer.boundColor[0], Renderer.defaultColor);
}

INSTANTIATE_TEST_SUITE_P(ClipControl, RendererGl, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<Bool> &info) { return info.param ? "On" : "Off"; });
}  // namespace
}  // namespace Ko
