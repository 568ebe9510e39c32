/*
 * Carries out work on the tavern's objects: smashing them, fetching water, putting out fires,
 * fertilizing a garden and crafting at a bench. For each kind, begin settles the target and what
 * has to be fetched, perform sets the clip and the wait, and finish applies the result to the
 * object and the inventory. The kinds hold no state of their own; target, timers, amounts and task
 * travel in the Action. Putting out a fire relies on the water fetch, which it pushes on top of
 * the owner's list so that the bucket is filled before the throw. Targets are looked up again in
 * each step, because an object can disappear between them.
 */
#include "game/ai/actions/furniture_actions.h"

#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/device_actions.h"
#include "game/ai/requirements.h"
#include "game/characters/character.h"
#include "game/base/game_clock.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/objects/tul_particles.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_fire.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
namespace Anim = AssetIds::Animation;
namespace Props = AssetIds::Object;

GameObject *ObjectOf(const Action &action) { return dynamic_cast<GameObject *>(action.target.get()); }
Vec OwnerPos(const Character &owner) { return static_cast<const TulObject &>(owner).pos(); }

void TurnToTarget(Action &action, Character &owner) {
  if (TulObject *target = action.target.get()) owner.turnTo(target->pos(), 5);
}

// The action animation: the Action keeps what plays, from its start.
void AnimationOn(Action &action, Character &owner, const UID &animation) {
  owner.customAnimTime = 0;
  action.animation = animation;
}

void Hold(Character &owner, const UID &object) {
  owner.holdInHand(object, 1, -1);
}
void EmptyHand(Character &owner) { Hold(owner, UID()); }

// Experience and, for a worker, tiredness.
void Reward(const ActionBase &kind, Character &owner) {
  // Experience goes to any character; the kind's value is added as tiredness for workers alone.
  kind.addExperience(owner, kind.experience);
  if (Worker *worker = asWorker(&owner)) worker->tiredness += kind.value;
}

void ReleaseTask(Action &action) {
  if (Task *task = action.task.get()) task->release();
}

void LeaveFire(Character &owner) {
  if (asWorker(&owner)) tavernFire.removeFirefighter(owner);
}

// Off the fire: no clip, no running, nothing in hand.
void StandDown(Action &action, Character &owner) {
  action.animation.zero();
  owner.running = 0;
  EmptyHand(owner);
}

// The last item of the resource in the inventory, whatever the letter case; null for none.
Item *Holding(Character &owner, const Char *resource) {
  // The result points into the inventory itself, so it must not be used after items have been
  // added or removed.
  for (Int i = owner.inventory.count() - 1; i >= 0; --i)
    if (owner.inventory[i].isResource(String(resource))) return &owner.inventory[i];
  return nullptr;
}

Bool Burning(GameObject &object) { return object.varBool(u"OnFire"); }

// A fetch of the key on top of the owner's list, with its amount and number; null when it did
// not start.
Action *StartFetch(Character &owner, const Char *key, Int amount, Int number) {
  // The key is looked up before anything is pushed, so an unknown one leaves the owner's list as
  // it was.
  const ActionBase *kind = findAction(String(key));
  if (!kind) return nullptr;
  Action &next = owner.ai.pushAction();
  next.setup(*kind, owner);
  // The amount has to be in place before the fetch runs: GetWater::finish hands extra.index to
  // takeItem.
  next.extra.index = amount;
  next.extra.number = number;
  return next.start(true) ? &next : nullptr;
}

Flt Draw() { return Random.randomFloat(0, 100); }

// The blow lands in onTimeout rather than in finish, so the damage comes during the swing and
// finish only tidies up.
class Destroy : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Destroying object"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    GameObject *object = findNearestUsableObject(OwnerPos(*action.owner.get()), String(u"destructible"), false, nullptr,
                                                 true, true, -1);
    if (!object) return false;
    action.setTarget(object);
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    // The object was chosen before the owner walked to it, so both its existence and its state are
    // checked again here.
    GameObject *object = ObjectOf(action);
    if (!object) {
      action.fail(String(u"Object doesnt exist"));
      return false;
    }
    if (object->isShattered() || object->varBool(u"onFire")) {
      action.fail(String(u"Object already destroyed"));
      return false;
    }
    // The limit of 0.6 runs out well inside the wait of 1.5, which puts the hit partway through
    // the smash clip.
    action.timeLimit = 0.6f;
    action.timeLimitStart = Flt(gameClock.timeUnits);
    AnimationOn(action, owner, Anim::object_smash);
    TurnToTarget(action, owner);
    action.waitTimer = 1.5f;
    return true;
  }
  void onTimeout(Action &action) const override {
    // One blow takes between 25 and 40 off the condition, so a loss of 100 needs three or four of
    // them.
    if (GameObject *object = ObjectOf(action)) object->changeCondition(-Flt(Random(25, 40)), true);
  }
  Bool finish(Action &action) const override {
    action.animation.zero();
    Character *owner = action.owner.get();
    // The requirement is removed whether or not the object was still there to be hit.
    if (owner) removeRequirement(*owner, action.requirement, action.requirementId);
    return true;
  }
};

class GetWater : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Looking for water"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    const String water(u"water");
    // Stored water is preferred; a water source is looked for only when no storage offers any.
    GameObject *from = findStorageFor(OwnerPos(owner), water, 5, true, false);
    if (!from) from = findWaterSource(OwnerPos(owner), true);
    if (!from) {
      action.fail(String(u"Water not found"));
      return false;
    }
    action.setTarget(from);
    // The bucket is just the prop shown in the hand. The water itself becomes an inventory item in
    // finish.
    Hold(owner, Props::prop_bucket);
    return true;
  }
  // A worker who holds water already needs no more.
  Bool interrupt(Action &action) const override {
    Character *owner = action.owner.get();
    if (owner && Holding(*owner, u"Water")) {
      // The answer is false either way; the effect lies in failing the action and dropping the
      // path, so the owner does not walk on to the water.
      action.fail(String(u"Action Looking for water: already has water"));
      owner->stopMove();
      owner->path.clear();
    }
    return false;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    TurnToTarget(action, owner);
    AnimationOn(action, owner, Anim::object_drawWater);
    action.waitTimer = scaleDuration(owner, 3);
    // A wait of zero gives a full duration of -1, so the full duration is never 0 here.
    action.fullDuration = action.waitTimer > 0 ? action.waitTimer : -1.0f;
    return true;
  }
  Bool finish(Action &action) const override {
    action.animation.zero();
    Character *owner = action.owner.get();
    if (!owner) return false;
    if (GameObject *from = ObjectOf(action)) {
      // The output store first: a water source keeps its water there, a store in its stock.
      for (Int part : {STORAGE_OUTPUT, STORAGE_STOCK}) {
        // The loop stops at the first store that holds water, so a single fetch never draws from
        // both.
        Storage *store = from->storages.find(part);
        if (!store) continue;
        Item *found = nullptr;
        for (Int i = store->items.count() - 1; i >= 0 && !found; --i)
          if (store->items[i].isResource(String(u"water"))) found = &store->items[i];
        if (!found) continue;
        // For a fetch started by Extinguish the amount is 3.
        owner->takeItem(*found, store->items, action.extra.index, true, false);
        break;
      }
      from->updateLook();
      tavernState.refreshMenu();
    }
    // Success is judged by what the owner holds now, not by what was taken: an empty source still
    // passes if there was water in the inventory before. On failure the task is not released.
    if (!Holding(*owner, u"water")) return false;
    ReleaseTask(action);
    Hold(*owner, Props::prop_bucket);
    return true;
  }
};

// begin queues the water fetch above this action, perform throws, and finish lowers the flames and
// uses up one unit of water. The ways out of perform and finish all take a worker off the list of
// firefighters, except when perform goes on to throw.
class Extinguish : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Extinguish"); }
  // The base begin comes last: first the fire is checked and the water fetched.
  Bool begin(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return false;
    // A fire that is already out ends the action before any water is fetched. Without a target
    // object this check is passed over.
    if (GameObject *object = ObjectOf(action); object && !Burning(*object)) {
      StandDown(action, *owner);
      LeaveFire(*owner);
      return false;
    }
    // Three units are asked for, enough for three throws.
    Action *water = StartFetch(*owner, u"getWater", 3, 4);
    if (!water) {
      if (asWorker(owner)) tavernFire.firefighterOutOfWater(*owner);
      return false;
    }
    if (owner->carried.valid()) {
      // Hands free first: the put-down lies above the water fetch.
      if (!StartFetch(*owner, u"quickPutDown", 1, 5)) return false;
    } else {
      // With free hands the fetch is the top action, and interrupting it at once ends it for an
      // owner who already has water.
      water->interrupt();
    }
    if (!ActionBase::begin(action)) return false;
    action.repathPending = 1;
    // Running starts with the fetch and is switched off by StandDown.
    owner->running = 1;
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    // The fetch may have ended without bringing any water, so the inventory decides whether there
    // is something to throw.
    if (!Holding(owner, u"water")) {
      LeaveFire(owner);
      EmptyHand(owner);
      return false;
    }
    if (GameObject *object = ObjectOf(action)) {
      TurnToTarget(action, owner);
      // Someone else may have put the fire out while this owner was on the way.
      if (!Burning(*object)) {
        LeaveFire(owner);
        StandDown(action, owner);
        return false;
      }
      Splash(owner, *object);
    }
    action.waitTimer = 1.0f;
    action.fullDuration = 1.0f;
    AnimationOn(action, owner, Anim::object_throwWater);
    return true;
  }
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return false;
    StandDown(action, *owner);
    // Looked up afresh, since the inventory can change during the wait. Without water there is no
    // effect and no reward, and the action reports failure.
    Item *water = Holding(*owner, u"water");
    if (water) {
      if (GameObject *object = ObjectOf(action)) {
        // A throw puts out 30 to 50 of the flames.
        Flt flames = object->var(String(u"flames")).asFloat() - (30 + Draw() / 5);
        // With 70 flames and a draw of 50 the throw takes 30 + 10 and leaves 30. The next one
        // takes at least 30, which brings the value to 0 and puts the object out.
        flames = flames < 0 ? 0 : flames > 100 ? 100 : flames;
        object->var(String(u"flames")).set(flames);
        if (flames <= 0) object->extinguish();
      }
      if (--water->value < 1) {
        // The carried reference points at this very element, so it is cleared before the removal
        // and cannot outlive the item.
        if (owner->carried.ptr == water) owner->carried.clear();
        owner->inventory.removeElement(water, true);
      }
      // The roll follows the ordinary effect: a critical success puts the fire out even when
      // flames were left over.
      rollCritical(action);
      Reward(*this, *owner);
      EmptyHand(*owner);
    }
    LeaveFire(*owner);
    // The item may have been removed by now. The pointer is only compared, never read, and tells
    // whether a throw took place.
    return water != nullptr;
  }
  Int rollCritical(Action &action) const override { return rollBuilding(*this, action); }
  void onCriticalSuccess(Action &action) const override {
    if (GameObject *object = ObjectOf(action)) {
      object->extinguish();
      // A critical success also switches the object on, which an ordinary throw does not do.
      object->switchedOn = 1;
    }
    ActionBase::onCriticalSuccess(action);
  }

 private:
  // The splash leaves the right hand toward the object.
  static void Splash(Character &owner, GameObject &object) {
    // Without a skeleton or a hand slot only the visible splash is missing; the throw itself goes
    // on.
    if (!owner.skeleton.skeleton) return;
    const OrientP *hand = owner.skeleton.findSlot("RightHand");
    if (!hand) return;
    Vec toward = object.pos() - OwnerPos(owner);
    // Worked out before the vector is normalized, because it needs the full distance: with the
    // object 2 away the splash starts 1 ahead of the hand and 0.3 higher. After that only the
    // direction is wanted.
    const Vec at = hand->pos + toward * 0.5f + Vec(0, 0.3f, 0);
    toward.normalize();
    CacheRef<Object> splash(Props::effect_waterSplash);
    if (splash) effectList.New().createAt(*splash, at, 1, 1, Vec(0, 1, 0), toward, false);
  }
};

class Fertilize : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Fertilize"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Task *task = action.task.get();
    // Without a task the action begins with the target it already has.
    if (!task) return true;
    action.setTarget(task->object.get());
    Character &owner = *action.owner.get();
    // A failed fetch fails the action, which ends on its next update.
    if (!Holding(owner, u"fertilizer") && !requireResource(action, String(u"fertilizer"), 5, 5))
      action.fail(String(u"Resource not found: ") + action.extra.name);
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    TurnToTarget(action, owner);
    action.waitTimer = scaleDuration(owner, 12);
    // Only the carried reference is dropped. The fertilizer stays in the inventory until finish
    // uses it up.
    owner.carried.clear();
    AnimationOn(action, owner, Anim::object_fertilize);
    return true;
  }
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return true;
    EmptyHand(*owner);
    for (Int i = 0; i < owner->inventory.count(); ++i)
      if (owner->inventory[i].isResource(String(u"fertilizer"))) {
        // As with the water, the reference has to go before the item it points to. One item is
        // used, then the loop ends.
        if (owner->carried.ptr == &owner->inventory[i]) owner->carried.clear();
        owner->inventory.remove(i, true);
        break;
      }
    action.animation.zero();
    if (GameObject *garden = ObjectOf(action)) {
      // Each feeding adds 50 up to a ceiling of 100: 30 becomes 80, while 70 becomes 100 and not
      // 120.
      const Flt fed = garden->var(String(u"fertilize")).asFloat() + 50;
      garden->var(String(u"fertilize")).set(fed > 100 ? 100.0f : fed);
      garden->updateLook();
    }
    ReleaseTask(action);
    Reward(*this, *owner);
    return true;
  }
};

class Craft : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Crafting"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Task *task = action.task.get();
    if (!task) return true;
    // A task whose object has gone fails the action, whereas having no task at all is accepted.
    if (GameObject *bench = task->object.get()) {
      action.setTarget(bench);
      return true;
    }
    action.fail(String(u"Action Craft - Missing target"));
    return false;
  }
  Bool perform(Action &action) const override { return performAtDevice(*this, action); }
  Bool finish(Action &action) const override {
    action.animation.zero();
    if (GameObject *bench = ObjectOf(action)) {
      // The bench's values are set before updateLook, so that the refreshed look can reflect them.
      bench->switchedOn = 1;
      bench->var(String(u"update")).set(Int(8));
      bench->var(String(u"updateMax")).set(Int(8));
      bench->var(String(u"craft")).set(Int(1));
      bench->updateLook();
      // A bench without an output store has nowhere to put them.
      if (Storage *out = bench->storages.find(STORAGE_OUTPUT)) out->putResource(String(u"sausage"), 10, 2, bench);
    }
    ReleaseTask(action);
    // Rolled after the goods are stored, so the outcome does not change what the bench has put
    // out.
    rollCritical(action);
    if (Character *owner = action.owner.get()) Reward(*this, *owner);
    return true;
  }
  // Passing this object lets the shared brewing roll come back to the override below, which gives
  // crafting the device's own critical success.
  Int rollCritical(Action &action) const override { return rollBrewing(*this, action); }
  void onCriticalSuccess(Action &action) const override { deviceCriticalSuccess(*this, action); }
};

// One object per kind serves all its runs, which is why nothing about a single run may be stored
// in these classes.
Destroy destroy;
Extinguish extinguish;
GetWater getWater;
Fertilize fertilize;
Craft craft;
}  // namespace

void registerFurnitureActionKinds() {
  // Guards against registering the kinds twice when the function is called again.
  static Bool done = false;
  if (done) return;
  done = true;
  registerActionKind("Action_Destroy", destroy);
  registerActionKind("Action_Extinguish", extinguish);
  registerActionKind("Action_GetWater", getWater);
  registerActionKind("Action_Fertilize", fertilize);
  registerActionKind("Action_Craft", craft);
}
