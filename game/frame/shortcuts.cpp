/*
 * Keeps the table of named shortcuts, runs the actions of those pressed and records a new key for
 * one being changed. reset() fills the table with the defaults. After that update() either waits
 * for a key, as long as waiting holds a shortcut's name, or compares the keyboard with the
 * entries.
 */
#include "game/base/shortcuts.h"

#include "engine/app/keyboard.h"
#include "game/base/lang_texts.h"
#include "game/gui/game_gui.h"

using namespace Ko;

namespace {
// The modifier keys themselves never become a shortcut's key.
Bool Accepted(Int key) {
  switch (key) {
    case 0:
    case 16:
    case 17:
    case KEY_LWIN:
    case KEY_RWIN: return false;
    default: return key < KEY_LSHIFT || key > KEY_RALT;
  }
}
}  // namespace

Int heldModifiers() {
  Int m = 0;
  if (Keyboard.shift) m |= SHORTCUT_SHIFT;
  if (Keyboard.ctrl) m |= SHORTCUT_CTRL;
  if (Keyboard.win) m |= SHORTCUT_WIN;
  if (Keyboard.alt) m |= SHORTCUT_ALT;
  return m;
}

void Shortcuts::reset() {
  static const struct {
    const Char *name;
    Int key, modifiers;
    void (*action)();
  } defaults[] = {
      {u"cookbook", 'C', SHORTCUT_CTRL, openServiceMenu},
      {u"resources", 'R', SHORTCUT_CTRL, GUI_Warehouse::openFresh},
      {u"map", 'M', SHORTCUT_CTRL, [] { toggleSideMenuMode(2); }},
      {u"build", 'B', SHORTCUT_CTRL, [] { toggleSideMenuMode(4); }},
      {u"play", 'P', SHORTCUT_CTRL, sideMenuBackToPlay},
      {u"decorate", 'D', SHORTCUT_CTRL, [] { toggleSideMenuMode(3); }},
      {u"orders", 'O', SHORTCUT_ALT, toggleOrdersWindow},
      {u"levelUp", 33, 0, GUI_Hud::storeyUp},
      {u"levelDown", 34, 0, GUI_Hud::storeyDown},
  };
  map.clear();
  for (const auto &d : defaults) {
    Shortcut &s = *map(String(d.name));
    s.name = d.name;
    s.key = d.key;
    s.modifiers = d.modifiers;
    s.action = d.action;
  }
}

void Shortcuts::update() {
  // While a name is waiting no action runs, not even that of the key just pressed, and blocked is
  // not looked at. If several accepted keys go down at once, the lowest code wins. The entry's
  // action is left as it is.
  if (waiting.is()) {
    for (Int key = 1; key < 256; ++key) {
      if (!Keyboard.bp(Byte(key)) || !Accepted(key)) continue;
      Shortcut &s = *map(waiting);
      s.name = waiting;
      s.key = key;
      s.modifiers = heldModifiers();
      waiting.clear();
      // The options window lists the new key.
      if (gameWindow(GameWindowId::GUI_Options).created) guiOptions.fillShortcuts();
      return;
    }
    return;
  }
  if (blocked || !Keyboard.current.is()) return;
  Int held = heldModifiers();
  for (Int i = map.count() - 1; i >= 0; --i) {
    if (i >= map.count()) continue;  // an action changed the table
    const Shortcut &s = map[i];
    // The modifiers must match exactly: with Ctrl and Shift held, a shortcut for Ctrl + C does not
    // run, and one with modifiers 0 needs all four released.
    if (s.disabled || !Keyboard.bp(Byte(s.key)) || s.modifiers != held) continue;
    if (s.action) s.action();
  }
}

Bool Shortcuts::describe(Shortcut *shortcut, String &title) const {
  // A null shortcut leaves title untouched. Otherwise the title goes to the caller, while the key
  // text is stored in the shortcut itself.
  if (!shortcut) return false;
  title = langTexts.get(String(u"shortcut.") + shortcut->name, true);
  String text;
  if (shortcut->modifiers & SHORTCUT_CTRL) text += u"Ctrl + ";
  if (shortcut->modifiers & SHORTCUT_SHIFT) text += u"Shift + ";
  if (shortcut->modifiers & SHORTCUT_ALT) text += u"Alt + ";
  if (shortcut->modifiers & SHORTCUT_WIN) text += u"Win + ";
  if (const Char8 *name = Keyboard.keyName(Byte(shortcut->key))) text += String(name);
  shortcut->keyText = text;
  return true;
}

void Shortcuts::del() {
  map.freeAll();
  waiting.free();
  blocked = 0;
}
