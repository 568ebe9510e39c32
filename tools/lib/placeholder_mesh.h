#pragma once
// The placeholder mesh that stands in for scenery until it is designed: one square card, 1 x 1
// about the origin, facing +Z, so that a camera looking along -Z sees it. The content tool and
// the tests' asset provider make it alike. The render buffers need a device: without one the
// mesh holds only its geometry.
#include "engine/graphics/display.h"
#include "engine/graphics/mesh.h"
#include "engine/math/mesh_base.h"

namespace Ko::Tool {
inline MeshBase PlaceholderCardBase() {
  MeshBase m(4, 0, 0, 1, VTX_POS | VTX_NRM | VTX_TEX0 | QUAD_IND);
  const Vec n(0, 0, 1);
  const Vec corner[4] = {Vec(0.5f, 0.5f, 0), Vec(0.5f, -0.5f, 0), Vec(-0.5f, -0.5f, 0), Vec(-0.5f, 0.5f, 0)};
  const Vec2 mapped[4] = {Vec2(1, 0), Vec2(1, 1), Vec2(0, 1), Vec2(0, 0)};
  for (Int k = 0; k < 4; ++k) {
    m.vtx.pos[k] = corner[k];
    m.vtx.nrm[k] = n;
    m.vtx.tex0[k] = mapped[k];
  }
  // Wound clockwise as seen from the side it faces, as the culled pipeline keeps it.
  VecI4 q(0, 1, 2, 3);
  if (Dot(Cross(corner[1] - corner[0], corner[3] - corner[0]), n) < 0) q = VecI4(0, 3, 2, 1);
  m.quad.ind[0] = q;
  return m;
}

inline void MakePlaceholderCard(Mesh &mesh) {
  mesh.del();
  mesh.lod0.setParts(1);
  mesh.lod0.parts[0].base = PlaceholderCardBase();
  mesh.setBox(true);
  if (Display::device) mesh.setRender(0);
}
}  // namespace Ko::Tool
