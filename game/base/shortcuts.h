#pragma once
// The rebindable keyboard shortcuts of the main game screens: a table by name, back to its
// defaults whenever a game starts, run every frame, rebound from the options window. A shortcut
// fires when its key is pushed while exactly its modifier keys are held.
#include "engine/core/map.h"
#include "engine/core/string.h"
#include "engine/core/types.h"

// Bits of Shortcut::modifiers.
enum SHORTCUT_MODIFIER : Ko::Int {
  SHORTCUT_SHIFT = 2,
  SHORTCUT_CTRL = 4,
  SHORTCUT_WIN = 8,
  SHORTCUT_ALT = 16,
};

struct Shortcut {
  Ko::String name;
  Ko::String keyText;  // filled when listed
  Ko::Int key = 0;     // virtual-key code
  Ko::Int modifiers = 0;
  Ko::Int disabled = 0;  // non-zero: never fires
  void (*action)() = nullptr;
};

class Shortcuts {
 public:
  Ko::Map<Ko::String, Shortcut> map;  // by name, letter case ignored
  Ko::Byte blocked = 0;               // while set no shortcut fires
  Ko::String waiting;                 // the shortcut the next accepted key rebinds

  // The default table.
  void reset();
  // Once a frame: a rebinding waiting for its key, else every shortcut whose key was pushed
  // with exactly its modifiers, from the last name to the first.
  void update();
  // The options window's line: the title from "shortcut." and the name, and keyText from the
  // modifiers' words and the key's name. False for no shortcut.
  Ko::Bool describe(Shortcut *shortcut, Ko::String &title) const;
  void del();
};
inline Shortcuts shortcuts;

// The modifier bits held now.
Ko::Int heldModifiers();
