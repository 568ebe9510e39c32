#pragma once
// What the math layer reads of meshes, skeletons and animations. The mesh and animation system
// owns these records and fills the hooks; until then the hooks are null and callers treat what
// they would ask for as absent.
#include "engine/math/matrix.h"
#include "engine/math/rect.h"

namespace Ko {
struct Animation;
// The per-skeleton binding of one animation: the bone map, then the animation.
struct SkelAnim;

// Duration in seconds of the binding's animation, 0 when the binding has none.
inline Flt (*SkelAnimDuration)(const SkelAnim &binding) = nullptr;

// The software copy of one mesh part. Every array may be absent (null).
struct MeshBase {
  Int vtxs = 0;
  const Vec *vtxPos = nullptr;
  const VecB4 *vtxMatrix = nullptr;  // four bone numbers per vertex, 1-based
  const VecB4 *vtxBlend = nullptr;   // four bone weights per vertex
  Int tris = 0;
  const VecI *tri = nullptr;
  Int quads = 0;
  const VecI4 *quad = nullptr;

  // The box of the positions; false and the zero box when there are none.
  Bool getBox(Box &box) const {
    if (vtxPos && MinMax(vtxPos, vtxs, box.min, box.max)) return true;
    box = Box();
    return false;
  }
};

// One bone of a posed skeleton, as the skeleton keeps it.
struct AnimSkelBone {
  Vec vel;
  Matrix matrix;
};

// What is read of an animated skeleton: the root and the bones. Bone number b (1-based, as mesh
// vertices store it) is bone[b - 1].
struct AnimatedSkeleton {
  Vec rootVel;
  Matrix root;
  Int bones = 0;
  const AnimSkelBone *bone = nullptr;
};
}  // namespace Ko
