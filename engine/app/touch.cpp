/*
 * Tracks fingers, pens and optionally the mouse as one list of touches. The pointer functions only
 * record positions, pushes and releases as events arrive; TouchUpdate then derives movement,
 * velocity, scrolling, taps and double taps once per frame. TouchClear must follow it, as it drops
 * the one-frame state bits and the ended touches. Ended touches leave a record in TapHistory,
 * against which later pushes are matched.
 */
#include "engine/app/touch.h"

#include <cmath>

#include "engine/app/application.h"
#include "engine/app/input_devices.h"
#include "engine/app/mouse.h"
#include "engine/core/timer.h"
#include "engine/platform/sdl/window_sdl.h"

namespace Ko {
TouchList Touches;
Memc<TapRecord> TapHistory;
Bool TouchMouseEmulation = false;

namespace {
UInt next_touch_id = 1;

UInt NewTouchId() {
  UInt id = next_touch_id++;
  // Id 0 means no touch to findId, so when the counter wraps to 0 the next value, 1, is taken.
  if (!id) id = next_touch_id++;
  return id;
}

GuiObj *ObjectAt(const Vec2 &pos) { return GuiServices.objectAt ? GuiServices.objectAt(pos) : nullptr; }

// GUI kinds that a scroll must not activate: button, check box, combo box, slide bar, slider,
// tabs, text box, text line.
Bool ScrollTakesOver(Byte kind) {
  switch (kind) {
    case 1: case 2: case 3: case 12: case 13: case 14: case 16: case 17: return true;
  }
  return false;
}

ULong MouseHandle() { return ULong(reinterpret_cast<uintptr_t>(&Mouse)); }

// The touch stays in the list until TouchClear, so that UpdateTouch can still act on the release.
// A pointer that was only hovering is marked for removal without a release bit.
void Release(Touch &t) {
  t.removed = true;
  if (t.state & TOUCH_DOWN) t.state = Byte((t.state & ~TOUCH_DOWN) | TOUCH_RELEASED);
}

void Follow(Touch &t, const VecI2 &pixel) {
  // Adds up over the frame's events, before the old pixel is overwritten: moves from 10 to 13 and
  // on to 18 give 8.
  t.pixelDelta += pixel - t.pixel;
  t.pixel = pixel;
  t.position = PixelToScreen(pixel);
}

void EmulateWithMouse() {
  Touch *t = Touches.find(MouseHandle());
  if (Mouse.bp(MOUSE_LEFT)) {
    if (!t) {
      Touch fresh;
      fresh.start(Mouse.pixel, Mouse.position, MouseHandle(), false);
      t = &Touches.add(fresh);
    } else {
      t->pixel = Mouse.pixel;
      t->position = Mouse.position;
    }
    Bool dbl = Mouse.bd(MOUSE_LEFT);
    t->state = dbl ? Byte(TOUCH_DOWN | TOUCH_PUSHED | TOUCH_DOUBLE) : Byte(TOUCH_DOWN | TOUCH_PUSHED);
    // The second click of a double click is not recorded as a tap, so a third one does not pair
    // with it.
    t->tapCandidate = !dbl;
  }
  if (!t) return;
  if (Mouse.b(MOUSE_LEFT)) {
    t->pixel = Mouse.pixel;
    t->position = Mouse.position;
    t->pixelDelta = Mouse.desktopDelta;
  } else if (!t->removed) {
    Release(*t);
    if (Mouse.tapped(MOUSE_LEFT)) t->state |= TOUCH_TAPPED;
  }
}

void UpdateTouch(Touch &t, Flt step, Dbl now, Flt scale) {
  const GuiInputLink &gui = GuiInputServices;
  t.delta = t.position - t.previousPosition;
  t.previousPosition = t.position;
  t.scaledDelta = t.delta * scale;
  t.smoothPosition = t.positionSmoother.update(t.position);
  // On a push or release frame without movement the velocity is left as it was. A finger that
  // lifts while standing still for that one frame thus keeps the speed the slide below needs. The
  // step test prevents a division by zero.
  Bool edge = t.state & (TOUCH_PUSHED | TOUCH_RELEASED);
  if ((!edge || t.scaledDelta.length2() != 0) && step != 0)
    t.velocity = t.velocitySmoother.update(t.scaledDelta / step, step);

  Dbl held = now - t.startTime;
  if (t.state & TOUCH_DOWN) {
    // Squared, to match the squared limits: 0.000625 is 0.025 and 0.004225 is 0.065. At a scaled
    // distance of 0.03 a finger counts as moved at once, a pen only when held 0.07 seconds beyond
    // the frame step; at 0.07 both do.
    Flt d = (t.position - t.startPosition).length2() * scale * scale;
    if (!t.moved) {
      if (t.stylus) t.moved = (d >= 0.000625f && held >= step + 0.07) || d >= 0.004225f;
      else t.moved = d >= 0.000625f;
    }
    if (t.moved && held >= step + 0.15) t.scrolling = true;
    if (t.id != gui.dragged()) {
      // The larger component picks the axis, a tie going to vertical: (0.3, -0.2) sets 0x01. Bits
      // add up during the touch, so going sideways and then down enables both axes.
      if (t.velocity.x != 0 || t.velocity.y != 0)
        t.axes |= std::fabs(t.velocity.x) > std::fabs(t.velocity.y) ? 0x01 : 0x02;
      GuiObj *region = gui.region(t.guiObject);
      if (region && t.guiObject != region) {
        REGION_PART part = gui.part(region, t.guiObject);
        if (part == REGION_CONTENT) t.regionScroll = true;
      }
    }
  } else if (!(t.state & TOUCH_RELEASED)) {
    t.moved = t.scrolling = t.regionScroll = false;
  }

  if (t.regionScroll) {
    GuiObj *region = gui.region(t.guiObject);
    if (region) {
      if (gui.scroll) {
        // Moving right by 0.1 scrolls axis 0 by -0.1, so the content follows the finger; the
        // vertical delta keeps its sign.
        if (t.axes & 0x01) gui.scroll(region, 0, -t.delta.x);
        if (t.axes & 0x02) gui.scroll(region, 1, t.delta.y);
      }
      // The control under the finger gives way, so a scroll does not press it.
      if (t.moved && t.guiObject != region && ScrollTakesOver(gui.kind(t.guiObject))) t.guiObject = region;
    }
  }

  if (t.state & TOUCH_RELEASED) {
    t.force = 0;
    // The frame step is added to the limit because time advances in whole frames: at a step of
    // 0.016 a touch held up to 0.266 seconds still taps.
    if (!t.moved && held <= step + 0.25) t.state |= TOUCH_TAPPED;
    if (t.id != gui.dragged()) {
      GuiObj *region = gui.region(t.guiObject);
      REGION_PART part = region ? gui.part(region, t.guiObject) : REGION_VIEW;
      if (region && part != REGION_VIEW) {
        Vec2 speed(0, 0);
        // Scroll bars slide opposite to the content: a horizontal velocity of 2 gives 0.2 on the
        // bar but -0.2 on the content. An axis the touch never favoured gets no speed.
        if (part == REGION_SCROLL_X) {
          if (t.axes & 0x01) speed.x = 0.1f * t.velocity.x;
        } else if (part == REGION_SCROLL_Y) {
          if (t.axes & 0x02) speed.y = -0.1f * t.velocity.y;
        } else {
          if (t.axes & 0x01) speed.x = -0.1f * t.velocity.x;
          if (t.axes & 0x02) speed.y = 0.1f * t.velocity.y;
        }
        // The limit is 0.15 squared, so with one axis active a velocity below 1.5 starts no slide.
        if (speed.length2() >= 0.0225f && gui.slide) {
          gui.slide(region, 0, speed.x);
          gui.slide(region, 1, speed.y);
        }
      }
    }
  }

  if (t.state & TOUCH_PUSHED) {
    // Backwards, since expired records are removed on the way. A match needs a push within 0.33
    // seconds plus a step and a scaled distance of at most 0.08; it uses up the record.
    for (Int i = TapHistory.count() - 1; i >= 0; --i) {
      const TapRecord &tap = TapHistory[i];
      if (now - tap.time > step + 0.33) {
        TapHistory.remove(i, true);
        continue;
      }
      if (((tap.position - t.position) * scale).length2() <= 0.0064f) {
        t.state |= TOUCH_DOUBLE;
        t.tapCandidate = false;
        TapHistory.remove(i, true);
        break;
      }
    }
  }
}
}  // namespace

Touch::Touch() {
  positionSmoother.mode = 3;
  velocitySmoother.slotTime = 1.0f / 120;
}

void Touch::start(const VecI2 &pix, const Vec2 &pos, ULong h, Bool pen) {
  id = NewTouchId();
  startTime = Time.appTime();
  startPosition = previousPosition = position = smoothPosition = pos;
  // Fills the smoother with the first position, so that smoothing starts there and not at a stale
  // value.
  positionSmoother.fillHistory(pos);
  pixel = pix;
  handle = h;
  guiObject = ObjectAt(pos);
  stylus = pen;
}

// For a pointer already in the list, such as a pen that hovered before touching down. The id and
// smoothing history stay, while the start time and position begin anew, so the tap and movement
// tests measure from this push.
void Touch::restart(const VecI2 &pix, const Vec2 &pos) {
  startTime = Time.appTime();
  startPosition = position = pos;
  pixel = pix;
  guiObject = ObjectAt(pos);
  axes = 0;
}

void Touch::setGuiObject(Int index, GuiObj *object) {
  // The cast turns a negative index into a huge one, so -1 fails the range test and sets the mouse
  // focus instead.
  if (UInt(index) < UInt(Touches.count())) Touches[index].guiObject = object;
  else if (GuiInputServices.setMouseFocus) GuiInputServices.setMouseFocus(object);
}

Touch *TouchList::find(ULong handle) {
  for (Touch &t : list_)
    if (t.handle == handle) return &t;
  return nullptr;
}

Touch *TouchList::findId(UInt id) {
  if (!id) return nullptr;
  for (Touch &t : list_)
    if (t.id == id) return &t;
  return nullptr;
}

Touch &TouchList::add(const Touch &touch) { return list_.New() = touch; }

namespace {
Touch &Begin(ULong handle, const VecI2 &pixel, Bool stylus, Bool down) {
  Vec2 pos = PixelToScreen(pixel);
  Touch *t = Touches.find(handle);
  if (t) {
    // A pointer that returns before TouchClear cancels its pending removal and keeps its id.
    t->removed = false;
    if (down) t->restart(pixel, pos);
  } else {
    Touch fresh;
    fresh.start(pixel, pos, handle, stylus);
    t = &Touches.add(fresh);
  }
  if (down) {
    t->state = TOUCH_DOWN | TOUCH_PUSHED;
    t->force = 1;
  }
  return *t;
}
}  // namespace

void TouchPointerDown(ULong handle, const VecI2 &pixel, Bool stylus) { Begin(handle, pixel, stylus, true); }
void TouchPointerEnter(ULong handle, const VecI2 &pixel, Bool stylus) { Begin(handle, pixel, stylus, false); }

void TouchPointerMove(ULong handle, const VecI2 &pixel) {
  if (Touch *t = Touches.find(handle)) Follow(*t, pixel);
}

void TouchPointerUp(ULong handle, const VecI2 &pixel) {
  if (Touch *t = Touches.find(handle)) {
    Follow(*t, pixel);
    Release(*t);
  }
}

void TouchPointerLost(ULong handle) {
  if (Touch *t = Touches.find(handle)) Release(*t);
}

void TouchEvent(InputLink::TOUCH kind, ULong id, Flt x, Flt y, Flt, Flt, Flt) {
  VecI2 size = ClientSize();
  // Positions off the window (a finger dragged out) stay where the system reports them.
  VecI2 pixel(Int(std::floor(x * Flt(size.x))), Int(std::floor(y * Flt(size.y))));
  switch (kind) {
    case InputLink::TOUCH_DOWN: TouchPointerDown(id, pixel, false); break;  // no pen type here
    case InputLink::TOUCH_MOVE: TouchPointerMove(id, pixel); break;
    case InputLink::TOUCH_UP: TouchPointerUp(id, pixel); break;
  }
}

VecI2 ClientSize() {
  Int w = 0, h = 0;
  if (!MainApp.window || !Platform::WindowSize(MainApp.window, w, h)) return VecI2(0, 0);
  return VecI2(w, h);
}

void TouchUpdate() {
  // Comes first, so the emulated touch goes through the same update in this frame as the real
  // ones.
  if (TouchMouseEmulation) EmulateWithMouse();
  Flt step = Flt(Time.step());
  Dbl now = Time.appTime();
  Flt scale = DisplayScale();
  for (Int i = Touches.count() - 1; i >= 0; --i) UpdateTouch(Touches[i], step, now, scale);
}

void TouchClear() {
  for (Int i = Touches.count() - 1; i >= 0; --i) {
    Touch &t = Touches[i];
    if ((t.state & TOUCH_RELEASED) && t.tapCandidate) {
      TapRecord &tap = TapHistory.New();
      // The start of the touch is stored, not its end, so a double tap is timed and measured from
      // push to push.
      tap.time = t.startTime;
      tap.position = t.startPosition;
    }
    if (t.removed) {
      Touches.remove(i);
    } else {
      // Keeps only the down bit, so pushes, taps and double taps are seen for a single frame.
      t.state &= TOUCH_DOWN;
      t.pixelDelta = VecI2(0, 0);
    }
  }
}

void TouchDel() {
  Touches.del();
  TapHistory.freeAll();
}
}  // namespace Ko
