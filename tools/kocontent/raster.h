#pragma once
// A small software renderer for pictures of the looks: the furniture's icons and the contact
// sheets. It draws a geometry from above and in front, lit from one side, with each slot's
// colour and texture, fitted into the canvas.
#include <vector>

#include "tools/kocontent/geometry.h"
#include "tools/kocontent/images.h"

namespace Ko::Tool {
struct Surface {
  float rgb[3] = {1, 1, 1};  // gamma-encoded
  const Canvas *texture = nullptr;
};

// The geometry over the canvas (whose pixels stay where nothing is drawn), seen from the front
// right and above, filling `margin` less than the canvas. Slots without a surface draw grey.
void RenderGeometry(const Geometry &g, const std::vector<Surface> &surfaces, Canvas &canvas, int margin);
}  // namespace Ko::Tool
