#pragma once
// Touches and pens: one record per finger or pen, filled by the window's pointer events and,
// when asked, by the left mouse button. The per-frame update measures movement, finds taps,
// double taps and drags, and scrolls the GUI region under a finger.
#include "engine/app/services.h"
#include "engine/core/memc.h"
#include "engine/core/types.h"
#include "engine/math/smooth.h"
#include "engine/math/vec.h"
#include "engine/math/vec_int.h"

namespace Ko {
class GuiObj;

enum TOUCH_STATE : Byte {
  TOUCH_DOWN = 0x01,
  TOUCH_PUSHED = 0x02,
  TOUCH_RELEASED = 0x04,
  TOUCH_DOUBLE = 0x08,
  TOUCH_TAPPED = 0x10,
};

class Touch {
 public:
  Bool moved = false;         // the drag threshold was passed
  Bool scrolling = false;     // moved and held 0.15 s
  Bool regionScroll = false;  // scrolls a GUI region
  Bool stylus = false;        // a pen
  Bool tapCandidate = true;
  Bool removed = false;       // leaves the list at the end of the frame
  Byte state = 0;
  Byte axes = 0;  // 0x01 horizontal movement seen, 0x02 vertical
  UInt id = 0;    // unique per touch, never 0
  Flt force = 0;
  Dbl startTime = 0;
  VecI2 pixel, pixelDelta;
  Vec2 startPosition, previousPosition, position, smoothPosition, delta, scaledDelta, velocity;
  ULong handle = 0;  // the system's pointer id, or the mouse's address for the emulated touch
  GuiObj *guiObject = nullptr;
  SmoothValue2 positionSmoother;
  SmoothValueTime velocitySmoother;

  Touch();

  void start(const VecI2 &pixel, const Vec2 &position, ULong handle, Bool stylus);
  // A touch that comes back: new start, same id; movement flags and smoothers stay.
  void restart(const VecI2 &pixel, const Vec2 &position);

  Bool on() const { return state & TOUCH_DOWN; }
  Bool pd() const { return state & TOUCH_PUSHED; }
  Bool rs() const { return state & TOUCH_RELEASED; }
  Bool db() const { return state & TOUCH_DOUBLE; }
  Bool tapped() const { return state & TOUCH_TAPPED; }

  // Sets the object of the touch at that index, or both mouse-focus objects of the GUI when the
  // index is not a touch.
  static void setGuiObject(Int index, GuiObj *object);
};

class TouchList {
 public:
  Int count() const { return list_.count(); }
  Touch &operator[](Int i) { return list_[i]; }
  // By the system's pointer id; null when none.
  Touch *find(ULong handle);
  // By the engine's id; 0 finds nothing.
  Touch *findId(UInt id);
  Touch &add(const Touch &touch);
  void remove(Int i) { list_.remove(i, true); }
  void del() { list_.del(); }

 private:
  Memt<Touch, 8> list_;
};
extern TouchList Touches;

struct TapRecord {
  Dbl time = 0;
  Vec2 position;
};
extern Memc<TapRecord> TapHistory;

// The left mouse button acts as a finger.
extern Bool TouchMouseEmulation;

// The window's pointer events, in client pixels.
void TouchPointerDown(ULong handle, const VecI2 &pixel, Bool stylus = false);
void TouchPointerEnter(ULong handle, const VecI2 &pixel, Bool stylus = false);
void TouchPointerMove(ULong handle, const VecI2 &pixel);
void TouchPointerUp(ULong handle, const VecI2 &pixel);
// The pointer was taken away (capture lost): released where it is.
void TouchPointerLost(ULong handle);
// From the message procedure: positions 0..1 over the window's client area.
void TouchEvent(InputLink::TOUCH kind, ULong id, Flt x, Flt y, Flt dx, Flt dy, Flt pressure);

void TouchUpdate();  // start of frame, after the mouse
void TouchClear();   // end of frame
// The main window's client size in pixels (0 without a window).
VecI2 ClientSize();
// Forgets every touch and tap.
void TouchDel();
}  // namespace Ko
