// An object's condition, its fire and how it breaks: wear and repair with the repair task, fire
// ticks that damage, spread and burn goods, setting alight and putting out, cooking accidents,
// and the breaking with its spills, its seated guests and its debris.
#include "content/asset_ids.h"
#include "game/ai/actions/symptom_actions.h"
#include "engine/math/random.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/base/game_state.h"
#include "game/objects/debris.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/objects/object_hooks.h"
#include "game/objects/object_work.h"
#include "game/objects/tul_particles.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_fire.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
void RefreshLook(GameObject &object) {
  object.updateLook();
}
void RecountWarehouse() {
  if (gameStateHooks.recountWarehouse) gameStateHooks.recountWarehouse();
}
void CheckTavernFire() { tavernFire.checkEnd(); }

// The storages themselves stay and only their goods go. The recount and the look come after the
// clearing, so that both see the empty state.
void EmptyStorages(GameObject &object) {
  for (Int i = 0; i < object.storages.count(); ++i) object.storages[i].items.clear();
  RecountWarehouse();
  RefreshLook(object);
}

// An effect of the asset at the point, its particles rising from the object's mesh box.
TulParticles &EffectOverMesh(GameObject &object, const UID &asset, const Vec &at, Flt lifeHours) {
  TulParticles &effect = effectList.New();
  CacheRef<Object> a(asset);
  effect.createAt(*a, at, 1, lifeHours, Vec(), Vec(), false);
  Box box;
  // The box is set only when the object has one; otherwise the emitter stays as createAt left it.
  if (MeshBox(object, box)) effect.setEmitterBox(box, object.matrix(), at);
  return effect;
}

// Characters seated on the object react to its breaking and leave it.
void UnseatAll(GameObject &object) {
  for (Int i = 0; i < object.seats.count(); ++i) {
    SlotSeat &seat = object.seats[i];
    Character *sitter = seat.user.get();
    if (!sitter) continue;
    reactToBreaking(*sitter);
    // Runs from the last user to the first, so a removal does not shift entries still to be looked
    // at.
    for (Int u = object.users.count() - 1; u >= 0; --u)
      if (object.users[u].pointer() == sitter) object.users.remove(u, true);
    seat.user.clear();
    seat.taken = 0;
  }
}

// Sums over the entries, since one key may be held in several of them.
Int StockOf(const Storage &storage, const Char *key) {
  Int n = 0;
  for (Int i = 0; i < storage.items.count(); ++i)
    if (Equal(storage.items[i].key, key)) n += storage.items[i].value;
  return n;
}

// A barrel's largest liquid spills as stains of its kind.
void Spill(GameObject &object) {
  Room *room = Rooms.find(object.room);
  const Storage *stock = object.storages.find(STORAGE_STOCK);
  if (!room || !stock) return;
  struct Liquid {
    const Char *key;
    Int kind;
  };
  static const Liquid liquids[] = {{u"water", 4}, {u"lager", 3}, {u"wine", 5}};
  // Only a strictly larger amount replaces the leader, so with 5 water and 5 lager the water
  // spills, being first in the table. With none of the three in stock the kind stays -1 and no
  // stain is made.
  Int most = 0, kind = -1;
  for (const Liquid &l : liquids) {
    const Int n = StockOf(*stock, l.key);
    if (n > most) most = n, kind = l.kind;
  }
  if (kind >= 0) room->spawnStains(kind, object.matrix(), 4, 0, 0.9f, 1);
}

// Takes an actor out of play without removing it: nothing hits it, rays pass through and forces no
// longer move it.
void Freeze(Actor &actor) { actor.collision(false).ray(false).kinematic(true).sleep(true); }
}  // namespace

// Wear, fire damage and repair all pass through here. The tests for breaking and for a full repair
// see the raw sum, and the clamp follows: 5 with a delta of -8 breaks the object at -3 and is
// stored as 0.
void GameObject::changeCondition(Flt delta, Bool effects) {
  condition += delta;
  if (delta < 0 && effects) {
    const Vec at = pos() + Vec(0, 0.3f, 0);
    EffectOverMesh(*this, AssetIds::Object::effect_damage1, at, 6);
    EffectOverMesh(*this, AssetIds::Object::effect_damage2, at, 6);
  }
  if (condition <= 0) {
    // Asked before breakObject, which can clear the flag that this test reads.
    if (varBool(u"onFire")) sound.stop();
    // breakObject shatters only a prepared object, so the preparation has to come first.
    if (inGroup(u"destructible") && !destructible.prepared) destructible.prepare(*this);
    breakObject();
    EmptyStorages(*this);
  }
  // Only a repair makes it whole: a fire tick that takes nothing must not put the fire out.
  if (delta > 0 && condition >= maxCondition) {
    actor.group(2);
    var(String(u"flames")).set(0.0f);
    var(String(u"onFire")).set(false);
    destructible.restore(*this);
    // While burning, applyBurnTint replaced the list with its grey, so the object's own tint is
    // put back here. An all-zero colour means none was chosen and gives white.
    drawTints.clear();
    DrawTint &tint = drawTints.New();
    tint.value = colour == Vec4() ? Vec4(1, 1, 1, 1) : colour;
  }
  condition = condition < 0 ? 0 : condition > maxCondition ? maxCondition : condition;
  // With a maximum of 100 a repair is wanted at 74 but not at 75. A new task is posted only when
  // there was none to mark urgent.
  if (maxCondition > 0 && condition / maxCondition < 0.75f && !inGroup(u"cantBeFixed"))
    if (!markTasksUrgent(u"repair")) postTask(u"repair");
}

// One call makes at most one tick, and its damage depends on the interval, not on the time gone
// by. Missed ticks are not made up, since lastTick jumps to now.
void GameObject::updateFire() {
  const Flt now = Flt(gameClock.timeUnits);
  if (now - burning.lastTick <= burning.interval) return;
  const Flt m = tavernState.fireFactor;
  if (condition > 0) {
    // An interval of 2, a damageRate of 1.5 and a fireFactor of 2 take 6 off the condition. The
    // hit effects are left out for fire.
    changeCondition(-(burning.interval * burning.damageRate * m), false);
    // Forced, because the interval was tested above and lastTick is to be set only at the end.
    spreadFire(burning.interval * burning.spreadChance, true);
    const Flt r = Random.unitFloat();
    if (r < m * burning.interval * burning.lossChance && storages.count()) {
      Storage &part = storages[Int(Random(UInt(storages.count())))];
      if (part.items.count()) {
        const Int entry = Int(Random(UInt(part.items.count())));
        Item &item = part.items[entry];
        // At most 3 units burn at once and never more than the entry holds. The inner Max keeps
        // the range valid for an entry at 0, and an entry used up is removed.
        const Int lost = Random(1, Max(1, Min(item.value, 3)));
        item.value -= lost;
        if (item.value <= 0) part.items.remove(entry, true);
      }
      RecountWarehouse();
      RefreshLook(*this);
    }
  }
  Varible &flames = var(String(u"flames"));
  // Adds 4 to 8 a tick, so the flames need roughly 13 to 25 ticks from 0 to 100. The value feeds
  // the burn tint and keeps growing after the condition has reached 0.
  const Flt grown = flames.asFloat() + Random.randomFloat(4, 8);
  flames.set(grown < 0 ? 0.0f : grown > 100 ? 100.0f : grown);
  burning.lastTick = now;
}

// Broken and burning objects are left out, so a burning one does not find itself. A maxDistance of
// 0 sets no limit.
GameObject *NearestFlammable(const Vec &from, Flt maxDistance) {
  return findNearestObjectByDistance(from, String(u"flammable"), false, nullptr, true, true, maxDistance);
}

// Force skips the wait and leaves lastTick alone. The chance is multiplied by the tavern's factor:
// 0.2 at a factor of 0.5 sets the target alight one time in ten.
void GameObject::spreadFire(Flt chance, Bool force) {
  const Flt now = Flt(gameClock.timeUnits);
  if (!force && !(now - burning.lastTick > burning.interval)) return;
  GameObject *target = NearestFlammable(actor.pos(), burning.spreadRadius);
  if (target && Random.unitFloat() < tavernState.fireFactor * chance) target->setOnFire();
  if (!force) burning.lastTick = now;
}

void GameObject::setOnFire() {
  var(String(u"onFire")).set(true);
  sound.create(AssetIds::Sound::object_fire, actor.pos(), 1, true, 1, SOUND_GROUP_AMBIENT);
  sound.play();
  AddParticleSlot(*this, AssetIds::Object::effect_flames, alertTimer, 0.1f);
  AddParticleSlot(*this, AssetIds::Object::effect_smoke, alertTimer, 0.1f);
  tavernFire.start();
  // drawParticles passes over objects that are switched off, so the flames and smoke would not
  // show without this.
  switchedOn = 1;
}

// Puts the fire out but repairs nothing: "flames" keeps its value, so the dark tint stays until
// changeCondition reaches a full repair. The tavern's check comes last, when the pieces are out
// too.
void GameObject::extinguish() {
  sound.stop();
  var(String(u"onFire")).set(false);
  for (Int i = 0; i < particleSlots.count(); ++i) particleSlots[i].stop();
  particleSlots.clear();
  RefreshLook(*this);
  EffectOverMesh(*this, AssetIds::Object::effect_smokePuff, actor.pos(), 10);
  if (isShattered())
    for (Int i = 0; i < destructible.pieces.count(); ++i) destructible.pieces[i].extinguish();
  CheckTavernFire();
}

void GameObject::cookingAccident() {
  // Set-up and the standing tasks call the ovens "ovens"; the older spelling is kept too.
  if (!inGroup(u"owens") && !inGroup(u"ovens") && !inGroup(u"cauldrons") && !inGroup(u"stoves")) return;
  const ObjectTrait *danger = traits.find(String(u"danger"));
  // A danger level of -1 gives 4, so one roll in four is a 0 and may start a fire. Level 0 gives 9
  // and a missing trait 25; both are above 4 and end in stains and smoke.
  const Int d = danger ? (danger->level + 3) * (danger->level + 3) : 25;
  const Int roll = Int(Random(UInt(d)));
  if (roll != 0 || d > 4) {
    if (Room *r = Rooms.find(room)) r->spawnStains(0, matrix(), 3, 1, 0.6f, 1);
    TulParticles &smoke = effectList.New();
    CacheRef<Object> asset(AssetIds::Object::effect_kitchenSmoke);
    smoke.createAtPos(*asset, actor.pos() + Vec(0, 0.5f, 0));
  } else if (tavernState.fireFactor >= 1) {
    // With a factor of at least 1 and a chance of 1, a flammable target within reach is set alight
    // without further luck.
    spreadFire(1, true);
  }
}

// The order matters: guests leave and the barrel spills while seats and stock are still filled,
// and the storages are emptied last.
void GameObject::breakObject() {
  pathRebuildPending = 1;
  interruptWorkerActions();
  if (inGroup(u"seats")) UnseatAll(*this);
  if (inGroup(u"tables"))
    for (Int i = 0; i < linkedChairs.count(); ++i)
      if (linkedChairs[i] && linkedChairs[i]->inGroup(u"seats")) UnseatAll(*linkedChairs[i]);
  if (inGroup(u"barrels")) Spill(*this);

  DestructibleObj &part = destructible;
  // An object that was not prepared, or is no longer whole, is not shattered here; only its fire
  // flag is dealt with, read before it is cleared.
  if (!part.prepared || part.mode != DESTRUCT_WHOLE) {
    const Bool burned = varBool(u"onFire");
    var(String(u"onFire")).set(false);
    if (burned && !inGroup(u"destructible")) CheckTavernFire();
  } else {
    pathRebuildPending = 1;
    // The whole object's actors must stop colliding before the pieces start to move in the same
    // space.
    Freeze(actor);
    for (Int i = 0; i < part.actors.count(); ++i) Freeze(part.actors[i]);
    fixedInPlace = 1;
    if (destructionKind != 0) {
      part.shatter();
      if (part.pieces.count() && inGroup(u"lights")) {
        // Up to three lights set fire to the piece they hang on, and a result of 100 is taken as
        // no piece within reach. The slots are still needed here, so they are cleared only further
        // down.
        for (Int i = 0; i < particleSlots.count() && i < 3; ++i) {
          const Int near = part.pieceNear(particleSlots[i].offset() + actor.pos(), 0.1f);
          if (near != 100) part.pieces[near].igniteAtLight();
        }
      }
      for (Int i = 0; i < part.pieces.count(); ++i) part.pieces[i].start(part, Vec());
    } else {
      part.fallAsOnePiece(Vec());
    }
  }
  for (Int i = 0; i < particleSlots.count(); ++i) particleSlots[i].stop();
  particleSlots.clear();
  EmptyStorages(*this);
}
