/*
 * Runs four hostile acts through single shared objects, so whatever belongs to one act is kept in
 * its Action (target, extra, timers) or in the owner, never in the kind. For each act, begin picks
 * a target and fills the action, perform sets the pose and the wait, and finish applies the effect
 * and moves the owner's state machine on. Each finish also empties the owner's action list, and
 * the running action goes with it. Everything needed from the action must therefore be read before
 * that point, and only the owner may be used after it.
 */
#include "game/ai/actions/hostile_actions.h"

#include <cmath>

#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/guest_visit_actions.h"
#include "game/ai/fighting_module.h"
#include "game/ai/need.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/base/weighted_choice.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/base_resources.h"
#include "game/tavern/item.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
namespace Anim = AssetIds::Animation;

Vec PosOf(const Character &c) { return static_cast<const TulObject &>(c).pos(); }

void SwitchState(Character &c, const Char *state) {
  c.ai.state.switchTo(String(state), false);
}

// The timed animation of a perform: the wait, the shown duration and the pose, facing the target.
void TimedPose(Action &action, Character &owner, const UID &animation, Flt seconds) {
  if (const TulObject *target = action.target.get()) owner.turnTo(target->pos(), 5);
  action.waitTimer = seconds;
  // A time of zero or less is stored as -1 in fullDuration, while waitTimer keeps the value as it
  // came.
  action.fullDuration = seconds > 0 ? seconds : -1.0f;
  owner.customAnimTime = 0;
  action.animation = animation;
}

// Whoever ends a hostile act lets go of everything it had queued; the list goes last, this
// action with it.
void DropEverything(Character &owner) {
  owner.needs.clear();
  owner.releaseTargets(true);
  owner.ai.actions.clear();
}

// Counts by profession alone: a guard who is asleep or busy elsewhere counts as much as one on
// duty.
Int GuardCount() {
  Int guards = 0;
  for (Int i = 0; i < Workers.count(); ++i)
    if (Equal(Workers[i].professionKey, u"guard", true)) ++guards;
  return guards;
}

// Runs to the nearest object of the flammable group, poses there, lights it and leaves the owner
// in the fleeingGuest state, still running.
class Arson : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Arson"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character *owner = action.owner.get();
    GameObject *fuel = findNearestUsableObject(PosOf(*owner), String(u"flammable"), false, nullptr, true, true, -1);
    if (!fuel) {
      action.fail(String(u"Object not found: ") + action.extra.text);
      return false;
    }
    action.setTarget(fuel);
    owner->running = 1;
    return true;
  }
  Bool perform(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return false;
    const Flt d = scaleDuration(*owner, duration);
    // With a scaled duration of 10 the action waits 8 seconds, and the next line replaces the 8
    // that TimedPose put in fullDuration with 7.5.
    TimedPose(action, *owner, Anim::hostile_arson, d - 2.0f);
    action.fullDuration = d > 0 ? d - 2.5f : -1.0f;
    owner->sneaking = 0;
    return true;
  }
  // The fire starts only after the wait is over. By then the target may be gone, in which case the
  // cast gives null and nothing is lit, or its condition may have dropped to 0, which rules out
  // lighting it as well.
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return true;
    owner->sneaking = 0;
    action.animation.zero();
    // An object that caught fire meanwhile is not lit a second time.
    if (GameObject *fuel = dynamic_cast<GameObject *>(action.target.get()))
      if (!fuel->var(String(u"onFire")).asBool() && fuel->condition > 0) fuel->setOnFire();
    owner->running = 1;
    owner->stopMove();
    DropEverything(*owner);
    // The state changes after the list has been emptied, so nothing the new state may queue is
    // wiped.
    SwitchState(*owner, u"fleeingGuest");
    return true;
  }
  void fail(Action &action) const override {
    ActionBase::fail(action);
    if (Character *owner = action.owner.get()) owner->sneaking = 0;
  }
};

// The robbers: a rob inside or anywhere, a rob out only at a storage outside every room.
class Rob : public ActionBase {
 public:
  // One class serves both robberies: the flag narrows the choice of storage and changes the
  // description, and the animation is the only other difference.
  Rob(Bool outside, const UID &animation) : outside_(outside), animation_(animation) {}
  String description(Action &) const override { return String(outside_ ? u"Rob out" : u"Rob"); }
  Bool begin(Action &action) const override {
    // Set before the base check, so the action is marked as a crime even when begin then refuses
    // it.
    action.crime = 1;
    if (!ActionBase::begin(action)) return false;
    Character *owner = action.owner.get();
    // A starter may name the resource to steal. Without a name one is drawn here and kept in
    // extra.text, because finish searches the stock by the same key.
    if (!action.extra.text.is()) action.extra.text = randomOwnedResourceKey(String());
    GameObject *store = findStorageFor(PosOf(*owner), action.extra.text, 5, true, false);
    // Only the one storage found is judged: if it lies in a room, a rob out fails instead of
    // asking for another.
    if (!store || (outside_ && store->roomId() != -1)) {
      action.fail(String(u"Resource not found: ") + action.extra.text);
      return false;
    }
    action.setTarget(store);
    // Overwrites whatever number the starter gave; finish passes it to takeItem as the amount.
    action.extra.number = 5;
    owner->running = 1;
    return true;
  }
  Bool perform(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return false;
    TimedPose(action, *owner, animation_, scaleDuration(*owner, duration));
    return true;
  }
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return true;
    owner->sneaking = 0;
    action.animation.zero();
    if (GameObject *store = dynamic_cast<GameObject *>(action.target.get()))
      if (Storage *stock = store->storages.find(STORAGE_STOCK)) {
        // Only the last matching item in the stock is robbed. takeItem is handed the list as well
        // as the item, so the loop stops right after it and uses no index again.
        for (Int i = stock->items.count() - 1; i >= 0; --i)
          if (stock->items[i].isResource(action.extra.text)) {
            owner->takeItem(stock->items[i], stock->items, action.extra.number, false, false);
            break;
          }
        store->updateLook();
        tavernState.refreshMenu();
      }
    owner->running = 0;
    // The default has to be set before switchToDefault below, which goes to whatever state is
    // stored here.
    owner->setDefaultState(String(u"wonderGuest"));
    DropEverything(*owner);
    owner->ai.state.switchToDefault(false);
    return true;
  }
  void fail(Action &action) const override {
    ActionBase::fail(action);
    if (Character *owner = action.owner.get()) {
      owner->sneaking = 0;
      owner->running = 0;
    }
  }
  Int rollCritical(Action &) const override { return 0; }

 private:
  Bool outside_;
  UID animation_;
};

// Picks another guest as victim, plays a fuss in front of them and then turns the owner into a
// fighter.
class FussUp : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Making a fuss"); }
  // With no guards the threshold is 0 and every roll passes; with two it is 0.75, so one try in
  // four gets through. The roll comes before the base begin, so a lost roll leaves the action
  // untouched.
  Bool begin(Action &action) const override {
    // Every guard halves the chance that a fuss gets going.
    if (Random.unitFloat() < 1 - std::pow(0.5f, Flt(GuardCount()))) return false;
    if (!ActionBase::begin(action)) return false;
    Character *owner = action.owner.get();
    Memc<Guest *> victims;
    Memc<WeightedOption> options;
    for (Int i = Guests.count() - 1; i >= 0; --i) {
      Guest &guest = Guests[i];
      const Resident *resident = guest.validResident();
      const CharacterStateBase *state = guest.ai.state.current;
      // A victim must be a visiting resident other than the owner. A guest without a current state
      // counts as approachable.
      if (!resident || !resident->visiting || (state && !state->approachable) || &guest == owner) continue;
      // Near guests are likelier victims: at distance 5 the weight is 80, and from 24.75 on it
      // stays at 1, so distant ones remain possible. The option's number is the slot the guest
      // gets in victims on the next line, so the two calls must keep this order.
      options.New().set(victims.count(), Max(1.0f, 100 - 4 * Dist(PosOf(*owner), PosOf(guest))));
      victims.add(&guest);
    }
    const Int chosen = options.count() ? WeightedChoice::pickIndex(options) : -1;
    if (chosen < 0) return false;
    Guest *victim = victims[chosen];
    if (action.extra.text.is() && owner->fightingModule() && NamedOpponentFights(action.extra.text))
      owner->ai.state.value.set(action.extra.text);
    action.setTarget(victim);
    owner->ai.target.set(victim);
    owner->releaseTargets(true);
    return true;
  }
  Bool perform(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner || !owner->awake) return false;
    owner->customAnimTime = 0;
    action.animation = Random(2u) ? Anim::hostile_fuss2 : Anim::hostile_fuss1;
    action.waitTimer = scaleDuration(*owner, duration);
    owner->stopMove();
    return true;
  }
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return true;
    // The need is found through the action's extra.id, so this must happen before the list holding
    // the action is cleared. Unlike the other hostile acts, this one keeps the owner's needs.
    if (Need *need = servedNeed(action)) need->satisfied = 1;
    owner->ai.actions.clear();
    // The module is prepared before the switch to the fighting state. An owner without one skips
    // this step but still changes state.
    if (FightingModule *module = owner->fightingModule()) {
      if (asWorker(owner))
        module->initWorker(*owner);
      else
        module->initGuest(*owner, false);
    }
    owner->setDefaultState(String(u"fightingGuest"));
    SwitchState(*owner, u"fightingGuest");
    return true;
  }

 private:
  // The first guest whose resident has this key decides the answer; if no guest has it, the result
  // is false.
  static Bool NamedOpponentFights(const String &residentKey) {
    for (Int i = 0; i < Guests.count(); ++i) {
      const Resident *resident = Guests[i].validResident();
      if (resident && Equal(resident->key, residentKey, true)) return Guests[i].fightingModule() != nullptr;
    }
    return false;
  }
};

// The kinds must outlive every action that runs them, so they live at namespace scope.
Arson arsonKind;
Rob robKind(false, Anim::hostile_rob);
Rob robOutKind(true, Anim::hostile_robOutside);
FussUp fussUpKind;
}  // namespace

void registerHostileActionKinds() {
  registerActionKind("Action_Arson", arsonKind);
  registerActionKind("Action_Rob", robKind);
  registerActionKind("Action_RobOut", robOutKind);
  registerActionKind("ActionGeust_FussUp", fussUpKind);
}
