#pragma once
// Game controllers: 32 buttons with the mouse's per-frame events, a direction pad, two sticks
// (as reported and made circular) and two triggers. The list is rebuilt at start and whenever
// a device is plugged in or removed.
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/math/vec.h"

namespace Ko {
namespace Platform {
struct JoypadDevice;
struct PadState;
struct JoystickState;
}  // namespace Platform

enum JOYPAD_BUTTON_STATE : Byte {
  JOYPAD_DOWN = 0x01,
  JOYPAD_PUSHED = 0x02,
  JOYPAD_RELEASED = 0x04,
  JOYPAD_DOUBLE = 0x08,
};

// Buttons of a pad with the standard layout.
enum JOYPAD_BUTTON : Byte {
  JB_A, JB_B, JB_X, JB_Y,
  JB_LEFT_SHOULDER, JB_RIGHT_SHOULDER,
  JB_LEFT_TRIGGER, JB_RIGHT_TRIGGER,
  JB_LEFT_THUMB, JB_RIGHT_THUMB,
  JB_START, JB_BACK,
};

class Joypad {
 public:
  Vec2 dpad;        // x right, y up; length at most 1
  Vec2 stick[2];    // left, right; -1..1 as reported (square range)
  Vec2 stickRound[2];
  Flt trigger[2] = {};
  Byte buttons[32] = {};
  Byte feedbackAxes = 0;
  Byte xinputSlot = 0;  // 1 for a pad with the standard layout, 0 for a plain joystick
  Byte rightStickX = 0, rightStickY = 0;  // offsets of the right stick's axes in the joystick state (0 none)
  Bool found = false;
  Flt pushTime[32];
  UInt id = 0;
  String name;
  Platform::JoypadDevice *device = nullptr;

  Joypad();

  Bool down(Int b) const { return UInt(b) < 32 && (buttons[b] & JOYPAD_DOWN); }
  Bool pushed(Int b) const { return UInt(b) < 32 && (buttons[b] & JOYPAD_PUSHED); }
  Bool released(Int b) const { return UInt(b) < 32 && (buttons[b] & JOYPAD_RELEASED); }
  Bool doublePushed(Int b) const { return UInt(b) < 32 && (buttons[b] & JOYPAD_DOUBLE); }

  void update();
  void clear();  // the buttons' event bits
  void acquire(Bool on);
  void reset();  // all up, times forgotten, vectors and triggers 0
  void release();

  // Applies a state as read from a device (exposed for replays and tests).
  void applyController(const Platform::PadState &state);
  void applyJoystick(const Platform::JoystickState &state);

 private:
  void setButtons(const Bool (&down)[32]);
  void roundSticks();
};

// Whether a trigger value (0..32767) counts as a pressed button: 30/255 of the way.
inline Bool TriggerPressed(Int value) { return Long(value) * 255 >= 30 * 32767L; }
// A point of view (hundredths of a degree clockwise from up, -1 centred) as a direction.
Vec2 PovDirection(Int pov);

class JoypadList {
 public:
  Int count() const { return list_.count(); }
  Joypad &operator[](Int i) { return list_[i]; }
  const Joypad &operator[](Int i) const { return list_[i]; }
  // The joypad with that id, null when none.
  Joypad *find(UInt id);
  // Position of a joypad in the list, -1 when not in it.
  Int index(const Joypad *joypad) const;

  // Matches the list with the attached devices: new ones opened, gone ones released, sorted by id.
  void rebuild();
  // Releases every joypad and empties the list.
  void del();

 private:
  Memt<Joypad, 4> list_;
};
extern JoypadList Joypads;

// Button names "Joypad1" .. "Joypad32".
const Char *JoypadButtonName(Int button);

// Start-up: the button names and the first list.
void InitJoypads();
}  // namespace Ko
