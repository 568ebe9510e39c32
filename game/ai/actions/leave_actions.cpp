// Guests leaving by an entrance other than the one they came by, passers-by walking through,
// and people fleeing from danger: out of the tavern, or to a point outdoors where they hide.
#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/guest_visit_actions.h"
#include "game/ai/need.h"
#include "game/ai/task_manager.h"
#include "game/ai/virtual_target.h"
#include "game/characters/guest.h"
#include "game/characters/inventory.h"
#include "game/characters/portal.h"
#include "game/base/settings.h"
#include "game/tavern/room.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_state.h"
#include "game/base/sound_bank.h"

using namespace Ko;
namespace Anim = AssetIds::Animation;

// Shared by the visit kinds -------------------------------------------------------------------

Portal *chooseExit(const Guest &guest) {
  const TulObject *arrival = guest.entrance.get();
  const Memc<Portal *> &open = tavernState.openPortals;
  for (Int i = open.count() - 1; i >= 0; --i)
    if (open[i] && open[i] != arrival) return open[i];
  return nullptr;
}

void giveUpAndLeave(Character &character, const Char *reason) {
  Guest *guest = asGuest(&character);
  if (!guest || guest->rentedRoom >= 0) return;
  const ActionBase *leave = findAction(String(u"guestLeave"));
  if (!leave) return;
  guest->leaveReason = reason;
  Action &next = character.ai.pushAction();
  next.setup(*leave, character);
  next.start(true);
}

Need *servedNeed(Action &action) {
  Character *owner = action.owner.get();
  if (!owner || !action.extra.id.valid()) return nullptr;
  for (Int i = 0; i < owner->needs.count(); ++i)
    if (owner->needs[i].id == action.extra.id) return &owner->needs[i];
  return nullptr;
}


void linkNeed(Action &action, Character &character, Int index) {
  if (index >= 0 && index < character.needs.count()) action.extra.id = character.needs[index].id;
}

namespace {
String Coordinates(const Vec &p) {
  return String(p.x) + u", " + String(p.y) + u", " + String(p.z);
}
String Described(const Char *what, const Action &action) {
  const TulObject *at = action.target.get();
  return at ? String(what) + Coordinates(at->pos()) : String(u"Leaving ");
}

// A guest that may go: no rented room, not kept by a script.
Guest *MayLeave(Character *character) {
  Guest *guest = asGuest(character);
  return guest && guest->rentedRoom < 0 && !guest->tenancyLocked ? guest : nullptr;
}

// Every task the character still has is done, and the board drops them.
void CloseTasks(Character &character) {
  for (Int i = 0; i < character.tasks.count(); ++i)
    if (Task *task = character.tasks[i].get()) task->finished = 1;
  taskManager.removeFinished();
}

void SwitchState(Character &character, const Char *state) {
  character.ai.state.switchTo(String(state), false);
}

// Off its places and on the way to the exit.
void HeadFor(Action &action, Guest &guest, Portal &exit) {
  guest.releaseTargets(true);
  guest.stopMove();
  action.setTarget(&exit);
  CloseTasks(guest);
  SwitchState(guest, u"leavingGuest");
}

// The window lets the guest go, then the visit is booked. A mug or plate he still has (his meal
// cut short) stays in the tavern.
void Depart(Guest &guest) {
  for (Int i = guest.inventory.count() - 1; i >= 0; --i) {
    Item &item = guest.inventory[i];
    for (const Char *dishware : {u"dirtyMugs", u"dirtyPlates"})
      if (item.isResource(String(dishware)) && item.value > 0) {
        stockResource(String(dishware), item.value, 2, guest.pos());
        guest.inventory.remove(i, true);
        break;
      }
  }
  if (visitHooks.forgetShownGuest) visitHooks.forgetShownGuest(guest);
  guest.endVisit();
}

// Gone from the tavern: out of the list at the next tick, its visit booked.
void LeaveTavern(Character &character) {
  if (Guest *guest = asGuest(&character)) {
    removeGuest(*guest);
    Depart(*guest);
  }
}

// The hiding point, once its action ends in any way, leaves the map: nothing else would remove it.
void DropHidingPoint(Action &action) {
  VirtualTarget *point = dynamic_cast<VirtualTarget *>(action.target.get());
  if (!point) return;
  const String name = point->name;
  action.target.clear();
  virtualTargets.remove(name);
}

class Leave : public ActionBase {
 public:
  String description(Action &action) const override { return Described(u"Leaving ", action); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Guest *guest = MayLeave(action.owner.get());
    Portal *exit = guest ? chooseExit(*guest) : nullptr;
    if (!exit) return false;
    HeadFor(action, *guest, *exit);
    return true;
  }
  Bool interrupt(Action &action) const override {
    Guest *guest = MayLeave(action.owner.get());
    Portal *exit = guest ? chooseExit(*guest) : nullptr;
    if (!exit) return false;
    HeadFor(action, *guest, *exit);
    return true;
  }
  // A guest that may go is sent to another exit; one that refused at begin is never walked out.
  void fail(Action &action) const override {
    Guest *guest = asGuest(action.owner.get());
    if (guest && !guest->tenancyLocked) guest->log(String(u"Action failed:") + description(action));
    if (Guest *leaving = MayLeave(guest))
      if (Portal *exit = chooseExit(*leaving)) {
        action.setTarget(exit);
        return;
      }
    action.finished = 1;
    if (Task *task = action.task.get()) task->release();
  }
  Bool perform(Action &) const override { return true; }
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return true;
    if (Guest *guest = asGuest(owner); guest && guest->tenancyLocked) return true;
    LeaveTavern(*owner);
    return true;
  }
};

class PassBy : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Passby"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Guest *guest = asGuest(action.owner.get());
    Portal *exit = guest ? chooseExit(*guest) : nullptr;
    // Without an exit the walk fails the action for want of a target.
    if (!exit) return true;
    guest->releaseTargets(true);
    action.setTarget(exit);
    CloseTasks(*guest);
    return true;
  }
  Bool perform(Action &) const override { return true; }
  Bool finish(Action &action) const override {
    if (Character *owner = action.owner.get()) LeaveTavern(*owner);
    return true;
  }
};

class Flee : public PassBy {
 public:
  String description(Action &action) const override { return Described(u"Fleeing ", action); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    owner.running = 1;
    Guest *guest = asGuest(&owner);
    // Workers and tenants stay in the tavern and hide outdoors instead.
    if (asWorker(&owner) || (guest && guest->rentedRoom >= 0)) {
      const ActionBase *hide = findAction(String(u"guestFleeHide"));
      if (hide) {
        Action &next = owner.ai.pushAction();
        next.setup(*hide, owner);
        next.start(true);
      }
      return false;
    }
    Portal *exit = guest ? chooseExit(*guest) : nullptr;
    if (!exit) return false;
    action.setTarget(exit);
    return true;
  }
};

// The points tried along a drawn direction: the own position, then 0.6, 1.1, 1.6 ... away.
constexpr Int HidingTries = 30;

class Hide : public ActionBase {
 public:
  explicit Hide(Bool cower) : cower_(cower) {}
  String description(Action &action) const override { return Described(u"Hiding ", action); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    owner.running = 1;
    Vec direction;
    do {
      direction = Vec(Random.randomFloat(-1, 1), 0, Random.randomFloat(-1, 1));
    } while (direction.length() < 0.01f);
    direction.normalize();
    const Vec from = static_cast<const TulObject &>(owner).pos();
    for (Int k = 0; k < HidingTries; ++k) {
      const Vec point = k ? from + direction * (0.1f + 0.5f * Flt(k)) : from;
      const Int room = roomIdAt(point);
      if (room >= 0 && Rooms.find(room)) continue;
      VirtualTarget &hiding = virtualTargets.add(point + direction * 0.5f);
      action.setTarget(&hiding);
      return true;
    }
    return false;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    owner.customAnimTime = Random.randomFloat(0, 2);
    action.animation = cower_ ? Anim::flee_cower : owner.male ? Anim::flee_hideMale : Anim::flee_hideFemale;
    // Facing away from the middle of the world, where the tavern stands.
    owner.turnTo(static_cast<const TulObject &>(owner).pos() * 2, 5);
    action.waitTimer = cower_ ? 20.0f : 120.0f;
    return true;
  }
  Bool finish(Action &action) const override {
    DropHidingPoint(action);
    Character *owner = action.owner.get();
    if (!owner) return true;
    owner->running = 0;
    action.animation.zero();
    if (asWorker(owner))
      owner->setDefaultState(String(owner->sicknesses.count() ? u"workingSick" : u"working"));
    else if (Guest *guest = asGuest(owner))
      owner->setDefaultState(String(guest->rentedRoom == -1 ? u"wonderGuest" : u"rent"));
    owner->ai.state.switchToDefault(false);
    return true;
  }
  void fail(Action &action) const override {
    DropHidingPoint(action);
    ActionBase::fail(action);
  }
  void cancel(Action &action) const override { DropHidingPoint(action); }

 private:
  Bool cower_;
};

Leave leave;
PassBy passBy;
Flee flee;
Hide fleeHide(false), fleeSome(true);
}  // namespace

void registerLeaveActionKinds() {
  // Once: a kind put in a row later (a test's, say) keeps it.
  static Bool done = false;
  if (done) return;
  done = true;
  registerActionKind("ActionGuest_Leave", leave);
  registerActionKind("ActionGeust_PassBy", passBy);
  registerActionKind("ActionGuest_Flee", flee);
  registerActionKind("ActionGuest_FleeHide", fleeHide);
  registerActionKind("ActionGuest_FleeSome", fleeSome);
}
