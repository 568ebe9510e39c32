#pragma once
// What the math layer needs of the physics wrapper: the capsule of a character controller.
// The physics layer owns the actor and fills the hooks; until then they are null and resizing
// a capsule does nothing.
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

// One rigid actor of the physics kit.
struct Actor;

struct CapsuleLink {
  // True when the actor's first shape exists and has capsule geometry.
  Bool (*hasCapsule)(Actor &actor) = nullptr;
  // Sets that capsule's half height (of the cylinder between the caps) and the position of its
  // local pose; the pose's rotation stays.
  void (*setCapsule)(Actor &actor, Flt halfHeight, const Vec &localPos) = nullptr;
  // Lets the scene filter the actor's collisions again, as enabling collisions does.
  void (*resetFiltering)(Actor &actor) = nullptr;
};
inline CapsuleLink CapsuleServices;

// The character capsule controller, as far as its capsule goes. The character keeps it inside
// its own object; a controller that was not created has no actor.
struct Controller {
  Actor *actor;
  Flt radius;
  Flt createdHeight;  // the height passed at creation
  Flt currentHeight;
  Vec shapeOffset;    // the capsule's local position relative to the actor at creation

  // Every field zero or null.
  Controller();
  // At least 2*radius + 0.01; the capsule keeps its base and grows upward.
  void height(Flt newHeight);
  Flt height() const { return currentHeight; }
};
}  // namespace Ko
