// Keeping the tavern clean: sweeping a floor tile of a dirty room, washing dirty dishes at a tub
// and emptying a rat trap.
#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/goods_actions.h"
#include "game/characters/character.h"
#include "game/base/notifications.h"
#include "game/base/weighted_choice.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/objects/overlap.h"
#include "game/tavern/room.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;
using namespace GoodsWork;
namespace Anim = AssetIds::Animation;

// Dirt counts only above 40, where dirt * 0.5 - 15 passes the floor of 5. Dirt 60 at priority 2
// gives 15 * 2 = 30, dirt 20 at the same priority 5 * 2 = 10. The last floor keeps the weight at 5
// or more even for priority 0.
Flt sweepWeight(const Room &room) {
  const Flt dirt = room.dirt * 0.5f - 15;
  const Flt weight = Flt(room.cleaningPriority) * (dirt > 5 ? dirt : 5);
  return weight > 5 ? weight : 5;
}

// A stat comes into being with its first amount; later calls add to the value under the same key.
void addSimpleStat(const Ko::Char *key, Flt amount) {
  SimpleStat &stat = *tavernState.simpleStats.getOrCreate(String(key));
  stat.name = key;
  stat.value += amount;
}

namespace {
Flt Roll() { return Random.randomFloat(0, 100); }

// begin looks for a free tile in a room drawn by dirt and priority, and finish takes dirt off the
// room that the tile belongs to.
class Sweep : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Sweeping"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    action.reach = 1.25f;
    // Up to 5 rooms are drawn with up to 20 random cells each, so at most 100 cells are tried
    // before the action gives up. The options are built again for each attempt.
    for (Int attempt = 0; attempt < 5; ++attempt) {
      Memc<WeightedOption> options;
      for (Int i = 0; i < Rooms.count(); ++i) {
        const Room &room = Rooms[i];
        // The option carries the index in Rooms, not a position among the options, so the pick can
        // be used on Rooms directly even though some rooms are left out.
        if (room.hasDoor() && !room.serviceBusy && room.cleaningPriority > 0) options.New().set(i, sweepWeight(room));
      }
      if (!options.count()) {
        action.fail(String(u"Sweep - No Rooms"));
        return false;
      }
      const Int chosen = WeightedChoice::pickIndex(options, Roll());
      if (chosen < 0) continue;
      Room &room = Rooms[chosen];
      if (room.serviceBusy) return false;
      for (Int cell = 0; cell < 20; ++cell) {
        FloorTile *tile = FloorTiles.find(room.randomCell());
        if (!tile) continue;
        // The target is set before the test, so a blocked tile stays the target only until the
        // next candidate replaces it or the action fails.
        action.setTarget(tile);
        // The sphere of radius 0.3 sits 0.3 above the tile's position, so it just reaches down to
        // it. Finding nothing there means the tile is free to sweep.
        if (!findObjectInSphere(tile->pos() + Vec(0, 0.3f, 0), nullptr, String(), 0.3f)) return true;
      }
    }
    action.fail(String(u"Sweep - no related objects (floorTile)"));
    return false;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    setWait(*this, action, owner, duration, true);
    owner.holdInHand(AssetIds::Object::prop_broom, 1, -1);
    action.sound.create(AssetIds::Sound::work_sweepLoop, static_cast<const TulObject &>(owner).pos(), 0.25f, true, 1, 0)
        .play();
    poseOn(action, Anim::work_sweep);
    return true;
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    poseOff(action);
    owner.holdInHand(UID(), 1, -1);
    action.sound.fadeOut(0.4f);
    if (FloorTile *tile = dynamic_cast<FloorTile *>(action.target.get()))
      if (Room *room = tile->findRoom()) {
        const Worker *worker = asWorker(&owner);
        // A worker of level 4 removes 15 + 2 = 17 dirt; an owner that is no worker removes the
        // plain 15.
        room->addDirt(-15.0f - Flt((worker ? worker->level : 0) / 2));
      }
    return true;
  }
};

// begin makes sure the owner has dirty dishes, fetching them if needed, and finish turns what it
// holds into clean ones in the tub's output.
class WashDishes : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Washing Dishes"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    if (Task *task = action.task.get()) {
      action.setTarget(task->object.get());
      if (!task->object.valid()) action.fail(String(u"Missing target"));
    }
    const Int mugs = Counted(u"dirtyMugs"), plates = Counted(u"dirtyPlates");
    // The larger pile is washed first, and a tie goes to the mugs: 3 mugs and 5 plates choose
    // "dirtyPlates", 4 and 4 choose "dirtyMugs".
    const Char *dirty = mugs < plates ? u"dirtyPlates" : u"dirtyMugs";
    if (findResource(owner, String(dirty))) return true;
    action.extra.name = dirty;
    // The fetch goes on top of this action and so comes before the washing. It asks for 5 units
    // from a store of priority below 5.
    if (Action *fetch = pushKind(owner, u"takeRes")) {
      fetch->extra.name = dirty;
      fetch->extra.index = 5;
      fetch->extra.number = 5;
      if (!fetch->start(true)) {
        action.fail(String(u"Resource not found: ") + action.extra.name);
        return false;
      }
    }
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    if (TulObject *tub = action.target.get()) owner.turnTo(tub->pos(), 5);
    setWait(*this, action, owner, duration, true);
    // This drops only the link to what is carried; finish still finds the dishes through
    // findResource.
    owner.carried.clear();
    poseOn(action, Anim::work_hand);
    return true;
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    // Both kinds are tried although begin fetched at most one, because the owner may already have
    // held the other. Clean does nothing for a kind that is not there.
    Clean(action, owner, u"dirtyMugs", u"mugs");
    Clean(action, owner, u"dirtyPlates", u"plates");
    poseOff(action);
    releaseTask(action, false);
    addExperience(owner, experience);
    return true;
  }

 private:
  static Int Counted(const Char *key) {
    // Without the hook each pile counts as 0, and the tie then picks the mugs.
    return notificationHooks.warehouseAmount ? notificationHooks.warehouseAmount(String(key)) : 0;
  }
  static void Clean(Action &action, Character &owner, const Char *dirty, const Char *clean) {
    Item *item = findResource(owner, String(dirty));
    if (!item) return;
    // The amount is read from the item before it is removed from the inventory, so one dirty unit
    // gives one clean unit.
    if (GameObject *tub = objectOf(action)) tub->storagePart(STORAGE_OUTPUT).putResource(String(clean), item->value, 2, tub);
    removeFromInventory(owner, *item);
  }
};

class ThrowOut : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Throwing Out"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Task *task = action.task.get();
    // Without a task the action goes ahead with whatever target it already has.
    if (!task) return true;
    if (GameObject *trap = task->object.get()) {
      action.setTarget(trap);
      return true;
    }
    action.fail(String(u"Action Throwing Out: Missing Target"));
    return false;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    if (TulObject *trap = action.target.get()) owner.turnTo(trap->pos(), 5);
    setWait(*this, action, owner, duration, true);
    playWorkSound(AssetIds::Sound::work_labour, owner);
    poseOn(action, Anim::work_hand);
    return true;
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    poseOff(action);
    rollCritical(action);
    if (GameObject *trap = objectOf(action)) {
      if (tavernState.ratMeatUnlocked) trap->storagePart(STORAGE_OUTPUT).putResource(String(u"honey"), 1, 2, trap);
      trap->var(String(u"catch")).set(0.0f);
      // The look is updated after the catch is set to 0, so it can follow the emptied trap.
      trap->updateLook();
    }
    addSimpleStat(u"ratsKilled", 1);
    releaseTask(action, true);
    reward(*this, owner);
    return true;
  }
};

Sweep sweep;
WashDishes washDishes;
ThrowOut throwOut;
}  // namespace

// There is no guard against a second call here; it would register the same three objects again.
void registerCleaningActionKinds() {
  registerActionKind("Action_Sweep", sweep);
  registerActionKind("Action_WashDishes", washDishes);
  registerActionKind("Action_ThrowOut", throwOut);
}
