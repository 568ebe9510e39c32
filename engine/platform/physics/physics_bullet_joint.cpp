// Joints over Bullet's constraints: fixed, hinge, slider, cone-twist for a D6 whose linear axes
// are locked, six degrees of freedom for the other D6 joints, and a distance constraint of this
// layer's own. The values live in the joint; the Bullet constraint is rebuilt from them whenever
// one changes, so it never outlives the bodies it holds.
#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>
#include <BulletDynamics/ConstraintSolver/btSliderConstraint.h>

#include <cfloat>

#include "engine/platform/physics/physics_bullet_inner.h"

namespace Ko::Platform {
namespace {
Bool FiniteValue(Flt v) { return std::isfinite(v); }

// The frame as a Bullet transform: its axes made orthonormal. False without axes.
Bool Transform(const KitFrame &f, btTransform &out) {
  // The checks run before any arithmetic, and the length tests below are written as !(x > limit),
  // so a NaN would land on the refusing side too. An axis shorter than about 1e-6 counts as none.
  if (!Finite(f.origin) || !Finite(f.axis) || !Finite(f.normal)) return false;
  btVector3 x = Bt(f.axis);
  if (!(x.length2() > 1e-12f)) return false;
  x.normalize();
  btVector3 y = Bt(f.normal);
  // Takes out of the normal its part along the axis, so the two need not be given at right angles:
  // axis (1, 0, 0) with normal (1, 1, 0) leaves (0, 1, 0).
  y -= x * x.dot(y);
  if (!(y.length2() > 1e-12f)) {
    // A normal along the axis: any perpendicular.
    btVector3 z;
    // Fills y with a unit vector perpendicular to x. The z it also yields is dropped, since the
    // cross product below works z out for both cases.
    btPlaneSpace1(x, y, z);
  }
  y.normalize();
  btVector3 z = x.cross(y);
  // btMatrix3x3 takes its numbers row by row, so x, y and z end up as columns: the frame's local x
  // axis maps onto the given axis.
  out.setBasis(btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z()));
  out.setOrigin(Bt(f.origin));
  return true;
}

// Bullet's hinge turns about its frames' z axis, the kit's about x.
const btTransform &HingeTurn() {
  // Multiplied on the right of a joint frame. Its third column is (1, 0, 0), so the hinge's z axis
  // falls on the frame's x, and its x axis on the frame's y.
  static const btTransform turn(btMatrix3x3(0, 0, 1, 1, 0, 0, 0, 1, 0));
  return turn;
}

// Keeps the distance between two points within a range; one row while outside it.
class DistanceConstraint : public btTypedConstraint {
 public:
  // The pivots are in the bodies' mass frames, as rebuild() hands them over. MAX_CONSTRAINT_TYPE
  // is the type of none of Bullet's own constraints, so code that casts by type does not take this
  // for one of them.
  DistanceConstraint(btRigidBody &a, btRigidBody &b, const btVector3 &pivot_a, const btVector3 &pivot_b, Flt min,
                     Flt max, UShort flags, Flt stiffness, Flt damping)
      : btTypedConstraint(MAX_CONSTRAINT_TYPE, a, b),
        pivot_a_(pivot_a),
        pivot_b_(pivot_b),
        min_(min),
        max_(max),
        flags_(flags),
        stiffness_(stiffness),
        damping_(damping) {}

  // Bullet asks for the row count first and for the row's contents after. Both calls measure the
  // same poses, so they agree on whether there is a row; inside the range the constraint costs the
  // solver nothing.
  void getInfo1(btConstraintInfo1 *info) override {
    info->nub = 0;
    info->m_numConstraintRows = measure() ? 1 : 0;
  }
  void getInfo2(btConstraintInfo2 *info) override {
    if (!measure()) return;
    const btVector3 &n = dir_;
    btVector3 ra = world_a_ - m_rbA.getCenterOfMassPosition(), rb = world_b_ - m_rbB.getCenterOfMassPosition();
    // The row measures how fast the distance grows: n · (vB + wB × rb) - n · (vA + wA × ra).
    // Moving the cross products over to the angular velocities gives -(ra × n) for A and rb × n
    // for B.
    btVector3 ja = -ra.cross(n), jb = rb.cross(n);
    for (int k = 0; k < 3; ++k) {
      info->m_J1linearAxis[k] = -n[k];
      info->m_J1angularAxis[k] = ja[k];
      info->m_J2linearAxis[k] = n[k];
      info->m_J2angularAxis[k] = jb[k];
    }
    btScalar erp = info->erp;
    // The spring's stiffness and damping become the share of the error to correct in one step.
    // With a step of 1/60, stiffness 600 and damping 10 that is 10 / (10 + 10) = 0.5. Requiring
    // one of them above 0 keeps the division from being 0 / 0; otherwise Bullet's own erp stands.
    if ((flags_ & KIT_DISTANCE_SPRING_ENABLED) && (stiffness_ > 0 || damping_ > 0)) {
      btScalar h = 1 / info->fps;
      erp = h * stiffness_ / (h * stiffness_ + damping_);
    }
    // The speed along n that the solver should reach, negative to close the gap. At 60 steps a
    // second, erp 0.2, target 2 and distance 2.5 it is 60 * 0.2 * -0.5 = -6.
    info->m_constraintError[0] = info->fps * erp * (target_ - distance_);
    if (target_ < distance_) {  // too far: only pull
      info->m_lowerLimit[0] = -SIMD_INFINITY;
      info->m_upperLimit[0] = 0;
    } else {
      // Too close: the impulse may only push the points apart. Without the one-sided limits the
      // row would also hold back bodies already returning into the range faster than asked.
      info->m_lowerLimit[0] = 0;
      info->m_upperLimit[0] = SIMD_INFINITY;
    }
  }
  // The base class declares both as pure virtual, so they must exist; parameters set through them
  // are ignored.
  void setParam(int, btScalar, int) override {}
  btScalar getParam(int, int) const override { return 0; }
  const btVector3 &pivotA() const { return pivot_a_; }

 private:
  // Where the points are and which bound is crossed; false inside the range.
  Bool measure() {
    // Measured afresh from the bodies' present poses. The results stay in the members, where
    // getInfo2() reads the points, the direction, the distance and the target.
    world_a_ = m_rbA.getCenterOfMassTransform() * pivot_a_;
    world_b_ = m_rbB.getCenterOfMassTransform() * pivot_b_;
    btVector3 d = world_b_ - world_a_;
    distance_ = d.length();
    // Points that coincide have no direction between them; a fixed unit vector avoids dividing by
    // 0.
    dir_ = distance_ > 1e-6f ? d / distance_ : btVector3(1, 0, 0);
    // The upper bound is tested first. With both bounds on, 1 and 3, a distance of 3.5 gets target
    // 3, 0.4 gets target 1, and 2 gets no row. Coinciding points are not pushed apart, as there is
    // no direction to push in.
    if ((flags_ & KIT_DISTANCE_MAX_ENABLED) && distance_ > max_) target_ = max_;
    else if ((flags_ & KIT_DISTANCE_MIN_ENABLED) && distance_ < min_ && distance_ > 1e-6f) target_ = min_;
    else return false;
    return true;
  }

  btVector3 pivot_a_, pivot_b_, world_a_, world_b_, dir_;
  btScalar distance_ = 0, target_ = 0;
  Flt min_, max_;
  UShort flags_;
  Flt stiffness_, damping_;
};

// The joints' make() functions pass bodies and frames as void pointers. These two casts are right
// only because rebuild() passes addresses of btRigidBody and btTransform objects.
btRigidBody &BodyOf(void *body) { return *static_cast<btRigidBody *>(body); }
const btTransform &FrameOf(const void *frame) { return *static_cast<const btTransform *>(frame); }

// Checks the arguments, registers the joint and tries to build its constraint. A null second actor
// joins the first to the world. A joint whose actors are not yet in a common scene is still
// created and returned, just without a constraint.
template <typename J>
J *Create(KitRigidActor *actor0, const KitFrame &frame0, KitRigidActor *actor1, const KitFrame &frame1,
          KIT_JOINT_TYPE type) {
  // Scratch output: the frames are converted here only to test them. The joint keeps the
  // originals, and rebuild() relies on this check when it ignores Transform()'s result.
  btTransform t;
  if (!actor0 || actor0 == actor1 || !Transform(frame0, t) || !Transform(frame1, t)) {
    KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "JointCreate: a first actor, two different actors and frames with axes");
    return nullptr;
  }
  // Goes by the actor's type, so a kinematic body passes as dynamic. Static with static, or static
  // with the world, is refused.
  if (actor0->getType() != KIT_RIGID_DYNAMIC && (!actor1 || actor1->getType() != KIT_RIGID_DYNAMIC)) {
    KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "JointCreate: at least one actor must be a rigid dynamic body");
    return nullptr;
  }
  KitLock lock(KitMutex());
  // The new constraint enters the Bullet world in Rebuild(), which must not happen while a step is
  // using that world.
  KitRegistry::WaitForSteps();
  J *joint = KitRegistry::NewJoint<J>(type, actor0, frame0, actor1, frame1);
  KitRegistry::Rebuild(*joint);
  return joint;
}

// Changes to a joint's values wait for the step and rebuild it.
#define KIT_JOINT_CHANGE(...)     \
  KitLock lock(KitMutex());       \
  KitRegistry::WaitForSteps();    \
  __VA_ARGS__;                    \
  rebuild()
}  // namespace

// Limits -------------------------------------------------------------------------------------------

KitJointAngularLimitPair::KitJointAngularLimitPair(Flt lower_, Flt upper_, Flt contact_distance) {
  lower = lower_;
  upper = upper_;
  // A negative distance asks for a default: at most 0.1, and less than half the range so that the
  // bands at both ends cannot meet. A range from -0.05 to 0.05 gives 0.049, one from -1 to 1 gives
  // 0.1.
  contactDistance = contact_distance < 0 ? std::min(0.1f, 0.49f * (upper_ - lower_)) : contact_distance;
}
Bool KitJointAngularLimitPair::isValid() const {
  // Equal bounds are valid; infinite ones are not, so a free joint is expressed by its flags or
  // motions rather than by a huge limit.
  return FiniteValue(lower) && FiniteValue(upper) && lower <= upper && FiniteValue(restitution) && restitution >= 0 &&
         restitution <= 1 && FiniteValue(contactDistance) && contactDistance >= 0 && FiniteValue(stiffness) &&
         stiffness >= 0 && FiniteValue(damping) && damping >= 0 && FiniteValue(bounceThreshold) && bounceThreshold >= 0;
}
KitJointLinearLimitPair::KitJointLinearLimitPair(const KitTolerancesScale &scale, Flt lower_, Flt upper_,
                                                 Flt contact_distance) {
  lower = lower_;
  upper = upper_;
  // Same rule as for angles, but the cap follows the scene's length unit: with length 1, a range
  // of 0.1 gives min(0.01, 0.049) = 0.01.
  contactDistance = contact_distance < 0 ? std::min(0.01f * scale.length, 0.49f * (upper_ - lower_)) : contact_distance;
  bounceThreshold = 2 * scale.length;
}
Bool KitJointLinearLimitPair::isValid() const {
  return FiniteValue(lower) && FiniteValue(upper) && lower <= upper && FiniteValue(restitution) && restitution >= 0 &&
         restitution <= 1 && FiniteValue(contactDistance) && contactDistance >= 0 && FiniteValue(stiffness) &&
         stiffness >= 0 && FiniteValue(damping) && damping >= 0 && FiniteValue(bounceThreshold) && bounceThreshold >= 0;
}
KitJointLimitCone::KitJointLimitCone(Flt y_angle, Flt z_angle, Flt contact_distance) {
  yAngle = y_angle;
  zAngle = z_angle;
  // The smaller cone angle decides: angles of 0.1 and 0.5 give 0.049.
  contactDistance = contact_distance < 0 ? std::min(0.1f, 0.49f * std::min(y_angle, z_angle)) : contact_distance;
}
Bool KitJointLimitCone::isValid() const {
  // Both ends are excluded: an angle of 0 is refused, and an axis that must not swing is set to
  // KIT_D6_LOCKED instead.
  return FiniteValue(yAngle) && FiniteValue(zAngle) && yAngle > 0 && yAngle < SIMD_PI && zAngle > 0 &&
         zAngle < SIMD_PI && FiniteValue(restitution) && restitution >= 0 && restitution <= 1 &&
         FiniteValue(contactDistance) && contactDistance >= 0 && FiniteValue(stiffness) && stiffness >= 0 &&
         FiniteValue(damping) && damping >= 0 && FiniteValue(bounceThreshold) && bounceThreshold >= 0;
}

// Joints -------------------------------------------------------------------------------------------

KitJoint::KitJoint(KIT_JOINT_TYPE type, KitRigidActor *actor0, const KitFrame &frame0, KitRigidActor *actor1,
                   const KitFrame &frame1)
    : type_(type), actors_{actor0, actor1}, frames_{frame0, frame1}, break_force_(FLT_MAX), break_torque_(FLT_MAX) {
  // Owned by the joint rather than by a constraint, because constraints come and go with each
  // rebuild while Bullet writes the solved forces here.
  feedback_ = new btJointFeedback;
}

KitJoint::~KitJoint() {
  // The constraint goes first, since it holds a pointer to the feedback freed next.
  drop();
  delete static_cast<btJointFeedback *>(feedback_);
}

// The second actor is null for a joint to the world, and either is null once JointsLose() has seen
// that actor go.
void KitJoint::getActors(KitRigidActor *&actor0, KitRigidActor *&actor1) const {
  actor0 = actors_[0];
  actor1 = actors_[1];
}

void KitJoint::setBreakForce(Flt force, Flt torque) {
  KitLock lock(KitMutex());
  // Checked before any queuing, so a bad value is reported at the call. The negated form refuses
  // NaN as well.
  if (!(force >= 0) || !(torque >= 0)) {
    KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "setBreakForce: values of 0 or more");
    return;
  }
  // The step reads them: queued like the actors' writes.
  KIT_WAIT_FOR_STEP(true, setBreakForce(force, torque));
  // No rebuild here: the Bullet constraint does not hold these limits, JointsAfterStep() compares
  // against them.
  break_force_ = force;
  break_torque_ = torque;
}

void KitJoint::getBreakForce(Flt &force, Flt &torque) const {
  force = break_force_;
  torque = break_torque_;
}

void KitJoint::setConstraintFlag(KIT_CONSTRAINT_FLAG flag, Bool on) {
  if (flag == KIT_CONSTRAINT_BROKEN) return;  // only the step breaks a joint
  // A rebuild is needed because the collision flag is passed to Bullet only when the constraint is
  // added to the world. A broken joint takes the new flag but stays without a constraint.
  KIT_JOINT_CHANGE(flags_ = on ? UShort(flags_ | flag) : UShort(flags_ & ~flag));
}

void KitJoint::release() {
  KitLock lock(KitMutex());
  KitRegistry::WaitForSteps();
  // Writes queued for this joint while a step ran go first: they apply now that the steps are
  // done, or, while reports are still being delivered, the deletion waits behind them.
  KitRegistry::ApplyBeforeQuery();
  if (g_registry && !g_registry->deferred.empty()) {
    KitRegistry::Queue([this] { KitRegistry::DeleteJoint(this); });
    return;
  }
  KitRegistry::DeleteJoint(this);
}

// Takes the constraint out of its world before deleting it, as the world and the bodies keep raw
// pointers to it. Calling it again does nothing, and bt_ and scene_ are null afterwards.
void KitJoint::drop() {
  auto *constraint = static_cast<btTypedConstraint *>(bt_);
  if (!constraint) return;
  if (scene_) KitRegistry::World(*scene_).removeConstraint(constraint);
  scene_ = nullptr;
  delete constraint;
  bt_ = nullptr;
}

// Always tears down first, then builds only if the joint is unbroken and its actors share a scene.
// Otherwise it is left without a constraint, and a later call, such as from JointsFollow(), tries
// again.
void KitJoint::rebuild() {
  drop();
  if (flags_ & KIT_CONSTRAINT_BROKEN) return;
  KitRigidActor *a = actors_[0], *b = actors_[1];
  KitScene *scene = a ? a->getScene() : nullptr;
  if (!scene || (b && b->getScene() != scene)) return;
  btTransform f0, f1;
  Transform(frames_[0], f0);
  Transform(frames_[1], f1);
  // Bullet's frames are in the bodies' mass frames.
  f0 = Bt(KitRegistry::CMass(*a)).inverse() * f0;
  btRigidBody &body0 = *KitRegistry::Body(*a);
  // Bullet's shared fixed body stands at the world's origin, so without a second actor frame 1 is
  // in world coordinates and needs no conversion.
  btRigidBody &body1 = b ? *KitRegistry::Body(*b) : btTypedConstraint::getFixedBody();
  // For example, with the mass centre at (0.25, 0, 0) and no turn, a frame origin at (1, 0, 0) on
  // the actor becomes (0.75, 0, 0).
  if (b) f1 = Bt(KitRegistry::CMass(*b)).inverse() * f1;
  // The pointer travels through void *, so whatever a make() returns must have its
  // btTypedConstraint base at its very start, as Bullet's singly derived constraints do.
  auto *constraint = static_cast<btTypedConstraint *>(make(&body0, &body1, &f0, &f1));
  if (!constraint) return;
  // Cleared so that forces solved for the previous constraint are not taken for this one's.
  auto *feedback = static_cast<btJointFeedback *>(feedback_);
  *feedback = btJointFeedback();
  constraint->setJointFeedback(feedback);
  constraint->enableFeedback(true);
  bt_ = constraint;
  scene_ = scene;
  // Bullet's parameter says whether to disable collisions between the two bodies, hence the
  // inverted flag.
  KitRegistry::World(*scene).addConstraint(constraint, !(flags_ & KIT_CONSTRAINT_COLLISION_ENABLED));
  // Sleeping bodies would not respond to the changed joint, so every successful rebuild wakes
  // them. The shared fixed body is left alone.
  body0.activate(true);
  if (b) body1.activate(true);
}

void *KitFixedJoint::make(void *body0, void *body1, const void *frame0, const void *frame1) {
  return new btFixedConstraint(BodyOf(body0), BodyOf(body1), FrameOf(frame0), FrameOf(frame1));
}

void *KitRevoluteJoint::make(void *body0, void *body1, const void *frame0, const void *frame1) {
  // With frame A as reference the angle is B's turn against A, as the kit measures it.
  auto *hinge = new btHingeConstraint(BodyOf(body0), BodyOf(body1), FrameOf(frame0) * HingeTurn(),
                                      FrameOf(frame1) * HingeTurn(), true);
  // For both the hinge and the slider, a lower limit above the upper one means no limit, which is
  // what 1 and -1 stand for in the free cases.
  if (revolute_flags_ & KIT_REVOLUTE_LIMIT_ENABLED) hinge->setLimit(limit_.lower, limit_.upper);
  else hinge->setLimit(1, -1);  // free
  // The motor starts with no impulse to spend; beforeStep() grants it once the step's length is
  // known.
  hinge->enableAngularMotor((revolute_flags_ & KIT_REVOLUTE_DRIVE_ENABLED) != 0, drive_velocity_, 0);
  return hinge;
}

// Impulse is force times time: a limit of 600 over a step of 1/60 gives 10. The cap of FLT_MAX /
// 1024 keeps the product finite for steps of up to 1024 seconds.
void KitRevoluteJoint::beforeStep(Flt elapsed) {
  // Bullet drives with an impulse per step.
  if (auto *hinge = static_cast<btHingeConstraint *>(bt_))
    hinge->setMaxMotorImpulse(std::min(drive_force_limit_, FLT_MAX / 1024) * elapsed);
}

void KitRevoluteJoint::setLimit(const KitJointAngularLimitPair &limit) {
  if (!limit.isValid()) return KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "setLimit: invalid limit");
  KIT_JOINT_CHANGE(limit_ = limit);
}
void KitRevoluteJoint::setRevoluteJointFlag(KIT_REVOLUTE_FLAG flag, Bool on) {
  KIT_JOINT_CHANGE(revolute_flags_ = on ? UShort(revolute_flags_ | flag) : UShort(revolute_flags_ & ~flag));
}
// Keeps the three lowest bits and drops the others: 9 is stored as 1.
void KitRevoluteJoint::setRevoluteJointFlags(UShort flags) { KIT_JOINT_CHANGE(revolute_flags_ = flags & 7); }
void KitRevoluteJoint::setDriveVelocity(Flt velocity) {
  if (!FiniteValue(velocity)) return KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "setDriveVelocity: not finite");
  KIT_JOINT_CHANGE(drive_velocity_ = velocity);
}
void KitRevoluteJoint::setDriveForceLimit(Flt limit) {
  // Refuses NaN along with negative values. Infinity passes and is capped in beforeStep().
  if (!(limit >= 0)) return KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "setDriveForceLimit: below 0");
  KIT_JOINT_CHANGE(drive_force_limit_ = limit);
}
void KitRevoluteJoint::setDriveGearRatio(Flt ratio) {
  if (!FiniteValue(ratio)) return KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "setDriveGearRatio: not finite");
  KIT_JOINT_CHANGE(drive_gear_ratio_ = ratio);
}

void *KitPrismaticJoint::make(void *body0, void *body1, const void *frame0, const void *frame1) {
  // The last argument makes frame 0 the reference, so the limits are measured along its x axis.
  auto *slider = new btSliderConstraint(BodyOf(body0), BodyOf(body1), FrameOf(frame0), FrameOf(frame1), true);
  if (prismatic_flags_ & KIT_PRISMATIC_LIMIT_ENABLED) {
    slider->setLowerLinLimit(limit_.lower);
    slider->setUpperLinLimit(limit_.upper);
    slider->setRestitutionLimLin(limit_.restitution);  // Bullet's own bounces back by 0.7
  } else {
    slider->setLowerLinLimit(1);  // free
    slider->setUpperLinLimit(-1);
  }
  // Equal angular limits lock the turn about the sliding axis, leaving the slide as the one free
  // motion.
  slider->setLowerAngLimit(0);
  slider->setUpperAngLimit(0);
  return slider;
}

void KitPrismaticJoint::setLimit(const KitJointLinearLimitPair &limit) {
  if (!limit.isValid()) return KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "setLimit: invalid limit");
  KIT_JOINT_CHANGE(limit_ = limit);
}
void KitPrismaticJoint::setPrismaticJointFlag(KIT_PRISMATIC_FLAG flag, Bool on) {
  KIT_JOINT_CHANGE(prismatic_flags_ = on ? UShort(prismatic_flags_ | flag) : UShort(prismatic_flags_ & ~flag));
}

void *KitDistanceJoint::make(void *body0, void *body1, const void *frame0, const void *frame1) {
  // Only the frames' origins count here; their axes have no effect on a distance.
  return new DistanceConstraint(BodyOf(body0), BodyOf(body1), FrameOf(frame0).getOrigin(), FrameOf(frame1).getOrigin(),
                                min_, max_, distance_flags_, stiffness_, damping_);
}

void KitDistanceJoint::setMinDistance(Flt distance) {
  if (!(distance >= 0) || !FiniteValue(distance)) return KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "setMinDistance: invalid");
  KIT_JOINT_CHANGE(min_ = distance);
}
void KitDistanceJoint::setMaxDistance(Flt distance) {
  if (!(distance >= 0) || !FiniteValue(distance)) return KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "setMaxDistance: invalid");
  KIT_JOINT_CHANGE(max_ = distance);
}
void KitDistanceJoint::setStiffness(Flt stiffness) {
  if (!(stiffness >= 0) || !FiniteValue(stiffness)) return KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "setStiffness: invalid");
  KIT_JOINT_CHANGE(stiffness_ = stiffness);
}
void KitDistanceJoint::setDamping(Flt damping) {
  if (!(damping >= 0) || !FiniteValue(damping)) return KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "setDamping: invalid");
  KIT_JOINT_CHANGE(damping_ = damping);
}
void KitDistanceJoint::setDistanceJointFlag(KIT_DISTANCE_FLAG flag, Bool on) {
  KIT_JOINT_CHANGE(distance_flags_ = on ? UShort(distance_flags_ | flag) : UShort(distance_flags_ & ~flag));
}
// Keeps bits 2, 4 and 8 and drops the lowest: 15 is stored as 14.
void KitDistanceJoint::setDistanceJointFlags(UShort flags) { KIT_JOINT_CHANGE(distance_flags_ = flags & 14); }

void *KitD6Joint::make(void *body0, void *body1, const void *frame0, const void *frame1) {
  // The half-angle for the cone-twist constraint: 0 when locked, the limit when limited, and pi, a
  // full half turn each way, when free.
  auto span = [](KIT_D6_MOTION motion, Flt limit) -> btScalar {
    return motion == KIT_D6_LOCKED ? 0 : motion == KIT_D6_LIMITED ? limit : SIMD_PI;
  };
  if (motion_[KIT_D6_X] == KIT_D6_LOCKED && motion_[KIT_D6_Y] == KIT_D6_LOCKED && motion_[KIT_D6_Z] == KIT_D6_LOCKED) {
    // A ball joint: the cone-twist constraint holds cones up to just below pi (the 6-DoF one stops
    // one swing at pi / 2). Its first swing span lies about z, its second about y.
    auto *cone = new btConeTwistConstraint(BodyOf(body0), BodyOf(body1), FrameOf(frame0), FrameOf(frame1));
    // The cone-twist constraint takes one twist span for both directions, so the larger magnitude
    // is used: limits of -0.2 and 0.5 allow 0.5 either way.
    Flt twist = std::max(std::fabs(twist_limit_.lower), std::fabs(twist_limit_.upper));
    cone->setLimit(span(motion_[KIT_D6_SWING2], swing_limit_.zAngle), span(motion_[KIT_D6_SWING1], swing_limit_.yAngle),
                   span(motion_[KIT_D6_TWIST], twist));
    return cone;
  }
  auto *six = new btGeneric6DofSpring2Constraint(BodyOf(body0), BodyOf(body1), FrameOf(frame0), FrameOf(frame1));
  btVector3 lo, hi;
  for (int k = 0; k < 3; ++k) {
    KIT_D6_MOTION m = motion_[k];
    // Equal bounds lock an axis, and a limited one runs the same distance both ways: an extent of
    // 0.5 gives -0.5 to 0.5.
    lo[k] = m == KIT_D6_LOCKED ? 0 : m == KIT_D6_LIMITED ? -linear_limit_ : 1;
    hi[k] = m == KIT_D6_LOCKED ? 0 : m == KIT_D6_LIMITED ? linear_limit_ : -1;  // lower above upper: free
  }
  six->setLinearLowerLimit(lo);
  six->setLinearUpperLimit(hi);
  // The rows must stay in the order of the motions from KIT_D6_TWIST on, since the loop below uses
  // k for both: twist about x, first swing about y, second swing about z.
  const Flt limits[3][2] = {{twist_limit_.lower, twist_limit_.upper},
                            {-swing_limit_.yAngle, swing_limit_.yAngle},
                            {-swing_limit_.zAngle, swing_limit_.zAngle}};
  for (int k = 0; k < 3; ++k) {
    KIT_D6_MOTION m = motion_[KIT_D6_TWIST + k];
    lo[k] = m == KIT_D6_LOCKED ? 0 : m == KIT_D6_LIMITED ? limits[k][0] : 1;
    hi[k] = m == KIT_D6_LOCKED ? 0 : m == KIT_D6_LIMITED ? limits[k][1] : -1;
  }
  six->setAngularLowerLimit(lo);
  six->setAngularUpperLimit(hi);
  return six;
}

void KitD6Joint::setMotion(KIT_D6_AXIS axis, KIT_D6_MOTION motion) {
  // The axis indexes motion_, so a value past the last axis would write outside the array.
  if (axis >= KIT_D6_AXES || motion > KIT_D6_FREE) return KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "setMotion: invalid");
  KIT_JOINT_CHANGE(motion_[axis] = motion);
}
void KitD6Joint::setLinearLimit(Flt extent) {
  if (!(extent >= 0)) return KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "setLinearLimit: below 0");
  KIT_JOINT_CHANGE(linear_limit_ = extent);
}
void KitD6Joint::setTwistLimit(const KitJointAngularLimitPair &limit) {
  if (!limit.isValid()) return KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "setTwistLimit: invalid limit");
  KIT_JOINT_CHANGE(twist_limit_ = limit);
}
void KitD6Joint::setSwingLimit(const KitJointLimitCone &limit) {
  if (!limit.isValid()) return KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "setSwingLimit: invalid limit");
  KIT_JOINT_CHANGE(swing_limit_ = limit);
}

// As in the other creators below, the physics argument is not used: the joint goes into the one
// global registry. Null is returned when Create() refuses the arguments.
KitFixedJoint *KitFixedJointCreate(KitPhysics &, KitRigidActor *actor0, const KitFrame &frame0, KitRigidActor *actor1,
                                   const KitFrame &frame1) {
  return Create<KitFixedJoint>(actor0, frame0, actor1, frame1, KIT_JOINT_FIXED);
}
KitRevoluteJoint *KitRevoluteJointCreate(KitPhysics &, KitRigidActor *actor0, const KitFrame &frame0,
                                         KitRigidActor *actor1, const KitFrame &frame1) {
  return Create<KitRevoluteJoint>(actor0, frame0, actor1, frame1, KIT_JOINT_REVOLUTE);
}
KitPrismaticJoint *KitPrismaticJointCreate(KitPhysics &, KitRigidActor *actor0, const KitFrame &frame0,
                                           KitRigidActor *actor1, const KitFrame &frame1) {
  return Create<KitPrismaticJoint>(actor0, frame0, actor1, frame1, KIT_JOINT_PRISMATIC);
}
KitDistanceJoint *KitDistanceJointCreate(KitPhysics &, KitRigidActor *actor0, const KitFrame &frame0,
                                         KitRigidActor *actor1, const KitFrame &frame1) {
  return Create<KitDistanceJoint>(actor0, frame0, actor1, frame1, KIT_JOINT_DISTANCE);
}
KitD6Joint *KitD6JointCreate(KitPhysics &, KitRigidActor *actor0, const KitFrame &frame0, KitRigidActor *actor1,
                             const KitFrame &frame1) {
  return Create<KitD6Joint>(actor0, frame0, actor1, frame1, KIT_JOINT_D6);
}

// Counts registered joints, including broken ones and those without a constraint, until they are
// released.
UInt KitPhysics::getNbJoints() const {
  KitLock lock(KitMutex());
  return g_registry ? UInt(g_registry->joints.size()) : 0;
}

// The registry's side: joints follow their actors, and every step checks them -------------------

void KitRegistry::WaitForSteps() {
  // Callers here hold KitMutex, which keeps the list of scenes from changing under the loop.
  if (!g_registry) return;
  for (KitScene *scene : g_registry->scenes) WaitForStep(*scene);
}

void KitRegistry::DeleteJoint(KitJoint *joint) {
  // Unlisted before it is deleted, so the registry never holds a dead pointer. Remove() moves the
  // last joint into the gap, so this must not be called from inside a loop over the joints.
  if (g_registry) Remove(g_registry->joints, joint);
  delete joint;
}

void KitRegistry::Rebuild(KitJoint &joint) { joint.rebuild(); }

void KitRegistry::JointsFollow(const KitRigidActor &actor) {
  if (!g_registry) return;
  // rebuild() leaves the list of joints itself unchanged, so calling it from this loop is sound.
  for (KitJoint *joint : g_registry->joints)
    if (joint->actors_[0] == &actor || joint->actors_[1] == &actor) joint->rebuild();
}

// Must run while the actor's Bullet body still exists, because removing a constraint touches both
// of its bodies. The joint itself stays registered until released.
void KitRegistry::JointsLose(const KitRigidActor &actor) {
  if (!g_registry) return;
  for (KitJoint *joint : g_registry->joints)
    for (KitRigidActor *&a : joint->actors_)
      if (a == &actor) {
        // A joint never holds a body that is gone: it breaks.
        joint->drop();
        a = nullptr;
        // Keeps rebuild() from making a constraint with the missing actor, which could otherwise
        // pass for a joint to the world. broken_in_step_ is not set here, so this adds no break
        // report.
        joint->flags_ |= KIT_CONSTRAINT_BROKEN;
      }
}

void KitRegistry::JointsBeforeStep(KitScene &scene, Flt elapsed) {
  // Needs a live registry. Joints without a constraint have a null scene_ and are passed over.
  for (KitJoint *joint : g_registry->joints)
    if (joint->scene_ == &scene) joint->beforeStep(elapsed);
}

void KitRegistry::JointsAfterStep(KitScene &scene) {
  for (KitJoint *joint : g_registry->joints) {
    auto *constraint = static_cast<btTypedConstraint *>(joint->bt_);
    // A constraint disabled by an earlier break stays in the world until JointsFetched(), and is
    // not judged again.
    if (joint->scene_ != &scene || !constraint || !constraint->isEnabled()) continue;
    const btJointFeedback &fb = *static_cast<const btJointFeedback *>(joint->feedback_);
    // The force and the torque about the joint's point, on the first body that moves.
    Bool first = !constraint->getRigidBodyA().isStaticOrKinematicObject();
    const btRigidBody &body = first ? constraint->getRigidBodyA() : constraint->getRigidBodyB();
    const btVector3 &force = first ? fb.m_appliedForceBodyA : fb.m_appliedForceBodyB;
    const btVector3 &torque = first ? fb.m_appliedTorqueBodyA : fb.m_appliedTorqueBodyB;
    btTransform frame;
    Transform(joint->frames_[first ? 0 : 1], frame);
    const KitRigidActor *actor = joint->actors_[first ? 0 : 1];
    // Brings the joint's point into the body's mass frame, as rebuild() does. Without an actor the
    // body is the fixed one, and the point is already in world coordinates.
    btVector3 anchor = actor ? Bt(KitRegistry::CMass(*actor)).inverse() * frame.getOrigin() : frame.getOrigin();
    btVector3 lever = body.getCenterOfMassTransform() * anchor - body.getCenterOfMassPosition();
    // Bullet gives the torque about the mass centre, so the part the force causes through its
    // lever is taken off. A force (0, 10, 0) at lever (0.5, 0, 0) causes (0, 0, 5); if that is the
    // whole torque, the joint's own is 0.
    btScalar f = force.length(), t = (torque - lever.cross(force)).length();
    // A load equal to the limit still holds.
    if (f > joint->break_force_ || t > joint->break_torque_) {
      // Disabling is enough to make the solver skip it. Removal from the world and the report are
      // left to JointsFetched(), as this runs on the stepping thread.
      constraint->setEnabled(false);
      joint->broken_in_step_ = true;
    }
  }
}

void KitRegistry::JointsFetched(KitScene &, KitSimulationEventCallback *events) {
  std::vector<KitConstraintInfo> broken;
  for (KitJoint *joint : g_registry->joints) {
    if (!joint->broken_in_step_) continue;
    // Cleared at once, so each break is reported a single time.
    joint->broken_in_step_ = false;
    joint->flags_ |= KIT_CONSTRAINT_BROKEN;
    joint->drop();
    broken.push_back({joint, joint->userData, joint->type_});
  }
  // Called after the loop, when every joint in the batch is already flagged and dropped, so the
  // callback sees their final state. Without a callback the joints break all the same.
  if (events && !broken.empty()) events->onConstraintBreak(broken.data(), UInt(broken.size()));
}
}  // namespace Ko::Platform
