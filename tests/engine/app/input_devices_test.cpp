/*
 * Checks the ring of recent inputs under a hand-driven clock, then takes one virtual pad through
 * the service hooks from create to del. Both tests change globals such as Time and InputServices
 * and restore them at the end.
 */
#include "engine/app/input_devices.h"

#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/app/joypad.h"
#include "engine/app/services.h"
#include "engine/platform/sdl/joypad_sdl.h"
#include "engine/core/timer.h"

namespace Ko {
namespace {
ULong fake_ticks = 0;
ULong ReadFake() { return fake_ticks; }

TEST(InputDevicesTest, RecentRingKeepsTheLastEightOldestOverwrittenFirst) {
  Time = TimeClass();
  Time.setClock(TimeClock{ReadFake, 600});
  Time.create();
  InputDevices.clearRecent();
  for (int i = 0; i < 10; ++i) {
    // The clock moves before each entry, so the times compared below are strictly rising.
    fake_ticks += 10;
    Time.update();
    InputDevices.addRecent(Byte(INPUT_KEYBOARD + i % 3), Byte(i), Byte(i * 2));
    EXPECT_EQ(InputDevices.recentCount(), i < 8 ? i + 1 : 8);
  }
  // Ten entries went into eight places, so 0 and 1 are gone: recent(0) holds index 2 with extra 4,
  // and recent(7) holds index 9 with extra 18.
  for (int i = 0; i < 8; ++i) {
    const InputEntry &e = InputDevices.recent(i);
    EXPECT_EQ(e.index, i + 2) << "entry " << i;
    EXPECT_EQ(e.kind, INPUT_KEYBOARD + (i + 2) % 3);
    EXPECT_EQ(e.extra, (i + 2) * 2);
    if (i) {
      EXPECT_GT(InputDevices.recentTime(i), InputDevices.recentTime(i - 1));
    }
  }
  InputDevices.clearRecent();
  Time = TimeClass();
  Time.create();
}

// The frame's hooks run the whole life: start-up, a pad plugged in, frames, shut-down.
TEST(InputDevicesTest, FrameHooksRunTheDevices) {
  InputLink saved = InputServices;
  RegisterInputDevices();
  Bool was_active = MainApp.active;
  MainApp.active = true;
  ASSERT_TRUE(InputServices.create());
  EXPECT_TRUE(InputDevices.created());
  UInt id = 0;
  ASSERT_TRUE(Platform::JoypadAttachVirtual(true, 0, 0, 0, "Pad", id));
  Platform::JoypadSetVirtualButton(id, 0, true);
  InputServices.joypadsChanged();
  ASSERT_NE(Joypads.find(id), nullptr);
  InputServices.update();
  EXPECT_TRUE(Joypads.find(id)->pushed(JB_A));
  InputServices.clear();
  // clear drops only the push mark and the button stays held; it takes acquire(false) to forget
  // the hold.
  EXPECT_FALSE(Joypads.find(id)->pushed(JB_A));
  EXPECT_TRUE(Joypads.find(id)->down(JB_A));
  InputServices.acquire(false);
  EXPECT_FALSE(Joypads.find(id)->down(JB_A));
  InputServices.del();
  EXPECT_FALSE(InputDevices.created());
  EXPECT_EQ(Joypads.count(), 0);
  MainApp.active = was_active;
  InputServices = saved;
}
}  // namespace
}  // namespace Ko
