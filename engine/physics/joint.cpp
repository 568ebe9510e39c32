/*
 * Makes, breaks, saves and loads kit joints. A create call or load() gathers a joint's data in a
 * Values struct, and Make() turns that into a kit joint; save() goes the other way and reads the
 * values back from the live kit joint. Frames are held in each actor's own space, or in world
 * space where there is no second actor. The generation kept beside the pointer tells whether the
 * physics object that made the joint is still the current one, and kit() checks it for the other
 * methods. Joints are made and released under the physics write lock.
 */
#include "engine/physics/joint.h"

#include <cfloat>
#include <cmath>

#include "engine/io/file.h"
#include "engine/math/scalar.h"
#include "engine/physics/physics.h"

namespace Ko {
using namespace Platform;

namespace {
// These numbers are written to files as the record's type byte, so existing ones must keep their
// values; load() uses the last one as its upper bound.
enum JOINT_RECORD : Byte { JOINT_NONE, JOINT_FIXED, JOINT_HINGE, JOINT_SPHERICAL, JOINT_SLIDER, JOINT_DISTANCE };

constexpr Flt kMinCone = 1.0f / 32768;
constexpr Flt kMaxCone = 3.1415622f;   // just below pi
constexpr Flt kMaxTwist = 3.1415927f;
constexpr Flt kBounce = 0.1f, kBounceThreshold = 0.5f;

// Everything a joint record holds.
struct Values {
  Byte type = JOINT_NONE;
  Vec anchor[2], axis[2], normal[2];
  Bool collision = false, limited = false, bounce = false, swingLimited = false, twistLimited = false;
  Bool driveEnabled = false, freeSpin = false, spring = false;
  // a and b are the lower and upper hinge angle or slider position as the engine counts them;
  // Make() and save() flip their signs for the kit.
  Flt a = 0, b = 0, swing = 0, twist = 0, velocity = 0, forceLimit = 0, gearRatio = 0;
  Flt minDistance = 0, maxDistance = 0, stiffness = 0, damping = 0;
  // FLT_MAX stands for unbreakable; being finite, it passes finite(), which an infinity would not.
  Flt breakForce = FLT_MAX, breakTorque = FLT_MAX;

  Bool finite() const {
    const Vec *vecs[] = {&anchor[0], &anchor[1], &axis[0], &axis[1], &normal[0], &normal[1]};
    for (const Vec *v : vecs)
      if (!std::isfinite(v->x) || !std::isfinite(v->y) || !std::isfinite(v->z)) return false;
    for (Flt v : {a, b, swing, twist, velocity, forceLimit, gearRatio, minDistance, maxDistance, stiffness, damping,
                  breakForce, breakTorque})
      if (!std::isfinite(v)) return false;
    return true;
  }
};

// Into a pose's space: a point, and a direction.
Vec LocalPoint(const Matrix &m, const Vec &p) {
  // Dot products with the axes undo the rotation, which holds while the axes are perpendicular and
  // of unit length. With a pose at (5, 0, 0) and unrotated axes, the world point (7, 1, 0) becomes
  // (2, 1, 0).
  Vec d = p - m.pos;
  return Vec(Dot(d, m.x), Dot(d, m.y), Dot(d, m.z));
}
Vec LocalDir(const Matrix3 &m, const Vec &d) { return Vec(Dot(d, m.x), Dot(d, m.y), Dot(d, m.z)); }

KitFrame Frame(const Vec &origin, const Vec &axis, const Vec &normal) { return {ToKit(origin), ToKit(axis), ToKit(normal)}; }

Bool Allowed(const Actor &a, const Actor *b) {
  // A null b means the world. One rigid() actor is enough, so a rigid body can be tied to an actor
  // that is not one.
  return Physics.created() && a.kit() && (!b || b->kit()) && (a.rigid() || (b && b->rigid()));
}

template <typename T> void SetLimitParams(T &limit, Bool bounce, Flt threshold) {
  // save() recovers the bounce flag from the restitution, so it has to stay 0 for a limit that
  // does not bounce.
  limit.restitution = bounce ? kBounce : 0;
  limit.bounceThreshold = threshold;
  limit.stiffness = 0;
  limit.damping = 0;
}

// Holds the physics write lock for a scope, so early returns give it back. The create methods call
// del() inside such a scope, and del() enters the lock again when there is a joint, so the lock
// has to allow nested entry by one thread.
class WriteLock {
 public:
  WriteLock() { Physics.lock.enterWrite(); }
  ~WriteLock() { Physics.lock.leaveWrite(); }
  WriteLock(const WriteLock &) = delete;
  WriteLock &operator=(const WriteLock &) = delete;
};

// The kit joint of the values; null when it cannot be made.
KitJoint *Make(const Values &v, Actor &a, Actor *b, Bool drive) {
  // Expects Allowed() to have passed and the write lock to be held. Only load() passes `drive`: a
  // newly created hinge keeps the kit's own drive settings instead of the zeros in Values.
  KitRigidActor *ka = a.kit(), *kb = b ? b->kit() : nullptr;
  KitPhysics &physics = *Physx.physics;
  KitFrame f0 = Frame(v.anchor[0], v.axis[0], v.normal[0]), f1 = Frame(v.anchor[1], v.axis[1], v.normal[1]);
  KitJoint *made = nullptr;
  switch (v.type) {
    case JOINT_FIXED: {
      // Frame of a at its origin; the other side where a is now, seen from b.
      Matrix ma = a.matrix();
      // The frames in Values go unused here. They are derived from where the actors are now, so
      // both actors must be in place first, on load as well.
      KitFrame own;
      KitFrame other = b ? Frame(LocalPoint(b->matrix(), ma.pos), LocalDir(b->matrix(), ma.x), LocalDir(b->matrix(), ma.y))
                         : Frame(ma.pos, ma.x, ma.y);
      made = KitFixedJointCreate(physics, ka, own, kb, other);
      break;
    }
    case JOINT_HINGE: {
      KitRevoluteJoint *j = KitRevoluteJointCreate(physics, ka, f0, kb, f1);
      if (!(made = j)) break;
      j->setRevoluteJointFlag(KIT_REVOLUTE_LIMIT_ENABLED, v.limited);
      if (v.limited) {
        // The kit's angle has the opposite sign, so the bounds swap as they are negated: a = -0.5
        // and b = 1 give lower -1 and upper 0.5. The range of 1.5 makes the third limit argument
        // min(0.735, 0.1) = 0.1; the factor 0.49 keeps it below half of a narrow range.
        Flt upper = -v.a, lower = -v.b;
        KitJointAngularLimitPair limit(lower, upper, Min(0.49f * (upper - lower), 0.1f));
        SetLimitParams(limit, v.bounce, kBounceThreshold);
        j->setLimit(limit);
      }
      if (drive) {
        j->setRevoluteJointFlag(KIT_REVOLUTE_DRIVE_ENABLED, v.driveEnabled);
        j->setRevoluteJointFlag(KIT_REVOLUTE_DRIVE_FREESPIN, v.freeSpin);
        j->setDriveVelocity(v.velocity);
        j->setDriveForceLimit(v.forceLimit);
        j->setDriveGearRatio(v.gearRatio);
      }
      break;
    }
    case JOINT_SPHERICAL: {
      // A D6 joint whose linear axes stay locked.
      KitD6Joint *j = KitD6JointCreate(physics, ka, f0, kb, f1);
      if (!(made = j)) break;
      j->setMotion(KIT_D6_SWING1, v.swingLimited ? KIT_D6_LIMITED : KIT_D6_FREE);
      j->setMotion(KIT_D6_SWING2, v.swingLimited ? KIT_D6_LIMITED : KIT_D6_FREE);
      j->setMotion(KIT_D6_TWIST, v.twistLimited ? KIT_D6_LIMITED : KIT_D6_FREE);
      if (v.swingLimited) {
        // Both cone angles get the same clamped value, so save() can store just one. A swing of 0
        // becomes 1/32768 and a swing of 4 becomes kMaxCone.
        Flt h = Min(Max(v.swing, kMinCone), kMaxCone);
        KitJointLimitCone cone(h, h, Min(0.49f * h, 0.1f));
        SetLimitParams(cone, v.bounce, kBounceThreshold);
        j->setSwingLimit(cone);
      }
      if (v.twistLimited) {
        // The limit runs from -h to h, so 0.98 * h is the same 0.49 of the range as for the hinge:
        // a twist of 0.05 gives min(0.049, 0.1) = 0.049.
        Flt h = Min(Max(v.twist, 0.0f), kMaxTwist);
        KitJointAngularLimitPair twist(-h, h, Min(0.98f * h, 0.1f));
        SetLimitParams(twist, v.bounce, kBounceThreshold);
        j->setTwistLimit(twist);
      }
      break;
    }
    case JOINT_SLIDER: {
      KitPrismaticJoint *j = KitPrismaticJointCreate(physics, ka, f0, kb, f1);
      if (!(made = j)) break;
      // The limit is on whatever the values, which is why a slider's record holds two bounds and
      // no limit flag.
      j->setPrismaticJointFlag(KIT_PRISMATIC_LIMIT_ENABLED, true);
      const Flt length = physics.getTolerancesScale().length;
      Flt upper = -v.a, lower = -v.b;
      KitJointLinearLimitPair limit(physics.getTolerancesScale(), lower, upper, Min(0.01f * length, 0.49f * (upper - lower)));
      SetLimitParams(limit, false, 2 * length);
      j->setLimit(limit);
      break;
    }
    case JOINT_DISTANCE: {
      // The distance depends on the anchors alone, so the axes are constants and the record leaves
      // them out.
      KitDistanceJoint *j = KitDistanceJointCreate(physics, ka, Frame(v.anchor[0], Vec(1, 0, 0), Vec(0, 1, 0)), kb,
                                                   Frame(v.anchor[1], Vec(1, 0, 0), Vec(0, 1, 0)));
      if (!(made = j)) break;
      j->setMinDistance(v.minDistance);
      j->setMaxDistance(v.maxDistance);
      j->setDistanceJointFlags(KIT_DISTANCE_MIN_ENABLED | KIT_DISTANCE_MAX_ENABLED |
                               (v.spring ? KIT_DISTANCE_SPRING_ENABLED : 0));
      j->setStiffness(v.stiffness);
      j->setDamping(v.damping);
      break;
    }
    default: break;
  }
  if (made && v.type != JOINT_FIXED) made->setConstraintFlag(KIT_CONSTRAINT_COLLISION_ENABLED, v.collision);
  return made;
}

// Reading and writing the record's parts.
void Put(File &f, const Vec &v) { f.put(&v, sizeof(v)); }
void Put(File &f, Flt v) { f.put(&v, sizeof(v)); }
void Put(File &f, Bool v) {
  Byte b = v ? 1 : 0;
  f.put(&b, 1);
}
void Get(File &f, Vec &v) { f.get(&v, sizeof(v)); }
void Get(File &f, Flt &v) { f.get(&v, sizeof(v)); }
void Get(File &f, Bool &v) {
  Byte b = 0;
  f.get(&b, 1);
  v = b != 0;
}
void PutFrames(File &f, const Values &v) {
  Put(f, v.anchor[0]), Put(f, v.anchor[1]), Put(f, v.axis[0]), Put(f, v.axis[1]), Put(f, v.normal[0]),
      Put(f, v.normal[1]);
}
void GetFrames(File &f, Values &v) {
  Get(f, v.anchor[0]), Get(f, v.anchor[1]), Get(f, v.axis[0]), Get(f, v.axis[1]), Get(f, v.normal[0]),
      Get(f, v.normal[1]);
}
}  // namespace

// With another generation the kit joint has gone along with its physics object and the pointer
// must not be followed, so use this rather than `joint`.
KitJoint *Joint::kit() const { return joint && generation_ == Physx.generation && Physx.physics ? joint : nullptr; }

Joint &Joint::del() {
  if (joint) {
    // A Joint may outlive physics, so the lock is entered only while physics is alive; the answer
    // is kept so that leaving matches entering.
    Bool locked = Physics.alive();
    if (locked) Physics.lock.enterWrite();
    // One of an earlier physics object went with it.
    if (KitJoint *j = kit()) j->release();
    joint = nullptr;
    if (locked) Physics.lock.leaveWrite();
  }
  generation_ = 0;
  return *this;
}

Joint &Joint::createFixed(Actor &a, Actor *b) {
  WriteLock lock;
  // The old joint goes before the check, so a refused create leaves none.
  del();
  if (!Allowed(a, b)) return *this;
  Values v;
  v.type = JOINT_FIXED;
  if ((joint = Make(v, a, b, false))) generation_ = Physx.generation;
  return *this;
}

Joint &Joint::createHinge(Actor &a, Actor *b, const Vec &anchor, const Vec &axis, Flt min_angle, Flt max_angle,
                          Bool collision) {
  WriteLock lock;
  del();
  if (!Allowed(a, b)) return *this;
  Values v;
  v.type = JOINT_HINGE;
  // Both sides get the same world anchor, axis and normal, so the two frames coincide and the
  // present placement is angle 0, from which the limits count.
  Vec normal = PerpN(axis);
  Matrix ma = a.matrix();
  v.anchor[0] = LocalPoint(ma, anchor);
  v.axis[0] = LocalDir(ma, axis);
  v.normal[0] = LocalDir(ma, normal);
  if (b) {
    Matrix mb = b->matrix();
    v.anchor[1] = LocalPoint(mb, anchor);
    v.axis[1] = LocalDir(mb, axis);
    v.normal[1] = LocalDir(mb, normal);
  } else {
    v.anchor[1] = anchor;
    v.axis[1] = axis;
    v.normal[1] = normal;
  }
  v.collision = collision;
  v.limited = true;
  v.a = min_angle;
  v.b = max_angle;
  if ((joint = Make(v, a, b, false))) generation_ = Physx.generation;
  return *this;
}

Joint &Joint::breakable(Flt force, Flt torque) {
  // The thresholds live in the kit joint, so this must follow creation and does nothing without a
  // joint. With (-1, 50) no force breaks it, but a torque above 50 does.
  if (KitJoint *j = kit()) j->setBreakForce(force < 0 ? FLT_MAX : force, torque < 0 ? FLT_MAX : torque);
  return *this;
}

Bool Joint::broken() const {
  KitJoint *j = kit();
  return !j || (j->getConstraintFlags() & KIT_CONSTRAINT_BROKEN);
}

Bool Joint::save(File &f) const {
  f.putUInt(0);
  // A broken joint is saved as JOINT_NONE. Past the return for a zero type j cannot be null, since
  // a type is set only from a live joint.
  KitJoint *j = broken() ? nullptr : kit();
  Values v;
  if (j) {
    switch (j->getConcreteType()) {
      case KIT_JOINT_FIXED: v.type = JOINT_FIXED; break;
      case KIT_JOINT_REVOLUTE: v.type = JOINT_HINGE; break;
      case KIT_JOINT_D6: v.type = JOINT_SPHERICAL; break;
      case KIT_JOINT_PRISMATIC: v.type = JOINT_SLIDER; break;
      case KIT_JOINT_DISTANCE: v.type = JOINT_DISTANCE; break;
    }
  }
  f.put(&v.type, 1);
  if (!v.type) return f.ok;
  for (Int k = 0; k < 2; ++k) {
    const KitFrame &frame = j->getLocalPose(k);
    v.anchor[k] = FromKit(frame.origin);
    v.axis[k] = FromKit(frame.axis);
    v.normal[k] = FromKit(frame.normal);
  }
  v.collision = j->getConstraintFlags() & KIT_CONSTRAINT_COLLISION_ENABLED;
  switch (v.type) {
    case JOINT_HINGE: {
      auto *hinge = static_cast<KitRevoluteJoint *>(j);
      const KitJointAngularLimitPair &limit = hinge->getLimit();
      UShort flags = hinge->getRevoluteJointFlags();
      PutFrames(f, v);
      Put(f, v.collision);
      Bool limited = flags & KIT_REVOLUTE_LIMIT_ENABLED;
      Put(f, limited);
      // The flag is derived from the limit's own values; load() turns a true one back into a
      // restitution of kBounce.
      Put(f, limit.restitution > 0 || limit.stiffness > 0);
      if (limited) {
        // Undoes the flip in Make(), in the order load() reads: upper 0.5 and lower -1 are written
        // as -0.5 and 1.
        Put(f, -limit.upper);
        Put(f, -limit.lower);
      }
      Put(f, Bool(flags & KIT_REVOLUTE_DRIVE_ENABLED));
      Put(f, Bool(flags & KIT_REVOLUTE_DRIVE_FREESPIN));
      Put(f, hinge->getDriveVelocity());
      Put(f, hinge->getDriveForceLimit());
      Put(f, hinge->getDriveGearRatio());
      break;
    }
    case JOINT_SPHERICAL: {
      auto *d6 = static_cast<KitD6Joint *>(j);
      const KitJointLimitCone &cone = d6->getSwingLimit();
      Bool swing = d6->getMotion(KIT_D6_SWING1) != KIT_D6_FREE, twist = d6->getMotion(KIT_D6_TWIST) != KIT_D6_FREE;
      PutFrames(f, v);
      Put(f, v.collision);
      Put(f, swing);
      Put(f, twist);
      Put(f, cone.restitution > 0 || cone.stiffness > 0);
      if (swing) Put(f, cone.yAngle);
      if (twist) Put(f, d6->getTwistLimit().upper);
      break;
    }
    case JOINT_SLIDER: {
      const KitJointLinearLimitPair &limit = static_cast<KitPrismaticJoint *>(j)->getLimit();
      PutFrames(f, v);
      Put(f, -limit.upper);
      Put(f, -limit.lower);
      Put(f, v.collision);
      break;
    }
    case JOINT_DISTANCE: {
      auto *d = static_cast<KitDistanceJoint *>(j);
      Bool spring = d->getDistanceJointFlags() & KIT_DISTANCE_SPRING_ENABLED;
      Put(f, v.anchor[0]);
      Put(f, v.anchor[1]);
      Put(f, d->getMinDistance());
      Put(f, d->getMaxDistance());
      Put(f, v.collision);
      Put(f, spring);
      if (spring) {
        Put(f, d->getStiffness());
        Put(f, d->getDamping());
      }
      break;
    }
    default: break;
  }
  Flt force, torque;
  j->getBreakForce(force, torque);
  Put(f, force);
  Put(f, torque);
  return f.ok;
}

Bool Joint::load(File &f, Actor &a, Actor *b) {
  // The old joint goes first, so every failure below leaves none.
  del();
  UInt version = 1;
  f.getUInt(version);
  Values v;
  if (!f.ok || version != 0 || !f.get(&v.type, 1) || v.type > JOINT_DISTANCE) return false;
  switch (v.type) {
    case JOINT_HINGE:
      GetFrames(f, v);
      Get(f, v.collision), Get(f, v.limited), Get(f, v.bounce);
      // Bounds are in the record only after a true flag, as save() writes them; reading them
      // regardless would shift every later field.
      if (v.limited) Get(f, v.a), Get(f, v.b);
      Get(f, v.driveEnabled), Get(f, v.freeSpin), Get(f, v.velocity), Get(f, v.forceLimit), Get(f, v.gearRatio);
      break;
    case JOINT_SPHERICAL:
      GetFrames(f, v);
      Get(f, v.collision), Get(f, v.swingLimited), Get(f, v.twistLimited), Get(f, v.bounce);
      if (v.swingLimited) Get(f, v.swing);
      if (v.twistLimited) Get(f, v.twist);
      break;
    case JOINT_SLIDER:
      GetFrames(f, v);
      Get(f, v.a), Get(f, v.b), Get(f, v.collision);
      break;
    case JOINT_DISTANCE:
      Get(f, v.anchor[0]), Get(f, v.anchor[1]), Get(f, v.minDistance), Get(f, v.maxDistance);
      Get(f, v.collision), Get(f, v.spring);
      if (v.spring) Get(f, v.stiffness), Get(f, v.damping);
      break;
    default: break;
  }
  if (v.type != JOINT_NONE) Get(f, v.breakForce), Get(f, v.breakTorque);
  // A value that is not finite would break the solver: the record is damaged.
  if (!f.ok || !v.finite()) return false;
  if (v.type == JOINT_NONE) return true;
  WriteLock lock;
  // A joint that is refused or cannot be made is no load error: the record has been read to its
  // end, so the result is still true.
  if (Allowed(a, b) && (joint = Make(v, a, b, true))) {
    generation_ = Physx.generation;
    breakable(v.breakForce, v.breakTorque);
  }
  return f.ok;
}
}  // namespace Ko
