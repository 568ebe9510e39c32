#pragma once
// What the math layer reads of meshes, skeletons and animations. The mesh and animation system
// owns these records and fills the hooks; until then the hooks are null and callers treat what
// they would ask for as absent.
#include "engine/core/cache.h"
#include "engine/math/animated_skeleton.h"
#include "engine/math/matrix.h"
#include "engine/math/rect.h"

namespace Ko {
struct Animation;
// The "Mesh" and "Skeleton" cache elements.
struct Mesh;
struct Skeleton;
// The per-skeleton binding of one animation: the bone map, then the animation.
struct SkelAnim;

// Duration in seconds of the binding's animation, 0 when the binding has none; set by the
// animation code.
inline Flt (*SkelAnimDuration)(const SkelAnim &binding) = nullptr;

// What the object assets use of meshes and skeletons: the two caches, a mesh's box and its
// variation numbers. Without a cache every reference to it is none.
struct MeshAssetLink {
  _Cache *meshes = nullptr;     // the "Mesh" cache
  _Cache *skeletons = nullptr;  // the "Skeleton" cache
  // The box around the mesh's parts; false when it has none.
  Bool (*box)(const Mesh &mesh, Box &box) = nullptr;
  // The mesh's index for a variation id: 0 for id 0, -1 when it has no such variation.
  Int (*variationIndex)(const Mesh &mesh, UInt id) = nullptr;
};
inline MeshAssetLink MeshAssetServices;

}  // namespace Ko
