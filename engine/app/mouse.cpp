/*
 * Window events become a per-frame picture of the pointer: position, deltas, button bits, wheel
 * steps and drag state. Between frames the feeds change pixel, rawDelta, wheel and buttons;
 * update() derives the rest from them, and clear() resets the per-frame values. Three ways of
 * showing the cursor, by the system, as an icon or as an image drawn by the engine, are chosen by
 * applyCursor() and must agree with the tests in draw(). Freezing and clipping both go through
 * applyClip(), which depends on whether the program is active, so acquire() runs it again.
 */
#include "engine/app/mouse.h"

#include <cmath>
#include <cstdlib>

#include "engine/app/application.h"
#include "engine/app/display_link.h"
#include "engine/app/input_devices.h"
#include "engine/app/services.h"
#include "engine/app/window.h"
#include "engine/core/timer.h"
#include "engine/platform/sdl/input_sdl.h"
#include "engine/platform/sdl/window_sdl.h"

namespace Ko {
// This and the helpers below fall back to plain pixels at scale 1 while their display hooks are
// null, so the mouse already works before a display exists.
Vec2 PixelToScreen(const VecI2 &pixel) {
  return DisplayServices.pixelToScreen ? DisplayServices.pixelToScreen(pixel) : Vec2(pixel);
}
VecI2 ScreenToPixel(const Vec2 &pos) {
  if (ScreenServices.screenToPixel) return ScreenServices.screenToPixel(pos);
  return VecI2(Int(std::lround(pos.x)), Int(std::lround(pos.y)));
}
Vec2 PixelToScreenSize(const VecI2 &size) {
  return ScreenServices.pixelToScreenSize ? ScreenServices.pixelToScreenSize(size) : Vec2(size);
}
Vec2 SnapToPixel(const Vec2 &pos) {
  return ScreenServices.snapToPixel ? ScreenServices.snapToPixel(pos) : Vec2(std::round(pos.x), std::round(pos.y));
}
Flt DisplayScale() { return ScreenServices.scale ? ScreenServices.scale() : 1.0f; }

namespace {
// The window's client pixels, maximum inclusive.
RectI WindowPixels() {
  VecI2 r = DisplayServices.resolution;
  // The maximum is inclusive: 800 x 600 gives 0..799 by 0..599. An empty resolution gives the
  // single pixel 0, 0 and not a negative range.
  return RectI(0, 0, r.x > 0 ? r.x - 1 : 0, r.y > 0 ? r.y - 1 : 0);
}
VecI2 Clamp(const VecI2 &p, const RectI &r) {
  return VecI2(p.x < r.min.x ? r.min.x : p.x > r.max.x ? r.max.x : p.x,
               p.y < r.min.y ? r.min.y : p.y > r.max.y ? r.max.y : p.y);
}
Vec2 Clamp(const Vec2 &p, const Rect &r) {
  return Vec2(p.x < r.min.x ? r.min.x : p.x > r.max.x ? r.max.x : p.x,
              p.y < r.min.y ? r.min.y : p.y > r.max.y ? r.max.y : p.y);
}
// A screen rectangle in pixels; screen y grows upward, pixel y downward.
RectI RectToPixels(const Rect &r) {
  VecI2 a = ScreenToPixel(r.min), b = ScreenToPixel(r.max);
  // Because y flips, the lower screen corner has the larger pixel y; sorting the corners restores
  // a proper rectangle.
  return RectI(Min(a.x, b.x), Min(a.y, b.y), Max(a.x, b.x), Max(a.y, b.y));
}

// The left-top corner of a client pixel on the pixel grid. Positions put the first and the last
// pixel on the screen's edges, so snapping a position can land a pixel off its own; the corner
// comes from the pixel instead.
Vec2 PixelCorner(const VecI2 &pixel) {
  if (!DisplayServices.pixelToScreen) return Vec2(pixel);
  Vec2 origin = PixelToScreen(VecI2(0, 0)), offset = PixelToScreenSize(pixel);
  return SnapToPixel(Vec2(origin.x + offset.x, origin.y - offset.y));
}

// The message procedure's feeds.
void MoveFeed(Int x, Int y, Int dx, Int dy) { Mouse.move(VecI2(x, y), Vec2(Flt(dx), Flt(dy))); }
void ButtonFeed(Int button, Bool down) {
  // The range is tested before the cast to Byte, which would turn 256 into button 0.
  if (button < 0 || button >= MOUSE_BUTTONS) return;
  if (down) Mouse.push(Byte(button), 0.25f);
  else Mouse.release(Byte(button));
}
void WheelFeed(Flt x, Flt y) { Mouse.scroll(Vec2(x, y)); }
void DrawFeed() { Mouse.draw(); }
void RefreshFeed() { Mouse.applyCursor(); }

struct RegisterFeeds {
  RegisterFeeds() { RegisterMouseFeeds(); }
} register_feeds;
}  // namespace

void RegisterMouseFeeds() {
  InputServices.mouseMove = MoveFeed;
  InputServices.mouseButton = ButtonFeed;
  InputServices.mouseWheel = WheelFeed;
  InputServices.drawCursor = DrawFeed;
  InputServices.refreshCursor = RefreshFeed;
}

MouseClass::MouseClass() {
  deltaSmoother.mode = 3;
  velocitySmoother.slotTime = 0.0666667f * 0.125f;
  static const Char8 *const kNames[MOUSE_BUTTONS] = {"Mouse1", "Mouse2", "Mouse3", "Mouse4",
                                                      "Mouse5", "Mouse6", "Mouse7", "Mouse8"};
  for (Int i = 0; i < MOUSE_BUTTONS; ++i) buttonName[i] = kNames[i];
}

void MouseClass::create() {
  // The window system reports a pointer whenever one exists; there is no device list to ask.
  present = true;
  applyCursor();
}

void MouseClass::releaseCursor() {
  // The icon and the image reference belong to record. Both are given up here and set to null, so
  // a second call does nothing.
  if (record.icon) Platform::CursorDestroy(record.icon);
  record.icon = nullptr;
  if (record.image && CursorImageServices.release) CursorImageServices.release(record.image);
  record.image = nullptr;
  record.hotSpot = VecI2();
}

void MouseClass::del() {
  // cursor points at record, so it is cleared before the record is emptied.
  cursor = nullptr;
  releaseCursor();
  Platform::MouseRelative(false);
  relative_ = false;
  Platform::MouseClip(MainApp.window, nullptr);
}

void MouseClass::push(Byte button, Flt double_click_time) {
  if (button >= MOUSE_BUTTONS) return;
  Byte &s = buttons[button];
  // A push of a button already held is ignored and does not disturb the double-click timing.
  if (s & INPUT_DOWN) return;
  // A second left push in the frame of the release would hide the release; the next frame
  // sees it instead.
  if (button == MOUSE_LEFT && (s & INPUT_RELEASED)) {
    deferredPush = true;
    return;
  }
  InputDevices.addRecent(INPUT_MOUSE, button);
  s |= INPUT_DOWN | INPUT_PUSHED;
  present = true;
  Dbl now = Time.appTime();
  // The second push of a double click comes where the first was: a click at one place and a
  // quick one elsewhere (a button, then a list row) are two clicks.
  constexpr Int DoubleClickPixels = 4;
  const Bool near = std::abs(pixel.x - lastPushPixel.x) <= DoubleClickPixels &&
                    std::abs(pixel.y - lastPushPixel.y) <= DoubleClickPixels;
  // The limit includes one frame, since pushes are only noticed per frame: at a step of 0.016 s it
  // is 0.266 s. Disarming after a double makes a third quick click begin a new pair.
  if (lastButton == button && doubleClickArmed && near && now <= lastPushTime + double_click_time + Time.step()) {
    s |= INPUT_DOUBLE;
    doubleClickArmed = false;
  } else {
    doubleClickArmed = true;
  }
  pushPosition = position;
  // Stored after the distance test above, which needs the place of the previous push.
  lastPushPixel = pixel;
  lastButton = button;
  lastPushTime = now;
}

void MouseClass::release(Byte button) {
  if (button >= MOUSE_BUTTONS) return;
  Byte &s = buttons[button];
  if (!(s & INPUT_DOWN)) {
    // The release of a deferred push goes with it, or the button would stay held.
    if (button == MOUSE_LEFT && deferredPush) deferredRelease_ = true;
    return;
  }
  // INPUT_PUSHED is left set, so a click that starts and ends between two updates shows both a
  // push and a release.
  s = Byte((s & ~INPUT_DOWN) | INPUT_RELEASED);
  if (!movedSincePush && Time.appTime() - lastPushTime <= Time.step() + 0.25) s |= INPUT_TAPPED;
}

void MouseClass::move(const VecI2 &client_pixel, const Vec2 &raw_movement) {
  // Several motion events may arrive in one frame; their movement adds up here until clear().
  rawDelta += raw_movement;
  // While frozen the cursor stays where it was; only the movement counts.
  if (!frozen) pixel = client_pixel;
}

void MouseClass::update() {
  // A freeze lasts only while freezeRequest is set anew for each frame, because it is reset below.
  // applyClip() reads frozen, so the flag changes first, and it is called only when the state
  // switches.
  if (freezeRequest) {
    if (!frozen) {
      frozen = true;
      applyClip();
    }
  } else if (frozen) {
    frozen = false;
    applyClip();
  }
  freezeRequest = false;

  // Releases that happened where the window could not see them.
  UInt held;
  if (Platform::MouseButtonsHeld(held))
    for (Int b = MOUSE_X2; b >= MOUSE_LEFT; --b)
      if ((buttons[b] & INPUT_DOWN) && !(held & (1u << b))) release(Byte(b));

  VecI2 origin;
  Platform::WindowPosition(MainApp.window, origin.x, origin.y);
  VecI2 desktop = pixel + origin;
  // Measured on the desktop, so moving the window under a resting pointer cancels out if the
  // client pixel shifts the opposite way.
  desktopDelta = desktop - desktopPixel;
  desktopPixel = desktop;

  VecI2 res = DisplayServices.resolution;
  // The unsigned casts fold two tests into one: a pixel of -1 becomes a huge number and fails the
  // upper bound. WindowAtCursor() rules out places where another window covers this one.
  Bool in_client = UInt(pixel.x) < UInt(res.x) && UInt(pixel.y) < UInt(res.y) && WindowAtCursor() == MainApp.window;
  Bool entered = in_client && !cursorInClient;
  cursorInClient = in_client;
  // applyCursor() does nothing while the pointer is outside, so changes made meanwhile take effect
  // on entry.
  if (entered) applyCursor();

  rawDelta *= speedFactor;

  Vec2 old = position;
  position = PixelToScreen(pixel);
  delta = position - old;
  smoothDelta = deltaSmoother.update(rawDelta);
  Flt step = Flt(Time.step());
  // A zero step would divide by zero; the last velocity is kept instead.
  if (step != 0) velocity = velocitySmoother.update(delta / step, step);

  Dbl now = Time.appTime();
  if (lastButton >= 0 && b(Byte(lastButton))) {
    Flt scale = DisplayScale();
    // The limit is a squared distance: 0.000169 is 0.013 squared. Squaring the scale as well
    // avoids the root.
    if (!movedSincePush && Dist2(position, pushPosition) * scale * scale >= 0.000169f) movedSincePush = true;
    // A drag needs both movement and time, so a quick click with a shaky hand does not become one.
    if (movedSincePush && now - lastPushTime >= Time.step() + 0.15) dragging = true;
  } else if (lastButton < 0 || !br(Byte(lastButton))) {
    movedSincePush = dragging = false;
  }

  if (wheel.x != 0 || wheel.y != 0) {
    // After a second without scrolling, the leftover fraction is discarded, so old movement does
    // not complete a new step.
    if (now - lastWheelTime > 1.0) wheelAccum = wheel;
    else wheelAccum += wheel;
    lastWheelTime = now;
    Flt *acc[2] = {&wheelAccum.x, &wheelAccum.y};
    Int *steps[2] = {&wheelSteps.x, &wheelSteps.y};
    for (Int i = 0; i < 2; ++i) {
      // Fine wheels add up: two moves of 0.5 give 0 steps, then 1. A move of 0.95 already gives 1
      // step and leaves -0.05, so the rounding is paid back later.
      Flt a = *acc[i];
      // 0.9 of a notch already counts as a step.
      Int n = Int(a + (a > 0 ? 0.1f : a < 0 ? -0.1f : 0.0f));
      if (n) {
        *steps[i] += n;
        *acc[i] = a - Flt(n);
      }
    }
  }

  usedThisFrame = desktopDelta != VecI2() || wheel.x != 0 || wheel.y != 0 || bp(MOUSE_LEFT);
  present |= usedThisFrame;
}

void MouseClass::clear() {
  wheel = Vec2();
  wheelSteps = VecI2();
  rawDelta = Vec2();
  desktopDelta = VecI2();
  for (Byte &s : buttons) s &= INPUT_KEEP;
  // The held-back push is replayed after the event bits are cleared, since push() would defer it
  // again while INPUT_RELEASED is set. Its new bits then survive into the next frame. If the
  // release came too, that frame sees both.
  if (deferredPush && !(buttons[MOUSE_LEFT] & INPUT_DOWN)) {
    deferredPush = false;
    push(MOUSE_LEFT, 0.25f);
    if (deferredRelease_) release(MOUSE_LEFT);
    deferredRelease_ = false;
  }
}

void MouseClass::acquire(Bool) {
  applyClip();
  applyCursor();
}

void MouseClass::eat(Byte button) {
  if (button < MOUSE_BUTTONS) buttons[button] &= INPUT_KEEP;
}
void MouseClass::eat() {
  for (Byte &s : buttons) s &= INPUT_KEEP;
}
void MouseClass::eatWheel() {
  // wheelAccum is left alone, so a partial notch still counts towards a later step.
  wheel = Vec2();
  wheelSteps = VecI2();
}

void MouseClass::setVisible(Bool on) {
  if (on == visible) return;
  visible = on;
  applyCursor();
}

void MouseClass::setPosition(const Vec2 &pos) {
  // position is set along with pixel, so the next update does not report the jump as delta.
  position = pos;
  pixel = ScreenToPixel(pos);
  Platform::MouseWarp(MainApp.window, pixel.x, pixel.y);
}

void MouseClass::clip(const Rect *rect, Bool window) {
  clipToRect = rect != nullptr;
  // The rectangle is copied; the caller's need not outlive the call. Null turns this clip off.
  if (rect) clipRect = *rect;
  clipToWindow = window;
  applyClip();
}

void MouseClass::applyClip() {
  Platform::NativeWindow *window = MainApp.window;
  Bool relative = false;
  Platform::ClipRect clip;
  const Platform::ClipRect *apply = nullptr;
  // An inactive program confines nothing: apply stays null and relative false, which also leaves
  // relative mode if it was on.
  if (MainApp.active && (frozen || clipToRect || clipToWindow)) {
    RectI r;
    if (frozen) {
      Vec2 p = clipToRect ? Clamp(position, clipRect) : position;
      VecI2 px = ScreenToPixel(p);
      if (clipToWindow) px = Clamp(px, WindowPixels());
      // A frozen pointer is held in a rectangle of one pixel. The place is first brought inside
      // the other clips, and pixel is updated to match.
      r = RectI(px, px);
      pixel = px;
      relative = true;
    } else if (clipToRect) {
      r = RectToPixels(clipRect);
      if (clipToWindow) r &= WindowPixels();
    } else {
      r = WindowPixels();
    }
    clip.x0 = r.min.x;
    clip.y0 = r.min.y;
    // The clip's far edge is exclusive while r is inclusive, so 0..799 becomes 0..800.
    clip.x1 = r.max.x + 1;
    clip.y1 = r.max.y + 1;
    apply = &clip;
  }
  // Mode and warp are touched only on a change; otherwise each new clip would make the pointer
  // jump.
  if (relative != relative_) {
    // Into relative mode from where the cursor froze; out of it back to that place.
    if (relative) Platform::MouseWarp(window, pixel.x, pixel.y);
    Platform::MouseRelative(relative);
    if (!relative) Platform::MouseWarp(window, pixel.x, pixel.y);
    relative_ = relative;
  }
  Platform::MouseClip(window, apply);
}

void MouseClass::setCursor(Image *image, const VecI2 &hot_spot, Bool hardware, Bool force) {
  // force rebuilds the icon even for the same arguments, for instance when the picture inside the
  // image has changed.
  if (!force && image == record.image && hot_spot == record.hotSpot && hardware == hardwareCursor) return;
  hardwareCursor = hardware;
  if (record.icon) Platform::CursorDestroy(record.icon);
  record.icon = nullptr;
  if (hardware && image && CursorImageServices.toCursor) record.icon = CursorImageServices.toCursor(image, hot_spot);
  // The reference is exchanged only when the image differs, so record holds one reference however
  // often the cursor is set. The new one is taken before the old one is released.
  if (image != record.image) {
    if (image && CursorImageServices.addRef) CursorImageServices.addRef(image);
    if (record.image && CursorImageServices.release) CursorImageServices.release(record.image);
    record.image = image;
  }
  record.hotSpot = hot_spot;
  cursor = &record;
  applyCursor();
}

Bool MouseClass::hardwareCursorActive() const {
  // In VR the icon is not used, so draw() paints the image instead.
  return cursor && cursor->icon && !(ScreenServices.vrActive && ScreenServices.vrActive());
}

void MouseClass::applyCursor() {
  if (!cursorInClient) return;
  // The order matters: an inactive program shows the system pointer even if the game has hidden
  // its own.
  if (!MainApp.active) Platform::CursorShow(nullptr, true);
  else if (!visible) Platform::CursorShow(nullptr, false);
  else if (hardwareCursorActive()) Platform::CursorShow(cursor->icon, true);
  else if (cursor && cursor->image) Platform::CursorShow(nullptr, false);  // drawn by the engine
  else Platform::CursorShow(nullptr, true);
}

void MouseClass::draw() {
  // These tests mirror applyCursor(), so the engine does not draw a second cursor over a hardware
  // one.
  if (!cursor || !cursor->image || !present || !visible || hardwareCursorActive() || !cursorInClient) return;
  if (!CursorImageServices.draw) return;
  VecI2 image_size = CursorImageServices.size ? CursorImageServices.size(cursor->image) : VecI2();
  Vec2 p = PixelCorner(pixel);
  Vec2 hot = PixelToScreenSize(cursor->hotSpot);
  // The image moves so that its hot spot lies on the pixel. Screen y grows upward, so the top
  // rises: corner 100, 200 with hot spot 4, 4 and size 32 x 32 gives a top left of 96, 204 and a
  // rectangle from 96, 172 to 128, 204.
  p.x -= hot.x;
  p.y += hot.y;
  Vec2 size = PixelToScreenSize(image_size);
  CursorImageServices.draw(cursor->image, Rect(p.x, p.y - size.y, p.x + size.x, p.y));
}

MouseClass Mouse;
}  // namespace Ko
