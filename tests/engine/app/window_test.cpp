/*
 * Checks how a main window gets its styles, size and position, first as calculations on plain
 * values and then on a window opened through SDL. ComputeWindowStyles turns application flags into
 * three styles, and PlaceWindow combines them with the screen's measurements and the request. The
 * MainWindowTest cases go through MainApp.windowCreate instead, steered by fields of the MainApp
 * and DisplayServices globals. The fixture therefore resets those fields before each test and
 * deletes the window after it.
 */
#include "engine/app/window.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/application.h"
#include "engine/app/display_link.h"
#include "engine/core/log.h"
#include "engine/platform/sdl/events_sdl.h"
#include "engine/platform/sdl/input_sdl.h"
#include "engine/platform/sdl/window_sdl.h"

namespace Ko {
namespace {
TEST(WindowStyles, FollowTheApplicationFlags) {
  const UInt caption = WINDOW_STYLE_CAPTION, popup = WINDOW_STYLE_POPUP, sys = WINDOW_STYLE_SYSMENU,
             vis = WINDOW_STYLE_VISIBLE, min = WINDOW_STYLE_MINIMIZEBOX, max = WINDOW_STYLE_MAXIMIZEBOX,
             thick = WINDOW_STYLE_THICKFRAME;
  struct Case {
    UInt flags, windowed, full_screen;
  };
  const Case cases[] = {
      {0, caption | sys | vis, popup | vis | sys},
      {PopupWindow, popup | sys | vis, popup | vis | sys},
      // No close button and no boxes: no system menu at all.
      {CloseDisabled, caption | vis, popup | vis},
      {CloseDisabled | MinimizeBox, caption | sys | vis | min, popup | vis | sys},
      {0xC04DC, caption | sys | vis | min | max | thick, popup | vis | sys},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.flags);
    WindowStyles s = ComputeWindowStyles(c.flags);
    EXPECT_EQ(s.windowed, c.windowed);
    // The maximized style has no column in the table because it is the windowed one plus a single
    // bit, whatever the flags.
    EXPECT_EQ(s.maximized, c.windowed | WINDOW_STYLE_MAXIMIZE);
    EXPECT_EQ(s.fullScreen, c.full_screen);
  }
}

// A 1920 x 1080 screen with a 40-pixel panel at the bottom, and a frame of 8 pixels with a
// 31-pixel title bar.
WindowPlacementInput Screen() {
  WindowPlacementInput in;
  // Offsets from the client area to the outer frame, so the frame adds 8 + 8 = 16 across and 31 +
  // 8 = 39 down: 800 x 600 becomes 816 x 639.
  in.border = RectI(-8, -31, 8, 8);
  in.monitor.full = RectI(0, 0, 1920, 1080);
  in.monitor.work = RectI(0, 0, 1920, 1040);
  // The largest normal client area is the work area less the frame: 1920 - 16 = 1904 and 1040 - 39
  // = 1001. Maximized, only the title bar is taken off: 1040 - 31 = 1009.
  in.monitor.maxNormal = VecI2(1904, 1001);
  in.monitor.maxMaximized = VecI2(1920, 1009);
  return in;
}

TEST(WindowPlacement, FirstWindowFollowsTheRequestAndTheScreen) {
  const WindowStyles styles = ComputeWindowStyles(0xC04DC);
  struct Case {
    const char *what;
    UInt flags;
    VecI2 align, resolution;
    Bool full_wish;
    Bool full, maximized, visible;
    // size is the client area of the normal window, which differs from the resolution in full
    // screen and when maximized; outer includes the frame.
    VecI2 expect_resolution, size, pos, outer;
  };
  // Full-screen rows expect this in both coordinates instead of a position worked out from align.
  const VecI2 none(0x7FFFFFFF, 0x7FFFFFFF);
  // Centring uses the work area, not the screen: its middle is (960, 520), less half of 976 x 579,
  // rounded down to 488 and 289. Aligned left, the frame's 8 pixels hang over the edge but for
  // one, giving x = -7. The maximized row keeps 960 x 540 as its normal size while the resolution
  // becomes 1920 x 1009.
  const Case cases[] = {
      {"the screen's size starts in full screen though windowed was asked", 0, {-1, 1}, {1920, 1080}, false,
       true, false, true, {1920, 1080}, {960, 540}, none, {1920, 1080}},
      {"full screen at the default size takes the screen's", 0, {-1, 1}, {0, 0}, true,
       true, false, true, {1920, 1080}, {960, 540}, none, {1920, 1080}},
      {"0 x 0 is half the screen, centred", 0, {0, 0}, {0, 0}, false,
       false, false, true, {960, 540}, {960, 540}, {960 - 488, 520 - 289}, {976, 579}},
      {"left and top", 0, {-1, 1}, {800, 600}, false,
       false, false, true, {800, 600}, {800, 600}, {0 + 1 - 8, 0}, {816, 639}},
      {"right and bottom", 0, {1, -1}, {800, 600}, false,
       false, false, true, {800, 600}, {800, 600}, {1920 - 1 + 8 - 816, 1040 - 1 + 8 - 639}, {816, 639}},
      {"reaching the work area starts maximized, shown afterwards", 0, {-1, 1}, {1915, 1035}, false,
       false, true, false, {1920, 1009}, {960, 540}, {-7, 0}, {976, 579}},
      {"hidden: clamped to the work area instead", CreateHidden, {-1, 1}, {1915, 1035}, false,
       false, false, false, {1904, 1001}, {1904, 1001}, {-7, 0}, {1920, 1040}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    WindowPlacementInput in = Screen();
    in.flags = c.flags;
    in.align = c.align;
    in.resolution = c.resolution;
    in.fullScreen = c.full_wish;
    WindowPlacement p = PlaceWindow(in, styles);
    EXPECT_EQ(p.fullScreen, c.full);
    EXPECT_EQ(p.maximized, c.maximized);
    EXPECT_EQ(p.visible, c.visible);
    EXPECT_EQ(p.resolution, c.expect_resolution);
    EXPECT_EQ(p.windowSize, c.size);
    EXPECT_EQ(p.windowPos, c.pos);
    EXPECT_EQ(p.outerSize, c.outer);
    // Full screen is tested before maximized. The visible bit is then cleared both for hidden
    // windows and for the maximized start, which is shown later.
    UInt style = c.full ? styles.fullScreen : c.maximized ? styles.maximized : styles.windowed;
    if (!c.visible) style &= ~UInt(WINDOW_STYLE_VISIBLE);
    EXPECT_EQ(p.style, style);
  }
}

// (1365 + 1) / 2 = 683 and (767 + 1) / 2 = 384; plain integer halves would be 682 and 383.
TEST(WindowPlacement, HalfOfAnOddScreenRoundsUp) {
  WindowPlacementInput in;
  in.monitor.full = in.monitor.work = RectI(0, 0, 1365, 767);
  in.monitor.maxNormal = in.monitor.maxMaximized = VecI2(1365, 767);
  WindowPlacement p = PlaceWindow(in, ComputeWindowStyles(0));
  EXPECT_EQ(p.windowSize, VecI2(683, 384));
}

// The calls without a result pass simply by returning. This test is outside the fixture, so it
// starts no video itself.
TEST(WindowFunctions, WithoutAWindowNothingHappens) {
  EXPECT_EQ(GetWindowAlpha(nullptr), 255);
  SetWindowAlpha(100, nullptr);
  HideWindow(nullptr);
  MinimizeWindow(true, nullptr);
  RestoreWindow(false, nullptr);
  EXPECT_FALSE(BringWindowToFront(nullptr));
}

class MainWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The last argument 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    log_name_ = LogFileName();
    SetLogFileName(String());
  }
  // The video the tests started ends with them: a later test finds none running.
  static void TearDownTestSuite() {
    Platform::VideoQuit();
    SetLogFileName(log_name_);
  }
  static inline String log_name_;
  void SetUp() override {
    ASSERT_TRUE(Platform::VideoInit());
    // Copied before the fields below are changed, so TearDown can put the whole struct back.
    saved_display_ = DisplayServices;
    DisplayServices.resolution = VecI2();
    DisplayServices.fullScreenWanted = false;
    MainApp.flags = 0;
    MainApp.windowAlign = VecI2(0, 0);
    MainApp.borderNormal = MainApp.borderMaximized = RectI();
  }
  void TearDown() override {
    // Must come before DisplayServices is restored: deleting the window clears windowExists, which
    // would otherwise be lost from the restored struct. Some tests have already deleted their
    // window by now.
    MainApp.windowDel();
    DisplayServices = saved_display_;
    MainApp.windowAlign = VecI2(-1, 1);
  }
  DisplayLink saved_display_;
};

TEST_F(MainWindowTest, ZeroByZeroOpensAtHalfTheScreen) {
  Platform::ScreenRect full, work;
  ASSERT_TRUE(Platform::ScreenBounds(0, full, work));
  MainApp.windowCreate();
  ASSERT_NE(MainApp.window, nullptr);
  // Rounded up as in PlaceWindow, so the test also holds on screens with odd sizes.
  const VecI2 half((full.w + 1) / 2, (full.h + 1) / 2);
  EXPECT_EQ(MainApp.windowSize, half);
  EXPECT_EQ(DisplayServices.resolution, half);
  Int w = 0, h = 0;
  ASSERT_TRUE(Platform::WindowSize(MainApp.window, w, h));
  EXPECT_EQ(VecI2(w, h), half);
  EXPECT_TRUE(Platform::WindowState(MainApp.window) & Platform::WINDOW_STATE_SHOWN);
  // The fatal path can now hide it.
  ASSERT_NE(DisplayServices.windowExists, nullptr);
  // The hook is set only while a window exists; windowDel below must take it away again.
  EXPECT_TRUE(DisplayServices.windowExists());
  MainApp.windowDel();
  EXPECT_EQ(MainApp.window, nullptr);
  EXPECT_EQ(DisplayServices.windowExists, nullptr);
}

TEST_F(MainWindowTest, OtherProgramsCannotPushDataIntoIt) {
  MainApp.windowCreate();
  ASSERT_NE(MainApp.window, nullptr);
  // Raw window-system messages are how data from other programs would arrive.
  EXPECT_FALSE(Platform::SystemMessagesAccepted());
}

TEST_F(MainWindowTest, HiddenWindowStaysHidden) {
  MainApp.flags = CreateHidden;
  MainApp.windowCreate();
  ASSERT_NE(MainApp.window, nullptr);
  EXPECT_FALSE(Platform::WindowState(MainApp.window) & Platform::WINDOW_STATE_SHOWN);
}
// The offscreen window system keeps no pointer focus: a cursor moved into the window's client
// area counts as over it, and over nothing once the window is gone.
TEST_F(MainWindowTest, OnAHeadlessScreenTheCursorIsOverTheWindowItWasMovedInto) {
  MainApp.windowCreate();
  ASSERT_NE(MainApp.window, nullptr);
  Int w = 0, h = 0;
  ASSERT_TRUE(Platform::WindowSize(MainApp.window, w, h));
  Platform::MouseWarp(MainApp.window, w / 2, h / 2);
  Platform::Event e;
  // Drains the queue after the cursor move; the events themselves are not checked.
  while (Platform::PollEvent(e)) {
  }
  EXPECT_EQ(WindowAtCursor(), MainApp.window);
  MainApp.windowDel();
  EXPECT_EQ(WindowAtCursor(), nullptr);  // a window that went is over nothing
}
}  // namespace
}  // namespace Ko
