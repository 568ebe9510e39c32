#pragma once
// The placeholder figure that stands in for every character until one is designed, and the
// boxes that stand in for props and packs: a box 1.3 tall standing on the origin with a skeleton
// of one bone "Root" and the slots the game looks for, a capsule body of the path agent's size,
// and one animation of a single key that every animation id shares. The content tool writes
// them; the tests read them back.
#include <cstring>
#include <vector>

#include "engine/graphics/animation.h"
#include "engine/graphics/display.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/skeleton.h"
#include "engine/math/mesh_base.h"
#include "engine/math/shape.h"
#include "engine/physics/phys_body.h"

namespace Ko::Tool {
inline constexpr Flt FigureHeight = 1.3f, FigureRadius = 0.16f;
inline constexpr const Char8 *FigureBone = "Root";
// Where a character holds things, carries a dish and wears the first of its props.
inline constexpr const Char8 *FigureSlots[4] = {"Slot 0", "RightHand", "LeftHand", "FoodSlot"};

inline std::vector<SkelBone> FigureBones() {
  SkelBone root;
  std::strncpy(root.name, FigureBone, SkelNameSize - 1);
  static_cast<OrientP &>(root) = OrientP(Orient(Vec(0, 1, 0), Vec(0, 0, 1)), Vec(0, 0, 0));
  root.length = FigureHeight;
  root.shape = Capsule(FigureRadius, FigureHeight, Vec(0, FigureHeight * 0.5f, 0), Vec(0, 1, 0));
  return {root};
}

inline std::vector<SkelSlot> FigureSlotRecords() {
  const Vec at[4] = {Vec(0, FigureHeight, 0), Vec(-0.25f, 0.8f, 0.1f), Vec(0.25f, 0.8f, 0.1f), Vec(0, 0.9f, 0.3f)};
  std::vector<SkelSlot> slots;
  for (int i = 0; i < 4; ++i) {
    SkelSlot s;
    std::strncpy(s.name, FigureSlots[i], SkelNameSize - 1);
    static_cast<OrientP &>(s) = OrientP(Orient(Vec(0, 0, 1), Vec(0, 1, 0)), at[i]);
    s.bone = s.bone2 = 0;
    slots.push_back(s);
  }
  return slots;
}

// One second, looping, one key on the root bone that keeps it as it stands.
inline void MakeOneKeyAnimation(Animation &a) {
  a.del();
  a.flags = ANIM_LOOP | ANIM_LINEAR;
  a.duration = 1;
  a.setBoneNum(1);
  a.bones[0].setName(FigureBone);
  a.bones[0].keys.orients.setNum(1);
  a.bones[0].keys.orients[0].time = 0;
  a.bones[0].keys.orients[0].orient = Orient(Matrix3(1));
}

// One capsule part around the figure, standing on the origin.
inline void MakeFigureBody(PhysBody &body) {
  body.del();
  body.parts.setNum(1);
  body.parts[0].type = PHYS_SHAPE;
  body.parts[0].density = 1;
  body.parts[0].shape = Shape(Capsule(FigureRadius, FigureHeight, Vec(0, FigureHeight * 0.5f, 0), Vec(0, 1, 0)));
  body.setBox();
}

// One box part of the given extent, as a pack of goods lies on the floor.
inline void MakeBoxBody(PhysBody &body, const Box &box) {
  body.del();
  body.parts.setNum(1);
  body.parts[0].type = PHYS_SHAPE;
  body.parts[0].density = 1;
  body.parts[0].shape = Shape(box);
  body.setBox();
}

// A box of six faces, each with its own corners, normal and mapping; wound as the placeholder
// card is, seen from outside, so the culled pipeline keeps it.
inline MeshBase PlaceholderBoxBase(const Box &box) {
  MeshBase m(24, 0, 0, 6, VTX_POS | VTX_NRM | VTX_TEX0 | QUAD_IND);
  const Vec &lo = box.min, &hi = box.max;
  const Vec normal[6] = {Vec(1, 0, 0), Vec(-1, 0, 0), Vec(0, 1, 0), Vec(0, -1, 0), Vec(0, 0, 1), Vec(0, 0, -1)};
  const Vec2 mapped[4] = {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
  for (Int face = 0; face < 6; ++face) {
    const Vec n = normal[face];
    // Two axes across the face, and its corners going round it.
    const Vec u = n.x != 0 ? Vec(0, 1, 0) : Vec(1, 0, 0), v = Cross(n, u);
    Vec corner[4];
    const Flt su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
    for (Int k = 0; k < 4; ++k) {
      const Vec d = n + u * su[k] + v * sv[k];  // each axis -1, 0 or 1
      corner[k] = Vec(d.x < 0 ? lo.x : d.x > 0 ? hi.x : 0, d.y < 0 ? lo.y : d.y > 0 ? hi.y : 0,
                      d.z < 0 ? lo.z : d.z > 0 ? hi.z : 0);
      m.vtx.pos[face * 4 + k] = corner[k];
      m.vtx.nrm[face * 4 + k] = n;
      m.vtx.tex0[face * 4 + k] = mapped[k];
    }
    const Int b = face * 4;
    VecI4 q(b, b + 1, b + 2, b + 3);
    if (Dot(Cross(corner[1] - corner[0], corner[3] - corner[0]), n) < 0) q = VecI4(b, b + 3, b + 2, b + 1);
    m.quad.ind[face] = q;
  }
  return m;
}

// The box as a one-part mesh without a material (the default one draws it).
inline void MakePlaceholderBox(Mesh &mesh, const Box &box) {
  mesh.del();
  mesh.lod0.setParts(1);
  mesh.lod0.parts[0].base = PlaceholderBoxBase(box);
  mesh.setBox(true);
  if (Display::device) mesh.setRender(0);
}

// The figure's box: its feet on the origin.
inline Box FigureBox() { return Box(Vec(-0.2f, 0, -0.15f), Vec(0.2f, FigureHeight, 0.15f)); }
}  // namespace Ko::Tool
