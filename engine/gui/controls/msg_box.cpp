/*
 * Builds dialogs from a title, a message and button texts, and keeps the message boxes in one
 * static container. Dialog::set() creates the children and ends in layout(), which picks a line
 * width for the message and sizes the window from it. Pushing a box's button does not destroy the
 * box: hiding marks it closed and takes it off its parent, and MsgBoxSweep() destroys it later.
 * Creating, sweeping and deleting boxes hold GUI.lock.
 */
#include "engine/gui/controls/msg_box.h"

#include <cmath>

#include "engine/graphics/display.h"
#include "engine/gui/gui.h"
#include "engine/gui/panel.h"
#include "engine/math/scalar.h"

namespace Ko {
namespace {
// Constructed on first use, so it goes before the GUI manager whose desktops hold the boxes.
Memx<MsgBox> &Boxes() {
  static Memx<MsgBox> boxes(32);
  return boxes;
}

// How far a block's width-to-height ratio is from 2.5 : 1.
Flt Badness(Flt ratio) { return ratio > 2.5f ? 0.4f * ratio : 2.5f / ratio; }

void CloseMsgBox(void *user) {
  MsgBox &box = *static_cast<MsgBox *>(user);
  if (GUI.closeFade) {
    box.fadeOut();
  } else {
    SyncLocker locker(GUI.lock);
    box.hide();
  }
}
}  // namespace

// Dialog.
Dialog::Dialog() : buttonList(32) {}

Dialog::~Dialog() { Dialog::clear(); }

Dialog &Dialog::clear() {
  Window::clear();
  message.clear();
  buttonList.freeAll();
  return *this;
}

Dialog &Dialog::set(const String &t, const String &text, MemPtr<String> texts, const TextStyle *style) {
  setTitle(t);
  setBar(t.is());
  message.create(text);
  message.textStyle.set(const_cast<TextStyle *>(style));
  message.wrapMode = 2;
  add(message);
  buttonList.setNum(texts.count());
  for (Int i = 0; i < buttonList.count(); ++i) {
    Button &b = buttonList[i];
    b.create(texts[i]);
    add(b);
  }
  return layout();
}

Dialog &Dialog::layout() {
  const GuiManager &g = GUI;
  const Flt M = g.dialogMargin, H = g.dialogButtonHeight, W = g.dialogButtonWidth, S = g.dialogButtonSpacing;
  Int n = buttonList.count();
  Flt rowWidth = 0;
  for (Int i = 0; i < n; ++i) rowWidth += W + buttonList[i].textWidth(H);
  if (n) rowWidth += (n - 1) * S;

  Flt C = 0, Dh = 0;
  const TextStyle *ts = message.style();
  Flt e = ts && message.text.is() ? ts->lineHeight() : 0;
  if (e != 0) {
    Flt F = 2 * (D.half.x - M);
    const Char *text = message.text();
    Dh = ts->lineCount(text, F, message.wrapMode, &C) * e;
    if (17 * e < C) {
      Int wrap = message.wrapMode == 2 || message.wrapMode == 3 ? 1 : message.wrapMode;
      for (Int step = 0; step < 3 && Dh > 0; ++step) {
        Flt r = C / Dh;
        Flt w = Max(Min(std::sqrt(2.5f / r) * C, F), 17 * e);
        Flt c2 = 0;
        Flt d2 = ts->lineCount(text, w, wrap, &c2) * e;
        if (d2 <= 0 || Badness(c2 / d2) >= Badness(r)) break;
        C = c2, Dh = d2;
      }
    }
  }

  Flt T = Max(C, rowWidth) + 2 * M;
  Vec2 borders(0, 0);
  if (const GuiSkin *s = usedSkin()) {
    const Panel *p = bar ? s->window.barNormal.get() : s->window.noBarNormal.get();
    if (p) borders = p->paddingSize();
  }
  Flt E = M + Dh + M + H + M + borders.y;
  Flt halfW = (T + borders.x) / 2;
  rect(Rect(-halfW, -E / 2, halfW, E / 2));

  // Client y is 0 at the top and falls downwards, hence the negative heights of the message and
  // the buttons.
  message.rect(Rect(T / 2 - C / 2, -M - Dh, T / 2 + C / 2, -M));
  Flt m = -M - Dh;
  Flt x = (T - rowWidth) / 2;
  for (Int i = 0; i < n; ++i) {
    Button &b = buttonList[i];
    Flt w = b.textWidth(H) + W;
    b.rect(Rect(x, m - M - H, x + w, m - M));
    x += w + S;
  }
  return *this;
}

// Message box.
GuiObj &MsgBox::hide() {
  Window::hide();
  if (!closed) {
    // Set before removeChild(), so a second hide() does not detach the box again; from here on
    // show() does nothing.
    closed = true;
    if (GuiObj *p = parent_) p->removeChild(*this);
  }
  return *this;
}

GuiObj &MsgBox::show() {
  if (!closed) Window::show();
  return *this;
}

Int MsgBoxCount() { return Boxes().count(); }

MsgBox *MsgBoxAt(Int i) { return UInt(i) < UInt(Boxes().count()) ? &Boxes()[i] : nullptr; }

void MsgBoxCreate(const String &title, const String &text, const TextStyle *style) {
  GuiManager &g = GUI;
  SyncLocker locker(g.lock);
  MsgBox &box = Boxes().New();
  box.create();
  String ok[1] = {String(u"OK")};
  box.set(title, text, MemPtr<String>(ok, 1), style);
  box.setLevel(65536);
  if (g.desktop) g.desktop->add(box);
  // set() creates the button, so its callback can be attached only now.
  box.buttonList[0].func(CloseMsgBox, &box, false);
  if (g.closeFade) {
    // Window's own hide() is named because MsgBox::hide() would mark the new box closed and the
    // next sweep would destroy it.
    box.Window::hide();
    box.fadeIn();
  }
}

Bool MsgBoxExists(const String &title, const String &text, const TextStyle *style) {
  Memx<MsgBox> &boxes = Boxes();
  for (Int i = 0; i < boxes.count(); ++i) {
    const MsgBox &b = boxes[i];
    if (!b.closed && b.message.textStyle.get() == style && Compare(b.title(), title(), true) == 0 &&
        Compare(b.message.text(), text(), true) == 0)
      return true;
  }
  return false;
}

void MsgBoxSweep() {
  SyncLocker locker(GUI.lock);
  Memx<MsgBox> &boxes = Boxes();
  // Runs backwards so that a removal does not shift the boxes still to be visited.
  for (Int i = boxes.count() - 1; i >= 0; --i)
    if (boxes[i].closed) boxes.remove(i, true);
}

void MsgBoxDelAll() {
  SyncLocker locker(GUI.lock);
  Boxes().freeAll();
}
}  // namespace Ko
