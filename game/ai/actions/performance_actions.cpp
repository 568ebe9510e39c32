/*
 * Handles a performer's closing bow, a worker's spell at a gambling table and a worker amusing a
 * guest. The two worker kinds settle on a target in begin; all three set their timer in perform
 * and tidy up in finish. The hold on a stage or table is recorded on both sides, in the object's
 * `users` and in the character's `usedObject`, so ending an action means clearing both. At the
 * gambling table the state switch has to come before the table is taken.
 */
#include "game/ai/actions/performance_actions.h"

#include "content/asset_ids.h"
#include "engine/graphics/animation.h"
#include "engine/math/random.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/device_actions.h"
#include "game/ai/task_manager.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/base/weighted_choice.h"
#include "game/objects/game_object.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
Vec PosOf(const TulObject &object) { return object.pos(); }

void SwitchState(Character &owner, const Char *state) {
  owner.ai.state.switchTo(String(state), false);
}

// The stage and whatever the performer used are free for anyone again.
void FreeStage(Action &action) {
  Character *owner = action.owner.get();
  action.animation.zero();
  // Comes before the owner check, so the stage is freed even when the performer is gone. The whole
  // user list is emptied, not one entry.
  if (GameObject *stage = dynamic_cast<GameObject *>(action.target.get())) stage->users.clear();
  if (!owner) return;
  if (GameObject *used = owner->usedObject.get()) used->users.clear();
  owner->usedObject.clear();
}

class EndPerformance : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Ending performance"); }
  Bool perform(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return false;
    const Flt wait = scaleDuration(*owner, 6);
    // The scaled length goes into fullDuration, with -1 for zero or less; the wait itself is the
    // fixed 4 set below.
    action.fullDuration = wait > 0 ? wait : -1.0f;
    const Guest *guest = asGuest(owner);
    // Set here because BackToOwnDay reads it at the end: a guest whose rentedRoom is not -1 goes
    // to "rent", any other performer to "wonderGuest".
    owner->setDefaultState(String(guest && guest->rentedRoom != -1 ? u"rent" : u"wonderGuest"));
    action.animation = AssetIds::Animation::anim_M_Bard_Anim_Bowing_01;
    // A body without the bow stays as it is rather than ending the program.
    if (owner->skeleton.skeleton && owner->skeleton.findSkelAnim(action.animation))
      owner->playAnimation(action.animation, 0.5f, false);
    action.waitTimer = 4;
    return true;
  }
  Bool finish(Action &action) const override {
    FreeStage(action);
    BackToOwnDay(action);
    return true;
  }
  void fail(Action &action) const override {
    ActionBase::fail(action);
    FreeStage(action);
    BackToOwnDay(action);
  }

 private:
  // The bow over, the bard goes back to its default state now, not when the performer's state
  // runs out hours later.
  static void BackToOwnDay(Action &action) {
    Character *owner = action.owner.get();
    // A state entered in the meantime is left alone, and the last check covers a failure that
    // comes before a default state was set.
    if (owner && Equal(owner->ai.state.currentKey, u"performance") && owner->defaultState.is())
      SwitchState(*owner, owner->defaultState());
  }
};

class GamblingStand : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Gambling Stand"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    // Grows below by the table's half depth: with a half depth of 0.5 the worker may stop 1.25
    // from the middle.
    action.reach = 0.75f;
    Task *task = action.task.get();
    // Without a task the stand still begins, but no table is chosen; perform without a table sets
    // the wait and leaves the state as it is.
    if (!task) return true;
    if (GameObject *table = task->object.get()) {
      action.setTarget(table);
      // The walk aims at the table's middle, inside its top.
      action.reach += table->halfDepth();
      return true;
    }
    action.fail(String(u"Gambling Stand - Missing Target"));
    return false;
  }
  Bool perform(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return false;
    action.waitTimer = scaleDuration(*owner, 4);
    GameObject *table = dynamic_cast<GameObject *>(action.target.get());
    if (!table) return true;
    // The switch lets go of any used object, so the table is taken after it.
    SwitchState(*owner, u"gamble");
    // The state knows its table after the stand has let go of it.
    owner->ai.state.object.set(table);
    table->users.New().set(owner);
    owner->usedObject.set(table);
    owner->turnTo(PosOf(*table), 5);
    return true;
  }
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return true;
    // Backwards, because entries are removed on the way. Other users of the table keep their
    // entries, unlike in FreeStage.
    if (GameObject *table = owner->usedObject.get())
      for (Int i = table->users.count() - 1; i >= 0; --i)
        if (table->users[i].get() == owner) table->users.remove(i, true);
    owner->usedObject.clear();
    return true;
  }
};

class Entertain : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Entertain guest"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    Memc<WeightedOption> options;
    for (Int i = Guests.count() - 1; i >= 0; --i) {
      Guest &g = Guests[i];
      const Resident *r = g.checkedResident();
      if (!r || !r->visiting || Equal(g.ai.state.currentKey, u"leavingGuest")) continue;
      // Nearer guests weigh more: at 10 units the weight is 60, and from 24.75 units on it stays
      // at 1, so a distant guest remains a candidate.
      const Flt weight = 100 - 4 * Dist(PosOf(g), PosOf(owner));
      options.New().set(i, weight > 1 ? weight : 1);
    }
    if (!options.count()) return false;
    const Int picked = WeightedChoice::pickIndex(options, Random.randomFloat(0, 100));
    // The options carry indexes into Guests, so the pick is checked against that list before it is
    // used.
    if (picked < 0 || picked >= Guests.count()) return false;
    Guest &guest = Guests[picked];
    action.setTarget(&guest);
    guest.attention.set(&owner);
    guest.attentionHours = 2;
    return true;
  }
  Bool perform(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return false;
    if (TulObject *target = action.target.get()) owner->turnTo(PosOf(*target), 5);
    action.waitTimer = scaleDuration(*owner, 4);
    return true;
  }
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    action.animation.zero();
    if (Guest *guest = asGuest(dynamic_cast<Character *>(action.target.get()))) {
      rollCritical(action);
      // About 35 times in 100 the talk yields gossip at the guest's position. If the guest is gone
      // this is skipped, but the task below is closed all the same.
      if (Random.randomFloat(0, 100) < 35) tavernState.addGossipPoints(Random(1, 3), 1, true, PosOf(*guest));
    }
    if (Task *task = action.task.get()) {
      task->release();
      task->finished = 1;
    }
    taskManager.markDirty();
    // By now the task is closed and the manager told, so a missing owner skips just the experience
    // and tiredness.
    if (!owner) return true;
    addExperience(*owner, experience);
    if (Worker *worker = dynamic_cast<Worker *>(owner)) worker->tiredness += value;
    return true;
  }
  Int rollCritical(Action &action) const override { return rollBrewing(*this, action); }
};

EndPerformance endPerformance;
GamblingStand gamblingStand;
Entertain entertain;
}  // namespace

void registerPerformanceActionKinds() {
  static Bool done = false;
  if (done) return;
  done = true;
  registerActionKind("Action_EndPerformance", endPerformance);
  registerActionKind("Action_GamblingStand", gamblingStand);
  registerActionKind("Action_Entertain", entertain);
}
