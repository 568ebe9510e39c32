// A book taken from a shelf into the guest's inventory and hand, and a training at a dummy that
// raises the resident's first stat and postpones a tenant's fun.
#include "game/ai/actions/guest_book_actions.h"

#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/guest_visit_actions.h"
#include "game/ai/need.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/item.h"
#include "game/tavern/storage.h"

using namespace Ko;

namespace {
namespace Anim = AssetIds::Animation;
namespace Props = AssetIds::Object;

// An empty UID takes the prop out of the hand again, which is how cancel and the end of a training
// call it.
void ShowInHand(Character &owner, const UID &mesh) {
  owner.holdInHand(mesh, 1, -1);
}

// The skeleton is tested first because the clip lookup goes through it. Callers skip the animation
// when this is false but still set their wait, so a character without the clip simply stands for
// the same time.
Bool HasClip(Character &owner, const UID &animation) {
  return owner.skeleton.skeleton && animation.valid() && owner.skeleton.findSkelAnim(animation);
}

// Null both for an action without a target and for a target that is no GameObject, so callers need
// a single test.
GameObject *ObjectTarget(const Action &action) { return dynamic_cast<GameObject *>(action.target.get()); }

// The shelf's book part; null for a shelf without one, which counts as stocked.
Storage *Books(GameObject &shelf) { return shelf.storages.find(STORAGE_STOCK); }

// The shelf is not reserved, so another guest may empty it during the walk or the wait. That is
// why begin, perform and finish each look at the stock again.
class SearchForBook : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Searching for books"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    if (ObjectGroups::count(String(u"bookshelf")) <= 0) return false;
    GameObject *shelf = ObjectGroups::random(String(u"bookshelf"));
    if (!shelf) return false;
    // Only a shelf that has a book part with nothing in it is refused here. One without the part
    // passes, and finish then ends well with no book handed out.
    if (Storage *books = Books(*shelf); books && books->items.count() <= 0) return false;
    action.setTarget(shelf);
    return true;
  }
  // A shelf emptied on the way is tried again through a new begin.
  Bool perform(Action &action) const override {
    GameObject *shelf = ObjectTarget(action);
    if (!shelf) return false;
    if (Storage *books = Books(*shelf); books && books->items.count() < 1) return false;
    Character &owner = *action.owner.get();
    owner.customAnimTime = 0;
    if (HasClip(owner, Anim::guest_bookTake)) owner.playAnimation(Anim::guest_bookTake, 0.5f, false);
    action.waitTimer = 10;
    return true;
  }
  // A lost shelf or one without a book part counts as done, with nothing taken. A shelf emptied
  // during the wait returns false instead.
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    GameObject *shelf = ObjectTarget(action);
    Storage *books = shelf ? Books(*shelf) : nullptr;
    if (!books) return true;
    if (books->items.count() < 1) return false;
    // The draw runs from 0 to count - 1, so three books give 0, 1 or 2. The count test above keeps
    // it from drawing out of nothing.
    const Int pick = Int(Random(UInt(books->items.count())));
    // The item is copied into the inventory before the shelf's entry is removed; the other way
    // round, the index would name a different book or none.
    owner.inventory.New() = books->items[pick];
    books->items.remove(pick, true);
    ShowInHand(owner, Props::prop_book);
    return true;
  }
  // The hand lets the book go; a book already taken stays in the inventory.
  void cancel(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return;
    ShowInHand(*owner, UID());
    owner->controller.actor.group(1);
  }
};

// The used dummy left and the target freed of every user.
void LeaveDummy(Action &action) {
  if (Character *owner = action.owner.get()) owner->leaveUsedObject(false);
  if (GameObject *dummy = ObjectTarget(action)) dummy->users.clear();
}

// begin ties owner and dummy together on both sides, and finish and fail both undo this through
// LeaveDummy. A new way out of the action has to do the same, or the dummy stays marked as used.
class TrainDummy : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Training "); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    action.reach = 0.8f;
    const ObjectGroup &dummies = ObjectGroups::group(String(u"dummies"));
    // Gathering the usable dummies first gives each the same chance, and the empty case is settled
    // before the draw below.
    Memc<GameObject *> usable;
    for (Int i = dummies.objects.count() - 1; i >= 0; --i)
      if (GameObject *o = dummies.objects[i].get(); o && o->canBeUsedBy(&owner)) usable.New() = o;
    if (!usable.count()) {
      action.fail(String(u"Action Game - no game objects in tavern"));
      return false;
    }
    GameObject *dummy = usable[Int(Random(UInt(usable.count())))];
    action.setTarget(dummy);
    // Reserved when the action begins, not on arrival, so the dummy already lists this owner
    // during the walk.
    dummy->users.New().set(&owner);
    owner.usedObject.set(dummy);
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    action.waitTimer = Random.randomFloat(35, 60);
    owner.customAnimTime = 0;
    ShowInHand(owner, Props::prop_trainingWeapon);
    if (HasClip(owner, Anim::guest_trainDummy)) owner.playAnimation(Anim::guest_trainDummy, -1, false);
    GameObject *dummy = ObjectTarget(action);
    // With the target gone the wait and the clip still run, only without the owner being placed
    // and turned.
    if (!dummy) return true;
    const Vec at = static_cast<const GameObject &>(*dummy).pos();
    owner.pos(at);
    // Facing the way the dummy's z axis points back.
    owner.turnTo(at - dummy->matrix().z * 10, 5);
    return true;
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    ShowInHand(owner, UID());
    if (TulObject *dummy = action.target.get()) owner.turnTo(dummy->pos(), 5);
    if (Need *need = servedNeed(action)) need->satisfied = 1;
    if (Guest *guest = asGuest(&owner)) {
      if (Resident *r = guest->validResident()) {
        // Grows by its own inverse: quickly while low, slowly once high.
        Flt &strength = r->stats.stat1;
        // A stat of 2 becomes 2.5 and one of 10 becomes 10.1. Zero has no inverse, so it is left
        // alone and cannot grow here.
        if (strength != 0) strength += 1 / strength;
      }
      // Only a guest with a rented room has its Fun weight raised, by 15 to 25 a training.
      if (guest->rentedRoom > 0)
        if (Need *fun = guest->requirements.find(String(u"Fun"))) fun->weight += Random.randomFloat(15, 25);
    }
    LeaveDummy(action);
    return true;
  }
  void fail(Action &action) const override {
    LeaveDummy(action);
    ActionBase::fail(action);
  }
};

// The kinds have no fields of their own: what belongs to one run is kept in the Action, the owner
// and the target, so one object can serve several characters at once.
SearchForBook searchForBook;
TrainDummy trainDummy;
}  // namespace

void registerGuestBookActionKinds() {
  static Bool done = false;
  if (done) return;
  done = true;
  registerActionKind("ActionGuest_SearchForBook", searchForBook);
  registerActionKind("ActionGeust_TrainDummy", trainDummy);
}
