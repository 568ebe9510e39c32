// A thieving guest sneaks to the nearest storage holding a resource, takes three units and runs
// off as a plain wandering guest; a worker lifts loot from a guest's baggage on a critical
// success of its skill; a drunkard worker takes a swig of lager, which leaves the lager where it
// is and the worker drunker.
#include "game/ai/actions/theft_actions.h"

#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/goods_actions.h"
#include "game/ai/task.h"
#include "game/ai/task_manager.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/objects/game_object.h"
#include "game/tavern/base_resources.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;
using namespace GoodsWork;

namespace {
namespace Anim = AssetIds::Animation;

// Storages of this priority or more are never robbed or drunk from.
constexpr Int PriorityBound = 5;

Vec PosOf(const Character &c) { return static_cast<const TulObject &>(c).pos(); }

Flt Draw() { return Random.randomFloat(0, 100); }

// The skill roll of stealing, without its effects: -1 a critical failure, 1 a critical success.
// Both draws are made, as the other skill rolls make them.
Int StealOutcome(const Worker &worker) {
  const Flt L = Flt(worker.level), M = worker.moodSum;
  const Flt r1 = Draw(), r2 = Draw();
  if (r1 < 10 - L - 0.1f * M) return -1;
  return r2 < 0.1f * M + L ? 1 : 0;
}

void TurnToTarget(Action &action, Character &owner) {
  if (TulObject *at = action.target.get()) owner.turnTo(at->pos(), 5);
}

void Tire(const ActionBase &kind, Character &owner) {
  if (Worker *worker = asWorker(&owner)) worker->tiredness += kind.baseValue();
}

// What one entry of a guest's baggage brings the tavern.
void ApplyLoot(const String &key, const Guest &guest) {
  if (Equal(key, u"gold1") || Equal(key, u"gold2") || Equal(key, u"gold3")) {
    tavernState.addGold(Random(20, 50), IncomeKind::Other, String());
  } else if (Equal(key, u"gossips1") || Equal(key, u"gossips2") || Equal(key, u"gossips3")) {
    const Int pool = Random(1, 3);
    tavernState.addGossipPoints(pool, Random(1, 5), true, PosOf(guest));
  } else if (Equal(key, u"recipe1")) {
    const String recipe = findRandomRecipe(false, String(u"2"));
    if (recipe.is()) tavernState.knownRecipes.learn(recipe);
  } else {
    Int low = 0, high = 0;
    if (Equal(key, u"baggage1")) low = 1, high = 5;
    else if (Equal(key, u"baggage2")) low = 2, high = 8;
    else if (Equal(key, u"baggage3")) low = 5, high = 10;
    if (!high) return;
    const String resource = randomResourceKey(String());
    if (resource.is()) storeResource(resource, Random(low, high));
  }
}

class Steal : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Steal"); }
  Bool begin(Action &action) const override {
    // The crime shows from the first moment, even on a begin that fails.
    action.crime = 1;
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    if (!action.extra.name.is()) action.extra.name = randomOwnedResourceKey(String());
    GameObject *store = findStorageFor(PosOf(owner), action.extra.name, PriorityBound, true, false);
    if (!store) {
      action.fail(String(u"Resource not found: ") + action.extra.name);
      return false;
    }
    action.setTarget(store);
    action.extra.index = 3;
    owner.sneaking = 1;
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    TurnToTarget(action, owner);
    setWait(*this, action, owner, duration, true);
    owner.customAnimTime = 0;
    poseOn(action, Anim::theft_steal);
    owner.sneaking = 0;
    return true;
  }
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return true;
    owner->sneaking = 0;
    poseOff(action);
    if (GameObject *store = objectOf(action))
      if (Storage *part = store->storages.find(STORAGE_STOCK)) {
        for (Int i = part->items.count() - 1; i >= 0; --i)
          if (part->items[i].isResource(action.extra.name)) {
            owner->takeItem(part->items[i], part->items, action.extra.index, false, false);
            break;
          }
        store->updateLook();
        tavernState.refreshMenu();
      }
    owner->running = 1;
    owner->needs.clear();
    owner->releaseTargets(true);
    // This action goes with the rest: nothing below may touch it.
    owner->ai.actions.clear();
    owner->setDefaultState(String(u"wonderGuest"));
    owner->ai.state.switchToDefault(false);
    return true;
  }
  void fail(Action &action) const override {
    ActionBase::fail(action);
    if (Character *owner = action.owner.get()) owner->sneaking = 0;
  }
  Int rollCritical(Action &) const override { return 0; }
};

class StealFromGuest : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Steal"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    if (Task *task = action.task.get()) {
      action.extra.order = task->extra.order;
      if (Character *guest = task->character.get())
        action.setTarget(guest);
      else
        action.target.clear();
    }
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    TurnToTarget(action, owner);
    setWait(*this, action, owner, duration, false);
    return true;
  }
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    poseOff(action);
    if (dynamic_cast<Guest *>(action.target.get())) rollCritical(action);
    if (action.task.get()) {
      releaseTask(action, true);
      taskManager.markDirty();
    }
    if (owner) reward(*this, *owner);
    return true;
  }
  Int rollCritical(Action &action) const override {
    const Worker *worker = asWorker(action.owner.get());
    if (!worker) return 0;
    const Int outcome = StealOutcome(*worker);
    if (outcome < 0) onCriticalFail(action);
    if (outcome > 0) onCriticalSuccess(action);
    return outcome;
  }
  // Each success in a row is a mood and a piece of loot. The baggage is checked before the next
  // roll, so a worker sure to succeed stops once the baggage is empty.
  void onCriticalSuccess(Action &action) const override {
    for (;;) {
      ActionBase::onCriticalSuccess(action);
      Guest *guest = dynamic_cast<Guest *>(action.target.get());
      if (!guest || !guest->loot.count()) return;
      const Int i = Int(Random(UInt(guest->loot.count())));
      const String key = guest->loot[i].key;
      guest->loot.remove(i, false);
      ApplyLoot(key, *guest);
      if (!guest->loot.count()) return;
      const Worker *worker = asWorker(action.owner.get());
      const Int again = worker ? StealOutcome(*worker) : 0;
      if (again < 0) onCriticalFail(action);
      if (again <= 0) return;
    }
  }
};

class SnatchBooze : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Snatchin Booze"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    const String lager(u"lager");
    GameObject *store = findStorageFor(PosOf(*action.owner.get()), lager, PriorityBound, true, false);
    if (!store) {
      action.fail(String(u"Resource not found: ") + lager);
      return false;
    }
    action.setTarget(store);
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    TurnToTarget(action, owner);
    setWait(*this, action, owner, duration, true);
    owner.customAnimTime = 0;
    poseOn(action, Anim::work_hand);
    return true;
  }
  // A swig only: the lager stays in the storage.
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    poseOff(action);
    if (!owner) return true;
    owner->setDrunkenness(owner->drunkLevel + 1);
    owner->setMood(String(u"drunk"), 2, 3);
    Tire(*this, *owner);
    return true;
  }
  Int rollCritical(Action &) const override { return 0; }
};

Steal stealKind;
StealFromGuest stealFromGuestKind;
SnatchBooze snatchBoozeKind;
}  // namespace

void registerTheftActionKinds() {
  registerActionKind("Action_Steal", stealKind);
  registerActionKind("Action_StealFromGuest", stealFromGuestKind);
  registerActionKind("Action_SnatchBooze", snatchBoozeKind);
}
