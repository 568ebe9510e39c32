/*
 * Turns SDL events into the engine's Event records and back. Polling takes one event off SDL's
 * queue and translates it; pushing builds an SDL event and queues it, so a pushed event later
 * comes out through the same translation as a real one. Text reaches the reader as a pointer into
 * one shared buffer, which the next event with text overwrites, so it must be used or copied
 * before polling again. Polling, waiting and pushing all report false while video is not running.
 */
#include "engine/platform/sdl/events_sdl.h"

#include <SDL.h>

#include <string>

#include "engine/platform/os/files_posix.h"
#include "engine/platform/sdl/input_sdl.h"
#include "engine/platform/sdl/window_sdl.h"

namespace Ko::Platform {
namespace {
// Text of the last event taken, kept until the next poll.
std::u16string event_text;

// Null becomes an empty string, so the result is never null. The next call may move or overwrite
// the characters behind an earlier result.
const Char *KeepText(const char *utf8) {
  event_text = FromUtf8(utf8 ? utf8 : "");
  return event_text.c_str();
}

// The engine puts right before middle while SDL counts left 1, middle 2, right 3, so subtracting
// one would swap them: SDL's 3 must give 1. An unknown button gives -1.
Int EngineButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
  }
}

// The inverse of EngineButton. Zero can mean "no such button" because SDL counts its buttons from
// 1.
Uint8 SdlButton(Int button) {
  switch (button) {
    case 0: return SDL_BUTTON_LEFT;
    case 1: return SDL_BUTTON_RIGHT;
    case 2: return SDL_BUTTON_MIDDLE;
    case 3: return SDL_BUTTON_X1;
    case 4: return SDL_BUTTON_X2;
    default: return 0;
  }
}

void TranslateWindowEvent(const SDL_WindowEvent &w, Event &e) {
  switch (w.event) {
    case SDL_WINDOWEVENT_MOVED: e.type = EVENT_WINDOW_MOVED; e.x = w.data1; e.y = w.data2; break;
    // SDL sends this for every change of size, also one made by the program.
    // SDL_WINDOWEVENT_RESIZED may accompany it and falls to the default, so one change is not
    // reported as two resizes.
    case SDL_WINDOWEVENT_SIZE_CHANGED: e.type = EVENT_WINDOW_RESIZED; e.x = w.data1; e.y = w.data2; break;
    case SDL_WINDOWEVENT_MINIMIZED: e.type = EVENT_WINDOW_MINIMIZED; break;
    case SDL_WINDOWEVENT_MAXIMIZED: e.type = EVENT_WINDOW_MAXIMIZED; break;
    case SDL_WINDOWEVENT_RESTORED: e.type = EVENT_WINDOW_RESTORED; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: e.type = EVENT_FOCUS_GAINED; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: e.type = EVENT_FOCUS_LOST; break;
    case SDL_WINDOWEVENT_EXPOSED: e.type = EVENT_WINDOW_EXPOSED; break;
    case SDL_WINDOWEVENT_CLOSE: e.type = EVENT_WINDOW_CLOSE; break;
    default: e.type = EVENT_OTHER; break;
  }
}

void Translate(SDL_Event &s, Event &e) {
  // The caller may reuse one Event for many polls; the reset keeps fields of the previous event
  // from showing through.
  e = Event();
  switch (s.type) {
    case SDL_QUIT: e.type = EVENT_QUIT; break;
    case SDL_WINDOWEVENT: TranslateWindowEvent(s.window, e); break;
    case SDL_KEYMAPCHANGED: e.type = EVENT_KEYMAP_CHANGED; break;
    case SDL_DISPLAYEVENT: e.type = EVENT_DISPLAY_CHANGED; break;
    case SDL_DROPBEGIN: e.type = EVENT_DROP_BEGIN; break;
    case SDL_DROPFILE:
      e.type = EVENT_DROP_FILE;
      // The text is copied before the free, since SDL leaves the path's memory to whoever takes
      // the event.
      e.text = KeepText(s.drop.file);
      SDL_free(s.drop.file);
      s.drop.file = nullptr;
      break;
    case SDL_DROPCOMPLETE: {
      e.type = EVENT_DROP_COMPLETE;
      int x = 0, y = 0;
      // SDL's drop event carries no position here, so the mouse position at the time of
      // translation is used.
      SDL_GetMouseState(&x, &y);
      e.x = x;
      e.y = y;
      break;
    }
    case SDL_DROPTEXT:
      // Only files are taken; the text is not read.
      SDL_free(s.drop.file);
      s.drop.file = nullptr;
      e.type = EVENT_OTHER;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      e.type = s.type == SDL_KEYDOWN ? EVENT_KEY_DOWN : EVENT_KEY_UP;
      e.code = Int(s.key.keysym.scancode);
      e.repeat = s.key.repeat != 0;
      break;
    case SDL_TEXTINPUT: e.type = EVENT_TEXT; e.text = KeepText(s.text.text); break;
    case SDL_TEXTEDITING:
      e.type = EVENT_TEXT_EDITING;
      e.text = KeepText(s.edit.text);
      // For text being composed, x and y hold the start and length of the edited part, not a
      // position.
      e.x = s.edit.start;
      e.y = s.edit.length;
      break;
    case SDL_MOUSEMOTION:
      e.type = EVENT_MOUSE_MOTION;
      e.x = s.motion.x;
      e.y = s.motion.y;
      e.dx = s.motion.xrel;
      e.dy = s.motion.yrel;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      e.code = EngineButton(s.button.button);
      // A button without an engine number keeps code -1 and becomes EVENT_OTHER, so a mouse down
      // or up always carries 0 to 4.
      e.type = e.code < 0 ? EVENT_OTHER : s.type == SDL_MOUSEBUTTONDOWN ? EVENT_MOUSE_DOWN : EVENT_MOUSE_UP;
      e.x = s.button.x;
      e.y = s.button.y;
      break;
    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports its values negated; the sign undoes that, so a flipped -1.5
      // arrives as 1.5.
      Flt sign = s.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
      e.type = EVENT_MOUSE_WHEEL;
      e.fx = s.wheel.preciseX * sign;
      e.fy = s.wheel.preciseY * sign;
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      e.type = s.type == SDL_FINGERDOWN ? EVENT_TOUCH_DOWN : s.type == SDL_FINGERUP ? EVENT_TOUCH_UP : EVENT_TOUCH_MOTION;
      e.id = ULong(s.tfinger.fingerId);
      // SDL gives touch positions as fractions of the window, normally 0 to 1, hence the float
      // fields instead of x and y.
      e.fx = s.tfinger.x;
      e.fy = s.tfinger.y;
      e.fdx = s.tfinger.dx;
      e.fdy = s.tfinger.dy;
      e.pressure = s.tfinger.pressure;
      break;
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEADDED:
    // The event does not say which device changed. A pad known to SDL as both joystick and
    // controller can raise it twice.
    case SDL_CONTROLLERDEVICEREMOVED: e.type = EVENT_JOYPADS_CHANGED; break;
    default: e.type = EVENT_OTHER; break;
  }
}

// SDL_PushEvent returns 1 when queued, 0 when filtered out and a negative value on error, so only
// 1 counts as success.
Bool PushWindowEvent(Uint8 kind, Sint32 data1 = 0, Sint32 data2 = 0) {
  SDL_Event s;
  SDL_zero(s);
  s.type = SDL_WINDOWEVENT;
  s.window.event = kind;
  s.window.data1 = data1;
  s.window.data2 = data2;
  return SDL_PushEvent(&s) == 1;
}
}  // namespace

Bool PollEvent(Event &event) {
  if (!VideoRunning()) return false;
  SDL_Event s;
  if (!SDL_PollEvent(&s)) return false;
  // An event the engine has no type for still returns true, as EVENT_OTHER, so false ends a
  // polling loop only when nothing is left.
  Translate(s, event);
  return true;
}

Bool WaitEvent(Int milliseconds) {
  if (!VideoRunning()) return false;
  // With a null event pointer SDL leaves the event in the queue for the next PollEvent. Any
  // negative wait becomes -1, SDL's wait without a limit.
  if (milliseconds < 0) return SDL_WaitEventTimeout(nullptr, -1) == 1;
  return SDL_WaitEventTimeout(nullptr, milliseconds) == 1;
}

Bool PushEvent(const Event &e) {
  if (!VideoRunning()) return false;
  SDL_Event s;
  SDL_zero(s);
  switch (e.type) {
    case EVENT_QUIT: s.type = SDL_QUIT; break;
    case EVENT_WINDOW_CLOSE: return PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    case EVENT_WINDOW_MOVED: return PushWindowEvent(SDL_WINDOWEVENT_MOVED, e.x, e.y);
    case EVENT_WINDOW_RESIZED: return PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, e.x, e.y);
    case EVENT_WINDOW_MINIMIZED: return PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    case EVENT_WINDOW_MAXIMIZED: return PushWindowEvent(SDL_WINDOWEVENT_MAXIMIZED);
    case EVENT_WINDOW_RESTORED: return PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    case EVENT_FOCUS_GAINED: return PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    case EVENT_FOCUS_LOST: return PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    case EVENT_WINDOW_EXPOSED: return PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    case EVENT_KEYMAP_CHANGED: s.type = SDL_KEYMAPCHANGED; break;
    case EVENT_DISPLAY_CHANGED: s.type = SDL_DISPLAYEVENT; s.display.event = SDL_DISPLAYEVENT_CONNECTED; break;
    case EVENT_DROP_BEGIN: s.type = SDL_DROPBEGIN; break;
    case EVENT_DROP_COMPLETE: s.type = SDL_DROPCOMPLETE; break;
    case EVENT_DROP_FILE: {
      // The queue hands the copy to the reader, which frees it.
      std::string path = ToUtf8(e.text ? e.text : u"");
      s.type = SDL_DROPFILE;
      s.drop.file = SDL_strdup(path.c_str());
      if (!s.drop.file) return false;
      if (SDL_PushEvent(&s) == 1) return true;
      // A push that did not queue the event leaves the copy with this function.
      SDL_free(s.drop.file);
      return false;
    }
    case EVENT_KEY_DOWN:
    case EVENT_KEY_UP:
      // The range is checked before the casts below, which need a real scancode.
      if (e.code <= SDL_SCANCODE_UNKNOWN || e.code >= SDL_NUM_SCANCODES) return false;
      s.type = e.type == EVENT_KEY_DOWN ? SDL_KEYDOWN : SDL_KEYUP;
      s.key.state = e.type == EVENT_KEY_DOWN ? SDL_PRESSED : SDL_RELEASED;
      s.key.repeat = e.repeat ? 1 : 0;
      s.key.keysym.scancode = SDL_Scancode(e.code);
      s.key.keysym.sym = SDL_GetKeyFromScancode(SDL_Scancode(e.code));
      break;
    case EVENT_TEXT: {
      // The event holds the text itself, up to its 31 bytes of UTF-8 and a terminator.
      const std::string text = ToUtf8(e.text ? e.text : u"");
      // Text that does not fit is refused whole, never cut: 31 ASCII letters pass, but 16 two-byte
      // characters make 32 bytes and fail.
      if (text.empty() || text.size() >= sizeof(s.text.text)) return false;
      s.type = SDL_TEXTINPUT;
      SDL_memcpy(s.text.text, text.c_str(), text.size() + 1);
      break;
    }
    case EVENT_MOUSE_DOWN:
    case EVENT_MOUSE_UP:
      s.type = e.type == EVENT_MOUSE_DOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      s.button.button = SdlButton(e.code);
      s.button.state = e.type == EVENT_MOUSE_DOWN ? SDL_PRESSED : SDL_RELEASED;
      s.button.clicks = 1;
      s.button.x = e.x;
      s.button.y = e.y;
      // An unknown button leaves here, before it can be noted as queued.
      if (!s.button.button) return false;
      // The server's poll of the held buttons would release it at once: it never saw the push.
      MouseButtonQueued(e.code, e.type == EVENT_MOUSE_DOWN);
      break;
    case EVENT_MOUSE_WHEEL:
      s.type = SDL_MOUSEWHEEL;
      s.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
      s.wheel.preciseX = e.fx;
      s.wheel.preciseY = e.fy;
      // The whole steps drop the fraction, so 0.5 gives 0; Translate reads the precise values and
      // still sees 0.5.
      s.wheel.x = Int(e.fx);
      s.wheel.y = Int(e.fy);
      break;
    default: return false;
  }
  return SDL_PushEvent(&s) == 1;
}

// SDL_QUERY only reads the setting and does not change it.
Bool SystemMessagesAccepted() { return SDL_EventState(SDL_SYSWMEVENT, SDL_QUERY) == SDL_ENABLE; }
}  // namespace Ko::Platform
