/*
 * Wraps SDL's video subsystem, its screens and its windows; a NativeWindow pointer is an
 * SDL_Window pointer under another type. VideoInit must succeed before screens can be asked for or
 * windows made, while the calls on an existing window test only for null. WindowCreate and
 * WindowDestroy keep track of the newest window, which WindowAtMouse falls back on. Starting and
 * stopping video and making and destroying windows run inside a ForeignHeapScope, since the
 * graphics driver may allocate memory there.
 */
#include "engine/platform/sdl/window_sdl.h"

#include "engine/core/memory.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "engine/platform/os/files_posix.h"
#include "engine/platform/os/system_linux.h"

namespace Ko::Platform {
namespace {
SDL_Window *Sdl(NativeWindow *window) { return reinterpret_cast<SDL_Window *>(window); }
NativeWindow *Native(SDL_Window *window) { return reinterpret_cast<NativeWindow *>(window); }

Bool video_started = false;
// The window made last, while it lives.
SDL_Window *last_window = nullptr;
}  // namespace

Bool VideoInit() {
  if (video_started) return true;
  // The application minimizes and restores a full-screen window itself when the focus changes.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Closing the window is one request; it must not come again as a quit request.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  {
    ForeignHeapScope driver;  // the video driver keeps what it takes for the whole process
    // On failure video_started stays false, so a later call tries again.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  }
  video_started = true;
  // Raw window-system messages and dropped text stay out of the queue; file drops do too until
  // AcceptDrops(true).
  SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
  SDL_EventState(SDL_DROPTEXT, SDL_DISABLE);
  AcceptDrops(false);
  return true;
}

void VideoQuit() {
  if (!video_started) return;
  video_started = false;
  ForeignHeapScope driver;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // SDL_Quit ends every subsystem, so it runs only when no other one, such as the joypads', is
  // still up.
  if (!SDL_WasInit(SDL_INIT_EVERYTHING)) SDL_Quit();
}

Bool VideoRunning() { return video_started; }

Int ScreenCount() {
  if (!video_started) return 0;
  Int n = SDL_GetNumVideoDisplays();
  return n > 0 ? n : 0;
}

Bool ScreenBounds(Int screen, ScreenRect &full, ScreenRect &work) {
  if (!video_started) return false;
  SDL_Rect f, w;
  if (SDL_GetDisplayBounds(screen, &f) != 0) return false;
  // Where the system can't tell the usable area, the whole screen counts as work area.
  if (SDL_GetDisplayUsableBounds(screen, &w) != 0) w = f;
  full = {f.x, f.y, f.w, f.h};
  work = {w.x, w.y, w.w, w.h};
  return true;
}

Int WindowScreen(NativeWindow *window) {
  if (!window) return 0;
  Int i = SDL_GetWindowDisplayIndex(Sdl(window));
  // A window SDL can't place on a screen is reported on the first one, so the result can be used
  // as an index when a screen exists.
  return i >= 0 ? i : 0;
}

Bool DesktopSize(Int &width, Int &height) {
  if (!video_started) return false;
  SDL_DisplayMode mode;
  // Asks for the first screen only. SDL gives the desktop's own mode here even while a full-screen
  // window has switched the resolution.
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
  width = mode.w;
  height = mode.h;
  return true;
}

Int TouchDeviceCount() { return video_started ? SDL_GetNumTouchDevices() : 0; }

NativeWindow *WindowCreate(const Char *title, Int x, Int y, Int width, Int height, UInt flags) {
  if (!video_started) return nullptr;
  Uint32 sdl = 0;
  if (flags & WINDOW_RESIZABLE) sdl |= SDL_WINDOW_RESIZABLE;
  if (flags & WINDOW_BORDERLESS) sdl |= SDL_WINDOW_BORDERLESS;
  if (flags & WINDOW_HIDDEN) sdl |= SDL_WINDOW_HIDDEN;
  // This kind covers the screen at the desktop's resolution; a real mode switch is available only
  // through WindowSetFullScreen.
  if (flags & WINDOW_FULL_SCREEN) sdl |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  // Kept in a variable because both attempts below read its characters.
  std::string utf8 = ToUtf8(title ? title : u"");
  ForeignHeapScope driver;  // creating an OpenGL window loads the driver and its compiler
  SDL_Window *window = SDL_CreateWindow(utf8.c_str(), x, y, width, height, sdl | SDL_WINDOW_OPENGL);
  // Nothing draws with OpenGL yet: a video driver without it still gets its window.
  if (!window) window = SDL_CreateWindow(utf8.c_str(), x, y, width, height, sdl);
  // The driver it loaded stays to the end, as the GL device keeps it (see there).
  KeepLoadedLibraries();
  // A failed creation leaves the previous window on record.
  if (window) last_window = window;
  return Native(window);
}

// False for a window that WindowCreate could make only at its second attempt, without OpenGL.
Bool WindowOpenGL(NativeWindow *window) { return window && (SDL_GetWindowFlags(Sdl(window)) & SDL_WINDOW_OPENGL); }

void WindowDestroy(NativeWindow *window) {
  ForeignHeapScope driver;
  if (window) SDL_DestroyWindow(Sdl(window));
  // Only the address is compared, the window itself being gone. No older window takes its place,
  // so WindowAtMouse has no fallback until another one is created.
  if (Sdl(window) == last_window) last_window = nullptr;
}

void WindowShow(NativeWindow *window) {
  if (window) SDL_ShowWindow(Sdl(window));
}
void WindowHide(NativeWindow *window) {
  if (window) SDL_HideWindow(Sdl(window));
}
void WindowMinimize(NativeWindow *window) {
  if (window) SDL_MinimizeWindow(Sdl(window));
}
void WindowMaximize(NativeWindow *window) {
  if (window) SDL_MaximizeWindow(Sdl(window));
}
void WindowRestore(NativeWindow *window) {
  if (window) SDL_RestoreWindow(Sdl(window));
}
void WindowRaise(NativeWindow *window) {
  if (window) SDL_RaiseWindow(Sdl(window));
}

Bool WindowSetFullScreen(NativeWindow *window, Int mode) {
  if (!window) return false;
  // 2 switches the screen's mode, 1 covers the desktop at its present resolution, and any other
  // value returns to a normal window.
  Uint32 flags = mode == 2 ? SDL_WINDOW_FULLSCREEN : mode == 1 ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  return SDL_SetWindowFullscreen(Sdl(window), flags) == 0;
}

UInt WindowState(NativeWindow *window) {
  if (!window) return 0;
  Uint32 f = SDL_GetWindowFlags(Sdl(window));
  UInt state = 0;
  if (f & SDL_WINDOW_SHOWN) state |= WINDOW_STATE_SHOWN;
  if (f & SDL_WINDOW_MINIMIZED) state |= WINDOW_STATE_MINIMIZED;
  if (f & SDL_WINDOW_MAXIMIZED) state |= WINDOW_STATE_MAXIMIZED;
  if (f & SDL_WINDOW_FULLSCREEN) state |= WINDOW_STATE_FULL_SCREEN;  // both kinds carry this bit
  // Keyboard or mouse focus is enough, so a window that merely has the pointer over it counts as
  // focused too.
  if (f & (SDL_WINDOW_INPUT_FOCUS | SDL_WINDOW_MOUSE_FOCUS)) state |= WINDOW_STATE_FOCUS;
  if (f & SDL_WINDOW_RESIZABLE) state |= WINDOW_STATE_RESIZABLE;
  if (f & SDL_WINDOW_BORDERLESS) state |= WINDOW_STATE_BORDERLESS;
  return state;
}

Bool WindowPosition(NativeWindow *window, Int &x, Int &y) {
  if (!window) return false;
  SDL_GetWindowPosition(Sdl(window), &x, &y);
  return true;
}

Bool WindowSize(NativeWindow *window, Int &width, Int &height) {
  if (!window) return false;
  SDL_GetWindowSize(Sdl(window), &width, &height);
  return true;
}

void WindowSetPosition(NativeWindow *window, Int x, Int y) {
  if (window) SDL_SetWindowPosition(Sdl(window), x, y);
}

void WindowSetSize(NativeWindow *window, Int width, Int height) {
  if (window) SDL_SetWindowSize(Sdl(window), width, height);
}

Bool WindowBorders(NativeWindow *window, Int &top, Int &left, Int &bottom, Int &right) {
  if (!window) return false;
  // Read into locals first, so the caller's values stay as they were when the system can't tell
  // the borders.
  int t = 0, l = 0, b = 0, r = 0;
  if (SDL_GetWindowBordersSize(Sdl(window), &t, &l, &b, &r) != 0) return false;
  top = t;
  left = l;
  bottom = b;
  right = r;
  return true;
}

void WindowSetTitle(NativeWindow *window, const Char *title) {
  if (!window) return;
  // A null title becomes an empty one.
  std::string utf8 = ToUtf8(title ? title : u"");
  SDL_SetWindowTitle(Sdl(window), utf8.c_str());
}

void WindowSetIcon(NativeWindow *window, Int width, Int height, const Byte *rgba) {
  if (!window || !rgba || width <= 0 || height <= 0) return;
  // The surface borrows the caller's packed pixels. SDL makes its own copy when the icon is set,
  // so neither surface nor pixels need to outlive the call.
  SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Byte *>(rgba), width, height, 32, width * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(Sdl(window), surface);
  SDL_FreeSurface(surface);
}

Bool WindowSetOpacity(NativeWindow *window, Flt opacity) {
  if (!window) return false;
  return SDL_SetWindowOpacity(Sdl(window), opacity) == 0;
}

Bool WindowOpacity(NativeWindow *window, Flt &opacity) {
  if (!window) return false;
  // The caller's value changes only on success.
  float o = 1;
  if (SDL_GetWindowOpacity(Sdl(window), &o) != 0) return false;
  opacity = o;
  return true;
}

NativeWindow *WindowAtMouse() {
  if (!video_started) return nullptr;
  if (SDL_Window *focus = SDL_GetMouseFocus()) return Native(focus);
  // The offscreen driver has no pointer of its own and gives no window its focus: the pointer
  // is over the window made last when its position lies in that window's client area.
  const char *driver = SDL_GetCurrentVideoDriver();
  // On other drivers a missing mouse focus is the answer itself: the pointer is over none of the
  // program's windows.
  if (!last_window || !driver || std::strcmp(driver, "offscreen") != 0) return nullptr;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetMouseState(&x, &y);
  SDL_GetWindowSize(last_window, &w, &h);
  // The far edges are outside: a 640 pixel wide window accepts x from 0 to 639.
  return x >= 0 && y >= 0 && x < w && y < h ? Native(last_window) : nullptr;
}

void AcceptDrops(Bool accept) {
  // The three kinds are switched together, so a dropped file is not reported without the begin and
  // complete events around it.
  Int state = accept ? SDL_ENABLE : SDL_DISABLE;
  SDL_EventState(SDL_DROPBEGIN, state);
  SDL_EventState(SDL_DROPFILE, state);
  SDL_EventState(SDL_DROPCOMPLETE, state);
}

void KeepDisplayOn(Bool on) {
  // SDL keeps the screen saver off by default, so passing false is what lets the display go dark.
  if (on) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}
}  // namespace Ko::Platform
