#include "engine/app/input_devices.h"

#include "engine/app/application.h"
#include "engine/app/joypad.h"
#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/app/services.h"
#include "engine/app/touch.h"
#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/platform/sdl/joypad_sdl.h"

namespace Ko {
InputDevicesClass InputDevices;

Bool InputDevicesClass::create() {
  if (LogStartup) WriteLogLine(u"InputDevicesClass.create");
  if (!Platform::JoypadsInit()) return false;
  created_ = true;
  Keyboard.create();
  Mouse.create();
  InitJoypads();
  if (MainApp.active) {
    Mouse.acquire(true);
    for (Int i = Joypads.count() - 1; i >= 0; --i) Joypads[i].acquire(true);
  }
  return true;
}

void InputDevicesClass::del() {
  Joypads.del();
  if (created_) {
    Mouse.del();
    Keyboard.del();
  }
  TouchDel();
  Platform::JoypadsQuit();
  created_ = false;
}

void InputDevicesClass::update() {
  Keyboard.update();
  Mouse.update();
  Platform::JoypadsPoll();
  for (Int i = Joypads.count() - 1; i >= 0; --i) Joypads[i].update();
  TouchUpdate();
}

void InputDevicesClass::clear() {
  Keyboard.clear();
  Mouse.clear();
  for (Int i = Joypads.count() - 1; i >= 0; --i) Joypads[i].clear();
  TouchClear();
}

void InputDevicesClass::acquire(Bool active) {
  // Keys held while the focus goes elsewhere would never see their release.
  Keyboard.releaseAll(active);
  Mouse.acquire(active);
  for (Int i = Joypads.count() - 1; i >= 0; --i) Joypads[i].acquire(active);
}

void InputDevicesClass::addRecent(Byte kind, Byte index, Byte extra) {
  recent_times_[recent_pos_] = Time.appTime();
  recent_inputs_[recent_pos_] = InputEntry{kind, index, extra};
  recent_pos_ = Byte((recent_pos_ + 1) & 7);
  if (recent_count_ < 8) ++recent_count_;
}

namespace {
Bool Create() { return InputDevices.create(); }
void Del() { InputDevices.del(); }
void Update() { InputDevices.update(); }
void Clear() { InputDevices.clear(); }
void Acquire(Bool active) { InputDevices.acquire(active); }
void JoypadsChanged() { Joypads.rebuild(); }
}  // namespace

void RegisterInputDevices() {
  InputLink &link = InputServices;
  link.create = Create;
  link.del = Del;
  link.update = Update;
  link.clear = Clear;
  link.acquire = Acquire;
  link.touch = TouchEvent;
  link.joypadsChanged = JoypadsChanged;
}
}  // namespace Ko
