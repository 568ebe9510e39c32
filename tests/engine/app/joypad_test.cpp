/*
 * Attaches virtual pads to the platform layer, sets their buttons, axes and hats, and checks what
 * the Joypads list makes of them. An attached pad shows up in the list only after a rebuild, and a
 * value set on it is seen only once Begin has polled the devices and updated the pads. Push and
 * release marks last from Begin to End, so tests of them check between the two, while tests of
 * held buttons and sticks can run a whole Frame first. The fixture gives each test an empty list
 * and a clock moved by hand.
 */
#include "engine/app/joypad.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/application.h"
#include "engine/app/input_devices.h"
#include "engine/app/services.h"
#include "engine/core/timer.h"
#include "engine/platform/sdl/joypad_sdl.h"

namespace Ko {
namespace {
ULong fake_ticks = 0;
ULong ReadFake() { return fake_ticks; }

// The standard layout's button and axis numbers of a made-up controller.
enum { V_A = 0, V_START = 6, V_DPAD_UP = 11, V_DPAD_RIGHT = 14 };
enum { V_LEFTX = 0, V_LEFTY = 1, V_RIGHTX = 2, V_RIGHTY = 3, V_TRIGGER_LEFT = 4, V_TRIGGER_RIGHT = 5 };

class JoypadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Platform::JoypadsInit());
    Time = TimeClass();
    Time.setClock(TimeClock{ReadFake, 600});
    Time.create();
    for (int i = 0; i < 12; ++i) fake_ticks += 10, Time.update();
    was_active_ = MainApp.active;
    MainApp.active = true;
    InputDevices.clearRecent();
    Joypads.del();
  }
  void TearDown() override {
    Joypads.del();
    Platform::JoypadsQuit();
    MainApp.active = was_active_;
    Time = TimeClass();
    Time.create();
  }
  // One frame of the joypads: the clock, the devices' reads; then the clear.
  static void Begin() {
    fake_ticks += 10;
    Time.update();
    Platform::JoypadsPoll();
    for (Int i = Joypads.count() - 1; i >= 0; --i) Joypads[i].update();
  }
  static void End() {
    for (Int i = 0; i < Joypads.count(); ++i) Joypads[i].clear();
  }
  static void Frame() {
    Begin();
    End();
  }
  // Attaches the pad to the platform only; the caller still has to rebuild the list. The check is
  // an EXPECT because gtest's ASSERT macros work only in functions that return void.
  static UInt AttachPad() {
    UInt id = 0;
    EXPECT_TRUE(Platform::JoypadAttachVirtual(true, 0, 0, 0, "Test Pad", id));
    return id;
  }
  Bool was_active_ = false;
};

TEST_F(JoypadTest, ControllerIsListedWithItsNameAndStandardLayout) {
  UInt id = AttachPad();
  InitJoypads();
  Joypad *j = Joypads.find(id);
  ASSERT_NE(j, nullptr);
  // A standard controller gets slot 1 here, while the plain joystick further down gets 0.
  EXPECT_EQ(j->xinputSlot, 1);
  EXPECT_EQ(String(j->name()), String(u"Test Pad"));
  // Names count from one and indices from zero, so 31 is the last index with a name and 32 gives
  // null.
  EXPECT_EQ(String(JoypadButtonName(0)), String(u"Joypad1"));
  EXPECT_EQ(String(JoypadButtonName(31)), String(u"Joypad32"));
  EXPECT_EQ(JoypadButtonName(32), nullptr);
}

TEST_F(JoypadTest, StickInTheCornerReadsOneOneAndRoundsToLengthOne) {
  UInt id = AttachPad();
  Joypads.rebuild();
  // Right and up: the layer's y grows downwards.
  Platform::JoypadSetVirtualAxis(id, V_LEFTX, 32767);
  Platform::JoypadSetVirtualAxis(id, V_LEFTY, -32768);
  Platform::JoypadSetVirtualAxis(id, V_RIGHTX, -32768);
  Platform::JoypadSetVirtualAxis(id, V_RIGHTY, 16384);
  Frame();
  Joypad &j = *Joypads.find(id);
  EXPECT_NEAR(j.stick[0].x, 1.0f, 1e-4f);
  EXPECT_NEAR(j.stick[0].y, 1.0f, 1e-4f);
  // The round stick maps the square onto the circle: the corner (1, 1) has length 1.414 and comes
  // out as about (0.707, 0.707). The right stick at (-1, -0.5) has length 1.118 and also ends at
  // length 1, as it lies on the edge of the square.
  EXPECT_NEAR(j.stickRound[0].length(), 1.0f, 1e-4f);
  EXPECT_NEAR(j.stickRound[0].x, j.stickRound[0].y, 1e-4f) << "the direction stays";
  EXPECT_NEAR(j.stick[1].x, -1.0f, 1e-4f);
  EXPECT_NEAR(j.stick[1].y, -0.5f, 1e-4f);
  EXPECT_NEAR(j.stickRound[1].length(), 1.0f, 1e-4f) << "max(|x|, |y|) is 1";
}

TEST_F(JoypadTest, TriggerCountsAsAButtonFromThirtyOf255) {
  struct Case {
    Short value;
    bool pressed;
  };
  UInt id = AttachPad();
  Joypads.rebuild();
  // 29/255 and 30/255 of the full range, rounded to the nearest value.
  for (Case c : {Case{3726, false}, Case{3855, true}, Case{0, false}, Case{32767, true}}) {
    // The device's range is twice the trigger's.
    Short raw = c.value ? Short(2 * c.value - 32767) : Short(-32768);
    // For 3855 the raw value is 2 * 3855 - 32767 = -25057. Zero is sent as -32768, the true end of
    // the axis, where the formula would give -32767.
    Platform::JoypadSetVirtualAxis(id, V_TRIGGER_LEFT, raw);
    Platform::JoypadSetVirtualAxis(id, V_TRIGGER_RIGHT, raw);
    Frame();
    Joypad &j = *Joypads.find(id);
    EXPECT_EQ(j.down(JB_LEFT_TRIGGER), c.pressed) << c.value;
    EXPECT_EQ(j.down(JB_RIGHT_TRIGGER), c.pressed) << c.value;
    EXPECT_NEAR(j.trigger[0], c.value / 32767.0f, 1e-6f) << c.value;
  }
  // 30/255 of 32767 is 3854.9, so 3854 falls just short and 3855 is the first value that counts as
  // pressed.
  EXPECT_FALSE(TriggerPressed(3854));
  EXPECT_TRUE(TriggerPressed(3855));
}

TEST_F(JoypadTest, ButtonsPushReleaseAndDoublePush) {
  UInt id = AttachPad();
  Joypads.rebuild();
  Platform::JoypadSetVirtualButton(id, V_A, true);
  Platform::JoypadSetVirtualButton(id, V_DPAD_UP, true);
  Platform::JoypadSetVirtualButton(id, V_DPAD_RIGHT, true);
  // Begin without End, because End would clear the push mark before it could be checked.
  Begin();
  Joypad &j = *Joypads.find(id);
  EXPECT_EQ(j.buttons[JB_A], JOYPAD_DOWN | JOYPAD_PUSHED);
  EXPECT_NEAR(j.dpad.x, std::sqrt(0.5f), 1e-5f) << "the diagonal is cut to length 1";
  EXPECT_NEAR(j.dpad.y, std::sqrt(0.5f), 1e-5f);
  // Three buttons went down but one entry was added: the directional pad does not go into the
  // recent ring.
  ASSERT_EQ(InputDevices.recentCount(), 1);
  EXPECT_EQ(InputDevices.recent(0).kind, INPUT_JOYPAD);
  EXPECT_EQ(InputDevices.recent(0).index, JB_A);
  EXPECT_EQ(InputDevices.recent(0).extra, Joypads.index(&j));
  End();
  EXPECT_EQ(j.buttons[JB_A], JOYPAD_DOWN);
  Platform::JoypadSetVirtualButton(id, V_A, false);
  Begin();
  EXPECT_EQ(j.buttons[JB_A], JOYPAD_RELEASED);
  End();
  // Second push within 0.25 s: double; the third starts a new pair.
  Platform::JoypadSetVirtualButton(id, V_A, true);
  Begin();
  EXPECT_TRUE(j.doublePushed(JB_A));
  End();
  Platform::JoypadSetVirtualButton(id, V_A, false);
  Frame();
  Platform::JoypadSetVirtualButton(id, V_A, true);
  Begin();
  EXPECT_TRUE(j.pushed(JB_A));
  // This push follows the second as closely as the second followed the first, two frames, yet it
  // is single: a double push uses up its pair.
  EXPECT_FALSE(j.doublePushed(JB_A));
  End();
  // Start is button 10.
  Platform::JoypadSetVirtualButton(id, V_START, true);
  Frame();
  EXPECT_TRUE(j.down(JB_START));
}

TEST_F(JoypadTest, PlainJoystickReadsButtonsHatAndAxes) {
  UInt id = 0;
  ASSERT_TRUE(Platform::JoypadAttachVirtual(false, 4, 12, 1, "Stick", id));
  Joypads.rebuild();
  Joypad &j = *Joypads.find(id);
  EXPECT_EQ(j.xinputSlot, 0);
  // The right stick's axes are found when the list is built, X before Y; below, device axis 2
  // turns out to drive stick[1].x.
  EXPECT_NE(j.rightStickX, 0);
  EXPECT_LT(j.rightStickX, j.rightStickY);
  Platform::JoypadSetVirtualButton(id, 11, true);
  Platform::JoypadSetVirtualHat(id, 0, 2);  // right
  Platform::JoypadSetVirtualAxis(id, 0, 32767);
  Platform::JoypadSetVirtualAxis(id, 1, 32767);  // down
  Platform::JoypadSetVirtualAxis(id, 2, -32768);
  Frame();
  EXPECT_TRUE(j.down(11));
  // An exact comparison works here, as a straight direction needs no scaling, unlike a diagonal.
  EXPECT_EQ(j.dpad.x, 1.0f);
  EXPECT_EQ(j.dpad.y, 0.0f);
  EXPECT_NEAR(j.stick[0].x, 1.0f, 1e-4f);
  EXPECT_NEAR(j.stick[0].y, -1.0f, 1e-4f);
  EXPECT_NEAR(j.stick[1].x, -1.0f, 1e-4f);
  EXPECT_NEAR(j.stick[1].y, 0.0f, 1e-4f);
}

TEST_F(JoypadTest, PointOfViewDirections) {
  struct Case {
    Int pov;
    Flt x, y;
  };
  for (Case c : {Case{0, 0, 1}, Case{9000, 1, 0}, Case{18000, 0, -1}, Case{27000, -1, 0}, Case{-1, 0, 0},
                 Case{4500, std::sqrt(0.5f), std::sqrt(0.5f)}, Case{36000, 0, 0}}) {
    // Angles are hundredths of a degree, clockwise from up: 9000 is right and 4500 gives 0.707 on
    // both axes. Both -1 and the out-of-range 36000 read as centred.
    Vec2 d = PovDirection(c.pov);
    EXPECT_NEAR(d.x, c.x, 1e-5f) << c.pov;
    EXPECT_NEAR(d.y, c.y, 1e-5f) << c.pov;
  }
}

TEST_F(JoypadTest, UnpluggingRemovesThePadAtTheNextRebuildAndKeepsIdOrder) {
  UInt a = AttachPad(), b = AttachPad(), c = AttachPad();
  InputLink saved = InputServices;
  RegisterInputDevices();
  InputServices.joypadsChanged();
  ASSERT_NE(Joypads.find(a), nullptr);
  ASSERT_NE(Joypads.find(c), nullptr);
  // The count comes from the list instead of being taken as three, so other pads on the machine do
  // not matter.
  Int n = Joypads.count();
  for (Int i = 1; i < n; ++i) EXPECT_LT(Joypads[i - 1].id, Joypads[i].id);

  Platform::JoypadSetVirtualButton(b, V_A, true);
  Frame();
  ASSERT_TRUE(Joypads.find(b)->down(JB_A));
  ASSERT_TRUE(Platform::JoypadDetachVirtual(b));
  // After the detach the pad is still listed but its button reads as up; only joypadsChanged takes
  // it out. The pad is looked up by id each time, since a reference might not outlive a rebuild.
  Frame();
  EXPECT_FALSE(Joypads.find(b)->down(JB_A)) << "a pad gone reads as nothing held";
  InputServices.joypadsChanged();
  InputServices = saved;
  EXPECT_EQ(Joypads.find(b), nullptr);
  EXPECT_EQ(Joypads.count(), n - 1);
  for (Int i = 1; i < Joypads.count(); ++i) EXPECT_LT(Joypads[i - 1].id, Joypads[i].id);
}

TEST_F(JoypadTest, DeactivatingForgetsHeldButtons) {
  UInt id = AttachPad();
  Joypads.rebuild();
  Platform::JoypadSetVirtualButton(id, V_A, true);
  Platform::JoypadSetVirtualAxis(id, V_LEFTX, 20000);
  Frame();
  Joypad &j = *Joypads.find(id);
  ASSERT_TRUE(j.down(JB_A));
  // The device still holds the button and the stick; it is the pad's own state that is zeroed.
  j.acquire(false);
  EXPECT_FALSE(j.down(JB_A));
  EXPECT_EQ(j.stick[0].x, 0.0f);
}
}  // namespace
}  // namespace Ko
