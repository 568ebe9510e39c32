/*
 * Reads game controllers and joysticks through SDL and converts their raw values to the engine's
 * ranges and directions. JoypadsInit must succeed first, as the other calls refuse or return
 * nothing while the layer is stopped; then a device is opened by index, JoypadsPoll refreshes the
 * values and the read calls fetch them. Devices made by the program sit in a table of 16 slots,
 * each with its own open SDL handle through which values are set. They are remembered by instance
 * id, because indices shift when devices come and go.
 */
#include "engine/platform/sdl/joypad_sdl.h"

#include <SDL.h>

namespace Ko::Platform {
// With a controller, the joystick pointer is borrowed from it and must not be closed separately;
// without one, the record owns the joystick itself.
struct JoypadDevice {
  SDL_GameController *controller = nullptr;
  SDL_Joystick *joystick = nullptr;
};

namespace {
Bool started = false;

// UTF-8 to UTF-16, cut to the room; bad sequences become U+FFFD.
void ToUtf16(const char *text, Char *out, Int size) {
  // Without room for even the terminator nothing is written.
  if (size <= 0) return;
  Int n = 0;
  const unsigned char *s = reinterpret_cast<const unsigned char *>(text ? text : "");
  while (*s) {
    // The lead byte tells how many bytes follow, and each adds six bits: E2 82 AC starts as 2,
    // becomes 0x82 and ends as 0x20AC.
    UInt c = *s++, extra = 0;
    if (c >= 0xF0 && c < 0xF8) c &= 0x07, extra = 3;
    else if (c >= 0xE0) c &= 0x0F, extra = 2;
    else if (c >= 0xC0) c &= 0x1F, extra = 1;
    else if (c >= 0x80) c = 0xFFFD;
    for (; extra; --extra) {
      // The byte that breaks the sequence is not consumed, so it is read again as the start of a
      // character. The closing zero fails this test too, which keeps the loop inside the string.
      if ((*s & 0xC0) != 0x80) {
        c = 0xFFFD;
        break;
      }
      c = (c << 6) | (*s++ & 0x3F);
    }
    if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) c = 0xFFFD;
    if (c >= 0x10000) {
      // A pair needs two units and the terminator after it; if they don't fit, the text ends
      // before it, never with half a pair. U+1F600 becomes 0xF600 below and is stored as D83D
      // DE00.
      if (n + 2 >= size) break;
      c -= 0x10000;
      out[n++] = Char(0xD800 + (c >> 10));
      out[n++] = Char(0xDC00 + (c & 0x3FF));
    } else {
      if (n + 1 >= size) break;
      out[n++] = Char(c);
    }
  }
  out[n] = 0;
}

// The negative of -32768 is 32768, one more than a Short holds, so it is cut to 32767.
Short Negate(Sint16 v) { return v == -32768 ? Short(32767) : Short(-v); }
}  // namespace

namespace {
struct VirtualPad {
  UInt id = 0;
  SDL_Joystick *handle = nullptr;  // our own reference, for setting its values
};
VirtualPad virtual_pads[16];

// The handle decides whether a slot is in use; the id can't, since 0 is also a valid SDL instance
// id.
VirtualPad *FindVirtual(UInt id) {
  for (VirtualPad &v : virtual_pads)
    if (v.id == id && v.handle) return &v;
  return nullptr;
}

Int DeviceIndex(UInt id) {
  for (Int i = 0, n = JoypadCount(); i < n; ++i)
    if (JoypadId(i) == id) return i;
  return -1;
}
}  // namespace

Bool JoypadsInit() {
  if (started) return true;
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) return false;
  started = true;
  return true;
}

void JoypadsQuit() {
  if (!started) return;
  // Must run while started is still true: detaching looks up the device index through JoypadCount,
  // which gives 0 once the layer is stopped.
  for (VirtualPad &v : virtual_pads)
    if (v.handle) JoypadDetachVirtual(v.id);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
  started = false;
}

Bool JoypadsRunning() { return started; }

void JoypadsPoll() {
  if (started) SDL_JoystickUpdate();
}

Int JoypadCount() {
  if (!started) return 0;
  Int n = SDL_NumJoysticks();
  return n > 0 ? n : 0;
}

// A stopped layer and an index out of range both give UInt(-1), SDL's -1 for no device.
UInt JoypadId(Int index) { return started ? UInt(SDL_JoystickGetDeviceInstanceID(index)) : UInt(-1); }

JoypadDevice *JoypadOpen(Int index, Char *name, Int name_size) {
  if (!started) return nullptr;
  JoypadDevice device;
  const char *text = nullptr;
  if (SDL_IsGameController(index)) {
    device.controller = SDL_GameControllerOpen(index);
    if (device.controller) {
      device.joystick = SDL_GameControllerGetJoystick(device.controller);
      text = SDL_GameControllerName(device.controller);
    }
  }
  // Also reached when SDL knows the layout but failed to open the controller; the device then
  // reads as a plain joystick.
  if (!device.controller) {
    device.joystick = SDL_JoystickOpen(index);
    if (!device.joystick) return nullptr;
    text = SDL_JoystickName(device.joystick);
  }
  ToUtf16(text, name, name_size);
  return new JoypadDevice(device);
}

void JoypadClose(JoypadDevice *device) {
  if (!device) return;
  // The record is deleted in either case, but SDL's handles are touched only while the layer runs.
  // Closing a controller closes its joystick too.
  if (started) {
    if (device->controller) SDL_GameControllerClose(device->controller);
    else if (device->joystick) SDL_JoystickClose(device->joystick);
  }
  delete device;
}

Bool JoypadIsController(JoypadDevice *device) { return device && device->controller; }

Bool JoypadAttached(JoypadDevice *device) {
  return started && device && device->joystick && SDL_JoystickGetAttached(device->joystick);
}

Bool JoypadReadController(JoypadDevice *device, PadState &state) {
  // Reset first, so a failed read leaves released buttons and centred sticks instead of old
  // values.
  state = PadState();
  if (!JoypadAttached(device) || !device->controller) return false;
  SDL_GameController *c = device->controller;
  static const struct {
    SDL_GameControllerButton button;
    UShort bit;
  } kButtons[] = {
      {SDL_CONTROLLER_BUTTON_A, PAD_A},
      {SDL_CONTROLLER_BUTTON_B, PAD_B},
      {SDL_CONTROLLER_BUTTON_X, PAD_X},
      {SDL_CONTROLLER_BUTTON_Y, PAD_Y},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PAD_LEFT_SHOULDER},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PAD_RIGHT_SHOULDER},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, PAD_LEFT_THUMB},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PAD_RIGHT_THUMB},
      {SDL_CONTROLLER_BUTTON_START, PAD_START},
      {SDL_CONTROLLER_BUTTON_BACK, PAD_BACK},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, PAD_DPAD_UP},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PAD_DPAD_DOWN},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PAD_DPAD_LEFT},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PAD_DPAD_RIGHT},
  };
  for (const auto &b : kButtons)
    if (SDL_GameControllerGetButton(c, b.button)) state.buttons |= b.bit;
  // The layer's y grows downwards; ours up.
  state.thumb[0][0] = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
  state.thumb[0][1] = Negate(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
  state.thumb[1][0] = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX);
  state.thumb[1][1] = Negate(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
  for (Int i = 0; i < 2; ++i) {
    Sint16 t = SDL_GameControllerGetAxis(c, i ? SDL_CONTROLLER_AXIS_TRIGGERRIGHT : SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    state.trigger[i] = t < 0 ? Short(0) : Short(t);
  }
  return true;
}

Int JoystickAxes(JoypadDevice *device) {
  if (!JoypadAttached(device)) return 0;
  Int n = SDL_JoystickNumAxes(device->joystick);
  // Eight is the number of entries in the axes table of JoypadReadJoystick, which this count
  // indexes.
  return n < 0 ? 0 : n > 8 ? 8 : n;
}

Bool JoypadReadJoystick(JoypadDevice *device, JoystickState &state) {
  state = JoystickState();
  if (!JoypadAttached(device)) return false;
  SDL_Joystick *j = device->joystick;
  Int *axes[8] = {&state.x, &state.y, &state.z, &state.rx, &state.ry, &state.rz, &state.slider[0], &state.slider[1]};
  Int n = JoystickAxes(device);
  // Shifts the signed range to start at 0: -32768 gives 0, 0 gives 0x8000 and 32767 gives 65535.
  // Axes the device lacks keep their rest value.
  for (Int i = 0; i < n; ++i) *axes[i] = Int(SDL_JoystickGetAxis(j, i)) + 0x8000;
  Int hats = SDL_JoystickNumHats(j);
  for (Int i = 0; i < hats && i < 4; ++i) {
    switch (SDL_JoystickGetHat(j, i)) {
      case SDL_HAT_UP: state.pov[i] = 0; break;
      case SDL_HAT_RIGHTUP: state.pov[i] = 4500; break;
      case SDL_HAT_RIGHT: state.pov[i] = 9000; break;
      case SDL_HAT_RIGHTDOWN: state.pov[i] = 13500; break;
      case SDL_HAT_DOWN: state.pov[i] = 18000; break;
      case SDL_HAT_LEFTDOWN: state.pov[i] = 22500; break;
      case SDL_HAT_LEFT: state.pov[i] = 27000; break;
      case SDL_HAT_LEFTUP: state.pov[i] = 31500; break;
      // Centred needs its own value, as 0 already means up.
      default: state.pov[i] = -1; break;
    }
  }
  Int buttons = SDL_JoystickNumButtons(j);
  for (Int i = 0; i < buttons && i < 32; ++i) state.buttons[i] = SDL_JoystickGetButton(j, i) ? 0x80 : 0;
  return true;
}


Bool JoypadAttachVirtual(Bool controller, Int axes, Int buttons, Int hats, const char *name, UInt &id) {
  if (!started) return false;
  VirtualPad *slot = nullptr;
  for (VirtualPad &v : virtual_pads)
    if (!v.handle) {
      slot = &v;
      break;
    }
  if (!slot) return false;
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = controller ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
  // A controller ignores the caller's counts and gets 6 axes, 15 buttons (the last is d-pad right)
  // and no hats.
  desc.naxes = UShort(controller ? SDL_CONTROLLER_AXIS_MAX : axes);
  desc.nbuttons = UShort(controller ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1 : buttons);
  desc.nhats = UShort(controller ? 0 : hats);
  desc.name = name;
  Int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) return false;
  SDL_Joystick *handle = SDL_JoystickOpen(index);
  // Without a handle no value could be set, so the new device is taken away again.
  if (!handle) {
    SDL_JoystickDetachVirtual(index);
    return false;
  }
  slot->handle = handle;
  slot->id = id = UInt(SDL_JoystickInstanceID(handle));
  return true;
}

Bool JoypadDetachVirtual(UInt id) {
  VirtualPad *v = FindVirtual(id);
  if (!v) return false;
  Int index = DeviceIndex(id);
  SDL_JoystickClose(v->handle);
  *v = VirtualPad();
  // The slot is free by now even if SDL no longer lists the device; only the result tells the
  // difference.
  return index >= 0 && SDL_JoystickDetachVirtual(index) == 0;
}

Bool JoypadSetVirtualAxis(UInt id, Int axis, Short value) {
  VirtualPad *v = FindVirtual(id);
  // Ids of real devices are not in the table, so values can be set only on pads made here.
  return v && SDL_JoystickSetVirtualAxis(v->handle, axis, value) == 0;
}

Bool JoypadSetVirtualButton(UInt id, Int button, Bool down) {
  VirtualPad *v = FindVirtual(id);
  return v && SDL_JoystickSetVirtualButton(v->handle, button, down ? 1 : 0) == 0;
}

Bool JoypadSetVirtualHat(UInt id, Int hat, Byte value) {
  VirtualPad *v = FindVirtual(id);
  return v && SDL_JoystickSetVirtualHat(v->handle, hat, value) == 0;
}
}  // namespace Ko::Platform
