// The renderer's targets on the OpenGL device: the projection's reversed depth with and without
// clip control, capture of the main target, and the colour transform over the frame.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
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
