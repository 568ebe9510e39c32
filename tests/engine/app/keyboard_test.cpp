/*
 * Feeds key codes, text and compositions through the InputServices hooks and checks what the
 * global Keyboard makes of them. A push changes the key's state byte and adds an event to a ring
 * queue; each frame's update moves one event into current, and clear ends the frame by dropping
 * the push marks and the current event. The fixture builds Keyboard anew for every test, drives a
 * fake clock in 10 ms frames, and swaps the close and full-screen callbacks for counters. Tests
 * that look at marks or at current must do so between begin and clear.
 */
#include "engine/app/keyboard.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/input_devices.h"
#include "engine/app/mouse.h"
#include "engine/app/services.h"
#include "engine/core/timer.h"
#include "engine/platform/sdl/input_sdl.h"
#include "engine/platform/sdl/window_sdl.h"

namespace Ko {
namespace {
ULong FakeMs = 0;
ULong ReadFakeMs() { return FakeMs; }

// USB HID usages of the keys the tests press.
enum : Int {
  HID_A = 4, HID_S = 22, HID_5 = 34, HID_ENTER = 40, HID_F4 = 61,
  HID_LCTRL = 224, HID_LSHIFT = 225, HID_LALT = 226, HID_RALT = 230,
};

Int closes = 0;
void CountClose() { ++closes; }
Int toggles = 0;
Bool toggled_with_shift = false;
void CountToggle(Bool shift) {
  ++toggles;
  toggled_with_shift = shift;
}

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Destroying and rebuilding the object in place resets held keys, queue and timers, while its
    // address stays the same for whatever refers to the global.
    Keyboard.~KeyboardClass();
    new (&Keyboard) KeyboardClass();
    RegisterKeyboardFeeds();
    // The start time is set before the clock is created; from here on only begin moves it.
    FakeMs = 1000;
    Time.setClock(TimeClock{ReadFakeMs, 0});
    Time.create();
    frames(10);  // the step settles at 10 ms
    saved_flags = MainApp.flags;
    MainApp.flags = 0;
    MainApp.closeCallback = CountClose;
    closes = toggles = 0;
    toggled_with_shift = false;
    ScreenServices.toggleFullScreen = CountToggle;
  }
  void TearDown() override {
    MainApp.flags = saved_flags;
    MainApp.closeCallback = nullptr;
    MainApp.quit = false;
    ScreenServices.toggleFullScreen = nullptr;
    // The composition test points this hook at one of its own locals, so it must be gone before
    // another update could call it.
    KeyboardGuiServices.focusKind = nullptr;
    Time.setClock(SystemClock());
    Time.create();
  }
  // Whole frames of 10 ms with nothing typed.
  void frames(Int n) {
    for (Int i = 0; i < n; ++i) {
      begin();
      Keyboard.clear();
    }
  }
  // Opens a frame and leaves it open: the caller checks the marks and then calls Keyboard.clear
  // itself.
  void begin() {
    FakeMs += 10;
    Time.update();
    Keyboard.update();
  }
  static void down(Int hid) { InputServices.keyPush(hid, false); }
  static void up(Int hid) { InputServices.keyRelease(hid); }
  // The characters queued, oldest first.
  static std::u16string queuedChars() {
    std::u16string s;
    for (Int i = 0; i < Keyboard.queueCount; ++i) {
      // The cast to Byte wraps the index at 256: with a start of 250, i = 7 reads slot 1. Events
      // that carry only a key have chr 0 and are skipped.
      UShort c = Keyboard.queue[Byte(Keyboard.queueStart + i)].chr;
      if (c) s += Char(c);
    }
    return s;
  }

  UInt saved_flags = 0;
};

TEST_F(KeyboardTest, HeldKeyGivesOneFirstPushThenRepeats) {
  // Pushes without a release between them stand for auto-repeat: each one is queued, but only the
  // first carries KEY_FLAG_FIRST.
  down(HID_A);
  down(HID_A);
  down(HID_A);
  ASSERT_EQ(Keyboard.queueCount, 3);
  EXPECT_EQ(Keyboard.queue[0].key, 'A');
  EXPECT_TRUE(Keyboard.queue[0].flags & KEY_FLAG_FIRST);
  EXPECT_FALSE(Keyboard.queue[1].flags & KEY_FLAG_FIRST);
  EXPECT_FALSE(Keyboard.queue[2].flags & KEY_FLAG_FIRST);
  // The marks of all three pushes add up in one state byte until clear leaves just INPUT_DOWN.
  EXPECT_EQ(Keyboard.state[Byte('A')], INPUT_DOWN | INPUT_PUSHED | INPUT_REPEATED);
  Keyboard.clear();
  EXPECT_EQ(Keyboard.state[Byte('A')], INPUT_DOWN);
  up(HID_A);
  EXPECT_EQ(Keyboard.state[Byte('A')], INPUT_RELEASED);
  EXPECT_EQ(Keyboard.lastPushedKey, -1);
}

TEST_F(KeyboardTest, SecondPushWithinAQuarterSecondIsADoublePush) {
  // Pushes and releases within one frame, and reads the state before clear, which would drop the
  // double mark. The begin inside adds 10 ms to the frames run before a tap.
  auto tap = [&] {
    begin();
    down(HID_A);
    up(HID_A);
    Byte s = Keyboard.state[Byte('A')];
    Keyboard.clear();
    return (s & INPUT_DOUBLE) != 0;
  };
  EXPECT_FALSE(tap());
  frames(20);  // 0.21 s after the first push
  EXPECT_TRUE(tap());
  frames(20);
  EXPECT_FALSE(tap()) << "a third push starts a new pair";
  frames(30);  // 0.31 s: longer than a quarter second and a frame
  EXPECT_FALSE(tap());
  // The push after the long gap opened a new pair, so one 0.06 s later is its second half.
  frames(5);
  EXPECT_TRUE(tap());
}

TEST_F(KeyboardTest, KeyAndItsTextBecomeOneEvent) {
  down(HID_LSHIFT);
  down(HID_A);
  InputServices.text(u"A");
  // Shift is event 0 and A is event 1; the text joined the A event instead of adding a third.
  ASSERT_EQ(Keyboard.queueCount, 2);
  KeyEvent e = Keyboard.queue[1];
  EXPECT_EQ(e.key, 'A');
  EXPECT_EQ(e.chr, 'A');
  EXPECT_EQ(e.flags, KEY_FLAG_SHIFT | KEY_FLAG_FIRST);
  // More text than one unit: the rest come as characters of their own.
  InputServices.text(u"\u00e9\u00e8");
  // The A event already has its character, so both new ones get events of their own and the count
  // goes from 2 to 4.
  ASSERT_EQ(Keyboard.queueCount, 4);
  EXPECT_EQ(Keyboard.queue[1].chr, 'A');
  EXPECT_EQ(Keyboard.queue[2].key, 0);
  EXPECT_EQ(Keyboard.queue[2].chr, 0xE9);
  EXPECT_EQ(Keyboard.queue[3].chr, 0xE8);
  // Text in a later frame has no key to join.
  Keyboard.clear();
  down(HID_S);
  Keyboard.clear();
  InputServices.text(u"x");
  ASSERT_EQ(Keyboard.queueCount, 6);
  EXPECT_EQ(Keyboard.queue[4].chr, 0);
  EXPECT_EQ(Keyboard.queue[5].chr, 'x');
  // Control characters are not queued.
  Keyboard.queueChar(0x1B, -1);
  EXPECT_EQ(Keyboard.queueCount, 6);
}

TEST_F(KeyboardTest, QueueHoldsAtMost255AndHandsOnePerFrame) {
  // One push more than the queue holds. The newest is dropped, not the oldest, so the first event
  // read below still has its first-push flag.
  for (Int i = 0; i < 256; ++i) down(HID_A);
  EXPECT_EQ(Keyboard.queueCount, 255);
  Keyboard.queueChar('z', -1);
  EXPECT_EQ(Keyboard.queueCount, 255) << "a full queue drops characters too";
  begin();
  EXPECT_EQ(Keyboard.current.key, 'A');
  EXPECT_TRUE(Keyboard.current.flags & KEY_FLAG_FIRST);
  EXPECT_EQ(Keyboard.queueCount, 254);
  Keyboard.clear();
  EXPECT_FALSE(Keyboard.current.is());
  begin();
  EXPECT_FALSE(Keyboard.current.flags & KEY_FLAG_FIRST);
  Keyboard.clear();
  // The ring wraps: after it drains the next event is read in order.
  Keyboard.queueStart = 250;
  Keyboard.queueCount = 0;
  // Ten characters from slot 250 fill 250 to 255 and go on in 0 to 3.
  for (Int i = 0; i < 10; ++i) Keyboard.queueChar(UShort('0' + i), -1);
  std::u16string expect = u"0123456789";
  EXPECT_EQ(queuedChars(), expect);
  KeyEvent peeked;
  // peek copies the event without taking it, so the loop below still starts at '0'.
  ASSERT_TRUE(Keyboard.peek(peeked));
  EXPECT_EQ(peeked.chr, '0');
  for (Int i = 0; i < 10; ++i) {
    Keyboard.next();
    EXPECT_EQ(Keyboard.current.chr, '0' + i);
  }
  // With nothing left, next empties current instead of keeping the last event.
  Keyboard.next();
  EXPECT_FALSE(Keyboard.current.is());
  EXPECT_FALSE(Keyboard.peek(peeked));
}

TEST_F(KeyboardTest, TenPushesLeaveTheLastEightInTheRecentRing) {
  InputDevices.clearRecent();
  for (Int i = 0; i < 10; ++i) {
    down(HID_A + i);  // A to J
    down(HID_A + i);  // a repeat is no new push
    up(HID_A + i);
  }
  // Ten new pushes leave C to J. If repeats were counted there would be twenty entries, and the
  // last eight would be G, G, H, H, I, I, J, J.
  ASSERT_EQ(InputDevices.recentCount(), 8);
  for (Int i = 0; i < 8; ++i) {
    EXPECT_EQ(InputDevices.recent(i).kind, INPUT_KEYBOARD) << i;
    EXPECT_EQ(InputDevices.recent(i).index, 'C' + i) << i;
  }
  InputDevices.clearRecent();
}

TEST_F(KeyboardTest, ControlWithLettersAndDigitsTypesTheCharacter) {
  struct Case {
    std::vector<Int> held;
    Int key;
    std::u16string chars;
  } cases[] = {
      {{HID_LCTRL, HID_LSHIFT}, HID_A, u"A"},
      {{HID_LCTRL}, HID_A, u"a"},
      {{HID_LCTRL, HID_LALT}, HID_A, u""},
      {{HID_LCTRL, HID_RALT}, HID_A, u""},
      {{HID_LCTRL}, HID_5, u"5"},
      {{}, HID_A, u""},  // without Control the text event types it
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.held));
    // Each case needs a new keyboard, or the modifiers held by the one before would still be down.
    Keyboard.~KeyboardClass();
    new (&Keyboard) KeyboardClass();
    for (Int h : c.held) down(h);
    down(c.key);
    // With Control held and no Alt, the push itself supplies the character, in upper case if Shift
    // is down. Either Alt stops that.
    EXPECT_EQ(queuedChars(), c.chars);
    // The system's own text for the same key is not typed twice.
    if (!c.chars.empty()) {
      // The same text arriving from the system must add nothing: a second copy would make the
      // queue read "AA". The last event must also still be the key's own.
      InputServices.text(c.chars.c_str());
      EXPECT_EQ(queuedChars(), c.chars);
      EXPECT_EQ(Keyboard.queue[Byte(Keyboard.queueStart + Keyboard.queueCount - 1)].key,
                Platform::KeyFromScancode(c.key));
    }
  }
}

TEST_F(KeyboardTest, LeftAltF4ClosesOnlyWithoutOtherModifiers) {
  struct Case {
    const char *name;
    std::vector<Int> held;
    // Application flags for the case; CloseDisabled must stop the close even with the right keys.
    UInt flags;
    Int closes;
  } cases[] = {
      {"Alt+F4", {HID_LALT}, 0, 1},
      {"Shift+Alt+F4", {HID_LSHIFT, HID_LALT}, 0, 0},
      {"Ctrl+Alt+F4", {HID_LCTRL, HID_LALT}, 0, 0},
      {"RightAlt+F4", {HID_RALT}, 0, 0},
      {"Alt+F4 with closing disabled", {HID_LALT}, CloseDisabled, 0},
      {"F4", {}, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Keyboard.~KeyboardClass();
    new (&Keyboard) KeyboardClass();
    closes = 0;
    MainApp.flags = c.flags;
    for (Int h : c.held) down(h);
    down(HID_F4);
    begin();
    EXPECT_EQ(closes, c.closes);
    // A handled F4 is eaten; one that closed nothing stays for the game.
    EXPECT_EQ(Keyboard.bp(KEY_F4), c.closes == 0);
    Keyboard.clear();
  }
}

TEST_F(KeyboardTest, AltEnterTogglesFullScreenWhenAllowed) {
  down(HID_LALT);
  down(HID_ENTER);
  begin();
  EXPECT_EQ(toggles, 0) << "without AltEnterFullScreen";
  EXPECT_TRUE(Keyboard.bp(KEY_ENTER));
  Keyboard.clear();
  // Enter is released so that the next down is a new push and not a repeat. Left Alt stays held
  // from the first half.
  up(HID_ENTER);

  MainApp.flags = AltEnterFullScreen;
  down(HID_LSHIFT);
  down(HID_ENTER);
  begin();
  EXPECT_EQ(toggles, 1);
  // Shift does not block this shortcut, as it does with Alt+F4, but is handed to the callback.
  EXPECT_TRUE(toggled_with_shift);
  EXPECT_FALSE(Keyboard.bp(KEY_ENTER));
  Keyboard.clear();
}

TEST_F(KeyboardTest, EatClearsTheKeyAndTheCurrentEvent) {
  down(HID_S);
  InputServices.text(u"s");
  // The S event already took 's', so 't' becomes an event with no key, which the end of the test
  // relies on.
  InputServices.text(u"t");
  begin();
  ASSERT_EQ(Keyboard.current.key, 'S');
  Keyboard.eat('A');
  EXPECT_EQ(Keyboard.current.key, 'S') << "another key leaves the event";
  Keyboard.eat('S');
  EXPECT_FALSE(Keyboard.current.is());
  // Eating removes the push mark only; the key is still physically down, and its state says so.
  EXPECT_EQ(Keyboard.state[Byte('S')], INPUT_DOWN);
  Keyboard.next();
  ASSERT_EQ(Keyboard.current.chr, 't');
  Keyboard.eatNext();  // a character without key
  EXPECT_FALSE(Keyboard.current.is());
}

TEST_F(KeyboardTest, ShortcutsMatchModifiersAndRepeats) {
  KeyShortcut ctrl_s{KeyShortcut::CTRL, KeyShortcut::KEY, 'S'};
  KeyShortcut ctrl_s_repeat{KeyShortcut::CTRL2 | KeyShortcut::REPEAT, KeyShortcut::KEY, 'S'};
  KeyShortcut alt_x{KeyShortcut::ALT, KeyShortcut::CHARACTER, 'x'};
  struct Case {
    // The initialisers below give the character first, then the key, then the flags.
    KeyEvent event;
    Bool ctrl_s, ctrl_s_repeat, alt_x;
  } cases[] = {
      {{0, 'S', KEY_FLAG_CTRL | KEY_FLAG_FIRST}, true, true, false},
      {{0, 'S', KEY_FLAG_CTRL}, false, true, false},  // an auto-repeat
      {{0, 'S', KEY_FLAG_CTRL | KEY_FLAG_SHIFT | KEY_FLAG_FIRST}, false, false, false},
      {{0, 'S', KEY_FLAG_FIRST}, false, false, false},
      {{'x', 'X', KEY_FLAG_ALT | KEY_FLAG_LALT | KEY_FLAG_FIRST}, false, false, true},
      {{'x', 'X', KEY_FLAG_ALT | KEY_FLAG_FIRST}, false, false, false},  // right Alt
      {{'x', 0, KEY_FLAG_LALT | KEY_FLAG_CTRL}, false, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.event.chr << " " << Int(c.event.key) << " " << Int(c.event.flags));
    // pushed judges the current event alone, so it can be set directly without any key going down.
    // Modifiers must match exactly: Ctrl+Shift+S does not trigger Ctrl+S, and the Alt shortcut
    // needs the left Alt flag.
    Keyboard.current = c.event;
    EXPECT_EQ(ctrl_s.pushed(), c.ctrl_s);
    EXPECT_EQ(ctrl_s_repeat.pushed(), c.ctrl_s_repeat);
    EXPECT_EQ(alt_x.pushed(), c.alt_x);
  }

  Keyboard.current = {'x', 'X', KEY_FLAG_LALT};
  Keyboard.state[Byte('X')] = INPUT_DOWN | INPUT_PUSHED;
  // The shortcut names only the character 'x', yet eating it also clears the push mark of the key
  // X that came with the event.
  alt_x.eat();
  EXPECT_FALSE(Keyboard.current.is());
  EXPECT_EQ(Keyboard.state[Byte('X')], INPUT_DOWN);
}

TEST_F(KeyboardTest, ShortcutTexts) {
  struct Case {
    KeyShortcut shortcut;
    const char *text;
  } cases[] = {
      {{KeyShortcut::CTRL | KeyShortcut::SHIFT, KeyShortcut::KEY, 'S'}, "Ctrl+Shift+S"},
      {{KeyShortcut::ALT, KeyShortcut::KEY, KEY_F4}, "Alt+F4"},
      {{KeyShortcut::WIN2, KeyShortcut::KEY, KEY_ESCAPE}, "Win+Escape"},
      {{KeyShortcut::CTRL2, KeyShortcut::CHARACTER, 'A'}, "Ctrl+Shift+A"},
      {{KeyShortcut::ALT, KeyShortcut::CHARACTER, 'q'}, "Alt+Q"},
      {{0, KeyShortcut::CHARACTER, ' '}, "Space"},
      {{KeyShortcut::CTRL, KeyShortcut::NONE, 'S'}, ""},
  };
  // A capital letter as a character implies Shift, so Ctrl with 'A' reads "Ctrl+Shift+A", while
  // 'q' is just shown as "Q". A shortcut of kind NONE has no text, even with a modifier set.
  for (const Case &c : cases) EXPECT_EQ(c.shortcut.asText(), String(c.text)) << c.text;
}

TEST_F(KeyboardTest, KeyNamesAndCharacters) {
  struct Case {
    Byte key;
    const char *name;
    Char8 chr;
  } cases[] = {
      {0x08, "Backspace", 0}, {0x0D, "Enter", '\n'}, {'7', "7", '7'}, {'Q', "Q", 'q'},
      {0x67, "NumPad7", '7'}, {0x7B, "F12", 0},      {0xA5, "RightAlt", 0}, {0xC0, "Tilde", '`'},
      {0xDC, "\\", '\\'},     {0xFC, "ZoomOut", 0},  {0x07, nullptr, 0},     {0xFF, nullptr, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(Int(c.key));
    if (c.name) EXPECT_STREQ(Keyboard.keyName(c.key), c.name);
    else EXPECT_EQ(Keyboard.keyName(c.key), nullptr);
    // Letters are listed in lower case and Enter as a line feed; keys that type nothing, such as
    // F12, have 0.
    EXPECT_EQ(Keyboard.keyChar[c.key], Byte(c.chr));
  }
}

TEST_F(KeyboardTest, PhysicalKeysMapToVirtualKeysWithSidesApart) {
  struct Case {
    Int hid;
    Byte key;
  } cases[] = {
      {4, 'A'},    {29, 'Z'},   {30, '1'},   {39, '0'},   {40, 0x0D},  {58, 0x70},  {69, 0x7B},
      {88, 0x0D},  {89, 0x61},  {98, 0x60},  {224, 0xA2}, {225, 0xA0}, {226, 0xA4}, {227, 0x5B},
      {228, 0xA3}, {229, 0xA1}, {230, 0xA5}, {231, 0x5C}, {0, 0},      {-5, 0},     {100000, 0},
  };
  // HID digits run from 1 to 9 and then 0, so 30 is '1' and 39 is '0'. Codes 40 and 88 both become
  // 0x0D, while left and right Control stay apart as 0xA2 and 0xA3. Negative and too large codes
  // give 0 instead of reading outside the table.
  for (const Case &c : cases) EXPECT_EQ(Platform::KeyFromScancode(c.hid), c.key) << c.hid;
}

TEST_F(KeyboardTest, UsLayoutMapsEveryKeyToItself) {
  // The offscreen video driver has the US layout: the scan-code table must land every key on
  // the physical key it names.
  Bool was_running = Platform::VideoRunning();
  ASSERT_TRUE(Platform::VideoInit());
  // A wrong entry is planted first, so the loop below passes only if readLayout really rewrites
  // the map.
  Keyboard.usLayoutMap[Byte('Q')] = 'A';
  Keyboard.readLayout();
  // Video is shut down only if this test started it.
  if (!was_running) Platform::VideoQuit();
  for (Int k = 0; k < 256; ++k) EXPECT_EQ(Keyboard.usLayoutMap[k], k) << k;
}

TEST_F(KeyboardTest, CompositionOnlyInTextFields) {
  Byte focus = 0;
  // A lambda without captures cannot reach a local variable, so it goes through this static
  // pointer, set again on every run.
  static Byte *focus_ptr;
  focus_ptr = &focus;
  KeyboardGuiServices.focusKind = [] { return *focus_ptr; };
  begin();
  EXPECT_FALSE(Keyboard.imeActive);
  // With no text field in focus the composition is ignored and leaves no text behind.
  InputServices.composition(u"nihao", 2, 2);
  EXPECT_FALSE(Keyboard.imeText.is());
  Keyboard.clear();

  focus = GUI_TEXT_LINE;
  begin();
  EXPECT_TRUE(Keyboard.imeActive);
  InputServices.composition(u"nihao", 2, 2);
  EXPECT_EQ(Keyboard.imeText, String(u"nihao"));
  EXPECT_EQ(Keyboard.imeCursor, 2);
  EXPECT_EQ(Keyboard.imeSelection[0], 2);
  // The selection runs from the cursor for the given length: 2 + 2 = 4.
  EXPECT_EQ(Keyboard.imeSelection[1], 4);
  InputServices.composition(u"ni", 9, 40);  // out of range from the system: kept inside the text
  // "ni" has two characters, so the cursor 9 is cut to 2 and the selection ends there as well.
  EXPECT_EQ(Keyboard.imeCursor, 2);
  EXPECT_EQ(Keyboard.imeSelection[1], 2);
  InputServices.composition(u"ni", 1, 0);
  // A length of zero means no selection, marked by -1 as its start.
  EXPECT_EQ(Keyboard.imeSelection[0], -1);
  EXPECT_TRUE(Keyboard.candidates.count() == 0);
  Keyboard.clear();
}

TEST_F(KeyboardTest, ReleaseAllAndCaret) {
  down(HID_A);
  down(HID_LSHIFT);
  Keyboard.clear();
  Keyboard.releaseAll(true);
  // With true the held A survives; with false it goes up, and Shift gets a release mark as if it
  // had been let go.
  EXPECT_TRUE(Keyboard.b('A'));
  Keyboard.releaseAll(false);
  EXPECT_FALSE(Keyboard.b('A'));
  EXPECT_FALSE(Keyboard.b(KEY_LSHIFT));
  EXPECT_TRUE(Keyboard.br(KEY_LSHIFT));
  Keyboard.clear();
  Keyboard.next();

  // The caret blinks every 0.2 s while no key is held, and stays drawn while one is.
  Keyboard.caretHidden = false;
  Keyboard.caretTime = 0;
  // 25 frames are 0.25 s, past the first switch at 0.2 s; 20 more make 0.45 s, past the second, so
  // the caret shows again.
  frames(25);
  EXPECT_TRUE(Keyboard.caretHidden);
  frames(20);
  EXPECT_FALSE(Keyboard.caretHidden);
  // At 0.65 s a third switch has hidden the caret, so finding it shown after the next frame is the
  // work of the held key, which also sets the timer back to zero.
  frames(20);
  down(HID_A);
  frames(1);
  EXPECT_FALSE(Keyboard.caretHidden);
  EXPECT_EQ(Keyboard.caretTime, 0.0f);
}
}  // namespace
}  // namespace Ko
