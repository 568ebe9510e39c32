#pragma once
// The event queue of the window system, read as the engine's own event records.
#include "engine/core/types.h"

namespace Ko::Platform {
enum EVENT_TYPE : Byte {
  EVENT_NONE,
  EVENT_QUIT,              // the session or the user asks the program to end
  EVENT_WINDOW_CLOSE,      // the window's close button
  EVENT_WINDOW_MOVED,      // x, y: the client area's new position
  EVENT_WINDOW_RESIZED,    // x, y: the client area's new size
  EVENT_WINDOW_MINIMIZED,
  EVENT_WINDOW_MAXIMIZED,
  EVENT_WINDOW_RESTORED,
  EVENT_FOCUS_GAINED,
  EVENT_FOCUS_LOST,
  EVENT_WINDOW_EXPOSED,    // the window's picture must be drawn again
  EVENT_KEYMAP_CHANGED,    // the keyboard layout changed
  EVENT_DISPLAY_CHANGED,   // a screen was added, removed, turned or changed its mode
  EVENT_DROP_BEGIN,
  EVENT_DROP_FILE,         // text: the file's path
  EVENT_DROP_COMPLETE,     // x, y: where the mouse is, in client pixels
  EVENT_KEY_DOWN,          // code: USB HID usage of the key; repeat
  EVENT_KEY_UP,            // code
  EVENT_TEXT,              // text: typed characters
  EVENT_TEXT_EDITING,      // text: the composition; x: cursor, y: selection length
  EVENT_MOUSE_MOTION,      // x, y: position in client pixels; dx, dy: movement, y down
  EVENT_MOUSE_DOWN,        // code: 0 left, 1 right, 2 middle, 3 and 4 the side buttons
  EVENT_MOUSE_UP,          // code
  EVENT_MOUSE_WHEEL,       // fx, fy: notches, fractions included, y up
  EVENT_TOUCH_DOWN,        // id; fx, fy: position 0..1 over the window; fdx, fdy; pressure
  EVENT_TOUCH_UP,
  EVENT_TOUCH_MOTION,
  EVENT_JOYPADS_CHANGED,   // a joypad was plugged in or removed
  EVENT_OTHER,             // nothing the engine reads
};

struct Event {
  EVENT_TYPE type = EVENT_NONE;
  Int code = 0;
  Int x = 0, y = 0, dx = 0, dy = 0;
  Flt fx = 0, fy = 0, fdx = 0, fdy = 0, pressure = 0;
  ULong id = 0;
  Bool repeat = false;
  // Stays valid until the next poll.
  const Char *text = nullptr;
};

// Takes the next event; false when the queue is empty.
Bool PollEvent(Event &event);
// Waits until an event is queued (without limit for a negative time) and leaves it there;
// false when the time ran out.
Bool WaitEvent(Int milliseconds = -1);
// Queues an event as the window system would send it; text is copied. Window, drop, quit, key
// (a USB HID usage) and mouse-button events can be queued; other kinds are refused (false), as
// is everything while the video layer is not running.
Bool PushEvent(const Event &event);
// Whether raw window-system messages (and with them data other programs send to the window)
// reach the queue.
Bool SystemMessagesAccepted();
}  // namespace Ko::Platform
