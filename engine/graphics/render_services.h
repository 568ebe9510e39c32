#pragma once
// What the display, the batcher and the image draws take from the renderer: the current render
// target and its size, screen units to its pixels, and the projection of world points to the
// screen. Until the renderer exists these work over the back buffer: it is the one colour
// target, there is no depth target, and points are projected with the math layer's active view.
#include "engine/math/rect.h"
#include "engine/math/vec.h"
#include "engine/math/vec_int.h"

namespace Ko {
namespace Platform {
class GpuView;
}

// Pixels of the current render target.
VecI2 RenderTargetSize();
// The bound colour target i (0..3) and depth target; null when none is bound.
Platform::GpuView *RenderColorTarget(Int i);
Platform::GpuView *RenderDepthTarget();
// A screen-unit rectangle to pixels of the current render target, with the display's edge
// rounding (the top from max.y); and a size in screen units to pixels.
RectI ScreenToRenderPixels(const Rect &screen);
Vec2 ScreenToPixelSize(const Vec2 &size);
// The screen point of a world point; true when it lies in front of the near plane. The M form
// first applies the current object matrix.
Bool PosToScreen(const Vec &pos, Vec2 &screen);
Bool PosToScreenM(const Vec &pos, Vec2 &screen);
}  // namespace Ko
