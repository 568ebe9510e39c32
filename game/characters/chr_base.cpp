#include "game/characters/chr_base.h"

#include <algorithm>
#include <cmath>

#include "engine/core/exit.h"
#include "engine/core/timer.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_draw.h"
#include "engine/graphics/renderer/frustum.h"
#include "engine/io/file.h"
#include "engine/math/scalar.h"
#include "engine/physics/phys_body.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/base/path_manager.h"
#include "game/base/game_log.h"

using namespace Ko;

namespace {
const Char LoadError[] = u"Loading Obj error";

Flt Clamp(Flt v, Flt lo, Flt hi) { return std::min(std::max(v, lo), hi); }

// The drawn mesh, when the meshes are the engine's own.
Mesh *DrawnMesh(const LinkedRef &ref) {
  return ref.is() && MeshAssetServices.meshes == &Meshes ? static_cast<Mesh *>(ref.get()) : nullptr;
}
}  // namespace

ChrBase::ChrBase() {
  blend.idleOffset = Random.unitFloat();
  // A sequence of its own, from the game's generator.
  UID seed(ULong(Random.next()) << 32 | Random.next(), ULong(Random.next()) << 32 | Random.next());
  random.seed(seed);
}

ChrBase::~ChrBase() = default;

UInt ChrBase::placements = 0;

void ChrBase::create(const Object &object) {
  const Matrix m = object.matrixFinal();
  const Flt s = object.scale();
  objectAsset = object.firstStored();

  if (!object.mesh.is()) Exit(u"Attempting to create a character without Mesh");
  if (mesh.get() != object.mesh.get()) mesh.set(object.mesh.get());
  meshVariation = object.meshVariationIndex();

  // The capsule from the mesh's box, unless the body gives one.
  Flt height = 0;
  Vec centre = m.pos;
  Box box;
  if (MeshAssetServices.box && MeshAssetServices.box(*static_cast<const Mesh *>(mesh.get()), box)) {
    height = (box.max.y - box.min.y) * 0.5f * 2 * s;
    centre = (box.min + box.max) * 0.5f * m;
  }
  Flt radius = Max(height * 0.05f, 0.175f);
  if (object.physBody.is() && PhysBodyServices.bodies == &PhysBodies) {
    const PhysBody &body = *static_cast<const PhysBody *>(object.physBody.get());
    if (body.parts.count() > 0) {
      const PhysPart &part = body.parts[0];
      if (body.parts.count() != 1 || part.type != PHYS_SHAPE || part.shape.kind != SHAPE_CAPSULE)
        Exit(u"Character Controller can be created only from PhysBody Capsule");
      radius = part.shape.capsule.r * s;
      height = part.shape.capsule.h * s;
      centre = part.shape.capsule.pos * m;
    }
  }
  // The actor's origin is the body's root, the capsule sits around its centre.
  ++placements;
  controller.create(radius, height, centre, &m.pos);
  controller.actor.obj(this).group(1).trigger(true);

  Matrix placed = m;
  placed.normalize();
  const Mesh *drawn = DrawnMesh(mesh);
  skeleton.create(drawn ? drawn->skeleton : nullptr, s, placed);
  bindAnimations(animSet, skeleton, objectAsset.get() ? objectAsset.get() : &object, male);

  setId(UID().makeNew());
  yaw = std::atan2(m.z.z, m.z.x) - PiHalf;
}

void ChrBase::pos(const Vec &p) {
  ++placements;
  const Vec d = p - pos();
  skeleton.move(d);
  controller.actor.pos(controller.actor.pos() + d);
}

Vec ChrBase::pos() { return skeleton.root.matrix.pos; }

void ChrBase::catchFall() {
  const Vec at = pos();
  if (at.y >= -10) return;
  pos(Vec(at.x, 1.0f, at.z));
  // The speed of the fall would carry the body through the ground again at once.
  controller.actor.vel(Vec());
}

void ChrBase::matrix(const Matrix &m) { pos(m.pos); }

Matrix ChrBase::matrix() { return skeleton.root.matrix; }

void ChrBase::memoryAddressChanged() { controller.actor.obj(this); }

void ChrBase::deactivate() { controller.actor.kinematic(true); }

// Speed -------------------------------------------------------------------------------------------

void ChrBase::setSpeedFactor(const String &name, Flt value, Bool movementOnly) {
  Flt32 *factor = speedFactors.getOrCreate(name);
  factor->name = name;
  factor->value = value;
  if (movementOnly) factor->flag = false;
  // The state factors are written again by the next move speed.
  factorState_ = -1;
  recomputeSpeed();
}

Flt ChrBase::speedProduct(Bool onlyFlagged) const {
  Flt product = 1;
  for (Int i = 0; i < speedFactors.count(); ++i) {
    const Flt32 &factor = speedFactors[i];
    if (!onlyFlagged || factor.flag) product *= factor.value;
  }
  return Max(product, 0.3f);
}

void ChrBase::recomputeSpeed() {
  speed = speedProduct(false) * baseSpeed;
  pace_ = speedProduct(true);
}

void ChrBase::refreshStateFactors() {
  // Plain texts: a static String would hold its block past the shut-down's leak check.
  static const Char *const names[5] = {u"runningState", u"frozenState", u"encumbered", u"drunk", u"sneaking"};
  static const Flt values[5][2] = {{1, 1.8f}, {1, 0}, {1, 0.6f}, {1, 0.6f}, {1, 0.6f}};
  const Bool on[5] = {running != 0, frozen != 0, isCarrying() || isCarryingPerson(), drunkLevel > 1, sneaking != 0};
  Int state = 0;
  for (Int i = 0; i < 5; ++i) state |= on[i] << i;
  // Nothing changed since the speed was last worked out.
  if (state == factorState_ && speedFactors.count() == factorCount_ && baseSpeed == factorBase_) return;
  const Bool relink = speedFactors.count() != factorCount_;
  for (Int i = 0; i < 5; ++i) {
    Flt32 *&factor = stateFactors_[i];
    if (!factor || relink) {
      factor = speedFactors.getOrCreate(String(names[i]));
      if (!factor->name.is()) factor->name = names[i];
    }
    factor->value = values[i][on[i]];
    // Only the frozen state also paces actions, as its record says.
    if (i != 1) factor->flag = false;
  }
  factorState_ = state;
  factorCount_ = speedFactors.count();
  recomputeSpeed();
  factorBase_ = baseSpeed;
}

Flt ChrBase::moveSpeed() {
  refreshStateFactors();
  return speed * Flt(gameClock.speed);
}

// Movement ----------------------------------------------------------------------------------------

void ChrBase::stopMove() {
  moveState = MOVE_IDLE;
  path.clear();
  waypointLeft = -1;
  strafeDir = verticalDir = forwardDir = turnDir = pitchDir = 0;
  steerMark = 0;
  moveInput = Vec();
  yawRate = pitchRate = 0;
}

Bool ChrBase::searchPath() {
  path.clear();
  if (!pathManager.findPath(controller.actor.pos(), moveTarget, path)) {
    path.clear();
    return false;
  }
  path.reverse();
  return true;
}

Bool ChrBase::moveTo(const Vec &point) {
  stopMove();
  facingTolerance = 0.5235988f;
  moveTarget = point;
  if (!searchPath()) return false;
  moveState = MOVE_FOLLOWING;
  return true;
}

void ChrBase::turnTo(const Vec &point, Flt toleranceDegrees) {
  stopMove();
  moveState = MOVE_TURNING;
  facingTolerance = toleranceDegrees * Pi / 180;
  turnTarget = point;
}

namespace {
// Whether the horizontal direction lies clearly within 0.001 radians of the heading, so that the
// angle itself is not needed: a body walking straight at its waypoint is the common case, and
// atan2 the dearest part of its steering. The margin covers the rounding of the angle worked out
// from atan2 (which grows with the heading's size); near the bound, or for headings so large that
// the margin eats it, the answer is no and the angle is worked out after all.
Bool ClearlyFacing(const Vec &direction, Flt heading) {
  const Flt margin = (Abs(heading) + 4) * 1e-6f + 1e-5f;
  Flt c, s;
  CosSin(c, s, heading);
  const Flt along = direction.x * c + direction.z * s, across = direction.z * c - direction.x * s;
  // tan(a) >= a: an |across| below along * bound keeps the angle below the bound.
  return along > 0 && Abs(across) < along * (0.001f - margin);
}
}  // namespace

Bool ChrBase::turnTowards(const Vec &direction, Bool afterTurn) {
  const Flt moving = moveSpeed();
  const Flt heading = yaw + PiHalf;
  const Bool facing = ClearlyFacing(direction, heading);
  const Flt d = facing ? 0.0f : AngleNormalize(std::atan2(direction.z, direction.x) - heading);
  Flt e = Abs(d);
  const Flt frame = gameClock.frameTime;
  Flt after = e;  // how far off the body is once this frame's turn is done
  if (facing || e < 0.001f) {
    turnDir = 0;
    yawRate = 0;
  } else {
    const Flt f = frame * turnSpeed;
    if (f > Eps) {
      // 0.1 up to 5 degrees off, 3.0 from 45 degrees.
      const Flt limit = 0.1f + 2.9f * Sat((e - 0.08726646f) * 1.4323945f);
      const Flt change = Clamp(d / f - yawRate, -22 * frame, 22 * frame);
      yawRate = Clamp(yawRate + change, -limit, limit);
      turnDir = Sign(yawRate);
      after = Abs(AngleNormalize(d - f * yawRate));
    }
  }
  const Flt clock = Flt(gameClock.speed);
  if (clock != 0) {
    // Fast bodies and fast turns need to face their goal more closely.
    if (moving > 1.0f / 128) facingTolerance /= Max(moving / (12 * clock), 1.0f);
    if (turnSpeed > 1.0f / 128) facingTolerance /= Max(turnSpeed * 2 / (7 * clock), 1.0f);
  }
  // Within 0.001 of a tolerance at least as wide the angle is not needed.
  if (facing) {
    if (facingTolerance >= 0.001f) return true;
    e = after = Abs(AngleNormalize(std::atan2(direction.z, direction.x) - heading));
  }
  return (afterTurn ? after : e) < facingTolerance;
}

void ChrBase::steer() { steerFrom(moveState == MOVE_IDLE ? Vec() : controller.actor.pos()); }

void ChrBase::steerAndPose() {
  const Vec at = controller.actor.pos();
  steerFrom(at);
  updatePoseAt(at);
}

void ChrBase::steerFrom(const Vec &at) {
  const Flt frame = gameClock.frameTime;
  waypointLeft = -1;
  if (moveState == MOVE_FOLLOWING) {
    runningOnPath = runOnPath;
    steerMark = 0;
    Bool searched = false;
    for (;;) {
      if (!path.count()) {
        if (!searched) {
          searched = true;
          searchPath();
        }
        if (!path.count()) {
          stop();
          break;
        }
      }
      const Vec next = path.last();
      const Flt left2 = Sqr(next.x - at.x) + Sqr(next.z - at.z);
      if (left2 > Sqr(controller.radius)) {
        waypointLeft = std::sqrt(left2);
        steeredFrom = at;
        strafeDir = 0;
        // Whether it faces the way once this frame's turn is done: a long step would otherwise
        // stand still through a turn that ends early in it.
        forwardDir = turnTowards(next - at, true) ? 1 : 0;
        verticalDir = 0;
        StepTowardSign(moveInput.x, strafeDir, frame * 10, frame * 4);
        StepTowardSign(moveInput.y, verticalDir, frame * 10, frame * 4);
        StepTowardSign(moveInput.z, forwardDir, frame * 10, frame * 4);
        break;
      }
      path.removeLast();
    }
  } else if (moveState == MOVE_TURNING) {
    runningOnPath = 0;
    steerMark = 0;
    if (turnTowards(turnTarget - at)) stop();
  }
  const Flt dt = frame * turnSpeed;
  yaw += dt * yawRate;
  pitch = Clamp(pitch + dt * pitchRate, -PiHalf, PiHalf);
}

Vec ChrBase::movementVelocity() {
  // Only a flying body climbs and pitches.
  const Bool free = controller.flying;
  const Flt s = moveInput.x, v = free ? moveInput.y : 0, f = moveInput.z, p = free ? pitch : 0;
  const Flt a = yaw + PiHalf;
  const Flt ca = std::cos(a), sa = std::sin(a), cp = std::cos(p), sp = std::sin(p);
  Vec move(f * ca * cp + s * sa, f * sp + v, f * sa * cp - s * ca);
  // Walking backwards is slower the more the body runs.
  const Flt m = 1 - 0.25f * blend.runWeight;
  move.clipLength(f < 0 ? m + (1 - m) * (f + 1) : 1.0f);
  return move * moveSpeed();
}

Vec ChrBase::alongPath(const Vec &velocity) {
  const Flt frame = gameClock.frameTime;
  if (waypointLeft < 0 || !(frame > 0) || moveState != MOVE_FOLLOWING || !path.count()) return velocity;
  Flt left = std::sqrt(Sqr(velocity.x) + Sqr(velocity.z)) * frame;
  if (left <= waypointLeft) return velocity;
  // Past the waypoint, leg by leg, until the step's length is used up or the path ends. The
  // step ends on the path, so a long game step walks it as far as short ones do.
  Vec from = steeredFrom, end = from;
  Int passed = 0;
  for (Int i = path.count() - 1; i >= 0; --i) {
    const Vec to = path[i];
    const Flt leg = std::sqrt(Sqr(to.x - from.x) + Sqr(to.z - from.z));
    if (leg >= left) {
      const Flt k = left / leg;
      end = Vec(from.x + (to.x - from.x) * k, end.y, from.z + (to.z - from.z) * k);
      break;
    }
    left -= leg;
    end = Vec(to.x, end.y, to.z);
    from = to;
    // The path's end is reached, not passed: the next frame finds the body there.
    if (i > 0) ++passed;
  }
  for (Int i = 0; i < passed; ++i) path.removeLast();
  return Vec((end.x - steeredFrom.x) / frame, velocity.y, (end.z - steeredFrom.z) / frame);
}

Bool ChrBase::update() {
  flash = Max(0.0f, flash - 2 * Flt(Time.step()));
  steerAndPose();
  controller.update(alongPath(movementVelocity()));
  skeleton.updateVelocities(false, false);
  return true;
}

void ChrBase::updateSkeleton(const Matrix &root) { skeleton.updateMatrix(root); }

// Drawing -----------------------------------------------------------------------------------------

Bool ChrBase::visible() const {
  const Mesh *drawn = DrawnMesh(mesh);
  if (!drawn) return false;
  const Flt r = drawn->extent.ext.length() * skeleton.scale * 1.5f;
  return ViewFrustum(Ball(r, skeleton.root.matrix.pos));
}

UInt ChrBase::drawPrepare() {
  // Skinned meshes go into the solid lists while the frame prepares; queued any later they
  // would miss the lists' one draw.
  if (visible()) drawBody();
  return 0;
}

void ChrBase::drawBody() {
  Mesh *drawn = DrawnMesh(mesh);
  if (!drawn) return;
  SetVariation(meshVariation);
  drawn->drawSkinned(skeleton);
  SetVariation(0);
}

void ChrBase::drawShadow() {
  Mesh *drawn = DrawnMesh(mesh);
  if (!drawn || !visible()) return;
  SetVariation(meshVariation);
  drawn->drawShadowSkinned(skeleton);
  SetVariation(0);
}

void ChrBase::drawOutline() {
  if (flash <= 0) return;
  if (Mesh *m = DrawnMesh(mesh)) m->drawColor(skeleton);
  if (!undressed)
    if (Mesh *m = DrawnMesh(clothesMesh)) m->drawColor(skeleton);
  if (Mesh *m = DrawnMesh(thirdMesh)) m->drawColor(skeleton);
}

// The body record ---------------------------------------------------------------------------------

namespace {
template <typename T> void Put(File &f, const T &v) { f.put(&v, sizeof(T)); }
template <typename T> void Get(File &f, T &v) { f.get(&v, sizeof(T)); }

UID AnimationId(const AnimatedSkeleton &skeleton, const SkelAnim *binding) {
  return binding && skeleton.skeleton ? skeleton.skeleton->skelAnims.idOf(binding) : UID();
}
}  // namespace

Bool ChrBase::save(File &f) {
  Put(f, Int(1));
  Put(f, id());
  Put(f, runOnPath);
  for (Flt v : {speed, turnSpeed, bodyParam, yaw, pitch}) Put(f, v);
  controller.save(f);
  skeleton.save(f);
  Put(f, objectAsset.get() ? Objects.idOf(objectAsset.get()) : UID());
  Put(f, mesh.id());
  const Mesh *drawn = DrawnMesh(mesh);
  Put(f, drawn && meshVariation > 0 ? drawn->variationID(meshVariation) : UInt(0));
  f.putStr(u"control test");
  f.put(&blend, sizeof(blend));
  Put(f, AnimationId(skeleton, animSet.custom));
  Put(f, customAnimTime);
  Put(f, busy);
  Put(f, Byte(moveState));
  if (moveState == MOVE_FOLLOWING) Put(f, moveTarget);
  return f.ok;
}

Bool ChrBase::load(File &f) {
  Int version = 0;
  Get(f, version);
  UID saved_id;
  Get(f, saved_id);
  setId(saved_id);
  Get(f, runOnPath);
  for (Flt *v : {&speed, &turnSpeed, &bodyParam, &yaw, &pitch}) Get(f, *v);
  if (!f.ok || !controller.load(f)) {
    LogWarning(LoadError);
    return false;
  }
  controller.actor.obj(this);
  if (!skeleton.load(f)) {
    LogWarning(LoadError);
    return false;
  }
  // The asset and the mesh are the save's word: one that cannot be had is left out, not fatal.
  UID asset_id, mesh_id;
  Get(f, asset_id);
  Get(f, mesh_id);
  objectAsset.clear();
  if (Object *o = asset_id.valid() ? Objects.acquire(asset_id) : nullptr) {
    objectAsset.set(o);
    Objects.releaseRef(o);
  } else {
    LogWarning(LoadError);
  }
  mesh.clear();
  if (void *m = mesh_id.valid() && MeshAssetServices.meshes ? MeshAssetServices.meshes->acquire(mesh_id, nullptr, true)
                                                            : nullptr)
    mesh.adopt(m);
  else
    LogWarning(LoadError);
  UInt variation_id = 0;
  Get(f, variation_id);
  meshVariation = 0;
  if (mesh.is() && variation_id && MeshAssetServices.variationIndex)
    meshVariation = Max(0, MeshAssetServices.variationIndex(*static_cast<const Mesh *>(mesh.get()), variation_id));
  bindAnimations(animSet, skeleton, objectAsset.get(), male);
  f.getStr();
  f.get(&blend, sizeof(blend));
  UID custom_id;
  Get(f, custom_id);
  animSet.custom = custom_id.valid() ? skeleton.findSkelAnim(custom_id) : nullptr;
  Get(f, customAnimTime);
  Get(f, busy);
  Byte state = 0;
  Get(f, state);
  moveState = state;
  if (moveState == MOVE_FOLLOWING) {
    Vec target;
    Get(f, target);
    if (f.ok) moveTo(target);
  }
  if (!f.ok) {
    // Cut short: what follows the skeleton is not to be trusted.
    LogWarning(LoadError);
    stopMove();
    return false;
  }
  return true;
}
