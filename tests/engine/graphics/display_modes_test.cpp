// Display modes, the window's placement and gamma on a hidden OpenGL window. The offscreen video
// driver keeps a window's surface at its creation size, so sizes are checked on the back buffer
// and the window is read only inside that first size.
#include <gtest/gtest.h>

#include <vector>

#include "draw_fixtures.h"
#include "engine/app/display_link.h"
#include "engine/app/mouse.h"
#include "engine/core/program.h"
#include "engine/graphics/render_services.h"
#include "engine/graphics/render_target.h"

namespace Ko {
namespace {
class Modes : public Test::GlDrawing {
 protected:
  void SetUp() override {
    ModesInstall();
    open(320, 180);
  }
  void TearDown() override {
    D.setGamma(0);
    D.gamma = 0;
    D.gammaChanged = false;
    DisplayServices.applyMode = nullptr;
    DisplayServices.enumMonitors = nullptr;
    ScreenServices.toggleFullScreen = nullptr;
    Ko::Test::GlDrawing::TearDown();
  }
  // The window's pixels as present shows them.
  std::vector<Byte> window() const {
    std::vector<Byte> rows(size_t(width) * height * 4);
    EXPECT_TRUE(Platform::GpuGLReadWindow(Display::device, rows.data(), width, height));
    return rows;
  }
  // The back buffer's bytes set to b, through its linear twin view.
  void fillBackBuffer(Byte b) {
    RenderTarget *back = RendererBackBuffer();
    ASSERT_NE(back->rtvAlt, nullptr);
    Flt v = b / 255.0f, color[4] = {v, v, v, 1};
    Display::device->clearRenderTarget(back->rtvAlt, color);
  }
};

TEST_F(Modes, AWindowedModeSizesTheBackBuffer) {
  ASSERT_TRUE(D.mode(640, 360, 0));
  Platform::GpuTexture *back = D.backBufferTexture();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->desc().width, 640);
  EXPECT_EQ(back->desc().height, 360);
  EXPECT_EQ(D.size, VecI2(640, 360));
  EXPECT_FALSE(D.fullScreen);
  // The wrapper follows, and is what draws go into.
  EXPECT_EQ(RenderTargetSize(), VecI2(640, 360));
  EXPECT_EQ(RendererBackBuffer()->texture, back);
  // The same mode again changes nothing and succeeds; sizes of 0 and a negative state keep
  // what is set.
  EXPECT_TRUE(D.mode(640, 360, 0));
  EXPECT_TRUE(D.mode(0, 0, -1));
  EXPECT_EQ(D.backBufferTexture(), back);
  Platform::GpuView *view = RendererBackBuffer()->rtv;
  Flt grey[4] = {0.5f, 0.5f, 0.5f, 1};
  Display::device->clearRenderTarget(view, grey);
  std::vector<Byte> rows(size_t(640) * 360 * 4);
  ASSERT_TRUE(Display::device->readTexture(back, 0, rows.data(), 640 * 4, 640 * 360 * 4));
  EXPECT_EQ(rows[(size_t(359) * 640 + 639) * 4], 188);
}

TEST_F(Modes, GammaDrawsThroughTheRampAndZeroRestoresItOnce) {
  Long ramps = Display::device->stats().gammaRamps;
  D.setGamma(-2);
  EXPECT_EQ(D.gammaRamp[0][128], 16513);  // 65535 * (128 / 255) squared
  EXPECT_EQ(D.gammaRamp[2][255], 65535);
  EXPECT_TRUE(D.gammaChanged);
  EXPECT_EQ(Display::device->stats().gammaRamps, ramps + 1);
  fillBackBuffer(128);
  std::vector<Byte> shown = window();
  EXPECT_EQ(shown[(size_t(90) * width + 100) * 4], 64);
  EXPECT_EQ(shown[(size_t(90) * width + 100) * 4 + 3], 255);  // alpha as stored

  D.setGamma(0);
  EXPECT_FALSE(D.gammaChanged);
  EXPECT_EQ(D.gammaRamp[0][128], 128 * 257);
  EXPECT_EQ(Display::device->stats().gammaRamps, ramps + 2);
  EXPECT_EQ(window()[(size_t(90) * width + 100) * 4], 128);
  // Neutral from now on: no more ramps, also not after a reset.
  D.setGamma(0);
  D.after(true);
  EXPECT_EQ(Display::device->stats().gammaRamps, ramps + 2);
}

TEST_F(Modes, AWindowOffTheWorkAreaIsPulledBack) {
  UInt flags = MainApp.flags;
  RectI border = MainApp.borderNormal;
  VecI2 pos = MainApp.windowPos;
  MainApp.flags = (flags & ~UInt(PopupWindow | CloseDisabled)) | MinimizeBox;
  MainApp.borderNormal = RectI(-4, -30, 4, 4);
  RectI monitor, work;
  VecI2 normal, maximized;
  D.windowLimits(monitor, work, normal, maximized);
  ASSERT_GT(work.w(), 0);
  struct Case {
    VecI2 from, to;
  } cases[] = {
      // Far left and below: the title bar's buttons come back into view, the top above the bottom.
      {VecI2(-5000, 99999), VecI2(work.min.x + 32 + 3 * 36 - 328, work.max.y - 32)},
      // Far right and above.
      {VecI2(99999, -5000), VecI2(work.max.x - 32, work.min.y + 32 - 214)},
  };
  for (const Case &c : cases) {
    MainApp.windowPos = c.from;
    D.placeWindow();
    EXPECT_EQ(MainApp.windowPos, c.to) << c.from.x;
  }
  // Without a remembered position it is placed by the application's alignment.
  MainApp.windowPos = VecI2(0x7FFFFFFF, 0x7FFFFFFF);
  VecI2 align = MainApp.windowAlign;
  MainApp.windowAlign = VecI2(-1, 1);
  D.placeWindow();
  EXPECT_EQ(MainApp.windowPos, work.min);
  MainApp.windowAlign = align;
  MainApp.flags = flags;
  MainApp.borderNormal = border;
  MainApp.windowPos = pos;
}
}  // namespace
}  // namespace Ko
