#pragma once
// What the application frame needs of the display. The display fills these once it exists;
// until then the display is windowed and leaving full screen does nothing.
#include "engine/core/sync.h"
#include "engine/core/types.h"

namespace Ko {
struct DisplayLink {
  Bool (*fullScreen)() = nullptr;       // the display is in full screen
  Bool (*ownsOutput)() = nullptr;       // a swap chain exists and owns the output (exclusive full screen)
  void (*leaveFullScreen)() = nullptr;  // called under the display lock, on the main thread
  Bool (*windowExists)() = nullptr;
  void (*hideWindow)() = nullptr;
  void (*freeCursor)() = nullptr;

  Bool isFullScreen() const { return fullScreen && fullScreen(); }
};

extern DisplayLink DisplayServices;
SyncLock &DisplayLock();
}  // namespace Ko
