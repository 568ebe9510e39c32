/*
 * Creates, ages and removes the particle effects in effectList. The create methods build an effect
 * from an object asset and set its place, life, followed object or owner; spawnAll then restarts
 * the emission where a fresh start is wanted. Each update moves the effect to what it follows,
 * advances the particles and counts down two clocks: the life in game hours, which ends new
 * births, and the emitter's time, which ends the effect itself.
 */
#include "game/objects/tul_particles.h"

#include "engine/core/timer.h"
#include "engine/graphics/renderer/particles.h"
#include "game/base/game_clock.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
// The position of a followed selectable: a world object's own, else its selectable position.
Vec PositionOf(TulObject &object) {
  if (auto *placed = dynamic_cast<Game::Obj *>(&object)) return placed->pos();
  return object.pos();
}
}  // namespace

// Restarts both particle sources the object may have, its own particles and the optional effect,
// and sets the emitter clock back so that update measures the emitter's life from now.
void TulParticles::spawnAll() {
  particles.reborn = true;
  if (effect) {
    effect->reborn = 1;
    effect->resetFull();
  }
  emitterTime_ = 0;
}

TulParticles &TulParticles::createAt(const Object &object, const Vec &position, Flt scale, Flt lifeHours, const Vec &up,
                                     const Vec &dir, Bool restart) {
  create(object);
  emitterTime_ = 0;
  pos(position);
  static_cast<Matrix3 &>(particles.matrix).scale(scale);
  // A zero vector cannot be normalized, so the orientation is built only when both have a length;
  // addEffectAt passes two zero vectors and keeps the asset's own orientation.
  if (up.length2() > 0 && dir.length2() > 0) {
    Vec z = dir, y = up;
    z.normalize();
    y.normalize();
    Matrix m;
    static_cast<Matrix3 &>(m).setDirUp(z, y);
    m.pos = position;
    particles.matrix = m;
  }
  if (restart) spawnAll();
  life = lifeHours;
  return *this;
}

// The owner is what removeEffectOf searches by; the life keeps its value, six game hours for a new
// effect.
TulParticles &TulParticles::createOwned(const Object &object, const Vec &position, TulObject *effectOwner) {
  create(object);
  emitterTime_ = 0;
  owner.set(effectOwner);
  pos(position);
  return *this;
}

TulParticles &TulParticles::createAtPos(const Object &object, const Vec &position) {
  create(object);
  emitterTime_ = 0;
  pos(position);
  return *this;
}

TulParticles &TulParticles::createFollowing(TulObject *object, const Object &asset, Flt lifeHours, const Vec &at,
                                            Flt scale) {
  create(asset);
  life = lifeHours;
  followed.set(object);
  offset = at;
  // Without an object the offset itself is the position: offset (3, 0, 2) puts the effect at (3,
  // 0, 2).
  pos((object ? PositionOf(*object) : Vec()) + offset);
  static_cast<Matrix3 &>(particles.matrix).scale(scale);
  spawnAll();
  return *this;
}

TulParticles &TulParticles::setEmitterBox(const Box &box, const Matrix &m, const Vec &position) {
  particles.source = Shape(box);
  // The effect has its own source shape, so the box must reach it as well as the particles.
  if (effect) effect->setSourceShape(particles.source);
  matrix(m);
  // Set after the matrix, whose own translation would otherwise replace the position.
  pos(position);
  spawnAll();
  return *this;
}

// A storey is 2 units high: with viewedStorey 1 the limit is 4, so y 3.9 is below it and y 4 is
// not.
Bool TulParticles::belowViewedFloor() { return pos().y < Flt(2 * tavernState.viewedStorey + 2); }

Bool TulParticles::update() {
  // Moved before the base update, so that this frame's particles already start at the target's new
  // place. A target that no longer resolves leaves the effect where it last was.
  if (TulObject *target = followed.get()) pos(PositionOf(*target) + offset);
  ObjParticles::update();
  emitterTime_ += Flt(Time.step());
  life -= gameClock.frameHours;
  // Running out of life only stops new particles; those in the air go on, and the effect stays in
  // the list until the emitter's time is up.
  if (life < 0) {
    particles.reborn = false;
    if (effect) effect->reborn = 0;
  }
  // An emitterLife of 0 means no limit, so such an effect never ends by itself. With 5, update
  // returns false from the fifth second on.
  return !(particles.emitterLife > 0 && emitterTime_ >= particles.emitterLife);
}

TulParticles &addEffect(const UID &asset) {
  TulParticles &effect = effectList.New();
  CacheRef<Object> object(asset);
  // Placed at the origin; the caller moves it through the returned reference.
  effect.createAtPos(*object, Vec());
  return effect;
}

TulParticles &addEffectAt(const UID &asset, const Vec &at, Flt scale) {
  CacheRef<Object> object(asset);
  return effectList.New().createAt(*object, at, scale, 6, Vec(), Vec(), false);
}

void removeEffectOf(const TulRef<TulObject> &object) {
  if (!object.valid()) return;
  const UID id = object.storedId();
  // Searched from the end, so of several effects with the same owner the one latest in the list
  // goes, and one call removes at most one.
  for (Int i = effectList.count() - 1; i >= 0; --i) {
    const TulRef<TulObject> &o = effectList[i].owner;
    if (o.valid() && o.storedId() == id) {
      effectList.remove(i, true);
      return;
    }
  }
}
