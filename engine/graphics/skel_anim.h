#pragma once
// The binding of one animation to one skeleton: which skeleton bone each animation bone drives.
// Bindings live in their skeleton's "Animation" cache, created on demand.
#include "engine/core/string.h"
#include "engine/core/types.h"

namespace Ko {
struct Animation;
struct Skeleton;

struct SkelAnim {
  Byte *boneMap = nullptr;                // per animation bone: the skeleton bone, 255 none
  const Animation *animation = nullptr;  // held uncounted

  SkelAnim() = default;
  SkelAnim(const SkelAnim &) = delete;
  SkelAnim &operator=(const SkelAnim &) = delete;
  ~SkelAnim() { del(); }
  SkelAnim &del();
  // The map of the animation's bones to the skeleton's, by name and classification.
  SkelAnim &create(const Skeleton &skeleton, const Animation &animation);
};

// Makes the binding of the named animation to the skeleton; set by the animation code once it is
// linked in. Null: no binding can be made, and a look-up in a skeleton's bindings finds nothing.
inline Bool (*SkelAnimLoad)(SkelAnim &binding, const String &name, Skeleton &skeleton) = nullptr;
}  // namespace Ko
