#include "engine/app/mouse.h"

#include <gtest/gtest.h>

#include <new>

#include "engine/app/display_link.h"
#include "engine/app/input_devices.h"
#include "engine/app/services.h"
#include "engine/core/timer.h"

namespace Ko {
namespace {
ULong FakeMs = 0;
ULong ReadFakeMs() { return FakeMs; }

// Cursor images stand in as counted tokens.
Int image_refs[2] = {};
Int image_store[2] = {};
Image *ImageAt(Int i) { return reinterpret_cast<Image *>(&image_store[i]); }
Int IndexOf(const Image *image) { return Int(reinterpret_cast<const Int *>(image) - image_store); }
Rect drawn_rect;
Int draws = 0;

class MouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Mouse.~MouseClass();
    new (&Mouse) MouseClass();
    RegisterMouseFeeds();
    FakeMs = 1000;
    Time.setClock(TimeClock{ReadFakeMs, 0});
    Time.create();
    saved_resolution = DisplayServices.resolution;
    DisplayServices.resolution = VecI2(800, 600);
    InputDevices.clearRecent();
    image_refs[0] = image_refs[1] = 0;
    draws = 0;
    CursorImageServices.addRef = [](Image *i) { ++image_refs[IndexOf(i)]; };
    CursorImageServices.release = [](Image *i) { --image_refs[IndexOf(i)]; };
    CursorImageServices.size = [](const Image *) { return VecI2(16, 16); };
    CursorImageServices.draw = [](const Image *, const Rect &r) {
      ++draws;
      drawn_rect = r;
    };
    frames(10);  // the step settles at 10 ms
  }
  void TearDown() override {
    CursorImageServices = CursorImageLink();
    DisplayServices.resolution = saved_resolution;
    Mouse.del();
    Time.setClock(SystemClock());
    Time.create();
  }
  void begin() {
    FakeMs += 10;
    Time.update();
    Mouse.update();
  }
  void frames(Int n) {
    for (Int i = 0; i < n; ++i) {
      begin();
      Mouse.clear();
    }
  }
  static void button(Int b, Bool down) { InputServices.mouseButton(b, down); }
  static void click() {
    button(MOUSE_LEFT, true);
    button(MOUSE_LEFT, false);
  }

  VecI2 saved_resolution;
};

TEST_F(MouseTest, QuickClickShowsPushReleaseAndTapInOneFrame) {
  click();
  begin();
  EXPECT_EQ(Mouse.buttons[MOUSE_LEFT], INPUT_PUSHED | INPUT_RELEASED | INPUT_TAPPED);
  EXPECT_TRUE(Mouse.usedThisFrame);
  ASSERT_EQ(InputDevices.recentCount(), 1);
  EXPECT_EQ(InputDevices.recent(0).kind, INPUT_MOUSE);
  Mouse.clear();
  begin();
  EXPECT_EQ(Mouse.buttons[MOUSE_LEFT], 0);
  Mouse.clear();

  // A button held past the tap time is released without a tap.
  button(MOUSE_RIGHT, true);
  frames(30);
  button(MOUSE_RIGHT, false);
  EXPECT_EQ(Mouse.buttons[MOUSE_RIGHT], INPUT_RELEASED);

  // Buttons the mouse does not have are ignored.
  button(8, true);
  button(-1, true);
  Mouse.push(200);
  Mouse.release(200);
  EXPECT_EQ(Mouse.lastButton, MOUSE_RIGHT);
}

TEST_F(MouseTest, SecondClickInTheReleaseFrameComesInTheNextFrame) {
  click();
  click();
  begin();
  EXPECT_EQ(Mouse.buttons[MOUSE_LEFT], INPUT_PUSHED | INPUT_RELEASED | INPUT_TAPPED);
  Mouse.clear();
  begin();
  // The whole second click, a double click, and the button is not left held.
  EXPECT_EQ(Mouse.buttons[MOUSE_LEFT], INPUT_PUSHED | INPUT_RELEASED | INPUT_TAPPED | INPUT_DOUBLE);
  Mouse.clear();
  begin();
  EXPECT_EQ(Mouse.buttons[MOUSE_LEFT], 0);
  Mouse.clear();

  // Pushed again in the release frame and still held: down in the next frame.
  click();
  button(MOUSE_LEFT, true);
  Mouse.clear();
  EXPECT_EQ(Mouse.buttons[MOUSE_LEFT] & ~INPUT_DOUBLE, INPUT_DOWN | INPUT_PUSHED);
}

TEST_F(MouseTest, ThreeQuickClicksMakeOneDoubleClick) {
  Byte seen[3];
  for (Byte &s : seen) {
    click();
    begin();
    s = Mouse.buttons[MOUSE_LEFT];
    Mouse.clear();
    frames(5);
  }
  EXPECT_FALSE(seen[0] & INPUT_DOUBLE);
  EXPECT_TRUE(seen[1] & INPUT_DOUBLE);
  EXPECT_FALSE(seen[2] & INPUT_DOUBLE);

  // Too slow, or another button in between: no double click.
  frames(30);
  click();
  frames(30);
  click();
  EXPECT_FALSE(Mouse.bd(MOUSE_LEFT));
  frames(1);
  button(MOUSE_RIGHT, true);
  button(MOUSE_RIGHT, false);
  frames(1);
  click();
  EXPECT_FALSE(Mouse.bd(MOUSE_LEFT));

  // A quick second click elsewhere is a click of its own; a few pixels off, a double one.
  const struct {
    VecI2 second;
    bool doubled;
  } places[] = {{VecI2(300, 200), false}, {VecI2(103, 96), true}};
  for (const auto &p : places) {
    frames(30);
    Mouse.move(VecI2(100, 100), Vec2());
    click();
    frames(5);
    Mouse.move(p.second, Vec2());
    click();
    EXPECT_EQ(Mouse.bd(MOUSE_LEFT), p.doubled) << p.second.x << "," << p.second.y;
  }
}

TEST_F(MouseTest, WheelNotchesAndFractionsMakeSteps) {
  InputServices.mouseWheel(0, 1);
  begin();
  EXPECT_EQ(Mouse.wheel.y, 1.0f);
  EXPECT_EQ(Mouse.wheelSteps.y, 1);
  EXPECT_TRUE(Mouse.usedThisFrame);
  Mouse.clear();
  EXPECT_EQ(Mouse.wheel.y, 0.0f);
  EXPECT_EQ(Mouse.wheelSteps.y, 0);

  frames(150);  // a fresh accumulation after a second
  Int steps[3];
  for (Int &s : steps) {
    InputServices.mouseWheel(-0.3f, 0.3f);
    begin();
    s = Mouse.wheelSteps.y;
    EXPECT_EQ(Mouse.wheelSteps.x, -s);
    Mouse.clear();
  }
  EXPECT_EQ(steps[0], 0);
  EXPECT_EQ(steps[1], 0);
  EXPECT_EQ(steps[2], 1);

  InputServices.mouseWheel(0, 2.5f);
  begin();
  EXPECT_EQ(Mouse.wheelSteps.y, 2);
  Mouse.eatWheel();
  EXPECT_EQ(Mouse.wheelSteps.y, 0);
  EXPECT_EQ(Mouse.wheel.y, 0.0f);
  Mouse.clear();
}

TEST_F(MouseTest, MovementPositionAndDrag) {
  InputServices.mouseMove(100, 200, 4, -2);
  Mouse.speed(2);
  EXPECT_FLOAT_EQ(Mouse.speed(), 2.0f);
  begin();
  EXPECT_EQ(Mouse.pixel, VecI2(100, 200));
  EXPECT_EQ(Mouse.position, Vec2(100, 200));
  EXPECT_TRUE(Mouse.cursorInClient);
  EXPECT_FLOAT_EQ(Mouse.rawDelta.x, 0.04f);
  EXPECT_FLOAT_EQ(Mouse.rawDelta.y, -0.02f);
  Mouse.clear();
  EXPECT_EQ(Mouse.rawDelta, Vec2());

  // Outside the client area.
  InputServices.mouseMove(800, 10, 0, 0);
  begin();
  EXPECT_FALSE(Mouse.cursorInClient);
  Mouse.clear();
  InputServices.mouseMove(100, 200, 0, 0);
  frames(1);

  button(MOUSE_LEFT, true);
  frames(1);
  EXPECT_FALSE(Mouse.movedSincePush);
  InputServices.mouseMove(101, 200, 1, 0);
  frames(1);
  EXPECT_TRUE(Mouse.movedSincePush);
  EXPECT_FALSE(Mouse.dragging) << "not held long enough";
  frames(20);
  EXPECT_TRUE(Mouse.dragging);
  button(MOUSE_LEFT, false);
  EXPECT_FALSE(Mouse.tapped(MOUSE_LEFT)) << "a moved button is no tap";
  begin();
  EXPECT_TRUE(Mouse.dragging) << "still known in the release frame";
  Mouse.clear();
  frames(1);
  EXPECT_FALSE(Mouse.movedSincePush);
  EXPECT_FALSE(Mouse.dragging);
}

TEST_F(MouseTest, FreezeLastsWhileAskedAndKeepsTheCursor) {
  InputServices.mouseMove(50, 60, 0, 0);
  frames(1);
  Mouse.freeze();
  begin();
  EXPECT_TRUE(Mouse.frozen);
  Mouse.clear();
  Mouse.freeze();
  InputServices.mouseMove(90, 90, 40, 30);
  begin();
  EXPECT_TRUE(Mouse.frozen);
  EXPECT_EQ(Mouse.pixel, VecI2(50, 60));
  EXPECT_EQ(Mouse.delta, Vec2());
  EXPECT_GT(Mouse.smoothDelta.x, 0) << "movement is still reported while frozen";
  Mouse.clear();
  begin();  // not asked this frame
  EXPECT_FALSE(Mouse.frozen);
  Mouse.clear();
}

TEST_F(MouseTest, CursorImageIsCountedAndDrawnAtItsHotSpot) {
  InputServices.mouseMove(100, 50, 0, 0);
  frames(1);
  Mouse.setCursor(ImageAt(0), VecI2(3, 4), false);
  EXPECT_EQ(image_refs[0], 1);
  EXPECT_EQ(Mouse.cursor, &Mouse.record);
  Mouse.setCursor(ImageAt(0), VecI2(3, 4), false);
  EXPECT_EQ(image_refs[0], 1) << "the same cursor again changes nothing";

  InputServices.drawCursor();
  ASSERT_EQ(draws, 1);
  EXPECT_EQ(drawn_rect, Rect(97, 38, 113, 54));
  Mouse.setVisible(false);
  InputServices.drawCursor();
  EXPECT_EQ(draws, 1);
  Mouse.setVisible(true);

  Mouse.setCursor(ImageAt(1), VecI2(), false);
  EXPECT_EQ(image_refs[0], 0);
  EXPECT_EQ(image_refs[1], 1);
  // Without a display no system cursor can be made, so the engine keeps drawing it.
  Mouse.setCursor(ImageAt(1), VecI2(), true);
  EXPECT_FALSE(Mouse.hardwareCursorActive());
  InputServices.drawCursor();
  EXPECT_EQ(draws, 2);

  Mouse.del();
  EXPECT_EQ(image_refs[1], 0);
  EXPECT_EQ(Mouse.cursor, nullptr);
  InputServices.drawCursor();
  EXPECT_EQ(draws, 2);
}
}  // namespace
}  // namespace Ko
