#pragma once
// The frame the renderer drew last, read back as the screenshot key saves it (the 3D frame before
// the windows), for the played games' picture checks.
#include <vector>

#include "engine/core/sync.h"
#include "engine/graphics/color.h"
#include "engine/graphics/display.h"
#include "engine/graphics/image.h"
#include "engine/graphics/render_services.h"

namespace Ko::Test {
struct RenderedFrame {
  Int w = 0, h = 0;
  std::vector<Color> pixels;
  const Color &at(Int x, Int y) const { return pixels[size_t(y * w + x)]; }
};

// Empty (0 by 0) when the display has no frame to give.
inline RenderedFrame CaptureFrame() {
  RenderedFrame f;
  Image image;
  {
    SyncLocker locker(D.lock());
    RenderTarget *main = RendererBackBuffer();
    if (!main || !image.capture(*main)) return f;
  }
  if (!image.lockRead()) return f;
  f.w = image.w();
  f.h = image.h();
  f.pixels.reserve(size_t(f.w * f.h));
  for (Int y = 0; y < f.h; ++y)
    for (Int x = 0; x < f.w; ++x) f.pixels.push_back(image.color(x, y));
  image.unlock();
  return f;
}
}  // namespace Ko::Test
