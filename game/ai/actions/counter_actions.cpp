// A guest walks to a counter and waits there to be served; and two small searches: one that only
// frees the guest's places, one that ranks the tables by their company.
#include <algorithm>

#include "engine/math/random.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/guest_visit_actions.h"
#include "game/ai/need.h"
#include "game/ai/task_manager.h"
#include "game/characters/guest.h"
#include "game/base/weighted_choice.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/base/sound_bank.h"

using namespace Ko;

namespace {
// begin picks one usable counter as the walk's target, perform puts the guest in the waiting state
// there and posts the job of serving it, and finish has nothing to undo. The guest, the counter
// and the task end up referring to each other, so a change to one link must keep the others in
// step.
class FindCounter : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Looking for counter"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    // Tenants are served in their rooms.
    if (const Guest *guest = asGuest(&owner); guest && guest->rentedRoom > 0) return false;
    Memx<ObjRef<GameObject>> &counters = ObjectGroups::group(String(u"Counters")).objects;
    // Only a tavern with no counter at all gets the spoken hint. When counters exist but none can
    // be used by this guest, begin fails silently below.
    if (!counters.count()) {
      soundBank.playVoice(u"VedadeL47", 45);
      return false;
    }
    Memc<GameObject *> usable;
    for (Int i = counters.count() - 1; i >= 0; --i)
      if (GameObject *counter = counters[i].get(); counter && counter->canBeUsedBy(&owner)) usable.add(counter);
    // This guard also keeps the draw below from being asked for an index into an empty list.
    if (!usable.count()) return false;
    // Each usable counter can be drawn: with three of them the index is 0, 1 or 2.
    action.setTarget(usable[Int(Random(UInt(usable.count())))]);
    return true;
  }
  Bool perform(Action &action) const override {
    GameObject *counter = dynamic_cast<GameObject *>(action.target.get());
    // The counter may vanish during the walk. The action then completes without an order, a task
    // or the waiting state.
    if (!counter) return true;
    Character &owner = *action.owner.get();
    owner.chat.add(String(u"guestCounter"));
    if (Need *need = servedNeed(action)) need->ordered = 1;
    // The task class is looked up by name. If it is not found no task is posted, but the guest
    // still takes its place at the counter and waits.
    if (const TaskBase *kind = findTaskClass("Task_Counter")) {
      Task &service = taskManager.post(*kind);
      service.character.set(&owner);
      service.attachToObject(counter);
      // The guest keeps its own reference to the task, next to the task's reference to the guest.
      owner.tasks.New().set(&service);
    }
    owner.ai.state.switchTo(String(u"waitingGuest"), false);
    owner.ai.activityValue = -1;
    // Occupancy is recorded on both sides: the counter lists the guest as a user, and the guest
    // remembers the counter as its used object.
    counter->users.New().set(&owner);
    owner.usedObject.set(counter);
    return true;
  }
  Bool finish(Action &) const override { return true; }
};

class FindTarget : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Looking for target"); }
  // The base begin frees the guest's places; nothing is walked to.
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    action.reach = 0.4f;
    // A target set before the start is dropped here, so perform and finish run without one.
    action.target.clear();
    return true;
  }
  Bool perform(Action &) const override { return true; }
  Bool finish(Action &) const override { return true; }
};

class FindCompany : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Looking for Company"); }
  // The tables are ranked by their company, but none is chosen: the walk ends the action.
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    Memc<WeightedOption> ranked;
    Memx<ObjRef<GameObject>> &tables = ObjectGroups::group(String(u"Tables")).objects;
    // An option holds the table's index in the group, not a pointer. Its weight is ten per user:
    // an empty table gets 0, one with three users gets 30.
    for (Int i = 0; i < tables.count(); ++i)
      if (GameObject *table = tables[i].get(); table && table->canBeUsedBy(&owner))
        ranked.New().set(i, 10.0f * Flt(table->users.count()));
    std::sort(ranked.data(), ranked.data() + ranked.count(),
              [](const WeightedOption &a, const WeightedOption &b) { return a.weight < b.weight; });
    return true;
  }
  Bool perform(Action &) const override { return true; }
  Bool finish(Action &) const override { return true; }
};

// One object per kind serves all characters. That works because the methods are const and keep
// what belongs to a single run in the Action or its owner.
FindCounter findCounter;
FindTarget findTarget;
FindCompany findCompany;
}  // namespace

void registerCounterActionKinds() {
  static Bool done = false;
  if (done) return;
  done = true;
  registerActionKind("ActionGeust_FindCounter", findCounter);
  registerActionKind("ActionGeust_FindTarget", findTarget);
  registerActionKind("ActionGeust_FindComapny", findCompany);
}
