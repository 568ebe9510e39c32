#pragma once
// Cutting meshes by planes: polygons of whole vertices split by a plane, with the segments where
// a face crosses it, for closing the cut with a cap.
#include "engine/core/memc.h"
#include "engine/graphics/mesh_vtx.h"
#include "engine/math/solids.h"

namespace Ko {
// Where a face crosses the cutting plane, from its entry into the front side to its exit.
struct CutSegment {
  Vec a, b;
};

// The polygon's parts in front of the plane (distance above 0) and behind it (below 0); a corner
// on the plane reaches a side only as a crossing point, so a polygon in the plane gives nothing.
// With segments the face's cut segments are appended to it.
void SplitPoly(const Memc<MeshVtx> &poly, const Plane &plane, Memc<MeshVtx> &front, Memc<MeshVtx> &back,
               Memc<CutSegment> *segments = nullptr);
}  // namespace Ko
