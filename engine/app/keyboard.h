#pragma once
// The keyboard: per-key state bytes with per-frame events, the queue of key and character
// events read one per frame, key names, the text composition of text fields, caret blinking,
// and the system combinations Alt+F4 and Alt+Enter. Keys are Windows virtual-key numbers.
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"

namespace Ko {
// Bits of the key, button and touch state bytes.
enum INPUT_STATE : Byte {
  INPUT_DOWN = 0x01,
  INPUT_PUSHED = 0x02,
  INPUT_RELEASED = 0x04,
  INPUT_DOUBLE = 0x08,
  INPUT_TAPPED = 0x10,
  INPUT_REPEATED = 0x20,
  INPUT_KEEP = 0xC1,  // what the end-of-frame clear keeps
};

// Virtual keys the engine itself names.
enum KEY : Byte {
  KEY_BACK = 0x08,
  KEY_TAB = 0x09,
  KEY_ENTER = 0x0D,
  KEY_ESCAPE = 0x1B,
  KEY_SPACE = 0x20,
  KEY_F4 = 0x73,
  KEY_LWIN = 0x5B,
  KEY_RWIN = 0x5C,
  KEY_LSHIFT = 0xA0,
  KEY_RSHIFT = 0xA1,
  KEY_LCTRL = 0xA2,
  KEY_RCTRL = 0xA3,
  KEY_LALT = 0xA4,
  KEY_RALT = 0xA5,
};

// Flags of a key event.
enum KEY_FLAG : Byte {
  KEY_FLAG_CTRL = 0x01,
  KEY_FLAG_SHIFT = 0x02,
  KEY_FLAG_ALT = 0x04,
  KEY_FLAG_WIN = 0x08,
  KEY_FLAG_LALT = 0x10,
  KEY_FLAG_FIRST = 0x20,  // a first push, not an auto-repeat
};

// One queued event: a key, a character, or a key with the character it typed.
struct KeyEvent {
  UShort chr = 0;  // 0: a key without character
  Byte key = 0;    // 0: a character without key
  Byte flags = 0;

  Bool is() const { return chr || key; }
  Bool operator==(const KeyEvent &o) const { return chr == o.chr && key == o.key && flags == o.flags; }
};

// GUI object kinds that take typed text (the composition is on while one has the focus).
enum : Byte { GUI_TEXT_BOX = 16, GUI_TEXT_LINE = 17 };

// What the keyboard needs of the GUI; null until the GUI registers.
struct KeyboardGuiLink {
  // Kind of the object with the keyboard focus; 0 for none.
  Byte (*focusKind)() = nullptr;
};
inline KeyboardGuiLink KeyboardGuiServices;

class KeyboardClass {
 public:
  KeyboardClass();

  KeyEvent current;  // the event taken for this frame
  Bool ctrl = false, shift = false, alt = false, win = false;  // a key of the pair is down or pushed
  Bool caretHidden = false;  // text fields draw no caret while set
  Bool imeActive = true;
  Bool candidatesHidden = false;
  Bool noSystemHotKeys = false;
  Byte state[256] = {};
  Byte queueStart = 0, queueCount = 0;
  Byte keyChar[256] = {};  // the plain character of each key
  KeyEvent queue[256];     // ring, at most 255 held
  Byte usLayoutMap[256] = {};  // the key the layout puts where a US keyboard has this one
  Int lastPushedKey = -1, doubleClickKey = -1, imeCursor = 0, lastScan = -1;
  Flt caretTime = 0, caretBlink = 0.2f;
  Dbl lastPushTime = 0;
  Int imeSelection[2] = {-1, -1};
  String imeText;
  Memc<String> candidates, candidatesStash;
  const Char8 *keyNames[256] = {};

  void create();
  void del();
  void readLayout();

  // The feeds of the message procedure; scan identifies the physical key (-1 none).
  void push(Byte key, Int scan);
  void release(Byte key);
  void queueChar(UShort chr, Int scan);
  // A push as the window system reports it: also queues the character that a letter or digit
  // types with Control held (the system types none then).
  void systemPush(Byte key, Int scan);
  // The composition of a text field: text, cursor, and the selected length after the cursor.
  void composition(const Char *text, Int cursor, Int selection_length);
  // keep false: every held key is released (the window lost the focus).
  void releaseAll(Bool keep);

  void update();  // start of frame
  void clear();   // end of frame

  Bool b(Byte key) const { return state[key] & INPUT_DOWN; }
  Bool bp(Byte key) const { return state[key] & INPUT_PUSHED; }
  Bool br(Byte key) const { return state[key] & INPUT_RELEASED; }
  Bool bd(Byte key) const { return state[key] & INPUT_DOUBLE; }
  Bool rep(Byte key) const { return state[key] & INPUT_REPEATED; }

  void eat(Byte key);
  void eat();
  void eatNext();
  void next();
  // The next queued event; false when none.
  Bool peek(KeyEvent &event) const;

  void setIme(Bool on);
  const Char8 *keyName(Byte key) const { return keyNames[key]; }

 private:
  Byte modifierFlags() const;
  void append(const KeyEvent &event);
};
extern KeyboardClass Keyboard;
// Fills the message procedure's key, text, composition and layout hooks with the keyboard's
// feeds (done before the program starts; again after something replaced the hooks).
void RegisterKeyboardFeeds();

// A keyboard shortcut of a menu or an option text.
struct KeyShortcut {
  enum FLAG : Byte {
    CTRL = 0x01,
    SHIFT = 0x02,
    ALT = 0x04,
    WIN = 0x08,
    CTRL2 = 0x10,
    WIN2 = 0x20,
    REPEAT = 0x40,
  };
  enum KIND : Byte { NONE = 0, CHARACTER = 1, KEY = 2 };
  Byte flags = 0;
  Byte kind = NONE;
  UShort code = 0;

  Bool pushed() const;
  void eat() const;
  String asText() const;
};
}  // namespace Ko
