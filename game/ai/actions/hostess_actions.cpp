// The hostesses ("lady" guests) and their clients. A guest binds the first free hostess to
// itself; her engagement (the Vedeta record of her resident) then gives both of them these
// actions step by step, and each of her actions reports its step back to the record.
#include "game/ai/actions/hostess_actions.h"

#include <cmath>

#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/delayed_actions.h"
#include "game/ai/virtual_target.h"
#include "game/characters/character.h"
#include "game/characters/character_state.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/characters/vedeta.h"
#include "game/base/game_clock.h"
#include "game/objects/game_object.h"
#include "game/objects/slots.h"
#include "game/base/game_log.h"
#include "game/tavern/room.h"

using namespace Ko;

namespace {
namespace Anim = AssetIds::Animation;

Vec PosOf(const TulObject &object) { return object.pos(); }

// The id is checked for validity before the skeleton is searched for it.
Bool HasClip(const Character &who, const UID &animation) {
  return who.skeleton.skeleton && animation.valid() && who.skeleton.findSkelAnim(animation);
}
// The custom time is reset even when the clip is missing; in that case the present animation
// simply goes on.
void Play(Character &who, const UID &animation) {
  who.customAnimTime = 0;
  if (HasClip(who, animation)) who.playAnimation(animation, 0.5f, false);
}
// The action remembers the animation whether or not the character's skeleton has it. Unpose clears
// this memory and does not itself stop the clip.
void Pose(Action &action, Character &owner, const UID &animation) {
  action.animation = animation;
  Play(owner, animation);
}
void Unpose(Action &action) { action.animation.zero(); }

void Group(Character &who, Int group) { who.controller.actor.group(group); }

void SwitchState(Character &who, const String &state) {
  who.ai.state.switchTo(state, false);
}

Character *AsChr(TulObject *object) { return dynamic_cast<Character *>(object); }
Guest *GuestOf(TulObject *object) { return asGuest(AsChr(object)); }
// Valid only for actions whose extra data names a partner; an object there that is not a character
// gives null.
Character *Partner(const Action &action) { return AsChr(action.extra.other.get()); }

// The guest's kind alone decides this, not whether she has a resident or an engagement at the
// moment.
Bool IsLady(const Guest &guest) { return Equal(guest.kind, u"lady"); }

// A hostess's engagement record; a missing or stale resident link is logged and gives none.
Vedeta *HostessRecord(Character *who) {
  // The result points into the resident rather than to a copy. The methods below fetch it anew
  // each time instead of keeping it, so a resident that has gone is noticed.
  Guest *guest = asGuest(who);
  if (!guest) return nullptr;
  Resident *r = guest->validResident();
  if (!r) LogWarning(String(u"NULL POINTER ERROR"));
  return r ? &r->hostess : nullptr;
}

// The engagement an action of either partner belongs to: the owner's when she is the lady, else
// that of the lady it names as partner.
Vedeta *EngagementOf(const Action &action) {
  // Both partners reach the same record this way: she through her own resident, the client through
  // the lady in extra.other. When neither of the two is a lady the result is null.
  Guest *owner = asGuest(action.owner.get());
  if (owner && IsLady(*owner)) return HostessRecord(owner);
  Guest *partner = GuestOf(action.extra.other.get());
  return partner && IsLady(*partner) ? HostessRecord(partner) : nullptr;
}

// The lady's step is over; the record adds it up and pauses before the next one.
void EndStep(Vedeta &record, Flt value) { record.serviceStep(value); }

// Links one direction only. A pair needs two calls, one for each partner, as AskForHostess and
// HookerMurder make them.
void SetEscort(Character &who, const Char *state, Character &partner) {
  SwitchState(who, String(state));
  who.ai.state.partner.set(&partner);
}

Bool HasUseSlots(const GameObject *object) { return object && object->seats.count() > 0; }
GameObject *LadyBed(Character &lady) {
  Guest *guest = asGuest(&lady);
  return guest ? guest->roomObject(String(u"vedetaBeds"), true) : nullptr;
}

// A Vedeta action on the character, aimed at the target with a side number and a partner, and
// started with notification.
Bool GiveAction(Character &who, const Char *key, TulObject *target, Int number, TulObject *partner) {
  // An unknown key returns before anything is pushed, so the character's action list stays as it
  // was.
  const ActionBase *kind = findAction(String(key));
  if (!kind) return false;
  Action &action = who.ai.pushAction();
  action.setup(*kind, who);
  action.setTarget(target);
  action.extra.number = number;
  action.extra.other.set(partner);
  return action.start(true);
}

class AskForHostess : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Guest asking for massage"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Guest *owner = asGuest(action.owner.get());
    // A hostess cannot ask for another hostess.
    if (owner && IsLady(*owner)) return false;
    for (Int i = 0; i < Guests.count(); ++i) {
      Guest &g = Guests[i];
      if (!IsLady(g)) continue;
      Resident *r = g.checkedResident();
      // Guests whose resident is missing and hostesses already engaged are passed over, so the
      // first free one in the order of the Guests list is taken.
      if (!r || r->hostess.engaged) continue;
      // Nothing is bound yet: the lady is merely the target of the walk, and perform makes the
      // link on arrival.
      action.setTarget(&g);
      return true;
    }
    return false;
  }
  Bool perform(Action &action) const override {
    Guest *lady = GuestOf(action.target.get());
    Character &guest = *action.owner.get();
    // If she left during the walk, the action ends quietly and the guest is not put into the
    // escorted state.
    if (!lady) return true;
    SetEscort(*lady, u"escorting", guest);
    if (Vedeta *record = HostessRecord(lady)) record->lastServiceTime = Flt(gameClock.totalHours);
    SetEscort(guest, u"escorted", *lady);
    // The default state is changed along with the current one, so a later return to the default
    // keeps the guest with her.
    guest.setDefaultState(String(u"escorted"));
    // Only her actions are cancelled. The guest is running this very action, so cancelling the
    // guest's list would hit it too.
    lady->ai.cancelAllActions(true);
    lady->stopMove();
    return true;
  }
  Bool finish(Action &) const override { return true; }
};

class Beckon : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Vedeta Beckon"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    action.reach = 0.85f;
    // The client is stopped at once so that she walks towards somebody standing still.
    Guest *client = GuestOf(action.target.get());
    if (!client) return false;
    client->stopMove();
    return true;
  }
  Bool perform(Action &action) const override {
    Character &lady = *action.owner.get();
    lady.chat.add(String(u"vedetaStart"));
    // Without a bed that has seats there is nowhere to lead the client, so the step is refused
    // before either of them is posed or regrouped.
    if (!HasUseSlots(LadyBed(lady))) return false;
    lady.ai.activityValue = 8.0f;
    Character *client = AsChr(action.target.get());
    if (client) lady.turnTo(PosOf(*client), 5);
    Pose(action, lady, Anim::vedeta_beckon);
    if (client) {
      // The two turn to face each other, and both are put in group 10 for the length of the
      // gesture.
      client->turnTo(PosOf(lady), 5);
      Group(*client, 10);
    }
    Group(lady, 10);
    action.waitTimer = 10.0f;
    return true;
  }
  Bool finish(Action &action) const override {
    Character &lady = *action.owner.get();
    Character *client = AsChr(action.target.get());
    // The client's group is restored before the sit is handed over, because SitOnBed sets the
    // group for itself.
    if (client) Group(*client, 1);
    GameObject *bed = LadyBed(lady);
    if (!HasUseSlots(bed)) return false;
    // The client always takes the bed's second seat, whichever the lady sits on.
    if (client && bed->seats.count() > 1) GiveAction(*client, u"sitOnBed", &bed->seats[1], 1, &lady);
    Group(lady, 1);
    Unpose(action);
    return true;
  }
};

// The seat a sit aims at: the slot itself, or the bed's seat of the side number.
SlotSeat *BedSeat(TulObject *target, Int number) {
  // A target that is already a seat wins, and the number is then ignored.
  if (SlotSeat *seat = dynamic_cast<SlotSeat *>(target)) return seat;
  GameObject *bed = dynamic_cast<GameObject *>(target);
  if (!bed || !bed->seats.count()) return nullptr;
  // The number is clamped to the seats there are. On a bed with two seats, -1 gives seat 0, 1
  // gives seat 1 and 5 also gives seat 1.
  const Int side = number < 0 ? 0 : number < bed->seats.count() ? number : bed->seats.count() - 1;
  return &bed->seats[side];
}

class SitOnBed : public ActionBase {
 public:
  String description(Action &) const override { return String(u"sitOnBed"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    // The partner is required from the start, since finish needs it to find the engagement record.
    if (!action.target.valid() || !action.extra.other.valid()) return false;
    // A bed is narrowed down to one seat here, so the walk leads to the right side. If no seat is
    // found the target stays, and perform then ends without attaching anyone.
    if (SlotSeat *seat = BedSeat(action.target.get(), action.extra.number)) action.setTarget(seat);
    action.owner.get()->releaseTargets(true);
    action.reach = 0.95f;
    return true;
  }
  Bool perform(Action &action) const override {
    SlotSeat *seat = dynamic_cast<SlotSeat *>(action.target.get());
    if (!seat) return true;
    Character &owner = *action.owner.get();
    // A seat on an object whose condition has dropped to zero cannot be used.
    if (seat->owner && seat->owner->condition == 0) return false;
    owner.attachToSlot(*seat);
    // The owner is entered as a user of the object linked as the seat owner's table, and the seat
    // is marked as taken, only when there is such a link.
    if (GameObject *linked = seat->owner ? seat->owner->table : nullptr) {
      linked->users.New().set(&owner);
      owner.usedObject.set(linked);
      seat->user.set(&owner);
    }
    Group(owner, 10);
    // What is left of the walk is dropped, so the character does not wander off its seat.
    owner.path.clear();
    owner.stopMove();
    return true;
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    Unpose(action);
    if (SlotSeat *seat = dynamic_cast<SlotSeat *>(action.target.get())) {
      Group(owner, 10);
      const Vec at = seat->pos();
      // A woman sits a little higher on the bed.
      owner.followPoint = Vec(at.x, PosOf(owner).y + (owner.male ? 0.0f : 0.1f), at.z);
      owner.following = 1;
      // The yaw follows the bed's z axis: z = (0, 0, 1) gives Pi/2 - Pi/2 = 0, and z = (1, 0, 0)
      // gives -Pi/2. A seat without an owner keeps 0.
      Flt facing = 0;
      if (seat->owner) {
        const Vec z = seat->owner->matrix().z;
        facing = std::atan2(z.z, z.x) - PiHalf;
      }
      // Numbers from 2 up face the opposite way, so with a facing of 0, seat 1 looks along 0 and
      // seat 3 along Pi.
      owner.yaw = facing + (action.extra.number >= 2 ? Pi : 0);
    }
    Guest *partner = GuestOf(action.extra.other.get());
    if (!partner) return false;
    Guest *self = asGuest(&owner);
    // The two sides leave different marks in the same record: the client sets seated, the lady
    // sets ready. Only hers also ends a step, with a value of 0.
    if (!self || !IsLady(*self)) {
      if (Vedeta *record = HostessRecord(partner)) record->seated = 1;
      return true;
    }
    if (Vedeta *record = HostessRecord(self)) {
      record->ready = 1;
      EndStep(*record, 0);
    }
    return true;
  }
};

// A kinematic character is placed by code and not pushed about by collisions. Strip switches this
// on and has to switch it off again on both ways out, finish and fail.
void Kinematic(Character &who, Bool on) { who.controller.actor.kinematic(on); }

class Strip : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Stripping"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    // Without a target there is no place to change, so the step is refused before the owner's
    // targets and group are touched.
    if (!action.target.valid()) return false;
    Character &owner = *action.owner.get();
    action.reach = 0.6f;
    Unpose(action);
    owner.releaseTargets(true);
    Group(owner, 10);
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    TulObject *screen = action.target.get();
    if (screen) owner.pos(PosOf(*screen));
    Group(owner, 10);
    Kinematic(owner, true);
    action.timeLimitStart = Flt(gameClock.timeUnits);
    // The limit falls 0.5 before the end of the wait, so the clothes change in onTimeout while the
    // owner is still at the screen.
    action.timeLimit = 3.5f;
    owner.releaseTargets(false);
    if (GameObject *object = dynamic_cast<GameObject *>(screen)) {
      // The owner is added before the users are counted. With a partner named, the first of the
      // pair makes the count 1 and leaves the object as it is; the second makes it 2 and sets it
      // busy.
      object->users.New().set(&owner);
      // Busy when two change at once or one changes alone.
      if (object->users.count() > 1 || !action.extra.other.valid()) {
        object->playAnimation(0.5f, 0.45f, false);
        object->partsMask = 2;
      }
    }
    if (screen) owner.pos(PosOf(*screen));
    if (Character *partner = Partner(action)) owner.turnTo(PosOf(*partner), 5);
    action.waitTimer = 4.0f;
    return true;
  }
  void onTimeout(Action &action) const override {
    Character &owner = *action.owner.get();
    Group(owner, 10);
    Kinematic(owner, true);
    Guest *self = asGuest(&owner);
    // The rest is the lady's part; a client goes no further than the group and the kinematic flag.
    if (!self || !IsLady(*self)) return;
    if (GameObject *object = dynamic_cast<GameObject *>(action.target.get())) object->playAnimation(0, 0.5f, false);
    // Side 1 passes true to setUndressed and -1 passes false, along with whether a partner is
    // named. Other numbers leave the clothes as they are.
    const Int side = action.extra.number;
    if (side == 1 || side == -1)
      if (Vedeta *record = HostessRecord(self)) record->setUndressed(side == 1, action.extra.other.valid());
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    Kinematic(owner, false);
    if (Guest *self = asGuest(&owner); self && IsLady(*self))
      if (Vedeta *record = HostessRecord(self)) EndStep(*record, 0);
    if (GameObject *object = dynamic_cast<GameObject *>(action.target.get())) {
      // The entry is matched by its stored id. One match is removed and the loop ends, so the
      // shifted list is not walked further.
      const UID me = owner.id();
      for (Int i = 0; i < object->users.count(); ++i)
        if (object->users[i].storedId() == me) {
          object->users.remove(i, true);
          break;
        }
      // The busy parts stay until the last user has left, so the first of a pair to finish does
      // not reset the object for the other.
      if (!object->users.count()) object->partsMask = 1;
    }
    return true;
  }
  // Either the object or the owner may be gone by now, so each is restored independently of the
  // other.
  void fail(Action &action) const override {
    if (GameObject *object = dynamic_cast<GameObject *>(action.target.get())) object->partsMask = 1;
    if (Character *owner = action.owner.get()) Kinematic(*owner, false);
  }
};

// The mark may be carried in the action's text or in its key; one of them is enough.
Bool Murderous(const Action &action) { return Equal(action.extra.text, u"Murder") || Equal(action.key, u"Murder"); }

// Both partners run this kind, each with its own action, and coordinate the bed through bedToggle
// in the shared record.
class BedStep : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Vedeta Sex"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    action.owner.get()->releaseTargets(true);
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    Guest *self = asGuest(&owner);
    Vedeta *record = EngagementOf(action);
    GameObject *bed = record ? dynamic_cast<GameObject *>(record->bed.get()) : nullptr;
    if (self && bed) {
      // The first to arrive finds 0, leaves 2 for the lady or 1 for the client, and marks its own
      // action with index 1. The second finds a value other than 0, moves the bed and sets it back
      // to 0, ready for the next pair.
      if (!record->bedToggle) {
        record->bedToggle = IsLady(*self) ? 2 : 1;
        action.extra.index = 1;  // lay down first: lets the bed back down at the end
      } else {
        bed->playAnimation(1, 3, false);
        bed->partsMask = 65;
        record->bedToggle = 0;
      }
    }
    action.timeLimitStart = Flt(gameClock.timeUnits);
    // The number -1 marks the client's action; other numbers take the lady's clip. onTimeout makes
    // the same choice for the closing pose, so the two must agree.
    Pose(action, owner, action.extra.number == -1 ? Anim::vedeta_sexClient : Anim::vedeta_sexLady);
    action.waitTimer = 20.0f;
    // The closing pose starts at 18.5 of the 20 and so has 1.5 to play before finish.
    action.timeLimit = 18.5f;
    return true;
  }
  void onTimeout(Action &action) const override {
    Character &owner = *action.owner.get();
    action.timeLimit = 0;
    Vedeta *record = EngagementOf(action);
    // The owner is handed over as the lady, so the mark belongs on her action and not on the
    // client's.
    if (Murderous(action) && record) Murder(*record, owner);
    GameObject *bed = record ? dynamic_cast<GameObject *>(record->bed.get()) : nullptr;
    // Just the partner who lay down first lets the bed down, so the animation is not started
    // twice.
    if (asGuest(&owner) && bed && action.extra.index == 1) bed->playAnimation(0, 1.5f, false);
    Pose(action, owner, action.extra.number == -1 ? Anim::vedeta_sexEndClient : Anim::vedeta_sexEndLady);
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    Vedeta *record = EngagementOf(action);
    if (GameObject *bed = record ? dynamic_cast<GameObject *>(record->bed.get()) : nullptr) bed->updateLook();
    // The value is drawn between 2 and 4. Either partner's finish reports here, because
    // EngagementOf leads both to the same record.
    if (asGuest(&owner) && record) EndStep(*record, Random.randomFloat(2, 4));
    // After a murder she stays with her victim's escort; the client's own step knows it by the
    // record.
    if (record && !Murderous(action) && !record->murder)
      if (Character *lady = record->ladyChr()) SwitchState(*lady, lady->defaultState);
    Unpose(action);
    return true;
  }
  // A step that could not start ends without a word.
  void fail(Action &) const override {}

 private:
  static void Murder(Vedeta &record, Character &lady) {
    Guest *ladyGuest = asGuest(&lady);
    // Stains need a rented room that still exists; the rest goes on without one.
    if (Room *room = ladyGuest && ladyGuest->rentedRoom >= 0 ? Rooms.find(ladyGuest->rentedRoom) : nullptr)
      room->spawnStains(1, Matrix(PosOf(lady)), 6, 1, 0.9f, 6);
    Character *client = record.clientChr();
    // With the client already gone, the stains are the only trace.
    if (!client) return;
    client->hurtLevel = 4;
    client->chooseWalkAnimation();
    // Death is handed to the delayed controller instead of being started here, so the client first
    // switches to the leaving state.
    if (const ActionBase *die = findAction(String(u"die")))
      delayedActionController.add(*die, *client, 3, false, nullptr, String(u"Bleed"));
    SwitchState(*client, String(u"leavingGuest"));
  }
};

// Binds the pair as AskForHostess does, but here the lady is the owner and picks the victim, and
// the record is marked so that later steps know.
class HookerMurder : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Vedeta Flirt"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Guest *lady = asGuest(action.owner.get());
    Guest *victim = GuestOf(action.target.get());
    if (!lady || !victim) return false;
    // Everything else she was doing goes; this action ends at its first frame.
    CancelAllBut(*lady, &action);
    // The flag is set here because the binding is already complete in begin; perform and finish
    // have nothing to add.
    action.finished = 1;
    SetEscort(*lady, u"escorting", *victim);
    if (Vedeta *record = HostessRecord(lady)) {
      record->lastServiceTime = Flt(gameClock.totalHours);
      record->score = 100;
      // BedStep's finish reads this flag and then does not send the lady back to her default
      // state.
      record->murder = 1;
    }
    SetEscort(*victim, u"escorted", *lady);
    victim->setDefaultState(String(u"escorted"));
    // The victim runs no action that has to survive this call, so nothing is kept.
    CancelAllBut(*victim, nullptr);
    victim->stopMove();
    return true;
  }
  Bool perform(Action &) const override { return true; }
  Bool finish(Action &) const override { return true; }

 private:
  // Every action's cancel from the bottom up, then the list emptied but for the one that runs
  // now, which must outlive its own begin.
  static void CancelAllBut(Character &who, Action *keep) {
    Memx<Action> &list = who.ai.actions;
    // The cancels run while the list is still whole. An entry without a prototype has nothing to
    // cancel but is removed below all the same.
    for (Int i = 0; i < list.count(); ++i)
      if (&list[i] != keep && list[i].prototype) list[i].prototype->cancel(list[i]);
    // Going from the top down keeps the lower indices valid during removal. The kept action is
    // recognised by its address, so this relies on Memx leaving the other elements in place.
    for (Int i = list.count() - 1; i >= 0; --i)
      if (&list[i] != keep) list.remove(i, true);
  }
};

// The lady's dance step is over: the record may go on.
void EndDanceStep(Action &action) {
  Guest *lady = asGuest(action.owner.get());
  if (!lady) return;
  if (Vedeta *record = HostessRecord(lady)) {
    // The record is marked free before the step is reported, so serviceStep already finds busy
    // cleared.
    record->busy = 0;
    EndStep(*record, 1);
  }
}

class Dance : public OwnSpotAction {
 public:
  String description(Action &) const override { return String(u"Vedeta Dance"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &lady = *action.owner.get();
    action.reach = 0.4f;
    Character *client = AsChr(action.target.get());
    // Leaving before the spot is added means there is nothing to drop when the client is missing.
    if (!client) return false;
    // The spot lies 0.7 from the client along the lady's own z axis. A client at (5, 0, 5) and a z
    // of (0, 0, 1) put it at (5, 0, 5.7).
    VirtualTarget &spot = virtualTargets.add(PosOf(*client) + lady.matrix().z * 0.7f);
    // The spot is about to replace the client as target, so the client moves to extra.other, where
    // perform finds it through Partner.
    action.extra.other.set(client);
    action.setTarget(&spot);
    return true;
  }
  Bool perform(Action &action) const override {
    Character &lady = *action.owner.get();
    Pose(action, lady, Anim::vedeta_dance);
    // A client gone meanwhile: she dances facing the way she came.
    if (Character *client = Partner(action)) lady.turnTo(PosOf(*client), 5);
    action.waitTimer = 16.5f;
    return true;
  }
  Bool finish(Action &action) const override {
    EndDanceStep(action);
    Unpose(action);
    // The virtual target was made for this dance alone and is dropped with it.
    dropOwnSpot(action);
    return true;
  }
};

class LapDance : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Vedeta LapDance"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    action.reach = 0.4f;
    Character *client = AsChr(action.target.get());
    if (!client) return false;
    // Here the client's z axis counts, not hers, so the spot is in line with the way the client
    // faces: from (2, 0, 3) with z = (0, 0, 1) it is (2, 0, 3.64).
    VirtualTarget &spot = virtualTargets.add(PosOf(*client) + client->matrix().z * 0.64f);
    action.extra.other.set(client);
    action.setTarget(&spot);
    return true;
  }
  Bool perform(Action &action) const override {
    Character &lady = *action.owner.get();
    Character *client = Partner(action);
    // The client's pose is played directly and not through Pose, because this action's animation
    // belongs to the lady.
    if (Guest *guest = asGuest(client)) Play(*guest, guest->male ? Anim::vedeta_lapSeatedMale : Anim::vedeta_lapSeatedFemale);
    Pose(action, lady, Anim::vedeta_lapDance);
    // She is set exactly on the spot, since the walk may end up to the reach of 0.4 away from it.
    if (TulObject *spot = action.target.get()) lady.pos(PosOf(*spot));
    // Her back to him.
    if (client) lady.turnTo(PosOf(lady) - (PosOf(*client) - PosOf(lady)), 5);
    // The tolerance is narrowed from 30 degrees to under 2 for the dance; End sets it back to Pi /
    // 6.
    lady.facingTolerance = Pi / 96;
    action.waitTimer = 21.0f;
    return true;
  }
  Bool finish(Action &action) const override {
    End(action);
    return true;
  }
  // A failed dance is wound up like a finished one, so the record does not stay busy and the spot
  // does not linger.
  void fail(Action &action) const override { End(action); }
  // Cancelling releases the spot without reporting a step. CancelAllBut, for one, calls this just
  // before it removes the action.
  void cancel(Action &action) const override { dropOwnSpot(action); }

 private:
  static void End(Action &action) {
    if (Character *lady = action.owner.get()) lady->facingTolerance = Pi / 6;
    EndDanceStep(action);
    Unpose(action);
    dropOwnSpot(action);
  }
};

// The lady's flirt or massage, seated with the client: the pose the step chose, then the report.
class SeatedService : public ActionBase {
 public:
  SeatedService(const Char *text, Flt seconds) : text_(text), seconds_(seconds) {}
  String description(Action &) const override { return String(text_); }
  Bool perform(Action &action) const override {
    // The animation must already be in the action when it starts. finish clears it, so a later run
    // needs it set again.
    Pose(action, *action.owner.get(), action.animation);
    action.waitTimer = seconds_;
    return true;
  }
  Bool finish(Action &action) const override {
    if (Guest *lady = asGuest(action.owner.get()))
      if (Vedeta *record = HostessRecord(lady)) EndStep(*record, 1);
    Unpose(action);
    return true;
  }

 private:
  // Only the pointer is kept, so the text must outlive the object; the string literals passed
  // below do.
  const Char *text_;
  Flt seconds_;
};

// The client's side of it: a pose of his own sex, as long as hers, and no report.
class ReceivedService : public ActionBase {
 public:
  ReceivedService(const Char *text, Flt seconds, const UID &male, const UID &female)
      : text_(text), seconds_(seconds), male_(male), female_(female) {}
  String description(Action &) const override { return String(text_); }
  Bool perform(Action &action) const override {
    Character &client = *action.owner.get();
    Pose(action, client, client.male ? male_ : female_);
    action.waitTimer = seconds_;
    return true;
  }
  Bool finish(Action &action) const override {
    Unpose(action);
    return true;
  }

 private:
  const Char *text_;
  Flt seconds_;
  // The ids are copied when the objects below are constructed, so the Anim values have to be
  // initialised by then.
  UID male_, female_;
};

AskForHostess askForHostess;
Beckon beckon;
SitOnBed sitOnBed;
Strip strip;
BedStep bedStep;
HookerMurder hookerMurder;
Dance dance;
LapDance lapDance;
// The lengths come in pairs: 4.7 for both sides of the flirt and 18.5 for both sides of the
// massage. Change them together, or one partner stops before the other.
SeatedService flirt(u"Vedeta Flirt", 4.7f);
SeatedService massage(u"Massaging", 18.5f);
ReceivedService receiveFlirt(u"Getting flirted with", 4.7f, Anim::vedeta_getFlirtMale, Anim::vedeta_getFlirtFemale);
ReceivedService getMassage(u"Getting massage", 18.5f, Anim::vedeta_getMassageMale, Anim::vedeta_getMassageFemale);
}  // namespace

void registerHostessActionKinds() {
  // The flag makes a repeated call do nothing, so the kinds are entered once.
  static Bool done = false;
  if (done) return;
  done = true;
  registerActionKind("ActionGuest_GetMassage", askForHostess);
  registerActionKind("ActionVedeta_VedetaBeckon", beckon);
  // This string is the name the kind is registered under. Beckon starts the same sit by the key
  // "sitOnBed" through findAction, so the two spellings are not interchangeable.
  registerActionKind("ActionVedeta_SitOnBed", sitOnBed);
  registerActionKind("ActionVedeta_Strip", strip);
  registerActionKind("ActionVedeta_Sex", bedStep);
  registerActionKind("ActionVedeta_HookerMurder", hookerMurder);
  registerActionKind("ActionVedeta_Dance", dance);
  registerActionKind("ActionVedeta_LapDance", lapDance);
  registerActionKind("ActionVedeta_Flirt", flirt);
  registerActionKind("ActionVedeta_Massage", massage);
  registerActionKind("ActionVedeta_ReceiveFlirt", receiveFlirt);
  registerActionKind("ActionVedeta_GetMassage", getMassage);
}
