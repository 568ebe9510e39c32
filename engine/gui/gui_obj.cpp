/*
 * The tree mechanics that controls share: sorted child lists, keyboard focus, and the step from
 * parent-relative to screen coordinates. Focus is kept twice: a holder's child list remembers its
 * keyboardChild, and the manager points to the end of that chain. activate rebuilds both, and
 * deactivate takes an object out of them before it is hidden or destroyed. Lists draw from first
 * to last and are hit-tested backwards, so the last child is in front. A changed rectangle is
 * reported down through parentClientRectChanged and up through childRectChanged. The y axis points
 * up, so an object's top is max.y.
 */
#include "engine/gui/gui_obj.h"

#include "engine/app/keyboard.h"
#include "engine/app/touch.h"
#include "engine/core/timer.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_objs.h"
#include "engine/io/file.h"
#include "engine/math/scalar.h"

namespace Ko {
namespace {
// Touching edges count as overlap.
Bool Overlap(const Rect &a, const Rect &b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

// Other kinds may have children but remember no focus; the searches for a holder pass over them.
Bool HoldsKeyboard(Byte kind) {
  switch (kind) {
    case GO_MENU: case GO_DESKTOP: case GO_LIST: case GO_REGION: case GO_WINDOW: case GO_TAB: return true;
  }
  return false;
}

// The nearest object strictly above obj that holds a keyboard pointer.
GuiObj *KeyboardHolderAbove(const GuiObj &obj) {
  for (GuiObj *p = obj.parent(); p; p = p->parent())
    if (p->keyboardPointer()) return p;
  return nullptr;
}

// obj, or the first object above it that takes the keyboard; null at the root.
GuiObj *FocusableFrom(GuiObj *obj) {
  while (obj && !obj->canTakeKeyboard()) obj = obj->parent();
  return obj;
}

// A tab whose own keyboard child keeps the focus inside it.
Bool TabWithKeyboard(GuiObj &obj) {
  // setKeyboardPath keeps such a tab on the path even when the tab itself cannot take the
  // keyboard.
  if (obj.kind != GO_TAB) return false;
  GuiObj **kb = obj.keyboardPointer();
  return kb && *kb;
}

// False as well for a tab outside a tabs object and when nothing is selected.
Bool SelectedTab(const GuiObj &tab) {
  GuiObj *tabs = tab.parent();
  if (!tabs || tabs->kind != GO_TABS) return false;
  Int selected = tabs->selectedTab();
  return selected >= 0 && tabs->tab(selected) == &tab;
}
}  // namespace

// A negative result puts a behind b. The layer decides first; window level and menu depth count
// only between two windows or two menus, and other pairs on one layer are equal.
Int CompareOrder(const GuiObj &a, const GuiObj &b) {
  if (a.layer != b.layer) return a.layer < b.layer ? -1 : 1;
  if (a.kind == GO_WINDOW && b.kind == GO_WINDOW) {
    Int la = a.windowLevel(), lb = b.windowLevel();
    if (la != lb) return la < lb ? -1 : 1;
  } else if (a.kind == GO_MENU && b.kind == GO_MENU) {
    Int da = a.menuDepth(), db = b.menuDepth();
    if (da != db) return da < db ? -1 : 1;
  }
  return 0;
}

GuiObj *AncestorOfKindAbove(const GuiObj *obj, Byte kind) {
  for (GuiObj *p = obj ? obj->parent() : nullptr; p; p = p->parent())
    if (p->kind == kind) return p;
  return nullptr;
}

// The child list.

Int GuiObjChildren::insertIndex(const GuiObj &child) const {
  // Binary search for the position after all equals, so a newcomer lands in front of its peers.
  // With layers 0, 1, 1, 2 and a child of layer 1, mid 2 gives lo = 3, mid 3 gives hi = 3, and the
  // child goes in at 3.
  Int lo = 0, hi = children.count();
  while (lo < hi) {
    Int mid = (lo + hi) / 2;
    if (CompareOrder(child, *children[mid]) < 0) hi = mid;
    else lo = mid + 1;
  }
  return lo;
}

Int GuiObjChildren::add(GuiObj &child, GuiObj &owner) {
  GuiObj *old = child.parent_;
  // Adding again to the same owner keeps the present order.
  if (old == &owner) return indexOf(&child);
  Rect old_client;
  Bool had_parent = old != nullptr;
  if (old) {
    // Taken before the removal, so the child can adapt from the old parent's area to the new one;
    // a child without a parent gets null instead.
    old_client = old->clientRectLocal();
    old->removeChild(child);
  }
  Int index = insertIndex(child);
  children.insertNew(index) = &child;
  child.parent_ = &owner;
  // A newcomer has not been updated in this list yet.
  child.updated = 0;
  Rect new_client = owner.clientRectLocal();
  child.parentClientRectChanged(had_parent ? &old_client : nullptr, new_client);
  // The first child able to take the keyboard becomes the remembered one.
  if (!keyboardChild && child.canTakeKeyboard()) keyboardChild = &child;
  changed = 1;
  // Looked up again because the child's own code ran since the insertion.
  return indexOf(&child);
}

Bool GuiObjChildren::remove(GuiObj &child) {
  Int i = indexOf(&child);
  if (i < 0) return false;
  children.remove(i, true);
  // isAncestorOf counts the object itself and is false for null, so this covers the child and an
  // empty pointer alike.
  if (child.isAncestorOf(keyboardChild)) keyboardChild = nullptr;
  child.parent_ = nullptr;
  changed = 1;
  return true;
}

// Children are detached, not destroyed; the list does not own them.
void GuiObjChildren::clear() {
  for (GuiObj *c : children) c->parent_ = nullptr;
  children.freeAll();
  keyboardChild = nullptr;
  changed = 1;
}

Int GuiObjChildren::indexOf(const GuiObj *child) const {
  for (Int i = children.count() - 1; i >= 0; --i)
    if (children[i] == child) return i;
  return -1;
}

void GuiObjChildren::draw(const GuiContext &ctx) {
  for (Int i = 0; i < children.count(); ++i) children[i]->draw(ctx);
}

// A child's update may add, remove or reorder siblings, so after a change the list is scanned
// again from the start, skipping those marked updated. If A in A, B, C brings itself to the front,
// the list becomes B, C, A, and the new scan updates B and C once and passes A. A child added
// meanwhile starts unmarked and gets its turn too.
void GuiObjChildren::update(const GuiContext &ctx) {
  for (GuiObj *c : children) c->updated = 0;
  for (;;) {
    changed = 0;
    Bool restart = false;
    for (Int i = 0; i < children.count(); ++i) {
      GuiObj *c = children[i];
      if (c->updated) continue;
      c->updated = 1;
      c->update(ctx);
      // c is not touched after its update, since it may have left the list.
      if (changed) {
        restart = true;
        break;
      }
    }
    if (!restart) return;
  }
}

// Front to back, so the first hit hides whatever lies behind it.
GuiObj *GuiObjChildren::test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&mouseWheel) {
  for (Int i = children.count() - 1; i >= 0; --i)
    if (GuiObj *hit = children[i]->test(ctx, pos, mouseWheel)) return hit;
  return nullptr;
}

Bool GuiObjChildren::nextKeyboard(GuiObj *current, Bool forward) {
  Int i = indexOf(current);
  if (i < 0) return false;
  Int n = children.count(), d = forward ? 1 : -1;
  for (Int k = 1; k < n; ++k) {
    // The second modulo keeps a backward step in range: from 0 of 4, -1 becomes 3. k stops at n -
    // 1, so the walk does not return to the current object.
    Int j = ((i + k * d) % n + n) % n;
    GuiObj *c = children[j];
    if (!c || !c->canTakeKeyboard()) continue;
    // Stricter than canTakeKeyboard: buttons need their highlight, and tabs objects, viewports and
    // windows are passed over although a click can focus them.
    Bool takes = c->kind == GO_BUTTON ? c->keyboardHighlight()
                                      : c->kind != GO_TABS && c->kind != GO_VIEWPORT && c->kind != GO_WINDOW;
    if (!takes) continue;
    c->activate();
    if (c->kind == GO_TEXTLINE && !c->isDisabled()) c->selectAll();
    return true;
  }
  return false;
}

// The object.

GuiObj::~GuiObj() { GuiObj::clear(); }

GuiObj &GuiObj::clear() {
  // Must come while the parent is still linked, as the new focus is looked for among the
  // ancestors.
  deactivate();
  if (parent_) {
    GuiObj *p = parent_;
    p->removeChild(*this);
    parent_ = nullptr;
  }
  user = nullptr;
  visible = disabled_ = layer = kind = 0;
  // Freed, not only emptied: a control that is a member of a global window keeps its text's
  // block past the shut-down's count otherwise.
  desc.free();
  rect_ = Rect();
  return *this;
}

GuiObj &GuiObj::hide() {
  if (visible) {
    // Cleared before deactivate, which hides open menus at or below this object. If this is such a
    // menu, the nested hide finds it already invisible and returns instead of recursing without
    // end.
    visible = 0;
    deactivate();
    // The parent gets a copy, which stays unchanged even if it moves this object. A null new
    // rectangle means the object has gone; show passes null as the old one.
    Rect old = rect_;
    if (parent_) parent_->childRectChanged(&old, nullptr, *this);
  }
  return *this;
}

GuiObj &GuiObj::show() {
  if (!visible && kind != GO_NONE) {
    visible = 1;
    Rect r = rect_;
    if (parent_) parent_->childRectChanged(nullptr, &r, *this);
  }
  return *this;
}

GuiObj &GuiObj::activate() {
  GuiManager &g = GUI;
  // Menus off this object's path close.
  for (GuiObj *m = g.menu; m && m->kind == GO_MENU;) {
    // This menu contains the object, so it and the menus above it stay open.
    if (m->isAncestorOf(this)) break;
    GuiObj *next = m->parent();
    m->hide();
    m = next;
  }
  if (kind == GO_DESKTOP) g.desktop = static_cast<Desktop *>(this);
  // A window fading out is turned back, and one already fading in is left to finish.
  if (kind == GO_WINDOW && fading() == GUI_FADE_OUT) fadeIn();
  else if (!(kind == GO_WINDOW && fading() == GUI_FADE_IN)) show();
  // After show, because an invisible object cannot take the keyboard.
  setKeyboardPath();
  for (GuiObj *o = this; o; o = o->parent())
    if (o->kind == GO_WINDOW && o->parent_) o->parent_->bringToFront(*o);

  // The open menu changes only if the object can really be seen: a hidden ancestor or an
  // unselected tab leaves it alone. For a shown object outside menus it becomes null.
  Bool shown = true;
  for (const GuiObj *o = this; o; o = o->parent())
    if (!o->visible || (o->kind == GO_TAB && !SelectedTab(*o))) {
      shown = false;
      break;
    }
  if (shown) g.menu = firstAncestorOfKind(GO_MENU);
  return *this;
}

// Removes this object and everything below it from the manager's pointers and the touches, so that
// none of them dangles after destruction. Focus, menu, mouse window and lit object fall back to
// something above; the others become null.
GuiObj &GuiObj::deactivate() {
  GuiManager &g = GUI;
  if (GuiObj *holder = KeyboardHolderAbove(*this)) {
    GuiObj **kb = holder->keyboardPointer();
    // Replaced only when the holder remembers this very object, not one of its descendants.
    if (*kb == this) *kb = holder->keyboardFallback();
  }
  if (isAncestorOf(g.keyboard)) {
    g.keyboard = FocusableFrom(parent());
    g.keyboardWindow = g.keyboard ? g.keyboard->firstAncestorOfKind(GO_WINDOW) : nullptr;
  }
  for (GuiObj *m = g.menu; m && m->kind == GO_MENU;) {
    if (!isAncestorOf(m)) break;
    // Read before hide, which may change the chain.
    GuiObj *next = m->parent();
    m->hide();
    m = next;
  }
  if (g.desktop == this) g.desktop = nullptr;
  if (isAncestorOf(g.menu)) g.menu = AncestorOfKindAbove(this, GO_MENU);
  if (isAncestorOf(g.mouseWindow)) g.mouseWindow = AncestorOfKindAbove(this, GO_WINDOW);
  if (isAncestorOf(g.mouseObject)) g.mouseObject = nullptr;
  if (isAncestorOf(g.litObject)) g.litObject = parent();
  if (isAncestorOf(g.wheelObject)) g.wheelObject = nullptr;
  if (isAncestorOf(g.tooltipObject)) g.tooltipObject = nullptr;
  if (isAncestorOf(g.touchTooltipObject)) g.touchTooltipObject = nullptr;
  for (Int i = Touches.count() - 1; i >= 0; --i)
    if (isAncestorOf(Touches[i].guiObject)) Touches[i].guiObject = nullptr;
  return *this;
}

GuiObj &GuiObj::propagate() {
  for (Int i = childCount() - 1; i >= 0; --i)
    if (GuiObj *c = child(i)) c->propagate();
  return *this;
}

GuiObj &GuiObj::enabled(Bool on) {
  disabled_ = !on;
  return *this;
}

GuiObj &GuiObj::disabled(Bool on) {
  disabled_ = on;
  return *this;
}

GuiObj &GuiObj::setTooltip(const String &text) {
  desc = text;
  return *this;
}

GuiObj &GuiObj::rect(const Rect &r) {
  // An equal rectangle sends no notices, which also ends chains of parent and child adjusting each
  // other.
  if (SameRect(r, rect_)) return *this;
  Rect old_client = clientRectLocal();
  Rect old = rect_;
  rect_ = r;
  Rect new_client = clientRectLocal();
  for (Int i = childCount() - 1; i >= 0; --i)
    if (GuiObj *c = child(i)) c->parentClientRectChanged(&old_client, new_client);
  if (parent_) {
    Rect now = rect_;
    // A hidden object passes null for both, so the parent is told without seeing an area appear or
    // vanish.
    parent_->childRectChanged(visible ? &old : nullptr, visible ? &now : nullptr, *this);
  }
  return *this;
}

// The left top corner stays and negative sizes become zero. From left 0.2 and top 0.5, a size of
// 0.3 by 0.1 gives x 0.2 to 0.5 and y 0.4 to 0.5.
GuiObj &GuiObj::size(Flt w, Flt h) {
  Flt x = rect_.min.x, top = rect_.max.y;
  return rect(Rect(x, top - Max(h, 0.0f), x + Max(w, 0.0f), top));
}

// These pass the distance from an anchor point to the target on to move, so the size is kept.
GuiObj &GuiObj::moveLeftTopTo(const Vec2 &p) { return move(p - Vec2(rect_.min.x, rect_.max.y)); }
GuiObj &GuiObj::moveRightTopTo(const Vec2 &p) { return move(p - Vec2(rect_.max.x, rect_.max.y)); }
GuiObj &GuiObj::moveLeftBottomTo(const Vec2 &p) { return move(p - Vec2(rect_.min.x, rect_.min.y)); }
GuiObj &GuiObj::moveLeftCenterTo(const Vec2 &p) { return move(p - Vec2(rect_.min.x, rect_.center().y)); }
GuiObj &GuiObj::moveRightCenterTo(const Vec2 &p) { return move(p - Vec2(rect_.max.x, rect_.center().y)); }
GuiObj &GuiObj::moveBottomCenterTo(const Vec2 &p) { return move(p - Vec2(rect_.center().x, rect_.min.y)); }
GuiObj &GuiObj::moveTopCenterTo(const Vec2 &p) { return move(p - Vec2(rect_.center().x, rect_.max.y)); }
GuiObj &GuiObj::moveCenterTo(const Vec2 &p) { return move(p - rect_.center()); }

// The size is unchanged and children are placed relative to their parent, so only the parent is
// told, unlike in rect.
GuiObj &GuiObj::move(const Vec2 &delta) {
  if (delta.x == 0 && delta.y == 0) return *this;
  Rect old = rect_;
  rect_ += delta;
  if (parent_) {
    Rect now = rect_;
    parent_->childRectChanged(visible ? &old : nullptr, visible ? &now : nullptr, *this);
  }
  return *this;
}

GuiObj *GuiObj::test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&) {
  if (!visible || !ctx.visible) return nullptr;
  // Moved by the context's offset and cut to its clip, so a part scrolled out of its container
  // cannot be hit.
  Rect r = rect_;
  r += ctx.offset;
  r &= ctx.clip;
  return r.includes(pos) ? this : nullptr;
}

void GuiObj::update(const GuiContext &) {}
void GuiObj::draw(const GuiContext &) {}

// Version 4: visible and disabled flags, the rectangle as 16 raw bytes, then the tooltip text.
// Layer, kind, user pointer and parent are not written.
Bool GuiObj::save(File &f) const {
  Byte head[3] = {4, visible, disabled_};
  f.put(head, 3);
  f.put(&rect_, 16);
  f.putStr(desc);
  return f.ok;
}

Bool GuiObj::load(File &f, const Char *) {
  UInt version = 0;
  f.getUInt(version);
  if (!f.ok) return false;
  Byte flags[2] = {};
  Rect r;
  switch (version) {
    case 0: case 1: case 2:
      f.get(flags, 2);
      f.get(&r, 16);
      // Versions 0 to 2 stored a hidden flag, the reverse of the later ones. Version 0 has no
      // text, and 1 and 2 each use another string format.
      visible = !flags[0];
      disabled_ = flags[1] != 0;
      rect_ = r;
      if (version == 0) desc.clear();
      else if (version == 1) desc = f.getStrZ();
      else f.getStr32(desc);
      break;
    case 3: case 4:
      f.get(flags, 2);
      f.get(&r, 16);
      visible = flags[0] != 0;
      disabled_ = flags[1] != 0;
      rect_ = r;
      f.getStr(desc);
      break;
    // An unknown version fails before any field is changed; a read error further on can leave some
    // fields already set.
    default: return false;
  }
  return f.ok;
}

void GuiObj::parentClientRectChanged(const Rect *, const Rect &) {}
void GuiObj::childRectChanged(const Rect *, const Rect *, GuiObj &) {}

Bool GuiObj::removeChild(GuiObj &c) {
  GuiObjChildren *list = children();
  return list && list->remove(c);
}

// Returns the slot, not the object, so callers can change what the holder remembers.
GuiObj **GuiObj::keyboardPointer() {
  if (!HoldsKeyboard(kind)) return nullptr;
  GuiObjChildren *list = children();
  return list ? &list->keyboardChild : nullptr;
}

void GuiObj::tooltipAt(const Vec2 &, String &text, Bool &atOnce) const {
  text = desc;
  atOnce = false;
}

// Tree operations.

GuiObj &GuiObj::add(GuiObj &c) {
  // Refusing itself and its own ancestors keeps the tree free of cycles, on which the upward walks
  // would not end.
  if (c.kind == GO_NONE || &c == this || c.isAncestorOf(this)) return *this;
  switch (kind) {
    case GO_DESKTOP: case GO_REGION: case GO_WINDOW: case GO_TAB: break;
    default: return *this;
  }
  if (GuiObjChildren *list = children()) {
    list->add(c, *this);
    // A region's content grows with what joins it.
    if (kind == GO_REGION && c.visible) {
      Rect r = c.rect_;
      childRectChanged(nullptr, &r, c);
    }
  }
  return *this;
}

GuiObj &GuiObj::addObjs(GuiObjs &objs) {
  for (Int i = 0; i < objs.entries.count(); ++i) {
    const GuiObjs::Entry &e = objs.entries[i];
    // Entries with a parent inside the set are skipped here; just the top ones join this object.
    if (e.parentKind != GO_NONE) continue;
    if (GuiObj *o = objs.objectByIndex(e.kind, e.index, -1)) add(*o);
  }
  return *this;
}

Int GuiObj::childCount() {
  // Tabs are counted and fetched through the tabs object's own accessors, not through a child
  // list.
  if (kind == GO_TABS) return tabCount();
  GuiObjChildren *list = children();
  return list ? list->count() : 0;
}

GuiObj *GuiObj::child(Int i) {
  // The unsigned cast turns -1 into a huge number, so one comparison rejects both ends.
  if (kind == GO_TABS) return UInt(i) < UInt(tabCount()) ? tab(i) : nullptr;
  GuiObjChildren *list = children();
  return list ? (*list)[i] : nullptr;
}

// A disabled ancestor blocks the whole branch, whereas canTakeKeyboard looks at the object's own
// flag.
Bool GuiObj::kbCheck() const {
  for (const GuiObj *o = this; o; o = o->parent_)
    if (o->disabled_) return false;
  return true;
}

Bool GuiObj::canTakeKeyboard() const {
  switch (kind) {
    case GO_BUTTON: case GO_COMBOBOX: case GO_TAB: case GO_CHECKBOX: case GO_CUSTOM: case GO_SLIDEBAR:
    case GO_SLIDER:
      if (!focusable()) return false;
      break;
    case GO_MENU: case GO_LIST: case GO_MENU_BAR: case GO_REGION: case GO_TABS: case GO_TEXTBOX:
    case GO_TEXTLINE: case GO_VIEWPORT: case GO_WINDOW:
      break;
    default: return false;  // none, desktop, image, progress, text and unknown kinds
  }
  return visible && !disabled_;
}

// Starts at the object itself; AncestorOfKindAbove starts one step higher.
GuiObj *GuiObj::firstAncestorOfKind(Byte k) {
  for (GuiObj *o = this; o; o = o->parent())
    if (o->kind == k) return o;
  return nullptr;
}

// The outermost match, as the walk goes on to the root.
GuiObj *GuiObj::lastOfKind(Byte k) {
  GuiObj *last = nullptr;
  for (GuiObj *o = this; o; o = o->parent())
    if (o->kind == k) last = o;
  return last;
}

// An object counts as its own ancestor; deactivate and the menu loops rely on this.
Bool GuiObj::isAncestorOf(const GuiObj *other) const {
  for (const GuiObj *o = other; o; o = o->parent())
    if (o == this) return true;
  return false;
}

GuiObj *GuiObj::scrollingRegion() {
  for (GuiObj *o = this; o; o = o->parent())
    if (o->kind == GO_REGION && o->scrolling()) return o;
  return nullptr;
}

// Tabs add no area of their own, so the first other object above supplies it. Except on a desktop,
// the origin is the left top corner and y runs down into negatives: 0.8 by 0.5 gives (0, -0.5,
// 0.8, 0).
Rect GuiObj::clientRectLocal() {
  GuiObj *o = this;
  while (o && (o->kind == GO_TAB || o->kind == GO_TABS)) o = o->parent();
  if (!o) return Rect();
  if (o->kind == GO_DESKTOP) return o->rect_;
  Rect c = o->clientRect();
  return Rect(0, -c.h(), c.w(), 0);
}

// Adds up the left top corner through the ancestors. Desktops, tabs and tabs objects add nothing;
// below is the child the walk came from, which a list needs to find the cell.
Vec2 GuiObj::screenPos() {
  Vec2 p(rect_.min.x, rect_.max.y);
  const GuiObj *below = this;
  for (GuiObj *a = parent(); a; below = a, a = a->parent()) {
    switch (a->kind) {
      case GO_DESKTOP: case GO_TAB: case GO_TABS: break;
      case GO_LIST: p += Vec2(a->rect_.min.x, a->rect_.max.y) + a->cellOffset(*below); break;
      case GO_REGION: {
        Rect c = a->clientRect();
        Vec2 s = a->scroll();
        // Scrolling down raises the content: with a client top of 0.5 and a scroll of 0.2, a child
        // at local 0 has its top at 0.7.
        p += Vec2(c.min.x - s.x, c.max.y + s.y);
        break;
      }
      case GO_WINDOW: {
        Rect c = a->clientRect();
        p += Vec2(c.min.x, c.max.y);
        break;
      }
      case GO_MENU: {
        Rect c = a->clientRect();
        // The walk ends here because a menu's rectangle is already in screen coordinates.
        return p + Vec2(c.min.x, c.max.y);
      }
      default: p += Vec2(a->rect_.min.x, a->rect_.max.y); break;
    }
  }
  return p;
}

Rect GuiObj::screenRect() {
  Vec2 p = screenPos();
  return Rect(p.x, p.y - rect_.h(), p.x + rect_.w(), p.y);
}

Rect GuiObj::screenClientRect() {
  Vec2 p = screenPos();
  Rect c = clientRect();
  // Adds the client area's inset from the left and top edges of the outer rectangle.
  p += Vec2(c.min.x - rect_.min.x, c.max.y - rect_.max.y);
  return Rect(p.x, p.y - c.h(), p.x + c.w(), p.y);
}

// Only later siblings of equal order count, so being under a higher layer or window level is not
// reported.
Bool GuiObj::coveredBySibling() {
  GuiObjChildren *list = parent_ ? parent_->children() : nullptr;
  if (!list) return false;
  Int i = list->indexOf(this);
  if (i < 0) return false;
  for (Int j = i + 1; j < list->count(); ++j) {
    GuiObj *s = (*list)[j];
    if (s->visible && Overlap(s->rect_, rect_) && CompareOrder(*s, *this) == 0) return true;
  }
  return false;
}

Bool GuiObj::visibleOnScreen() const {
  if (!visible) return false;
  for (const GuiObj *o = parent(); o; o = o->parent()) {
    // For an ancestor tab the selection decides, and its own visible flag is not read.
    if (o->kind == GO_TAB) {
      const GuiObj *tabs = o->parent();
      if (tabs && tabs->kind == GO_TABS && !SelectedTab(*o)) return false;
    } else if (!o->visible) {
      return false;
    }
  }
  return true;
}

// The left top corner stays and a positive y grows downwards: (0, -1, 2, 0) by (0.5, 0.5) gives
// (0, -1.5, 2.5, 0). Shrinking stops at zero size.
GuiObj &GuiObj::resizeBy(const Vec2 &delta) {
  const Rect &r = rect_;
  return rect(Rect(r.min.x, Min(r.min.y - delta.y, r.max.y), Max(r.max.x + delta.x, r.min.x), r.max.y));
}

// Fields are written directly, with no notice to parent or children; kind and parent stay.
GuiObj &GuiObj::copyHeader(const GuiObj &from) {
  user = from.user;
  visible = from.visible;
  disabled_ = from.disabled_;
  layer = from.layer;
  desc = from.desc;
  rect_ = from.rect_;
  return *this;
}

// Counts ancestors of every kind, so a submenu is deeper than the menu above it.
Int GuiObj::menuDepth() const {
  Int depth = 0;
  for (const GuiObj *o = parent(); o; o = o->parent()) ++depth;
  return depth;
}

GuiObj &GuiObj::resort() {
  GuiObjChildren *list = parent_ ? parent_->children() : nullptr;
  if (!list) return *this;
  Int i = list->indexOf(this);
  if (i < 0) return *this;
  // Taken out first, so the search runs over a list that is still sorted without this object.
  list->children.remove(i, true);
  list->children.insertNew(list->insertIndex(*this)) = this;
  list->changed = 1;
  return *this;
}

GuiObj &GuiObj::bringToFront(GuiObj &c) {
  GuiObjChildren *list = children();
  if (!list) return *this;
  Int i = list->indexOf(&c);
  if (i < 0) return *this;
  // Passes neighbours of equal or lower order and stops at a higher one: layers c0, 0, 0, 1 become
  // 0, 0, c0, 1. changed is set only on a real swap.
  for (; i + 1 < list->count() && CompareOrder(c, *list->children[i + 1]) >= 0; ++i) {
    list->children.swapOrder(i, i + 1);
    list->changed = 1;
  }
  return *this;
}

GuiObj &GuiObj::setKeyboardPath() {
  if (kind == GO_NONE) return *this;
  GuiManager &g = GUI;
  // Activating a desktop or list itself drops its remembered child, so the path ends there.
  if (kind == GO_DESKTOP || kind == GO_LIST)
    if (GuiObj **kb = keyboardPointer()) *kb = nullptr;

  // Upwards: each holder is given the nearest object on the way from p that can take the keyboard,
  // or null when there is none below the holder.
  for (GuiObj *p = this;;) {
    GuiObj *q = KeyboardHolderAbove(*p);
    if (!q) break;
    GuiObj *candidate = p;
    while (candidate && candidate != q && !candidate->canTakeKeyboard() && !TabWithKeyboard(*candidate))
      candidate = candidate->parent();
    if (candidate == q) candidate = nullptr;
    *q->keyboardPointer() = candidate;
    p = q;
  }

  // Downwards from the current desktop to the end of the path. This can end elsewhere than at this
  // object, for example when it lies on an unselected tab or another desktop.
  GuiObj *k = g.desktop;
  while (k) {
    GuiObj *next = nullptr;
    if (GuiObj **kb = HoldsKeyboard(k->kind) ? k->keyboardPointer() : nullptr) {
      next = *kb;
    } else if (k->kind == GO_MENU_BAR) {
      next = k->selectedMenu();
    } else if (k->kind == GO_TABS) {
      Int s = k->selectedTab();
      GuiObj *t = s >= 0 && s < k->tabCount() ? k->tab(s) : nullptr;
      if (t && (t->canTakeKeyboard() || TabWithKeyboard(*t))) next = t;
    }
    if (!next) break;
    k = next;
  }
  g.keyboard = k;
  if (k && (k->kind == GO_TEXTBOX || k->kind == GO_TEXTLINE)) Keyboard.setIme(true);
  g.keyboardWindow = k ? k->firstAncestorOfKind(GO_WINDOW) : nullptr;
  return *this;
}

void GuiObj::DrawTooltip(GuiObj *obj, const Vec2 &pos, Dbl startTime, Bool mouse) {
  GuiManager &g = GUI;
  if (!obj || !g.tooltipFunc) return;
  String text;
  Bool at_once = false;
  obj->tooltipAt(pos, text, at_once);
  if (!text.is()) return;
  // With a delay of 0.3, a tip timed from 10.0 is drawn from 10.3 on. The object is asked for its
  // text first because it may waive the delay.
  if (!at_once && Time.appTime() - startTime < g.tooltipDelay) return;
  g.tooltipFunc(*obj, pos, text, mouse);
}
}  // namespace Ko
