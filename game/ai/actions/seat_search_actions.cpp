// A guest who wants to eat, drink or gamble looks for a free chair at a table, walks to it and
// sits down; without one the player is told and a guest without a room gives up.
#include "engine/math/random.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/guest_visit_actions.h"
#include "game/ai/task_manager.h"
#include "game/characters/guest.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/base/text_keys.h"
#include "game/base/weighted_choice.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_fire.h"
#include "game/base/sound_bank.h"

using namespace Ko;

// Sends a guest to a free chair at a dining or gaming table. Starting a search clears the old
// target, gathers the chairs that pass the room test, draws one at random and makes it the target
// of the walk. Arriving does not trust that draw: the chair is checked again, and if it is lost, a
// new search is pushed on top of the current action. The gambling start pushes such a search
// itself when the guest is not yet seated.
Memc<SlotSeat *> freeSeats(Int seatKind, const Char *tableGroup, Bool (*roomTaken)(Int room, Int wanted), Int wanted) {
  Memc<SlotSeat *> found;
  const String group(tableGroup);
  Memx<ObjRef<GameObject>> &seats = ObjectGroups::group(String(u"Seats")).objects;
  for (Int i = seats.count() - 1; i >= 0; --i) {
    GameObject *object = seats[i].get();
    // A true answer from roomTaken means that the room qualifies; false skips the chair.
    if (!object || !roomTaken(object->room, wanted)) continue;
    if (!(object->condition > 0) || object->varBool(u"onFire")) continue;
    const GameObject *table = object->table;
    if (!table || !table->inGroup(group) || !(table->condition > 0)) continue;
    for (Int s = object->seats.count() - 1; s >= 0; --s) {
      SlotSeat &seat = object->seats[s];
      if (!seat.taken && seat.seatKind == seatKind) found.add(&seat);
    }
  }
  return found;
}

// Equal weights give equal odds: three open rooms with doors weigh 30 together, so each has one
// chance in three. The caller reads a negative result as no room.
Int drawOpenRoom() {
  Memc<WeightedOption> rooms;
  for (Int i = Rooms.count() - 1; i >= 0; --i)
    if (Rooms[i].hasDoor() && Rooms[i].access == ROOM_EVERYBODY) rooms.New().set(Rooms[i].id, 10);
  return WeightedChoice::pickIndex(rooms);
}

namespace {
const Char FireRefusal[] = u"Can't look for place when there is a fire";
const Char NoPlace[] = u"No place in tavern";

// The room is everybody's and nobody rents it.
Bool OpenAndFree(Int room_id, Int) {
  // A negative id means no room and is turned down before the lookup. The second argument is
  // ignored, so callers may pass 0.
  const Room *room = room_id < 0 ? nullptr : Rooms.find(room_id);
  return room && !room->renter.valid() && room->access == ROOM_EVERYBODY;
}
// The wanted room, while nobody rents it.
Bool TheFreeRoom(Int room_id, Int wanted) {
  // Access is not tested here, because the wanted room comes from drawOpenRoom, which offers just
  // the rooms open to everybody.
  const Room *room = room_id == wanted ? Rooms.find(room_id) : nullptr;
  return room && !room->renter.valid();
}

// The count is tested first, since an empty list has no index to draw; null then tells the caller
// that there is no place.
SlotSeat *Pick(const Memc<SlotSeat *> &seats) { return seats.count() ? seats[Int(Random(UInt(seats.count())))] : nullptr; }

// On the seat, at its table, raised a little for a woman and facing the table.
void SitDown(Character &owner, SlotSeat &seat, GameObject &object) {
  owner.attachToSlot(seat);
  if (GameObject *table = object.table) {
    table->users.New().set(&owner);
    owner.usedObject.set(table);
    seat.user.set(&owner);
  }
  const Vec at = seat.pos();
  const Vec now = static_cast<const TulObject &>(owner).pos();
  // Only x and z come from the seat; the height stays the guest's own. At height 2.0 a man remains
  // at 2.0 and a woman goes to 2.1.
  owner.pos(Vec(at.x, now.y + (owner.male ? 0.0f : 0.1f), at.z));
  owner.turnTo(at + object.matrix().z, 5);
}

// The seat is still free and whole.
Bool StillFree(const SlotSeat &seat) { return !seat.taken && seat.owner && seat.owner->condition != 0; }

// The search again, on top, when the seat was taken on the way.
void SearchAgain(Character &owner, const Char *key) {
  const ActionBase *kind = findAction(String(key));
  if (!kind) return;
  Action &next = owner.ai.pushAction();
  next.setup(*kind, owner);
  next.start(false);
}

// A seat search starts without a target; while the tavern burns the guest gives up and leaves.
Bool BeginSearch(Action &action) {
  // Cleared before anything can return, so that a search which finds no room cannot walk to a
  // target left from earlier.
  action.target.clear();
  if (tavernFire.active) {
    action.owner.get()->log(String(FireRefusal));
    giveUpAndLeave(*action.owner.get(), u"fire");
    return false;
  }
  return true;
}

class FindPlace : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Looking for place"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action) || !BeginSearch(action)) return false;
    Character &owner = *action.owner.get();
    action.reach = 0.75f;
    SlotSeat *seat = Pick(freeSeats(SEAT_AT_TABLE, u"tables", OpenAndFree, 0));
    if (!seat) {
      owner.log(String(NoPlace));
      soundBank.playVoice(u"VedadeL24", 60);
      addNotification(langTexts.get(String(u"suggestions.moreSits"_tk), false), NotificationKind::Plain);
      giveUpAndLeave(owner, u"noSeat");
      return false;
    }
    action.setTarget(seat);
    return true;
  }
  // Fire halts the walk and is logged, but the result is false with or without it, so the caller
  // learns nothing of the fire from it.
  Bool interrupt(Action &action) const override {
    if (tavernFire.active)
      if (Character *owner = action.owner.get()) {
        owner->log(String(u"Action Looking for place: tavern on fire"));
        owner->stopMove();
      }
    return false;
  }
  Bool perform(Action &action) const override {
    SlotSeat *seat = dynamic_cast<SlotSeat *>(action.target.get());
    if (!seat) return true;
    Character &owner = *action.owner.get();
    // Others may have sat down, or the chair may have broken, during the walk. Either branch ends
    // this action as done; the pushed search carries on in its place.
    if (StillFree(*seat))
      SitDown(owner, *seat, *seat->owner);
    else
      SearchAgain(owner, u"guestFindPlace");
    return true;
  }
  Bool finish(Action &) const override { return true; }
};

// Draws one room first and looks for chairs there alone, so a full room ends the search even if
// another has space. The player gets no message, unlike in the dining search.
class FindGamblingPlace : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Looking for place to Gamble"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action) || !BeginSearch(action)) return false;
    Character &owner = *action.owner.get();
    action.reach = 0.75f;
    const Int room = drawOpenRoom();
    // No room: the walk fails the action for want of a target.
    if (room < 0) return true;
    SlotSeat *seat = Pick(freeSeats(SEAT_AT_GAME_TABLE, u"gameTables", TheFreeRoom, room));
    if (!seat) {
      owner.log(String(NoPlace));
      giveUpAndLeave(owner, u"noSeat");
      return false;
    }
    action.setTarget(seat);
    return true;
  }
  Bool perform(Action &action) const override {
    SlotSeat *seat = dynamic_cast<SlotSeat *>(action.target.get());
    if (!seat) return true;
    Character &owner = *action.owner.get();
    // Tested before the state changes, so a guest who lost the chair does not enter the gambling
    // state while still looking.
    if (!StillFree(*seat)) {
      SearchAgain(owner, u"guestFindGamble");
      return true;
    }
    owner.ai.state.switchTo(String(u"gambleGuest"), false);
    owner.ai.activityValue = -1;
    SitDown(owner, *seat, *seat->owner);
    if (GameObject *table = seat->owner->table)
      if (const TaskBase *kind = findTaskClass("Task_Gambling")) taskManager.post(*kind).attachToObject(table);
    return true;
  }
  Bool finish(Action &) const override { return true; }
};

class Gambling : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Start Gambling"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    action.target.clear();
    Character &owner = *action.owner.get();
    // A guest who already has a seat needs no search, and perform follows directly.
    if (owner.occupiesSlotOf(String())) return true;
    const ActionBase *search = findAction(String(u"guestFindGamble"));
    if (search) {
      Action &next = owner.ai.pushAction();
      next.setup(*search, owner);
      next.start(true);
    }
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    // The search may have ended without a chair, so the seat is tested again before the value is
    // set.
    if (owner.occupiesSlotOf(String())) owner.ai.activityValue = -1;
    return true;
  }
  Bool finish(Action &) const override { return true; }
};

// The kinds have no fields of their own; what belongs to one guest's search is kept in the Action,
// so a single object can serve many guests.
FindPlace findPlace;
FindGamblingPlace findGamblingPlace;
Gambling gambling;
}  // namespace

void registerSeatSearchActionKinds() {
  static Bool done = false;
  if (done) return;
  done = true;
  // These class names are separate from keys such as guestFindPlace, by which the code above asks
  // findAction for a kind.
  registerActionKind("ActionGeust_FindPlace", findPlace);
  registerActionKind("ActionGeust_FindGamblingPlace", findGamblingPlace);
  registerActionKind("ActionGeust_Gambling", gambling);
}
