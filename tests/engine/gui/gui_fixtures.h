#pragma once
// Small header-only GUI classes standing in for the controls, and a fixture that runs whole
// frames: the devices fed as the message procedure feeds them, the GUI updated in between.
#include <gtest/gtest.h>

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
#include "engine/io/file.h"

namespace Ko::Test {
// A control of kind K with the header as its whole stored form; it records its updates.
template <Byte K> class Plain : public GuiObj {
 public:
  Bool focus = false;      // the class's focus byte
  Bool highlight = false;  // a skin that draws the keyboard highlight
  Int updates = 0, selectAlls = 0;
  std::function<void(GuiObj &)> onUpdate;

  Plain &create(const Rect &r, const Char *tip = nullptr) {
    kind = K;
    visible = 1;
    rect_ = r;
    if (tip) desc = tip;
    return *this;
  }
  Bool load(File &f, const Char *path) override {
    if (!GuiObj::load(f, path)) {
      clear();
      return false;
    }
    kind = K;
    return true;
  }
  void update(const GuiContext &) override {
    ++updates;
    if (onUpdate) onUpdate(*this);
  }
  Bool focusable() const override { return focus; }
  Bool keyboardHighlight() const override { return highlight; }
  void selectAll() override { ++selectAlls; }
};
using Button = Plain<GO_BUTTON>;
using CheckBox = Plain<GO_CHECKBOX>;
using GuiImage = Plain<GO_IMAGE>;
using Text = Plain<GO_TEXT>;
using TextLine = Plain<GO_TEXTLINE>;

// A container of kind K: its client area is its rect, children are updated, drawn and tested
// inside it.
template <Byte K, Byte Layer> class Holder : public GuiObj {
 public:
  GuiObjChildren list;
  Int level = 0;
  GUI_FADE fade = GUI_FADE_NONE;
  Int fadeIns = 0, fadeOuts = 0, childMoves = 0, updates = 0;
  std::function<void(GuiObj &)> onUpdate;

  ~Holder() override { Holder::clear(); }
  Holder &create(const Rect &r) {
    kind = K;
    layer = Layer;
    visible = 1;
    rect_ = r;
    return *this;
  }
  Holder &clear() override {
    list.clear();
    GuiObj::clear();
    return *this;
  }
  Bool load(File &f, const Char *path) override {
    if (!GuiObj::load(f, path)) {
      clear();
      return false;
    }
    kind = K;
    layer = Layer;
    return true;
  }
  GuiObjChildren *children() override { return &list; }
  Int windowLevel() const override { return level; }
  GUI_FADE fading() const override { return fade; }
  GuiObj &fadeIn() override {
    ++fadeIns;
    fade = GUI_FADE_IN;
    visible = 1;
    return *this;
  }
  GuiObj &fadeOut() override {
    ++fadeOuts;
    fade = GUI_FADE_OUT;
    return *this;
  }
  void childRectChanged(const Rect *, const Rect *, GuiObj &) override { ++childMoves; }

  GuiContext inner(const GuiContext &ctx) const {
    GuiContext c;
    c.copy(ctx, visible, !disabled_);
    c.offset = ctx.offset + Vec2(rect_.min.x, rect_.max.y);
    c.client = rect_;
    c.client += ctx.offset;
    c.clip &= c.client;
    return c;
  }
  void update(const GuiContext &ctx) override {
    ++updates;
    if (onUpdate) onUpdate(*this);
    list.update(inner(ctx));
  }
  void draw(const GuiContext &ctx) override { list.draw(inner(ctx)); }
  GuiObj *test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&wheel) override {
    GuiObj *self = GuiObj::test(ctx, pos, wheel);
    if (!self) return nullptr;
    wheel = this;
    GuiObj *hit = list.test(inner(ctx), pos, wheel);
    return hit ? hit : self;
  }
};
using Window = Holder<GO_WINDOW, GUI_LAYER_WINDOW>;
using Tab = Holder<GO_TAB, GUI_LAYER_OBJECT>;

// A menu: in front of windows, holding only a keyboard pointer.
class Menu : public GuiObj {
 public:
  GuiObj *keyboardChild = nullptr;
  Menu &create(const Rect &r) {
    kind = GO_MENU;
    layer = GUI_LAYER_MENU;
    visible = 1;
    rect_ = r;
    return *this;
  }
  GuiObj **keyboardPointer() override { return &keyboardChild; }
};

// Two tabs that act as its children.
class Tabs : public GuiObj {
 public:
  Tab tabs[2];
  Int selected = 0;

  Tabs() {
    for (Tab &t : tabs) {
      t.create(Rect());
      t.parent_ = this;
    }
  }
  ~Tabs() override {
    for (Tab &t : tabs) t.clear();
  }
  Bool load(File &f, const Char *path) override {
    if (!GuiObj::load(f, path)) return false;
    kind = GO_TABS;
    return true;
  }
  Int tabCount() const override { return 2; }
  GuiObj *tab(Int i) const override { return UInt(i) < 2u ? const_cast<Tab *>(&tabs[i]) : nullptr; }
  Int selectedTab() const override { return selected; }
};

// Registers the stand-ins as the classes of their kinds.
inline void RegisterTestClasses() {
  GuiClearClasses();
  GuiRegisterClasses();
  GuiSetClass<Button>(GO_BUTTON);
  GuiSetClass<CheckBox>(GO_CHECKBOX);
  GuiSetClass<GuiImage>(GO_IMAGE);
  GuiSetClass<Text>(GO_TEXT);
  GuiSetClass<TextLine>(GO_TEXTLINE);
  GuiSetClass<Tabs>(GO_TABS);
  GuiSetClass<Window>(GO_WINDOW);
}

// USB HID usages of the keys the tests press.
enum : Int { HID_TAB = 43, HID_LSHIFT = 225 };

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
    D.half = saved_half;
    DisplayServices.resolution = saved_resolution;
    DisplayServices.pixelToScreen = nullptr;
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
  Desktop &desktop() { return *GUI.desktop; }

  VecI2 saved_resolution;
  Vec2 saved_half;
};
}  // namespace Ko::Test
