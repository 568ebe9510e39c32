#pragma once
// The character controller: an upright capsule actor that walks on the ground the physics'
// ground rules allow, slides along obstacles, keeps from sliding down slopes when it stands,
// jumps and crouches. Two capsule sweeps a frame find the ground below and what blocks ahead;
// a capsule standing still where it found ground sweeps again once it moves.
// While flying it moves freely: no gravity, no ground and no crouching.
#include "engine/physics/actor.h"
#include "engine/physics/physics.h"

namespace Ko {
class File;

class Controller {
 public:
  Flt crouchHeight = 0;  // 0.67 x the full height at creation
  Flt stepHeight = 0;    // how far above the feet ground may be hit; the radius at creation
  Actor actor;           // group 30, rotation locked
  Bool onGround = false, crouched = false, jumping = false;
  Bool flying = false;  // set by the owner; the next update takes the actor's gravity away
  Flt radius = 0;
  Flt fullHeight = 0;  // the height, both caps included
  Flt heightCur = 0;   // fullHeight, or crouchHeight while crouched
  Flt airTime = 0;     // seconds since the capsule last had ground
  Flt jumpTime = 0;    // seconds since the jump began
  Vec lastVel;         // the velocity the last update set or asked for, taken out again by the next
  Vec groundNormal;    // what the velocity bends along
  Vec shapeOffset;     // the capsule's centre from the actor's origin at creation
  Vec groundPos, groundHitNormal;  // the nearest ground hit

  Controller() = default;
  Controller(const Controller &) = delete;
  Controller &operator=(const Controller &) = delete;

  // The capsule at the position; with an anchor the actor's origin lies there.
  Controller &create(Flt radius, Flt height, const Vec &pos, const Vec *anchor = nullptr);
  // The actor goes and every field is cleared.
  Controller &del();
  // One frame of movement toward the wanted velocity.
  void update(const Vec &velocity, Bool crouch = false, Flt jump = 0);
  // The current height, at least 2 x radius + 0.01; the capsule keeps its bottom where it was.
  Controller &height(Flt new_height);
  Flt height() const { return heightCur; }
  // Whether what lies just beyond a steep hit below the step height, seen from above, is ground
  // to stand on: the hit is then the edge of a step.
  Bool stepAt(const Vec &hit_pos, Flt feet) const;

  Bool save(File &f) const;
  // False, with the actor deleted and every field cleared, for a record that cannot be rebuilt.
  Bool load(File &f);

 private:
  Bool stillOnHeldGround(const Vec &velocity, const Vec &at) const;

  Bool gravityOff_ = false;  // the flying update took the gravity; walking again gives it back
  // The ground the last sweep found, for a capsule that since stood where it was, at its height.
  Bool groundHeld_ = false;
  Vec heldAt_;
  Flt heldHeight_ = 0;
};

// The sweeps' hit filters.
class ControllerGroundCallback : public PhysHitCallback {
 public:
  explicit ControllerGroundCallback(Controller &controller) : ctrl(controller) {}
  Bool hit(PhysHit &phys_hit) override;

  Bool found = false, blocked = false, testBlocking = false;
  Flt minY = 0, maxY = 0, minBlockY = 0, maxBlockDist2 = 0, groundFrac = 0, blockFrac = 0;
  Flt x = 0, z = 0;  // the capsule's centre
  Vec blockNormal;
  // The nearest surface too steep to stand on met between the feet and the step height, below
  // where obstacles start, on something that does not move: a step's edge, or a slope; the
  // controller tells which.
  Bool steep = false;
  Flt steepFrac = 0;
  Vec steepPos, steepNormal;
  Controller &ctrl;
};

class ControllerCeilCallback : public PhysHitCallback {
 public:
  explicit ControllerCeilCallback(Controller &controller) : ctrl(controller) {}
  Bool hit(PhysHit &phys_hit) override;

  Bool found = false;
  Controller &ctrl;
};
}  // namespace Ko
