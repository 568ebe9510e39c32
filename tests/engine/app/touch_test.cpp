#include "engine/app/touch.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/display_link.h"
#include "engine/app/input_devices.h"
#include "engine/core/timer.h"

namespace Ko {
namespace {
ULong fake_ticks = 0;
ULong ReadFake() { return fake_ticks; }

// A list with a button inside, the setting the scrolling rules are about.
char button_mem, region_mem;
GuiObj *const button = reinterpret_cast<GuiObj *>(&button_mem);
GuiObj *const region_obj = reinterpret_cast<GuiObj *>(&region_mem);
std::vector<Flt> scrolled_x, scrolled_y;

// Frames of 1/60 s on a clock of our own; a pixel is 0.001 screen units.
class TouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time = TimeClass();
    Time.setClock(TimeClock{ReadFake, 600});
    Time.create();
    for (int i = 0; i < 12; ++i) Frame();  // the step settles at 1/60
    DisplayServices.pixelToScreen = [](const VecI2 &p) { return Vec2(Flt(p.x) * 0.001f, Flt(p.y) * 0.001f); };
    TouchDel();
  }
  void TearDown() override {
    TouchDel();
    DisplayServices = DisplayLink();
    GuiServices = GuiLink();
    GuiInputServices = GuiInputLink();
    Time = TimeClass();
    Time.create();
  }
  // Start of a frame: the clock and the touches' update; the caller looks, then calls End.
  static void Begin() {
    fake_ticks += 10;
    Time.update();
    TouchUpdate();
  }
  static void End() { TouchClear(); }
  static void Frame() {
    Begin();
    End();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // A finger put down and lifted in the next frame; the state of the push frame.
  static Byte Tap(ULong handle, const VecI2 &pixel) {
    TouchPointerDown(handle, pixel);
    Begin();
    Byte state = Touches.find(handle)->state;
    End();
    TouchPointerUp(handle, pixel);
    Frame();
    return state;
  }
};

TEST_F(TouchTest, QuickTapIsATapAndLongPressIsNot) {
  TouchPointerDown(1, VecI2(100, 100));
  Begin();
  ASSERT_EQ(Touches.count(), 1);
  Touch &t = Touches[0];
  EXPECT_EQ(t.state, TOUCH_DOWN | TOUCH_PUSHED);
  EXPECT_EQ(t.force, 1.0f);
  EXPECT_NE(t.id, 0u);
  End();
  TouchPointerUp(1, VecI2(100, 100));
  Begin();
  EXPECT_TRUE(Touches[0].tapped());
  EXPECT_TRUE(Touches[0].rs());
  EXPECT_EQ(Touches[0].force, 0.0f);
  End();
  EXPECT_EQ(Touches.count(), 0) << "a lifted finger leaves the list at the end of its frame";

  TouchPointerDown(2, VecI2(100, 100));
  Frames(30);  // half a second
  TouchPointerUp(2, VecI2(100, 100));
  Begin();
  EXPECT_FALSE(Touches[0].tapped());
  End();
}

TEST_F(TouchTest, SecondTapWithinTheWindowIsADoubleTap) {
  struct Case {
    int frames_between;  // from the first push to the second
    bool double_tap;
  };
  // 0.3 s and 0.4 s apart, at nearly the same place.
  for (Case c : {Case{18, true}, Case{24, false}}) {
    TouchDel();
    EXPECT_FALSE(Tap(1, VecI2(200, 200)) & TOUCH_DOUBLE);
    Frames(c.frames_between - 2);
    Byte second = Tap(2, VecI2(203, 201));
    EXPECT_EQ(bool(second & TOUCH_DOUBLE), c.double_tap) << c.frames_between << " frames apart";
  }
}

TEST_F(TouchTest, DoubleTapNeedsTheSamePlace) {
  Tap(1, VecI2(200, 200));
  Frames(5);
  EXPECT_FALSE(Tap(2, VecI2(300, 200)) & TOUCH_DOUBLE) << "0.1 screen units away";
}

TEST_F(TouchTest, MovingPastTheThresholdDragsAndThenScrolls) {
  TouchPointerDown(1, VecI2(0, 0));
  Frame();
  TouchPointerMove(1, VecI2(20, 0));  // 0.02: below 0.025
  Begin();
  EXPECT_FALSE(Touches[0].moved);
  EXPECT_EQ(Touches[0].pixelDelta, VecI2(20, 0));
  End();
  EXPECT_EQ(Touches[0].pixelDelta, VecI2(0, 0));
  TouchPointerMove(1, VecI2(26, 0));
  Begin();
  EXPECT_TRUE(Touches[0].moved);
  EXPECT_FALSE(Touches[0].scrolling) << "held only 3 frames";
  EXPECT_EQ(Touches[0].axes, 0x01);
  End();
  Frames(10);
  Begin();
  EXPECT_TRUE(Touches[0].scrolling);
  End();
  TouchPointerUp(1, VecI2(26, 0));
  Begin();
  EXPECT_FALSE(Touches[0].tapped()) << "a drag is no tap";
  End();
}

TEST_F(TouchTest, FingerOnAButtonInAListScrollsTheListInsteadOfPressing) {
  scrolled_x.clear();
  scrolled_y.clear();
  GuiServices.objectAt = [](const Vec2 &) { return button; };
  GuiInputServices.objectKind = [](const GuiObj *o) { return Byte(o == button ? 1 : 0); };
  GuiInputServices.regionOf = [](GuiObj *) { return region_obj; };
  GuiInputServices.regionPart = [](GuiObj *, GuiObj *) { return REGION_CONTENT; };
  GuiInputServices.scroll = [](GuiObj *, Int axis, Flt d) { (axis ? scrolled_y : scrolled_x).push_back(d); };

  TouchPointerDown(1, VecI2(0, 0));
  Frame();
  ASSERT_EQ(Touches[0].guiObject, button);
  for (int x = 10; x <= 30; x += 10) {
    TouchPointerMove(1, VecI2(x, 0));
    Frame();
  }
  EXPECT_TRUE(Touches[0].moved);
  EXPECT_TRUE(Touches[0].regionScroll);
  EXPECT_EQ(Touches[0].guiObject, region_obj) << "the button lets go once the finger moved";
  Flt total = 0;
  for (Flt d : scrolled_x) total += d;
  EXPECT_NEAR(total, -0.03f, 1e-5f) << "the list follows the finger, x against it";
  EXPECT_TRUE(scrolled_y.empty());
  TouchPointerUp(1, VecI2(30, 0));
  Begin();
  EXPECT_FALSE(Touches[0].tapped());
  End();
}

TEST_F(TouchTest, ObjectTheGuiDragsIsNotScrolled) {
  scrolled_x.clear();
  GuiServices.objectAt = [](const Vec2 &) { return button; };
  GuiInputServices.regionOf = [](GuiObj *) { return region_obj; };
  GuiInputServices.scroll = [](GuiObj *, Int, Flt d) { scrolled_x.push_back(d); };
  TouchPointerDown(1, VecI2(0, 0));
  static UInt dragged = 0;
  dragged = Touches[0].id;
  GuiInputServices.draggedTouch = [] { return dragged; };
  Frame();
  TouchPointerMove(1, VecI2(50, 0));
  Frame();
  EXPECT_FALSE(Touches[0].regionScroll);
  EXPECT_TRUE(scrolled_x.empty());
}

TEST_F(TouchTest, PointerEventsForUnknownIdsAreIgnoredAndKnownOnesRestart) {
  TouchPointerMove(9, VecI2(5, 5));
  TouchPointerUp(9, VecI2(5, 5));
  TouchPointerLost(9);
  EXPECT_EQ(Touches.count(), 0);

  TouchPointerEnter(3, VecI2(10, 10));
  Begin();
  ASSERT_EQ(Touches.count(), 1);
  EXPECT_EQ(Touches[0].state, 0) << "a hovering pen is not down";
  UInt id = Touches[0].id;
  End();
  TouchPointerDown(3, VecI2(40, 10));
  Begin();
  ASSERT_EQ(Touches.count(), 1);
  EXPECT_EQ(Touches[0].id, id);
  EXPECT_FLOAT_EQ(Touches[0].startPosition.x, 0.04f);
  EXPECT_TRUE(Touches[0].pd());
  EXPECT_EQ(Touches.findId(id), &Touches[0]);
  EXPECT_EQ(Touches.findId(0), nullptr);
  End();
  TouchPointerLost(3);
  Begin();
  EXPECT_TRUE(Touches[0].rs());
  End();
  EXPECT_EQ(Touches.count(), 0);
}

TEST_F(TouchTest, RemovingOneTouchKeepsTheOthersInOrder) {
  for (ULong h = 1; h <= 3; ++h) TouchPointerDown(h, VecI2(Int(h) * 100, 0));
  Frame();
  TouchPointerUp(2, VecI2(200, 0));
  Frame();
  ASSERT_EQ(Touches.count(), 2);
  EXPECT_EQ(Touches[0].handle, 1u);
  EXPECT_EQ(Touches[1].handle, 3u);
  EXPECT_NE(Touches[0].id, Touches[1].id);
}

TEST_F(TouchTest, SetGuiObjectOutsideTheListGoesToTheMouseFocus) {
  static GuiObj *focus = nullptr;
  GuiInputServices.setMouseFocus = [](GuiObj *o) { focus = o; };
  TouchPointerDown(1, VecI2(0, 0));
  Touch::setGuiObject(0, button);
  EXPECT_EQ(Touches[0].guiObject, button);
  EXPECT_EQ(focus, nullptr);
  Touch::setGuiObject(1, region_obj);
  Touch::setGuiObject(-1, region_obj);
  EXPECT_EQ(focus, region_obj);
  EXPECT_EQ(Touches[0].guiObject, button);
}
}  // namespace
}  // namespace Ko
