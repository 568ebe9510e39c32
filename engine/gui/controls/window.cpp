/*
 * Draws and runs the GUI's windows, along with a viewport that hosts a drawing callback and a bare
 * custom object. Each frame a window settles which edges the mouse grips, applies drags and
 * pinches, advances its fade and then updates its children and title buttons. A change of size
 * goes through rect, which refits the client area, the title buttons and the children before the
 * parent hears of it. The window's rectangle, client rectangle and buttons share the parent's
 * space, while children count from the client area's top-left corner. Both create and load end in
 * setup, without which the title buttons have no parent or callbacks.
 */
#include "engine/gui/controls/window.h"

#include <cmath>
#include <cstring>

#include "engine/app/application.h"
#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/app/touch.h"
#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/effects_2d.h"
#include "engine/gui/controls/control_call.h"
#include "engine/gui/gui.h"
#include "engine/io/file.h"
#include "engine/math/scalar.h"

namespace Ko {
namespace {
// Docking uses the same distance: an edge this close to the parent's edge counts as lying on it.
constexpr Flt EdgeMargin = 0.03f;  // how much of a window stays inside its parent
constexpr Byte KEY_BROWSER_BACK = 0xA6;

Rect Moved(Rect r, const Vec2 &d) { return r += d; }

Flt Clamp(Flt v, Flt lo, Flt hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The origin is the screen's centre and y grows upward, so max.y is the top edge here and in every
// window rectangle.
Rect ScreenRect() { return Rect(-D.half.x, -D.half.y, D.half.x, D.half.y); }

// The size limits with the maximum lowered to the larger of the current size, the screen size
// and the minimum, so a drag never grows a window past what it shows.
Rect DragLimits(const Rect &limits, const Rect &rect) {
  // With a screen 3 wide and a limit of 4, a window 2 wide may be dragged to 3, while one already
  // 3.5 wide keeps 3.5 as its maximum instead of snapping smaller.
  Rect l = limits;
  Vec2 screen = D.half * 2;
  l.max.x = Min(l.max.x, Max(Max(rect.w(), screen.x), l.min.x));
  l.max.y = Min(l.max.y, Max(Max(rect.h(), screen.y), l.min.y));
  return l;
}

void HideWindowCall(void *user) { static_cast<Window *>(user)->hide(); }
void FadeOutWindowCall(void *user) { static_cast<Window *>(user)->fadeOut(); }
void ToggleMaximizedCall(void *user) { static_cast<Window *>(user)->toggleMaximized(); }

// One axis of a two-pointer gesture: the common movement moves, the rest resizes.
void PinchAxis(Flt &lo, Flt &hi, Flt a, Flt b, Flt minSize, Flt maxSize, Bool movable, Bool lowResizable,
               Bool highResizable) {
  // Here a is the movement of the pointers below the centre and b that of those above. With a =
  // 0.3 and b = 0.1 the window moves by 0.1, and the 0.2 left in a goes to the low edge.
  if (movable && ((a > 0 && b > 0) || (a < 0 && b < 0))) {
    Flt m = std::fabs(a) < std::fabs(b) ? a : b;
    lo += m, hi += m;
    a -= m, b -= m;
  }
  if (lowResizable) {
    if (highResizable) {
      // Opposite movements resize both edges by the same step, capped at half the slack, so
      // neither edge uses up the room before the other. What remains of a and b falls through to
      // the single-edge steps below.
      Flt size = hi - lo;
      if (a > 0 && 0 > b) {
        Flt f = Min((size - minSize) / 2, Min(-b, a));
        lo += f, hi -= f, a -= f, b += f;
      } else if (a < 0 && 0 < b) {
        Flt f = Min((maxSize - size) / 2, Min(-a, b));
        lo -= f, hi += f, a += f, b -= f;
      }
    }
    lo += a;
  }
  if (highResizable) hi += b;
  // The low edge is fitted to the high one first, so it is the low edge that gives way when the
  // size would leave its range.
  lo = Clamp(lo, hi - maxSize, hi - minSize);
  hi = Clamp(hi, lo + minSize, lo + maxSize);
}

// One finger or the mouse in a gesture: its movement this frame and where it stood before that
// movement.
struct Pointer {
  Vec2 move, prev;
};
}  // namespace

// Window.
Window::~Window() { Window::clear(); }

// Also drops the skin, so a skin chosen before create or load has to be set again afterwards.
// Opacity ends at 0; create and load raise it themselves.
void Window::reset() {
  flags = WIN_MOVABLE;
  resizeSides = 0x0F;
  title.clear();
  effect = nullptr;
  bar = 1;
  fadeState = GUI_FADE_NONE;
  resizeEdges = 0;
  level = 0;
  alpha = fade = currentAlpha = mouseHighlight = keyboardHighlight_ = 0;
  clientRect_ = Rect();
  skin.clear();
}

// Leaves the title buttons without a parent; they stay unlinked until setup runs again.
Window &Window::clear() {
  GuiObj::clear();
  children_.clear();
  for (Button &b : buttons) {
    b.clear();
    b.parent_ = nullptr;
  }
  reset();
  return *this;
}

GuiSkin *Window::usedSkin() const { return SkinOf(skin); }

// Null without a skin, and also when the skin lacks that panel, so callers test the result.
// Measuring code always passes false: taking or losing the keyboard then changes the look but
// never the layout.
const Panel *Window::panel(Bool active) const {
  const GuiSkin *s = usedSkin();
  if (!s) return nullptr;
  const GuiSkin::Window &w = s->window;
  return bar ? (active ? w.barActive.get() : w.barNormal.get()) : (active ? w.noBarActive.get() : w.noBarNormal.get());
}

// Width over height of the button's image, taken from the button's own skin. A missing image or
// one of zero height gives a square button.
Flt Window::buttonAspect(Int i) const {
  const GuiSkin *s = SkinOf(buttons[i].skin);
  const Image *img = s ? s->window.buttons[i].image.get() : nullptr;
  return img && img->h() ? Flt(img->w()) / img->h() : 1.0f;
}

Flt Window::barHeight() const {
  const Panel *p = panel(false);
  return p ? p->padding(rect_).max.y : 0;
}

// The three title buttons start hidden, and layoutTitleButtons gives hidden ones no room, so the
// owner shows those it wants. Their first rectangles only set a size from the bar height; the next
// layout places the visible ones.
Window &Window::create(const String &text) {
  clear();
  visible = 1;
  alpha = fade = currentAlpha = 1;
  title = text;
  Flt h = barHeight();
  for (Int i = 0; i < 3; ++i) {
    Button &b = buttons[i];
    b.create();
    b.hide();
    b.style = Byte(BUTTON_STYLE_WINDOW + i);
    Flt w = h * buttonAspect(i);
    b.rect(Rect(0, -h, w, 0));
    b.setFocusable(false);
  }
  return setup();
}

// Shared by create and load. The choice between fading and hiding on close is read from
// GUI.closeFade here, once, so changing that setting later does not affect windows already set up.
// The first button gets no callback.
Window &Window::setup() {
  kind = GO_WINDOW;
  layer = GUI_LAYER_WINDOW;
  for (Int i = 0; i < 3; ++i) {
    buttons[i].parent_ = this;
    buttons[i].style = Byte(BUTTON_STYLE_WINDOW + i);
  }
  buttons[1].func(ToggleMaximizedCall, this, false);
  buttons[2].func(GUI.closeFade ? FadeOutWindowCall : HideWindowCall, this, false);
  return *this;
}

Window &Window::setTitle(const String &text) {
  title = text;
  return *this;
}

Window &Window::setLevel(Int l) {
  if (l != level) {
    level = l;
    resort();
  }
  return *this;
}

// The bar decides which panel is used and so the padding, which is why the client area must be
// refitted on a change.
Window &Window::setBar(Bool on) {
  if (Bool(bar) != on) {
    bar = on;
    updateClientRect();
  }
  return *this;
}

// A window that is visible but covered by a sibling is brought forward; only an uncovered one is
// hidden.
Window &Window::activateOrHide() {
  if (hidden() || coveredBySibling()) activate();
  else hide();
  return *this;
}

// Not an area: min holds the smallest width and height, max the largest.
Rect Window::sizeLimit() const {
  Vec2 screen = D.half * 2;
  return Rect(0.045f, 0.045f, Max(screen.x, 4.0f), Max(screen.y, 4.0f));
}

Rect Window::drawArea() const {
  const Panel *p = panel(false);
  return p ? p->extendedRect(rect_) : rect_;
}

// The old client rectangle has to be read before clientRect_ is overwritten, since children
// compare the two to decide how to follow. The title buttons come after the new value because
// their layout reads it.
void Window::updateClientRect() {
  Rect oldClient = clientRectLocal();
  const Panel *p = panel(false);
  clientRect_ = rect_;
  if (p) {
    Rect pad = p->padding(rect_);
    clientRect_.min.x += pad.min.x;
    clientRect_.min.y += pad.min.y;
    clientRect_.max.x -= pad.max.x;
    clientRect_.max.y -= pad.max.y;
  }
  layoutTitleButtons();
  Rect newClient = clientRectLocal();
  for (Int i = children_.count() - 1; i >= 0; --i)
    if (GuiObj *c = children_[i]) c->parentClientRectChanged(&oldClient, newClient);
}

void Window::layoutTitleButtons() {
  const GuiSkin *s = usedSkin();
  const Panel *p = panel(false);
  Flt x = clientRect_.max.x, y = rect_.max.y;
  // A panel can only come from a skin, so s is known to be set here.
  if (p) {
    Vec2 off = s->window.buttonOffset;
    Flt f;
    if (p->scale(rect_, f)) off *= f;
    x += off.x;
    y += off.y;
  }
  // Button height is the strip between the window's top and the client area. Without a bar that
  // strip may be thin or empty, so the bar panel's padding is used if larger, and the menu bar's
  // height if nothing else gives a size.
  Flt e = rect_.max.y - clientRect_.max.y;
  if (!bar && s && s->window.barNormal) e = Max(e, s->window.barNormal->padding(rect_).max.y);
  if (e <= 0) e = s ? s->menubar.barHeight : 0;
  // Placed from right to left. With x = 1, e = 0.04 and square images, button 2 takes 0.96 to 1
  // and button 1 takes 0.92 to 0.96; a hidden button leaves no gap.
  for (Int i = 2; i >= 0; --i) {
    Button &b = buttons[i];
    if (!b.visible) continue;
    Flt w = e * buttonAspect(i);
    b.rect(Rect(x - w, y - e, x, y));
    x -= w;
  }
}

// The size is forced into sizeLimit with the top-left corner fixed: a request 0.02 wide starting
// at x = 0 becomes 0 to 0.045. The parent is told last, when the client area and children already
// fit, and gets null in place of both rectangles for a hidden window.
GuiObj &Window::rect(const Rect &r) {
  if (SameRect(r, rect_)) return *this;
  Rect l = sizeLimit();
  Flt w = Min(Max(r.w(), l.min.x), l.max.x);
  Flt h = Min(Max(r.h(), l.min.y), l.max.y);
  Rect old = rect_;
  rect_ = Rect(r.min.x, r.max.y - h, r.min.x + w, r.max.y);
  updateClientRect();
  if (parent_) {
    Rect now = rect_;
    parent_->childRectChanged(visible ? &old : nullptr, visible ? &now : nullptr, *this);
  }
  return *this;
}

// The client rectangle and title buttons lie in the parent's space and must shift too. Children
// are relative to the client area and follow without being touched.
GuiObj &Window::move(const Vec2 &delta) {
  if (delta.x == 0 && delta.y == 0) return *this;
  GuiObj::move(delta);
  clientRect_ += delta;
  for (Button &b : buttons) b.GuiObj::move(delta);
  return *this;
}

// Puts the children's origin at the client area's top-left corner, so positions inside the window
// have y at or below 0. A skin region with a pixel border costs the clip one pixel on each side,
// which keeps children off that border.
GuiContext Window::childContext(const GuiContext &ctx) const {
  GuiContext c;
  c.copy(ctx, visible, !disabled_);
  Rect area = Moved(clientRect_, ctx.offset);
  c.client = area;
  c.offset = Vec2(area.min.x, area.max.y);
  // Children never reach past what the parent shows.
  c.clip &= area;
  const GuiSkin *s = usedSkin();
  if (s && s->region.panel && s->region.panel->pixelBorder()) {
    c.clip.min += D.unitsPerPixel;
    c.clip.max -= D.unitsPerPixel;
  }
  return c;
}

// Hits are sought front to back: title buttons, children, then the window. The wheel target is set
// to the window first so that something deeper can replace it. A window fading out no longer takes
// the pointer.
GuiObj *Window::test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&mouseWheel) {
  if (!visible || !ctx.visible || fadeState == GUI_FADE_OUT) return nullptr;
  Rect r = Moved(rect_, ctx.offset);
  // Resizable sides reach outward by resizeBorder so an edge can be caught from just outside.
  // Clipping follows, so the added border cannot extend past what the parent shows.
  if (flags & WIN_RESIZABLE) {
    Flt b = GUI.resizeBorder;
    if (resizeSides & WIN_RIGHT) r.max.x += b;
    if (resizeSides & WIN_LEFT) r.min.x -= b;
    if (resizeSides & WIN_TOP) r.max.y += b;
    if (resizeSides & WIN_BOTTOM) r.min.y -= b;
  }
  r &= ctx.clip;
  if (!r.includes(pos)) return nullptr;
  mouseWheel = this;
  GuiContext own;
  own.copy(ctx, true, !disabled_);
  for (Int i = 2; i >= 0; --i)
    if (GuiObj *hit = buttons[i].test(own, pos, mouseWheel)) return hit;
  if (GuiObj *hit = children_.test(childContext(ctx), pos, mouseWheel)) return hit;
  return this;
}

// Handles the mouse's edge drag, the double-click on the title strip and the right-button resize,
// then leaves plain moves and touch gestures to pointerMove.
void Window::resize(const GuiContext &ctx) {
  GuiManager &g = GUI;
  Rect pc = parent_ ? parent_->clientRectLocal() : ScreenRect();
  Bool hasParent = parent_ != nullptr;
  Bool resizable = flags & WIN_RESIZABLE;
  if (g.mouseObject == this) {
    Vec2 m = Mouse.position - ctx.offset;
    // The gripped edge follows the pointer while the opposite one stays. With the right edge at 1
    // and a minimum width of 0.045, a pointer at 0.98 puts the left edge at 0.955. The parent test
    // then keeps the edge from leaving the parent entirely.
    if (Mouse.b(MOUSE_LEFT) && resizeEdges) {
      Rect l = DragLimits(sizeLimit(), rect_);
      Rect r = rect_;
      if (resizeEdges & WIN_LEFT) {
        r.min.x = Clamp(m.x, r.max.x - l.max.x, r.max.x - l.min.x);
        if (hasParent) r.min.x = Min(r.min.x, pc.max.x - EdgeMargin);
      } else if (resizeEdges & WIN_RIGHT) {
        r.max.x = Clamp(m.x, r.min.x + l.min.x, r.min.x + l.max.x);
        if (hasParent) r.max.x = Max(r.max.x, pc.min.x + EdgeMargin);
      }
      if (resizeEdges & WIN_TOP) {
        r.max.y = Clamp(m.y, r.min.y + l.min.y, r.min.y + l.max.y);
        if (hasParent) r.max.y = Max(r.max.y, pc.min.y + EdgeMargin);
      } else if (resizeEdges & WIN_BOTTOM) {
        r.min.y = Clamp(m.y, r.max.y - l.max.y, r.max.y - l.min.y);
        if (hasParent) r.min.y = Min(r.min.y, pc.max.y - EdgeMargin);
      }
      rect(r);
    }
    // Above the client area means the title strip. Dropping the edges stops the rest of this press
    // from resizing the window just toggled.
    if (resizable && Mouse.bd(MOUSE_LEFT) && m.y >= clientRect_.max.y) {
      toggleMaximized();
      resizeEdges = 0;
    }
    // A right drag resizes from anywhere on the window, by movement rather than position. Right
    // wins over left and bottom over top, so with all sides allowed the top-left corner stays put.
    if (resizable && Mouse.b(MOUSE_RIGHT)) {
      Vec2 d = Mouse.delta;
      if ((d.x != 0 || d.y != 0) && resizeSides) {
        Rect l = DragLimits(sizeLimit(), rect_);
        Rect r = rect_;
        if (resizeSides & WIN_RIGHT) r.max.x = Clamp(r.max.x + d.x, r.min.x + l.min.x, r.min.x + l.max.x);
        else if (resizeSides & WIN_LEFT) r.min.x = Clamp(r.min.x + d.x, r.max.x - l.max.x, r.max.x - l.min.x);
        if (resizeSides & WIN_BOTTOM) r.min.y = Clamp(r.min.y + d.y, r.max.y - l.max.y, r.max.y - l.min.y);
        else if (resizeSides & WIN_TOP) r.max.y = Clamp(r.max.y + d.y, r.min.y + l.min.y, r.min.y + l.max.y);
        rect(r);
      }
    }
  }
  if (flags & (WIN_MOVABLE | WIN_RESIZABLE)) pointerMove(pc, hasParent);
}

// Collects at most eight pointers acting on the window; the mouse joins only when it grips no
// edge, or a drag would resize and move at once. Two or more pointers on a resizable window pinch
// it, otherwise their average moves it.
void Window::pointerMove(const Rect &pc, Bool hasParent) {
  GuiManager &g = GUI;
  Pointer p[8];
  Int n = 0;
  for (Int i = 0; i < Touches.count() && n < 8; ++i) {
    Touch &t = Touches[i];
    if (t.on() && t.guiObject == this) p[n++] = Pointer{t.delta, t.position - t.delta};
  }
  if (n < 8 && g.mouseObject == this && Mouse.b(MOUSE_LEFT) && !resizeEdges)
    p[n++] = Pointer{Mouse.delta, Mouse.position - Mouse.delta};
  if (!n) return;
  if (n > 1 && (flags & WIN_RESIZABLE)) {
    // The centre comes from the positions before this frame's movement, so a pointer's own motion
    // cannot switch the side it pulls on.
    Vec2 centre;
    for (Int i = 0; i < n; ++i) centre += p[i].prev;
    centre /= Flt(n);
    Rect l = DragLimits(sizeLimit(), rect_);
    Rect r = rect_;
    Bool movable = flags & WIN_MOVABLE;
    // Pointers before at x = 0.2 and 0.8 have their centre at 0.5. Moves of -0.1 and 0.2 give a =
    // -0.1 and b = 0.2, so with room to grow the left edge goes out by 0.1 and the right by 0.2. A
    // pointer exactly on the centre counts for neither side.
    for (Int axis = 0; axis < 2; ++axis) {
      Flt below = 0, above = 0;
      Int nb = 0, na = 0;
      for (Int i = 0; i < n; ++i) {
        Flt prev = axis ? p[i].prev.y : p[i].prev.x, c = axis ? centre.y : centre.x;
        Flt mv = axis ? p[i].move.y : p[i].move.x;
        if (prev < c) below += mv, ++nb;
        else if (prev > c) above += mv, ++na;
      }
      Flt a = nb ? below / nb : 0, b = na ? above / na : 0;
      if (axis == 0)
        PinchAxis(r.min.x, r.max.x, a, b, l.min.x, l.max.x, movable, resizeSides & WIN_LEFT, resizeSides & WIN_RIGHT);
      else
        PinchAxis(r.min.y, r.max.y, a, b, l.min.y, l.max.y, movable, resizeSides & WIN_BOTTOM, resizeSides & WIN_TOP);
    }
    rect(r);
    return;
  }
  if (!(flags & WIN_MOVABLE)) return;
  Vec2 d;
  for (Int i = 0; i < n; ++i) d += p[i].move;
  // Averaged, so two fingers moving together carry the window their distance once, not twice.
  d /= Flt(n);
  if (d.x == 0 && d.y == 0) return;
  if (hasParent) {
    // Keeps a strip of the window inside the parent. In a parent from 0 to 1, a window at 0.4 to
    // 0.8 pushed right by 1 moves only 0.57, leaving 0.03 in view. A window narrower than the
    // margin uses its own size instead.
    Flt kx = Min(EdgeMargin, rect_.w()), ky = Min(EdgeMargin, rect_.h());
    d.x = Max(pc.min.x + kx - rect_.max.x, Min(pc.max.x - kx - rect_.min.x, d.x));
    d.y = Max(pc.min.y + ky - rect_.max.y, Min(pc.max.y - ky - rect_.min.y, d.y));
  }
  move(d);
}

void Window::update(const GuiContext &ctx) { updateWindow(ctx); }

// False only when a finished fade-out has just hidden the window; the caller must then leave the
// object alone. An invisible window returns true without further work.
Bool Window::updateWindow(const GuiContext &ctx) {
  GuiManager &g = GUI;
  GuiContext own;
  own.copy(ctx, visible, !disabled_);
  Bool resizable = flags & WIN_RESIZABLE;

  // Edges are chosen only while the left button is up, so a press keeps the grip it began with
  // even when the pointer runs ahead of the edge.
  if (!own.visible || g.mouseObject != this || !resizable || fadeState == GUI_FADE_OUT || Mouse.b(MOUSE_RIGHT)) {
    resizeEdges = 0;
  } else if (!Mouse.b(MOUSE_LEFT)) {
    Vec2 m = Mouse.position - ctx.offset;
    Vec2 px = D.unitsPerPixel;
    Byte e = 0;
    // Open-ended on the outer side, because the pointer may be in the border that test adds
    // outside the rectangle. At most one side per axis is set, so the result is an edge or a
    // corner.
    if (m.x <= rect_.min.x + px.x) e |= WIN_LEFT;
    else if (m.x >= rect_.max.x - px.x) e |= WIN_RIGHT;
    if (m.y <= rect_.min.y + px.y) e |= WIN_BOTTOM;
    else if (m.y >= rect_.max.y - px.y) e |= WIN_TOP;
    resizeEdges = e & resizeSides;
  }
  if (!own.visible) return true;

  // This asks the surrounding context alone, so the window's own disabled_ flag does not stop it
  // from being moved or resized.
  if (ctx.enabled) resize(ctx);

  mouseHighlight = g.mouseWindow == this ? 1.0f : Max(0.0f, mouseHighlight - g.highlightStep);
  keyboardHighlight_ =
      g.keyboardWindow == this && MainApp.active ? 1.0f : Max(0.0f, keyboardHighlight_ - g.highlightStep);

  // fade runs from 0 to 1 and multiplies alpha: at fade 0.5 a window with alpha 0.8 shows at 0.4.
  Flt step = Flt(Time.step());
  if (fadeState == GUI_FADE_IN) {
    fade += step * g.fadeInSpeed;
    if (fade > 1) fade = 1, fadeState = GUI_FADE_NONE;
    currentAlpha = fade * alpha;
  } else if (fadeState == GUI_FADE_OUT) {
    fade -= step * g.fadeOutSpeed;
    if (fade < 0) {
      // The hide may end the window (a subclass's may free it): nothing of it is touched after.
      hide();
      return false;
    }
    currentAlpha = fade * alpha;
  }

  if (own.enabled) {
    children_.update(childContext(ctx));
    for (Button &b : buttons) b.update(own);
  }
  return true;
}

// Cancels a running fade and shows the window at its full alpha at once.
GuiObj &Window::show() {
  GuiObj::show();
  currentAlpha = alpha;
  fadeState = GUI_FADE_NONE;
  fade = 1;
  return *this;
}

// Keyboard ownership is asked before the base hide, while the window is still shown. If it had the
// keyboard, the last sibling window in the parent's list that is visible and not fading out is
// activated. fade ends at 0, so a later fadeIn starts from nothing.
GuiObj &Window::hide() {
  if (visible) {
    GuiManager &g = GUI;
    Bool hadKeyboard = isAncestorOf(g.keyboard);
    GuiObj::hide();
    GuiObjChildren *list = parent_ ? parent_->children() : nullptr;
    if (hadKeyboard && list)
      for (Int i = list->count() - 1; i >= 0; --i) {
        GuiObj *o = (*list)[i];
        if (o != this && o->kind == GO_WINDOW && o->visible && o->fading() != GUI_FADE_OUT) {
          o->activate();
          break;
        }
      }
  }
  fadeState = GUI_FADE_NONE;
  fade = currentAlpha = 0;
  return *this;
}

GuiObj &Window::fadeIn() {
  if (visible && fadeState != GUI_FADE_OUT) return *this;
  // show sets fade to 1, so the old value is saved first. A window caught at 0.4 while fading out
  // then comes back from 0.4 instead of jumping.
  Flt kept = fade;
  show();
  if (GUI.windowFade) {
    fade = kept;
    fadeState = GUI_FADE_IN;
    currentAlpha = fade * alpha;
  }
  return *this;
}

// With fading on, this only starts the fade, and updateWindow hides the window when it runs out.
// An open menu belonging to the window is closed right away rather than outlasting it.
GuiObj &Window::fadeOut() {
  if (!visible) return *this;
  GuiManager &g = GUI;
  if (g.windowFade) {
    fadeState = GUI_FADE_OUT;
    if (g.menu && isAncestorOf(g.menu)) g.menu->hide();
  } else {
    hide();
  }
  return *this;
}

GuiObj &Window::fadeToggle() {
  if (hidden() || fadeState == GUI_FADE_OUT) return fadeIn();
  return fadeOut();
}

Window &Window::fadeTo(Bool in) {
  if (in) fadeIn();
  else fadeOut();
  return *this;
}

// Keeps no earlier rectangle: a window that already fills the parent goes to half the parent's
// coordinates, so -1 to 1 becomes -0.5 to 0.5. Sides missing from resizeSides stay where they are
// in both states.
Window &Window::toggleMaximized() {
  Rect pc = parent_ ? parent_->clientRectLocal() : ScreenRect();
  auto sides = [&](const Rect &from) {
    Rect t = rect_;
    if (resizeSides & WIN_RIGHT) t.max.x = from.max.x;
    if (resizeSides & WIN_LEFT) t.min.x = from.min.x;
    if (resizeSides & WIN_TOP) t.max.y = from.max.y;
    if (resizeSides & WIN_BOTTOM) t.min.y = from.min.y;
    return t;
  };
  Rect t = sides(pc);
  if (SameRect(t, rect_)) t = sides(Rect(pc.min * 0.5f, pc.max * 0.5f));
  rect(t);
  return *this;
}

// Keeps a window docked as its parent changes size. The height of the first visible menu bar is
// taken off the top of both rectangles, so a window just under the bar counts as being at the top.
void Window::parentClientRectChanged(const Rect *oldClient, const Rect &newClient) {
  if (!oldClient) return;
  Rect o = *oldClient, n = newClient;
  if (parent_)
    if (GuiObjChildren *list = parent_->children())
      for (Int i = 0; i < list->count(); ++i) {
        GuiObj *c = (*list)[i];
        if (c->kind == GO_MENU_BAR && c->visible) {
          Flt h = c->rect_.h();
          o.max.y -= h;
          n.max.y -= h;
          break;
        }
      }
  Vec2 d;
  const Rect &r = rect_;
  // One axis: lo, hi of the window; old and new parent edges.
  auto dock = [](Flt lo, Flt hi, Flt oldLo, Flt oldHi, Flt newLo, Flt newHi) -> Flt {
    Flt dLo = newLo - oldLo, dHi = newHi - oldHi;
    Bool grew = newHi - newLo >= oldHi - oldLo;
    // When the parent grows from 1 to 1.5, a window at 0.6 to 0.99 is near the high edge alone and
    // moves by 0.5. One near both edges or neither stays.
    if (grew) {
      Bool atLo = lo <= oldLo + EdgeMargin, atHi = hi >= oldHi - EdgeMargin;
      if (atLo && !atHi) return dLo;
      if (atHi && !atLo) return dHi;
      return 0;
    }
    // On shrinking, only a window past a single edge moves, and no further than that edge did.
    // With the edge going from 1 to 0.8, a window ending at 0.99 moves back 0.19, while one that
    // already reached 1.2 moves only 0.2.
    Bool outHi = hi > newHi, outLo = lo < newLo;
    if (outHi && !outLo) return Max(newHi - hi, dHi);
    if (outLo && !outHi) return Min(newLo - lo, dLo);
    return 0;
  };
  d.x = dock(r.min.x, r.max.x, o.min.x, o.max.x, n.min.x, n.max.x);
  d.y = dock(r.min.y, r.max.y, o.min.y, o.max.y, n.min.y, n.max.y);
  move(d);
  if (flags & WIN_RESIZABLE) {
    if (rect_.w() > n.w() || rect_.h() > n.h()) {
      size(Min(rect_.w(), n.w()), Min(rect_.h(), n.h()));
      // The later test on each axis wins, so if the minimum size still exceeds the parent, the
      // left and top edges are the ones kept inside.
      Vec2 back;
      if (rect_.max.x > n.max.x) back.x = n.max.x - rect_.max.x;
      if (rect_.min.x + back.x < n.min.x) back.x = n.min.x - rect_.min.x;
      if (rect_.min.y < n.min.y) back.y = n.min.y - rect_.min.y;
      if (rect_.max.y + back.y > n.max.y) back.y = n.max.y - rect_.max.y;
      move(back);
    }
  }
}

void Window::draw(const GuiContext &ctx) {
  if (!visible || !ctx.visible) return;
  GuiManager &g = GUI;
  Bool active = g.keyboardWindow == this && MainApp.active;
  GuiContext child = childContext(ctx);
  GuiContext own = ctx;
  own.visible = 1;
  own.enabled = active;
  const GuiSkin *s = usedSkin();

  // A translucent window is first drawn whole into a layer and then blended once; otherwise its
  // panel, children and buttons would show through one another.
  Bool layered = effect || currentAlpha < OpaqueAlpha;
  Rect area = Moved(drawArea(), ctx.offset);
  if (layered) {
    D.clip(nullptr);
    D.layerBegin();
    if (effect) {
      D.clearCol(Vec4(0, 0, 0, 0));
    } else {
      // Only the window's area, with a pixel to spare, is cleared, as only that area is copied
      // back from the layer.
      Rect a = area;
      a.extend(D.unitsPerPixel);
      Byte was = D.alpha(0);
      a.draw(Color(0, 0, 0, 0));
      D.alpha(was);
    }
  } else {
    D.clip(&ctx.clip);
  }

  Rect sr = Moved(rect_, ctx.offset);
  if (const Panel *p = panel(active)) p->draw(active ? s->window.activeColor : s->window.normalColor, sr);

  const TextStyle *ts = nullptr;
  if (s) ts = active ? s->window.textStyleActive.get() : s->window.textStyleNormal.get();
  if (bar && title.is() && ts) {
    Flt h = rect_.max.y - clientRect_.max.y;
    Flt p = h * s->window.textMargin;
    Rect ta(ctx.offset.x + clientRect_.min.x + p, sr.max.y - h, ctx.offset.x + clientRect_.max.x - p, sr.max.y);
    TextStyle style(*ts);
    Flt size = h * s->window.textSize;
    // style is a copy, so the size, highlight and alignment set here never reach the skin. The
    // full mouse highlight adds 28 to each colour channel, capped at 255.
    style.size = Vec2(size, size);
    Byte grey = Byte(Min(255.0f, 0.11f * 255 * mouseHighlight + 0.5f));
    style.color = Color(Byte(Min(255, style.color.r + grey)), Byte(Min(255, style.color.g + grey)),
                        Byte(Min(255, style.color.b + grey)), style.color.a);
    Flt limit = ta.max.x;
    for (const Button &b : buttons)
      if (b.visible) limit = Min(limit, b.rect_.min.x + ctx.offset.x - p);
    Flt w = style.textWidth(title);
    // The title is aligned over the whole bar as long as it clears the buttons. Centred text 0.5
    // wide in a bar from 0 to 1 ends at 0.75; with a limit of 0.7 the area is cut to 0.7 and the
    // text centred there. Text wider than the cut area is aligned to show its beginning.
    if (style.align.x < 0.9999695f) {
      Flt t = (style.align.x + 1) / 2;
      Flt anchor = ta.max.x + (ta.min.x - ta.max.x) * t;
      if (anchor + w * t > limit) {
        ta.max.x = limit;
        if (w > ta.w()) style.align.x = 1;
      }
    } else {
      ta.max.x = Min(ta.max.x, limit);
    }
    Rect clip = ta;
    clip &= ctx.clip;
    if (clip.valid()) {
      D.clip(&clip);
      style.drawWrapped(ta, title(), 0);
      if (layered) D.clip(nullptr);
      else D.clip(&ctx.clip);
    }
  }

  // Title buttons are drawn over the children, matching the order in which test finds them.
  children_.draw(child);
  for (Button &b : buttons) b.draw(own);

  if (layered) {
    RenderTargetPtr layer = D.layerEnd();
    if (layer) {
      D.clip(&ctx.clip);
      if (effect) {
        effect->draw(*layer, ScreenRect());
      } else {
        Byte was = D.alpha(5);
        Byte a = Byte(Clamp(currentAlpha, 0, 1) * 255 + 0.5f);
        Color c(a, a, a, a);
        Rect tex = D.screenToUV(area);
        Rect to = area;
        Flt fs = g.fadeScale;
        // The window also scales around its centre while fading: with fadeScale 0.8 and fade 0.5,
        // u is 0.9 and the picture is drawn at 90 percent. At fade 1 it is back to full size.
        if (std::fabs(fs - 1) > 1.0f / 32768) {
          fs = Clamp(fs, 0, 2);
          Flt u = (1 - fs) * fade + fs;
          Vec2 c0 = area.center(), half = area.size() * (0.5f * u);
          to = Rect(c0 - half, c0 + half);
        }
        layer->drawPart(c, Color(0, 0, 0, 0), to, tex);
        D.alpha(was);
      }
    }
  }

  if (resizeEdges && g.mouseObject == this) {
    Int image = -1;
    // Opposite edges share an image, as do opposite corners; any other value draws none.
    switch (resizeEdges) {
      case 1: case 2: image = 2; break;
      case 4: case 8: image = 3; break;
      case 5: case 10: image = 4; break;
      case 6: case 9: image = 5; break;
    }
    if (const Image *img = image >= 0 ? g.images[image] : nullptr) {
      Flt h = 0.05f, w = h * (img->h() ? Flt(img->w()) / img->h() : 1);
      Vec2 lt = D.snap(Vec2(Mouse.position.x - w / 2, Mouse.position.y + 0.025f));
      D.clip(&ctx.clip);
      img->draw(Rect(lt.x, lt.y - h, lt.x + w, lt.y));
    }
  }
}

Bool Window::save(File &f) const {
  if (!GuiObj::save(f)) return false;
  // The order and sizes must match what load reads: three single bytes, 4 for level, 16 for the
  // rectangle, two more bytes and two 4-byte floats make 33. The first byte is the version.
  Byte block[33];
  block[0] = 5;
  block[1] = flags;
  block[2] = resizeSides;
  std::memcpy(block + 3, &level, 4);
  std::memcpy(block + 7, &clientRect_, 16);
  block[23] = bar;
  block[24] = fadeState;
  std::memcpy(block + 25, &fade, 4);
  std::memcpy(block + 29, &alpha, 4);
  f.put(block, 33);
  f.putStr(title);
  PutRefId(f, skin);
  if (!f.ok) return false;
  for (const Button &b : buttons)
    if (!b.save(f)) return false;
  return f.ok;
}

// Any failure ends in clear, so a window is never left half loaded.
Bool Window::load(File &f, const Char *path) {
  clear();
  if (!GuiObj::load(f, path)) {
    clear();
    return false;
  }
  UInt version = 0;
  f.getUInt(version);
  if (!f.ok || version > 5) {
    clear();
    return false;
  }
  // clear left alpha at 0, and files before version 4 store none, so they need this default.
  alpha = 1;
  Rect client;
  if (version >= 3) {
    f.get(&flags, 1);
    f.get(&resizeSides, 1);
    f.get(&level, 4);
    f.get(&client, 16);
    f.get(&bar, 1);
    f.get(&fadeState, 1);
    f.get(&fade, 4);
    if (version >= 4) f.get(&alpha, 4);
    f.getStr(title);
    if (version >= 4) GetRefId(f, skin, path);
    else GetRefName(f, skin, path);
  } else {
    // Versions before 3 store the bar flag inverted and no resizeSides, which keeps the value from
    // reset. Each has its own string format, and the second string is read only to move past it.
    Byte noBar = 0;
    f.get(&flags, 1);
    f.get(&level, 4);
    f.get(&client, 16);
    f.get(&noBar, 1);
    f.get(&fadeState, 1);
    SkipBytes(f, 4);
    f.get(&fade, 4);
    SkipBytes(f, 4);
    bar = !noBar;
    if (version == 2) {
      f.getStr32(title);
      f.getStr32();
    } else if (version == 1) {
      title = f.getStrZ();
      f.getStrZ();
    } else {
      title = f.getStr8Z();
      f.getStr8Z();
    }
  }
  clientRect_ = client;
  Bool ok = f.ok;
  for (Int i = 0; ok && i < 3; ++i) ok = buttons[i].load(f, path);
  // Stored fade states outside the known ones mean none.
  if (fadeState > GUI_FADE_OUT) fadeState = GUI_FADE_NONE;
  if (!ok || !f.ok) {
    clear();
    return false;
  }
  kind = GO_WINDOW;
  // currentAlpha is not in the file and has to be derived from the two values that are.
  currentAlpha = fade * alpha;
  setup();
  return true;
}

// Closable window.
void ClosableWindow::update(const GuiContext &ctx) {
  GuiManager &g = GUI;
  // On false the window may no longer exist, so not even its members may be read.
  if (!updateWindow(ctx)) return;
  if (g.keyboardWindow != this || !buttons[2].func_) return;
  const KeyEvent &k = Keyboard.current;
  Bool first = k.flags & KEY_FLAG_FIRST;
  // Escape and the back key count only on their first event, not on repeats. A middle press must
  // fall inside this window but not inside an open menu.
  Bool close = (k.key == KEY_ESCAPE && first && !(k.flags & (KEY_FLAG_CTRL | KEY_FLAG_SHIFT))) ||
               (k.key == KEY_BROWSER_BACK && first) ||
               (Mouse.bp(MOUSE_MIDDLE) && isAncestorOf(g.mouseObject) &&
                !(g.menu && g.menu->isAncestorOf(g.mouseObject)));
  if (!close) return;
  // The input is taken before the push, so nothing updated later this frame acts on it too. Going
  // through the button leaves the choice of hiding or fading to its callback.
  Keyboard.eat();
  Mouse.eat(MOUSE_MIDDLE);
  buttons[2].push();
}

// Viewport.
Viewport::~Viewport() { Viewport::clear(); }

Viewport &Viewport::clear() {
  GuiObj::clear();
  frameColor = Color();
  fovMode = 0;
  fov = from = range = 0;
  drawFunc = nullptr;
  return *this;
}

Viewport &Viewport::create(const Rect &r, ViewportFunc func) {
  clear();
  kind = GO_VIEWPORT;
  visible = 1;
  rect_ = r;
  drawFunc = func;
  return *this;
}

// Takes the wheel whenever it is hit, replacing whatever target the base test left.
GuiObj *Viewport::test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&mouseWheel) {
  GuiObj *hit = GuiObj::test(ctx, pos, mouseWheel);
  if (hit) mouseWheel = this;
  return hit;
}

void Viewport::draw(const GuiContext &ctx) {
  if (!visible || !ctx.visible) return;
  Rect sr = Moved(rect_, ctx.offset);
  if (drawFunc) {
    // The visible part only decides whether to draw at all. The view is still set to the full
    // rectangle, so a partly clipped viewport is cut off rather than squeezed.
    Rect a = ctx.clip;
    a.min += D.unitsPerPixel;
    a.max -= D.unitsPerPixel;
    a &= sr;
    if (a.min.x < a.max.x && a.min.y < a.max.y) {
      // The callback may change the view and the active camera, so both are saved and put back for
      // whatever is drawn next. The fields must be restored before viewApply, which puts them into
      // effect.
      ViewParams asked = D.viewAsked;
      Rect viewRect = D.viewScreenRect;
      Flt given = D.viewFovGiven;
      Camera cam = ActiveCam;
      D.viewRect(&sr, from, range, Vec2(fov, fov), fovMode);
      D.clip(&ctx.clip);
      drawFunc(*this);
      D.viewAsked = asked;
      D.viewScreenRect = viewRect;
      D.viewFovGiven = given;
      D.viewApply();
      ActiveCam = cam;
      ActiveCam.set();
    }
  }
  if (frameColor.a) {
    D.clip(&ctx.clip);
    sr.draw(frameColor, false);
  }
}

Bool Viewport::save(File &f) const {
  if (!GuiObj::save(f)) return false;
  f.putUInt(1);
  f.put(&frameColor, 4);
  return f.ok;
}

// Only the frame colour is stored here. The view settings are taken from the display as it is at
// load time, and drawFunc stays null, so nothing is drawn inside until the owner sets it.
Bool Viewport::load(File &f, const Char *path) {
  clear();
  UInt version = 0;
  if (!GuiObj::load(f, path) || !f.getUInt(version).ok || version > 1) {
    clear();
    return false;
  }
  Color c;
  f.get(&c, 4);
  if (!f.ok) {
    clear();
    return false;
  }
  // Version 0 stored red and blue the other way round.
  if (version == 0) c = Color(c.b, c.g, c.r, c.a);
  frameColor = c;
  kind = GO_VIEWPORT;
  fovMode = D.viewAsked.fovMode;
  fov = D.viewFovGiven;
  from = D.viewAsked.from;
  range = D.viewAsked.range;
  return true;
}

// Custom object.
GuiCustom::~GuiCustom() { GuiCustom::clear(); }

GuiCustom &GuiCustom::clear() {
  GuiObj::clear();
  option = 0;
  return *this;
}

GuiCustom &GuiCustom::create(void *u) {
  clear();
  user = u;
  kind = GO_CUSTOM;
  visible = 1;
  return *this;
}

Bool GuiCustom::save(File &f) const {
  if (!GuiObj::save(f)) return false;
  f.putUInt(0);
  f.put(&option, 1);
  return f.ok;
}

// Accepts version 0 alone; a failed read leaves the object cleared.
Bool GuiCustom::load(File &f, const Char *path) {
  clear();
  UInt version = 0;
  Byte o = 0;
  if (!GuiObj::load(f, path) || !f.getUInt(version).ok || version > 0 || !f.get(&o, 1)) {
    clear();
    return false;
  }
  option = o;
  kind = GO_CUSTOM;
  return true;
}
}  // namespace Ko
