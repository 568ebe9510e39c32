#pragma once
// Immediate-mode drawing of boxes and 2D segments (selection boxes, editor markers, map lines),
// through the graphics device's batcher; nothing is drawn while there is none.
#include "engine/math/graphics_link.h"
#include "engine/math/solids.h"

namespace Ko {
// The twelve edges as lines, or the six faces as quads when filled.
void Draw(const Box &box, const Color &color, Bool fill);
// A 3D line through the batcher.
inline void DrawLine(const Vec &a, const Vec &b) {
  if (ImmediateDraw) ImmediateDraw->line(a, b);
}
}  // namespace Ko
