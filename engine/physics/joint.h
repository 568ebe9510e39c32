#pragma once
// A joint of the kit between an actor and a second actor or the world: fixed, hinge, spherical,
// slider or distance. It may break under a force or torque, and saves and loads itself with the
// objects that own its actors.
#include "engine/physics/actor.h"

namespace Ko {
class File;
namespace Platform {
class KitJoint;
}

class Joint {
 public:
  Joint() = default;
  Joint(const Joint &) = delete;
  Joint &operator=(const Joint &) = delete;
  ~Joint() { del(); }

  // Each replaces the joint; none is made without physics, without a kit actor for a (or for b
  // when given), or when neither actor is a rigid body.
  // The two keep their present placement; they do not collide with each other.
  Joint &createFixed(Actor &a, Actor *b = nullptr);
  // About the world axis through the world anchor, limited to the angles.
  Joint &createHinge(Actor &a, Actor *b, const Vec &anchor, const Vec &axis, Flt min_angle, Flt max_angle,
                     Bool collision);
  // A negative value never breaks.
  Joint &breakable(Flt force, Flt torque);
  // True without a joint.
  Bool broken() const;
  Joint &del();

  Bool save(File &f) const;
  // The record's joint between the actors (which load first); a broken or absent one loads as no
  // joint. False, with no joint, for another version, an unknown type or a value that is not
  // finite.
  Bool load(File &f, Actor &a, Actor *b = nullptr);

  // The kit joint, null without one or when it belonged to an earlier physics object.
  Platform::KitJoint *kit() const;

  Platform::KitJoint *joint = nullptr;

 private:
  UInt generation_ = 0;  // of the physics object that made the kit joint
};
}  // namespace Ko
