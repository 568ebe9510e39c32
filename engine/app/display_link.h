#pragma once
// What the application frame needs of the display. The display fills these once it exists;
// until then the calls are skipped, and the display is windowed unless the requested mode or
// the window's placement asked for full screen.
#include "engine/core/sync.h"
#include "engine/core/types.h"
#include "engine/math/vec.h"
#include "engine/math/vec_int.h"

namespace Ko {
struct DisplayLink {
  Bool (*fullScreen)() = nullptr;       // the display is in full screen
  Bool (*ownsOutput)() = nullptr;       // a swap chain exists and owns the output (exclusive full screen)
  void (*leaveFullScreen)() = nullptr;  // called under the display lock, on the main thread
  Bool (*windowExists)() = nullptr;
  void (*hideWindow)() = nullptr;
  void (*freeCursor)() = nullptr;

  // Start-up and shut-down.
  void (*enumMonitors)() = nullptr;
  Bool (*create)() = nullptr;  // false ends the start-up
  void (*del)() = nullptr;
  Bool (*created)() = nullptr;

  // The frame.
  Bool (*canDraw)() = nullptr;
  void (*update)() = nullptr;  // advances the screen fade
  void (*setFade)(Flt seconds) = nullptr;
  void (*drawFade)() = nullptr;
  void (*resetAdaptation)(Flt value) = nullptr;
  void (*drawVr)() = nullptr;  // the headset's view, over the frame
  void (*present)() = nullptr;
  void (*waitGpu)() = nullptr;

  // The window's changes.
  void (*resize)(Int width, Int height) = nullptr;
  // Exclusive full screen: takes the output (and applies the mode) or gives it back.
  void (*setOutputOwned)(Bool owned) = nullptr;
  // Sets the screen to the display's resolution while active, back to the desktop otherwise.
  void (*setMonitorMode)() = nullptr;
  // A screen changed: the display tells the game, with its size in screen units.
  void (*changed)() = nullptr;
  // Client pixels to the engine's screen coordinates (origin in the centre, y up).
  Vec2 (*pixelToScreen)(const VecI2 &pixel) = nullptr;

  // The resolution asked for (0 = default) and whether in full screen; until a display exists
  // nothing else keeps them.
  VecI2 resolution;
  Bool fullScreenWanted = false;

  Bool isFullScreen() const { return fullScreen ? fullScreen() : fullScreenWanted; }
  Bool isCreated() const { return created && created(); }
  Bool outputOwned() const { return ownsOutput && ownsOutput(); }
  // Stores the mode, and applies it once a display exists.
  void mode(Int width, Int height, Bool full_screen) {
    resolution = VecI2(width, height);
    fullScreenWanted = full_screen;
    if (applyMode) applyMode(width, height, full_screen);
  }
  void (*applyMode)(Int width, Int height, Bool full_screen) = nullptr;

  // The screen's refresh rate once the display has read it (0 unknown); physics follows it when
  // its step rate is automatic.
  Int refreshRate = 0;
  // Called by the display after it read the refresh rate; physics fills it while it exists.
  void (*refreshRateRead)() = nullptr;
};

inline DisplayLink DisplayServices;
}  // namespace Ko
