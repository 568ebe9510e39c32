/*
 * Translates between SDL's keyboard, mouse and cursor calls and the engine's own numbers. A
 * physical key goes either through a fixed map or through the current layout, where SDL names the
 * character and that character is mapped back to a virtual key. Held mouse buttons are merged from
 * two sources: the X server and a mask that queued button events keep up to date. The calls for
 * text input, warping, clipping, relative mode and cursors do nothing, or return null, while the
 * video layer is down.
 */
#include "engine/platform/sdl/input_sdl.h"

#include <SDL.h>

#include <cstring>

#include "engine/platform/sdl/window_sdl.h"

namespace Ko::Platform {
namespace {
SDL_Window *Sdl(NativeWindow *window) { return reinterpret_cast<SDL_Window *>(window); }
SDL_Cursor *Sdl(NativeCursor *cursor) { return reinterpret_cast<SDL_Cursor *>(cursor); }

// The virtual key a character types on a US keyboard.
Byte KeyOfCharacter(SDL_Keycode k) {
  // SDL's keycodes for letters are the lower-case characters, while virtual keys use the
  // upper-case ones: 'q' gives 'A' + 16 = 0x51. Digits have the same number in both.
  if (k >= 'a' && k <= 'z') return Byte('A' + (k - 'a'));
  if (k >= '0' && k <= '9') return Byte(k);
  switch (k) {
    case ';': return 0xBA;
    case '=': return 0xBB;
    case ',': return 0xBC;
    case '-': return 0xBD;
    case '.': return 0xBE;
    case '/': return 0xBF;
    case '`': return 0xC0;
    case '[': return 0xDB;
    case '\\': return 0xDC;
    case ']': return 0xDD;
    case '\'': return 0xDE;
    // A character outside the US set, such as an accented letter, has no number here, and neither
    // has SDL's unknown keycode 0.
    default: return 0;
  }
}
}  // namespace

Byte KeyFromScancode(Int scancode) {
  // Letters, the digits 1 to 9, function keys and pad digits run without gaps in both numberings,
  // so an offset is enough: C is two after A and gives 0x41 + 2 = 0x43.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return Byte(0x41 + (scancode - SDL_SCANCODE_A));
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return Byte(0x31 + (scancode - SDL_SCANCODE_1));
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return Byte(0x70 + (scancode - SDL_SCANCODE_F1));
  // F13 to F24 lie apart from F1 to F12 in the scancodes but follow on directly in the virtual
  // keys: F12 is 0x7B, F13 is 0x7C.
  if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) return Byte(0x7C + (scancode - SDL_SCANCODE_F13));
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) return Byte(0x61 + (scancode - SDL_SCANCODE_KP_1));
  switch (scancode) {
    // Scancodes put 0 after 9 while virtual keys put it before 1, so it can't join the range
    // above. The pad's 0 is listed on its own for the same reason.
    case SDL_SCANCODE_0: return 0x30;
    case SDL_SCANCODE_RETURN: return 0x0D;
    case SDL_SCANCODE_ESCAPE: return 0x1B;
    case SDL_SCANCODE_BACKSPACE: return 0x08;
    case SDL_SCANCODE_TAB: return 0x09;
    case SDL_SCANCODE_SPACE: return 0x20;
    case SDL_SCANCODE_MINUS: return 0xBD;
    case SDL_SCANCODE_EQUALS: return 0xBB;
    case SDL_SCANCODE_LEFTBRACKET: return 0xDB;
    case SDL_SCANCODE_RIGHTBRACKET: return 0xDD;
    case SDL_SCANCODE_BACKSLASH: return 0xDC;
    case SDL_SCANCODE_NONUSHASH: return 0xDC;  // the same physical key as the backslash
    case SDL_SCANCODE_SEMICOLON: return 0xBA;
    case SDL_SCANCODE_APOSTROPHE: return 0xDE;
    case SDL_SCANCODE_GRAVE: return 0xC0;
    case SDL_SCANCODE_COMMA: return 0xBC;
    case SDL_SCANCODE_PERIOD: return 0xBE;
    case SDL_SCANCODE_SLASH: return 0xBF;
    case SDL_SCANCODE_CAPSLOCK: return 0x14;
    case SDL_SCANCODE_PRINTSCREEN: return 0x2C;
    case SDL_SCANCODE_SCROLLLOCK: return 0x91;
    case SDL_SCANCODE_PAUSE: return 0x13;
    case SDL_SCANCODE_INSERT: return 0x2D;
    case SDL_SCANCODE_HOME: return 0x24;
    case SDL_SCANCODE_PAGEUP: return 0x21;
    case SDL_SCANCODE_DELETE: return 0x2E;
    case SDL_SCANCODE_END: return 0x23;
    case SDL_SCANCODE_PAGEDOWN: return 0x22;
    case SDL_SCANCODE_RIGHT: return 0x27;
    case SDL_SCANCODE_LEFT: return 0x25;
    case SDL_SCANCODE_DOWN: return 0x28;
    case SDL_SCANCODE_UP: return 0x26;
    case SDL_SCANCODE_NUMLOCKCLEAR: return 0x90;
    case SDL_SCANCODE_KP_DIVIDE: return 0x6F;
    case SDL_SCANCODE_KP_MULTIPLY: return 0x6A;
    case SDL_SCANCODE_KP_MINUS: return 0x6D;
    case SDL_SCANCODE_KP_PLUS: return 0x6B;
    // Both Enter keys give the same number, so a caller that must tell them apart needs the
    // scancode.
    case SDL_SCANCODE_KP_ENTER: return 0x0D;
    case SDL_SCANCODE_KP_0: return 0x60;
    case SDL_SCANCODE_KP_PERIOD: return 0x6E;
    case SDL_SCANCODE_NONUSBACKSLASH: return 0xE2;
    case SDL_SCANCODE_APPLICATION: return 0x5D;
    case SDL_SCANCODE_MENU: return 0x5D;
    case SDL_SCANCODE_HELP: return 0x2F;
    case SDL_SCANCODE_SELECT: return 0x29;
    case SDL_SCANCODE_EXECUTE: return 0x2B;
    case SDL_SCANCODE_FIND: return 0xAA;
    case SDL_SCANCODE_AC_SEARCH: return 0xAA;
    case SDL_SCANCODE_MUTE: return 0xAD;
    case SDL_SCANCODE_AUDIOMUTE: return 0xAD;
    case SDL_SCANCODE_VOLUMEDOWN: return 0xAE;
    case SDL_SCANCODE_VOLUMEUP: return 0xAF;
    case SDL_SCANCODE_AUDIONEXT: return 0xB0;
    case SDL_SCANCODE_AUDIOPREV: return 0xB1;
    case SDL_SCANCODE_AUDIOSTOP: return 0xB2;
    case SDL_SCANCODE_AUDIOPLAY: return 0xB3;
    case SDL_SCANCODE_AC_BACK: return 0xA6;
    case SDL_SCANCODE_AC_FORWARD: return 0xA7;
    case SDL_SCANCODE_LCTRL: return 0xA2;
    case SDL_SCANCODE_LSHIFT: return 0xA0;
    case SDL_SCANCODE_LALT: return 0xA4;
    case SDL_SCANCODE_LGUI: return 0x5B;
    case SDL_SCANCODE_RCTRL: return 0xA3;
    case SDL_SCANCODE_RSHIFT: return 0xA1;
    case SDL_SCANCODE_RALT: return 0xA5;
    case SDL_SCANCODE_RGUI: return 0x5C;
    default: return 0;
  }
}

Int ScancodeFromScan1(Int scan) {
  // Set-1 codes 1..88 in order; 0 where the code names no key.
  static const Uint8 kTable[89] = {
      0,   41,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  45,  46,  42,  43,  //  0..15
      20,  26,  8,   21,  23,  28,  24,  12,  18,  19,  47,  48,  40,  224, 4,   22,  // 16..31
      7,   9,   10,  11,  13,  14,  15,  51,  52,  53,  225, 49,  29,  27,  6,   25,  // 32..47
      5,   17,  16,  54,  55,  56,  229, 85,  226, 44,  57,  58,  59,  60,  61,  62,  // 48..63
      63,  64,  65,  66,  67,  83,  71,  95,  96,  97,  86,  92,  93,  94,  87,  89,  // 64..79
      90,  91,  98,  99,  0,   0,   100, 68,  69,                                       // 80..88
  };
  // Negative codes and codes past the table give 0. Scan code 30 reads entry 30, which is 4, the
  // scancode of A.
  return scan >= 0 && scan < Int(sizeof(kTable)) ? kTable[scan] : 0;
}

Byte LayoutKey(Int scancode) {
  if (scancode <= 0 || scancode >= SDL_NUM_SCANCODES) return 0;
  // Keys outside the character block (modifiers, the numeric pad, functions) keep their
  // meaning on every layout.
  if (!(scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_0) &&
      !(scancode >= SDL_SCANCODE_MINUS && scancode <= SDL_SCANCODE_SLASH) && scancode != SDL_SCANCODE_NONUSBACKSLASH)
    return 0;
  // On a French layout the key at the US Q position types 'a', so this gives 0x41 where
  // KeyFromScancode gives 0x51 for the same key.
  return KeyOfCharacter(SDL_GetKeyFromScancode(SDL_Scancode(scancode)));
}

void TextInput(Bool on) {
  if (!VideoRunning()) return;
  if (on) SDL_StartTextInput();
  else SDL_StopTextInput();
}

namespace {
// One bit per button that queued events hold down. It outlives the video layer: only a queued
// release clears a bit.
UInt queued_held = 0;
}

void MouseButtonQueued(Int button, Bool down) {
  // Shifting by a negative count or past the mask's width is undefined, so such buttons are
  // ignored.
  if (button < 0 || button >= 32) return;
  if (down) queued_held |= 1u << button;
  else queued_held &= ~(1u << button);
}

Bool MouseButtonsHeld(UInt &mask) {
  // Filled before the checks, so the caller gets the buttons of queued events even when the result
  // is false.
  mask = queued_held;
  // Only the X11 driver asks the server; the others answer from the events already seen, which
  // would release every button the engine was told about some other way.
  if (!VideoRunning()) return false;
  const char *driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return false;
  // SDL's order is left, middle, right and the engine's is left, right, middle, so the bits are
  // moved one by one. They are only added: a button pushed by a queued event stays held although
  // the server sees it up.
  Uint32 sdl = SDL_GetGlobalMouseState(nullptr, nullptr);
  if (sdl & SDL_BUTTON_LMASK) mask |= 1u << 0;
  if (sdl & SDL_BUTTON_RMASK) mask |= 1u << 1;
  if (sdl & SDL_BUTTON_MMASK) mask |= 1u << 2;
  if (sdl & SDL_BUTTON_X1MASK) mask |= 1u << 3;
  if (sdl & SDL_BUTTON_X2MASK) mask |= 1u << 4;
  return true;
}

void MouseWarp(NativeWindow *window, Int x, Int y) {
  if (!VideoRunning() || !window) return;
  SDL_WarpMouseInWindow(Sdl(window), x, y);
}

void MouseClip(NativeWindow *window, const ClipRect *rect) {
  if (!VideoRunning() || !window) return;
  if (!rect) {
    SDL_SetWindowMouseRect(Sdl(window), nullptr);
    return;
  }
  // x1 and y1 lie just outside the area, so the size is the plain difference: x0 = 10 and x1 = 110
  // give a width of 100, pixels 10 to 109.
  SDL_Rect r{rect->x0, rect->y0, rect->x1 - rect->x0, rect->y1 - rect->y0};
  // An empty or reversed rectangle still holds the cursor on one pixel instead of giving SDL a
  // zero or negative size.
  if (r.w < 1) r.w = 1;
  if (r.h < 1) r.h = 1;
  SDL_SetWindowMouseRect(Sdl(window), &r);
}

void MouseRelative(Bool on) {
  if (!VideoRunning()) return;
  // Nothing is sent to SDL when the mode already matches, so repeated calls with the same value
  // cost little.
  if ((SDL_GetRelativeMouseMode() == SDL_TRUE) != on) SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

NativeCursor *CursorCreate(Int width, Int height, const Byte *rgba, Int hot_x, Int hot_y) {
  // The upper bound also keeps the row size small: at most 4096 * 4 = 16384 bytes.
  if (!VideoRunning() || !rgba || width <= 0 || height <= 0 || width > 4096 || height > 4096) return nullptr;
  if (hot_x < 0 || hot_y < 0 || hot_x >= width || hot_y >= height) return nullptr;
  // The surface borrows the caller's pixels, which must be packed rows without padding, and does
  // not write to them. It is needed only while the cursor is made, so it is freed whether or not
  // that worked.
  SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Byte *>(rgba), width, height, 32, width * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  SDL_Cursor *cursor = SDL_CreateColorCursor(surface, hot_x, hot_y);
  SDL_FreeSurface(surface);
  return reinterpret_cast<NativeCursor *>(cursor);
}

void CursorDestroy(NativeCursor *cursor) {
  // After the video layer stopped, its cursors are gone with it.
  if (cursor && VideoRunning()) SDL_FreeCursor(Sdl(cursor));
}

void CursorShow(NativeCursor *cursor, Bool shown) {
  if (!VideoRunning()) return;
  // SDL_SetCursor with null merely redraws the current cursor, so the system arrow has to be asked
  // for by name. The picture is set before showing, so the previous one does not flash up.
  if (shown) SDL_SetCursor(cursor ? Sdl(cursor) : SDL_GetDefaultCursor());
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}
}  // namespace Ko::Platform
