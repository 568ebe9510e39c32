#pragma once
// What the math layer reads of skeletons and animations. The mesh and animation system
// owns these records and fills the hooks; until then the hooks are null and callers treat what
// they would ask for as absent.
#include "engine/math/matrix.h"

namespace Ko {
struct Animation;
// The per-skeleton binding of one animation: the bone map, then the animation.
struct SkelAnim;

// Duration in seconds of the binding's animation, 0 when the binding has none.
inline Flt (*SkelAnimDuration)(const SkelAnim &binding) = nullptr;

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
