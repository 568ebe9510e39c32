// Tenants' pastimes with the furniture of their own rooms, and the chat that tenants and workers
// strike up with standing guests. They earn nothing: they leave moods, put off a tenant's "Fun"
// (and "TalkTenant") and, for reading, raise the resident's third stat.
#include "game/ai/actions/tenant_actions.h"

#include "content/asset_ids.h"
#include "engine/math/mesh_link.h"
#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/need.h"
#include "game/ai/virtual_target.h"
#include "game/characters/character.h"
#include "game/characters/character_state.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/base/game_clock.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/objects/slots.h"
#include "game/tavern/room.h"
#include "game/tavern/storage.h"

using namespace Ko;

namespace {
namespace Anim = AssetIds::Animation;

Vec PosOf(const TulObject &object) { return object.pos(); }

// The order of the tests matters: without a skeleton there is nothing to search, and an unset id
// is turned down before the lookup.
Bool HasClip(const Character &owner, const UID &animation) {
  return owner.skeleton.skeleton && animation.valid() && owner.skeleton.findSkelAnim(animation);
}
// A length of 0 means that the body lacks the clip or that SkelAnimDuration is not set, so callers
// can add the result without a test of their own.
Flt ClipLength(const Character &owner, const UID &animation) {
  const SkelAnim *clip = HasClip(owner, animation) ? owner.skeleton.findSkelAnim(animation) : nullptr;
  return clip && SkelAnimDuration ? SkelAnimDuration(*clip) : 0.0f;
}

// The action's pose from its start; a body without the clip keeps still rather than stopping
// the program.
void Pose(Action &action, Character &owner, const UID &animation) {
  // The id is stored even when the body lacks the clip; ClipLength then gives 0 for it. The clip
  // time goes back to 0 first, so that a pose begins at its start and not where the last one
  // stopped.
  action.animation = animation;
  owner.customAnimTime = 0;
  if (HasClip(owner, animation)) owner.playAnimation(animation, 0.5f, false);
}
void Unpose(Action &action) { action.animation.zero(); }

void Group(Character &owner, Int group) { owner.controller.actor.group(group); }

// A tenant's fun put off by a draw in [low, high]; renting means a room id above 0.
void PostponeFun(Character &owner, Flt low, Flt high) {
  // Workers, guests without a room and guests without a "Fun" need pass through unchanged. The
  // draw is added to the weight, not set: with 15 to 25, a weight of 40 becomes 55 to 65.
  Guest *guest = asGuest(&owner);
  if (!guest || guest->rentedRoom <= 0) return;
  if (Need *fun = guest->requirements.find(String(u"Fun"))) fun->weight += Random.randomFloat(low, high);
}

// An icon left out arrives as an unset id and gives the mood an empty image reference.
void AddMood(Character &owner, const Char *key, const UID &icon = UID()) {
  owner.moods.New().set(String(key), 5, 6, icon.valid() ? CacheRef<Image>(icon) : CacheRef<Image>());
}

// Gives null for a worker, so a pastime whose begin relies on this lookup can only start for a
// guest.
GameObject *RoomObject(Character &owner, const Char *group) {
  Guest *guest = asGuest(&owner);
  return guest ? guest->roomObject(String(group), false) : nullptr;
}

// Null when the object has no seats or all are taken. The seat is only found, not marked as taken.
SlotSeat *NearestFreeSeat(GameObject &object, const Vec &from) {
  SlotSeat *best = nullptr;
  Flt bestDist = 0;
  for (Int i = 0; i < object.seats.count(); ++i) {
    SlotSeat &seat = object.seats[i];
    if (seat.taken) continue;
    const Flt d = Dist(seat.pos(), from);
    // The first free seat is accepted whatever its distance, since bestDist means nothing until
    // then. Of two equally near seats the earlier stays: with distances 3 (taken), 4 and 4, the
    // second seat is returned.
    if (!best || d < bestDist) best = &seat, bestDist = d;
  }
  return best;
}

// The owner's bed of its room ("beds", else "vedetaBeds") and its free seat nearest to it.
Bool AimAtBedSeat(Action &action, Character &owner) {
  // The second group is tried only when the first gives no object at all. A "beds" object with
  // every seat taken ends the search with false, and the action's target is left as it was.
  GameObject *bed = RoomObject(owner, u"beds");
  if (!bed) bed = RoomObject(owner, u"vedetaBeds");
  SlotSeat *seat = bed ? NearestFreeSeat(*bed, PosOf(owner)) : nullptr;
  if (!seat) return false;
  action.setTarget(seat);
  return true;
}

// Only x and z come from the seat; the owner keeps its own height. turnTo wants a point and not a
// direction, so the seat's direction is added to the position, which must already be the new one.
void SeatOn(Character &owner, SlotSeat &seat) {
  const Vec at = seat.pos();
  owner.pos(Vec(at.x, PosOf(owner).y, at.z));
  owner.turnTo(PosOf(owner) + seat.direction, 5);
}

// Facing the way the furniture's z axis points back, as at a dresser or a desk.
void TurnToBackOf(Character &owner, GameObject &furniture) {
  // The point to look at lies 10 units from the owner against the furniture's z axis. It is built
  // from the owner's position, so any move has to come before this call.
  owner.turnTo(PosOf(owner) - furniture.matrix().z * 10, 5);
}

void MoveToFurniture(Character &owner, GameObject &furniture) {
  owner.pos(static_cast<const GameObject &>(furniture).pos());
  TurnToBackOf(owner, furniture);
}

// Both casts give null when the target is gone or is of another type, and the callers test for
// that before using it.
GameObject *ObjectTarget(const Action &action) { return dynamic_cast<GameObject *>(action.target.get()); }
SlotSeat *SeatTarget(const Action &action) { return dynamic_cast<SlotSeat *>(action.target.get()); }

// The pastimes that end quietly: back in the walking group; the runtime still drops the action.
class QuietFail : public ActionBase {
 public:
  // Replaces the base class's handling instead of adding to it. The owner can be gone by the time
  // an action fails, hence the test.
  void fail(Action &action) const override {
    if (Character *owner = action.owner.get()) Group(*owner, 1);
  }
};

// The bed seat chosen in begin is where the owner walks; perform puts it in place beside that
// seat, and finish hands out the rewards.
class BardPractice : public QuietFail {
 public:
  String description(Action &) const override { return String(u"Tenant bard practice"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    return asGuest(&owner) && AimAtBedSeat(action, owner);
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    Group(owner, 10);
    Guest *guest = asGuest(&owner);
    // A guest without a valid resident gets the defaults: half a unit in front of the seat and the
    // common bard clip. With the seat at x = 2 facing along x, it stands at x = 2.5; a resident
    // with bardAtSlot stands at x = 2 itself.
    const Resident *r = guest ? guest->validResident() : nullptr;
    if (SlotSeat *seat = SeatTarget(action)) {
      const Vec at = seat->pos();
      owner.pos(r && r->bardAtSlot ? at : at + seat->direction * 0.5f);
      owner.turnTo(PosOf(owner) + seat->direction, 0.1f);
    }
    owner.bodyDrawMask = 6;
    Pose(action, owner, r && r->bardAnimation.valid() ? r->bardAnimation : Anim::guest_bardPerform);
    action.waitTimer = Random.randomFloat(25, 45);
    return true;
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    Group(owner, 1);
    owner.bodyDrawMask = 10;
    PostponeFun(owner, 15, 25);
    AddMood(owner, u"WarmedUp");
    Unpose(action);
    return true;
  }
};

// A guest the talker may walk up to: standing in a room, awake, free to talk and nobody's
// excluded or seated guest.
Bool Chattable(const Guest &guest, const Character &talker) {
  // Asked twice for each chat: when begin picks a partner, and again in perform, because the
  // partner may have sat down, left or fallen asleep while the owner was walking.
  if (guest.room == -1 || guest.secondKind || guest.dead || !guest.awake || guest.slot) return false;
  if (&guest == &talker) return false;
  // A guest with no current state counts as approachable.
  const CharacterStateBase *state = guest.ai.state.current;
  return !state || state->approachable;
}

// This key is how a chat tells its own kind of answer from whatever else may be on top of the
// partner's actions.
Bool IsChatResponse(const Action &action) { return Equal(action.key, u"chatResponse"); }

// The chat runs on two characters at once. begin stores the partner in extra.other and targets a
// spot beside it, perform pushes a "chatResponse" onto the partner's actions, and onTimeout then
// keeps both facing each other, gesture after gesture, until the wait is over or the partner is no
// longer available.
class ChatWithGuests : public QuietFail {
 public:
  String description(Action &) const override { return String(u"Tenant chat with guests"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    action.reach = 1.0f;
    Memc<Guest *> candidates;
    // Guests with a kind set are left out here, on top of what Chattable refuses.
    for (Int i = 0; i < Guests.count(); ++i)
      if (Guest &g = Guests[i]; !g.kind.is() && Chattable(g, owner)) candidates.add(&g);
    // Must come before the draw, which needs at least one candidate to index.
    if (!candidates.count()) return false;
    Guest &partner = *candidates[Int(Random(UInt(candidates.count())))];
    // Stopped before its position is read, because the meeting spot is worked out from where it
    // stands.
    partner.stopMove();
    action.extra.other.set(&partner);
    // Points from the partner to the owner, so the spot lies on the owner's side. With the partner
    // at x = 0 and the owner at x = 4 the direction is 1 and the spot is at x = 0.1.
    Vec towards = PosOf(owner) - PosOf(partner);
    towards.normalize();
    // The spot was added for this chat alone, so finish, fail and cancel each have to drop it.
    action.setTarget(&virtualTargets.add(PosOf(partner) + towards * 0.1f));
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    Guest *partner = asGuest(dynamic_cast<Character *>(action.extra.other.get()));
    if (!partner || !action.target.valid()) return false;
    // One draw serves both sides, so the owner's wait and the partner's answer are equally long.
    const Flt talk = Random.randomFloat(20, 40);
    if (partner->slot) return false;
    // Gesture measures its later limits from this moment, so it has to be set before the chat's
    // first timeout.
    action.timeLimitStart = Flt(gameClock.timeUnits);
    if (!Chattable(*partner, owner)) return false;
    partner->stopMove();
    // An answer to an earlier talker is failed before the new one is pushed, so the partner does
    // not keep two answers on top of each other.
    if (Action *top = partner->ai.topAction(); top && IsChatResponse(*top))
      top->fail(String(u"Someone else wants to chat"));
    const ActionBase *respond = findAction(String(u"chatResponse"));
    if (!respond) return false;
    // The kind is set up first, then the wait and the target are filled in, and only then does the
    // answer start, so it starts with both in place.
    Action &response = partner->ai.pushAction();
    response.setup(*respond, *partner);
    response.waitTimer = talk;
    response.setTarget(&owner);
    response.start(true);
    owner.turnTo(PosOf(*partner), 0.1f);
    partner->turnTo(PosOf(owner), 0.1f);
    // The very short limit brings the first timeout almost at once; from there onTimeout picks the
    // gestures by clip length.
    Gesture(action, owner, 0.05f);
    action.waitTimer = talk;
    return true;
  }
  // Runs each time a gesture's limit is reached. It either closes the chat by setting the wait to
  // 0 and starting no further gesture, or turns the two to each other again and plays the next
  // one.
  void onTimeout(Action &action) const override {
    Character &owner = *action.owner.get();
    Guest *partner = asGuest(dynamic_cast<Character *>(action.extra.other.get()));
    if (partner && partner->ai.actions.count()) {
      Action &top = partner->ai.actions.last();
      // The partner has gone on to something else. Its new action is left alone and only the
      // owner's side ends.
      if (!IsChatResponse(top)) {
        action.waitTimer = 0;
        return;
      }
      const Flt apart = Dist(PosOf(owner), PosOf(*partner));
      // Being near is not enough, since two characters can be close and still in different rooms.
      // In the same room, 1.0 apart goes on, while 1.6 or 0.1 ends the chat for both.
      if (owner.roomId() != partner->roomId() || apart > 1.5f || apart < 0.2f) {
        top.fail(String(u"Chat no longer possible"));
        action.waitTimer = 0;
        return;
      }
    }
    if (partner) {
      owner.turnTo(PosOf(*partner), 0.1f);
      partner->turnTo(PosOf(owner), 0.1f);
    }
    Gesture(action, owner, -1);
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    if (Guest *guest = asGuest(&owner)) {
      // Only a tenant has these needs put off; a guest that rents no room gets nothing from the
      // talk.
      if (guest->rentedRoom > 0) {
        if (Need *talk = guest->requirements.find(String(u"TalkTenant"))) talk->weight += Random.randomFloat(20, 30);
        if (Need *fun = guest->requirements.find(String(u"Fun"))) fun->weight += Random.randomFloat(15, 25);
      }
      // A guest that chatted from a seat was turned towards its partner, so it is turned back the
      // way the seat faces.
      if (SlotSeat *seat = owner.slot) owner.turnTo(PosOf(owner) + seat->direction, 5);
    } else if (asWorker(&owner)) {
      AddMood(owner, u"Fun");
    }
    Group(owner, 1);
    Unpose(action);
    dropOwnSpot(action);
    return true;
  }
  // The group is restored first, then the spot goes. cancel drops the spot only and leaves the
  // group alone.
  void fail(Action &action) const override {
    QuietFail::fail(action);
    dropOwnSpot(action);
  }
  void cancel(Action &action) const override { dropOwnSpot(action); }

 private:
  // One of the three talks; the next comes when this one has played, unless a limit is given.
  static void Gesture(Action &action, Character &owner, Flt limit) {
    static const UID talks[3] = {Anim::rest_talk1, Anim::rest_talk2, Anim::rest_talk3};
    Pose(action, owner, talks[Random(3u)]);
    // The limit counts from timeLimitStart, so the time already spent is added to the clip's
    // length. Started at 100, now at 112 with a clip of 3, the limit is 15 and is reached at 115.
    // A limit of 0 or more is taken as it is.
    action.timeLimit =
        limit >= 0 ? limit : Flt(gameClock.timeUnits) - action.timeLimitStart + ClipLength(owner, action.animation);
  }
};

// Back from the dresser: nobody uses it any more.
void LeaveDresser(Action &action, Character &owner) {
  // The whole list of users is emptied, not just the owner's entry. The look is refreshed last, so
  // that it is worked out from the emptied list.
  if (GameObject *dresser = ObjectTarget(action)) {
    dresser->users.clear();
    owner.usedObject.clear();
    dresser->updateLook();
  }
}

// The dresser is taken in perform and not in begin, so it stays free while the owner is still
// walking. From then on the dresser lists the owner and the owner remembers the dresser; finish
// and fail both undo the two sides together through LeaveDresser.
class DollUp : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Tenant doll up"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    action.reach = 0.3f;
    GameObject *dresser = RoomObject(owner, u"dressers");
    if (!dresser) return false;
    action.setTarget(dresser);
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    Group(owner, 10);
    if (GameObject *dresser = ObjectTarget(action)) {
      MoveToFurniture(owner, *dresser);
      // Both links are made before updateLook, so the dresser's look is worked out with its user
      // present.
      dresser->users.New().set(&owner);
      owner.usedObject.set(dresser);
      dresser->updateLook();
    }
    Pose(action, owner, Anim::tenant_dollUp);
    action.waitTimer = Random.randomFloat(30, 55);
    return true;
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    Group(owner, 1);
    LeaveDresser(action, owner);
    if (asGuest(&owner)) {
      AddMood(owner, u"DolledUp", AssetIds::Image::mood_dolledUp);
      PostponeFun(owner, 15, 25);
    }
    Unpose(action);
    return true;
  }
  void fail(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return;
    Group(*owner, 1);
    LeaveDresser(action, *owner);
  }
};

// At the dresser without taking it: others may use it meanwhile.
class Perfume : public DollUp {
 public:
  String description(Action &) const override { return String(u"Tenant perfume"); }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    Group(owner, 10);
    // Only the position and facing change; neither the dresser's users nor the owner's usedObject
    // is touched.
    if (GameObject *dresser = ObjectTarget(action)) MoveToFurniture(owner, *dresser);
    Pose(action, owner, Anim::tenant_perfume);
    action.waitTimer = Random.randomFloat(10, 25);
    return true;
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    Group(owner, 1);
    if (asGuest(&owner)) {
      AddMood(owner, u"Perfumed", AssetIds::Image::mood_perfumed);
      PostponeFun(owner, 15, 25);
    }
    Unpose(action);
    return true;
  }
  // Goes past DollUp's version on purpose of the rule above: LeaveDresser would empty the users of
  // a dresser that this action never took, and so throw out somebody dolling up there.
  void fail(Action &action) const override { ActionBase::fail(action); }
};

// The owner stays where its walk ended, within reach of the bed, and only turns to it. No seat is
// needed, and a room without an object in "beds" makes begin fail.
class PrepareForPerformance : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Tenant prepare for performance"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    action.reach = 0.5f;
    GameObject *bed = RoomObject(owner, u"beds");
    if (!bed) return false;
    action.setTarget(bed);
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    if (TulObject *bed = action.target.get()) owner.turnTo(PosOf(*bed), 5);
    Pose(action, owner, Anim::tenant_prepare);
    action.waitTimer = 16.5f;
    return true;
  }
  Bool finish(Action &action) const override {
    PostponeFun(*action.owner.get(), 22, 35);
    Unpose(action);
    return true;
  }
};

// A worker reads where it stands: the first object of the groups in its room.
GameObject *WorkerRoomObject(const Worker &worker, std::initializer_list<const Char *> groups) {
  // A negative room means the worker is in none. The groups are tried in the order given, so a
  // seat is preferred to a bed, and the first object found is taken, not the nearest.
  const Room *room = worker.room >= 0 ? Rooms.find(worker.room) : nullptr;
  if (!room) return nullptr;
  for (const Char *group : groups) {
    Memc<GameObject *> found = room->objectsOfGroup(String(group));
    if (found.count()) return found[0];
  }
  return nullptr;
}

// The result comes back through started, which lets the caller tell a refused start from a running
// action.
void StartPushed(Action &pushed, const ActionBase &kind, Character &owner, Bool &started) {
  pushed.setup(kind, owner);
  started = pushed.start(true);
}

// begin arranges up to three actions: the book search on top, this one under it, and putting the
// book back further down. The search therefore runs before the reading, and the return after it.
class Read : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Tenant read"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    const String shelves(u"bookshelf");
    if (ObjectGroups::count(shelves) <= 0) return false;
    GameObject *shelf = ObjectGroups::random(shelves);
    if (!shelf) return false;
    // Just a test that there is something to read; the shelf is not kept. A shelf without a stock
    // storage passes, one whose stock is empty does not.
    if (const Storage *books = shelf->storages.find(STORAGE_STOCK); books && books->items.count() <= 0) return false;
    // The book goes back once the reading is over: below this action, or below the one under it.
    const ActionBase *putBack = findAction(String(u"guestPutBookBack"));
    if (putBack) {
      const Int before = owner.ai.actions.count();
      Bool started = false;
      // The last action is the top one. With 5 actions the new one goes in at index 3, under the
      // two topmost; with 2 or fewer the index is held at 0, the very bottom.
      StartPushed(owner.ai.actions.insertNew(before - 2 > 0 ? before - 2 : 0), *putBack, owner, started);
    }
    // An owner with a book already in hand skips the search. Otherwise the search has to start, or
    // the reading is given up.
    if (!owner.holdsBook()) {
      const ActionBase *search = findAction(String(u"guestSearchForBook"));
      Bool started = false;
      if (search) StartPushed(owner.ai.pushAction(), *search, owner, started);
      if (!started) return false;
    }
    GameObject *place = nullptr;
    if (Guest *guest = asGuest(&owner)) {
      Memc<String> groups;
      for (const Char *group : {u"seats", u"beds", u"vedetaBeds"}) groups.add(String(group));
      place = guest->roomObjectFrom(groups, false);
    } else if (Worker *worker = asWorker(&owner)) {
      place = WorkerRoomObject(*worker, {u"seats", u"beds", u"vedetaBeds"});
    } else {
      return false;
    }
    // The distance is measured from where the owner stands now, before it goes for the book.
    SlotSeat *seat = place ? NearestFreeSeat(*place, PosOf(owner)) : nullptr;
    if (!seat) return false;
    action.setTarget(seat);
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    Group(owner, 10);
    owner.holdInHand(AssetIds::Object::prop_openBook, 1, -1);
    if (SlotSeat *seat = SeatTarget(action)) SeatOn(owner, *seat);
    Pose(action, owner, Anim::tenant_read);
    action.waitTimer = Random.randomFloat(45, 90);
    return true;
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    // The closed book replaces the open one and the hand is not emptied, since returning the book
    // belongs to the action that begin put underneath.
    owner.holdInHand(AssetIds::Object::prop_book, 1, -1);
    Group(owner, 1);
    Unpose(action);
    if (Guest *guest = asGuest(&owner)) {
      if (Resident *r = guest->validResident()) {
        // Grows by its own inverse; a stat of 0 has none and stays.
        Flt &wits = r->stats.stat3;
        // A stat of 4 becomes 4.25 and one of 10 becomes 10.1, so each reading adds less the
        // higher the stat already is.
        if (wits != 0) wits += 1 / wits;
      }
      PostponeFun(owner, 22, 35);
    } else if (asWorker(&owner)) {
      AddMood(owner, u"Fun");
    }
    return true;
  }
  // As the book search ends: the hand lets go and the owner walks again.
  void cancel(Action &action) const override {
    // The clean-up is borrowed from the search kind, looked up by its registered class name; if no
    // such kind is found, nothing happens.
    if (const ActionBase *search = findActionClass("ActionGuest_SearchForBook")) search->cancel(action);
  }
  void fail(Action &action) const override { cancel(action); }
};

class Rest : public QuietFail {
 public:
  String description(Action &) const override { return String(u"Tenant rest"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    if (!asGuest(&owner)) return false;
    // Earlier targets are let go before the bed seat is chosen, so that the release cannot undo
    // the new choice.
    owner.releaseTargets(true);
    return AimAtBedSeat(action, owner);
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    if (SlotSeat *seat = SeatTarget(action)) SeatOn(owner, *seat);
    Group(owner, 10);
    Pose(action, owner, owner.male ? Anim::tenant_restMale : Anim::tenant_restFemale);
    action.waitTimer = Random.randomFloat(45, 90);
    return true;
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    PostponeFun(owner, 15, 25);
    Group(owner, 1);
    Unpose(action);
    return true;
  }
};

class WriteSong : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Tenant write song"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    action.reach = 0.3f;
    GameObject *desk = RoomObject(owner, u"Desks");
    if (!desk) return false;
    // Nobody writes standing: the desk needs a chair of its own.
    for (Int i = 0; i < desk->linkedChairs.count(); ++i)
      if (GameObject *chair = desk->linkedChairs[i]; chair && chair->inGroup(u"Seats")) {
        // The chair only proves that the desk can be used. The target is the desk, and perform
        // places the owner by the desk's own position and axis.
        action.setTarget(desk);
        return true;
      }
    return false;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    if (GameObject *desk = ObjectTarget(action)) MoveToFurniture(owner, *desk);
    Pose(action, owner, Anim::tenant_writeSong);
    action.waitTimer = Random.randomFloat(35, 70);
    return true;
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    if (asGuest(&owner)) {
      AddMood(owner, u"Inspired");
      PostponeFun(owner, 15, 25);
    }
    Unpose(action);
    return true;
  }
};

// One instance of each kind serves all characters: the methods are const, and whatever differs
// between two performers is kept in the Action or the Character. Nothing about a single run may be
// stored in these objects.
BardPractice bardPractice;
ChatWithGuests chatWithGuests;
DollUp dollUp;
Perfume perfume;
PrepareForPerformance prepareForPerformance;
Read readBook;
Rest rest;
WriteSong writeSong;
}  // namespace

// A second call does nothing. The names are lookup keys, as Read::cancel shows by finding another
// kind through its class name, so changing one here cuts off whoever asks for it.
void registerTenantActionKinds() {
  static Bool done = false;
  if (done) return;
  done = true;
  registerActionKind("ActionTenant_BardPractice", bardPractice);
  registerActionKind("ActionTenant_ChatWithGuests", chatWithGuests);
  registerActionKind("ActionTenant_DollUp", dollUp);
  registerActionKind("ActionTenant_Perfume", perfume);
  registerActionKind("ActionTenant_PrepareForPerformance", prepareForPerformance);
  registerActionKind("ActionTenant_Read", readBook);
  registerActionKind("ActionTenant_Rest", rest);
  registerActionKind("ActionTenant_WriteSong", writeSong);
}
