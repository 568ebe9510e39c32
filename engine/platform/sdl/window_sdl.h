#pragma once
// The main window and the screens it can be on, over SDL's video layer. Text crosses as UTF-16.
#include "engine/core/types.h"

namespace Ko::Platform {
struct NativeWindow;  // an SDL window

// Starts the video layer once (later calls only report whether it runs); false when no video
// device can be opened. Raw system messages stay switched off: nothing outside the process can
// push data through them.
Bool VideoInit();
void VideoQuit();
Bool VideoRunning();

struct ScreenRect {
  Int x = 0, y = 0, w = 0, h = 0;
};
Int ScreenCount();
// The whole screen and the part of it that windows may use (without panels and docks).
Bool ScreenBounds(Int screen, ScreenRect &full, ScreenRect &work);
// The screen the window is on; 0 for a null window.
Int WindowScreen(NativeWindow *window);
// Size of the first screen's desktop mode.
Bool DesktopSize(Int &width, Int &height);
// Touch surfaces the video layer knows.
Int TouchDeviceCount();

enum WINDOW_FLAG : UInt {
  WINDOW_RESIZABLE = 0x1,
  WINDOW_BORDERLESS = 0x2,
  WINDOW_HIDDEN = 0x4,
  WINDOW_FULL_SCREEN = 0x8,  // over the whole screen, the screen's mode kept
};
// A window able to carry an OpenGL surface, its client area at (x, y) with the given size; a
// plain one when the video driver has no OpenGL. Null when the system refuses any window.
NativeWindow *WindowCreate(const Char *title, Int x, Int y, Int width, Int height, UInt flags);
Bool WindowOpenGL(NativeWindow *window);
void WindowDestroy(NativeWindow *window);

void WindowShow(NativeWindow *window);
void WindowHide(NativeWindow *window);
void WindowMinimize(NativeWindow *window);
void WindowMaximize(NativeWindow *window);
void WindowRestore(NativeWindow *window);
// Brings the window to the front and asks for the focus.
void WindowRaise(NativeWindow *window);
// 0 windowed, 1 over the whole screen keeping its mode, 2 with the screen's mode changed.
Bool WindowSetFullScreen(NativeWindow *window, Int mode);

enum WINDOW_STATE : UInt {
  WINDOW_STATE_SHOWN = 0x1,
  WINDOW_STATE_MINIMIZED = 0x2,
  WINDOW_STATE_MAXIMIZED = 0x4,
  WINDOW_STATE_FULL_SCREEN = 0x8,
  WINDOW_STATE_FOCUS = 0x10,
  WINDOW_STATE_RESIZABLE = 0x20,
  WINDOW_STATE_BORDERLESS = 0x40,
};
UInt WindowState(NativeWindow *window);

Bool WindowPosition(NativeWindow *window, Int &x, Int &y);
Bool WindowSize(NativeWindow *window, Int &width, Int &height);
void WindowSetPosition(NativeWindow *window, Int x, Int y);
void WindowSetSize(NativeWindow *window, Int width, Int height);
// The frame the window manager draws around the client area; false when it is not known.
Bool WindowBorders(NativeWindow *window, Int &top, Int &left, Int &bottom, Int &right);
void WindowSetTitle(NativeWindow *window, const Char *title);
// 32-bit pixels, bytes in the order red, green, blue, alpha, rows from the top.
void WindowSetIcon(NativeWindow *window, Int width, Int height, const Byte *rgba);
// 0 transparent .. 1 opaque; false when the window system cannot do it.
Bool WindowSetOpacity(NativeWindow *window, Flt opacity);
Bool WindowOpacity(NativeWindow *window, Flt &opacity);
// The window that has the mouse; null when none of ours does.
NativeWindow *WindowAtMouse();

// Files dropped on our windows reach the event queue only while accepted.
void AcceptDrops(Bool accept);
// Keeps the screen from blanking or locking.
void KeepDisplayOn(Bool on);
}  // namespace Ko::Platform
