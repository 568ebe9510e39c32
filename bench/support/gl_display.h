#pragma once
// The display on a hidden window of the OpenGL device, for the benchmarks that draw. `install`
// adds the hooks of a layer above the display (the renderer's) before the device is made.
#include "engine/app/application.h"
#include "engine/graphics/color.h"
#include "engine/graphics/display.h"
#include "engine/io/pak_set.h"
#include "engine/platform/sdl/window_sdl.h"

namespace KoBench {
// False where there is no display or the device cannot be made.
inline bool OpenGlDisplay(Ko::Int w, Ko::Int h, void (*install)() = nullptr) {
  using namespace Ko;
  InitSRGB();
  Paks.addExeResources();
  if (!Platform::VideoInit()) return false;
  MainApp.window = Platform::WindowCreate(u"bench", 0, 0, w, h, Platform::WINDOW_HIDDEN);
  if (!MainApp.window) return false;
  MainApp.windowSize = VecI2(w, h);
  D.asked = VecI2(w, h);
  DisplayInstall();
  if (install) install();
  if (!D.create()) return false;
  // A size that fills the headless screen (1024 x 768) is taken as full screen at the screen's
  // size: such a display is set windowed at the size asked, which the window may exceed.
  if (D.size != VecI2(w, h)) {
    D.fullScreen = false;
    D.swapChainDesc.windowed = true;
    D.swapChainDesc.width = w;
    D.swapChainDesc.height = h;
    D.size = VecI2(w, h);
    D.reset();
  }
  return D.size == VecI2(w, h);
}
}  // namespace KoBench
