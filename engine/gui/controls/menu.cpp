/*
 * Runs pop-up menus and the menu bar that opens them. A Menu shows its elements through a list
 * whose columns read straight from the MenuElm records, and setData builds it, with its sub-menus,
 * from a MenuNode tree. An update lets the list move its cursor first, then hands input to choose,
 * which opens a sub-menu or pushes the element and reports its path through notify. GUI.menu tells
 * which menu of a tree reacts to input, while the list cursor and keyboardMode decide which
 * sub-menu is visible. Menus ask the bar for a neighbour through keyboardPick, which the bar acts
 * on in its own update.
 */
#include "engine/gui/controls/menu.h"

#include <cstring>

#include "engine/app/application.h"
#include "engine/app/mouse.h"
#include "engine/app/touch.h"
#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/gui/desktop.h"
#include "engine/gui/gui.h"
#include "engine/gui/text_style.h"

namespace Ko {
namespace {
enum : Byte { VK_LEFT = 0x25, VK_RIGHT = 0x27, VK_BROWSER_BACK = 0xA6, VK_APPS = 0x5D };

// The origin is the middle of the screen and y grows upwards, so max.y is a top edge throughout
// the placing code.
Rect Screen() { return Rect(-D.half.x, -D.half.y, D.half.x, D.half.y); }

Bool MouseMovedNow() { return Mouse.delta.x != 0 || Mouse.delta.y != 0; }

// Byte offsets of the element fields the menu's columns show.
struct ElmOffsets {
  Int on, text, kbsc, kbsc2, menu, desc;
  ElmOffsets() {
    // The offsets are measured on a real element, so they follow any change to the layout of
    // MenuElm.
    static const MenuElm probe;
    auto at = [](const void *field) {
      return Int(static_cast<const Byte *>(field) - reinterpret_cast<const Byte *>(&probe));
    };
    on = at(&probe.on);
    text = at(&probe.text);
    kbsc = at(&probe.kbsc);
    kbsc2 = at(&probe.kbsc2);
    menu = at(&probe.menu);
    desc = at(&probe.desc);
  }
};
const ElmOffsets &Offsets() {
  static const ElmOffsets o;
  return o;
}

// The menu bar above a menu, through the owners and parents.
MenuBar *BarOf(GuiObj *o) {
  // Null for a menu that hangs under no bar; callers use that to tell whether Left and Right can
  // switch bar entries.
  for (; o; o = o->parent())
    if (o->kind == GO_MENU_BAR) return static_cast<MenuBar *>(o);
  return nullptr;
}
}  // namespace

// Elements.

MenuElm &MenuElm::operator=(const MenuElm &src) {
  // Assigning an element to itself has to stop here, because the old sub-menu is deleted before
  // the source's sub-menu is read.
  if (this == &src) return *this;
  name = src.name;
  text = src.text;
  on = src.on;
  disabled = src.disabled;
  immediate = src.immediate;
  flags = src.flags;
  user = src.user;
  func = src.func;
  funcUser = src.funcUser;
  desc = src.desc;
  kbsc = src.kbsc;
  kbsc2 = src.kbsc2;
  // The parent is read before the old sub-menu goes, so that the copy takes its place in the tree.
  // If there was no sub-menu this stays null, and the caller has to set the parent, as setData
  // does.
  Menu *owner = menu ? menu->parentMenu() : nullptr;
  delete menu;
  menu = nullptr;
  if (src.menu) {
    const Menu &s = *src.menu;
    menu = new Menu;
    menu->create();
    menu->skin = s.skin;
    menu->list.skin = s.list.skin;
    menu->func(s.func_, s.funcUser);
    menu->enabledMember = s.enabledMember;
    menu->elms = s.elms;
    // Copying the elements runs this operator again for deeper levels. Those targets had no
    // sub-menu to take a parent from, so their copies are linked to the new menu here.
    for (MenuElm &e : menu->elms)
      if (e.menu) e.menu->parent_ = menu;
    menu->list.elmHeight(s.list.elementHeight);
    menu->list.textSize(s.list.textSize_, s.list.textSizeRel);
    Memc<ListColumn> cols;
    for (Int i = 0; i < s.list.columnCount(); ++i) cols.New().assign(s.list.column(i));
    menu->list.setColumns(cols.data(), cols.count(), s.list.columnsHidden);
    // The list is filled again from the copy's own elements, since its rows refer to records and
    // must not refer to those of the source.
    Memc<Bool> shown;
    for (Int i = 0; i < menu->elms.count(); ++i) shown.add(!(menu->elms[i].flags & MENU_HIDDEN));
    menu->list.setData(menu->elms.data(), menu->elms.count(), Int(sizeof(MenuElm)),
                       MemPtr<Bool>(shown.data(), shown.count()));
    menu->list.tooltipMember = s.list.tooltipMember;
    // Comes after the skin, because rect takes the padding around the client area from it.
    menu->rect(s.rect_);
    menu->parent_ = owner;
  }
  return *this;
}

// An element owns its sub-menu, so deleting the element takes the whole branch below it along.
MenuElm::~MenuElm() {
  delete menu;
  menu = nullptr;
}

MenuElm &MenuElm::create(const String &n, void (*f)(), Bool imm) {
  delete menu;
  menu = nullptr;
  on = disabled = flags = 0;
  user = nullptr;
  funcUser = nullptr;
  kbsc = kbsc2 = KeyShortcut();
  // The text is what the list shows and the name is what notify reports. Both start equal, and
  // changing the text later leaves the reported path alone.
  name = text = n;
  func = f;
  immediate = imm;
  return *this;
}

void MenuElm::push() {
  // The state flips before the functions run, so an immediate one already sees the new value.
  if (flags & MENU_CHECKABLE) on = !on;
  if (func) {
    if (immediate) func();
    else GUI.queueCallPlain(func);
  }
  RunControlCall(funcUser, user, immediate);
}

// Returns the new node, so that adding to it in turn builds a sub-menu.
MenuNode &MenuNode::add(const String &name, void (*func)(), Bool immediate) {
  MenuNode &n = children.New();
  n.elm.create(name, func, immediate);
  return n;
}

// Menus.

Menu::Menu() { keyboardChild = &list; }

Menu::~Menu() { Menu::clear(); }

Menu &Menu::clear() {
  skin.clear();
  list.clear();
  elms.clear();
  GuiObj::clear();
  layer = GUI_LAYER_MENU;
  owner = nullptr;
  func_ = nullptr;
  funcUser = nullptr;
  keyboardMode = 0;
  enabledMember = -1;
  client = Rect();
  keyboardChild = &list;
  return *this;
}

Menu &Menu::create() {
  clear();
  kind = GO_MENU;
  visible = 0;
  keyboardChild = &list;
  list.create();
  list.parent_ = this;
  list.cursorMode = 1;
  list.flags |= LIST_WRAP_KEYS;
  list.flags &= ~LIST_TYPE_TO_FIND;
  setRowHeight(0);
  return *this;
}

Bool Menu::load(File &f, const Char *path) {
  create();
  if (!GuiObj::load(f, path)) {
    clear();
    return false;
  }
  kind = GO_MENU;
  layer = GUI_LAYER_MENU;
  // The rectangle is emptied and set again because rect returns at once for an unchanged one,
  // which would leave the client area empty after loading.
  Rect r = rect_;
  rect_ = Rect();
  rect(r);
  return true;
}

// The extra is a share of the skin's row size and widens only the spacing. With a size of 0.04 and
// an extra of 0.5, rows are 0.06 high while the text stays at 0.04. Sub-menus get the same extra
// but apply it to their own skin.
Menu &Menu::setRowHeight(Flt extra) {
  const GuiSkin *s = SkinOf(skin);
  Flt h = s ? s->menu.size1 : 0.043f;
  list.elmHeight((extra + 1) * h);
  list.textSize(h, 0);
  for (MenuElm &e : elms)
    if (e.menu) e.menu->setRowHeight(extra);
  return *this;
}

Menu &Menu::setSkin(const CacheRef<GuiSkin> &s, Bool propagate) {
  skin = s;
  if (propagate) {
    list.setSkin(s);
    for (MenuElm &e : elms)
      if (e.menu) e.menu->setSkin(s, true);
  }
  return *this;
}

Menu &Menu::setData(const MenuNode &node) {
  const ElmOffsets &o = Offsets();
  Int n = node.children.count();
  elms.setNum(n);
  Memc<Bool> shown;
  for (Int i = 0; i < n; ++i) {
    const MenuNode &child = node.children[i];
    MenuElm &e = elms[i];
    // Assignment drops the sub-menu left from an earlier fill and copies the one the node's
    // element carries, if it has one.
    e = child.elm;
    // An element without a name can be neither chosen nor reached by a shortcut.
    if (!e.name.is()) e.disabled = 1;
    shown.add(!(e.flags & MENU_HIDDEN));
    // A ready-made sub-menu on the element wins over the node's children, which are then not used.
    if (child.children.count() && !e.menu) {
      e.menu = new Menu;
      e.menu->create();
      e.menu->parent_ = this;
      // Parent and skin come before the recursive fill, since the fill measures its texts with the
      // skin's style.
      e.menu->setSkin(skin, true);
      e.menu->setData(child);
    } else if (e.menu) {
      e.menu->parent_ = this;
    }
  }

  Flt h = list.cellTextSize(), textW = 0, keyW = 0, key2W = 0;
  Bool checkable = false, subs = false;
  TextStyle ts;
  const TextStyle *style = list.skinPart();
  if (style) {
    ts = *style;
    ts.size = Vec2(h, h);
  }
  for (Int i = 0; i < n; ++i) {
    const MenuElm &e = elms[i];
    // Hidden elements neither widen a column nor make the check, shortcut or sub-menu column
    // appear.
    if (!shown[i]) continue;
    if (style) {
      textW = Max(textW, ts.textWidth(e.text));
      if (e.kbsc.kind) keyW = Max(keyW, ts.textWidth(e.kbsc.asText()));
      if (e.kbsc2.kind) key2W = Max(key2W, ts.textWidth(e.kbsc2.asText()));
    }
    checkable |= (e.flags & MENU_CHECKABLE) != 0;
    subs |= e.menu != nullptr;
  }
  Bool keys = keyW != 0, keys2 = key2W != 0;
  // Widths are the widest text plus a gap in units of the text size h. With h 0.04 and a widest
  // text of 0.2, the name column is 0.24 if shortcuts are shown and 0.22 if not; a widest first
  // shortcut of 0.1 gives its column 0.12.
  ListColumn cols[5] = {
      ListColumn(MEMBER_CHECK, UInt(o.on), 1, 0.05f, u"on"),
      ListColumn(MEMBER_STRING, UInt(o.text), sizeof(String), h * (keys || keys2 ? 1 : 0.5f) + textW, u"name"),
      ListColumn(MEMBER_SHORTCUT, UInt(o.kbsc), 4, 0.5f * h + keyW, u"kbsc"),
      ListColumn(MEMBER_SHORTCUT, UInt(o.kbsc2), 4, (keys ? 1 : 0.5f) * h + key2W, u"kbsc2"),
      ListColumn(MEMBER_CHECK_POINTER, UInt(o.menu), sizeof(void *), 0.05f, u"menu"),
  };
  cols[0].visible = checkable;
  cols[2].visible = keys;
  cols[3].visible = keys2;
  cols[4].visible = subs;
  disabled_ = node.elm.disabled;
  list.setColumns(cols, 5, true);
  list.tooltipMember = o.desc;
  list.setData(elms.data(), n, Int(sizeof(MenuElm)), MemPtr<Bool>(shown.data(), shown.count()));
  return *this;
}

Menu &Menu::setData(const Char *const *texts, Int count, MemPtr<Bool> visibility, Bool keep) {
  // With no elements, choose takes its other branch and reports the text of the row itself. The
  // records are the pointers, hence offset 0 in the column below.
  elms.clear();
  ListColumn col(MEMBER_TEXT_POINTER, 0, sizeof(void *), -3, String());
  list.setColumns(&col, 1, true);
  list.tooltipMember = -1;
  list.setData(texts, count, Int(sizeof(void *)), visibility, keep);
  return *this;
}

Menu &Menu::setColumns(const ListColumn *columns, Int count, Bool hidden) {
  // Custom columns describe the caller's own records, so the elements go and choose works on the
  // list's data.
  elms.clear();
  list.setColumns(columns, count, hidden);
  return *this;
}

// The result holds four widths rather than a place: left in min.x, bottom in min.y, right in
// max.x, top in max.y. A panel padding of 0.01 on every side and an inset of 0.02 give 0.03 each.
Rect Menu::menuPadding(const Rect &r) const {
  const GuiSkin *s = SkinOf(skin);
  Rect p(0, 0, 0, 0);
  if (s)
    if (const Panel *panel = s->menu.panel.get()) p = panel->padding(r);
  Flt inset = s ? s->menu.size0 : 0.01f;
  return Rect(p.min.x + inset, p.min.y + inset, p.max.x + inset, p.max.y + inset);
}

// The reverse of what rect does: a list of 0.3 by 0.2 with a padding of 0.03 on each side gives a
// menu of 0.36 by 0.26.
Menu &Menu::resizeToList() {
  Rect p = menuPadding(rect_);
  size(list.rect_.w() + p.min.x + p.max.x, list.rect_.h() + p.min.y + p.max.y);
  return *this;
}

void Menu::childRectChanged(const Rect *, const Rect *, GuiObj &child) {
  // The menu takes its size from the list, so a list that changes its rectangle on new data
  // resizes the menu as well.
  if (&child == &list) resizeToList();
}

GuiObj &Menu::rect(const Rect &r) {
  if (r.min.x == rect_.min.x && r.min.y == rect_.min.y && r.max.x == rect_.max.x && r.max.y == rect_.max.y)
    return *this;
  Rect p = menuPadding(r);
  Rect c(r.min.x + p.min.x, r.min.y + p.min.y, r.max.x - p.max.x, r.max.y - p.max.y);
  // Padding wider than the menu would turn the client area inside out, so it shrinks to a line in
  // the middle. A width from 0 to 0.04 with 0.03 on each side gives 0.03 and 0.01, and both become
  // 0.02.
  if (c.min.x > c.max.x) c.min.x = c.max.x = (c.min.x + c.max.x) / 2;
  if (c.min.y > c.max.y) c.min.y = c.max.y = (c.min.y + c.max.y) / 2;
  client = c;
  return GuiObj::rect(r);
}

GuiObj &Menu::move(const Vec2 &d) {
  GuiObj::move(d);
  // The client area is kept in the same coordinates as the rectangle and has to shift with it, as
  // row positions are worked out from it.
  client += d;
  return *this;
}

Menu &Menu::moveOnScreen(const Vec2 &delta) {
  Rect s = Screen();
  Vec2 d = delta;
  auto moved = [&] {
    Rect r = rect_;
    r += d;
    return r;
  };
  // Later corrections win, so left beats right and top beats bottom, and a menu too large for the
  // screen shows its first rows. On a screen from -1 to 1, a menu 2.2 high is first lifted to span
  // -1 to 1.2, then lowered to span -1.2 to 1.
  if (Rect r = moved(); r.max.x > s.max.x) d.x -= r.max.x - s.max.x;
  if (Rect r = moved(); r.min.y < s.min.y) d.y += s.min.y - r.min.y;
  if (Rect r = moved(); r.min.x < s.min.x) d.x += s.min.x - r.min.x;
  if (Rect r = moved(); r.max.y > s.max.y) d.y -= r.max.y - s.max.y;
  move(d);
  return *this;
}

// These give the wanted shift only; the menu can end up elsewhere if it would leave the screen.
GuiObj &Menu::moveLeftTopTo(const Vec2 &p) { return moveOnScreen(p - Vec2(rect_.min.x, rect_.max.y)); }
GuiObj &Menu::moveRightTopTo(const Vec2 &p) { return moveOnScreen(p - Vec2(rect_.max.x, rect_.max.y)); }
GuiObj &Menu::moveLeftBottomTo(const Vec2 &p) { return moveOnScreen(p - Vec2(rect_.min.x, rect_.min.y)); }
GuiObj &Menu::moveLeftCenterTo(const Vec2 &p) { return moveOnScreen(p - Vec2(rect_.min.x, rect_.center().y)); }
GuiObj &Menu::moveRightCenterTo(const Vec2 &p) { return moveOnScreen(p - Vec2(rect_.max.x, rect_.center().y)); }
GuiObj &Menu::moveBottomCenterTo(const Vec2 &p) { return moveOnScreen(p - Vec2(rect_.center().x, rect_.min.y)); }
GuiObj &Menu::moveTopCenterTo(const Vec2 &p) { return moveOnScreen(p - Vec2(rect_.center().x, rect_.max.y)); }
GuiObj &Menu::moveCenterTo(const Vec2 &p) { return moveOnScreen(p - rect_.center()); }

Menu &Menu::placeBeside(const Rect &opener, Flt a) {
  // At a = 1 the left edges of client area and opener line up, at -1 the right edges, and values
  // between slide the menu. For an opener 0.2 wide, a menu 0.5 wide and a padding of 0.01, c is
  // -0.29 and l is -0.01, so a = 0 gives -0.15.
  Flt c = opener.w() - rect_.w() + (rect_.max.x - client.max.x);
  Flt l = rect_.min.x - client.min.x;
  Flt x = c + (l - c) * (a + 1) / 2 + opener.min.x;
  Rect s = Screen();
  Flt h = rect_.h();
  // Room is capped at the menu's height, so a menu that fits below opens below, however much room
  // there is above. With a height of 0.4, 0.5 below and 1.0 above, both count as 0.4 and the tie
  // goes below.
  Flt below = Min(h, Max(opener.min.y - s.min.y, 0.0f)), above = Min(h, Max(s.max.y - opener.max.y, 0.0f));
  Flt top = above > below + Eps ? opener.max.y + h : opener.min.y;
  moveLeftTopTo(Vec2(x, top));
  return *this;
}

GuiObj &Menu::show() {
  // Only a menu that was hidden loses its cursor; showing a visible one again keeps the chosen
  // row.
  if (!visible) list.cursor = -1;
  return GuiObj::show();
}

Menu &Menu::rootMenu() {
  Menu *m = this;
  while (Menu *p = m->parentMenu()) m = p;
  return *m;
}

void Menu::closeTree() { rootMenu().deactivate(); }

MenuElm *Menu::elmOfRow(Int v) {
  Int a = list.visToAbs(v);
  // The unsigned comparison turns away -1 as well as indexes past the end. Menus without elements
  // get null for every row.
  return UInt(a) < UInt(elms.count()) ? &elms[a] : nullptr;
}

String Menu::rowName(Int v) const {
  Int c = nameColumn();
  if (c >= list.columnCount()) return String();
  const ListColumn &col = list.column(c);
  return col.member.asText(list.visToData(v), col.precision);
}

void Menu::notify(const String &name) {
  // Walks up and puts the name of each opening element in front. Choosing "Last" in the sub-menu
  // of "Recent" gives "Recent\Last".
  String path = name;
  for (Menu *m = this; Menu *p = m->parentMenu(); m = p) {
    for (const MenuElm &e : p->elms)
      if (e.menu == m) {
        String joined = e.name;
        joined += u'\\';
        joined += path;
        path = joined;
        break;
      }
  }
  // The nearest menu with a function, starting with this one, gets the full path, and those above
  // it are not told.
  for (Menu *m = this; m; m = m->parentMenu())
    if (m->func_) {
      m->func_(path, m->funcUser);
      return;
    }
}

void Menu::notify(const MenuElm &e) { notify(e.name); }

Bool Menu::ownerEnabled() const { return !owner || owner->kbCheck(); }

GuiContext Menu::listContext(const GuiContext &ctx) const {
  GuiContext c;
  c.visible = ctx.visible && visible;
  c.enabled = ctx.enabled && !disabled_ && ownerEnabled();
  // The incoming offset is left out because menus keep screen coordinates. Rows hang down from the
  // top left corner of the client area.
  c.offset = Vec2(client.min.x, client.max.y);
  c.clip = c.client = client;
  return c;
}

GuiObj *Menu::test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&wheel) {
  if (!visible || !ctx.visible) return nullptr;
  GuiContext lc = listContext(ctx);
  // Sub-menus lie beside or over this menu, so they are asked before the point is checked against
  // its own rectangle.
  for (MenuElm &e : elms)
    if (e.menu)
      if (GuiObj *hit = e.menu->test(lc, pos, wheel)) return hit;
  if (!rect_.includes(pos)) return nullptr;
  wheel = this;
  GuiObj *hit = list.test(lc, pos, wheel);
  return hit ? hit : this;
}

void Menu::draw(const GuiContext &ctx) {
  if (!visible || !ctx.visible) return;
  // The panel may reach beyond the parent's client area, so the clip is lifted before drawing it.
  D.clip(nullptr);
  if (const GuiSkin *s = SkinOf(skin)) {
    if (const Panel *panel = s->menu.panel.get()) panel->draw(s->menu.normalColor, rect_);
    else if (s->menu.normalColor.a) rect_.draw(s->menu.normalColor);
  }
  GuiContext lc = listContext(ctx);
  list.draw(lc);
  // Runs backwards so that the first element's sub-menu ends on top, matching test, which asks the
  // first one first.
  for (Int i = elms.count() - 1; i >= 0; --i)
    if (elms[i].menu) elms[i].menu->draw(lc);
}

void Menu::placeSub(Menu &sub, Int row) {
  GuiContext lc;
  lc.offset = Vec2(client.min.x, client.max.y);
  Flt top = lc.offset.y + list.rowTop(row);
  Rect s = Screen();
  Flt w = sub.rect_.w();
  Flt right = s.max.x - client.max.x, left = client.min.x - s.min.x;
  // Goes right if it fits there or if the left has no more room. A width of 0.4 with 0.3 free on
  // the right goes left if 0.6 is free there, but stays right if only 0.2 is.
  Flt x = right >= w - Eps || right >= left - Eps ? client.max.x : client.min.x - w;
  // Vertically kept on screen; horizontally where it was put.
  Flt dy = top - sub.rect_.max.y;
  Rect r = sub.rect_;
  r += Vec2(0, dy);
  // The top edge is corrected after the bottom one, so a sub-menu taller than the screen keeps its
  // first rows in view.
  if (r.min.y < s.min.y) dy += s.min.y - r.min.y;
  r = sub.rect_;
  r += Vec2(0, dy);
  if (r.max.y > s.max.y) dy -= r.max.y - s.max.y;
  sub.move(Vec2(x - sub.rect_.min.x, dy));
}

void Menu::openSub(MenuElm &e, Int row, Bool byRight, Bool byTouch, Bool byKeyboard) {
  Menu &sub = *e.menu;
  Flt top = client.max.y + list.rowTop(row);
  // A click centres the sub-menu on the pointer, a touch moves it halfway from its present place
  // to there, and keys put it at the right edge of this menu. All three are then kept on screen.
  Flt x = Mouse.position.x - sub.rect_.w() / 2;
  if (byTouch) x = (x + sub.rect_.min.x) / 2;
  if (byKeyboard) x = client.max.x;
  sub.moveLeftTopTo(Vec2(x, top));
  sub.activate();
  sub.list.cursor = byTouch || !sub.list.visCount ? -1 : 0;
  // A cursor put there by keys holds until the pointer moves.
  sub.list.keyboardDriven = byKeyboard;
  // Keeps the first row from popping up its own sub-menu at once, since update opens sub-menus
  // only while keyboardMode is 0.
  if (byRight) sub.keyboardMode = 1;
  // Has to be 0, or update would no longer want the sub-menu just opened and would hide it.
  keyboardMode = 0;
}

void Menu::choose(Int row, Bool byRight, Bool byTouch, Bool byKeyboard) {
  if (!elms.count()) {
    if (byRight || UInt(row) >= UInt(list.visCount)) return;
    // The offset of a byte in the caller's record; a row whose byte is 0 cannot be chosen.
    if (enabledMember >= 0)
      if (const void *d = list.visToData(row); !d || !static_cast<const Byte *>(d)[enabledMember]) return;
    notify(rowName(row));
    closeTree();
    return;
  }
  MenuElm *e = elmOfRow(row);
  if (!e || e->disabled) {
    // Right on a row that leads nowhere moves on to the next entry of the bar.
    if (byRight) barPick(1);
    return;
  }
  // An element with both an action and a sub-menu runs the action on a click or Enter, and opens
  // the sub-menu on Right or a touch. Labels and elements without any action open it in every
  // case.
  Bool open = e->menu && ((e->flags & MENU_LABEL) || byRight || (!(e->flags & MENU_CHECKABLE) && !e->func && !e->funcUser) ||
                          byTouch);
  if (open) {
    openSub(*e, row, byRight, byTouch, byKeyboard);
    return;
  }
  if (byRight) {
    barPick(1);
    return;
  }
  if (e->flags & MENU_LABEL) return;
  // Checkable and keep-open elements leave the menus up, so several can be switched one after
  // another.
  Bool stay = (e->flags & (MENU_CHECKABLE | MENU_KEEP_OPEN)) != 0;
  e->push();
  notify(*e);
  if (!stay) closeTree();
}

void Menu::barPick(Int direction) {
  MenuBar *bar = BarOf(this);
  if (!bar || !bar->elms.count()) return;
  Int n = bar->elms.count(), from = bar->lit >= 0 ? bar->lit : bar->open;
  for (Int k = 1; k <= n; ++k) {
    // The second remainder is needed because % keeps the sign: with 3 entries, one step back from
    // 0 is -1, then 2. The starting entry is tried last, and only the wish is stored, for the
    // bar's next update.
    Int i = ((from + direction * k) % n + n) % n;
    MenuBarElm &e = bar->elms[i];
    if (!e.hidden && !e.menu.isDisabled()) {
      bar->keyboardPick = i;
      return;
    }
  }
}

void Menu::edgeScroll() {
  GuiManager &g = GUI;
  Rect s = Screen();
  // Scaled by the time step, so the pace does not depend on how often update runs.
  Flt speed = 14 * list.rowHeight * Flt(Time.step());
  Bool pointer = false;
  Vec2 at;
  for (Int i = Touches.count() - 1; i >= 0; --i) {
    Touch &t = Touches[i];
    if (t.on() && rect_.includes(t.position)) {
      pointer = true;
      at = t.position;
      break;
    }
  }
  if (!pointer && g.mouseObject && isAncestorOf(g.mouseObject)) {
    pointer = true;
    at = Mouse.position;
  }
  // The pointer counts as near the edge within one row plus the menu's top padding.
  Flt reach = list.rowHeight + (rect_.max.y - client.max.y);
  if (pointer) {
    // Only a menu that sticks out past the screen moves, and Min stops it exactly at the edge.
    // With 0.05 outside and a speed of 0.02, it moves 0.02, 0.02 and 0.01.
    if (at.y >= s.max.y - reach && rect_.max.y > s.max.y) move(Vec2(0, -Min(speed, rect_.max.y - s.max.y)));
    else if (at.y <= s.min.y + reach && rect_.min.y < s.min.y) move(Vec2(0, Min(speed, s.min.y - rect_.min.y)));
  } else if (UInt(list.cursor) < UInt(list.visCount)) {
    // With no pointer on the menu, the cursor's row is brought into view instead.
    Flt top = client.max.y + list.rowTop(list.cursor), bottom = top - list.rowHeight;
    if (top > s.max.y) move(Vec2(0, -Min(speed, top - s.max.y)));
    else if (bottom < s.min.y) move(Vec2(0, Min(speed, s.min.y - bottom)));
  }
}

Bool Menu::shortcuts() {
  if (disabled_) return false;
  for (Int i = elms.count() - 1; i >= 0; --i) {
    MenuElm &e = elms[i];
    // A disabled element also blocks the shortcuts of its whole sub-menu. Hidden elements are not
    // skipped and still answer to theirs.
    if (e.disabled) continue;
    const KeyShortcut *hit = e.kbsc.pushed() ? &e.kbsc : e.kbsc2.pushed() ? &e.kbsc2 : nullptr;
    if (hit) {
      // Eating the shortcut and returning at the first hit keep one key press from pushing two
      // elements.
      hit->eat();
      e.push();
      notify(e);
      return true;
    }
    if (e.menu && e.menu->shortcuts()) return true;
  }
  return false;
}

void Menu::update(const GuiContext &ctx) {
  GuiManager &g = GUI;
  GuiContext lc = listContext(ctx);
  if (!ctx.enabled) return;
  if (Mouse.wheel.y != 0 && g.wheelObject == this) {
    Flt dy = -Mouse.wheel.y * list.rowHeight;
    Rect after = client;
    after += Vec2(0, dy);
    // The wheel moves the whole menu by rows, but only if the pointer would still be over the
    // client area afterwards. The list context is then rebuilt, because its offset comes from the
    // client area.
    if (after.includes(Mouse.position)) {
      move(Vec2(0, dy));
      lc = listContext(ctx);
      Mouse.eatWheel();
    }
  }
  list.update(lc);
  const KeyEvent key = Keyboard.current;
  if (visible && (elms.count() || list.visCount)) {
    if (MouseMovedNow()) keyboardMode = 0;
    if (g.menu != this) {
      if (MouseMovedNow() && g.mouseObject && list.isAncestorOf(g.mouseObject)) activate();
      else if (key.key == VK_LEFT && keyboardChild != &list && g.menu == keyboardChild) {
        Int c = list.cursor;
        activate();
        list.cursor = c;
        Keyboard.eat(VK_LEFT);
        keyboardMode = 1;
      }
    } else if (key.is()) {
      keyboardMode = 1;
    }
  }

  if (g.menu == this) {
    edgeScroll();
    Bool right = key.key == VK_RIGHT;
    Bool enter = key.key == KEY_ENTER && (key.flags & KEY_FLAG_FIRST);
    Bool release = Mouse.br(MOUSE_LEFT) && g.mouseObject && isAncestorOf(g.mouseObject);
    Bool touch = false;
    for (Int i = Touches.count() - 1; i >= 0 && !touch; --i)
      touch = Touches[i].rs() && Touches[i].guiObject && isAncestorOf(Touches[i].guiObject);
    if (right || enter || release || touch) {
      // Input is eaten before choose, because a sub-menu opened there is updated further down and
      // would act on the same key or release again.
      if (right || enter) Keyboard.eat(key.key);
      if (release) Mouse.eat(MOUSE_LEFT);
      choose(list.cursor, right, touch, right || enter);
    } else if (key.key == VK_LEFT && BarOf(this)) {
      barPick(-1);
      Keyboard.eat(VK_LEFT);
    } else if ((key.key == KEY_ESCAPE && (key.flags & KEY_FLAG_FIRST)) ||
               (Mouse.bp(MOUSE_MIDDLE) && g.mouseObject && isAncestorOf(g.mouseObject))) {
      Keyboard.eat(KEY_ESCAPE);
      Mouse.eat(MOUSE_MIDDLE);
      closeTree();
    } else if ((key.key == VK_BROWSER_BACK && (key.flags & KEY_FLAG_FIRST)) ||
               (Mouse.bp(MOUSE_RIGHT) && g.mouseObject && isAncestorOf(g.mouseObject))) {
      Keyboard.eat(VK_BROWSER_BACK);
      Mouse.eat(MOUSE_RIGHT);
      if (GuiObj *p = parent()) {
        p->activate();
        if (p->kind == GO_MENU) {
          Menu &m = *static_cast<Menu *>(p);
          // Without a cursor no row wants its sub-menu, so the parent's next update hides the one
          // just left.
          m.list.cursor = m.list.lit = -1;
        }
      }
    }
  }

  if (visible) {
    for (Int i = elms.count() - 1; i >= 0; --i) {
      MenuElm &e = elms[i];
      if (!e.menu || e.disabled) continue;
      Menu &sub = *e.menu;
      Int row = list.absToVis(i);
      if (g.menu == this && MouseMovedNow() && sub.visible && g.mouseObject && sub.isAncestorOf(g.mouseObject))
        sub.activate();
      // While the active menu lies somewhere below this row, the cursor is held on it, so the
      // branch stays open when the pointer leaves this menu.
      if (sub.isAncestorOf(g.menu)) list.cursor = row;
      Bool want = row >= 0 && list.cursor == row && !keyboardMode;
      if (want == Bool(sub.visible)) continue;
      if (want) {
        // Placed before it is shown, since this menu may have moved or scrolled since the last
        // time.
        placeSub(sub, row);
        sub.show();
      } else {
        sub.hide();
      }
    }
  }

  // Shortcuts work while the menu is closed too. Only the root looks for them, as shortcuts goes
  // down the tree itself, and a key already eaten above does not count. A menu belonging to a
  // window answers only while that window has the keyboard.
  if (key.is() && Keyboard.current.is() && !parentMenu()) {
    GuiObj *base = owner ? owner : parent_;
    GuiObj *window = base ? base->firstAncestorOfKind(GO_WINDOW) : nullptr;
    if (!window || window == g.keyboardWindow) shortcuts();
  }
  for (MenuElm &e : elms)
    if (e.menu) e.menu->update(lc);
}

// The menu bar.

MenuBar::~MenuBar() { MenuBar::clear(); }

MenuBar &MenuBar::clear() {
  elms.clear();
  GuiObj::clear();
  skin.clear();
  lit = keyboardPick = open = -1;
  altArmed = 0;
  return *this;
}

Bool MenuBar::load(File &f, const Char *path) {
  clear();
  if (!GuiObj::load(f, path)) {
    clear();
    return false;
  }
  kind = GO_MENU_BAR;
  return true;
}

MenuBar &MenuBar::create(const MenuNode &node) {
  clear();
  kind = GO_MENU_BAR;
  visible = 1;
  for (Int c = 0; c < node.children.count(); ++c) {
    const MenuNode &child = node.children[c];
    MenuBarElm &e = elms.New();
    e.name = child.elm.name;
    e.text = child.elm.text;
    e.hidden = (child.elm.flags & MENU_HIDDEN) != 0;
    e.menu.create();
    e.menu.setSkin(skin, true);
    e.menu.setData(child);
    // The menu hangs under the desktop, so it is not confined to the bar's rectangle; owner is the
    // link back to the bar, which also disables the list along with it.
    e.menu.owner = this;
    if (GUI.desktop) GUI.desktop->add(e.menu);
  }
  layout();
  return *this;
}

MenuBar &MenuBar::layout() {
  const GuiSkin *s = SkinOf(skin);
  if (!s) return *this;
  const TextStyle *style = s->menubar.textStyle.get();
  Flt h = rect_.h(), x = 0;
  TextStyle ts;
  if (style) {
    ts = *style;
    ts.size = Vec2(h * s->menubar.factor0, h * s->menubar.factor0);
  }
  for (Int i = 0; i < elms.count(); ++i) {
    MenuBarElm &e = elms[i];
    e.x = x;
    // With a height of 0.05, factors of 0.8 and 0.6 and a text 0.1 wide at size 0.04, the cell is
    // 0.13 wide and the next one starts at 0.13. Hidden entries take no room.
    e.width = (style ? ts.textWidth(e.text) : 0) + h * s->menubar.factor1;
    if (!e.hidden) x += e.width;
  }
  return *this;
}

GuiObj &MenuBar::rect(const Rect &r) {
  GuiObj::rect(r);
  // Text size and cell widths follow the bar's height, so they are measured again.
  layout();
  return *this;
}

void MenuBar::parentClientRectChanged(const Rect *, const Rect &c) {
  const GuiSkin *s = SkinOf(skin);
  Flt h = s ? s->menubar.barHeight : 0.055f;
  // The bar spans the full width at the top of the parent's client area.
  rect(Rect(c.min.x, c.max.y - h, c.max.x, c.max.y));
}

GuiObj *MenuBar::selectedMenu() const {
  return UInt(open) < UInt(elms.count()) ? const_cast<Menu *>(&elms[open].menu) : nullptr;
}

Int MenuBar::entryAt(const Vec2 &p) const {
  Rect r = const_cast<MenuBar *>(this)->screenRect();
  if (p.y < r.min.y || p.y > r.max.y) return -1;
  // Cells include both edges, and running backwards gives a shared edge to the later entry. Hidden
  // and disabled entries are never hit.
  for (Int i = elms.count() - 1; i >= 0; --i) {
    const MenuBarElm &e = elms[i];
    if (e.hidden || e.menu.isDisabled()) continue;
    if (p.x >= r.min.x + e.x && p.x <= r.min.x + e.x + e.width) return i;
  }
  return -1;
}

MenuBar &MenuBar::openEntry(Int i) {
  if (UInt(i) >= UInt(elms.count())) return *this;
  MenuBarElm &e = elms[i];
  Rect r = screenRect();
  e.menu.placeBeside(Rect(r.min.x + e.x, r.min.y, r.min.x + e.x + e.width, r.max.y), 1);
  e.menu.activate();
  return *this;
}

void MenuBar::update(const GuiContext &ctx) {
  GuiManager &g = GUI;
  if (disabled_ || !ctx.enabled) return;
  GuiObj *window = firstAncestorOfKind(GO_WINDOW);
  Bool ours = window ? g.keyboardWindow == window : true;
  const KeyEvent key = Keyboard.current;
  // Alt acts on release, and only if nothing else happened in between: pressing it arms the bar,
  // and another key, a mouse button or the loss of the application's focus disarms it. Alt+F4
  // therefore opens no menu.
  if (visible && ours && (Keyboard.bp(KEY_LALT) || Keyboard.bp(VK_APPS))) altArmed = 1;
  if (altArmed && !key.chr &&
      (!key.key || key.key == 0x12 || key.key == VK_APPS || key.key == KEY_LALT || key.key == KEY_RALT)) {
    Byte buttons = Mouse.buttons[MOUSE_LEFT] | Mouse.buttons[MOUSE_RIGHT] | Mouse.buttons[MOUSE_MIDDLE];
    Bool clean = !Keyboard.ctrl && !Keyboard.shift && !Keyboard.win && !Keyboard.b(0xAA) && !buttons && MainApp.active;
    if (clean && (Keyboard.br(KEY_LALT) || Keyboard.br(VK_APPS))) {
      altArmed = 0;
      Bool menuOpen = open >= 0;
      if (!menuOpen) {
        for (Int i = 0; i < elms.count(); ++i)
          if (!elms[i].hidden) {
            keyboardPick = i;
            break;
          }
      } else {
        activate();
      }
    } else if (!clean) {
      altArmed = 0;
    }
  } else if (altArmed) {
    altArmed = 0;
  }

  Bool fromKeys = keyboardPick >= 0;
  if (fromKeys) {
    lit = keyboardPick;
  } else if (g.mouseObject == this) {
    Int at = -1;
    // With a menu open, a resting pointer is ignored, so it does not take back an entry picked
    // with the keys.
    if (MouseMovedNow() || open < 0) at = entryAt(Mouse.position);
    lit = at >= 0 ? at : open;
  } else {
    lit = open;
  }
  // The first menu needs a click or a key; once one is open, moving onto another entry is enough
  // to switch.
  if (lit >= 0 && lit != open && (Mouse.bp(MOUSE_LEFT) || open >= 0 || fromKeys)) {
    Menu &m = elms[lit].menu;
    Bool pushed = Mouse.bp(MOUSE_LEFT);
    if (pushed) Mouse.eat(MOUSE_LEFT);
    openEntry(lit);
    // Opened by keys or by sliding over, the menu starts on its first row; after a click no row is
    // marked.
    m.list.cursor = pushed || !m.list.visCount ? -1 : 0;
    m.list.keyboardDriven = fromKeys;
  }
  for (Int i = Touches.count() - 1; i >= 0; --i) {
    Touch &t = Touches[i];
    Int at = entryAt(t.position);
    if (at < 0) continue;
    if (t.pd() && at == open) activate();
    else if (t.pd() || open >= 0) {
      openEntry(at);
      elms[at].menu.list.cursor = -1;
    }
    break;
  }
  // The pick is used up, and the open entry is read back from the active menu, because menus close
  // or hand over without telling the bar. A pick made by a menu after this point waits for the
  // next update.
  keyboardPick = open = -1;
  for (Int i = 0; i < elms.count(); ++i)
    if (elms[i].menu.isAncestorOf(g.menu)) open = i;
}

void MenuBar::draw(const GuiContext &ctx) {
  if (!visible || !ctx.visible) return;
  const GuiSkin *s = SkinOf(skin);
  if (!s) return;
  const GuiSkin::MenuBar &look = s->menubar;
  Rect r = rect_;
  r += ctx.offset;
  D.clip(&ctx.clip);
  if (const PanelImage *p = look.background.get()) p->draw(look.color, Color(), r);
  else if (look.color.a) r.draw(look.color);
  const TextStyle *style = look.textStyle.get();
  TextStyle ts;
  if (style) {
    ts = *style;
    // The same size as in layout, so the texts fit the cells measured there.
    ts.size = Vec2(r.h() * look.factor0, r.h() * look.factor0);
    ts.align = Vec2(0, 0);
  }
  for (Int i = 0; i < elms.count(); ++i) {
    const MenuBarElm &e = elms[i];
    if (e.hidden) continue;
    Rect cell(r.min.x + e.x, r.min.y, r.min.x + e.x + e.width, r.max.y);
    if (i == lit) {
      if (const PanelImage *p = look.highlight.get()) p->draw(look.highlightColor, Color(), cell);
      else if (look.highlightColor.a) cell.draw(look.highlightColor);
    }
    if (style) ts.drawLine(cell.center().x, cell.center().y, e.text());
  }
}
}  // namespace Ko
