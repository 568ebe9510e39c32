/*
 * Key, text and composition callbacks end up here in two forms: a state byte per key, which
 * changes at once, and a ring of events that is read one per frame. The feeds reach the keyboard
 * through hooks in InputServices, filled during static initialization. A push queues a key event,
 * and text that follows it in the same frame is merged into that event where possible. update()
 * moves one event into current and handles the Alt combinations. clear() ends the frame by
 * dropping the event bits while held keys stay down. KeyShortcut compares against current, so a
 * shortcut must be tested between those two calls.
 */
#include "engine/app/keyboard.h"

#include "engine/app/application.h"
#include "engine/app/display_link.h"
#include "engine/app/input_devices.h"
#include "engine/app/mouse.h"
#include "engine/app/services.h"
#include "engine/core/chars.h"
#include "engine/core/timer.h"
#include "engine/platform/sdl/input_sdl.h"

namespace Ko {
namespace {
// The virtual key a US keyboard has at each set-1 scan code.
Byte UsKeyOfScan(Int scan) {
  // An entry of 0 marks a scan code with no key here, and readLayout() skips it.
  static const Byte kKeys[89] = {
      0,    0x1B, '1',  '2',  '3',  '4',  '5',  '6',  '7',  '8',  '9',  '0',  0xBD, 0xBB, 0x08, 0x09,  //  0..15
      'Q',  'W',  'E',  'R',  'T',  'Y',  'U',  'I',  'O',  'P',  0xDB, 0xDD, 0x0D, 0xA2, 'A',  'S',   // 16..31
      'D',  'F',  'G',  'H',  'J',  'K',  'L',  0xBA, 0xDE, 0xC0, 0xA0, 0xDC, 'Z',  'X',  'C',  'V',   // 32..47
      'B',  'N',  'M',  0xBC, 0xBE, 0xBF, 0xA1, 0,    0xA4, 0x20, 0x14, 0x70, 0x71, 0x72, 0x73, 0x74,  // 48..63
      0x75, 0x76, 0x77, 0x78, 0x79, 0x90, 0x91, 0x24, 0x26, 0x21, 0x6D, 0x25, 0,    0x27, 0x6B, 0x23,  // 64..79
      0x28, 0x22, 0x2D, 0x2E, 0,    0,    0,    0x7A, 0x7B,                                            // 80..88
  };
  // readLayout() asks for scans up to 127 but the table ends at 88, so the bound check is what
  // keeps the lookup inside it.
  return scan >= 0 && scan < Int(sizeof(kKeys)) ? kKeys[scan] : 0;
}

// Keys that get no entry here keep a null name, so users of keyName() have to test for null as
// asText() does.
void FillNames(const Char8 **names) {
  static const Char8 *const kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  static const Char8 *const kLetters[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                            "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
  static const Char8 *const kPad[10] = {"NumPad0", "NumPad1", "NumPad2", "NumPad3", "NumPad4",
                                        "NumPad5", "NumPad6", "NumPad7", "NumPad8", "NumPad9"};
  static const Char8 *const kF[12] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
  for (Int i = 0; i < 10; ++i) names[0x30 + i] = kDigits[i];
  for (Int i = 0; i < 26; ++i) names[0x41 + i] = kLetters[i];
  for (Int i = 0; i < 10; ++i) names[0x60 + i] = kPad[i];
  for (Int i = 0; i < 12; ++i) names[0x70 + i] = kF[i];
  static const struct {
    Byte key;
    const Char8 *name;
  } kNamed[] = {
      {0x08, "Backspace"}, {0x09, "Tab"}, {0x0D, "Enter"}, {0x13, "Pause"}, {0x14, "CapsLock"},
      {0x1B, "Escape"}, {0x20, "Space"}, {0x21, "PageUp"}, {0x22, "PageDown"}, {0x23, "End"},
      {0x24, "Home"}, {0x25, "Left"}, {0x26, "Up"}, {0x27, "Right"}, {0x28, "Down"},
      {0x2C, "PrintScreen"}, {0x2D, "Insert"}, {0x2E, "Delete"}, {0x5B, "LeftWin"}, {0x5C, "RightWin"},
      {0x5D, "Menu"}, {0x6A, "NumPad*"}, {0x6B, "NumPad+"}, {0x6D, "NumPad-"}, {0x6E, "NumPadDel"},
      {0x6F, "NumPad/"}, {0x90, "NumLock"}, {0x91, "ScrollLock"}, {0xA0, "LeftShift"}, {0xA1, "RightShift"},
      {0xA2, "LeftControl"}, {0xA3, "RightControl"}, {0xA4, "LeftAlt"}, {0xA5, "RightAlt"},
      {0xA6, "NavigateBackward"}, {0xA7, "NavigateForward"}, {0xAA, "Find"}, {0xAD, "VolumeMute"},
      {0xAE, "VolumeDown"}, {0xAF, "VolumeUp"}, {0xB0, "MediaNext"}, {0xB1, "MediaPrevious"},
      {0xB2, "MediaStop"}, {0xB3, "MediaPlay"}, {0xBA, ";"}, {0xBB, "="}, {0xBC, ","}, {0xBD, "-"},
      {0xBE, "."}, {0xBF, "/"}, {0xC0, "Tilde"}, {0xDB, "["}, {0xDC, "\\"}, {0xDD, "]"}, {0xDE, "'"},
      {0xFB, "ZoomIn"}, {0xFC, "ZoomOut"},
  };
  for (const auto &n : kNamed) names[n.key] = n.name;
}

void FillChars(Byte *chars) {
  chars[0x09] = '\t';
  chars[0x0D] = '\n';
  chars[0x20] = ' ';
  // The digit row and the number pad give the same characters: 0x35 and 0x65 both map to '5'.
  for (Int i = 0; i < 10; ++i) chars[0x30 + i] = chars[0x60 + i] = Byte('0' + i);
  for (Int i = 0; i < 26; ++i) chars[0x41 + i] = Byte('a' + i);
  chars[0x6A] = '*';
  chars[0x6B] = '+';
  chars[0x6D] = '-';
  chars[0x6F] = '/';
  chars[0xBA] = ';';
  chars[0xBB] = '=';
  chars[0xBC] = ',';
  chars[0xBD] = '-';
  chars[0xBE] = '.';
  chars[0xBF] = '/';
  chars[0xC0] = '`';
  chars[0xDB] = '[';
  chars[0xDC] = '\\';
  chars[0xDD] = ']';
  chars[0xDE] = '\'';
}

Bool Down(const Byte *state, Byte a, Byte b) { return (state[a] | state[b]) & INPUT_DOWN; }
// Counting INPUT_PUSHED as well catches a modifier that went down and up between two updates:
// release() clears the down bit but leaves the pushed bit until clear().
Bool Active(const Byte *state, Byte a, Byte b) { return (state[a] | state[b]) & (INPUT_DOWN | INPUT_PUSHED); }

// The message procedure's feeds: keys come by USB HID usage.
void KeyPushFeed(Int code, Bool) {
  // A scancode without a virtual key gives 0 and is dropped. The raw code goes along as the scan,
  // so that following text can be matched to this push.
  if (Byte key = Platform::KeyFromScancode(code)) Keyboard.systemPush(key, code);
}
void KeyReleaseFeed(Int code) {
  if (Byte key = Platform::KeyFromScancode(code)) Keyboard.release(key);
}
void TextFeed(const Char *text) {
  if (!text) return;
  // With Control held and no Alt, the push already queued the letter or digit.
  const Byte *s = Keyboard.state;
  // Ctrl together with Alt is excluded because some layouts type characters that way. systemPush()
  // queues nothing in that case, so the text has to pass.
  Bool ctrl_typed = Down(s, KEY_LCTRL, KEY_RCTRL) && !Down(s, KEY_LALT, KEY_RALT);
  for (; *text; ++text) {
    Char c = *text;
    // Without this skip, Ctrl+C could deliver its 'c' twice, once from systemPush() and once from
    // the text event. Other characters typed with Control held still go through.
    if (ctrl_typed && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) continue;
    // Text has no scan code: it belongs to the key pushed last.
    Keyboard.queueChar(UShort(c), Keyboard.lastScan);
  }
}
void CompositionFeed(const Char *text, Int cursor, Int selection_length) {
  Keyboard.composition(text, cursor, selection_length);
}
void ReadLayoutFeed() { Keyboard.readLayout(); }

// The layout is read before the input devices are created, so the feeds are in place from
// the start.
struct RegisterFeeds {
  // This runs before the constructor of Keyboard, which is defined further down. That works
  // because registering stores function addresses and does not touch the object.
  RegisterFeeds() { RegisterKeyboardFeeds(); }
} register_feeds;
}  // namespace

void RegisterKeyboardFeeds() {
  InputServices.keyPush = KeyPushFeed;
  InputServices.keyRelease = KeyReleaseFeed;
  InputServices.text = TextFeed;
  InputServices.composition = CompositionFeed;
  InputServices.readLayout = ReadLayoutFeed;
}

KeyboardClass::KeyboardClass() {
  FillNames(keyNames);
  FillChars(keyChar);
  // Until readLayout() has run, each key maps to itself, as on a US layout.
  for (Int i = 0; i < 256; ++i) usLayoutMap[i] = Byte(i);
}

void KeyboardClass::create() {
  // Characters of every key come as text events, so text input stays on; the composition is
  // only taken while a text field has the focus.
  Platform::TextInput(true);
}

void KeyboardClass::del() {}

void KeyboardClass::readLayout() {
  // Starting again from the identity map removes the entries of the previous layout when the user
  // switches.
  for (Int i = 0; i < 256; ++i) usLayoutMap[i] = Byte(i);
  for (Int scan = 1; scan < 128; ++scan) {
    Byte us = UsKeyOfScan(scan);
    if (!us) continue;
    Byte key = Platform::LayoutKey(Platform::ScancodeFromScan1(scan));
    // On a German layout the key at the US Y position is Z, so usLayoutMap['Y'] becomes 'Z'. If
    // the layout reports no key, the entry stays as it was.
    if (key && key != us) usLayoutMap[us] = key;
  }
}

// Reads the live down bits, not the per-frame ctrl, shift, alt and win members, so an event
// records the modifiers held at the moment it is queued.
Byte KeyboardClass::modifierFlags() const {
  Byte f = 0;
  if (Down(state, KEY_LCTRL, KEY_RCTRL)) f |= KEY_FLAG_CTRL;
  if (Down(state, KEY_LSHIFT, KEY_RSHIFT)) f |= KEY_FLAG_SHIFT;
  if (Down(state, KEY_LALT, KEY_RALT)) f |= KEY_FLAG_ALT;
  if (Down(state, KEY_LWIN, KEY_RWIN)) f |= KEY_FLAG_WIN;
  // Left Alt has a flag of its own because character shortcuts test it alone; right Alt may be
  // part of typing the character.
  if (state[KEY_LALT] & INPUT_DOWN) f |= KEY_FLAG_LALT;
  return f;
}

void KeyboardClass::append(const KeyEvent &event) {
  // When 255 events are waiting, the new one is dropped and the older ones are kept. The limit
  // also stops the Byte counter from wrapping to 0.
  if (queueCount >= 255) return;
  // The cast to Byte wraps the index around the 256 slots: start 250 plus count 10 is 260, which
  // becomes slot 4.
  queue[Byte(queueStart + queueCount)] = event;
  ++queueCount;
}

// A push of a key already down is an auto-repeat. It sets INPUT_REPEATED and queues an event
// without KEY_FLAG_FIRST, but leaves the pushed bit and the double-click timing alone.
void KeyboardClass::push(Byte key, Int scan) {
  if (!key) return;
  Byte &s = state[key];
  Bool first = !(s & INPUT_DOWN);
  if (!first) {
    s |= INPUT_REPEATED;
  } else {
    lastPushedKey = key;
    s |= INPUT_DOWN | INPUT_PUSHED;
    Dbl now = Time.appTime();
    // The frame time is added to the 0.25 s because pushes are noticed once per frame. Setting
    // doubleClickKey to -1 after a double makes a third quick push start a new pair instead of
    // counting as another double.
    if (doubleClickKey == key && Flt(now - lastPushTime) <= Flt(Time.step() + 0.25)) {
      s |= INPUT_DOUBLE;
      doubleClickKey = -1;
    } else {
      doubleClickKey = key;
      lastPushTime = now;
    }
    InputDevices.addRecent(INPUT_KEYBOARD, key);
  }
  KeyEvent e;
  e.key = key;
  // The flags are read after the state changed, so the push of a Control key itself already
  // carries KEY_FLAG_CTRL.
  e.flags = Byte(modifierFlags() | (first ? KEY_FLAG_FIRST : 0));
  append(e);
  lastScan = scan;
}

// push() has to come first: it queues the key event and sets lastScan, which lets queueChar()
// merge the character into it. Ctrl+C thus becomes one event with key 'C' and chr 'c', and with
// Shift held chr is 'C'.
void KeyboardClass::systemPush(Byte key, Int scan) {
  push(key, scan);
  if (!Down(state, KEY_LCTRL, KEY_RCTRL) || Down(state, KEY_LALT, KEY_RALT)) return;
  if (key >= 'A' && key <= 'Z')
    queueChar(Down(state, KEY_LSHIFT, KEY_RSHIFT) ? key : UShort(key + ('a' - 'A')), scan);
  else if (key >= '0' && key <= '9')
    queueChar(key, scan);
}

void KeyboardClass::queueChar(UShort chr, Int scan) {
  // Control codes are refused, so Enter, Tab and Backspace arrive as keys and not as characters.
  if (chr < 0x20) return;
  // The character joins the newest event if it comes from the same key and that event has no
  // character yet. A second character from one key press gets its own event with key 0, and so
  // does one whose key event was already taken from the queue.
  if (scan >= 0 && scan == lastScan && queueCount) {
    KeyEvent &last = queue[Byte(queueStart + queueCount - 1)];
    if (!last.chr) {
      last.chr = chr;
      return;
    }
  }
  KeyEvent e;
  e.chr = chr;
  e.flags = Byte(modifierFlags() | KEY_FLAG_FIRST);
  append(e);
  lastScan = scan;
}

void KeyboardClass::release(Byte key) {
  Byte &s = state[key];
  // Ignoring keys that are not down keeps releaseAll() from setting INPUT_RELEASED on all 256
  // keys.
  if (!(s & INPUT_DOWN)) return;
  // With no last pushed key, the caret in update() starts blinking again.
  if (lastPushedKey == key) lastPushedKey = -1;
  s = Byte((s & ~INPUT_DOWN) | INPUT_RELEASED);
}

void KeyboardClass::releaseAll(Bool keep) {
  if (keep) return;
  for (Int k = 0; k < 256; ++k) release(Byte(k));
}

void KeyboardClass::composition(const Char *text, Int cursor, Int selection_length) {
  // Outside text fields there is nothing to show the composition in.
  if (!imeActive) return;
  imeText = text ? text : u"";
  // The cursor is clamped to the text. With 5 characters, cursor 3 and a selected length of 4, the
  // end would be 7 and is cut to 5, giving the selection 3..5. Without a selection both ends are
  // -1.
  imeCursor = cursor < 0 ? 0 : cursor > imeText.length() ? imeText.length() : cursor;
  if (selection_length > 0 && imeText.is()) {
    Int end = imeCursor + selection_length;
    imeSelection[0] = imeCursor;
    imeSelection[1] = end > imeText.length() ? imeText.length() : end;
  } else {
    imeSelection[0] = imeSelection[1] = -1;
  }
}

void KeyboardClass::setIme(Bool on) {
  if (on == imeActive) return;
  imeActive = on;
  if (!on) {
    // An unfinished composition is dropped with the focus, or the next text field would start out
    // showing it.
    imeText.clear();
    imeCursor = 0;
    imeSelection[0] = imeSelection[1] = -1;
  }
}

void KeyboardClass::update() {
  Byte focus = KeyboardGuiServices.focusKind ? KeyboardGuiServices.focusKind() : 0;
  setIme(focus == GUI_TEXT_BOX || focus == GUI_TEXT_LINE);

  // While the last pushed key is held the caret stays visible, so it does not flicker during
  // typing.
  if (lastPushedKey >= 0) {
    caretHidden = false;
    caretTime = 0;
  } else {
    caretTime = Flt(caretTime + Time.step());
    if (caretTime > caretBlink) {
      // The excess carries into the next phase: with a blink of 0.2 s, a time of 0.25 continues at
      // 0.05. After a long frame of 0.4 s or more it restarts at 0, so the caret does not toggle
      // on every following frame to catch up.
      caretTime = caretTime >= 2 * caretBlink ? 0 : caretTime - caretBlink;
      caretHidden = !caretHidden;
    }
  }

  ctrl = Active(state, KEY_LCTRL, KEY_RCTRL);
  shift = Active(state, KEY_LSHIFT, KEY_RSHIFT);
  alt = Active(state, KEY_LALT, KEY_RALT);
  win = Active(state, KEY_LWIN, KEY_RWIN);

  // One event is taken per frame and the previous current is overwritten even if nobody used it.
  // Further events wait in the ring, although their state bits are already visible.
  next();

  // Only left Alt starts the system combinations, and Control or Win held blocks them.
  if ((state[KEY_LALT] & INPUT_DOWN) && !ctrl && !win) {
    if (!(MainApp.flags & CloseDisabled) && bp(KEY_F4) && !shift) {
      MainApp.close();
      eat(KEY_F4);
    }
    if ((MainApp.flags & AltEnterFullScreen) && bp(KEY_ENTER)) {
      if (ScreenServices.toggleFullScreen) ScreenServices.toggleFullScreen(shift);
      else DisplayServices.fullScreenWanted = !DisplayServices.fullScreenWanted;
      // Eating the key keeps a text field or button from also reacting to this Enter in the same
      // frame.
      eat(KEY_ENTER);
    }
  }
}

void KeyboardClass::clear() {
  current = KeyEvent();
  // Forgetting the scan prevents text of a later frame from merging into a key event of this one.
  // The queue itself is kept.
  lastScan = -1;
  for (Byte &s : state) s &= INPUT_KEEP;
}

void KeyboardClass::eat(Byte key) {
  state[key] &= INPUT_KEEP;
  // The test for key 0 protects character-only events, whose key is also 0.
  if (key && current.key == key) current = KeyEvent();
}

void KeyboardClass::eat() {
  // For a character-only event this touches state[0], which push() never sets.
  state[current.key] &= INPUT_KEEP;
  current = KeyEvent();
}

void KeyboardClass::eatNext() {
  eat();
  next();
}

void KeyboardClass::next() {
  if (!queueCount) {
    current = KeyEvent();
    return;
  }
  current = queue[queueStart];
  // queueStart is a Byte, so it wraps from 255 to 0 by itself.
  ++queueStart;
  --queueCount;
}

Bool KeyboardClass::peek(KeyEvent &event) const {
  if (!queueCount) return false;
  event = queue[queueStart];
  return true;
}

KeyboardClass Keyboard;

// Shortcuts.
Bool KeyShortcut::pushed() const {
  const KeyEvent &e = Keyboard.current;
  Bool ctrl = (flags & (CTRL | CTRL2)) != 0, win = (flags & (WIN | WIN2)) != 0;
  // Control and Win must match exactly in both directions: a shortcut on plain S does not fire for
  // Ctrl+S. Either bit of a pair, such as CTRL or CTRL2, asks for the same modifier.
  if (ctrl != ((e.flags & KEY_FLAG_CTRL) != 0) || win != ((e.flags & KEY_FLAG_WIN) != 0)) return false;
  switch (kind) {
    case KEY:
      return e.key && e.key == code && ((flags & SHIFT) != 0) == ((e.flags & KEY_FLAG_SHIFT) != 0) &&
             ((flags & ALT) != 0) == ((e.flags & KEY_FLAG_ALT) != 0) &&
             ((flags & REPEAT) || (e.flags & KEY_FLAG_FIRST));
    case CHARACTER:
      // Shift is not compared, since the character already shows it: 's' and 'S' are different
      // codes.
      return e.chr && e.chr == code && ((flags & ALT) != 0) == ((e.flags & KEY_FLAG_LALT) != 0);
    default: return false;
  }
}

void KeyShortcut::eat() const {
  switch (kind) {
    case CHARACTER:
      if (code && Keyboard.current.chr == code) Keyboard.eat();
      break;
    case KEY:
      // The range check comes before the cast, or a code such as 0x141 would eat key 0x41.
      if (code < 256) Keyboard.eat(Byte(code));
      break;
    default: break;
  }
}

String KeyShortcut::asText() const {
  String s;
  if (kind != KEY && kind != CHARACTER) return s;
  if (flags & (CTRL | CTRL2)) s += "Ctrl+";
  if (flags & (WIN | WIN2)) s += "Win+";
  if (kind == KEY) {
    if (flags & SHIFT) s += "Shift+";
    if (flags & ALT) s += "Alt+";
    if (code < 256)
      if (const Char8 *name = Keyboard.keyName(Byte(code))) s += name;
  } else {
    Char c = Char(code);
    // A character shortcut has no SHIFT test of its own, so the case of the code decides the text:
    // 's' with CTRL reads "Ctrl+S", and 'S' reads "Ctrl+Shift+S".
    if (CharFlags(c) & CHARF_UPPER) s += "Shift+";
    if (flags & ALT) s += "Alt+";
    if (const Char8 *name = CharName(c)) s += name;
    else s += CaseUp(c);
  }
  return s;
}
}  // namespace Ko
