#pragma once
// Particle effects the game places in the world: fire, smoke, repair and damage effects and the
// characters' status effects, each with a life in game hours, optionally following an object
// or a character, and with an owner by which it can be found and removed. All of them live in
// one list that the world tick updates and the render stages draw.
#include "engine/core/memb.h"
#include "engine/core/uid.h"
#include "engine/math/shape.h"
#include "engine/math/vec.h"
#include "engine/world/game_obj.h"
#include "engine/world/object.h"
#include "game/base/tul_object.h"

class TulParticles : public Ko::Game::ObjParticles {
 public:
  TulParticles() { id.makeNew(); }
  // References to a removed effect stop resolving, also when its memory is reused.
  ~TulParticles() { id.zero(); }

  // Built from the asset at the position, its matrix scaled; with both vectors non-zero it
  // faces along dir with up as its up; restart spawns every particle anew.
  TulParticles &createAt(const Ko::Object &object, const Ko::Vec &position, Ko::Flt scale, Ko::Flt lifeHours,
                         const Ko::Vec &up, const Ko::Vec &dir, Ko::Bool restart);
  TulParticles &createOwned(const Ko::Object &object, const Ko::Vec &position, TulObject *effectOwner);
  TulParticles &createAtPos(const Ko::Object &object, const Ko::Vec &position);
  // Following the object (none: standing where the offset puts it), every particle spawned anew.
  TulParticles &createFollowing(TulObject *object, const Ko::Object &asset, Ko::Flt lifeHours, const Ko::Vec &offset,
                                Ko::Flt scale);
  // The particles rise from the box placed by the matrix at the position, spawned anew.
  TulParticles &setEmitterBox(const Ko::Box &box, const Ko::Matrix &m, const Ko::Vec &position);
  // Below the top of the storey the player views.
  Ko::Bool belowViewedFloor();

  // Follows, advances, ages; false once the emitter's life is over.
  Ko::Bool update() override;

  Ko::Flt life = 6;  // game hours left
  Ko::Vec offset;
  TulRef<TulObject> followed;
  TulRef<TulObject> owner;

 private:
  void spawnAll();
  Ko::Flt emitterTime_ = 0;  // seconds since the emitter last started
};

// A reference to an effect, trusted while the effect still carries the stored id.
struct EffectRef {
  TulParticles *ptr = nullptr;
  Ko::UID id;

  void set(TulParticles *effect) {
    ptr = effect;
    id = effect ? effect->id : Ko::UID();
  }
  void clear() {
    ptr = nullptr;
    id.zero();
  }
  Ko::Bool valid() const { return ptr && id.valid() && ptr->id == id; }
  TulParticles *get() const { return valid() ? ptr : nullptr; }
};

// Every effect placed in the world.
inline Ko::Memx<TulParticles> effectList{32};

// A new effect in the list, made from the object asset of the id; a missing asset ends the
// program, as the code names it.
TulParticles &addEffect(const Ko::UID &asset);
// The same at the point, its matrix scaled, living six game hours.
TulParticles &addEffectAt(const Ko::UID &asset, const Ko::Vec &at, Ko::Flt scale);
// The last effect owned by the object, removed; nothing for a reference that no longer resolves.
void removeEffectOf(const TulRef<TulObject> &object);
