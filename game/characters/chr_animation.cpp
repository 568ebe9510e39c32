// The body's procedural animation: the bound set, the weights that follow its inputs, the blend
// tree over them, the custom animation and overlay, and the bent pose.
#include <algorithm>
#include <cmath>

#include "content/asset_ids.h"
#include "engine/core/timer.h"
#include "engine/graphics/animation.h"
#include "engine/graphics/skeleton.h"
#include "engine/math/mesh_link.h"
#include "engine/math/render_link.h"
#include "engine/math/scalar.h"
#include "game/characters/chr_base.h"
#include "game/base/game_clock.h"

using namespace Ko;

namespace {
namespace Anim = AssetIds::Animation;

Flt Clamp(Flt v, Flt lo, Flt hi) { return std::min(std::max(v, lo), hi); }

// Null for a missing skeleton, an invalid id or an animation the skeleton lacks, so a binding in
// the set may be null.
SkelAnim *Find(const AnimatedSkeleton &skeleton, const UID &id) {
  return skeleton.skeleton && id.valid() ? skeleton.findSkelAnim(id) : nullptr;
}

SkelAnim *FindParam(const AnimatedSkeleton &skeleton, const Object *asset, const Char *name) {
  const ObjParam *p = asset ? asset->findParam(name) : nullptr;
  return p ? Find(skeleton, p->asID()) : nullptr;
}

// The first of the names the skeleton has; -1 for none.
Int Bone(const AnimatedSkeleton &skeleton, const Char8 *a, const Char8 *b, const Char8 *c) {
  for (const Char8 *name : {a, b, c}) {
    Int i = skeleton.findBone(name);
    if (i >= 0) return i;
  }
  return -1;
}

// Toward the target at once while standing, else by the rate.
void Snap(Flt &v, Bool target, Bool stationary, Flt rate) { StepToward01(v, target, stationary, rate); }

// A length of 0 for a missing binding or an unset duration function sends an overlay straight to
// its fading branch in blendAnimations.
Flt Duration(const SkelAnim *binding) { return binding && SkelAnimDuration ? SkelAnimDuration(*binding) : 0.0f; }
}  // namespace

// The bone indices hold for this skeleton's bone order only, so another skeleton needs a new
// binding. A bone that is not found is stored as -1, which is why the pose code tests an index
// before using it. The custom animations are dropped here as well.
void bindAnimations(ChrAnimSet &set, const AnimatedSkeleton &skeleton, const Object *asset, Bool male) {
  set.idle = Find(skeleton, Anim::character_idle);
  set.crouchIdle = Find(skeleton, Anim::character_crouchIdle);
  set.slotIdle = Find(skeleton, Anim::character_slotIdle);
  set.turnLeft = FindParam(skeleton, asset, u"anim turn left");
  set.turnRight = FindParam(skeleton, asset, u"anim turn right");
  set.walk = Find(skeleton, male ? Anim::character_walkMale : Anim::character_walkFemale);
  set.run = Find(skeleton, Anim::character_run);
  set.crouchWalk = Find(skeleton, Anim::character_crouchWalk);
  set.crouchLeft = FindParam(skeleton, asset, u"anim crouch left");
  set.crouchRight = FindParam(skeleton, asset, u"anim crouch right");
  set.carryWalk = Find(skeleton, Anim::character_carryWalk);
  set.carryIdle = Find(skeleton, Anim::character_carryIdle);
  set.carryPersonWalk = Find(skeleton, Anim::character_carryPersonWalk);
  set.carryPersonIdle = Find(skeleton, Anim::character_carryPersonIdle);
  set.custom = set.previousCustom = nullptr;
  set.spare = Find(skeleton, Anim::character_spare);

  set.head = Bone(skeleton, "Bip01_Head", "Bip01 Head", "Head");
  set.neck = Bone(skeleton, "Bip01_Neck", "Bip01 Neck", "Neck");
  set.pelvis = Bone(skeleton, "Bip01_Pelvis", "Bip01 Pelvis", "Body");
  set.spine = Bone(skeleton, "Bip01_Spine1", "Bip01 Spine1", "BodyU");
  set.rightUpperArm = Bone(skeleton, "Bip01_R_UpperArm", "Bip01 R UpperArm", "ArmRU");
  set.leftUpperArm = Bone(skeleton, "Bip01_L_UpperArm", "Bip01 L UpperArm", "ArmLU");
  set.rightForearm = Bone(skeleton, "Bip01_R_ForeArm", "Bip01 R ForeArm", "ArmRD");
  set.leftForearm = Bone(skeleton, "Bip01_L_ForeArm", "Bip01 L ForeArm", "ArmLD");
  set.leftThigh = Bone(skeleton, "Bip01_L_Thigh", "Bip01 L Thigh", "LegLU");
  set.rightThigh = Bone(skeleton, "Bip01_R_Thigh", "Bip01 R Thigh", "LegRU");
  set.leftCalf = Bone(skeleton, "Bip01_L_Calf", "Bip01 L Calf", "LegLD");
  set.rightCalf = Bone(skeleton, "Bip01_R_Calf", "Bip01 R Calf", "LegRD");
  set.leftHand = Bone(skeleton, "Bip01_L_Hand", "Bip01 L Hand", "HandL");
  set.rightHand = Bone(skeleton, "Bip01_R_Hand", "Bip01 R Hand", "HandR");
  set.leftToe = Bone(skeleton, "Bip01_L_Toe0", "foot_L", "FootL0");
  set.rightToe = Bone(skeleton, "Bip01_R_Toe0", "foot_R", "FootR0");
}

// A negative duration gives the new animation its full weight within this call; otherwise the
// weight starts at 0 and updateBlendWeights raises it while busy is set. When the skeleton cannot
// supply the animation, custom ends up null and the result is false.
Bool ChrBase::playAnimation(const UID &animation, Flt duration, Bool keepTime) {
  if (duration < 0) {
    blend.previousWeight = 0;
    blend.customWeight = 1;
    fighting = 1;
  } else {
    blend.customWeight = 0;
    fighting = 0;
  }
  // The weight previousWeight loses per second of game time: a duration of 0.5 gives a rate of 2,
  // which takes a full weight to 0 in half a second. Zero and negative durations get a rate so
  // high that one ordinary frame is enough.
  customAnimRate = duration > 0 ? 1 / duration : 999999.0f;
  if (animSet.custom) {
    const UID playing = skeleton.skeleton ? skeleton.skeleton->skelAnims.idOf(animSet.custom) : UID();
    animSet.previousCustom = Find(skeleton, playing);
    blend.previousWeight = blend.customWeight;
    // The outgoing animation holds the time it had reached while it fades, because
    // updateBlendWeights advances customAnimTime alone.
    previousAnimTime = customAnimTime;
  }
  // With keepTime the new animation goes on from the time the old one had reached.
  if (!keepTime) customAnimTime = 0;
  animSet.custom = skeleton.getSkelAnim(animation);
  return animSet.custom != nullptr;
}

// A running overlay is replaced at once, without its fade. An id the skeleton lacks leaves the
// animation null, and blendAnimations then skips the overlay.
void ChrBase::startOverlay(const UID &animation) {
  overlay = ChrOverlay();
  overlay.animation = Find(skeleton, animation);
}

// The order of the tests sets the precedence: a hurt level above 2 outranks drunkenness, which
// outranks the lighter injuries. Hurt level 2 with drunk level 2 gives the drunk walk, hurt level
// 3 with the same drink the injury walk at 0.8 of the speed. A runner keeps the animations bound
// earlier and has the speed factor set to 1.
void ChrBase::chooseWalkAnimation() {
  if (running) {
    setSpeedFactor(u"hurt", 1, true);
    return;
  }
  ChrAnimSet &a = animSet;
  a.slotIdle = Find(skeleton, Anim::character_slotIdleAgain);
  if (hurtLevel > 3) {
    a.idle = Find(skeleton, Anim::character_hurtIdle);
    a.walk = Find(skeleton, Anim::character_heavyInjuryWalk);
    a.run = Find(skeleton, Anim::character_injuredRun);
    setSpeedFactor(u"hurt", 0.7f, true);
  } else if (hurtLevel > 2) {
    a.idle = Find(skeleton, Anim::character_hurtIdle);
    a.walk = Find(skeleton, Anim::character_injuryWalk);
    a.run = Find(skeleton, Anim::character_injuredRun);
    setSpeedFactor(u"hurt", 0.8f, true);
  } else if (drunkLevel > 1) {
    a.idle = Find(skeleton, Anim::character_drunkIdle);
    a.walk = Find(skeleton, Anim::character_drunkWalk);
  } else if (hurtLevel > 1) {
    a.idle = Find(skeleton, Anim::character_lightInjuryIdle);
    a.walk = Find(skeleton, Anim::character_lightInjuryWalk);
    setSpeedFactor(u"hurt", 0.9f, true);
  } else if (hurtLevel > 0) {
    a.idle = Find(skeleton, Anim::character_lightInjuryIdle);
    a.walk = Find(skeleton, Anim::character_limpWalk);
    setSpeedFactor(u"hurt", 0.5f, true);
  } else {
    a.idle = Find(skeleton, Anim::character_idle);
    a.walk = Find(skeleton, male ? Anim::character_walkMale : Anim::character_walkFemale);
    setSpeedFactor(u"hurt", 1, true);
  }
}

// Moves the weights one frame toward what the inputs ask for. It has to run before blendAnimations
// and currentBend, which only read them.
void ChrBase::updateBlendWeights() {
  ChrBlend &b = blend;
  const Flt dt = gameClock.frameTime, real = Flt(Time.step());
  // Read before moveWeight is stepped below, so it is still true on the first frame of a move. The
  // run, backward and strafe weights can then jump to their targets while the walk has no weight
  // yet, and no stale direction shows.
  const Bool stationary = b.moveWeight == 0;
  const Bool flying = controller.flying;
  const Flt step = dt * b.animSpeed * pace_;
  customAnimTime += step;

  // Far bodies leave out toes, hands and the head's children.
  if (skeleton.skeleton) {
    // Squared distance to the camera: 196 stands for 14 units for toes and hands, 16 for 4 units
    // for the head's children.
    const Flt d2 = Flt(Dist2(VecD(skeleton.root.matrix.pos), ActiveView.camPos));
    for (Int toe : {animSet.leftToe, animSet.rightToe})
      if (toe >= 0) skeleton.setDisabled(toe, d2 > 196);
    for (Int hand : {animSet.leftHand, animSet.rightHand})
      if (hand >= 0) skeleton.setDisableChildren(hand, d2 > 196);
    if (animSet.head >= 0) skeleton.setDisableChildren(animSet.head, d2 >= 16);
  }

  StepToward01(b.turnLeftWeight, turnDir == 1 && !flying, 15 * dt, 4 * dt);
  StepToward01(b.turnRightWeight, turnDir == -1 && !flying, 15 * dt, 4 * dt);
  // The phase grows with the speed of the turn and returns to 0 once the weight has died away, so
  // the next turn begins at its start.
  b.turnLeftPhase = b.turnLeftWeight != 0 ? b.turnLeftPhase + dt * Abs(yawRate) : 0;
  b.turnRightPhase = b.turnRightWeight != 0 ? b.turnRightPhase + dt * Abs(yawRate) : 0;
  Snap(b.runWeight, running, stationary, 6 * dt);
  // Without forward or backward input the weight keeps its value, so a body that stops while
  // backing up fades out still backing up. The strafe side below is held in the same way.
  if (forwardDir != 0) Snap(b.backwardWeight, forwardDir == -1, stationary, 4 * dt);
  // The product tells the diagonals apart: forward with strafe 1 gives 1, backward with strafe 1
  // gives -1, and a straight move gives 0.
  StepTowardSign(b.diagonalTwist, flying ? 0 : forwardDir * strafeDir, 6 * dt, 6 * dt);
  if (strafeDir != 0) Snap(b.strafeSide, strafeDir == 1, stationary, 6 * dt);
  if (strafeDir != 0 || forwardDir != 0) Snap(b.strafeWeight, forwardDir == 0 && strafeDir != 0, stationary, 6 * dt);
  StepToward01(b.crouchWeight, sneaking || controller.crouched, 2 * dt, 1.5f * dt);
  StepToward01(b.moveWeight, (strafeDir != 0 || forwardDir != 0) && !flying, 6 * dt);
  StepToward01(b.customWeight, busy != 0, 2 * dt, 4 * dt);
  b.previousWeight = Sat(b.previousWeight - dt * customAnimRate);
  StepToward01(b.slotIdleWeight, slot != nullptr, dt, 2 * dt);

  // The lean grows with the gait: at full move weight and a yaw rate of 1 or more it is 0.035 for
  // a walk and 0.12 for a run. It is 0 for a standing or flying body.
  const Flt lean = flying ? 0 : Clamp(yawRate, -1, 1) * b.moveWeight * (b.runWeight * 0.085f + 0.035f);
  if (b.turnLean != lean) ApproachExp(b.turnLean, lean, 0.000001f, real);
  const Flt fly = flying ? 1.0f : 0.0f;
  if (b.flyWeight != fly) ApproachExp(b.flyWeight, fly, 0.001f, real);

  // Below this remnant of flight the flight angles no longer matter, and clearing them lets the
  // next flight start level.
  if (b.flyWeight <= 1.0f / 128) {
    b.flightRoll = b.flightPitch = b.glideRoll = b.glideYaw = b.glideWeight = 0;
  } else {
    const Bool gliding = forwardDir == 1 && running;
    const Flt strafe = moveInput.x, vertical = moveInput.y, forward = moveInput.z;
    ApproachExp(b.flightRoll, gliding ? 0 : strafe * -0.3f, 0.02f, real);
    // The glide's pitch falls as the body climbs: about 0.15 with vertical input 1, and at most
    // about 0.44 going down, since the input is cut off at -0.5.
    ApproachExp(b.flightPitch, gliding ? 0.34269908f - Max(vertical, -0.5f) * Pi / 16 : forward * 0.075f, 0.02f, real);
    ApproachExp(b.glideRoll, gliding ? strafe * Pi / 4 : 0, 0.02f, real);
    ApproachExp(b.glideWeight, gliding ? 1.0f : 0.0f, 0.02f, real);
    ApproachExp(b.glideYaw, gliding ? Flt(turnDir) * Pi / 6 : 0, 0.05f, real);
  }
  // The phase starts from 0 with every new move, as stationary still describes the frame before.
  b.walkPhase = stationary ? 0 : b.walkPhase + step;
}

void ChrBase::blendAnimations() {
  const ChrBlend &bl = blend;
  const Flt a = bl.moveWeight, b = bl.crouchWeight, h = bl.runWeight, m = bl.backwardWeight, g = bl.strafeSide,
            l = bl.strafeWeight, f = bl.customWeight, c = bl.previousWeight, q = bl.slotIdleWeight;
  // Shares of the gaits: e stands, t walks crouched, o strafes crouched, v walks and w runs. With
  // moveWeight 0.5, runWeight 0.25 and no crouch or strafe, e is 0.5, v 0.375 and w 0.125.
  const Flt e = (1 - b) * (1 - a), t = a * b * (1 - l), o = a * b * l, v = a * (1 - b) * (1 - l) * (1 - h),
            w = a * (1 - b) * (1 - l) * h;
  const ChrAnimSet &s = animSet;

  // The footstep of the strongest walk.
  if (controller.onGround && a > 0.25f) {
    // The two arrays run in parallel, so a gait added to one needs its weight at the same place in
    // the other.
    const SkelAnim *walks[] = {s.crouchWalk, s.walk, s.run, s.crouchLeft, s.crouchRight};
    const Flt weights[] = {t, v, w, (1 - g) * o, g * o};
    Int best = 0;
    for (Int i = 1; i < 5; ++i)
      if (weights[i] > weights[best]) best = i;
    const SkelAnim *walk = walks[best];
    const Flt step = gameClock.frameTime * bl.animSpeed;
    // The strongest gait must itself pass a quarter: at moveWeight 0.4, split evenly between walk
    // and run, each has 0.2 and no footstep sounds.
    if (weights[best] > 0.25f && walk && walk->animation &&
        walk->animation->eventOccurs("step", bl.walkPhase - step, step))
      playVoice();
  }

  // Idles run on application time, not on the walk's phase. An idleOffset of 0.3 puts a character
  // 3 seconds ahead, so that a group does not move in unison.
  const Flt K = 10 * bl.idleOffset + Flt(Time.appTime()), phase = bl.walkPhase;
  // The plain idle gives way to the slot's idle: standing with slotIdleWeight 0.3 and no custom
  // animation, it keeps 0.7.
  const Flt idle = (1 - f) * e * (1 - c) - (1 - f) * q;
  AnimatedSkeleton &k = skeleton;
  // The crouch measurement in updatePoseAt may have left its own animations on the skeleton, so
  // the blend has to start from a cleared one.
  k.clear();
  k.animate(s.idle, K, idle, false);
  k.animate(s.crouchIdle, K, b * (1 - a), false);
  if (isCarrying()) {
    k.animate(s.carryIdle, K, idle, false);
    k.animate(s.carryWalk, 1.3f * phase, (1 - m) * v, false);
    // The negated phase plays the same walk in reverse for a body backing up, here and in the
    // branches below.
    k.animate(s.carryWalk, -phase, m * v, false);
    k.animate(s.carryWalk, 1.3f * phase, (1 - m) * w, false);
    k.animate(s.carryWalk, -phase, m * w, false);
  } else if (isCarryingPerson()) {
    k.animate(s.carryPersonIdle, K, idle, false);
    k.animate(s.carryPersonWalk, phase, (1 - m) * v, false);
    k.animate(s.carryPersonWalk, -phase, m * v, false);
  } else {
    k.animate(s.walk, phase, (1 - m) * v, false);
    k.animate(s.walk, -phase, m * v, false);
    k.animate(s.run, phase, (1 - m) * w, false);
    k.animate(s.run, -phase, m * w, false);
  }
  k.animate(s.crouchWalk, phase, (1 - m) * t, false);
  k.animate(s.crouchWalk, -phase, m * t, false);
  k.animate(s.slotIdle, K, (1 - f) * q, false);
  k.animate(s.custom, customAnimTime, f * (1 - c), fighting != 0);
  k.animate(s.previousCustom, previousAnimTime, c, false);

  // The overlay fades in, plays once at real time, then fades out and goes.
  if (overlay.animation) {
    const Flt dt = Flt(Time.step()), length = Duration(overlay.animation);
    if (overlay.time < length) {
      // The weight gains 1 per second and the overlay's time stands still until it is full, so the
      // first pose is held for the second of the fade.
      overlay.weight = Min(1.0f, overlay.weight + dt);
      if (overlay.weight >= 1) {
        overlay.previousTime = overlay.time;
        overlay.lastStep = dt;
        overlay.time += dt;
      }
    } else {
      overlay.weight -= dt;
      if (overlay.weight <= 0) overlay = ChrOverlay();
    }
    // Tested again because the end of the fade above resets the overlay and with it the animation.
    if (overlay.animation) {
      const Flt ow = overlay.weight;
      // Smooths the linear fade at both ends: a weight of 0.25 comes out as about 0.16, and 0.5
      // stays 0.5.
      k.animate(overlay.animation, overlay.time, (3 - 2 * ow) * ow * ow, true);
    }
  }
}

// The pose ----------------------------------------------------------------------------------------

ChrBase::Bend ChrBase::currentBend() const {
  const ChrBlend &b = blend;
  // The sign of the pelvis bone's vertical direction in the skeleton's definition, so that
  // skeletons built with it pointing up or down bend the same way. Without a usable pelvis it
  // stays 1.
  Flt s = 1;
  const Skeleton *skel = skeleton.skeleton;
  if (skel && animSet.pelvis >= 0 && animSet.pelvis < skel->bones.count())
    s = Flt(Sign(skel->bones[animSet.pelvis].dir.y));
  Bend r;
  r.s = s;
  r.f1 = (1 - b.flyWeight * b.glideWeight) * s * pitch;
  // The part of the pitch each bone takes. On the ground f1 is divided by 4, so 0.8 gives 0.2 and
  // the remainder f1 - 4 * g1 in poseRoot is 0. In full flight it is divided by 5 and the root
  // takes the last fifth.
  r.g1 = r.f1 / (b.flyWeight + 4);
  r.h1 = b.diagonalTwist * -Pi / 16;
  return r;
}

namespace {
// A vector of length 0 has no direction and would make a useless rotation axis, so the fallback
// stands in for it.
Vec UnitOr(Vec v, const Vec &fallback) {
  return v.normalize() > 0 ? v : fallback;
}

void Turn(AnimSkelBone &bone, const Vec &axis, Flt angle, Bool aboutZ, Flt second) {
  if (angle == 0 && second == 0) return;
  Matrix3 r;
  r.setRotate(axis, angle);
  if (aboutZ) r.rotateZ(second);
  else r.rotateY(second);
  bone.orient.mul(r, true);
}
}  // namespace

// The turns are added to the orientations the bones already have, so the animations must have been
// blended before this is called.
void ChrBase::bendBones(Bool headToo, const Bend &bend) {
  if (!skeleton.skeleton) return;
  // Upright and without a twist nothing bends.
  if (bend.g1 == 0 && bend.h1 == 0 && !headToo) return;
  const Int bones = skeleton.bones.count();
  auto has = [bones](Int i) { return i >= 0 && i < bones; };
  if (has(animSet.pelvis)) {
    Vec side = skeleton.root.orient.cross();
    side.z = -side.z;
    Turn(skeleton.bones[animSet.pelvis], UnitOr(side, Vec(1, 0, 0)), -bend.s * bend.g1, false, bend.h1);
  }
  // The axis for the spine, neck and head comes from the head bone's definition, so a skeleton
  // without a head leaves the spine unbent too.
  if (has(animSet.head) && has(animSet.spine)) {
    const SkelBone &head = skeleton.skeleton->bones[animSet.head];
    const Vec side = UnitOr(Cross(head.dir, head.perp), Vec(1, 0, 0));
    Turn(skeleton.bones[animSet.spine], side, bend.g1, true, bend.h1);
    if (headToo) {
      const Flt angle = bend.g1 + blend.flyWeight * blend.flightPitch * 0.5f * bend.s;
      if (has(animSet.neck)) Turn(skeleton.bones[animSet.neck], side, angle, true, bend.h1);
      Turn(skeleton.bones[animSet.head], side, angle, true, bend.h1);
      skeleton.bones[animSet.head].rot.z -= blend.glideRoll * blend.flyWeight;
    }
  }
}

Matrix ChrBase::poseRoot(const Vec &capsulePos, const Vec &footOffset, const Bend &bend) const {
  const ChrBlend &b = blend;
  Matrix3 o(1);
  o.rotateY(b.glideYaw * b.flyWeight + b.diagonalTwist * Pi / 4);
  // The turn lean is a roll while moving forward and passes over to the pitch in the next line as
  // strafeWeight rises, with its sign taken from the strafe side.
  o.rotateZ((b.flightRoll - b.glideRoll) * b.flyWeight + (1 - b.strafeWeight) * b.turnLean);
  o.rotateX((b.flightPitch - b.glideWeight * pitch) * b.flyWeight + (2 * b.strafeSide - 1) * b.turnLean * b.strafeWeight -
            (bend.f1 - 4 * bend.g1) * bend.s);
  // The yaw comes last, so the leans and pitches before it act in the body's own frame whichever
  // way it faces.
  o.rotateY(-yaw);
  const Vec offset = controller.shapeOffset;
  // Turns the body about the shape's offset, not the actor's origin: before scaling, the point at
  // the offset lands on capsulePos + offset for any rotation, so the model stays within its
  // capsule while it leans.
  const Vec at = capsulePos + (offset - offset * o) + footOffset * o;
  Matrix root(o, at);
  root.Matrix3::scale(skeleton.scale);
  return root;
}

void ChrBase::updatePose() { updatePoseAt(controller.actor.pos()); }

void ChrBase::updatePoseAt(const Vec &capsulePos) {
  updateBlendWeights();
  const ChrBlend &b = blend;
  Vec foot;
  // The measurement needs two extra passes over the skeleton, so it is left out for a body almost
  // fully in flight or hardly crouched.
  if (b.flyWeight < 0.9921875f && animSet.leftToe >= 0 && animSet.leftToe < skeleton.bones.count() &&
      b.crouchWeight > 1.0f / 128) {
    // The crouch keeps the left toe where standing puts it.
    const Flt K = 10 * b.idleOffset + Flt(Time.appTime());
    // The local matrix has neither rotation nor position, so the toe's shift is measured in the
    // body's frame; poseRoot turns it into the world.
    Matrix local(1.0f);
    local.Matrix3::scale(skeleton.scale);
    skeleton.clear();
    skeleton.animate(animSet.idle, K, 1, false);
    skeleton.updateMatrix(local, animSet.leftToe);
    const Vec standing = skeleton.bones[animSet.leftToe].matrix.pos;
    skeleton.animate(animSet.crouchIdle, K, b.crouchWeight, true);
    skeleton.updateMatrix(local, animSet.leftToe);
    foot = standing - skeleton.bones[animSet.leftToe].matrix.pos;
    // Only the sideways slide is corrected; keeping the height would lift the body back out of its
    // crouch.
    foot.y = 0;
  }
  blendAnimations();
  // Neither the blend nor the bending changes what the bend is made from.
  const Bend bent = currentBend();
  bendBones(false, bent);
  const Matrix root = poseRoot(capsulePos, foot, bent);

  // Legs dangle while flying, away from the way the body moves.
  if (b.flyWeight > 1.0f / 128 && controller.actor.is()) {
    Vec vel = controller.actor.vel();
    // A fixed fall speed replaces the real one, so only horizontal motion swings the legs. At 6
    // units per second sideways the angle is 45 degrees, and F comes to about 0.15 in full flight
    // without a glide.
    vel.y = -6;
    const Vec down(0, -1, 0);
    const Flt F = std::log(1 + 0.2f * AngleBetween(vel, down)) * (1 - b.glideWeight) * b.flyWeight;
    if (F > 1.0f / 128) {
      Vec axis = Cross(down, vel);
      if (axis.normalize() > 0) {
        Matrix3 inverse;
        // The axis is found in world space but the bones turn in the body's frame. The root also
        // carries the skeleton's scale, which changes the axis's length, so it is normalized again
        // below.
        static_cast<const Matrix3 &>(root).inverse(inverse);
        axis = axis * inverse;
        axis.normalize();
        axis *= Min(F, 0.4f);
        const Int bones = skeleton.bones.count();
        for (Int thigh : {animSet.leftThigh, animSet.rightThigh})
          if (thigh >= 0 && thigh < bones) skeleton.bones[thigh].rot += axis;
        // The calves follow for a positive x only, so the knees bend in one direction while the
        // thighs swing in both.
        if (axis.x > 1.0f / 128)
          for (Int calf : {animSet.leftCalf, animSet.rightCalf})
            if (calf >= 0 && calf < bones) skeleton.bones[calf].rot.x += axis.x;
      }
    }
  }
  updateSkeleton(root);
}

// Neither advances the weights nor blends the animations, so it builds on what the last updatePose
// left on the bones. Unlike that call it bends the neck and head too.
void ChrBase::applyPose() {
  const Bend bent = currentBend();
  bendBones(true, bent);
  updateSkeleton(poseRoot(controller.actor.pos(), Vec(), bent));
}
