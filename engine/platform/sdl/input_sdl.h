#pragma once
// Keyboard and mouse over SDL's input layer: the fixed map from physical keys to the engine's
// virtual keys, the keyboard layout, text input, the mouse's buttons, warp, clipping and
// relative mode, and the system cursors.
#include "engine/core/types.h"

namespace Ko::Platform {
struct NativeWindow;
struct NativeCursor;  // a system cursor

// The virtual key of a physical key (a USB HID usage of the keyboard page); left and right
// modifiers apart. 0 for keys the engine has no number for.
Byte KeyFromScancode(Int scancode);
// The USB HID usage of a key's set-1 scan code; 0 for codes without one.
Int ScancodeFromScan1(Int scan);
// The virtual key that the current layout types at a physical key, for keys that type a
// letter, digit or punctuation mark; 0 for every other key and while the layout is unknown.
Byte LayoutKey(Int scancode);

// Text and composition events are delivered while on.
void TextInput(Bool on);

// Bits 1 << button (0 left, 1 right, 2 middle, 3 and 4 the side buttons) of the buttons the
// system sees held, and of those a queued event pushed and no queued event released yet; false
// when the system cannot tell.
Bool MouseButtonsHeld(UInt &mask);
// A queued event pushed (or released) the button: the window system never saw it.
void MouseButtonQueued(Int button, Bool down);
// Moves the cursor to a client pixel of the window.
void MouseWarp(NativeWindow *window, Int x, Int y);
// Keeps the cursor inside client pixels x0..x1-1, y0..y1-1 of the window; null frees it.
struct ClipRect {
  Int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
void MouseClip(NativeWindow *window, const ClipRect *rect);
// Relative mode: the cursor is hidden and kept in place while movement is still reported.
void MouseRelative(Bool on);

// A colour cursor from 32-bit pixels (bytes red, green, blue, alpha, rows from the top);
// null when the system cannot make one.
NativeCursor *CursorCreate(Int width, Int height, const Byte *rgba, Int hot_x, Int hot_y);
void CursorDestroy(NativeCursor *cursor);
// Shows the given cursor, the system arrow for null, or no cursor at all.
void CursorShow(NativeCursor *cursor, Bool shown);
}  // namespace Ko::Platform
