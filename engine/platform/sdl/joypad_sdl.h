#pragma once
// Game controllers and joysticks of the system. Pads the layer knows the layout of read as
// controllers (face buttons, shoulders, triggers, sticks); every other device as a plain
// joystick (buttons, a hat, axes).
#include "engine/core/types.h"

namespace Ko::Platform {
struct JoypadDevice;

// Starts the joystick and controller layer; false when it can't.
Bool JoypadsInit();
void JoypadsQuit();
Bool JoypadsRunning();
// Brings the devices' states up to date; once a frame before the reads.
void JoypadsPoll();

// Devices attached now, 0..count-1 (the index is only good until the next change).
Int JoypadCount();
// The device's instance id: unique per attachment, never reused while the program runs.
UInt JoypadId(Int index);

// Opens a device; null when it can't be opened. name gets the product name as UTF-16,
// terminated, cut to fit.
JoypadDevice *JoypadOpen(Int index, Char *name, Int name_size);
void JoypadClose(JoypadDevice *device);
// The layout is known: read with JoypadReadController, else JoypadReadJoystick.
Bool JoypadIsController(JoypadDevice *device);
// Still attached.
Bool JoypadAttached(JoypadDevice *device);

// A controller's state.
enum PAD_BUTTON : UShort {
  PAD_A = 1 << 0,
  PAD_B = 1 << 1,
  PAD_X = 1 << 2,
  PAD_Y = 1 << 3,
  PAD_LEFT_SHOULDER = 1 << 4,
  PAD_RIGHT_SHOULDER = 1 << 5,
  PAD_LEFT_THUMB = 1 << 6,
  PAD_RIGHT_THUMB = 1 << 7,
  PAD_START = 1 << 8,
  PAD_BACK = 1 << 9,
  PAD_DPAD_UP = 1 << 10,
  PAD_DPAD_DOWN = 1 << 11,
  PAD_DPAD_LEFT = 1 << 12,
  PAD_DPAD_RIGHT = 1 << 13,
};
struct PadState {
  UShort buttons = 0;          // PAD_BUTTON bits
  Short thumb[2][2] = {};      // left, right stick; x right, y up; -32768..32767
  Short trigger[2] = {};       // left, right; 0..32767
};
Bool JoypadReadController(JoypadDevice *device, PadState &state);

// A joystick's state: axes 0..65535 with 0x8000 at rest, points of view in hundredths of a
// degree clockwise from up (-1 centred), buttons 0x80 when down.
struct JoystickState {
  Int x = 0x8000, y = 0x8000, z = 0x8000;
  Int rx = 0x8000, ry = 0x8000, rz = 0x8000;
  Int slider[2] = {0x8000, 0x8000};
  Int pov[4] = {-1, -1, -1, -1};
  Byte buttons[32] = {};
};
// axes: how many of x, y, z, rx, ry, rz, slider 0, slider 1 the device has, in that order.
Int JoystickAxes(JoypadDevice *device);
Bool JoypadReadJoystick(JoypadDevice *device, JoystickState &state);

// Devices made by the program itself (for replays and tests): attached at once; the values set
// reach the reads after the next JoypadsPoll. A controller has the standard layout (buttons in
// the order A, B, X, Y, Back, Guide, Start, left and right stick, left and right shoulder, up,
// down, left, right; axes left x, left y, right x, right y, left and right trigger, y down).
// Trigger axes of a controller run from -32768 (released) to 32767. False when it can't be made.
Bool JoypadAttachVirtual(Bool controller, Int axes, Int buttons, Int hats, const char *name, UInt &id);
Bool JoypadDetachVirtual(UInt id);
Bool JoypadSetVirtualAxis(UInt id, Int axis, Short value);
Bool JoypadSetVirtualButton(UInt id, Int button, Bool down);
// hat: the layer's bits, 1 up, 2 right, 4 down, 8 left.
Bool JoypadSetVirtualHat(UInt id, Int hat, Byte value);
}  // namespace Ko::Platform
