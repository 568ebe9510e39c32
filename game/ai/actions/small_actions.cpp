// A gossiper chats with a tenant and may earn gossip points; a worker makes a bed (unless
// somebody lies in it); a worker switches a device on or off; a character looks out of a window
// of its room; a script walks a character to a point. The window and the script's point are
// spots that go with their action, whichever way it ends.
#include "game/ai/actions/small_actions.h"

#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/device_actions.h"
#include "game/ai/actions/goods_actions.h"
#include "game/ai/task.h"
#include "game/ai/task_manager.h"
#include "game/ai/virtual_target.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/base/game_clock.h"
#include "game/base/weighted_choice.h"
#include "game/base/cell_key.h"
#include "game/objects/display_lookups.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/objects/wall.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_fire.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;
using namespace GoodsWork;

namespace {
namespace Anim = AssetIds::Animation;

Vec PosOf(const Character &c) { return static_cast<const TulObject &>(c).pos(); }

// Serves as a percentage for chances and as the draw for the weighted pick.
Flt Draw() { return Random.randomFloat(0, 100); }

void TurnToTarget(Action &action, Character &owner) {
  if (TulObject *at = action.target.get()) owner.turnTo(at->pos(), 5);
}

// Released and done, and the board looks at its tasks again.
void CloseTask(Action &action) {
  // A kind can run without a task; then there is nothing to release and the board is left alone.
  if (!action.task.get()) return;
  releaseTask(action, true);
  taskManager.markDirty();
}

// The spot named by the text leaves the map.
void DropNamedSpot(const String &name) {
  // An empty name, or a spot already gone, is passed over, so a second call for the same name does
  // no harm.
  if (name.is() && virtualTargets.find(name)) virtualTargets.remove(name);
}

// A gossip point of a random pool now and then: the better the worker, the more often.
void MaybeGossipPoint(Action &action) {
  const Guest *guest = dynamic_cast<Guest *>(action.target.get());
  if (!guest) return;
  const Worker *worker = asWorker(action.owner.get());
  const Flt level = worker ? Flt(worker->level) : 0;
  // A worker of level 10 has 35 chances in 100. An owner who is no worker counts as level 0 and
  // has 25. One to three points are given, at the guest's place.
  if (Draw() < level + 25) tavernState.addGossipPoints(Random(1, 3), 1, true, PosOf(*guest));
}

// begin draws a tenant, nearer ones more often, and holds his attention; perform turns to him and
// waits; finish rolls for gossip points. A critical success rolls for points a second time.
class Gossip : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Gossip with "); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    Memc<WeightedOption> options;
    for (Int i = Guests.count() - 1; i >= 0; --i) {
      Guest &guest = Guests[i];
      const Resident *resident = guest.checkedResident();
      // Left out are guests who are not tenants, those leaving and those whose state is not
      // approachable. A guest without a current state stays in.
      if (!resident || !resident->tenant) continue;
      if (Equal(guest.ai.state.currentKey, u"leavingGuest")) continue;
      if (const CharacterStateBase *state = guest.ai.state.current; state && !state->approachable) continue;
      // Each unit of distance costs 4: a tenant 5 away weighs 80, one 20 away weighs 20. From
      // 24.75 on the weight stays at 1, so a distant tenant can still be drawn.
      const Flt weight = 100 - 4 * Dist(PosOf(guest), PosOf(owner));
      options.New().set(i, weight > 1 ? weight : 1);
    }
    if (!options.count()) return false;
    // The result is an index into Guests, as stored with each option, and not a place in the
    // options list. It is checked against the range before use.
    const Int picked = WeightedChoice::pickIndex(options, Draw());
    if (picked < 0 || picked >= Guests.count()) return false;
    Guest &guest = Guests[picked];
    action.setTarget(&guest);
    // The tenant stops for two seconds.
    guest.attention.set(&owner);
    guest.attentionHours = 2 * gameClock.rate;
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
    // The tenant may be gone by now. Then nothing is rolled, but the task is still closed and the
    // owner still rewarded.
    if (dynamic_cast<Guest *>(action.target.get())) {
      rollCritical(action);
      MaybeGossipPoint(action);
    }
    CloseTask(action);
    if (owner) reward(*this, *owner);
    return true;
  }
  Int rollCritical(Action &action) const override { return rollBrewing(*this, action); }
  void onCriticalSuccess(Action &action) const override {
    ActionBase::onCriticalSuccess(action);
    MaybeGossipPoint(action);
  }
};

class MakeBed : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Cleaning a bed"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    // With a task its object becomes the target; without one the target the action already has
    // stands.
    if (Task *task = action.task.get()) {
      GameObject *bed = task->object.get();
      if (!bed) {
        action.fail(String(u"Make Bed - Missing Target"));
        return false;
      }
      action.setTarget(bed);
    }
    // Nobody makes a bed somebody lies in.
    GameObject *bed = objectOf(action);
    // An action without a bed passes; a full bed ends the begin without a failure text.
    return !(bed && bed->isFull());
  }
  Bool interrupt(Action &action) const override {
    GameObject *nearest =
        findNearestUsableObject(PosOf(*action.owner.get()), String(u"beds"), false, nullptr, false, true, -1);
    GameObject *bed = objectOf(action);
    // The present bed is kept as long as no fire burns in the tavern and it is not shattered.
    // Otherwise the nearest usable bed replaces it and the work starts over with the full
    // duration, or the action fails when there is none.
    if (bed && !tavernFire.active && bed->destructible.mode != DESTRUCT_SHATTERED) return true;
    if (!nearest) {
      action.fail(String(u"No related objects"));
      return false;
    }
    action.waitTimer = duration;
    action.fullDuration = duration;
    action.setTarget(nearest);
    return false;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    TurnToTarget(action, owner);
    setWait(*this, action, owner, duration, true);
    playWorkSound(AssetIds::Sound::chores_makeBed, owner);
    owner.customAnimTime = 0;
    poseOn(action, Anim::chores_makeBed);
    return true;
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    poseOff(action);
    if (GameObject *bed = objectOf(action)) {
      bed->var(String(u"dirtness")).set(0.0f);
      // Comes after the reset, so that the look can follow the new dirtness.
      bed->updateLook();
    }
    releaseTask(action, false);
    rollCritical(action);
    reward(*this, owner);
    return true;
  }
  Int rollCritical(Action &action) const override { return rollBrewing(*this, action); }
  // The bed shines and the worker is pleased.
  void onCriticalSuccess(Action &action) const override {
    // The effect goes to the action's present target, which interrupt may have changed to a bed
    // other than the task's.
    if (GameObject *bed = objectOf(action)) {
      bed->switchedOn = 1;
      bed->showSuccessEffect(5);
    }
    ActionBase::onCriticalSuccess(action);
  }
};

class OnObject : public ActionBase {
 public:
  String description(Action &action) const override {
    const TulObject *at = action.target.get();
    return String(u"Object On/Off: ") + (at ? at->name() : String());
  }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Task *task = action.task.get();
    // Without a task the begin passes, but finish then switches nothing, since the direction is
    // kept on the task.
    if (!task) return true;
    GameObject *object = task->object.get();
    if (!object) {
      action.fail(String(u"Action Object On/Off - Missing Target"));
      return false;
    }
    action.setTarget(object);
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    TurnToTarget(action, owner);
    setWait(*this, action, owner, duration, false);
    owner.customAnimTime = 0;
    poseOn(action, Anim::work_hand);
    return true;
  }
  // The task says which way: "onObject" carries 1, "offObject" 0.
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    const Task *task = action.task.get();
    if (GameObject *object = objectOf(action); object && task) {
      // Anything other than 0 switches on.
      if (task->extra.index != 0)
        object->switchOn();
      else
        object->switchOff();
    }
    poseOff(action);
    // Follows the switching because the direction is read from the task, which is released here.
    CloseTask(action);
    if (owner) reward(*this, *owner);
    return true;
  }
};

// The action creates its own virtual spot in front of a window and walks to it. finish takes that
// spot off the map again, so it must not be shared with another action.
class LookThroughWindow : public OwnSpotAction {
 public:
  String description(Action &) const override { return String(u"Looking through window"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    action.reach = 0.4f;
    Room *room = roomAt(PosOf(*action.owner.get()));
    if (!room) return false;
    Vec direction;
    // randomWall also fills direction, which the spot is computed from. A room without a window
    // ends the begin before a spot is added.
    Wall *window = room->randomWall(direction, WALL_WINDOW, Vec());
    if (!window) return false;
    // The spot is set back from the window against direction, so the walk ends short of the wall.
    // A window at x 10 with direction (1, 0, 0) gives a spot at about x 9.41.
    action.setTarget(&virtualTargets.add(window->pos() - direction * 0.58823526f));
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    if (const TulObject *spot = action.target.get()) {
      // Only the spot was kept, so the window is looked up again around the spot's cell, and the
      // first one found is faced. If there is none by now, the owner turns to the spot itself.
      Memc<Wall *> windows = wallsAround(CellKey::fromPosition(spot->pos()), WALL_WINDOW);
      owner.turnTo(windows.count() ? windows[0]->pos() : spot->pos(), 5);
    }
    owner.customAnimTime = 0;
    action.waitTimer = 6;
    poseOn(action, Anim::idle_lookOutOfWindow);
    return true;
  }
  Bool finish(Action &action) const override {
    poseOff(action);
    dropOwnSpot(action);
    return true;
  }
};

// The script names its point by the key in the text.
class MoveTo : public ActionBase {
 public:
  String description(Action &action) const override {
    const TulObject *at = action.target.get();
    return at ? String(u"Moving ") + at->pos().asText() : String(u"Error");
  }
  // The walk is the whole action, so on arrival there is nothing left to do but drop the spot.
  Bool perform(Action &) const override { return true; }
  Bool finish(Action &action) const override {
    DropNamedSpot(action.extra.text);
    return true;
  }
  void cancel(Action &action) const override { DropNamedSpot(action.extra.text); }
  void fail(Action &action) const override {
    // The spot goes before the base fail, while the action still holds its name.
    DropNamedSpot(action.extra.text);
    ActionBase::fail(action);
  }
};

// The registry gets these objects by reference, so they have to outlive each action that uses
// them, and a field added to a kind would be shared by all characters.
Gossip gossipKind;
MakeBed makeBedKind;
OnObject onObjectKind;
LookThroughWindow lookThroughWindowKind;
MoveTo moveToKind;
}  // namespace

void registerSmallActionKinds() {
  registerActionKind("Action_Gossip", gossipKind);
  registerActionKind("Action_MakeBed", makeBedKind);
  registerActionKind("Action_OnObject", onObjectKind);
  registerActionKind("Action_LookThroughWindow", lookThroughWindowKind);
  registerActionKind("ActionGuest_MoveTo", moveToKind);
}
