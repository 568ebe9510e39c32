#include "engine/app/joypad.h"

#include <cfloat>
#include <cmath>

#include "engine/app/application.h"
#include "engine/app/input_devices.h"
#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/core/timer.h"
#include "engine/platform/sdl/joypad_sdl.h"

namespace Ko {
JoypadList Joypads;

namespace {
Char button_names[32][10];

// Offsets of the joystick state's axes, as the right stick records them.
enum : Byte { AXIS_X = 0, AXIS_Y = 4, AXIS_Z = 8, AXIS_RX = 12, AXIS_RY = 16, AXIS_RZ = 20 };

Int AxisAt(const Platform::JoystickState &s, Byte offset) {
  switch (offset) {
    case AXIS_X: return s.x;
    case AXIS_Y: return s.y;
    case AXIS_Z: return s.z;
    case AXIS_RX: return s.rx;
    case AXIS_RY: return s.ry;
    case AXIS_RZ: return s.rz;
  }
  return 0x8000;
}

Flt Centered(Int v) { return Flt(v - 0x8000) / 32768.0f; }
}  // namespace

Vec2 PovDirection(Int pov) {
  switch (pov) {
    case 0: return Vec2(0, 1);
    case 9000: return Vec2(1, 0);
    case 18000: return Vec2(0, -1);
    case 27000: return Vec2(-1, 0);
  }
  if (pov < 0 || pov >= 36000) return Vec2(0, 0);
  Dbl a = Dbl(pov) * 3.14159265358979323846 / 18000;
  return Vec2(Flt(std::sin(a)), Flt(std::cos(a)));
}

Joypad::Joypad() {
  for (Flt &t : pushTime) t = -FLT_MAX;
}

void Joypad::reset() {
  ZeroMem(buttons, sizeof(buttons));
  for (Flt &t : pushTime) t = -FLT_MAX;
  dpad = Vec2(0, 0);
  stick[0] = stick[1] = stickRound[0] = stickRound[1] = Vec2(0, 0);
  trigger[0] = trigger[1] = 0;
}

void Joypad::release() {
  Platform::JoypadClose(device);
  device = nullptr;
  name.free();
}

void Joypad::clear() {
  for (Byte &b : buttons) b &= ~(JOYPAD_PUSHED | JOYPAD_RELEASED | JOYPAD_DOUBLE);
}

void Joypad::acquire(Bool on) {
  // Nothing needs taking; an inactive program must not keep buttons held.
  if (!on) reset();
}

void Joypad::setButtons(const Bool (&down)[32]) {
  Dbl now = Time.appTime();
  Flt window = Flt(Time.step() + 0.25);
  for (Int b = 31; b >= 0; --b) {
    Byte &state = buttons[b];
    if (down[b]) {
      if (state & JOYPAD_DOWN) continue;
      state |= JOYPAD_DOWN | JOYPAD_PUSHED;
      Int index = Joypads.index(this);
      InputDevices.addRecent(INPUT_JOYPAD, Byte(b), Byte(index < 0 ? 0 : index));
      if (Flt(now) - pushTime[b] <= window) {
        state |= JOYPAD_DOUBLE;
        pushTime[b] = -FLT_MAX;
      } else {
        pushTime[b] = Flt(now);
      }
    } else if (state & JOYPAD_DOWN) {
      state = Byte((state & ~JOYPAD_DOWN) | JOYPAD_RELEASED);
    }
  }
}

void Joypad::roundSticks() {
  for (Int i = 0; i < 2; ++i) {
    Vec2 v = stick[i];
    Flt m = std::max(std::fabs(v.x), std::fabs(v.y));
    if (m > 1.0f / 32768) v *= m / v.length();
    stickRound[i] = v;
  }
}

void Joypad::applyController(const Platform::PadState &s) {
  using namespace Platform;
  Bool down[32] = {};
  static const UShort kBits[12] = {PAD_A, PAD_B, PAD_X, PAD_Y, PAD_LEFT_SHOULDER, PAD_RIGHT_SHOULDER,
                                   0, 0, PAD_LEFT_THUMB, PAD_RIGHT_THUMB, PAD_START, PAD_BACK};
  for (Int b = 0; b < 12; ++b) down[b] = (s.buttons & kBits[b]) != 0;
  down[JB_LEFT_TRIGGER] = TriggerPressed(s.trigger[0]);
  down[JB_RIGHT_TRIGGER] = TriggerPressed(s.trigger[1]);
  setButtons(down);
  dpad = Vec2(Flt(((s.buttons & PAD_DPAD_RIGHT) != 0) - ((s.buttons & PAD_DPAD_LEFT) != 0)),
              Flt(((s.buttons & PAD_DPAD_UP) != 0) - ((s.buttons & PAD_DPAD_DOWN) != 0)));
  if (dpad.length2() > 1) dpad /= dpad.length();
  for (Int i = 0; i < 2; ++i) {
    stick[i] = Vec2(Flt(s.thumb[i][0]) / 32768.0f, Flt(s.thumb[i][1]) / 32768.0f);
    trigger[i] = Flt(s.trigger[i]) / 32767.0f;
  }
  roundSticks();
}

void Joypad::applyJoystick(const Platform::JoystickState &s) {
  Bool down[32];
  for (Int b = 0; b < 32; ++b) down[b] = (s.buttons[b] & 0x80) != 0;
  setButtons(down);
  dpad = PovDirection(s.pov[0]);
  stick[0] = Vec2(Centered(s.x), -Centered(s.y));
  stick[1] = (rightStickX && rightStickY) ? Vec2(Centered(AxisAt(s, rightStickX)), -Centered(AxisAt(s, rightStickY)))
                                          : Vec2(0, 0);
  trigger[0] = Centered(s.slider[0]);
  trigger[1] = Centered(s.slider[1]);
  roundSticks();
}

void Joypad::update() {
  if (!device) return;
  if (Platform::JoypadIsController(device)) {
    if (!MainApp.active) return;
    Platform::PadState s;
    if (Platform::JoypadReadController(device, s)) applyController(s);
    else reset();
  } else {
    // A failed read (unplugged, inactive) gives the neutral state.
    Platform::JoystickState s;
    if (!MainApp.active || !Platform::JoypadReadJoystick(device, s)) s = Platform::JoystickState();
    applyJoystick(s);
  }
}

Joypad *JoypadList::find(UInt id) {
  for (Joypad &j : list_)
    if (j.id == id) return &j;
  return nullptr;
}

Int JoypadList::index(const Joypad *joypad) const {
  const Joypad *d = list_.data();
  if (joypad < d || joypad >= d + list_.count()) return -1;
  return Int(joypad - d);
}

void JoypadList::rebuild() {
  for (Joypad &j : list_) j.found = false;
  for (Int i = 0, n = Platform::JoypadCount(); i < n; ++i) {
    UInt id = Platform::JoypadId(i);
    if (Joypad *j = find(id)) {
      j->found = true;
      continue;
    }
    Char name[256];
    Platform::JoypadDevice *device = Platform::JoypadOpen(i, name, 256);
    if (!device) {
      WriteLogLine(String(u"Can't open joypad ") + String(id));
      continue;
    }
    Joypad &j = list_.New();
    j.id = id;
    j.found = true;
    j.device = device;
    j.name = name;
    if (Platform::JoypadIsController(device)) {
      j.xinputSlot = 1;
    } else {
      // The first two of z, rx, ry, rz make the right stick, the smaller offset as x.
      static const Byte kRight[4] = {AXIS_Z, AXIS_RX, AXIS_RY, AXIS_RZ};
      Int axes = Platform::JoystickAxes(device);
      Int found = 0;
      for (Int a = 0; a < 4 && found < 2; ++a)
        if (2 + a < axes) (found++ ? j.rightStickY : j.rightStickX) = kRight[a];
      if (found < 2) j.rightStickX = j.rightStickY = 0;
    }
  }
  for (Int i = list_.count() - 1; i >= 0; --i)
    if (!list_[i].found) {
      list_[i].release();
      list_.remove(i, true);
    }
  // Insertion sort by id; elements move as raw bytes.
  for (Int i = 1; i < list_.count(); ++i)
    for (Int k = i; k > 0 && list_[k - 1].id > list_[k].id; --k) SwapMem(&list_[k - 1], &list_[k], sizeof(Joypad));
}

void JoypadList::del() {
  for (Joypad &j : list_) j.release();
  list_.del();
}

const Char *JoypadButtonName(Int button) {
  if (UInt(button) >= 32) return nullptr;
  if (!button_names[button][0]) InitJoypads();
  return button_names[button];
}

void InitJoypads() {
  if (LogStartup) WriteLogLine(u"InitJoypads");
  for (Int b = 0; b < 32; ++b) {
    const char *prefix = "Joypad";
    Int n = 0;
    while (prefix[n]) button_names[b][n] = Char(prefix[n]), ++n;
    Int v = b + 1;
    if (v >= 10) button_names[b][n++] = Char(u'0' + v / 10);
    button_names[b][n++] = Char(u'0' + v % 10);
    button_names[b][n] = 0;
  }
  Joypads.rebuild();
}
}  // namespace Ko
