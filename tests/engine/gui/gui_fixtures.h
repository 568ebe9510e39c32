#pragma once
// A fixture that runs whole frames over the GUI stand-ins: the devices fed as the message
// procedure feeds them, the GUI updated in between.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/display_link.h"
#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/app/services.h"
#include "engine/app/touch.h"
#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_objs.h"
#include "engine/gui/gui_skin.h"
#include "engine/gui/panel.h"
#include "engine/gui/panel_image.h"
#include "engine/gui/text_style.h"
#include "engine/io/file.h"
#include "tests/engine/gui/gui_stand_ins.h"

namespace Ko::Test {
// USB HID usages of the keys the tests press.
enum : Int { HID_TAB = 43, HID_LSHIFT = 225 };

// Skins, panels, panel images, text styles and fonts as a test found them: no default skin, no
// load users and nothing loaded, so the next test loads its own.
inline void DropGuiAssets() {
  GUI.defaultSkin.clear();
  GuiSkins.freeAll();
  Panels.freeAll();
  PanelImages.freeAll();
  TextStyles.freeAll();
  Fonts.freeAll();
  GuiSkins.setLoadUser(nullptr, nullptr);
  Panels.setLoadUser(nullptr, nullptr);
  PanelImages.setLoadUser(nullptr, nullptr);
  TextStyles.setLoadUser(nullptr, nullptr);
  Fonts.setLoadUser(nullptr, nullptr);
}

inline ULong FakeMs = 0;
inline ULong ReadFakeMs() { return FakeMs; }

// 800 x 600 client pixels over the screen (-4/3, -1, 4/3, 1); frames of 10 ms.
class GuiFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    GUI.del();
    GUI.~GuiManager();
    new (&GUI) GuiManager();
    Keyboard.~KeyboardClass();
    new (&Keyboard) KeyboardClass();
    Mouse.~MouseClass();
    new (&Mouse) MouseClass();
    TouchDel();
    RegisterKeyboardFeeds();
    RegisterMouseFeeds();
    GuiInstall();
    RegisterTestClasses();
    saved_resolution = DisplayServices.resolution;
    DisplayServices.resolution = VecI2(800, 600);
    DisplayServices.pixelToScreen = [](const VecI2 &p) { return Vec2((p.x - 400) / 300.0f, (300 - p.y) / 300.0f); };
    ScreenServices.screenToPixel = [](const Vec2 &p) {
      return VecI2(Int(std::lround(p.x * 300 + 400)), Int(std::lround(300 - p.y * 300)));
    };
    ScreenServices.pixelToScreenSize = [](const VecI2 &s) { return Vec2(s.x / 300.0f, s.y / 300.0f); };
    ScreenServices.snapToPixel = [](const Vec2 &p) {
      return Vec2(std::round(p.x * 300) / 300.0f, std::round(p.y * 300) / 300.0f);
    };
    saved_half = D.half;
    D.half = Vec2(4.0f / 3, 1);
    MainApp.active = true;
    FakeMs = 1000;
    Time.setClock(TimeClock{ReadFakeMs, 0});
    Time.create();
    for (Int i = 0; i < 10; ++i) frame();  // the step settles at 10 ms
    Mouse.present = true;
    GUI.create();
  }
  void TearDown() override {
    GUI.del();
    TouchDel();
    // The controls drew under their clip and blending; the display that a later test makes
    // would take that state on.
    static_cast<DisplayState &>(D) = DisplayState();
    D.half = saved_half;
    DisplayServices.resolution = saved_resolution;
    DisplayServices.pixelToScreen = nullptr;
    ScreenServices.screenToPixel = nullptr;
    ScreenServices.pixelToScreenSize = nullptr;
    ScreenServices.snapToPixel = nullptr;
    MainApp.active = false;
    Time.setClock(SystemClock());
    Time.create();
  }

  // One frame: the devices' start, the GUI, the devices' end.
  void frame() {
    FakeMs += 10;
    Time.update();
    Keyboard.update();
    Mouse.update();
    TouchUpdate();
    GUI.update();
    Keyboard.clear();
    Mouse.clear();
    TouchClear();
  }
  void frames(Int n) {
    for (Int i = 0; i < n; ++i) frame();
  }
  // The cursor to a screen point (moved since its last place).
  static void pointAt(const Vec2 &pos) {
    VecI2 pixel(Int(pos.x * 300 + 400), Int(300 - pos.y * 300));
    VecI2 delta = pixel - Mouse.pixel;
    InputServices.mouseMove(pixel.x, pixel.y, delta.x, -delta.y);
  }
  static void button(Bool down) { InputServices.mouseButton(MOUSE_LEFT, down); }
  static void key(Int hid, Bool down) {
    if (down) InputServices.keyPush(hid, false);
    else InputServices.keyRelease(hid);
  }
  static void type(const Char *text) { InputServices.text(text); }
  // The key pushed, one frame, released.
  void tap(Int hid) {
    key(hid, true);
    frame();
    key(hid, false);
  }
  // The cursor to at, then `times` clicks in a row there, each a frame down and a frame up.
  void click(const Vec2 &at, Int times = 1) {
    pointAt(at);
    frame();
    for (Int i = 0; i < times; ++i) {
      button(true);
      frame();
      button(false);
      frame();
    }
  }
  Desktop &desktop() { return *GUI.desktop; }

  VecI2 saved_resolution;
  Vec2 saved_half;
};
}  // namespace Ko::Test
