#pragma once
// What the math layer needs of the physics wrapper: the physical bodies the object assets name.
// The physics layer fills the link; until then there are no bodies.
#include "engine/core/cache.h"
#include "engine/math/matrix.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"

namespace Ko {
// The "PhysBody" cache element: a physical body of shape and mesh parts.
struct PhysBody;

// What the object assets use of physical bodies: their cache and the box of their parts. Until
// the physics layer fills it there are no bodies.
struct PhysBodyLink {
  _Cache *bodies = nullptr;  // the "PhysBody" cache
  // The union of the parts' boxes under the matrix (shape parts: their shape's bounds; mesh
  // parts: their local box); false when no part has one.
  Bool (*box)(const PhysBody &body, const Matrix &matrix, Box &box) = nullptr;
};
inline PhysBodyLink PhysBodyServices;
}  // namespace Ko
