// Buttons, check boxes, tabs, sliders, slide bars and text lines fed whole frames of input as the
// message procedure feeds the devices; their stored records written and read back.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/app/sound_link.h"
#include "engine/core/path.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui_skin.h"
#include "engine/platform/sdl/clipboard_sdl.h"
#include "engine/graphics/vertex_formats.h"
#include "tests/engine/graphics/draw_fixtures.h"
#include "tests/engine/gui/cell_font.h"
#include "tools/writers/gobj_writer.h"
#include "tools/writers/gui_asset_writers.h"
#include "tests/engine/gui/gui_fixtures.h"

namespace Ko::ControlTests {
using Tool::Bytes;
using Tool::GobjBytes;
using Tool::GobjItem;
using Test::GuiFrames;
using Tool::HeaderBytes;
using Tool::HeaderRecord;
using Tool::PutBytes;
using Tool::PutChars;
using Tool::PutInt;
namespace {
// USB HID usages.
enum : Int { HID_LSHIFT = 225, HID_A = 4, HID_C = 6, HID_X = 27, HID_V = 25, HID_ENTER = 40, HID_BACKSPACE = 42, HID_TAB = 43, HID_SPACE = 44,
             HID_INSERT = 73, HID_DELETE = 76, HID_PAGE_DOWN = 78, HID_RIGHT = 79, HID_LEFT = 80, HID_LCTRL = 224 };

Int Calls = 0, Sounds = 0;
void CountCall(void *) { ++Calls; }
void CountSound(const UID &, Flt, Byte, Flt) { ++Sounds; }

using Test::LoadCellFont;
using Test::LoadCellStyle;

// The default skin of the tests: the slide bar's arrows have a look, and buttons, tabs and text
// lines measure with the cell font at their full text size.
Bool LoadTestSkin(GuiSkin &skin, const String &, void *) {
  skin.slidebar.left.normal = u"arrow";
  skin.slidebar.right.normal = u"arrow";
  for (GuiSkin::Button *b : {&skin.button, &skin.tabs.buttons[1]}) {
    b->textStyle = u"cells";
    b->textSize = 1;
  }
  skin.textline.textStyle = u"cells";
  skin.textline.factor = 1;
  return true;
}

class Controls : public GuiFrames {
 protected:
  void SetUp() override {
    GuiFrames::SetUp();
    Calls = Sounds = 0;
    SoundPlayHook = CountSound;
    GUI.clickSound = UID(1, 0);
    // Panel images load empty; the default skin gives the slide bar's arrows a look.
    PanelImages.setLoadUser([](PanelImage &, const String &, void *) { return true; }, nullptr);
    Fonts.setLoadUser(LoadCellFont, nullptr);
    TextStyles.setLoadUser(LoadCellStyle, nullptr);
    GuiSkins.setLoadUser(LoadTestSkin, nullptr);
    GUI.defaultSkin = u"skin";
  }
  void TearDown() override {
    SoundPlayHook = nullptr;
    GuiFrames::TearDown();
    Ko::Test::DropGuiAssets();
  }
  static void press(Int hid) {
    key(hid, true);
  }
};

// The bytes a control saves.
Bytes Saved(const GuiObj &o) {
  File f;
  f.writeMem();
  o.GuiObj::save(f);
  Bytes out(size_t(f.size()));
  f.pos(0);
  f.get(out.data(), f.size());
  return out;
}
template <typename T> Bytes Saved(const T &o) {
  File f;
  f.writeMem();
  o.save(f);
  Bytes out(size_t(f.size()));
  f.pos(0);
  f.get(out.data(), f.size());
  return out;
}

// Pushes a control through a save and a load; the loaded copy is returned in out.
template <typename T> Bool RoundTrip(const T &src, T &out) {
  File f;
  f.writeMem();
  if (!src.save(f)) return false;
  f.pos(0);
  return out.load(f, u"");
}
}  // namespace

TEST_F(Controls, PushButtonDraggedOffDoesNotFireAndLosesItsPushedLook) {
  Button b;
  b.create(u"ok").func(CountCall);
  b.rect(Rect(0, 0, 0.4f, 0.2f));
  desktop().add(b);
  pointAt(Vec2(0.2f, 0.1f));
  frame();
  button(true);
  frame();
  EXPECT_EQ(b.on, 1);
  pointAt(Vec2(-0.8f, -0.8f));
  frame();
  EXPECT_EQ(b.on, 0);
  button(false);
  frame();
  EXPECT_EQ(Calls, 0);
  // Released over it, it fires once with the click.
  pointAt(Vec2(0.2f, 0.1f));
  frame();
  button(true);
  frame();
  button(false);
  frame();
  EXPECT_EQ(Calls, 1);
  EXPECT_EQ(Sounds, 1);
}

TEST_F(Controls, RepeatFiresEveryHeldFrameSilentlyAndToggleFlipsOncePerPush) {
  Button r, t;
  r.create().func(CountCall, nullptr, true);
  r.mode = BUTTON_REPEAT;
  r.rect(Rect(0, 0, 0.4f, 0.2f));
  t.create();
  t.mode = BUTTON_TOGGLE;
  t.rect(Rect(0, -0.5f, 0.4f, -0.3f));
  desktop().add(r);
  desktop().add(t);
  pointAt(Vec2(0.2f, 0.1f));
  frame();
  button(true);
  frames(3);
  EXPECT_EQ(Calls, 3);
  EXPECT_EQ(Sounds, 0);
  button(false);
  frame();
  EXPECT_EQ(Calls, 3);

  pointAt(Vec2(0.2f, -0.4f));
  frame();
  button(true);
  frames(3);
  EXPECT_EQ(t.on, 1);
  button(false);
  frame();
  EXPECT_EQ(t.on, 1);
}

TEST_F(Controls, EnterFiresAFocusedButtonOnceInEveryModeAndIsEaten) {
  for (Byte mode : {BUTTON_PUSH, BUTTON_REPEAT, BUTTON_TOGGLE, BUTTON_PRESS}) {
    SCOPED_TRACE(mode);
    Button b;
    b.create().func(CountCall, nullptr, true);
    b.mode = mode;
    b.rect(Rect(0, 0, 0.4f, 0.2f));
    desktop().add(b);
    b.activate();
    Calls = 0;
    Bool eaten = false;
    b.func(
        [](void *eaten) { *static_cast<Bool *>(eaten) = !Keyboard.current.is(); }, &eaten, true);
    press(HID_ENTER);
    frame();
    EXPECT_TRUE(eaten);
    b.func(CountCall, nullptr, true);
    key(HID_ENTER, false);
    frames(2);
    EXPECT_EQ(Calls, 0) << "fired again after the frame of the push";
    if (mode == BUTTON_TOGGLE) {
      EXPECT_EQ(b.on, 1);
    }
    b.clear();
  }
}

TEST_F(Controls, SetCallsByItsModeAndOnlyOnToggles) {
  Button b;
  b.create().func(CountCall, nullptr, true);
  b.set(true);
  EXPECT_EQ(b.on, 0);  // a push button has no state to set
  b.mode = BUTTON_TOGGLE;
  b.set(true, QUIET);
  EXPECT_EQ(b.on, 1);
  EXPECT_EQ(Calls, 0);
  b.set(false, NO_SOUND);
  EXPECT_EQ(Calls, 1);
  EXPECT_EQ(Sounds, 0);
  b.set(false);
  EXPECT_EQ(Calls, 1);
  b.set(true);
  EXPECT_EQ(Calls, 2);
  EXPECT_EQ(Sounds, 1);
}

TEST_F(Controls, VersionZeroButtonKeepsItsFixedTextAndSwapsItsColour) {
  Bytes data = HeaderBytes(HeaderRecord{});
  data.push_back(0);
  char text[32] = "Fixed text";
  PutBytes(data, text, 32);
  Byte flags[4] = {BUTTON_TOGGLE, 0, 1, 0};
  PutBytes(data, flags, 4);
  Byte bgra[4] = {10, 20, 30, 40};
  PutBytes(data, bgra, 4);
  Flt align = 0.5f;
  PutBytes(data, &align, 4);
  PutInt(data, 0);
  data.push_back(1);
  PutInt(data, 0);  // the ignored string: empty with its terminator
  data.push_back(0);
  File f(data.data(), Int(data.size()));
  Button b;
  ASSERT_TRUE(b.load(f, u""));
  EXPECT_TRUE(Equal(b.text, u"Fixed text", true));
  EXPECT_EQ(b.color.r, 30);
  EXPECT_EQ(b.color.b, 10);
  EXPECT_EQ(b.color.a, 40);
  EXPECT_EQ(b.mode, BUTTON_TOGGLE);
  EXPECT_EQ(b.on, 1);
  EXPECT_EQ(b.textScale, 1);
}

TEST_F(Controls, SpaceTogglesAFocusedCheckBoxAndClearsMixed) {
  CheckBox c;
  c.create().func(CountCall, nullptr, true);
  c.focusable_ = 1;
  c.mixed = 1;
  c.rect(Rect(0, 0, 0.1f, 0.1f));
  desktop().add(c);
  c.activate();
  press(HID_SPACE);
  type(u" ");
  frames(3);
  EXPECT_EQ(c.on, 1);
  EXPECT_EQ(c.mixed, 0);
  EXPECT_EQ(Calls, 1);
}

TEST_F(Controls, ClickingTheSelectedTabDeselectsItUnlessLocked) {
  const Char *names[] = {u"a", u"b"};
  for (Bool lock : {false, true}) {
    SCOPED_TRACE(lock);
    Tabs t;
    t.create(Rect(0, 0, 1, 0.1f), names, 2, 0);
    t.lockSelected = lock;
    desktop().add(t);
    pointAt(Vec2(0.25f, 0.05f));
    frame();
    button(true);
    frame();
    button(false);
    frame();
    EXPECT_EQ(t.selected, lock ? 0 : -1);
    // A click on the other tab selects it either way.
    pointAt(Vec2(0.75f, 0.05f));
    frame();
    button(true);
    frame();
    button(false);
    frame();
    EXPECT_EQ(t.selected, 1);
    // The clicked tab holds the desktop's keyboard; clearing the strip must not leave the
    // desktop pointing at the freed tab.
    GuiObj *clicked = t.tab(1);
    t.clear();
    GuiObj **kb = desktop().keyboardPointer();
    ASSERT_NE(kb, nullptr);
    EXPECT_NE(*kb, clicked);
  }
}

TEST_F(Controls, TabsPickTheirOrientationAndKeepCornerStyles) {
  const Char *names[] = {u"a", u"b", u"c", u"d"};
  Tabs t;
  t.create(Rect(0, 0, 1, 0.1f), names, 4);
  EXPECT_EQ(t.layoutInEffect, TABS_HORIZONTAL);
  EXPECT_NEAR(t[1].rect_.min.x, 0.25f, 1e-6f);
  EXPECT_NEAR(t[1].rect_.w(), 0.25f, 1e-6f);
  EXPECT_EQ(t[0].style, BUTTON_STYLE_TAB_HORIZONTAL_LEFT);
  EXPECT_EQ(t[3].style, BUTTON_STYLE_TAB_HORIZONTAL_RIGHT);
  t[0].style = BUTTON_STYLE_TAB_TOP_LEFT;
  t[3].style = BUTTON_STYLE_TAB_BOTTOM_RIGHT;
  t.rect(Rect(0, 0, 0.3f, 0.8f));
  EXPECT_EQ(t.layoutInEffect, TABS_VERTICAL);
  EXPECT_NEAR(t[0].rect_.max.y, 0.8f, 1e-6f);
  EXPECT_NEAR(t[1].rect_.max.y, 0.6f, 1e-6f);
  EXPECT_EQ(t[0].style, BUTTON_STYLE_TAB_TOP_LEFT);
  EXPECT_EQ(t[1].style, BUTTON_STYLE_TAB_VERTICAL);
  EXPECT_EQ(t[3].style, BUTTON_STYLE_TAB_BOTTOM_RIGHT);
  t.draw(desktop().rootContext());
  EXPECT_EQ(t[3].style, BUTTON_STYLE_TAB_BOTTOM_RIGHT);
}

TEST_F(Controls, AnEntryUnderATabIndexJoinsThatTab) {
  GuiClearClasses();
  GuiRegisterClasses();
  const Char *names[] = {u"one", u"two"};
  Tabs src;
  src.create(Rect(0, 0, 1, 0.1f), names, 2);
  Button b;
  b.create(u"x");
  GobjItem tabs;
  tabs.kind = GO_TABS;
  tabs.name = u"tabs";
  tabs.record = Saved(src);
  tabs.whole = true;
  GobjItem child;
  child.kind = GO_BUTTON;
  child.name = u"child";
  child.parentKind = GO_TABS;
  child.parentIndex = 0;
  child.tabIndex = 1;
  child.record = Saved(b);
  child.whole = true;
  Bytes data = GobjBytes(2, {tabs, child});

  GuiObjs objs;
  File f(data.data(), Int(data.size()));
  ASSERT_TRUE(objs.load(f, u""));
  Tabs &t = objs.get<Tabs>(u"tabs", GO_TABS);
  ASSERT_EQ(t.count(), 2);
  EXPECT_EQ(objs.get(u"child", GO_BUTTON).parent_, &t[1]);
  EXPECT_EQ(t[1].list.count(), 1);
  EXPECT_EQ(t[0].list.count(), 0);

  // A tab count beyond what the file holds fails before anything is made.
  Bytes rec = Saved(src);
  Bytes head = Saved(static_cast<const GuiObj &>(src));
  size_t count = head.size() + 12 + 1;  // version and fields, then the empty skin name
  ASSERT_LT(count, rec.size());
  rec[count] = 0xFF;
  rec.insert(rec.begin() + Long(count) + 1, {0xFF, 0xFF, 0x0F});
  File g(rec.data(), Int(rec.size()));
  Tabs bad;
  EXPECT_FALSE(bad.load(g, u""));
  EXPECT_EQ(bad.count(), 0);
}

TEST_F(Controls, ProgressValuesAndTexts) {
  Progress p;
  p.create();
  EXPECT_EQ(p.set(3, 0).value, 0);
  EXPECT_EQ(p.set(5, 4).value, 1);
  EXPECT_TRUE(Equal(p.set(0.335f).text(), u"34%", true));
  EXPECT_TRUE(Equal(p.set(0.004f).text(), u"0%", true));
}

TEST_F(Controls, SliderSetClampsCallsOnceAndFollowsWheelAndKeys) {
  Slider s;
  s.create(Rect(0, 0, 0.6f, 0.1f)).func(CountCall, nullptr, true);
  s.set(1.7f);
  EXPECT_EQ(s.value, 1);
  EXPECT_EQ(Calls, 1);
  s.set(1);
  EXPECT_EQ(Calls, 1);
  s.set(0.75f, QUIET);
  desktop().add(s);
  pointAt(Vec2(0.3f, 0.05f));
  frame();
  for (Int i = 0; i < 4; ++i) {
    InputServices.mouseWheel(0, 1);
    frame();
  }
  EXPECT_EQ(s.value, 1);
  InputServices.mouseWheel(0, -2);
  frame();
  EXPECT_NEAR(s.value, 0.8f, 1e-5f);

  // Keys move it with the game paused.
  s.focusable_ = 1;
  s.activate();
  Time.setSpeed(0);
  Flt before = s.value;
  key(HID_LEFT, true);
  frames(10);
  key(HID_LEFT, false);
  Time.setSpeed(1);
  EXPECT_LT(s.value, before - 0.01f);
}

TEST_F(Controls, SlideBarScrollingPagingAndArrows) {
  SlideBar s;
  s.create(Rect(0, 0, 0.8f, 0.05f));
  s.setRange(20, 10);
  EXPECT_EQ(s.scrollable, 0);
  desktop().add(s);
  pointAt(Vec2(0.4f, 0.025f));
  frame();
  EXPECT_NE(GUI.wheelObject, &s);

  s.setRange(10, 100);
  EXPECT_EQ(s.scrollable, 1);
  frame();
  EXPECT_EQ(GUI.wheelObject, &s);
  s.activate();
  tap(HID_PAGE_DOWN);
  EXPECT_TRUE(s.smooth);
  EXPECT_NEAR(s.target, 5, 1e-5f);

  s.setOffset(50);
  // Held on the second arrow for one second of 10 ms frames.
  pointAt(Vec2(0.78f, 0.025f));
  frame();
  button(true);
  frames(100);
  button(false);
  frame();
  EXPECT_NEAR(s.offset, 50 + 1.5f, 0.05f);
}

TEST_F(Controls, SlideBarArrowsFollowTheirSkinLook) {
  SlideBar s;
  s.create(Rect(0, 0, 1, 0.1f));
  s.setRange(10, 100);
  EXPECT_TRUE(s.button[1].visible && s.button[2].visible);
  EXPECT_NEAR(s.button[0].rect_.min.x, 0.1f, 1e-5f) << "the thumb starts after the first arrow";

  // No look for either arrow: both hide and shrink to their corners, the thumb takes the track.
  GUI.defaultSkin.clear();
  s.layout();
  EXPECT_FALSE(s.button[1].visible || s.button[2].visible);
  EXPECT_EQ(s.button[1].rect_.w(), 0);
  EXPECT_NEAR(s.button[2].rect_.min.x, 1, 1e-5f);
  EXPECT_NEAR(s.button[0].rect_.min.x, 0, 1e-5f);

  // An arrow's own skin decides for it.
  s.button[2].skin = u"skin";
  s.layout();
  EXPECT_FALSE(s.button[1].visible);
  EXPECT_TRUE(s.button[2].visible);
  EXPECT_NEAR(s.button[2].rect_.min.x, 0.9f, 1e-5f);
}

TEST_F(Controls, PressesOnTheBarPageOrHoldTheArrowByClickMode) {
  SlideBar s;
  s.create(Rect(0, 0, 0.8f, 0.05f));
  s.setRange(10, 100);
  s.setOffset(50);
  desktop().add(s);
  // The thumb sits in the middle; a press near the right end pages forward.
  pointAt(Vec2(0.7f, 0.025f));
  frame();
  button(true);
  frame();
  button(false);
  frame();
  EXPECT_TRUE(s.smooth);
  EXPECT_NEAR(s.target, 55, 1e-4f);

  s.setOffset(50);
  s.clickMode = 2;
  button(true);
  frames(50);
  button(false);
  frame();
  EXPECT_FALSE(s.button[1].on);
  EXPECT_NEAR(s.offset, 50 + 0.75f, 0.05f);
}

TEST_F(Controls, SmoothScrollsContinueFromTheTargetOnlyInTheSameDirection) {
  SlideBar s;
  s.create(Rect(0, 0, 0.8f, 0.05f));
  s.setRange(10, 100);
  s.setOffset(50);
  s.scrollBy(10);
  EXPECT_EQ(s.target, 60);
  s.scrollBy(10);
  EXPECT_EQ(s.target, 70);
  s.scrollBy(-5);
  EXPECT_EQ(s.target, 45);
}

TEST_F(Controls, TextLineEditingKeys) {
  TextLine t;
  t.create(u"ab cd").func(CountCall, nullptr, true);
  desktop().add(t);
  t.activate();
  t.edit.cursor = 5;
  key(HID_LCTRL, true);
  tap(HID_BACKSPACE);
  key(HID_LCTRL, false);
  frame();
  EXPECT_TRUE(Equal(t.text, u"ab ", true));
  EXPECT_EQ(Calls, 1);

  // Copy and cut take the whole text when nothing is selected.
  if (!Platform::ClipboardVideoInit()) GTEST_SKIP() << "no video driver";
  t.set(u"whole", QUIET);
  t.edit.selection = -1;
  key(HID_LCTRL, true);
  tap(HID_C);
  key(HID_LCTRL, false);
  frames(2);
  EXPECT_TRUE(Equal(ClipboardGet(), u"whole", true));
  ClipboardSet(u"");
  key(HID_LCTRL, true);
  tap(HID_X);
  key(HID_LCTRL, false);
  frames(2);
  EXPECT_TRUE(Equal(ClipboardGet(), u"whole", true));
  EXPECT_TRUE(t.text.length() == 0);
  // Pasting brings it back.
  key(HID_LCTRL, true);
  tap(HID_V);
  key(HID_LCTRL, false);
  frames(2);
  EXPECT_TRUE(Equal(t.text, u"whole", true));
  Platform::ClipboardVideoQuit();
}

TEST_F(Controls, TextLineSelectionAndOverwrite) {
  TextLine t;
  t.create(u"abcd");
  desktop().add(t);
  t.activate();
  t.edit.cursor = 3;
  t.edit.selection = -1;
  key(HID_LSHIFT, true);
  tap(HID_LEFT);
  key(HID_LSHIFT, false);
  frame();
  EXPECT_EQ(t.edit.cursor, 2);
  EXPECT_EQ(t.edit.selection, 3);
  tap(HID_LEFT);
  frame();
  EXPECT_EQ(t.edit.cursor, 2);
  EXPECT_EQ(t.edit.selection, -1);

  t.set(u"xyz", QUIET);
  t.edit.cursor = 0;
  tap(HID_INSERT);
  frame();
  type(u"Q");
  frame();
  EXPECT_TRUE(Equal(t.text, u"Qyz", true));
}

TEST_F(Controls, ADoubleClickSelectsAWordThatADragLeavesUntilRelease) {
  TextLine t;
  t.create(u"one two three");
  t.pointerAt(5, true, true, true);
  EXPECT_EQ(t.edit.selection, 4);
  EXPECT_EQ(t.edit.cursor, 7);
  t.pointerAt(11, false, true, false);
  EXPECT_EQ(t.edit.selection, 4);
  EXPECT_EQ(t.edit.cursor, 7);
  // Released (the update re-arms the line), the next push places the cursor and a drag selects.
  t.update(desktop().rootContext());
  t.pointerAt(2, true, true, false);
  EXPECT_EQ(t.edit.cursor, 2);
  EXPECT_EQ(t.edit.selection, -1);
  t.pointerAt(6, false, true, false);
  EXPECT_EQ(t.edit.selection, 2);
  EXPECT_EQ(t.edit.cursor, 6);
}

TEST_F(Controls, TabsFitToTheirTextsMeasuredByTheSkin) {
  Button b;
  b.create(u"abc");
  b.rect(Rect(0, 0, 1, 0.1f));
  b.textScale = 0.5f;
  EXPECT_NEAR(b.textWidth(), 0.15f, 1e-5f);
  EXPECT_NEAR(b.textWidth(0.2f), 0.3f, 1e-5f);
  b.setText(String());
  EXPECT_EQ(b.textWidth(), 0);

  // Texts 0.1 and 0.3 wide share the rest of the strip equally.
  const Char *names[] = {u"a", u"abc"};
  Tabs t;
  t.create(Rect(0, 0, 1, 0.1f), names, 2);
  t.fitToText = 1;
  t.spacing = 0;
  t.layout();
  EXPECT_NEAR(t[0].rect_.w(), 0.4f, 1e-5f);
  EXPECT_NEAR(t[1].rect_.min.x, 0.4f, 1e-5f);
  EXPECT_NEAR(t[1].rect_.w(), 0.6f, 1e-5f);
  // A longer text lays the strip out again.
  t[0].setText(u"abcde");
  EXPECT_NEAR(t[0].rect_.w(), 0.6f, 1e-5f);
}

TEST_F(Controls, TextLineCaretScrollsAndPointersPickCharacters) {
  // Characters are 0.1 wide in a line 0.5 wide: the text runs past the right edge.
  TextLine t;
  t.create(u"abcdefghij");
  t.rect(Rect(0, 0, 0.5f, 0.1f));
  desktop().add(t);
  t.edit.cursor = 10;
  t.scrollToCursor();
  EXPECT_NEAR(t.scroll, -(1.016f - 0.25f), 1e-5f) << "the caret comes to the middle";
  t.edit.cursor = 0;
  t.scrollToCursor();
  EXPECT_EQ(t.scroll, 0);
  t.edit.cursor = 2;
  t.scrollToCursor();
  EXPECT_EQ(t.scroll, 0) << "inside the band nothing moves";

  // A push in the third character's right half places the cursor after it; a drag selects.
  pointAt(Vec2(0.016f + 0.27f, 0.05f));
  frame();
  button(true);
  frame();
  EXPECT_EQ(t.edit.cursor, 3);
  EXPECT_EQ(t.edit.selection, -1);
  pointAt(Vec2(0.016f + 0.12f, 0.05f));
  frame();
  EXPECT_EQ(t.edit.selection, 3);
  EXPECT_EQ(t.edit.cursor, 1);
  button(false);
  frame();

  // Dragging near the right edge scrolls by twice the real-time step, also at game speed 0.
  Time.setSpeed(0);
  frames(40);  // no double click
  pointAt(Vec2(0.016f + 0.22f, 0.05f));
  frame();
  button(true);
  frame();
  pointAt(Vec2(0.49f, 0.05f));
  frame();
  Flt before = t.scroll;
  frame();
  EXPECT_LT(t.scroll, before);
  EXPECT_NEAR(before - t.scroll, 2 * Flt(Time.step()), 1e-4f);
  button(false);
  frame();
  Time.setSpeed(1);
}

TEST_F(Controls, TextLineCallsOnlyOnChangesAndAFullLineTakesNothing) {
  TextLine t;
  t.func(CountCall, nullptr, true);
  t.create(u"abcde");
  EXPECT_EQ(Calls, 0);
  t.func(CountCall, nullptr, true);
  t.set(u"abcde");
  EXPECT_EQ(Calls, 0);
  t.maxLength(5);
  desktop().add(t);
  t.activate();
  t.edit.cursor = 5;
  t.edit.selection = -1;
  type(u"f");
  frames(2);
  EXPECT_TRUE(Equal(t.text, u"abcde", true));
  EXPECT_EQ(Calls, 0);
  // Overwriting in place still works in a full line.
  t.edit.cursor = 0;
  t.edit.overwrite = 1;
  type(u"z");
  frames(2);
  EXPECT_TRUE(Equal(t.text, u"zbcde", true));
  EXPECT_EQ(Calls, 1);
}

TEST_F(Controls, TabWalksOntoButtonsWhoseSkinHighlightsThemAndCustomObjectsThatAskForIt) {
  // A window of real controls; one button's own skin draws no keyboard highlight.
  Window w;
  w.create();
  w.rect(Rect(-1, -1, 1, 1));
  desktop().add(w);
  Button first, unlit, last;
  CheckBox box;
  TextLine line;
  GuiCustom plain, keyed;
  first.create(u"a");
  box.create();
  box.focusable_ = 1;
  line.create(u"text");
  unlit.create(u"b");
  unlit.skin = u"unlit";
  unlit.skin->keyboardHighlightColor.a = 0;
  plain.create();
  keyed.create();
  keyed.option = 1;
  last.create(u"c");
  for (GuiObj *o : std::initializer_list<GuiObj *>{&first, &box, &line, &unlit, &plain, &last}) w.add(*o);
  ASSERT_NE(GUI.defaultSkin.get(), unlit.skin.get());
  ASSERT_NE(GUI.defaultSkin->keyboardHighlightColor.a, 0);
  first.activate();
  ASSERT_EQ(GUI.keyboard, &first);

  GuiObj *forward[] = {&box, &line, &last, &first};
  for (GuiObj *want : forward) {
    tap(HID_TAB);
    frame();
    EXPECT_EQ(GUI.keyboard, want);
  }
  EXPECT_EQ(line.edit.selection, 0) << "the line reached by Tab has its text selected";
  EXPECT_EQ(line.edit.cursor, 4);
  key(HID_LSHIFT, true);
  frame();
  tap(HID_TAB);
  frame();
  key(HID_LSHIFT, false);
  frame();
  EXPECT_EQ(GUI.keyboard, &last) << "backwards it wraps to the last";

  // A custom object takes the keyboard only with its option byte set.
  plain.activate();
  EXPECT_EQ(GUI.keyboard, &w);
  w.add(keyed);
  line.activate();
  tap(HID_TAB);
  frame();
  EXPECT_EQ(GUI.keyboard, &last);
  key(HID_LSHIFT, true);
  frame();
  tap(HID_TAB);
  frame();
  key(HID_LSHIFT, false);
  frame();
  EXPECT_EQ(GUI.keyboard, &line);
  last.activate();
  tap(HID_TAB);
  frame();
  EXPECT_EQ(GUI.keyboard, &keyed) << "added last, it follows the last button";
}

TEST_F(Controls, TextLinesNeverSplitASurrogatePair) {
  const Char *face = u"\xD83D\xDE00";  // one character in two units
  // Each edit starts from the text with the cursor at `at`; a maximum length of -1 is none.
  struct Case {
    const char *what;
    const Char *text;
    Int at, maxLength;
    std::function<void()> edit;
    const Char *want;
    Int cursor;
  } cases[] = {
      {"typed with one unit of room", u"ab", 2, 3, [&] { type(face); }, u"ab", 2},
      {"typed with two units of room", u"ab", 2, 4, [&] { type(face); }, u"ab\xD83D\xDE00", 4},
      {"typed over a selection", u"abc", 1, 4, [&] {
         key(HID_LSHIFT, true);
         tap(HID_RIGHT);
         key(HID_LSHIFT, false);
         frame();
         type(face);
       },
       u"a\xD83D\xDE00" u"c", 3},
      {"backspace after it", u"a\xD83D\xDE00", 3, -1, [&] { tap(HID_BACKSPACE); }, u"a", 1},
      {"delete before it", u"a\xD83D\xDE00" u"b", 1, -1, [&] { tap(HID_DELETE); }, u"ab", 1},
      {"left over it", u"a\xD83D\xDE00", 3, -1, [&] { tap(HID_LEFT); }, u"a\xD83D\xDE00", 1},
      {"right over it", u"a\xD83D\xDE00", 1, -1, [&] { tap(HID_RIGHT); }, u"a\xD83D\xDE00", 3},
      {"a cursor put between its halves types before it", u"\xD83D\xDE00", 1, -1,
       [] { type(u"x"); }, u"x\xD83D\xDE00", 1},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    TextLine t;
    t.create(k.text).func(CountCall, nullptr, true);
    t.maxLength(k.maxLength);
    desktop().add(t);
    t.activate();
    t.edit.cursor = k.at;
    t.edit.selection = -1;
    Calls = 0;
    k.edit();
    frames(2);
    EXPECT_TRUE(Equal(t.text, k.want, true)) << t.text.length();
    EXPECT_EQ(t.edit.cursor, k.cursor);
    EXPECT_EQ(Calls, Equal(t.text, k.text, true) ? 0 : 1);
  }
  // Cut to a maximum length, the pair that does not fit goes whole.
  TextLine t;
  t.create(u"ab\xD83D\xDE00");
  t.maxLength(3);
  EXPECT_TRUE(Equal(t.text, u"ab", true));
  t.maxLength(-1);
  t.maxLength(4);
  t.set(u"a\xD83D\xDE00" u"bc");
  EXPECT_TRUE(Equal(t.text, u"a\xD83D\xDE00" u"b", true));
  t.maxLength(2);
  EXPECT_TRUE(Equal(t.text, u"a", true));
}

TEST_F(Controls, ClearButtonShowsWithTextAndEmptiesTheLine) {
  TextLine t;
  t.create();
  t.rect(Rect(0, 0, 0.8f, 0.1f));
  t.func(CountCall, nullptr, true);
  t.clearButton.visible = 1;
  desktop().add(t);
  GuiObj *wheel = nullptr;
  Vec2 onButton(0.75f, 0.05f);
  EXPECT_EQ(t.test(desktop().rootContext(), onButton, wheel), &t);
  t.set(u"text", QUIET);
  EXPECT_EQ(t.test(desktop().rootContext(), onButton, wheel), &t.clearButton);
  t.clearButton.push();
  frames(2);
  EXPECT_EQ(t.text.length(), 0);
  EXPECT_EQ(Calls, 1);
}

TEST_F(Controls, SavedControlsLoadBackEqual) {
  // Records storing ids name the skin by an id; the others by its cache name.
  CacheRef<GuiSkin> byId(UID(1, 2, 3, 4)), byName(u"skin");
  ASSERT_TRUE(byId.id().valid());
  Button b;
  b.create(u"Łódź button");
  b.skin = byId;
  b.mode = BUTTON_PRESS;
  b.clickSound = 0;
  b.textScale = 0.5f;
  Button b2;
  ASSERT_TRUE(RoundTrip(b, b2));
  EXPECT_TRUE(Equal(b2.text, b.text, true));
  EXPECT_EQ(b2.mode, BUTTON_PRESS);
  EXPECT_EQ(b2.clickSound, 0);
  EXPECT_EQ(b2.textScale, 0.5f);
  EXPECT_EQ(b2.skin.get(), byId.get());

  CheckBox c, c2;
  c.create(true);
  c.mixed = 1;
  c.skin = byName;
  ASSERT_TRUE(RoundTrip(c, c2));
  EXPECT_EQ(c2.skin.get(), byName.get());
  EXPECT_EQ(c2.on, 1);
  EXPECT_EQ(c2.mixed, 1);

  Progress p, p2;
  p.create().set(0.25f);
  p.skin = byName;
  ASSERT_TRUE(RoundTrip(p, p2));
  EXPECT_EQ(p2.skin.get(), byName.get());
  EXPECT_EQ(p2.value, 0.25f);
  EXPECT_EQ(p2.mode, PROGRESS_PERCENT);

  Slider s, s2;
  s.create(Rect(0, 0, 0.1f, 0.5f), 0.4f);
  ASSERT_TRUE(RoundTrip(s, s2));
  EXPECT_EQ(s2.value, 0.4f);
  EXPECT_EQ(s2.vertical, 1);

  SlideBar sb, sb2;
  sb.create(Rect(0, 0, 0.8f, 0.05f));
  sb.setRange(10, 40);
  sb.setOffset(7);
  sb.skin = byId;
  ASSERT_TRUE(RoundTrip(sb, sb2));
  EXPECT_EQ(sb2.skin.get(), byId.get());
  EXPECT_EQ(sb2.offset, 7);
  EXPECT_EQ(sb2.total, 40);
  EXPECT_EQ(sb2.button[0].parent_, &sb2);

  const Char *names[] = {u"a", u"b", u"c"};
  Tabs t, t2;
  t.create(Rect(0, 0, 0.9f, 0.1f), names, 3, 2);
  t.skin = byName;
  ASSERT_TRUE(RoundTrip(t, t2));
  EXPECT_EQ(t2.skin.get(), byName.get());
  ASSERT_EQ(t2.count(), 3);
  EXPECT_EQ(t2.selected, 2);
  EXPECT_TRUE(Equal(t2[1].text, u"b", true));
  EXPECT_EQ(t2[1].kind, GO_TAB);

  TextLine l, l2;
  l.create(u"hello");
  l.hint = u"hint";
  l.maxLength(9);
  l.skin = byName;
  ASSERT_TRUE(RoundTrip(l, l2));
  EXPECT_EQ(l2.skin.get(), byName.get());
  EXPECT_TRUE(Equal(l2.text, u"hello", true));
  EXPECT_TRUE(Equal(l2.hint, u"hint", true));
  EXPECT_EQ(l2.maxLength(), 9);
  // A password line keeps its secret out of the file.
  l.edit.password = 1;
  ASSERT_TRUE(RoundTrip(l, l2));
  EXPECT_EQ(l2.edit.password, 1);
  EXPECT_EQ(l2.text.length(), 0);

  GuiImage i, i2;
  i.create();
  i.color = Color(1, 2, 3, 4);
  i.keepAspect = 1;
  ASSERT_TRUE(RoundTrip(i, i2));
  EXPECT_EQ(i2.color.r, 1);
  EXPECT_EQ(i2.color.a, 4);
  EXPECT_EQ(i2.keepAspect, 1);
}

TEST_F(Controls, TextCodesAndOldRecords) {
  Text never;
  never.set(u"x");
  EXPECT_EQ(never.text.length(), 0);

  Text t, t2;
  t.create(u"0123456789");
  String visible = u"0123456789";
  Memc<TextCode> codes;
  TextCode &c = codes.New();
  c.shadowMode = 1;
  c.color = Color(77, 0, 0, 255);
  c.position = visible() + 5;
  t.setCoded(visible, codes);
  t.skin = UID(5, 6, 7, 8);
  ASSERT_TRUE(RoundTrip(t, t2));
  EXPECT_EQ(t2.skin.get(), t.skin.get());
  EXPECT_FALSE(t2.textStyle.is());
  ASSERT_EQ(t2.codes.count(), 1);
  EXPECT_EQ(t2.codes[0].position, t2.text() + 5);
  EXPECT_EQ(t2.codes[0].color.r, 77);

  // Version 3: 17 bytes a code, the third byte becomes 3.
  Bytes data = HeaderBytes(HeaderRecord{});
  data.push_back(3);
  data.push_back(0);
  PutInt(data, Int(0x80000000u | 2));
  PutChars(data, u"hi");
  PutInt(data, 0);
  PutInt(data, 0);
  PutInt(data, 1);
  Byte code[17] = {9, 0, 0, 0, 8, 0, 0, 0, 7, 5, 0, 0, 0, 1, 0, 0, 0};
  PutBytes(data, code, 17);
  File f(data.data(), Int(data.size()));
  Text old;
  ASSERT_TRUE(old.load(f, u""));
  ASSERT_EQ(old.codes.count(), 1);
  EXPECT_EQ(old.codes[0].shadowMode, 9);
  EXPECT_EQ(old.codes[0].colorMode, 8);
  EXPECT_EQ(old.codes[0].nocodeMode, 3);
  EXPECT_EQ(old.codes[0].shadow, 7);
  EXPECT_EQ(old.codes[0].color.r, 5);
  EXPECT_EQ(old.codes[0].position, old.text() + 1);

  // A code count beyond the bytes left fails the load.
  Bytes big = data;
  std::memcpy(big.data() + big.size() - 21, "\xff\xff\xff\x0f", 4);
  File g(big.data(), Int(big.size()));
  EXPECT_FALSE(old.load(g, u""));
  EXPECT_EQ(old.kind, GO_NONE);
}

TEST_F(Controls, OldImageRecordsSwapBlueAndRed) {
  for (Byte version : {1, 2, 3, 4}) {
    SCOPED_TRACE(version);
    Bytes data = HeaderBytes(HeaderRecord{});
    data.push_back(version);
    data.push_back(1);
    if (version == 4) data.push_back(0);
    Byte colors[12] = {1, 2, 3, 4, 10, 20, 30, 40, 0, 0, 0, 0};
    PutBytes(data, colors, 12);
    PutInt(data, 0);
    if (version == 1) data.push_back(0);
    File f(data.data(), Int(data.size()));
    GuiImage i;
    ASSERT_TRUE(i.load(f, u""));
    Bool swapped = version < 3;
    EXPECT_EQ(i.color.r, swapped ? 30 : 10);
    EXPECT_EQ(i.color.b, swapped ? 10 : 30);
  }
}
}  // namespace Ko::ControlTests

namespace Ko::ControlTests {
namespace {
// Check box panels told apart by their left border: off 0.01, on 0.02, mixed 0.03.
Bool LoadBorderPanel(PanelImage &p, const String &name, void *) {
  p.image.create(4, 4, 1, R8G8B8A8, IMAGE_2D, 1);
  p.uniformColumns = 1;
  Flt b = Equal(name, u"off") ? 0.01f : Equal(name, u"on") ? 0.02f : 0.03f;
  for (Flt &c : p.columnBorders) c = b;
  return true;
}
Bool LoadDrawSkin(GuiSkin &skin, const String &, void *) {
  skin.checkbox.off = u"off";
  skin.checkbox.on = u"on";
  skin.checkbox.multi = u"multi";
  skin.text.textStyle = u"cells";
  skin.button.normal = u"off";
  skin.button.pushed = u"on";
  skin.button.textStyle = u"cells";
  skin.slidebar.background = u"back";
  skin.slidebar.color = Color(255, 255, 255, 255);
  skin.slider.background = u"back";
  skin.slider.slider = u"thumb";
  skin.textline.normal = u"off";
  skin.textline.textStyle = u"cells";
  skin.progress.background = u"back";
  skin.progress.progress = u"bar";
  skin.progress.textStyle = u"cells";
  return true;
}

// Controls drawn on the null device with a skin of cell-font texts and check box panels.
class ControlDraws : public Test::NullDrawing {
 protected:
  void SetUp() override {
    NullDrawing::SetUp();
    Fonts.setLoadUser(LoadCellFont, nullptr);
    TextStyles.setLoadUser(LoadCellStyle, nullptr);
    PanelImages.setLoadUser(LoadBorderPanel, nullptr);
    GuiSkins.setLoadUser(LoadDrawSkin, nullptr);
    GUI.defaultSkin = u"draw skin";
    ctx.visible = ctx.enabled = 1;
    ctx.clip = Rect(-2, -2, 2, 2);
  }
  void TearDown() override {
    Ko::Test::DropGuiAssets();
    NullDrawing::TearDown();
  }
  // The draws so far, the open batch sent first.
  Long draws() const {
    Batcher.end();
    return null->calls("drawIndexed") + null->calls("draw");
  }
  GuiContext ctx;
};

TEST_F(ControlDraws, TextsDrawTheirGlyphsWithTheSkinStyleOrNothing) {
  Text t;
  t.create(u"abc");
  t.rect(Rect(0, -0.2f, 1, 0));
  null->resetCalls();
  t.draw(ctx);
  ASSERT_EQ(null->calls("drawIndexed"), 1);
  EXPECT_EQ(null->lastDraw().count, 3 * 6);

  // No draw when hidden, in a hidden context, empty, or with no style anywhere.
  struct Case {
    const char *what;
    std::function<void(Text &, GuiContext &)> change;
  } cases[] = {
      {"hidden", [](Text &x, GuiContext &) { x.visible = 0; }},
      {"hidden context", [](Text &, GuiContext &c) { c.visible = 0; }},
      {"empty", [](Text &x, GuiContext &) { x.set(String()); }},
      {"no style", [](Text &, GuiContext &) { GUI.defaultSkin.clear(); }},
  };
  for (const Case &c : cases) {
    Text x;
    x.create(u"abc");
    x.rect(Rect(0, -0.2f, 1, 0));
    GuiContext cc = ctx;
    c.change(x, cc);
    null->resetCalls();
    x.draw(cc);
    EXPECT_EQ(draws(), 0) << c.what;
    GUI.defaultSkin = u"draw skin";
  }
}

TEST_F(ControlDraws, CheckBoxesPickTheirPanelByState) {
  CheckBox c;
  c.create();
  c.rect(Rect(0, -0.1f, 0.1f, 0));
  struct Case {
    Byte on, mixed;
    Flt border;
  } cases[] = {{0, 0, 0.01f}, {1, 0, 0.02f}, {1, 1, 0.03f}, {0, 1, 0.03f}};
  for (const Case &k : cases) {
    c.on = k.on;
    c.mixed = k.mixed;
    null->resetCalls();
    c.draw(ctx);
    ASSERT_EQ(null->calls("drawIndexed"), 1);
    EXPECT_EQ(null->lastDraw().count, 54);
    // Vertex 1 lies the left border in from the left edge.
    std::vector<Vtx2DTex> v = drawn<Vtx2DTex>(16);  // the grid of uniform columns
    EXPECT_NEAR(v[1].pos.x - v[0].pos.x, k.border, 1e-3f) << Int(k.on) << Int(k.mixed);
  }
  // Outside the clip nothing draws.
  ctx.clip = Rect(1, 1, 2, 2);
  null->resetCalls();
  c.draw(ctx);
  EXPECT_EQ(draws(), 0);
}

TEST_F(ControlDraws, ButtonsDrawTheirStatePanelAndText) {
  // Panels: normal 0.01 border, pushed 0.02, none when disabled; the text after the panel.
  struct Case {
    Byte on, disabled;
    const Char *text;
    Long draws;
    Flt border;  // 0: no panel
    Int lastCount;
  } cases[] = {
      {0, 0, u"", 1, 0.01f, 54}, {1, 0, u"", 1, 0.02f, 54}, {0, 0, u"ab", 2, 0.01f, 2 * 6}, {0, 1, u"ab", 1, 0, 2 * 6},
  };
  for (const Case &k : cases) {
    Button b;
    b.create(k.text);
    b.rect(Rect(0, -0.1f, 0.5f, 0));
    b.on = k.on;
    b.disabled(k.disabled);
    null->resetCalls();
    b.draw(ctx);
    EXPECT_EQ(draws(), k.draws) << Int(k.on) << Int(k.disabled);
    EXPECT_EQ(null->lastDraw().count, k.lastCount);
    if (k.border > 0 && !*k.text) {
      std::vector<Vtx2DTex> v = drawn<Vtx2DTex>(16);
      EXPECT_NEAR(v[1].pos.x - v[0].pos.x, k.border, 1e-3f);
    }
  }
  // Without a skin nothing draws.
  GUI.defaultSkin.clear();
  Button b;
  b.create(u"ab");
  b.rect(Rect(0, -0.1f, 0.5f, 0));
  null->resetCalls();
  b.draw(ctx);
  EXPECT_EQ(draws(), 0);
}

TEST_F(ControlDraws, TextLinesDrawTextSelectionAndHint) {
  TextLine t;
  t.create(u"abc");
  t.rect(Rect(0, -0.1f, 0.8f, 0));
  null->resetCalls();
  t.draw(ctx);
  Long plain = draws();
  EXPECT_EQ(null->lastDraw().count, 3 * 6) << "the text after the panel";
  EXPECT_GE(plain, 2);

  // Focused with a selection the style also fills the selected part.
  t.edit.selection = 0;
  t.edit.cursor = 2;
  GUI.keyboard = &t;
  Keyboard.caretHidden = true;
  null->resetCalls();
  t.draw(ctx);
  EXPECT_GT(draws(), plain);
  GUI.keyboard = nullptr;
  Keyboard.caretHidden = false;

  // Empty and idle, the hint shows in its place.
  t.set(String(), QUIET);
  t.hint = u"hi";
  null->resetCalls();
  t.draw(ctx);
  EXPECT_EQ(null->lastDraw().count, 2 * 6);
  t.hint.clear();
  null->resetCalls();
  t.draw(ctx);
  EXPECT_NE(null->lastDraw().count, 2 * 6);
}

TEST_F(ControlDraws, SlidersCentreTheirThumbOnTheValue) {
  // The thumb image is square: its extent along the bar is the bar's thickness.
  Slider sl;
  sl.create(Rect(0, -0.1f, 1, 0), 0.25f);
  null->resetCalls();
  sl.draw(ctx);
  EXPECT_EQ(draws(), 3) << "the track, the filled part and the thumb";
  std::vector<Vtx2DTex> k = drawn<Vtx2DTex>(16);
  EXPECT_NEAR((k[0].pos.x + k[3].pos.x) / 2, 0.25f, 0.01f);
  EXPECT_NEAR(k[3].pos.x - k[0].pos.x, 0.1f, 0.01f);

  // The thumb standing out past an end of the track still hits the slider.
  GuiObj *wheel = nullptr;
  const Vec2 pastTheEnd(1.03f, -0.05f);
  EXPECT_EQ(sl.test(ctx, pastTheEnd, wheel), nullptr);
  sl.set(1, QUIET);
  EXPECT_EQ(sl.test(ctx, pastTheEnd, wheel), &sl);
  EXPECT_EQ(wheel, &sl);
  EXPECT_EQ(sl.test(ctx, Vec2(1.03f, 0.05f), wheel), nullptr);  // across the axis the rect holds
  GuiContext clipped = ctx;
  clipped.clip = Rect(-2, -2, 1, 2);
  EXPECT_EQ(sl.test(clipped, pastTheEnd, wheel), nullptr);
}

TEST_F(ControlDraws, SlideBarsDrawTheTrackBetweenTheirArrows) {
  SlideBar sb;
  sb.create(Rect(0, -0.1f, 1, 0));
  sb.setRange(10, 100);
  // The skin gives only the track a panel: the arrows hide, the track spans the bar.
  null->resetCalls();
  sb.draw(ctx);
  EXPECT_FALSE(sb.button[1].visible);
  EXPECT_EQ(draws(), 1);
  std::vector<Vtx2DTex> v = drawn<Vtx2DTex>(16);
  EXPECT_NEAR(v[3].pos.x - v[0].pos.x, 1, 1e-3f);
  GUI.defaultSkin.clear();
  null->resetCalls();
  sb.draw(ctx);
  EXPECT_EQ(draws(), 0);
}

TEST_F(ControlDraws, ProgressBarsDrawTrackBarAndText) {
  Progress p;
  p.create(PROGRESS_NONE).set(0.5f);
  p.rect(Rect(0, -0.1f, 1, 0));
  null->resetCalls();
  p.draw(ctx);
  EXPECT_EQ(draws(), 2) << "the track and the bar";
  std::vector<Vtx2DTex> bar = drawn<Vtx2DTex>(16);
  EXPECT_NEAR(bar[3].pos.x - bar[0].pos.x, 0.5f, 0.01f) << "the bar ends at the value";

  // The percentage draws last, one glyph quad per character of "50%".
  p.mode = PROGRESS_PERCENT;
  null->resetCalls();
  p.draw(ctx);
  EXPECT_EQ(draws(), 3);
  EXPECT_EQ(null->lastDraw().count, 3 * 6);

  ctx.clip = Rect(1, 1, 2, 2);
  null->resetCalls();
  p.draw(ctx);
  EXPECT_EQ(draws(), 0);
}

TEST_F(ControlDraws, ImagesDrawInsideTheClipWithTheirOutline) {
  Image img;
  ASSERT_TRUE(img.create(8, 4, 1, R8G8B8A8, IMAGE_2D, 1));
  GuiImage i;
  i.create(nullptr);
  i.rect(Rect(0, -0.3f, 0.3f, 0));
  i.frameColor = Color();
  null->resetCalls();
  i.draw(ctx);
  EXPECT_EQ(draws(), 0) << "no image, no outline";
  i.frameColor = Color(255, 0, 0, 255);
  i.draw(ctx);
  Long outline = draws();
  EXPECT_GT(outline, 0);
  i.image.clear();
  *reinterpret_cast<Image **>(&i.image) = &img;  // a loose image, outside the cache
  null->resetCalls();
  i.draw(ctx);
  EXPECT_GT(draws(), outline);
  ctx.clip = Rect(1, 1, 2, 2);
  null->resetCalls();
  i.draw(ctx);
  EXPECT_EQ(draws(), 0);
  *reinterpret_cast<Image **>(&i.image) = nullptr;
}

// The draw skin with a panel on the slide bar's thumb and extra images (twice as wide as tall) on
// the property and combo box buttons.
Bool LoadLookSkin(GuiSkin &skin, const String &name, void *user) {
  LoadDrawSkin(skin, name, user);
  skin.slidebar.center.normal = u"off";
  skin.property.button.image = u"wide";
  skin.combobox.button.image = u"wide";
  return true;
}

class LookDraws : public ControlDraws {
 protected:
  void SetUp() override {
    ControlDraws::SetUp();
    Images.setLoadUser([](Image &img, const String &, void *) { return img.create(8, 4, 1, R8G8B8A8, IMAGE_2D, 1); },
                       nullptr);
    GuiSkins.setLoadUser(LoadLookSkin, nullptr);
    GUI.defaultSkin = u"look skin";
  }
  void TearDown() override {
    GUI.defaultSkin.clear();
    GuiSkins.freeAll();
    Images.freeAll();
    Images.setLoadUser(nullptr, nullptr);
    ControlDraws::TearDown();
  }
  Vec4 param(const ShaderParam *p) const {
    Vec4 v;
    std::memcpy(&v, p->data, sizeof v);
    return v;
  }
};

TEST_F(LookDraws, ExtraImagesTurnOnVerticalButtons) {
  // A 0.2 x 0.6 button; turned, the image's texture starts at its top-right corner.
  struct Case {
    Byte style, vertical;
    Rect to;
  } cases[] = {
      {BUTTON_STYLE_PROPERTY, 0, Rect(0, -0.35f, 0.2f, -0.25f)},  // fitted
      {BUTTON_STYLE_PROPERTY, 1, Rect(0, -0.5f, 0.2f, -0.1f)},    // fitted, ratio inverted
      {BUTTON_STYLE_COMBOBOX, 0, Rect(-0.5f, -0.6f, 0.7f, 0)},    // full height, centred
      {BUTTON_STYLE_COMBOBOX, 1, Rect(0, -0.4f, 0.2f, 0)},        // the top part
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(testing::Message() << Int(k.style) << " vertical " << Int(k.vertical));
    Button b;
    b.create();
    b.rect(Rect(0, -0.6f, 0.2f, 0));
    b.style = k.style;
    b.vertical = k.vertical;
    null->resetCalls();
    b.draw(ctx);
    ASSERT_GE(draws(), 1);
    std::vector<Vtx2DTex> v = drawn<Vtx2DTex>(4);
    EXPECT_NEAR(v[0].pos.x, k.to.min.x, 0.01f);
    EXPECT_NEAR(v[0].pos.y, k.to.max.y, 0.01f);
    EXPECT_NEAR(v[3].pos.x, k.to.max.x, 0.01f);
    EXPECT_NEAR(v[3].pos.y, k.to.min.y, 0.01f);
    EXPECT_EQ(v[0].tex, k.vertical ? Vec2(1, 0) : Vec2(0, 0));
    EXPECT_EQ(v[3].tex, k.vertical ? Vec2(0, 1) : Vec2(1, 1));
  }
}

TEST_F(LookDraws, ASmoothScrollShowsAGhostThumbBeyondTheRealOne) {
  // 10 of 100 on a bar without arrows: the thumb is 0.1 long and travels 0.9.
  struct Case {
    Byte vertical;
    Flt from, by;
    Rect ghost;  // where the ghost's panel goes
    Rect clip;   // the part beyond the thumb, inside the context's clip
  } cases[] = {
      {0, 0, 45, Rect(0.45f, -0.1f, 0.55f, 0), Rect(0.1f, -2, 2, 2)},
      {0, 90, -45, Rect(0.45f, -0.1f, 0.55f, 0), Rect(-2, -2, 0.9f, 2)},
      {1, 0, 45, Rect(0, -0.55f, 0.1f, -0.45f), Rect(-2, -2, 2, -0.1f)},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(testing::Message() << Int(k.vertical) << " " << k.from << " by " << k.by);
    ctx.clip = Rect(-2, -2, 2, 2);
    SlideBar sb;
    sb.create(k.vertical ? Rect(0, -1, 0.1f, 0) : Rect(0, -0.1f, 1, 0));
    sb.setRange(10, 100);
    sb.setOffset(k.from, true, QUIET);
    null->resetCalls();
    sb.draw(ctx);
    EXPECT_EQ(draws(), 2) << "the track and the thumb";

    sb.scrollBy(k.by);
    null->resetCalls();
    sb.draw(ctx);
    ASSERT_EQ(draws(), 3) << "the track, the ghost and the thumb";
    std::vector<Platform::GpuRect> scissors = null->drawnScissors();
    ASSERT_EQ(scissors.size(), 3u);
    RectI want = D.screenToPixelRect(k.clip);
    EXPECT_NEAR(scissors[1].left, want.min.x, 1);
    EXPECT_NEAR(scissors[1].right, want.max.x, 1);
    EXPECT_NEAR(scissors[1].top, want.min.y, 1);
    EXPECT_NEAR(scissors[1].bottom, want.max.y, 1);

    // Clipped away, the real thumb leaves the ghost as the last draw: faint and moved.
    ctx.clip = k.ghost;
    null->resetCalls();
    sb.draw(ctx);
    ASSERT_EQ(draws(), 2) << "the track and the ghost";
    // A turned panel lists its corners in another order: compare the bounds.
    std::vector<Vtx2DTex> v = drawn<Vtx2DTex>(16);
    Rect drawnAt(v[0].pos, v[0].pos);
    for (const Vtx2DTex &x : v) drawnAt.include(x.pos);
    EXPECT_NEAR(drawnAt.min.x, k.ghost.min.x, 0.01f);
    EXPECT_NEAR(drawnAt.min.y, k.ghost.min.y, 0.01f);
    EXPECT_NEAR(drawnAt.max.x, k.ghost.max.x, 0.01f);
    EXPECT_NEAR(drawnAt.max.y, k.ghost.max.y, 0.01f);
    EXPECT_NEAR(param(MainShaders.Color[0]).w, 95 / 255.0f, 1e-3f);
  }
}
}  // namespace
}  // namespace Ko::ControlTests
