#pragma once
// The body every character stands on: a world object that the player can select, with its
// physics capsule, its animated skeleton and meshes, its steering along a path, its speed from
// named factors, its procedural animation blend and pose, and the body part of a character's
// save record. Guests, workers and animals derive from it.
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/math/animated_skeleton.h"
#include "engine/math/mesh_link.h"
#include "engine/math/random.h"
#include "engine/physics/controller.h"
#include "engine/world/game_obj.h"
#include "engine/world/object.h"
#include "game/base/flt32.h"
#include "game/base/tul_object.h"

namespace Ko {
struct SkelAnim;
}
class SlotSeat;

// The animations a body has bound and the bones its pose bends; bones are -1 when the skeleton
// lacks them.
struct ChrAnimSet {
  Ko::SkelAnim *idle = nullptr, *crouchIdle = nullptr, *slotIdle = nullptr;
  Ko::SkelAnim *turnLeft = nullptr, *turnRight = nullptr;
  Ko::SkelAnim *walk = nullptr, *run = nullptr, *crouchWalk = nullptr;
  Ko::SkelAnim *crouchLeft = nullptr, *crouchRight = nullptr;
  Ko::SkelAnim *carryWalk = nullptr, *carryIdle = nullptr, *carryPersonWalk = nullptr, *carryPersonIdle = nullptr;
  Ko::SkelAnim *custom = nullptr, *previousCustom = nullptr;
  Ko::SkelAnim *spare = nullptr;
  Ko::Int head = 0, neck = 0, pelvis = 0, spine = 0;
  Ko::Int rightUpperArm = 0, leftUpperArm = 0, rightForearm = 0, leftForearm = 0;
  Ko::Int leftThigh = 0, rightThigh = 0, leftCalf = 0, rightCalf = 0;
  Ko::Int leftHand = 0, rightHand = 0, leftToe = 0, rightToe = 0;
};

// The weights and phases of the locomotion blend; the body record stores them as they lie.
struct ChrBlend {
  Ko::Flt turnLeftWeight = 0, turnLeftPhase = 0;
  Ko::Flt turnRightWeight = 0, turnRightPhase = 0;
  Ko::Flt spare = 0;
  Ko::Flt customWeight = 0, previousWeight = 0;
  Ko::Flt slotIdleWeight = 0;
  Ko::Flt crouchWeight = 0, moveWeight = 0, runWeight = 0, backwardWeight = 0;
  Ko::Flt strafeSide = 0, strafeWeight = 0;
  Ko::Flt diagonalTwist = 0, turnLean = 0;
  Ko::Flt walkPhase = 0;
  Ko::Flt animSpeed = 1;
  Ko::Flt idleOffset = 0;
  Ko::Flt flyWeight = 0;
  Ko::Flt flightRoll = 0, flightPitch = 0, glideRoll = 0, glideYaw = 0, glideWeight = 0;
};
static_assert(sizeof(ChrBlend) == 100);

// A one-shot animation laid over the blend: it fades in, plays once and fades out.
struct ChrOverlay {
  Ko::Flt time = 0, weight = 0;
  Ko::SkelAnim *animation = nullptr;
  Ko::Flt previousTime = 0, lastStep = 0;
};

// Movement states.
enum CHR_MOVE_STATE : Ko::Int {
  MOVE_IDLE = 0,
  MOVE_FOLLOWING = 1,
  MOVE_TURNING = 3,
};

// Fills the set from the skeleton: the fixed animations, the four the object asset names (when
// there is one), the walk of the body's sex and the bones by their names.
void bindAnimations(ChrAnimSet &set, const Ko::AnimatedSkeleton &skeleton, const Ko::Object *objectAsset, Ko::Bool male);

class ChrBase : public Ko::Game::Obj, public TulObject {
 public:
  using Ko::Game::Obj::pos;
  using TulObject::pos;
  // The selectable id; the engine part's own is Obj::id.
  using TulObject::id;

  ChrBase();
  ~ChrBase();

  // From the object asset: the capsule, the skeleton and its animations, a fresh id and the
  // heading of the asset's matrix. An asset without a mesh, or whose physical body is anything
  // but one capsule, ends the program.
  void create(const Ko::Object &object) override;
  // Skeleton and capsule move by the difference; the orientation of a matrix is not taken.
  void pos(const Ko::Vec &p) override;
  // Bodies made or put somewhere so far (not walked): a record of where bodies stand is stale
  // once it changes.
  static Ko::UInt placements;
  Ko::Vec pos() override;
  void matrix(const Ko::Matrix &m) override;
  Ko::Matrix matrix() override;
  // The capsule's actor points at the body again.
  void memoryAddressChanged() override;
  // Steering, pose, then the capsule's move; always true.
  Ko::Bool update() override;
  // The body's meshes queued for the frame's solid lists while it is in view; it asks the
  // renderer for no stage of its own.
  Ko::UInt drawPrepare() override;
  void drawShadow() override;
  // The outline of the meshes while the highlight lasts.
  void drawOutline() override;
  void deactivate() override;
  // The body record; see the loader for what a damaged one does.
  Ko::Bool save(Ko::File &f) override;
  // False, logged, when the capsule's or the skeleton's record fails. An asset or mesh its cache
  // cannot give is logged and left out.
  Ko::Bool load(Ko::File &f) override;

  // Units per second at the clock's speed; refreshes the state factors first.
  virtual Ko::Flt moveSpeed();
  virtual Ko::Bool isCarrying() const { return false; }
  virtual Ko::Bool isCarryingPerson() const { return false; }
  // A footstep of the walk animations.
  virtual void playVoice() {}
  // The bone matrices from the root matrix.
  virtual void updateSkeleton(const Ko::Matrix &root);
  virtual void updateSkeleton2(const Ko::Matrix &root) { updateSkeleton(root); }
  // The locomotion blend, the custom animation and the overlay into the skeleton.
  virtual void blendAnimations();

  // A path to the point; false, the body stopped, when there is none.
  Ko::Bool moveTo(const Ko::Vec &point);
  void turnTo(const Ko::Vec &point, Ko::Flt toleranceDegrees);
  void stopMove();
  void stop() { stopMove(); }
  // A body fallen below -10 is put back at height 1 where it is, at rest: under the ground it
  // would fall for ever.
  void catchFall();
  // Created or changed; movementOnly: the factor leaves the pace of actions alone.
  void setSpeedFactor(const Ko::String &name, Ko::Flt value, Ko::Bool movementOnly);
  void recomputeSpeed();
  // The factor map was filled anew (a load): the state factors are looked up again.
  void speedFactorsReplaced() { factorCount_ = -1; }
  // The product of the factors (only those that also pace actions), at least 0.3.
  Ko::Flt speedProduct(Ko::Bool onlyFlagged) const;
  // The path and turn logic of the frame.
  void steer();
  // steer, then updatePose, with the capsule's position read once.
  void steerAndPose();
  // Turns the yaw rate toward the horizontal direction; whether the body faces it, now or, with
  // afterTurn, once the frame's turn is done.
  Ko::Bool turnTowards(const Ko::Vec &direction, Ko::Bool afterTurn = false);
  // What the capsule is asked to move by in this frame: the inputs along the heading, at the
  // move speed.
  Ko::Vec movementVelocity();
  // The velocity of the frame's step along the path: a step that would reach the waypoint goes
  // on past it along the path with the rest of its length, ending on the path, and the
  // waypoints it passes are done. Other velocities are kept.
  Ko::Vec alongPath(const Ko::Vec &velocity);

  // A custom animation over the blend; duration below 0 loops it. A skeleton without it ends
  // the program.
  Ko::Bool playAnimation(const Ko::UID &animation, Ko::Flt duration, Ko::Bool keepTime);
  // Idle, walk, run and the slot idle again by injury and drunkenness.
  void chooseWalkAnimation();
  void updateBlendWeights();
  void updatePose();
  // The bending and the root of the pose on the skeleton as it is, without weights or blend.
  void applyPose();
  // The one-shot overlay of that animation (none when the skeleton lacks it).
  void startOverlay(const Ko::UID &animation);

  Ko::Byte busy = 0;
  Ko::Byte fighting = 0;
  Ko::Flt customAnimTime = 0;
  Ko::Flt previousAnimTime = 0;
  Ko::Flt customAnimRate = 1;
  Ko::Byte male = 1;
  SlotSeat *slot = nullptr;
  Ko::Flt drunkLevel = 0;
  Ko::Flt hurtLevel = 0;
  Ko::Byte running = 0;
  Ko::Byte frozen = 0;
  Ko::Byte sneaking = 0;
  Ko::Byte updateSuspended = 0;
  Ko::Flt fade = 1;
  Ko::Byte fadingOut = 0;
  Ko::Int moveState = MOVE_IDLE;
  Ko::Byte runOnPath = 0;
  Ko::Flt speed = 1.4f;
  Ko::Flt baseSpeed = 1.4f;
  Ko::Flt turnSpeed = 3.5f;
  Ko::Flt bodyParam = 25;
  Ko::Flt yaw = 0;
  Ko::Flt pitch = 0;
  Ko::Byte runningOnPath = 0;
  Ko::Int steerMark = 0;  // cleared every steering frame
  Ko::Int strafeDir = 0, verticalDir = 0, forwardDir = 0;
  Ko::Int turnDir = 0;
  Ko::Int pitchDir = 0;
  Ko::Byte spareFlag1 = 1, spareFlag2 = 1;
  Ko::Map<Ko::String, Flt32> speedFactors;
  Ko::CacheRef<Ko::Object> objectAsset;
  Ko::Controller controller;
  Ko::AnimatedSkeleton skeleton;
  Ko::LinkedRef mesh{Ko::MeshAssetServices.meshes};
  Ko::Int meshVariation = 0;
  Ko::LinkedRef clothesMesh{Ko::MeshAssetServices.meshes};
  Ko::Int clothesVariation = 0;
  Ko::Byte undressed = 0;
  Ko::LinkedRef thirdMesh{Ko::MeshAssetServices.meshes};
  Ko::Int thirdVariation = 0;
  Ko::Int bodyVariant = 1;
  Ko::Vec moveInput;  // strafe, vertical, forward
  // The body's own draws: the world tick lets it stand in for the game's generator while the
  // body updates, so that what one character draws does not depend on how the others' draws
  // fall into the same frame. Not saved: a loaded body starts a sequence afresh.
  Ko::RandomGenerator random;
  // How far the waypoint steered to this frame lies, and from where; below 0 when none.
  Ko::Flt waypointLeft = -1;
  Ko::Vec steeredFrom;
  Ko::Flt yawRate = 0, pitchRate = 0;
  Ko::Vec turnTarget;
  Ko::Flt facingTolerance = 0.1f;
  Ko::Vec moveTarget;
  Ko::Memc<Ko::Vec> path;  // the next waypoint is the last
  ChrBlend blend;
  ChrOverlay overlay;
  ChrAnimSet animSet;

 protected:
  // Whether the skeleton's bounding ball lies in the view.
  Ko::Bool visible() const;
  // The meshes of a body in view queued with its skeleton.
  virtual void drawBody();
  // The pitch's bend as the frame's pose uses it: the pelvis's sign, the body's and the spine's
  // share of the pitch, and the diagonal twist.
  struct Bend {
    Ko::Flt s, f1, g1, h1;
  };
  Bend currentBend() const;
  // The root matrix of the pose from its angles, about the capsule's position, with the
  // foot-planting offset.
  Ko::Matrix poseRoot(const Ko::Vec &capsulePos, const Ko::Vec &footOffset, const Bend &bend) const;
  // The pelvis and spine bent for the pitch and the diagonal twist.
  void bendBones(Ko::Bool headToo, const Bend &bend);

 private:
  // The path to moveTarget searched again, next waypoint last; false when none.
  Ko::Bool searchPath();
  // steer and updatePose about the capsule's position.
  void steerFrom(const Ko::Vec &capsulePos);
  void updatePoseAt(const Ko::Vec &capsulePos);
  // The five factors of the body's state.
  void refreshStateFactors();

  // Their records once made (the map keeps its values in place and nothing takes a factor out
  // but emptying the map), the map's size then and the state they were written for.
  Flt32 *stateFactors_[5] = {};
  Ko::Int factorCount_ = -1;
  Ko::Int factorState_ = -1;
  Ko::Flt factorBase_ = -1;  // the base speed the speed was last worked out from
  Ko::Flt pace_ = 1;         // speedProduct(true) as it was then
};
