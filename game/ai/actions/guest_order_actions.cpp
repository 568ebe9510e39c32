// A guest orders at its seat, calling a waiter and telling what it wants, and talks at a free
// dining seat of a room everybody may enter.
#include "engine/math/random.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/guest_visit_actions.h"
#include "game/ai/need.h"
#include "game/ai/task_manager.h"
#include "game/characters/guest.h"
#include "game/objects/slots.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_fire.h"

using namespace Ko;

namespace {
// Both eating needs ask for food, both drinking needs for drink.
String OrderKey(const String &need) {
  if (Equal(need, u"Eat_Sweet", true)) return String(u"Eat");
  if (Equal(need, u"Drunk", true)) return String(u"Drink");
  // Any other key comes back unchanged, so a plain Eat stays Eat.
  return need;
}

// Handed to freeSeats as its room filter together with the drawn room, which narrows the seats to
// that one room.
Bool InRoom(Int room_id, Int wanted) { return room_id == wanted; }

// A seated guest can order at once. One without a seat first gets a search for a place pushed in
// front, and perform then looks whether that search brought it to a seat.
class TakeOrder : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Taking Order"); }
  // No owner gate and nothing released: the seat is what the order needs.
  Bool begin(Action &action) const override {
    action.target.clear();
    Character *owner = action.owner.get();
    if (!owner) return false;
    if (owner->occupiesSlotOf(String(u"seats"))) return true;
    const ActionBase *search = findAction(String(u"guestFindPlace"));
    if (search) {
      // The search is set up and started right away, while this action still reports success and
      // stays in the plans. If the kind is not found nothing is pushed, and perform passes without
      // an order.
      Action &next = owner->ai.pushAction();
      next.setup(*search, *owner);
      next.start(true);
    }
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    // Asked again because the search may have failed. Without a seat no waiter is called and the
    // need is not marked as ordered; the action just ends after its short wait.
    if (owner.occupiesSlotOf(String(u"seats"))) {
      owner.chat.add(String(u"takeOrder"));
      Need *need = servedNeed(action);
      if (need) need->ordered = 1;
      // The task names the guest and the guest lists the task, so each can be found from the
      // other. Without the task class the guest still goes into the waiting state.
      if (const TaskBase *kind = findTaskClass("Task_Geust_Order")) {
        Task &call = taskManager.post(*kind);
        call.character.set(&owner);
        owner.tasks.New().set(&call);
      }
      // Stores what is wanted for later, Eat for a need of Eat_Sweet. An action that serves no
      // need leaves any earlier value in place.
      if (need) owner.ai.variables.getOrCreate(String(u"orderKey"))->set(OrderKey(need->key));
      owner.ai.state.switchTo(String(u"waitingGuest"), false);
      owner.ai.activityValue = -1;
      owner.log(String(u"Call for waiter!"));
    }
    action.waitTimer = 0.2f;
    return true;
  }
  Bool finish(Action &) const override { return true; }
};

class TalkWithSb : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Talking"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    action.target.clear();
    // Tested before any seat is looked for: during a fire the guest drops all its needs and
    // leaves.
    if (tavernFire.active) {
      owner.log(String(u"Can't look for place when there is a fire"));
      owner.needs.clear();
      giveUpAndLeave(owner, u"fire");
      return false;
    }
    action.reach = 0.45f;
    const Int room = drawOpenRoom();
    // No room: the walk fails the action for want of a target.
    if (room < 0 || !Rooms.find(room)) return true;
    const Memc<SlotSeat *> seats = freeSeats(SEAT_AT_TABLE, u"tables", InRoom, room);
    // An open room without a free seat sends the guest away, while no room at all, above, only
    // lets the action run on. The return also keeps the draw below from an empty list.
    if (!seats.count()) {
      owner.log(String(u"Find Place - Missing Seats"));
      giveUpAndLeave(owner, u"noSeat");
      return false;
    }
    action.setTarget(seats[Int(Random(UInt(seats.count())))]);
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    action.waitTimer = scaleDuration(owner, duration);
    action.fullDuration = action.waitTimer > 0 ? action.waitTimer : -1.0f;
    owner.ai.activityValue = 4.0f;
    return true;
  }
  Bool finish(Action &action) const override {
    if (Need *need = servedNeed(action)) need->satisfied = 1;
    return true;
  }
};

TakeOrder takeOrder;
TalkWithSb talkWithSb;
}  // namespace

void registerGuestOrderActionKinds() {
  static Bool done = false;
  if (done) return;
  done = true;
  registerActionKind("ActionGeust_TakeOrder", takeOrder);
  registerActionKind("ActionGeust_TalkWithSb", talkWithSb);
}
