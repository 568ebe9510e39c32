// Display modes (the swap chain's size and full screen), vertical sync, the window's placement,
// the monitors, and gamma.
#include <cmath>

#include "engine/app/application.h"
#include "engine/app/display_link.h"
#include "engine/app/mouse.h"
#include "engine/core/exit.h"
#include "engine/graphics/display.h"
#include "engine/platform/sdl/window_sdl.h"

namespace Ko {
namespace {
// Space kept on screen around a window that was placed off it, and the width of one button of
// its title bar.
constexpr Int kKeepVisible = 32, kTitleButton = 36;

// Halves a sum and rounds halves away from zero, so 5 gives 3 and -5 gives -3. The sum can be
// negative when a monitor lies left of or above the origin, or when the window is larger than the
// work area.
Int HalfAway(Int sum) { return sum >= 0 ? (sum + 1) / 2 : -((-sum + 1) / 2); }

// The max corner is one past the last pixel: a screen at x 1920 with width 1280 becomes 1920 to
// 3200.
RectI ToRect(const Platform::ScreenRect &r) { return RectI(r.x, r.y, r.x + r.w, r.y + r.h); }

// The window's monitor and work area, or the desktop and the application's work area.
void WindowMonitor(RectI &monitor, RectI &work) {
  Platform::ScreenRect full, usable;
  // Without a window, or when the bounds can't be read, the application's stored sizes stand in.
  // Both outputs are set on either path.
  if (MainApp.window && Platform::ScreenBounds(Platform::WindowScreen(MainApp.window), full, usable)) {
    monitor = ToRect(full);
    work = ToRect(usable);
    return;
  }
  monitor = RectI(0, 0, MainApp.desktopSize.x, MainApp.desktopSize.y);
  work = MainApp.workArea;
}

// Places the window whose outer rectangle starts at `outer`, with a client of `client` pixels
// and that frame around it.
void PlaceOuter(const VecI2 &outer, const VecI2 &client, const RectI &frame) {
  Platform::NativeWindow *w = MainApp.window;
  if (!w) return;
  // frame.min is the offset from the client area to the outer corner: outer x 100 with frame.min.x
  // -8 puts the client at 108.
  Platform::WindowSetPosition(w, outer.x - frame.min.x, outer.y - frame.min.y);
  Platform::WindowSetSize(w, client.x, client.y);
}

// For callers that have no older mode to go back to.
[[noreturn]] void ModeFailed(ResetResult result) {
  Exit(String(u"Can't set display mode: ") + ResetResultName(result));
}
}  // namespace

// Sizes of zero or less keep the current ones and a negative `full` keeps the screen mode, so
// setMode(0, 0, 1) changes the full screen flag alone. Before the device exists the request is
// just stored. Later it is handed to findMode(), which takes no arguments, through `asked` and
// `fullScreen`.
ResetResult Display::setMode(Int w, Int h, Int full) {
  if (w <= 0) w = size.x;
  if (h <= 0) h = size.y;
  Bool on = full < 0 ? fullScreen : full != 0;
  if (w == size.x && h == size.y && on == fullScreen) return RESET_OK;
  if (!created()) {
    asked = size = VecI2(w, h);
    fullScreen = on;
    renderDensity();
    return RESET_OK;
  }
  SyncLocker locker(lock());
  // findMode() can settle on a size other than the one asked for. If that ends up equal to the
  // mode already running, the costly reset is skipped.
  VecI2 before = size;
  Bool wasFull = fullScreen;
  asked = VecI2(w, h);
  fullScreen = on;
  if (!findMode()) return RESET_DEVICE_NOT_CREATED;
  if (size == before && fullScreen == wasFull) return RESET_OK;
  ResetResult result = reset();
  if (result == RESET_OK) Mouse.applyClip();
  return result;
}

Bool Display::mode(Int w, Int h, Int full) {
  // Copied first, because setMode() overwrites fullScreen before it can fail.
  VecI2 oldSize = size;
  Bool oldFull = fullScreen;
  ResetResult result = setMode(w, h, full);
  if (result == RESET_OK) return true;
  // False tells the caller that the old mode is back. If even that fails there is nothing left to
  // show, and the program ends with both reasons.
  ResetResult back = setMode(oldSize.x, oldSize.y, oldFull);
  if (back != RESET_OK)
    Exit(String(u"Can't set new display mode: ") + ResetResultName(result) + u"\nCan't set old display mode: " +
         ResetResultName(back));
  return false;
}

void Display::resize(Int w, Int h) {
  if (w <= 0 || h <= 0) return;
  ResetResult result = setMode(w, h, fullScreen);
  if (result != RESET_OK) ModeFailed(result);
}

void Display::full(Bool on, Bool keepSize) {
  if (!created()) {
    fullScreen = on;
    return;
  }
  if (on == fullScreen) return;
  // Leaving full screen, or entering it with keepSize, takes the stored window size. Otherwise
  // full screen takes the size of the monitor the window is on.
  if (!on || keepSize) {
    mode(MainApp.windowSize.x, MainApp.windowSize.y, on);
    return;
  }
  RectI monitor, work;
  WindowMonitor(monitor, work);
  VecI2 s = monitor.w() > 0 && monitor.h() > 0 ? VecI2(monitor.w(), monitor.h()) : desktopSize();
  mode(s.x, s.y, true);
}

void Display::toggle(Bool keepSize) {
  if (!created()) {
    fullScreen = !fullScreen;
    return;
  }
  full(!fullScreen, keepSize);
}

void Display::setVsync(Bool on) {
  // Stored even without a device. With one, the swap chain has to be reset before the new value
  // counts.
  vsync = on;
  if (!created()) return;
  SyncLocker locker(lock());
  findMode();
  ResetResult result = reset();
  if (result != RESET_OK) ModeFailed(result);
}

// The window --------------------------------------------------------------------------------------
void Display::windowLimits(RectI &monitor, RectI &work, VecI2 &largestWindow, VecI2 &largestClient) const {
  WindowMonitor(monitor, work);
  const RectI &n = MainApp.borderNormal, &m = MainApp.borderMaximized;
  largestWindow = VecI2(monitor.w() + n.min.x - n.max.x, monitor.h() + n.min.y - n.max.y);
  largestClient = VecI2(work.w() + m.min.x + m.max.x, work.h() + m.min.y + m.max.y);
}

void Display::placeWindow() {
  if (!MainApp.window) return;
  RectI monitor, work;
  VecI2 normal, maximized;
  windowLimits(monitor, work, normal, maximized);
  if (fullScreen) {
    // In full screen the window has no frame to allow for, so its client area starts at the
    // monitor's corner.
    Platform::WindowSetPosition(MainApp.window, monitor.min.x, monitor.min.y);
    Platform::WindowSetSize(MainApp.window, size.x, size.y);
    return;
  }
  const RectI &m = MainApp.borderMaximized;
  if (size.x >= maximized.x && size.y >= maximized.y) {
    PlaceOuter(VecI2(work.min.x + m.min.x, work.min.y - m.max.y), size, m);
    return;
  }
  const RectI &f = MainApp.borderNormal;
  VecI2 outer(size.x + f.max.x - f.min.x, size.y + f.max.y - f.min.y);
  // A reference, so the position worked out below is kept in the application and the next call
  // starts from it.
  VecI2 &pos = MainApp.windowPos;
  // 0x7FFFFFFF in either coordinate means that no position has been chosen, and both are then set
  // from windowAlign. Zero centres: a work area from 0 to 1920 and an outer width of 816 give
  // HalfAway(1104) = 552. For y, a positive alignment is the top.
  if (pos.x == 0x7FFFFFFF || pos.y == 0x7FFFFFFF) {
    const VecI2 &a = MainApp.windowAlign;
    pos.x = a.x < 0 ? work.min.x : a.x > 0 ? work.max.x - outer.x : HalfAway(work.min.x + work.max.x - outer.x);
    pos.y = a.y > 0 ? work.min.y : a.y < 0 ? work.max.y - outer.y : HalfAway(work.min.y + work.max.y - outer.y);
  }
  // Pulled back on screen, so that the title bar and its buttons can be reached.
  UInt flags = MainApp.flags;
  // The width that must stay visible when the window hangs off the left edge, where only its right
  // end shows. With a close button and a minimize or maximize box it is 32 + 36 + 72 = 140.
  Int margin = kKeepVisible;
  if (!(flags & PopupWindow)) {
    if (!(flags & CloseDisabled)) margin += kTitleButton;
    if (flags & (MinimizeBox | MaximizeBox)) margin += 2 * kTitleButton;
  }
  if (pos.x > work.max.x - kKeepVisible) pos.x = work.max.x - kKeepVisible;
  if (pos.x + outer.x < work.min.x + margin) pos.x = work.min.x + margin - outer.x;
  if (pos.y > work.max.y - kKeepVisible) pos.y = work.max.y - kKeepVisible;
  if (pos.y + outer.y < work.min.y + kKeepVisible) pos.y = work.min.y + kKeepVisible - outer.y;
  PlaceOuter(pos, size, f);
}

// Monitors ----------------------------------------------------------------------------------------
const MonitorInfo *Display::monitorInfo(Int handle) {
  // Handles are screen indices plus one. A known monitor is returned as first stored, without
  // asking the platform again.
  if (MonitorInfo *known = monitors.find(handle)) return known;
  Platform::ScreenRect full, work;
  // Asked before the entry is created, so a bad handle leaves nothing in the container.
  if (handle < 1 || !Platform::ScreenBounds(handle - 1, full, work)) return nullptr;
  MonitorInfo *info = monitors.getOrCreate(handle);
  if (!info) return nullptr;
  info->monitor = ToRect(full);
  info->work = ToRect(work);
  info->primary = handle == 1;
  return info;
}

void Display::enumMonitors() {
  // The results are dropped: the calls are made to fill `monitors`.
  for (Int i = 0, n = Platform::ScreenCount(); i < n; ++i) monitorInfo(i + 1);
}

VecI2 Display::desktopSize() const {
  Int w = 0, h = 0;
  if (Platform::DesktopSize(w, h)) return VecI2(w, h);
  return MainApp.desktopSize;
}

// Gamma -------------------------------------------------------------------------------------------
void Display::setGamma(Flt value) {
  if (value == gamma) return;
  gamma = value;
  applyGamma();
}

void Display::applyGamma() {
  if (!created()) return;
  // The exponent is 1 at gamma 0 and stays positive on both branches. Gamma 1 gives h = -0.5 and e
  // = 1 / 1.5 = 0.667, which brightens; gamma -1 gives e = 1.5, which darkens.
  Flt h = -gamma / 2;
  Flt e = h >= 0 ? 1 + h : 1 / (1 - h);
  Bool windowed = swapChainDesc.windowed;
  Flt exponent = windowed ? e : 1;
  auto fill = [this](Flt x) {
    // Starts from the saved ramp rather than the last result, so repeated calls don't add up.
    for (Int c = 0; c < 3; ++c)
      for (Int i = 0; i < 256; ++i)
        gammaRamp[c][i] = UShort(Int(65535 * std::pow(savedGammaRamp[c][i] / 65535.0, Dbl(x)) + 0.5));
  };
  // gammaChanged allows one more pass at exponent 1, which puts the saved ramp back after a
  // windowed change.
  if (gammaChanged || exponent != 1) {
    SyncLocker locker(lock());
    fill(exponent);
    device->setGammaRamp(&gammaRamp[0][0]);
    gammaChanged = exponent != 1;
  }
  if (!windowed) {
    // In full screen the output's curve carries the exponent.
    SyncLocker locker(lock());
    fill(e);
    device->setGammaRamp(&gammaRamp[0][0]);
  }
}

void ModesInstall() {
  DisplayServices.applyMode = [](Int w, Int h, Bool full) { D.mode(w, h, full); };
  DisplayServices.enumMonitors = [] { D.enumMonitors(); };
  ScreenServices.toggleFullScreen = [](Bool keepSize) { D.toggle(keepSize); };
}
}  // namespace Ko
