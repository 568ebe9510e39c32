/*
 * Gives guests, and at the darts workers too, their idle pastimes: a look for a chest or
 * washstand, the mirror, darts, the noteboard and bringing a book back. In each kind begin picks a
 * target, perform sets the wait and may start a clip, and finish hands out the gains. NearObject
 * and AtRandomObject hold the two ways of searching, one weighing distance and one drawing evenly
 * with a reservation. The kind objects store only their fixed texts and a flag, so everything
 * about a single run lives in the Action, the owner and the target. PutBookBack needs a book
 * already held by the owner.
 */
#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/guest_service_actions.h"
#include "game/ai/actions/guest_visit_actions.h"
#include "game/ai/need.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/item.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
namespace Anim = AssetIds::Animation;

Vec OwnerPos(const Character &owner) { return static_cast<const TulObject &>(owner).pos(); }

// The animation time is reset even if no clip follows. A missing skeleton, id or clip is passed
// over silently, and the caller's wait runs all the same.
void Play(Character &owner, const UID &animation) {
  owner.customAnimTime = 0;
  if (owner.skeleton.skeleton && animation.valid() && owner.skeleton.findSkelAnim(animation))
    owner.playAnimation(animation, -1, false);
}

// Writes both sides of the link: the object lists the owner as a user and the owner remembers the
// object. Whoever undoes it has to think of both.
void Use(Character &owner, GameObject &object) {
  object.users.New().set(&owner);
  owner.usedObject.set(&object);
}

// A stat grows by its own inverse: quickly while low, slowly once high.
void Raise(Flt &stat) {
  // For example 0.5 jumps to 2.5, while 5 only reaches 5.2. A stat of zero is skipped because its
  // inverse would be a division by zero.
  if (stat != 0) stat += 1 / stat;
}

// Null for a worker, for a guest without a rented room and for a tenant without this requirement,
// so callers get by with one test.
Need *TenantFun(Character &owner) {
  Guest *guest = asGuest(&owner);
  return guest && guest->rentedRoom > 0 ? guest->requirements.find(String(u"Fun")) : nullptr;
}

// The nearest object of the group the owner may use in its room, a little chance mixed in.
class NearObject : public ActionBase {
 public:
  // The group and the text are kept as pointers and not copied, so they must outlive the object;
  // the string literals passed below do.
  explicit NearObject(const Char *group, const Char *text, Bool goesOnAfterFailedBase)
      : group_(group), text_(text), goesOn_(goesOnAfterFailedBase) {}
  String description(Action &) const override { return String(text_); }
  Bool begin(Action &action) const override {
    // The base begin runs in both cases; the flag only decides whether its refusal ends the
    // action. The owner is used right after, so it must be set even when the flag lets the search
    // go on.
    if (!ActionBase::begin(action) && !goesOn_) return false;
    Character &owner = *action.owner.get();
    const ObjectGroup &objects = ObjectGroups::group(String(group_));
    GameObject *best = nullptr;
    Flt bestWeight = 0;
    for (Int i = 0; i < objects.objects.count(); ++i) {
      GameObject *o = objects.objects[i].get();
      if (!o || !o->canUseInRoom(owner)) continue;
      // At distance 10 this gives 9 and at 25 it gives 7.5, each plus 0 to 2, so the farther one
      // sometimes wins. The chance is worth 20 units of distance at most; beyond that gap the
      // nearer object is always taken.
      const Flt weight = (100 - Dist(OwnerPos(owner), static_cast<const GameObject *>(o)->pos())) * 0.1f +
                         Random.randomFloat(0, 2);
      // The first candidate is taken whatever its weight, because past a distance of 100 the
      // weight can be negative and would lose against the starting zero.
      if (!best || weight >= bestWeight) {
        best = o;
        bestWeight = weight;
      }
    }
    // With nothing found this sets a null target and still returns true, so the missing object is
    // not reported here.
    action.setTarget(best);
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    owner.customAnimTime = 0;
    action.waitTimer = scaleDuration(owner, duration);
    owner.stopMove();
    return true;
  }
  Bool finish(Action &) const override { return true; }

 private:
  const Char *group_;
  const Char *text_;
  Bool goesOn_;
};

// For guests only, as the mirror is looked up through the guest's own room and not through an
// object group.
class Mirror : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Looking for mirror"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Guest *guest = asGuest(action.owner.get());
    if (!guest) return false;
    GameObject *mirror = guest->roomObject(String(u"mirrors"), false);
    // Asked for no particular user, unlike the searches that pass the owner.
    if (!mirror || !mirror->canBeUsedBy(nullptr)) return false;
    action.setTarget(mirror);
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    // The link is made on arrival, not in begin, so the mirror does not list this guest while it
    // is still walking there.
    if (GameObject *mirror = dynamic_cast<GameObject *>(action.target.get())) Use(owner, *mirror);
    Play(owner, Anim::guest_mirror);
    // A few seconds at the glass; the kind's own duration would end it at once.
    action.waitTimer = scaleDuration(owner, Random.randomFloat(3, 10));
    return true;
  }
  Bool finish(Action &action) const override {
    Guest *guest = asGuest(action.owner.get());
    if (!guest) return true;
    if (Resident *r = guest->validResident()) Raise(r->stats.stat4);
    if (Need *fun = TenantFun(*guest)) fun->weight += Flt(Random(6, 12));
    return true;
  }
};

// A random usable object of the group, reserved for the owner.
class AtRandomObject : public ActionBase {
 public:
  explicit AtRandomObject(const Char *group) : group_(group) {}
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    action.reach = 0.8f;
    const ObjectGroup &objects = ObjectGroups::group(String(group_));
    // The list is built first so that each usable object is equally likely. An empty one must
    // return before the draw, which needs at least one entry.
    Memc<GameObject *> usable;
    for (Int i = 0; i < objects.objects.count(); ++i)
      if (GameObject *o = objects.objects[i].get(); o && o->canBeUsedBy(&owner)) usable.New() = o;
    if (!usable.count()) {
      action.fail(String(u"Action Game - no game objects in tavern"));
      return false;
    }
    GameObject *chosen = usable[Int(Random(UInt(usable.count())))];
    action.setTarget(chosen);
    // Reserved before the walk starts, so subclasses find the link in place when perform runs.
    Use(owner, *chosen);
    return true;
  }

 private:
  const Char *group_;
};

class Darts : public AtRandomObject {
 public:
  Darts() : AtRandomObject(u"darts") {}
  String description(Action &) const override { return String(u"Playing with "); }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    action.waitTimer = scaleDuration(owner, 25.0f);
    Play(owner, Anim::guest_darts);
    return true;
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    if (Need *fun = TenantFun(owner)) {
      // Adds 40 and holds the result between 0 and 40: -10 becomes 30, -50 becomes 0, and 5
      // becomes 40. From zero upwards a game therefore always ends at 40, and repeated games do
      // not pile up.
      const Flt level = fun->weight + 40;
      fun->weight = level < 0 ? 0 : (level > 40 ? 40 : level);
    }
    if (asWorker(&owner)) owner.moods.New().set(String(u"Fun"), 5, 6, CacheRef<Image>());
    Guest *guest = asGuest(&owner);
    if (guest)
      if (Resident *r = guest->validResident()) Raise(r->stats.stat2);
    if (TulObject *board = action.target.get()) owner.turnTo(board->pos(), 5);
    if (Need *need = servedNeed(action)) need->satisfied = 1;
    // The gold comes in whoever played. A worker, or a guest without a social group, is booked
    // under an empty key, which is why both pointers are tested.
    const SocialGroup *group = guest ? guest->socialGroup() : nullptr;
    tavernState.addGold(Random(5, 10), IncomeKind::Other, group ? group->key : String());
    return true;
  }
};

class Noteboard : public AtRandomObject {
 public:
  Noteboard() : AtRandomObject(u"boards") {}
  String description(Action &) const override { return String(u"Read Noteboards "); }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    action.waitTimer = scaleDuration(owner, 8.0f);
    // Takes the wait as it stands at the start, or -1 if scaling left nothing to wait for.
    action.fullDuration = action.waitTimer > 0 ? action.waitTimer : -1;
    Play(owner, Anim::guest_noteBoard);
    return true;
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    if (TulObject *board = action.target.get()) owner.turnTo(board->pos(), 5);
    // The target is read above and the guest looked up here, before the plans are cleared. The
    // list may hold this very action, so nothing after the clear should touch it.
    Guest *guest = asGuest(&owner);
    // What the board said replaces every plan the guest had.
    owner.ai.actions.clear();
    // Has to follow the clear, or whatever the new visit plans would be wiped with the old plans.
    // An owner that is no guest is left with an empty list.
    if (guest) guest->beginVisit(false);
    return true;
  }
};

void EmptyHand(Character &owner) {
  owner.holdInHand(UID(), 1, -1);
}

// begin only chooses a shelf. Whether the owner still has a book is asked on arrival and again
// after the wait, since it can be lost in between.
class PutBookBack : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Putting a book back on a shelf"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    GameObject *shelf = ObjectGroups::random(String(u"bookshelf"));
    if (!shelf) return false;
    action.setTarget(shelf);
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    if (!owner.holdsBook() || !dynamic_cast<GameObject *>(action.target.get())) return false;
    owner.customAnimTime = 0;
    if (owner.skeleton.skeleton && owner.skeleton.findSkelAnim(Anim::guest_bookBack))
      owner.playAnimation(Anim::guest_bookBack, 0.5f, false);
    action.waitTimer = 10;
    return true;
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    Item *book = owner.holdsBook();
    if (!book) return false;
    GameObject *shelf = dynamic_cast<GameObject *>(action.target.get());
    // A shelf without a stock part ends the action well but leaves the book where it is. The hand
    // is emptied only after the item has been handed to the store.
    if (Storage *store = shelf ? shelf->storages.find(STORAGE_STOCK) : nullptr) {
      owner.storeItem(*book, *store, shelf);
      EmptyHand(owner);
    }
    return true;
  }
  void cancel(Action &action) const override {
    if (Character *owner = action.owner.get()) EmptyHand(*owner);
  }
  // Goes through cancel so that a failed return also empties the hand. Neither of them moves the
  // item to the shelf.
  void fail(Action &action) const override {
    cancel(action);
    ActionBase::fail(action);
  }
};

// The chest search passes true and goes on even if the base begin refuses; the washstand search
// passes false and stops there.
NearObject chest(u"Chests", u"Looking for chest", true);
NearObject refresh(u"Washstands", u"Refreshing himself", false);
Mirror mirror;
Darts darts;
Noteboard noteboard;
PutBookBack putBookBack;
}  // namespace

// The flag makes a second call do nothing, so the kinds are registered once however often this
// runs.
void registerGuestLeisureActionKinds() {
  static Bool done = false;
  if (done) return;
  done = true;
  registerActionKind("ActionGeust_Chest", chest);
  registerActionKind("ActionGeust_Refresh", refresh);
  registerActionKind("ActionGeust_Mirror", mirror);
  registerActionKind("ActionGeust_Game", darts);
  registerActionKind("ActionGeust_Noteboard", noteboard);
  registerActionKind("ActionGuest_PutBookBack", putBookBack);
}
