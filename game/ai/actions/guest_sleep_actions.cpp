/*
 * Takes a guest through a night in a tavern bed and hands it over to the "sleepingGuest" state.
 * begin chooses and books the bed and writes the order with its price, perform turns the guest
 * towards it, onTimeout lays the guest down while the wait still runs, and finish treats
 * sicknesses, switches the state and satisfies the need. Between these steps the booking lives in
 * the bed's users list and the guest's usedObject, and fail releases it. One shared const object
 * serves the sleepers, so whatever belongs to a single night is kept in the Action.
 */
#include "game/ai/actions/guest_service_actions.h"

#include "content/asset_ids.h"
#include "engine/graphics/animation.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/guest_visit_actions.h"
#include "game/ai/actions/sleep_actions.h"
#include "game/ai/need.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/base/game_clock.h"
#include "game/base/weighted_choice.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/room.h"

using namespace Ko;

namespace {
namespace Anim = AssetIds::Animation;

Vec OwnerPos(const Character &owner) { return static_cast<const TulObject &>(owner).pos(); }
Flt Pace(const Character &owner) { return owner.speedProduct(false); }

// A character without a skeleton, or whose skeleton lacks the clip, keeps its present animation.
void Play(Character &owner, const UID &animation, Flt duration) {
  if (owner.skeleton.skeleton && animation.valid() && owner.skeleton.findSkelAnim(animation))
    owner.playAnimation(animation, duration, false);
}

void AddUser(GameObject &bed, Character &owner) { bed.users.New().set(&owner); }

// 1 when the sleeper stands nearer the bed's P - Z end.
Int SideOf(const Character &owner, GameObject &bed) {
  // With the bed at the origin, z = (0, 0, 1) and the guest at (0, 0, -2), the distances are 3 and
  // 1, so the side is 1. Equal distances give 0.
  const Vec p = bed.pos(), z = bed.matrix().z;
  return Dist(OwnerPos(owner), p + z) > Dist(OwnerPos(owner), p - z) ? 1 : 0;
}

class GuestSleep : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Sleeping"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    const ObjectGroup &beds = ObjectGroups::group(String(u"beds"));
    Guest *guest = asGuest(&owner);
    if (!guest) return false;
    if (guest->rentedRoom < 0) {
      Memc<GameObject *> free;
      Memc<WeightedOption> weights;
      for (Int i = beds.objects.count() - 1; i >= 0; --i)
        if (GameObject *bed = beds.objects[i].get(); bed && bed->canBeUsedBy(&owner)) {
          // Equal weights make the draw even. The option's number is the bed's index in free, so
          // it must be taken before the bed is appended.
          weights.New().set(free.count(), 10);
          free.New() = bed;
        }
      const Int chosen = WeightedChoice::pickIndex(weights);
      if (chosen >= 0) action.setTarget(free[chosen]);
    } else if (Rooms.find(guest->rentedRoom)) {
      action.setTarget(guest->roomObject(String(u"Beds"), false));
      // A bed of this group in the rented room takes precedence over the ordinary one and is used
      // from further away.
      if (GameObject *lady = guest->roomObject(String(u"vedetaBeds"), false)) {
        action.setTarget(lady);
        action.reach = 1.2f;
      }
    }
    if (TulObject *target = action.target.get()) {
      Order *order = createOrder(action);
      // This price stands when the bed belongs to no room; otherwise the room's fee replaces it
      // below.
      order->price = 30;
      order->name = u"Sleep";
      GameObject *bed = dynamic_cast<GameObject *>(target);
      // A target that is not a GameObject passes here with its order but without a booking, and
      // perform then refuses it.
      if (!bed) return true;
      if (const Room *room = Rooms.find(bed->roomId())) order->price = room->fee;
      // The bed is booked before the walk, so others see it as taken while the guest is still on
      // the way.
      AddUser(*bed, owner);
      owner.usedObject.set(bed);
      return true;
    }
    action.fail(String(u"Action Sleep - no beds in tavern"));
    owner.chat.add(String(u"noSleep"));
    return false;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    const Flt pace = Pace(owner);
    // Both times shrink with the guest's pace: at pace 2 the limit is 0.2 and the wait 1.7. The
    // limit must stay the shorter one, or the guest would not lie down before finish.
    action.timeLimit = 0.4f / pace;
    action.timeLimitStart = Flt(gameClock.timeUnits);
    owner.stopMove();
    GameObject *bed = dynamic_cast<GameObject *>(action.target.get());
    if (!bed) return false;
    if (!bed->users.count()) AddUser(*bed, owner);
    owner.controller.actor.group(10);
    owner.turnTo(bed->pos(), 5);
    action.extra.index = SideOf(owner, *bed);
    action.waitTimer = 3.4f / pace;
    return true;
  }
  void onTimeout(Action &action) const override {
    Character &owner = *action.owner.get();
    GameObject *bed = dynamic_cast<GameObject *>(action.target.get());
    if (!bed) return;
    owner.usedObject.set(bed);
    if (!bed->users.count()) AddUser(*bed, owner);
    // The side has to be read before the guest is moved to the bed's centre, where both ends are
    // equally far.
    const Int side = SideOf(owner, *bed);
    const Vec at = bed->pos();
    owner.pos(Vec(at.x, OwnerPos(owner).y + 0.1f, at.z));
    owner.customAnimTime = 0;
    action.animation = owner.male ? (side ? Anim::sleep_lieDownMale1 : Anim::sleep_lieDownMale0)
                                  : (side ? Anim::sleep_lieDownFemale1 : Anim::sleep_lieDownFemale0);
    Play(owner, action.animation, -1);
    const Bool lady = bed->inGroup(String(u"vedetaBeds"));
    bed->playAnimation(lady ? 1.0f : side ? 6.5f : 12.2f, 3, !lady);
    action.extra.index = side;
    bed->animSpeed = Pace(owner);
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    for (Int i = 0; i < owner.sicknesses.count(); ++i) owner.sicknesses[i].medicated = 1;
    action.animation.zero();
    owner.ai.state.switchTo(String(u"sleepingGuest"), false);
    // The sleeping state receives the side chosen in onTimeout, so it can go on from the same half
    // of the bed.
    owner.ai.state.value.set(action.extra.index);
    GameObject *bed = dynamic_cast<GameObject *>(action.target.get());
    if (bed) {
      owner.ai.state.object.set(bed);
      if (bed->inGroup(String(u"beds"))) bed->playRange(0.1f, 6.5f, 8 / gameClock.rate);
      // The booking is renewed only when the list is empty; an entry still there is not doubled.
      if (!bed->users.count()) {
        AddUser(*bed, owner);
        owner.usedObject.set(bed);
      }
      spawnSleepEffect(owner, *bed);
    }
    owner.stopMove();
    if (Need *need = servedNeed(action)) need->satisfied = 1;
    if (bed) bed->updateLook();
    return true;
  }
  // A bed gone or burning while the guest walks frees it and fails the night.
  Bool interrupt(Action &action) const override { return interruptWalkToBed(action); }
  // The need is marked done even though the night failed. The owner may already be gone, hence the
  // checks.
  void fail(Action &action) const override {
    Character *owner = action.owner.get();
    if (owner) owner->leaveUsedObject(false);
    freeSleepBed(action);
    if (Guest *guest = asGuest(owner)) guest->markNeedDone(String(u"Sleep"));
    ActionBase::fail(action);
  }
};

GuestSleep guestSleep;
}  // namespace

void registerGuestSleepActionKinds() {
  static Bool done = false;
  if (done) return;
  done = true;
  registerActionKind("ActionGeust_Sleep", guestSleep);
}
