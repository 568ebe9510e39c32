#pragma once
// The figure every character stands as until one is designed, and the boxes that stand in for
// props and packs: a skeleton 1.3 tall standing on the origin with the bones the pose looks for
// and the slots the game looks for, and a capsule body of the path agent's size. The content
// tool writes them; the tests read them back.
#include <cmath>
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
// Where a character holds things, carries a dish and wears the first of its props.
inline constexpr const Char8 *FigureSlots[4] = {"Slot 0", "RightHand", "LeftHand", "FoodSlot"};
// The figure's bones, by the names the characters' pose looks them up by: the pelvis ("Body")
// carries the spine and the legs, the spine ("BodyU") the neck and the arms. Parents come before
// their children; every bone starts at its joint, limbs point down, feet forward.
enum FIGURE_BONE : Byte {
  FB_BODY,
  FB_SPINE,
  FB_THIGH_L,
  FB_THIGH_R,
  FB_NECK,
  FB_UPPER_ARM_L,
  FB_UPPER_ARM_R,
  FB_CALF_L,
  FB_CALF_R,
  FB_HEAD,
  FB_FOREARM_L,
  FB_FOREARM_R,
  FB_FOOT_L,
  FB_FOOT_R,
  FB_HAND_L,
  FB_HAND_R,
  FB_COUNT,
};

struct FigureBoneRecord {
  const Char8 *name;
  Byte parent;
  Vec at;      // the joint, feet on the origin, facing +z; +x is the figure's left
  Vec dir;     // along the bone
  Flt length;
  Byte type;
  SByte side;  // 0 on the middle and the left, -1 on the right
  Byte chain;  // position along a chain of bones of one type
};

inline const FigureBoneRecord (&FigureBoneTable())[FB_COUNT] {
  const Vec up(0, 1, 0), down(0, -1, 0), ahead(0, 0, 1);
  static const FigureBoneRecord table[FB_COUNT] = {
      {"Body", BoneNone, Vec(0, 0.6f, 0), up, 0.2f, BONE_SPINE, 0, 0},
      {"BodyU", FB_BODY, Vec(0, 0.8f, 0), up, 0.22f, BONE_SPINE, 0, 1},
      {"LegLU", FB_BODY, Vec(0.07f, 0.6f, 0), down, 0.28f, BONE_UPPER_LEG, 0, 0},
      {"LegRU", FB_BODY, Vec(-0.07f, 0.6f, 0), down, 0.28f, BONE_UPPER_LEG, -1, 0},
      {"Neck", FB_SPINE, Vec(0, 1.02f, 0), up, 0.07f, BONE_NECK, 0, 0},
      {"ArmLU", FB_SPINE, Vec(0.18f, 1.0f, 0), down, 0.2f, BONE_UPPER_ARM, 0, 0},
      {"ArmRU", FB_SPINE, Vec(-0.18f, 1.0f, 0), down, 0.2f, BONE_UPPER_ARM, -1, 0},
      {"LegLD", FB_THIGH_L, Vec(0.08f, 0.32f, 0.01f), down, 0.25f, BONE_LOWER_LEG, 0, 0},
      {"LegRD", FB_THIGH_R, Vec(-0.08f, 0.32f, 0.01f), down, 0.25f, BONE_LOWER_LEG, -1, 0},
      {"Head", FB_NECK, Vec(0, 1.09f, 0), up, 0.21f, BONE_HEAD, 0, 0},
      {"ArmLD", FB_UPPER_ARM_L, Vec(0.22f, 0.8f, 0.02f), down, 0.16f, BONE_FOREARM, 0, 0},
      {"ArmRD", FB_UPPER_ARM_R, Vec(-0.22f, 0.8f, 0.02f), down, 0.16f, BONE_FOREARM, -1, 0},
      {"FootL0", FB_CALF_L, Vec(0.08f, 0.07f, 0), ahead, 0.12f, BONE_FOOT, 0, 0},
      {"FootR0", FB_CALF_R, Vec(-0.08f, 0.07f, 0), ahead, 0.12f, BONE_FOOT, -1, 0},
      {"HandL", FB_FOREARM_L, Vec(0.24f, 0.64f, 0.06f), down, 0.08f, BONE_HAND, 0, 0},
      {"HandR", FB_FOREARM_R, Vec(-0.24f, 0.64f, 0.06f), down, 0.08f, BONE_HAND, -1, 0},
  };
  return table;
}

// A bone's rest frame: along it, and across it the figure's forward (up for a bone that lies).
inline Orient BoneRestOrient(const FigureBoneRecord &r) {
  Orient o(r.dir, std::abs(r.dir.y) < 0.5f ? Vec(0, 1, 0) : Vec(0, 0, 1));
  o.fix();
  return o;
}
inline Orient FigureRestOrient(Byte bone) { return BoneRestOrient(FigureBoneTable()[bone]); }

// The skeleton's bones from a table whose parents come before their children.
inline std::vector<SkelBone> BonesOf(const FigureBoneRecord *table, Byte count) {
  std::vector<SkelBone> bones(count);
  for (Byte i = 0; i < count; ++i) {
    const FigureBoneRecord &r = table[i];
    SkelBone &b = bones[i];
    std::strncpy(b.name, r.name, SkelNameSize - 1);
    static_cast<OrientP &>(b) = OrientP(BoneRestOrient(r), r.at);
    b.parent = r.parent;
    b.type = r.type;
    b.typeIndex = r.side;
    b.typeSub = r.chain;
    b.length = r.length;
    b.width = 0.25f;
    b.shape = Capsule(0.05f, r.length, r.at + r.dir * (r.length * 0.5f), r.dir);
  }
  // The children of each bone, which the table keeps together.
  for (Byte i = 0; i < count; ++i) {
    Byte first = 0, n = 0;
    for (Byte c = 0; c < count; ++c)
      if (bones[c].parent == i) {
        if (!n) first = c;
        ++n;
      }
    bones[i].childFirst = first;
    bones[i].childCount = n;
  }
  return bones;
}

inline std::vector<SkelBone> FigureBones() { return BonesOf(FigureBoneTable(), FB_COUNT); }

inline std::vector<SkelSlot> FigureSlotRecords() {
  // A carried piece before the chest, what the hands hold at the palms, a dish before the belly.
  const Vec at[4] = {Vec(0, 0.95f, 0.28f), Vec(-0.245f, 0.6f, 0.08f), Vec(0.245f, 0.6f, 0.08f), Vec(0, 0.9f, 0.3f)};
  const Byte bone[4] = {FB_SPINE, FB_HAND_R, FB_HAND_L, FB_BODY};
  std::vector<SkelSlot> slots;
  for (int i = 0; i < 4; ++i) {
    SkelSlot s;
    std::strncpy(s.name, FigureSlots[i], SkelNameSize - 1);
    static_cast<OrientP &>(s) = OrientP(Orient(Vec(0, 0, 1), Vec(0, 1, 0)), at[i]);
    s.bone = s.bone2 = bone[i];
    slots.push_back(s);
  }
  return slots;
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
