#pragma once
// The main window: its styles and first placement, the small window functions, and the
// procedure that turns the window system's events into application state, input and callbacks.
#include "engine/core/types.h"
#include "engine/math/rect.h"
#include "engine/math/vec_int.h"

namespace Ko {
namespace Platform {
struct NativeWindow;
struct Event;
}  // namespace Platform

// Style bits of the main window, computed from the application flags.
enum WINDOW_STYLE : UInt {
  WINDOW_STYLE_POPUP = 0x1,    // no title bar and no frame
  WINDOW_STYLE_CAPTION = 0x2,
  WINDOW_STYLE_SYSMENU = 0x4,
  WINDOW_STYLE_VISIBLE = 0x8,
  WINDOW_STYLE_MINIMIZEBOX = 0x10,
  WINDOW_STYLE_THICKFRAME = 0x20,  // resizable
  WINDOW_STYLE_MAXIMIZEBOX = 0x40,
  WINDOW_STYLE_MAXIMIZE = 0x80,
};
struct WindowStyles {
  UInt windowed = 0, maximized = 0, fullScreen = 0;
};
WindowStyles ComputeWindowStyles(UInt app_flags);

// The screen a window is placed on: its whole rectangle, the part windows may use, the largest
// client size of a normal window inside that part, and the client size of a maximized window.
struct MonitorArea {
  RectI full, work;
  VecI2 maxNormal, maxMaximized;
};
// For the screen of the main window, or the first screen before the window exists.
Bool GetMonitorArea(MonitorArea &area);

struct WindowPlacementInput {
  UInt flags = 0;  // application flags
  VecI2 align{-1, 1};
  RectI border;    // frame offsets of the normal window
  MonitorArea monitor;
  VecI2 resolution;  // asked for; 0 = default
  Bool fullScreen = false;
};
struct WindowPlacement {
  Bool fullScreen = false, maximized = false, visible = true;
  VecI2 resolution;  // the display's resolution from now on
  VecI2 windowSize, windowPos;
  VecI2 pos, outerSize;  // where the window is created, frame included
  UInt style = 0;
};
// The first window's placement: half the screen by default; full screen when asked for or when
// the resolution covers the screen; maximized when it reaches the work area; else clamped to
// the work area and aligned in it.
WindowPlacement PlaceWindow(const WindowPlacementInput &in, const WindowStyles &styles);

// Our own windows can be brought forward; those of other processes cannot be reached here.
Bool BringWindowToFront(Platform::NativeWindow *window);
// 255 opaque; a null window is ignored.
void SetWindowAlpha(Byte alpha, Platform::NativeWindow *window);
// 255 for a null window and when the window system keeps no opacity.
Byte GetWindowAlpha(Platform::NativeWindow *window);
void HideWindow(Platform::NativeWindow *window);
// The window system applies both soon; `now` is kept for callers that want it at once.
void MinimizeWindow(Bool now, Platform::NativeWindow *window);
void RestoreWindow(Bool now, Platform::NativeWindow *window);
// The window under the mouse; null when none of ours is.
Platform::NativeWindow *WindowAtCursor();
// Asks the main window to close as its close button does; handled by the next pump.
Bool PostCloseMessage();
// Queues a push or a release of the engine's virtual key as the keyboard would send it (by the
// physical key that types it); false for a key without one.
Bool PostKeyMessage(Byte key, Bool down);
// Queues characters typed, as the keyboard sends them after the push of their key; false for
// none or for more than the event holds (a few characters).
Bool PostTextMessage(const Char *text);
// Queues a push or a release of the mouse button (0 left, 1 right, 2 middle) where the cursor is.
Bool PostMouseButtonMessage(Int button, Bool down);
// Queues a turn of the mouse wheel by that many notches (positive: away from the user).
Bool PostMouseWheelMessage(Flt notches);
// Queues the main window's gain or loss of the keyboard focus, as the desktop sends it.
Bool PostFocusMessage(Bool gained);

// The message procedure (the main loop's pump calls it for every event).
void WindowProc(const Platform::Event &event);
// -1 none, 0 deactivate, 1 activate; applied after the pump.
extern SByte PendingActivation;
// The loop runs a frame.
extern Bool InFrame;
// Frames left in which the cursor is re-applied after a screen change.
extern Byte CursorRefreshCount;
}  // namespace Ko
