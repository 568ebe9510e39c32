// Walking to a random guest entrance, then leaving for the world map (a worker's trip or an
// adventurer's quest) or vanishing there for a while.
#include "game/ai/actions/travel_actions.h"

#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/characters/portal.h"
#include "game/content/scenario.h"
#include "game/tavern/tavern_state.h"
#include "game/world/location.h"
#include "game/world/map/transport.h"

using namespace Ko;

namespace {
// The away mark of travellers is the hidden flag: neither updated nor drawn.
void SetAway(Character &who, Bool away) { who.hidden = away; }

// Stopped, and the walking blend let go at once.
void BringToRest(Character &who) {
  // Stopping comes first; then every movement weight is set to 0, so that no remainder of the walk
  // is left in the pose.
  who.stop();
  ChrBlend &b = who.blend;
  b.turnLeftWeight = b.turnRightWeight = 0;
  b.moveWeight = b.runWeight = b.backwardWeight = b.strafeWeight = b.crouchWeight = 0;
}

// Holds the shared first half, the walk to a random portal. The kinds below differ in what they do
// on arrival.
class Travel : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Going To Map"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    action.setTarget(randomSpawnPortal());
    return true;
  }
};

class GoToMap : public Travel {
 public:
  // Nothing to play or wait for at the portal; the departure itself is in finish.
  Bool perform(Action &) const override { return true; }
  Bool finish(Action &action) const override {
    Worker *worker = asWorker(action.owner.get());
    if (!worker) return true;
    worker->stop();
    Location *home = scenario.localMap.home;
    Location *place = dynamic_cast<Location *>(action.extra.other.get());
    // A place that is not among the local map's locations is dropped, and the trip goes to the
    // home place instead.
    if (place && scenario.localMap.locations.validIndex(place) < 0) place = nullptr;
    // Checked before the worker is hidden, so a trip that cannot start leaves it visible in the
    // tavern.
    if (!home) {
      worker->log(String(u"No home place on the map: the trip does not start"));
      return true;
    }
    SetAway(*worker, true);
    sendWorkerToMap(*worker, place ? *place : *home, action.extra.text);
    return true;
  }
};

class StartQuest : public Travel {
 public:
  Bool perform(Action &action) const override {
    if (Character *owner = action.owner.get()) owner->stop();
    return true;
  }
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return true;
    owner->stop();
    Guest *guest = asGuest(owner);
    Location *home = scenario.localMap.home;
    if (!guest || !home) return true;
    Memx<QuestAdventurer> &quests = tavernState.adventurerQuests;
    // Running from the end keeps the indices still to come valid even if the current entry were
    // removed.
    for (Int i = quests.count() - 1; i >= 0; --i) {
      const QuestAdventurer &quest = quests[i];
      // The quest is known only by its id as hex text in extra.text. Entries without a valid id
      // are passed over before the comparison.
      if (!quest.id.valid() || !Equal(quest.id.toHex(), action.extra.text)) continue;
      SetAway(*guest, true);
      BringToRest(*guest);
      Transport &trip = transports.New();
      trip.alwaysVisible = 1;
      trip.alpha = 1;
      trip.startQuestTraveller(guest, *home, quest);
    }
    return true;
  }
};

class Vanish : public Travel {
 public:
  // A hidden worker is not updated otherwise, and the wait that leads to finish, where it
  // reappears, has to go on.
  Bool runsWhileAway() const override { return true; }
  Bool perform(Action &action) const override {
    if (Worker *worker = asWorker(action.owner.get())) SetAway(*worker, true);
    // A wait of 12 gives a full duration of 12; a wait of 0 or less gives -1. Only workers are
    // hidden, so another owner stays in view.
    action.fullDuration = action.waitTimer > 0 ? action.waitTimer : -1.0f;
    return true;
  }
  Bool finish(Action &action) const override {
    if (Worker *worker = asWorker(action.owner.get())) SetAway(*worker, false);
    return true;
  }
};

GoToMap goToMap;
StartQuest startQuest;
Vanish vanish;
}  // namespace

void registerTravelActionKinds() {
  static Bool done = false;
  if (!done) {
    done = true;
    registerActionKind("Action_GoToMap", goToMap);
    registerActionKind("Action_StartQuest", startQuest);
    registerActionKind("Action_Vanish", vanish);
  }
}

// Index 0 is the bottom of the worker's actions, so what lies above comes first. place may be
// null, which finish turns into the home place.
Action &sendWorkerAction(Worker &worker, Location *place, const String &purpose) {
  Action &action = worker.ai.actions.insertNew(0);
  action.setup(goToMap, worker);
  action.start(true);
  // Set after the start, which is early enough because GoToMap reads both only in finish.
  action.extra.other.set(place);
  action.extra.text = purpose;
  return action;
}
