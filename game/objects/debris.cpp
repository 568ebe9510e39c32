/*
 * Builds and runs the debris a destroyed game object leaves behind. A piece is made from one cut
 * part or from a whole owner, then start gives it fire, spin and velocity. After that update
 * drives it by age: the fire follows the actor, the body is frozen once, and a burning piece may
 * light its neighbours. Age counts from creation on the game clock, so settling and burning share
 * one starting time. The mesh is the piece's own copy, which may be absent, so drawing and the
 * fire's size both allow for null.
 */
#include "game/objects/debris.h"

#include <cmath>

#include "content/asset_ids.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_draw.h"
#include "engine/graphics/renderer/frustum.h"
#include "engine/io/file.h"
#include "engine/math/random.h"
#include "game/base/game_clock.h"
#include "game/objects/object_work.h"
#include "game/tavern/tavern_fire.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
// Entry 0 is the fire igniteAtLight uses; entries 1 to 5 match the results of DebrisFireIndex. The
// index is not checked here.
const UID &FireAsset(Int i) {
  static const UID assets[6] = {AssetIds::Object::effect_debrisFireLight, AssetIds::Object::effect_debrisFire1,
                                AssetIds::Object::effect_debrisFire2,     AssetIds::Object::effect_debrisFire3,
                                AssetIds::Object::effect_debrisFire4,     AssetIds::Object::effect_debrisFire5};
  return assets[i];
}

// Without a mesh the box is a single point at the origin, so an emitter can still be set up.
Box PieceBox(const Mesh *mesh) { return mesh ? Box(mesh->extent) : Box(Vec(), Vec()); }

Flt Now() { return Flt(gameClock.timeUnits); }
}  // namespace

// The bounds are exclusive and tested from the largest down: 0.018 gives 3, exactly 0.01 gives 1.
// A volume of zero also gives 1, so the result always fits FireAsset.
Int DebrisFireIndex(Flt volume) {
  if (volume > 0.03f) return 5;
  if (volume > 0.02f) return 4;
  if (volume > 0.015f) return 3;
  if (volume > 0.01f) return 2;
  return 1;
}

DestroyedObjectPiece::DestroyedObjectPiece() = default;

DestroyedObjectPiece::~DestroyedObjectPiece() {
  // The piece owns its copy, so it goes back through the same services that made it.
  if (pieceMesh && DestructMeshServices.free) DestructMeshServices.free(pieceMesh);
  pieceMesh = nullptr;
}

void DestroyedObjectPiece::makeFrom(const Mesh &source, const PhysPart &phys, Flt pieceScale, Int variation,
                                    const UID &type) {
  Object temporary;
  if (type.valid()) temporary.setType(type, true);
  create(temporary);
  for (Int i = 0; i < 6; ++i) fireAssets[i].set(FireAsset(i));
  scale = pieceScale;
  meshVariation = variation;
  pieceMesh = DestructMeshServices.copy ? DestructMeshServices.copy(source) : nullptr;
  // The scale goes into the actor's shape here; placedMatrix applies it again for drawing only,
  // since the drawn matrix starts from the actor's placement.
  actor.create(phys, 1, Vec(scale));
  actor.obj(this).group(DebrisGroup);
  created = Now();
}

void DestroyedObjectPiece::makeFromOwner(GameObject &owner) {
  Object temporary;
  if (owner.objectAsset) temporary.setType(owner.objectAsset->type, true);
  create(temporary);
  for (Int i = 0; i < 6; ++i) fireAssets[i].set(FireAsset(i));
  scale = owner.scale;
  meshVariation = owner.meshVariation;
  const Mesh *whole = DrawnMesh(owner);
  pieceMesh = whole && DestructMeshServices.copy ? DestructMeshServices.copy(*whole) : nullptr;
  const Shape shape = owner.actor.shape(true);
  // An owner without a shape leaves the piece without a created actor. No scale is passed, unlike
  // in makeFrom, where the shape comes from the part.
  if (shape.kind != SHAPE_NONE) actor.create(shape, 1);
  actor.obj(this).group(DebrisGroup);
  created = Now();
}

Flt DestroyedObjectPiece::age() const { return Now() - created; }

Matrix DestroyedObjectPiece::placedMatrix() const {
  Matrix m = actor.matrix();
  static_cast<Matrix3 &>(m).scale(scale > 0 ? scale : 1);
  return m;
}

void DestroyedObjectPiece::start(DestructibleObj &from, const Vec &pushPoint) {
  part = &from;
  if (from.owner) takeFireFrom(*from.owner);
  // Spin grows with the owner's full mass, while the push divides by the mass capped at 0.5. A
  // mass of 2 gives a push of at most 0.4, a mass of 0.1 at most 2. Without an owner the mass is
  // 0, so there is neither spin nor push.
  const Flt mass = from.owner ? from.owner->actor.mass() : 0;
  const Vec lift = from.lift ? Vec(0, 1, 0) : Vec();
  const Vec spin = Random.randomVec(-2, 2) * mass;
  Vec push;
  const Flt limited = mass < 0.5f ? mass : 0.5f;
  if (from.push && limited > 0 && pushPoint.length2() > 0) {
    // The direction points towards the push point and is subtracted from the lift below, which
    // drives the piece away. Its height is dropped after normalizing, so a point straight above
    // hardly pushes. A push point at the origin counts as none.
    Vec d = pushPoint - actor.pos();
    d.normalize();
    push = Vec(d.x * 0.2f / limited, 0, d.z * 0.2f / limited);
  }
  actor.angVel(spin);
  actor.vel(lift - push);
}

void DestroyedObjectPiece::attachFire(const UID &asset, Bool oriented) {
  TulParticles &effect = effectList.New();
  CacheRef<Object> object(asset);
  const Matrix at = actor.matrix();
  if (oriented) effect.createAt(*object, at.pos, 1, 51, Vec(0, 1, 0), at.z, false);
  else effect.createAt(*object, at.pos, 1, 51, Vec(), Vec(), true);
  effect.setEmitterBox(PieceBox(pieceMesh), at, oriented ? Vec() : at.pos);
  if (!oriented) {
    effect.matrix(at);
    effect.pos(at.pos);
  }
  fireEffect.set(&effect);
  // Fire is looked at every 3 time units from here on; updateFire also multiplies the spread
  // chance by this interval.
  burning.interval = 3;
}

void DestroyedObjectPiece::takeFireFrom(GameObject &burningOwner) {
  if (!burningOwner.var(String(u"onFire")).asBool()) return;
  var(String(u"onFire")).set(true);
  var(String(u"flames")).set(burningOwner.var(String(u"flames")).asFloat());
  // The extent is doubled to full edge lengths: 0.1, 0.15 and 0.15 become 0.2 x 0.3 x 0.3 = 0.018,
  // which picks fire 3. The piece's scale is not counted.
  const Vec size = pieceMesh ? pieceMesh->extent.ext * 2 : Vec();
  attachFire(FireAsset(DebrisFireIndex(size.x * size.y * size.z)), true);
}

void DestroyedObjectPiece::igniteAtLight() {
  var(String(u"onFire")).set(true);
  attachFire(FireAsset(0), false);
}

Bool DestroyedObjectPiece::update() {
  const Flt a = age();
  if (a < 0.1f) return true;
  if (TulParticles *fire = fireEffect.get()) {
    const Matrix m = actor.matrix();
    fire->matrix(m);
    fire->pos(m.pos);
  }
  // The settled flag makes this run once. The piece stops taking part in collisions and rays but
  // stays drawn, and its fire goes on, since burning outlasts settling.
  if (!settled && a > DebrisSettleAge) {
    actor.collision(false).ray(false).kinematic(true).sleep(true);
    deactivate();
    settled = 1;
  }
  if (var(String(u"onFire")).asBool()) updateFire();
  return true;
}

void DestroyedObjectPiece::updateFire() {
  const Flt now = Now();
  if (!(now - burning.lastTick > burning.interval)) return;
  // Burn time is measured from the piece's creation, not from when it caught fire, and is tested
  // only on a tick.
  if (age() >= burnTime) {
    var(String(u"OnFire")).set(false);
    if (part && part->owner) part->owner->var(String(u"onFire")).set(false);
    tavernFire.checkEnd();
  } else {
    GameObject *target = NearestFlammable(actor.pos(), burning.spreadRadius);
    // Scaling by the interval keeps the chance per time unit about the same if the interval is
    // changed.
    if (target && Random.unitFloat() < tavernState.fireFactor * burning.spreadChance * burning.interval)
      target->setOnFire();
  }
  burning.lastTick = now;
}

void DestroyedObjectPiece::extinguish() {
  var(String(u"onFire")).set(false);
  fireEffect.clear();
  TulParticles &smoke = effectList.New();
  CacheRef<Object> asset(AssetIds::Object::effect_debrisSmoke);
  const Matrix at = actor.matrix();
  smoke.createAt(*asset, at.pos, 3, 10, Vec(), Vec(), false);
  smoke.setEmitterBox(PieceBox(pieceMesh), at, at.pos);
}

UInt DestroyedObjectPiece::drawPrepare() {
  if (!pieceMesh) return 0;
  const Matrix m = placedMatrix();
  if (!ViewFrustum(pieceMesh->extent, m)) return 0;
  SetVariation(meshVariation);
  pieceMesh->draw(m);
  // The variation is shared drawing state, so it is set back to 0 for whatever is drawn next.
  SetVariation(0);
  return 0;
}

void DestroyedObjectPiece::drawShadow() {
  if (!pieceMesh) return;
  const Matrix m = placedMatrix();
  if (!ViewFrustum(pieceMesh->extent, m)) return;
  SetVariation(meshVariation);
  pieceMesh->drawShadow(m);
  SetVariation(0);
}

Bool DestroyedObjectPiece::save(File &f) {
  const Matrix m = actor.matrix();
  const Vec angles = static_cast<const Matrix3 &>(m).angles();
  f.put(&settled, 1);
  f.put(&m.pos, 12);
  f.put(&angles, 12);
  return f.ok;
}

Bool DestroyedObjectPiece::load(File &f) {
  Byte s = 0;
  Vec at, angles;
  if (!f.get(&s, 1) || !f.get(&at, 12) || !f.get(&angles, 12)) return false;
  // One sum tests all six numbers, because a NaN or infinity in any of them carries through.
  // Nothing of the piece has changed up to here.
  if (!std::isfinite(at.x + at.y + at.z + angles.x + angles.y + angles.z)) return false;
  settled = s;
  Matrix m(at);
  // The rotations must run in the order Z, X, Y to turn the saved angles back into a matrix.
  static_cast<Matrix3 &>(m).setRotateZ(angles.z).rotateX(angles.x).rotateY(angles.y);
  actor.matrix(m);
  return true;
}
