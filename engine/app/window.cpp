/*
 * Works out the main window's style bits and first placement, creates and destroys the window, and
 * queues synthetic input. Creation runs in a fixed order: the application flags become style bits,
 * the screen is measured, PlaceWindow picks mode, size and position, and windowCreate translates
 * the result into platform flags. Border rectangles hold offsets from the client area, negative at
 * the left and top, and convert between client and outer coordinates. The Post functions only push
 * platform events, so their effect comes when the queue is pumped.
 */
#include "engine/app/window.h"

#include <cmath>

#include "engine/app/application.h"
#include "engine/app/display_link.h"
#include "engine/app/services.h"
#include "engine/core/exit.h"
#include "engine/core/log.h"
#include "engine/platform/sdl/events_sdl.h"
#include "engine/platform/sdl/input_sdl.h"
#include "engine/platform/sdl/window_sdl.h"

namespace Ko {
namespace {
// Integer halving toward zero of a sum of two coordinates, rounding the odd case outward.
Int HalfSum(Int s) { return s >= 0 ? (s + 1) / 2 : (s - 1) / 2; }

// The border's min is negative and its max positive, so the difference is the total thickness:
// offsets -8, -31, 8, 8 give 16 by 39.
VecI2 FrameSize(const RectI &border) { return VecI2(border.max.x - border.min.x, border.max.y - border.min.y); }

// Named functions, so that windowDel can compare the service pointers with them and clear only
// what windowCreate installed.
Bool OurWindowExists() { return MainApp.window != nullptr; }
void HideOurWindow() { HideWindow(MainApp.window); }
}  // namespace

WindowStyles ComputeWindowStyles(UInt app_flags) {
  // A minimize or maximize box brings the system menu even when closing is disabled: CloseDisabled
  // alone leaves it out, CloseDisabled with MinimizeBox has it.
  Bool sys_menu = (app_flags & (MinimizeBox | MaximizeBox)) || !(app_flags & CloseDisabled);
  UInt base = (app_flags & PopupWindow) ? WINDOW_STYLE_POPUP : WINDOW_STYLE_CAPTION;
  if (sys_menu) base |= WINDOW_STYLE_SYSMENU;
  WindowStyles s;
  s.windowed = base | WINDOW_STYLE_VISIBLE;
  if (app_flags & MinimizeBox) s.windowed |= WINDOW_STYLE_MINIMIZEBOX;
  if (app_flags & ResizableFrame) s.windowed |= WINDOW_STYLE_THICKFRAME;
  if (app_flags & MaximizeBox) s.windowed |= WINDOW_STYLE_MAXIMIZEBOX;
  s.maximized = s.windowed | WINDOW_STYLE_MAXIMIZE;
  s.fullScreen = WINDOW_STYLE_POPUP | WINDOW_STYLE_VISIBLE | (sys_menu ? UInt(WINDOW_STYLE_SYSMENU) : 0u);
  return s;
}

Bool GetMonitorArea(MonitorArea &area) {
  Platform::ScreenRect full, work;
  if (!Platform::ScreenBounds(Platform::WindowScreen(MainApp.window), full, work)) return false;
  area.full = RectI(full.x, full.y, full.x + full.w, full.y + full.h);
  area.work = RectI(work.x, work.y, work.x + work.w, work.y + work.h);
  // With a 1920 by 1040 work area and borders of -8, -31, 8, 8, a normal client area can be 1904
  // by 1001 and a maximized one 1920 by 1009.
  VecI2 frame = FrameSize(MainApp.borderNormal);
  area.maxNormal = VecI2(work.w - frame.x, work.h - frame.y);
  // A maximized window keeps only its title bar inside the work area.
  area.maxMaximized = VecI2(work.w, work.h + MainApp.borderMaximized.min.y);
  return true;
}

WindowPlacement PlaceWindow(const WindowPlacementInput &in, const WindowStyles &styles) {
  const MonitorArea &m = in.monitor;
  WindowPlacement p;
  VecI2 full = m.full.size();
  // Half the screen, rounded up for odd sizes (1365 gives 683), and no larger than a maximized
  // client area.
  p.windowSize = VecI2(Min(Int((full.x + 1) * 0.5), m.maxMaximized.x), Min(Int((full.y + 1) * 0.5), m.maxMaximized.y));

  Int w = in.resolution.x, h = in.resolution.y;
  // An unset resolution is 0 and cannot cover the screen, so only an explicit size that is large
  // enough in both directions turns to full screen by itself.
  p.fullScreen = in.fullScreen || (w >= full.x && h >= full.y);
  VecI2 frame = FrameSize(in.border);

  if (p.fullScreen) {
    if (!w) w = full.x;
    if (!h) h = full.y;
    p.resolution = VecI2(w, h);
    p.windowPos = VecI2(0x7FFFFFFF, 0x7FFFFFFF);
    p.pos = m.full.min;
    p.outerSize = full;
    p.style = styles.fullScreen;
  } else {
    if (!w) w = p.windowSize.x;
    if (!h) h = p.windowSize.y;
    // The smaller limit serves both kinds of frame: with a work width of 1920 and a frame of 16,
    // 1905 is the first width too big for a normal window; without a frame, 1920 itself counts.
    // Both directions must pass, and a window created hidden is clamped instead.
    if (w >= Min(m.maxMaximized.x, m.maxNormal.x + 1) && h >= Min(m.maxMaximized.y, m.maxNormal.y + 1) &&
        !(in.flags & CreateHidden)) {
      p.maximized = true;
      p.resolution = m.maxMaximized;
      // windowSize stays at the default from above: the window is created at that size and
      // maximized afterwards.
      p.outerSize = p.windowSize + frame;
      p.style = styles.maximized;
    } else {
      w = Min(w, m.maxNormal.x);
      h = Min(h, m.maxNormal.y);
      p.resolution = p.windowSize = VecI2(w, h);
      p.outerSize = VecI2(w, h) + frame;
      p.style = styles.windowed;
    }
    const RectI &a = m.work;
    Int x, y;
    // At the left and right the client area, not the frame, is kept one pixel inside the edge.
    // With a left offset of -8 and a work area starting at 0, x is -7 and the client area begins
    // at 1.
    if (in.align.x < 0) x = a.min.x + 1 + in.border.min.x;
    else if (in.align.x == 0) x = HalfSum(a.min.x + a.max.x) - p.outerSize.x / 2;
    else x = a.max.x - 1 + in.border.max.x - p.outerSize.x;
    // Positive means the top, where the frame itself starts at the work area's edge, so the title
    // bar stays visible. The bottom follows the same rule as the right edge.
    if (in.align.y > 0) y = a.min.y;
    else if (in.align.y == 0) y = HalfSum(a.min.y + a.max.y) - p.outerSize.y / 2;
    else y = a.max.y - 1 + in.border.max.y - p.outerSize.y;
    p.windowPos = p.pos = VecI2(x, y);
  }
  if ((in.flags & CreateHidden) || p.maximized) p.style &= ~UInt(WINDOW_STYLE_VISIBLE);
  p.visible = (p.style & WINDOW_STYLE_VISIBLE) != 0;
  return p;
}

void Application::windowCreate() {
  if (LogStartup) WriteLogLine(String(u"Application.windowCreate"));
  WindowStyles styles = ComputeWindowStyles(flags);
  styleWindowed = styles.windowed;
  styleMaximized = styles.maximized;
  styleFullScreen = styles.fullScreen;

  const Char *failure = LangText(u"Can't create window", 21, u"Nie można utworzyć okienka");
  if (!Platform::VideoInit()) Exit(failure);
  MonitorArea area;
  if (!GetMonitorArea(area)) Exit(failure);

  WindowPlacementInput in;
  in.flags = flags;
  in.align = windowAlign;
  // This is the frame as assumed before creation. The real one is measured at the end, and the
  // placement is not redone.
  in.border = borderNormal;
  in.monitor = area;
  in.resolution = DisplayServices.resolution;
  in.fullScreen = DisplayServices.isFullScreen();
  WindowPlacement p = PlaceWindow(in, styles);
  windowSize = p.windowSize;
  windowPos = p.windowPos;
  DisplayServices.resolution = p.resolution;
  // Without a display only its flag turns to full screen.
  if (p.fullScreen && !DisplayServices.fullScreen) DisplayServices.fullScreenWanted = true;

  UInt native = 0;
  if (p.style & WINDOW_STYLE_POPUP) native |= Platform::WINDOW_BORDERLESS;
  if (p.style & WINDOW_STYLE_THICKFRAME) native |= Platform::WINDOW_RESIZABLE;
  if (!p.visible) native |= Platform::WINDOW_HIDDEN;
  if (p.fullScreen) native |= Platform::WINDOW_FULL_SCREEN;
  // The window system places the client area; the frame goes around it.
  VecI2 client_pos = p.fullScreen ? p.pos : p.pos - borderNormal.min;
  // Subtracting the negative border minimum moves from the frame's corner to the client's: -7
  // becomes 1. Full screen has no frame, so there the outer size is the client size.
  VecI2 client_size = p.fullScreen ? p.outerSize : p.windowSize;

  Platform::AcceptDrops(dropCallback != nullptr);
  window = Platform::WindowCreate(name_(), client_pos.x, client_pos.y, client_size.x, client_size.y, native);
  if (!window) Exit(failure);
  if (!Platform::WindowOpenGL(window)) WriteLogLine(String(u"The video driver offers no OpenGL; the window has no OpenGL surface"));
  if (icon) Platform::WindowSetIcon(window, icon->width, icon->height, icon->pixels);
  // PlaceWindow took the visible bit from a maximized window, so it was created hidden and is
  // shown only after the request to maximize.
  if (p.maximized) {
    Platform::WindowMaximize(window);
    Platform::WindowShow(window);
  }
  // The frame is known only once the window manager has the window.
  Int top, left, bottom, right;
  if (Platform::WindowBorders(window, top, left, bottom, right)) {
    borderNormal = RectI(-left, -top, right, bottom);
    borderMaximized = borderNormal;
  }
  // Filled only when empty, so a function that was set earlier stays in place.
  if (!DisplayServices.windowExists) DisplayServices.windowExists = OurWindowExists;
  if (!DisplayServices.hideWindow) DisplayServices.hideWindow = HideOurWindow;
  if (InputServices.windowCreated) InputServices.windowCreated();
}

void Application::windowDel() {
  if (!window) return;
  // Input is told while the window still exists. The pointer is cleared after the destruction, so
  // a second call returns at once.
  if (InputServices.windowDeleted) InputServices.windowDeleted();
  Platform::WindowDestroy(window);
  window = nullptr;
  if (DisplayServices.windowExists == OurWindowExists) DisplayServices.windowExists = nullptr;
  if (DisplayServices.hideWindow == HideOurWindow) DisplayServices.hideWindow = nullptr;
}

Bool BringWindowToFront(Platform::NativeWindow *window) {
  if (!window) return false;
  if (Platform::WindowState(window) & Platform::WINDOW_STATE_MINIMIZED) Platform::WindowRestore(window);
  Platform::WindowRaise(window);
  return true;
}

void SetWindowAlpha(Byte alpha, Platform::NativeWindow *window) {
  if (window) Platform::WindowSetOpacity(window, Flt(alpha) / 255.f);
}

Byte GetWindowAlpha(Platform::NativeWindow *window) {
  Flt opacity;
  if (!Platform::WindowOpacity(window, opacity)) return 255;
  // Rounding gives back the byte that SetWindowAlpha stored, even when 100 / 255 * 255 comes out
  // slightly under 100.
  Long a = std::lround(opacity * 255.f);
  return Byte(a < 0 ? 0 : a > 255 ? 255 : a);
}

void HideWindow(Platform::NativeWindow *window) { Platform::WindowHide(window); }

void MinimizeWindow(Bool, Platform::NativeWindow *window) { Platform::WindowMinimize(window); }

void RestoreWindow(Bool, Platform::NativeWindow *window) { Platform::WindowRestore(window); }

Platform::NativeWindow *WindowAtCursor() { return Platform::WindowAtMouse(); }

Bool PostCloseMessage() {
  Platform::Event e;
  e.type = Platform::EVENT_WINDOW_CLOSE;
  return Platform::PushEvent(e);
}

Bool PostKeyMessage(Byte key, Bool down) {
  // The first physical key the fixed map gives the virtual key; the usages of the keyboard
  // page run to 231.
  if (key == 0) return false;
  // The event carries a physical code, so the key is looked up backwards. Where several codes give
  // the same key, the lowest is sent.
  for (Int scancode = 1; scancode < 232; ++scancode) {
    if (Platform::KeyFromScancode(scancode) != key) continue;
    Platform::Event e;
    e.type = down ? Platform::EVENT_KEY_DOWN : Platform::EVENT_KEY_UP;
    e.code = scancode;
    return Platform::PushEvent(e);
  }
  return false;
}

Bool PostTextMessage(const Char *text) {
  Platform::Event e;
  e.type = Platform::EVENT_TEXT;
  e.text = text;
  return Platform::PushEvent(e);
}

Bool PostFocusMessage(Bool gained) {
  Platform::Event e;
  e.type = gained ? Platform::EVENT_FOCUS_GAINED : Platform::EVENT_FOCUS_LOST;
  return Platform::PushEvent(e);
}

Bool PostMouseButtonMessage(Int button, Bool down) {
  Platform::Event e;
  e.type = down ? Platform::EVENT_MOUSE_DOWN : Platform::EVENT_MOUSE_UP;
  e.code = button;
  return Platform::PushEvent(e);
}

Bool PostMouseWheelMessage(Flt notches) {
  Platform::Event e;
  e.type = Platform::EVENT_MOUSE_WHEEL;
  e.fy = notches;
  return Platform::PushEvent(e);
}
}  // namespace Ko
