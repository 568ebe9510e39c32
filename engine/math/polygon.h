#pragma once
// Planar polygon routines the geometry code shares.
#include "engine/core/memptr.h"
#include "engine/math/vec.h"

namespace Ko {
// The convex hull of the points into out (replacing what it held): clockwise with x right and
// y up, starting at the lowest-x point (lowest y among those), collinear points dropped. One
// point gives itself, none an empty hull.
void ConvexHull2D(const MemPtr<VecD2> &out, const VecD2 *points, Int count);
}  // namespace Ko
