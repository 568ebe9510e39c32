#pragma once
// The mouse: eight buttons with per-frame events (push, release, double click, tap), the
// cursor position in screen coordinates and in client pixels, raw and smoothed movement,
// wheels with whole steps, drag detection, cursor clipping and freezing, and the cursor image.
#include "engine/app/keyboard.h"
#include "engine/core/types.h"
#include "engine/math/rect.h"
#include "engine/math/smooth.h"
#include "engine/math/vec.h"
#include "engine/math/vec_int.h"

namespace Ko {
class Image;
namespace Platform {
struct NativeCursor;
}

// Conversions and switches of the display that input needs beyond the display link; null
// until the display registers. Without a display, screen coordinates are client pixels.
struct ScreenLink {
  VecI2 (*screenToPixel)(const Vec2 &pos) = nullptr;
  Vec2 (*pixelToScreenSize)(const VecI2 &size) = nullptr;
  Vec2 (*snapToPixel)(const Vec2 &pos) = nullptr;
  Flt (*scale)() = nullptr;  // the display's scale factor (touch and drag thresholds)
  void (*toggleFullScreen)(Bool shift) = nullptr;
  // Whether a headset is active (the system cursor is then not used).
  Bool (*vrActive)() = nullptr;
};
inline ScreenLink ScreenServices;

// The display's conversions, or their pixel stand-ins while it has none.
Vec2 PixelToScreen(const VecI2 &pixel);
VecI2 ScreenToPixel(const Vec2 &pos);
Vec2 PixelToScreenSize(const VecI2 &size);
Vec2 SnapToPixel(const Vec2 &pos);
Flt DisplayScale();

// What the cursor needs of images (the "Image" cache owns them); null until images register.
struct CursorImageLink {
  void (*addRef)(Image *image) = nullptr;
  void (*release)(Image *image) = nullptr;
  VecI2 (*size)(const Image *image) = nullptr;  // in pixels
  // A system cursor from the image's pixels; null when it cannot be made.
  Platform::NativeCursor *(*toCursor)(const Image *image, const VecI2 &hot_spot) = nullptr;
  // Stretched over a screen rectangle (the cursor the engine draws itself).
  void (*draw)(const Image *image, const Rect &rect) = nullptr;
};
inline CursorImageLink CursorImageServices;

// A cursor: the system cursor made from an image, the counted image and its hot spot.
struct CursorRecord {
  Platform::NativeCursor *icon = nullptr;
  Image *image = nullptr;
  VecI2 hotSpot;
};

enum MOUSE_BUTTON : Byte { MOUSE_LEFT, MOUSE_RIGHT, MOUSE_MIDDLE, MOUSE_X1, MOUSE_X2, MOUSE_BUTTONS = 8 };

class MouseClass {
 public:
  MouseClass();

  Byte buttons[MOUSE_BUTTONS] = {};
  Bool movedSincePush = false, dragging = false, doubleClickArmed = false, present = false,
       cursorInClient = false, visible = true, frozen = false, clipToRect = false, clipToWindow = false,
       freezeRequest = false, usedThisFrame = false, hardwareCursor = true;
  Int lastButton = -1;
  Flt speedFactor = 0.005f;
  Dbl lastPushTime = 0, lastWheelTime = 0;
  Vec2 position, smoothDelta, delta, rawDelta, velocity, pushPosition, wheel, wheelAccum;
  VecI2 pixel, desktopPixel, desktopDelta, wheelSteps;
  VecI2 lastPushPixel;  // where the last push was, for the double click
  Rect clipRect;
  SmoothValue2 deltaSmoother;
  SmoothValueTime velocitySmoother;
  const Char8 *buttonName[MOUSE_BUTTONS] = {};
  CursorRecord record;
  CursorRecord *cursor = nullptr;
  // A left push that came in the frame the left button was released; performed at the clear.
  Bool deferredPush = false;

  void create();
  void del();

  // The feeds of the message procedure; buttons >= 8 are ignored.
  void push(Byte button, Flt double_click_time = 0.25f);
  void release(Byte button);
  // The cursor moved to a client pixel; the raw movement (y up) is added.
  void move(const VecI2 &client_pixel, const Vec2 &raw_movement);
  // Wheel notches, fractions included (x horizontal, y vertical, up positive).
  void scroll(const Vec2 &notches) { wheel += notches; }

  void update();  // start of frame
  void clear();   // end of frame
  void acquire(Bool active);

  Bool b(Byte button) const { return button < MOUSE_BUTTONS && (buttons[button] & INPUT_DOWN); }
  Bool bp(Byte button) const { return button < MOUSE_BUTTONS && (buttons[button] & INPUT_PUSHED); }
  Bool br(Byte button) const { return button < MOUSE_BUTTONS && (buttons[button] & INPUT_RELEASED); }
  Bool bd(Byte button) const { return button < MOUSE_BUTTONS && (buttons[button] & INPUT_DOUBLE); }
  Bool tapped(Byte button) const { return button < MOUSE_BUTTONS && (buttons[button] & INPUT_TAPPED); }

  void eat(Byte button);
  void eat();
  void eatWheel();
  // Keeps the cursor in place for this frame; ask every frame.
  MouseClass &freeze() {
    freezeRequest = true;
    return *this;
  }
  void speed(Flt speed) { speedFactor = speed * 0.005f; }
  Flt speed() const { return speedFactor * 200; }
  void setVisible(Bool visible);
  void setPosition(const Vec2 &pos);
  // Clipping to a screen rectangle and to the window.
  void clip(const Rect *rect, Bool window);

  // A cursor image with its hot spot; hardware: as a system cursor when one can be made.
  void setCursor(Image *image, const VecI2 &hot_spot, Bool hardware = true, Bool force = false);
  void applyCursor();
  void applyClip();
  void draw();
  Bool hardwareCursorActive() const;

 private:
  void releaseCursor();
  Bool relative_ = false;         // the system keeps the cursor in place (frozen)
  Bool deferredRelease_ = false;  // the deferred left push was released again
};
extern MouseClass Mouse;
// Fills the message procedure's mouse hooks and the cursor's draw and refresh hooks with the
// mouse's (done before the program starts; again after something replaced the hooks).
void RegisterMouseFeeds();
}  // namespace Ko
