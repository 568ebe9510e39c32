// The list's frame of input: pointer, touch and keyboard selection, type-to-find, zoom and the
// column headers' edge resizing.
#include <cstring>

#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/app/touch.h"
#include "engine/core/text.h"
#include "engine/core/timer.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/gui.h"

namespace Ko {
namespace {
enum : Byte {
  VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
  VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_A = 0x41, VK_SHIFT = 0x10,
};
// MinColumnWidth is the floor for the widths that ListColumn::update sets, and EdgeGrip is how
// near to a side the pointer must be to catch it. At the minimum width the two grips just meet:
// 0.015 + 0.015 = 0.03.
constexpr Flt MinColumnWidth = 0.03f, EdgeGrip = 0.015f;

Bool MovedThisFrame() { return Mouse.delta.x != 0 || Mouse.delta.y != 0 || Mouse.bp(MOUSE_LEFT); }

Int IndexIn(const Memc<Int> &list, Int value) {
  for (Int i = 0; i < list.count(); ++i)
    if (list[i] == value) return i;
  return -1;
}
}  // namespace

// Makes v the whole selection, or empties it when v is out of range or the list is not
// multi-select, so callers pass -1 to clear. The result tells whether anything changed, and
// notifySelChanging runs only then, before the selection is touched.
Bool _List::selectOnly(Int v) {
  if ((flags & LIST_MULTI_SELECT) && UInt(v) < UInt(visCount)) {
    Int a = visToAbs(v);
    if (selection.count() == 1 && selection[0] == a) return false;
    notifySelChanging();
    selection.clear();
    selection.add(a);
    return true;
  }
  if (!selection.count()) return false;
  notifySelChanging();
  selection.clear();
  return true;
}

Bool _List::select(Int v, Int direction, Bool pressed, Int touch) {
  if (!(flags & LIST_MULTI_SELECT)) {
    Bool changed = selectOnly(-1);
    cursor = v;
    return changed;
  }
  // A record with a non-empty String at byte offset titleMember is a title: the cursor may land on
  // it, but the selection stays as it was.
  if (titleMember >= 0)
    if (const void *e = visToData(v)) {
      const String &title = *reinterpret_cast<const String *>(static_cast<const Byte *>(e) + titleMember);
      if (title.is()) {
        cursor = v;
        return false;
      }
    }
  // Held modifiers override selectMode: 0 selects only v, 1 toggles it, 2 adds the range from the
  // cursor to v, 3 removes v and 4 removes the range. Alt is tested first, so Alt with Shift gives
  // 4, not 2.
  Byte op = Keyboard.alt ? (Keyboard.shift ? 4 : 3) : Keyboard.shift ? 2 : Keyboard.ctrl ? 1 : selectMode;
  Bool changed = false, inRange = UInt(v) < UInt(visCount);
  switch (op) {
    case 0:
      if (!touch) {
        // A press on an element that is already selected changes nothing yet, so several selected
        // elements survive the start of a drag. On release, update narrows the selection to this
        // one if the press was a tap.
        if (pressed && isSelected(v)) {
          pendingIndex = v;
          pendingTouch = 0;
        } else {
          changed = selectOnly(v);
        }
      } else {
        if (!pressed) {
          lit = v;
          return false;
        }
        if (isSelected(v)) {
          pendingIndex = v;
          pendingTouch = touch;
        } else {
          changed = selectOnly(v);
        }
      }
      break;
    case 1:
      // In hover mode select runs each frame with pressed false; without this return the element
      // would flip on and off under a resting pointer.
      if (!pressed) return false;
      if (inRange) {
        notifySelChanging();
        Int a = visToAbs(v), i = IndexIn(selection, a);
        if (i >= 0) selection.remove(i, true);
        else selection.add(a);
        changed = true;
      }
      break;
    case 2:
    case 4: {
      if (!inRange) break;
      Bool add = op == 2;
      auto apply = [&](Int at) {
        Int a = visToAbs(at), i = IndexIn(selection, a);
        if (add == (i >= 0)) return;
        if (!changed) notifySelChanging();
        if (add) selection.add(a);
        else selection.remove(i, true);
        changed = true;
      };
      if (UInt(cursor) >= UInt(visCount)) {
        apply(v);
        break;
      }
      // The direction matters when the keys wrapped round the end. With 5 elements, Down from 4 to
      // 0 walks 4, 0 with d = 1, whereas comparing the indexes would give d = -1 and take in 4, 3,
      // 2, 1, 0.
      Int d = direction > 0 ? 1 : direction < 0 ? -1 : (v > cursor ? 1 : -1);
      for (Int c = cursor;; c = (c + d + visCount) % visCount) {
        apply(c);
        if (c == v) break;
      }
      break;
    }
    case 3:
      if (inRange) {
        Int i = IndexIn(selection, visToAbs(v));
        if (i >= 0) {
          notifySelChanging();
          selection.remove(i, true);
          changed = true;
        }
      }
      break;
  }
  cursor = v;
  return changed;
}

void _List::typeToFind() {
  const KeyEvent &e = Keyboard.current;
  Bool character = e.chr && !(e.flags & (KEY_FLAG_CTRL | KEY_FLAG_WIN | KEY_FLAG_LALT));
  if (character) {
    keyboardDriven = 1;
    auto append = [&](UShort c) {
      if (typedCount < 31) {
        typed[typedCount++] = Char(c);
        typed[typedCount] = 0;
      }
    };
    append(e.chr);
    Keyboard.eat();
    KeyEvent next;
    // Takes the characters already queued behind this one too, so fast typing within a frame makes
    // one search with the whole prefix. An event that carries a key stays in the queue.
    while (Keyboard.peek(next) && next.chr && !next.key &&
           !(next.flags & (KEY_FLAG_CTRL | KEY_FLAG_WIN | KEY_FLAG_LALT))) {
      Keyboard.next();
      append(Keyboard.current.chr);
      Keyboard.eat();
    }
    typeTimer = 0.9f;
    // Only the first text column is searched, and the first match in visible order wins. Without a
    // match the cursor and selection stay put.
    for (Int i = 0; i < column_count_; ++i) {
      const ListColumn &c = columns_[i];
      if (!c.member.isText()) continue;
      for (Int v = 0; v < visCount; ++v)
        if (TextStartsWith(c.member.asText(visToData(v), c.precision), typed)) {
          selectOnly(v);
          cursor = v;
          break;
        }
      break;
    }
    return;
  }
  typeTimer -= Flt(Time.step());
  Byte k = e.key;
  // Shift alone does not end the typed prefix, as it is needed for capitals; any other key does,
  // and so does the timer running out.
  if (typeTimer <= 0 || (k && k != VK_SHIFT && k != KEY_LSHIFT && k != KEY_RSHIFT)) {
    typedCount = 0;
    typed[0] = 0;
  }
}

void _List::updateKeys(const GuiContext &ctx) {
  const KeyEvent e = Keyboard.current;
  if (!e.is()) {
    if (flags & LIST_TYPE_TO_FIND) typeToFind();
    return;
  }
  if (e.flags & KEY_FLAG_CTRL) {
    if (e.key == VK_A && !(e.flags & (KEY_FLAG_SHIFT | KEY_FLAG_ALT)) && (flags & LIST_MULTI_SELECT)) {
      if (e.flags & KEY_FLAG_FIRST) {
        // An equal count does not prove that everything is selected: with 3 visible elements, {0,
        // 0, 2} has 3 entries but misses one. Hence the test that each entry is visible and, after
        // sorting, that no neighbours are equal.
        Bool all = selection.count() == visCount;
        for (Int i = 0; all && i < selection.count(); ++i) all = absToVis(selection[i]) >= 0;
        if (all) {
          selection.sort([](const Int &a, const Int &b) { return (a > b) - (a < b); });
          for (Int i = 1; all && i < selection.count(); ++i) all = selection[i] != selection[i - 1];
        }
        if (!all) {
          notifySelChanging();
          selection.clear();
          for (Int v = 0; v < visCount; ++v) selection.add(visToAbs(v));
        }
      }
      Keyboard.eat(e.key);
    }
    return;
  }
  Bool wrap = (flags & LIST_WRAP_KEYS) != 0, rows = layoutMode == LIST_ROWS;
  // Brings a target into the list. With 5 elements a wrapped -1 gives ((-1 % 5) + 5) % 5 = 4,
  // since % keeps the sign of its left side; clamped, it gives 0.
  auto limit = [&](Int t) { return wrap ? (visCount ? ((t % visCount) + visCount) % visCount : 0) : Min(Max(t, 0), visCount - 1); };
  Int target = 0, dir = 0;
  Bool handled = true, eat = true;
  switch (e.key) {
    case VK_HOME: target = 0; break;
    case VK_END: target = visCount - 1; break;
    case VK_PRIOR:
    case VK_NEXT: {
      if (!rows) {
        handled = false;
        break;
      }
      Rect area;
      Flt h = visiblePart(&ctx, area) ? area.h() : 0;
      // A page is slightly less than the visible height, so a row stays in view for context: a
      // height of 10 rows gives Int(9.5) = 9. A tiny area still moves by 1.
      Int page = rowHeight > 0 ? Max(1, Int(h / rowHeight - 0.5f)) : 1;
      dir = e.key == VK_NEXT ? 1 : -1;
      target = limit(Max(cursor, 0) + dir * page);
      break;
    }
    case VK_UP:
      if (!rows) {
        handled = false;
        break;
      }
      // With no cursor (-1), a wrapping Up goes to the last row; limit(-2) would stop one row
      // short of it.
      target = wrap ? (cursor < 0 ? visCount - 1 : limit(cursor - 1)) : Max(cursor - 1, 0);
      dir = -1;
      eat = false;
      break;
    case VK_DOWN:
      if (!rows) {
        handled = false;
        break;
      }
      target = wrap ? limit(cursor + 1) : Min(cursor + 1, visCount - 1);
      dir = 1;
      eat = false;
      break;
    case VK_LEFT:
      if (rows) {
        handled = false;
        break;
      }
      target = Max(cursor - 1, 0);
      eat = false;
      break;
    case VK_RIGHT:
      if (rows) {
        handled = false;
        break;
      }
      target = Min(cursor + 1, visCount - 1);
      eat = false;
      break;
    default: handled = false; break;
  }
  if (handled) {
    keyboardDriven = 1;
    select(target, dir, false, 0);
    if (eat) Keyboard.eat(e.key);
  }
  if (flags & LIST_TYPE_TO_FIND) typeToFind();
}

void _List::zoomByWheel(const GuiContext &ctx) {
  if (GUI.wheelObject != this || !Keyboard.ctrl || Mouse.wheel.y == 0 || !(flags & LIST_ZOOMABLE)) return;
  Bool rows = layoutMode == LIST_ROWS;
  // The row position under the pointer, kept there through the zoom.
  auto rowUnder = [&] { return rowHeight > 0 ? -(Mouse.position.y - ctx.offset.y + headerInUse()) / rowHeight : 0.0f; };
  // Measured before rowHeight changes. With no header, a pointer 1.0 below the list's top is on
  // row 10 at a height of 0.1 and on row 8 at 0.125, so the region scrolls by 2 * 0.125 = 0.25.
  Flt before = rows ? rowUnder() : 0;
  Flt f = Mouse.wheel.y * zoomStep;
  // The branches are inverses: f = 0.25 gives 1.25 and f = -0.25 gives 1 / 1.25 = 0.8, so equal
  // steps in and out cancel unless a limit cuts one short.
  Flt factor = f >= 0 ? 1 + f : 1 / (1 - f);
  Flt z = Min(Max(zoom * factor, zoomMin), zoomMax);
  if (z != zoom) {
    zoom = z;
    rowHeight = z * elementHeight;
    layout();
    if (rows)
      if (Region *r = regionParent()) r->area.vertical.scrollBy((before - rowUnder()) * rowHeight, true);
  }
  Mouse.eatWheel();
}

// Pointer and touch come first, then a pending press, then the keys. The cursor is compared with
// its value at the start, so several moves in one frame queue a single callback.
void _List::update(const GuiContext &ctx) {
  lit = -1;
  sel_changed_ = false;
  if (disabled_ || !ctx.enabled) {
    if (cursorMode == 1) {
      Bool had = cursor >= 0;
      Bool changed = selectOnly(-1);
      cursor = -1;
      if (had) queueFunc();
      if (changed) queueSelChanged();
    }
    return;
  }
  if (!visible || !ctx.visible) return;
  GuiManager &g = GUI;
  if (visCount > 0) {
    Int before = cursor;
    if (MovedThisFrame()) keyboardDriven = 0;
    if (g.litObject == this && (g.mouseObject == this || Mouse.dragging)) lit = indexAtScreen(Mouse.position, &ctx);

    Bool touched = false;
    GuiObj *menuParent = parent() && parent()->kind == GO_MENU ? parent() : nullptr;
    // The last touch in Touches that lies on the list, or on the menu holding it, is used and
    // shuts out the mouse for this frame. One that scrolls a region still counts, but selects only
    // when newly pressed.
    for (Int i = Touches.count() - 1; i >= 0 && !touched; --i) {
      Touch &t = Touches[i];
      if (!(t.on() || t.pd() || t.rs())) continue;
      GuiObj *hit = g.objectAt(t.position);
      if (!hit || !(isAncestorOf(hit) || (menuParent && menuParent->isAncestorOf(hit)))) continue;
      touched = true;
      if (t.pd() || !t.regionScroll) select(indexAtScreen(t.position, &ctx), 0, t.pd(), Int(t.id));
    }
    if (!touched) {
      if (g.mouseObject == this) {
        if (Mouse.bp(MOUSE_LEFT) || (cursorMode == 1 && !keyboardDriven)) select(lit, 0, Mouse.bp(MOUSE_LEFT), 0);
      } else if (cursorMode == 1 && !keyboardDriven) {
        cursor = -1;
        selectOnly(-1);
      }
    }
    // Lets the scroll test below tell a cursor set by the pointer from one moved afterwards; a
    // hover list must not scroll under the pointer that is choosing from it.
    Int afterPointer = cursor;

    if (pendingIndex >= 0) {
      Bool released = false, tap = false;
      if (!pendingTouch) {
        released = !Mouse.b(MOUSE_LEFT);
        tap = Mouse.tapped(MOUSE_LEFT);
      } else {
        Touch *t = Touches.findId(UInt(pendingTouch));
        released = !t || t->rs();
        tap = t && t->tapped();
      }
      if (released) {
        // The list may have shrunk during the press, so the index is checked again. Passing
        // pressed as false keeps select from deferring it a second time.
        if (pendingIndex < visCount && tap) select(pendingIndex, 0, false, 0);
        pendingIndex = -1;
      }
    }

    if (g.keyboard == this) {
      updateKeys(ctx);
      // Ctrl with the arrows scrolls the region the list lies in while they are held.
      if (Region *r = Keyboard.ctrl ? regionParent() : nullptr) {
        struct Arrow {
          Byte key;
          SlideBar &bar;
          Int button;
        } arrows[] = {{VK_UP, r->area.vertical, 1}, {VK_DOWN, r->area.vertical, 2},
                      {VK_LEFT, r->area.horizontal, 1}, {VK_RIGHT, r->area.horizontal, 2}};
        for (Arrow &a : arrows)
          if (Keyboard.b(a.key)) {
            Keyboard.eat(a.key);
            a.bar.button[a.button].push();
          }
      }
    }

    if (cursor != before) {
      // Scrolling into view is the region's; the cursor callback runs either way.
      if (!(cursorMode == 1 && cursor == afterPointer) && cursor >= 0)
        scrollTo(cursor, typedCount > 0, typedCount > 0 ? 1.0f : 0.0f);
      queueFunc();
    }
    if (sel_changed_) queueSelChanged();
  }
  zoomByWheel(ctx);

  GuiContext cc;
  cc.copy(ctx, visible && !columnsHidden && column_count_ > 0, !disabled_);
  for (Int i = column_count_ - 1; i >= 0; --i) columns_[i].update(cc);

  GuiContext kids;
  kids.copy(ctx, visible, !disabled_);
  Int first = 0, last = -1;
  Bool range = visibleRange(first, last, &ctx);
  for (Int i = 0; i < cell_children_.count(); ++i) {
    Child c = cell_children_[i];
    Bool exists = false;
    GuiContext x = range ? cellContext(c, kids, first, last, exists) : kids;
    if (c.obj) c.obj->update(x);
  }
}

void ListColumn::update(const GuiContext &ctx) {
  _List *l = list();
  GuiManager &g = GUI;
  if (g.mouseObject != this || !l) {
    resizeEdge = 0;
    Button::update(ctx);
    return;
  }
  Int self = l->columnIndex(this);
  auto previousVisible = [&] {
    for (Int i = self - 1; i >= 0; --i)
      if (l->column(i).visible) return i;
    return -1;
  };
  // The edge is chosen only while the button is up, and the release frame still counts as
  // dragging, so a caught edge holds for the whole drag.
  if (!Mouse.b(MOUSE_LEFT) && !Mouse.br(MOUSE_LEFT)) {
    resizeEdge = 0;
    if (l->flags & LIST_RESIZABLE_COLUMNS) {
      Flt x = Mouse.position.x, left = ctx.offset.x + rect_.min.x, right = ctx.offset.x + rect_.max.x;
      if (x <= left + EdgeGrip) resizeEdge = -1;
      else if (x >= right - EdgeGrip) resizeEdge = 1;
      if (resizeEdge == -1 && previousVisible() < 0) resizeEdge = 0;
    }
  } else if (resizeEdge) {
    // The left edge resizes the nearest visible column before this one, because that is the column
    // which ends there.
    Int target = resizeEdge > 0 ? self : previousVisible();
    if (target >= 0) {
      if (Mouse.bd(MOUSE_LEFT)) l->setColumnWidth(target, Max(l->autoColumnWidth(target), MinColumnWidth));
      else if (Mouse.delta.x != 0) l->setColumnWidth(target, Max(l->columnWidth(target) + Mouse.delta.x, MinColumnWidth));
    }
  }
  if (resizeEdge) {
    // The button runs as disabled while an edge is caught, so a resize does not also press the
    // header.
    GuiContext off = ctx;
    off.enabled = 0;
    Button::update(off);
  } else {
    Button::update(ctx);
  }
}
}  // namespace Ko
