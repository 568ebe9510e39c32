/*
 * Runs a drop-down selector made of a toggle button and a menu. setup gives both of them callbacks
 * that carry this object's address: ToggleMenu opens or hides the menu to match the button's
 * state, and MenuChosen turns the picked path into an index and a text. The selection is kept as
 * an absolute element index, -1 for none, while stepping and name lookups use visible positions,
 * so the two are converted through menu.list. Menu picks, set and step report a change through
 * call.
 */
#include <cstring>

#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/app/touch.h"
#include "engine/gui/controls/menu.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/desktop.h"
#include "engine/gui/gui.h"
#include "engine/io/file.h"

namespace Ko {
namespace {
enum : Byte { VK_UP = 0x26, VK_DOWN = 0x28 };

// The path's first component (up to the first slash) and its last one.
void PathEnds(const String &path, String &first, String &last) {
  // "File/Recent/a.txt" gives "File" and "a.txt"; without a slash both are the whole path, and a
  // trailing slash leaves last empty.
  const Char *p = path();
  Int n = path.length(), cut = n, from = 0;
  for (Int i = 0; i < n; ++i)
    if (p[i] == u'\\' || p[i] == u'/') {
      if (cut == n) cut = i;
      from = i + 1;
    }
  first = String();
  last = String();
  for (Int i = 0; i < cut; ++i) first += p[i];
  for (Int i = from; i < n; ++i) last += p[i];
}
}  // namespace

ComboBox::~ComboBox() { ComboBox::clear(); }

ComboBox &ComboBox::clear() {
  menu.clear();
  Button::clear();
  comboFlags = COMBO_WHEEL;
  menuAlign = 1;
  comboImmediate = 0;
  selected = -1;
  comboUser = nullptr;
  comboFunc = nullptr;
  return *this;
}

ComboBox &ComboBox::create() {
  clear();
  Button::create(String());
  setup();
  mode = BUTTON_TOGGLE;
  textAlign = 1;
  return *this;
}

ComboBox &ComboBox::setup() {
  kind = GO_COMBOBOX;
  style = BUTTON_STYLE_COMBOBOX;
  Button::func(ToggleMenu, this, false);
  menu.create();
  menu.func(MenuChosen, this);
  menu.setSkin(skin, true);
  menu.owner = this;
  if (GUI.desktop) GUI.desktop->add(menu);
  return *this;
}

ComboBox &ComboBox::func(GuiCallback f, void *user, Bool imm) {
  comboFunc = f;
  comboUser = user;
  comboImmediate = imm;
  return *this;
}

void ComboBox::call() { RunControlCall(comboFunc, comboUser, comboImmediate); }

void ComboBox::ToggleMenu(void *user) {
  ComboBox &c = *static_cast<ComboBox *>(user);
  if (!c.on) {
    c.menu.hide();
    return;
  }
  Bool touch = false;
  for (Int i = Touches.count() - 1; i >= 0 && !touch; --i) touch = Touches[i].pd() && Touches[i].guiObject == &c;
  c.menu.setRowHeight(touch ? 1.0f : 0.0f);
  c.menu.list.cursor = -1;
  c.menu.placeBeside(c.screenRect(), c.menuAlign);
  c.menu.activate();
}

void ComboBox::MenuChosen(const String &path, void *user) {
  ComboBox &c = *static_cast<ComboBox *>(user);
  String first, last;
  PathEnds(path, first, last);
  Int index = -1;
  // Only the top-level row is looked up, so "Size/Large" selects the row "Size" and shows "Large".
  // Searching from the end lets the last of equal names win; no match leaves -1.
  for (Int v = c.menu.list.visCount - 1; v >= 0; --v)
    if (Equal(c.menu.rowName(v), first, false)) {
      index = c.menu.list.visToAbs(v);
      break;
    }
  // Two entries of one submenu share an index, so the text has to be compared as well.
  if (index != c.selected || !Equal(c.text, last, true)) {
    c.selected = index;
    if (!(c.comboFlags & COMBO_KEEP_TEXT)) c.text = last;
    c.call();
  }
}

void ComboBox::refreshText() {
  if (comboFlags & COMBO_KEEP_TEXT) return;
  Int v = menu.list.absToVis(selected);
  text = v >= 0 ? menu.rowName(v) : String();
}

ComboBox &ComboBox::set(Int index, Byte setMode) {
  // The clamp cuts only the upper end: with 3 elements index 5 becomes 2. A negative index or a
  // filtered-out element ends as -1 below.
  if (comboFlags & COMBO_CLAMP) index = Min(index, menu.list.absCount - 1);
  if (menu.list.absToVis(index) < 0) index = -1;
  if (index != selected) {
    selected = index;
    refreshText();
    if (setMode != QUIET) call();
  } else {
    refreshText();
  }
  return *this;
}

Bool ComboBox::selectable(Int pos) const {
  Int a = menu.list.visToAbs(pos);
  // Elements past menu.elms have no flags to check, so only enabledMember can rule them out.
  if (a >= menu.elms.count()) {
    if (menu.enabledMember < 0) return true;
  } else {
    const MenuElm &e = menu.elms[a];
    if (e.disabled || (e.flags & MENU_LABEL) || e.menu) return false;
  }
  if (menu.enabledMember >= 0) {
    const void *d = menu.list.visToData(pos);
    return d && static_cast<const Byte *>(d)[menu.enabledMember];
  }
  return true;
}

ComboBox &ComboBox::step(Int n) {
  Int d = n > 0 ? 1 : n < 0 ? -1 : 0;
  if (!d) return *this;
  Int left = n * d;
  // Rows that can't be selected are passed without being counted: from row 1 with row 2 disabled,
  // step(2) lands on row 4. If the rows run out first, the selection stays. The unsigned compare
  // ends the loop at both ends.
  for (Int pos = menu.list.absToVis(selected) + d; UInt(pos) < UInt(menu.list.visCount); pos += d)
    if (selectable(pos) && --left == 0) {
      set(menu.list.visToAbs(pos), SET_DEFAULT);
      break;
    }
  return *this;
}

GuiObj &ComboBox::rect(const Rect &r) {
  if (r.min.x == rect_.min.x && r.min.y == rect_.min.y && r.max.x == rect_.max.x && r.max.y == rect_.max.y)
    return *this;
  GuiObj::rect(r);
  // The list's columns may take their width from this box through _List::parentWidth, so a new
  // rectangle means a new layout.
  menu.list.layout();
  return *this;
}

GuiObj *ComboBox::test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&wheel) {
  GuiObj *hit = Button::test(ctx, pos, wheel);
  if (hit && (comboFlags & COMBO_WHEEL) && (!wheel || wheel->kind != GO_SLIDEBAR)) wheel = this;
  return hit;
}

void ComboBox::update(const GuiContext &ctx) {
  GuiContext own;
  own.copy(ctx, visible, !disabled_);
  if (!own.enabled) return;
  // Taken before Button::update, so a button switched on in this very update is not released below
  // before its menu has opened.
  Bool wasOn = on;
  Button::update(ctx);
  if (!own.visible) return;
  GuiManager &g = GUI;
  const KeyEvent key = Keyboard.current;
  if (g.keyboard == this) {
    if (key.key == VK_UP) step(-1);
    else if (key.key == VK_DOWN) step(1);
  }
  if (g.wheelObject == this && Mouse.wheel.y != 0) step(-Int(Mouse.wheel.y));
  if (wasOn && !menu.isAncestorOf(g.menu)) Button::set(false, QUIET);
  if (g.keyboard == this && key.key == KEY_ENTER && (key.flags & KEY_FLAG_FIRST)) {
    Keyboard.eat(KEY_ENTER);
    Button::set(!on, SET_DEFAULT);
  }
}

Bool ComboBox::save(File &f) const {
  if (!Button::save(f)) return false;
  f.putUInt(0);
  f.put(&comboFlags, 1);
  f.put(&selected, 4);
  f.put(&menuAlign, 4);
  return f.ok;
}

Bool ComboBox::load(File &f, const Char *path) {
  clear();
  Long start = f.pos();
  UInt header = 0;
  f.getUInt(header);
  if (!f.ok || !f.pos(start)) {
    clear();
    return false;
  }
  Byte flags = COMBO_WHEEL, focus = 1;
  Int sel = -1;
  Flt align = 1;
  Bool ok;
  // The first number was only peeked at. Above 2 it selects the layout that save writes, button
  // first; otherwise the older layout is read, where the button comes last.
  if (header > 2) {
    ok = loadButton(f, path);
    UInt version = 1;
    if (ok) f.getUInt(version);
    ok = ok && f.ok && version == 0 && f.get(&flags, 1) && f.get(&sel, 4) && f.get(&align, 4);
    focus = focusable_;
  } else {
    ok = GuiObj::load(f, path);
    UInt version = 2;
    if (ok) f.getUInt(version);
    ok = ok && f.ok && version <= 1 && f.get(&focus, 1) && f.get(&flags, 1);
    if (ok && version == 0) {
      ok = SkipBytes(f, 4) && f.get(&sel, 4);
      // Version 0 records hold a text line here; it is read only to move the file on to the
      // button.
      TextLine dropped;
      ok = ok && dropped.load(f, path);
    } else if (ok) {
      ok = f.get(&sel, 4);
    }
    ok = ok && loadButton(f, path);
  }
  if (!ok || !f.ok) {
    clear();
    return false;
  }
  focusable_ = focus;
  comboFlags = flags;
  selected = sel;
  menuAlign = align;
  setup();
  return true;
}
}  // namespace Ko
