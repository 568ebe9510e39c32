// The worker kinds that move goods: fetching from storages, piles and gardens, the cure fetch,
// taking dishes and tools, putting things down and carrying goods into storages.
#include "game/ai/actions/goods_actions.h"

#include "content/asset_ids.h"
#include "engine/core/log.h"
#include "engine/sound/sound_record.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/characters/character.h"
#include "game/characters/character_status.h"
#include "game/content/scenario.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/base_resources.h"
#include "game/tavern/item.h"
#include "game/tavern/prepared_dishes.h"
#include "game/tavern/recipe.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;
namespace Anim = AssetIds::Animation;

// Shared steps ----------------------------------------------------------------------------------

namespace GoodsWork {
// An item's resource is told by its first contents entry, so one with empty contents must be
// passed over before contents[0] is read.
Item *findResource(Character &who, const String &resource) {
  for (Int i = who.inventory.count() - 1; i >= 0; --i) {
    Item &item = who.inventory[i];
    if (item.kind == ITEM_RESOURCE && item.contents.count() && Equal(item.contents[0].key, resource)) return &item;
  }
  return nullptr;
}

Item *findTool(Character &who, const String &tool) {
  if (!tool.is()) return nullptr;
  for (Int i = who.inventory.count() - 1; i >= 0; --i)
    if (who.inventory[i].isTool(tool)) return &who.inventory[i];
  return nullptr;
}

void removeFromInventory(Character &who, Item &item) {
  // The hands are emptied first, since carried points at the item and would outlive it once the
  // inventory drops it.
  if (who.carried.ptr == &item) who.carried.clear();
  const Int at = who.inventory.validIndex(&item);
  if (at >= 0) who.inventory.remove(at, true);
}

void takeVessel(Character &owner, Item &dish, const Char *clean, const Char *dirty) {
  // A null clean name stands for a dish that needs no vessel. The dirty mark also serves as the
  // record that a vessel was already given, so a second call takes none.
  if (!clean || Equal(dish.dirtyKind, dirty)) return;
  Item *vessel = findResource(owner, String(clean));
  if (!vessel) return;
  dish.dirtyKind = dirty;
  // One of a stack: the rest stay clean in hand.
  if (vessel->value > 1) {
    vessel->value -= 1;
  } else {
    // The value is the stack's count: 3 becomes 2 above, while a last one leaves the inventory
    // here, and the hands too if it was carried.
    removeFromInventory(owner, *vessel);
  }
}

GameObject *objectOf(const Action &action) { return dynamic_cast<GameObject *>(action.target.get()); }

void setWait(const ActionBase &kind, Action &action, Character &owner, Flt seconds, Bool progress) {
  action.waitTimer = kind.scaleDuration(owner, seconds);
  // A wait of zero or less stores -1 as the full duration, not 0. Without progress the old
  // fullDuration is left untouched.
  if (progress) action.fullDuration = action.waitTimer > 0 ? action.waitTimer : -1.0f;
}

void poseOn(Action &action, const UID &animation) { action.animation = animation; }
void poseOff(Action &action) { action.animation.zero(); }

void releaseTask(Action &action, Bool done) {
  if (Task *task = action.task.get()) {
    // With done false the finished flag isn't cleared, just left alone, so a task marked finished
    // earlier stays so.
    task->release();
    if (done) task->finished = 1;
  }
}

void reward(const ActionBase &kind, Character &owner) {
  kind.addExperience(owner, kind.experience);
  if (Worker *worker = asWorker(&owner)) worker->tiredness += kind.baseValue();
}

void playWorkSound(const UID &sound, const Character &owner) {
  SoundPlay(sound, static_cast<const TulObject &>(owner).pos());
}

// The action is set up but not started, so the caller can fill in its fields and then call start.
// An unknown key returns before anything is pushed.
Action *pushKind(Character &owner, const Char *key) {
  const ActionBase *kind = findAction(String(key));
  if (!kind) return nullptr;
  Action &action = owner.ai.pushAction();
  action.setup(*kind, owner);
  return &action;
}

void giveUp(Character &owner) {
  owner.stopMove();
  owner.path.clear();
  if (Action *put = pushKind(owner, u"quickPutDown")) put->start(true);
}

void removeObject(GameObject &object) {
  // onRemoved runs while the object is still in the list; after the next line the reference must
  // not be used again.
  object.onRemoved();
  GameObjects.removeElement(&object);
}
}  // namespace GoodsWork

using namespace GoodsWork;

namespace {
Vec OwnerPos(const Character &owner) { return static_cast<const TulObject &>(owner).pos(); }

Bool OnFire(GameObject &object) { return object.varBool(u"onFire"); }

String LookingFor(const Action &action) {
  const String &key = action.extra.name;
  // The leading :: picks the global lookup by key; the GoodsWork function of the same name
  // searches a character's inventory.
  if (key.is() && ::findResource(key)) return String(u"Looking for ") + resourceDisplayName(key);
  return String(u"Looking for resources");
}

// The last resource item of the key in the object's part; null for none.
Item *LastResource(Storage &part, const String &key) {
  for (Int i = part.items.count() - 1; i >= 0; --i)
    if (part.items[i].isResource(key)) return &part.items[i];
  return nullptr;
}

// Hand work at the target: the pose, the kind's scaled time, standing still.
Bool HandWork(const ActionBase &kind, Action &action, const UID &animation) {
  Character &owner = *action.owner.get();
  poseOn(action, animation);
  setWait(kind, action, owner, kind.duration, true);
  owner.stopMove();
  return true;
}

// The storage holding the resource below the priority bound, nearest by path from the point.
Bool FindSource(Action &action, const Vec &from) {
  GameObject *store = findStorageFor(from, action.extra.name, action.extra.number, true, false);
  if (store) {
    action.setTarget(store);
    return true;
  }
  action.fail(String(u"Resource not found: ") + action.extra.name);
  return false;
}

// Fetches ---------------------------------------------------------------------------------------

class TakeResources : public ActionBase {
 public:
  String description(Action &action) const override { return LookingFor(action); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    return FindSource(action, OwnerPos(*action.owner.get()));
  }
  Bool perform(Action &action) const override { return HandWork(*this, action, Anim::work_hand); }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    poseOff(action);
    if (GameObject *store = objectOf(action))
      if (Storage *part = store->storages.find(STORAGE_STOCK)) {
        // The item is looked up at this point, since the stock may have changed after begin chose
        // the store. With none left nothing is taken, and the fetch still finishes.
        if (Item *item = LastResource(*part, action.extra.name))
          owner.takeItem(*item, part->items, action.extra.index, true, true);
        store->updateLook();
        tavernState.refreshMenu();
      }
    releaseTask(action, false);
    return true;
  }
};

// The cure's units go to the sickness that asked for them, while the owner still has it.
class TakeCureForSickness : public ActionBase {
 public:
  String description(Action &action) const override {
    return String(u"Looking for ") + resourceDisplayName(action.extra.name);
  }
  // From where the sick character stood when the fetch was made.
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    // The distance is measured from the stored point, so the choice doesn't depend on where the
    // owner has moved since.
    return FindSource(action, action.checkPos);
  }
  Bool perform(Action &action) const override { return HandWork(*this, action, Anim::work_hand); }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    poseOff(action);
    if (GameObject *store = objectOf(action))
      if (Storage *part = store->storages.find(STORAGE_STOCK)) {
        if (Item *item = LastResource(*part, action.extra.name)) {
          // The count starts as the whole item and is lowered for a partial take. With 5 in stock,
          // an index of 2 takes 2 and leaves 3; an index of 5, 9 or -1 takes the 5 and removes the
          // item.
          Int units = item->value;
          // A negative count takes the whole item, as every fetch does.
          if (action.extra.index >= 0 && action.extra.index < item->value) {
            units = action.extra.index;
            item->value -= units;
          } else {
            part->items.removeElement(item, true);
          }
          if (Sickness *sickness = StillSick(owner, action)) sickness->addDoses(units);
        }
        store->updateLook();
        tavernState.refreshMenu();
      }
    releaseTask(action, false);
    return true;
  }

 private:
  static Sickness *StillSick(Character &owner, const Action &action) {
    // The action holds a plain pointer, which may be stale by now; its place in the owner's list
    // is checked before it is used.
    Sickness *sickness = action.sickness;
    if (!sickness || owner.sicknesses.validIndex(sickness) < 0) return nullptr;
    return sickness;
  }
};

// Hauling from a pile, a table or a garden bed: the goods into the hands, then a carry to the
// Task's destination below this action.
class TakeResources2 : public ActionBase {
 public:
  // One class serves two registered kinds: garden_ is false for piles and tables, true for beds.
  // It picks the animation, the check of the destination and whether the crop's mesh goes.
  explicit TakeResources2(Bool garden) : garden_(garden) {}
  String description(Action &action) const override { return LookingFor(action); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Task *task = action.task.get();
    if (!task) return false;
    // In this kind the task's object is the source and extra.other the destination.
    // MoveFromStorageToStorage reads the task's object as the destination.
    GameObject *source = task->object.get();
    if (!source) {
      action.fail(String(u"Action Looking for Resource: Missing target"));
      return false;
    }
    action.setTarget(source);
    // CarryOn later copies this name to the carry, which uses it to find the goods in the
    // inventory.
    action.extra.name = task->extra.name;
    if (!garden_)
      if (GameObject *into = dynamic_cast<GameObject *>(task->extra.other.get()); into && into->inGroup(u"tables"))
        action.reach = 1.5f;
    return true;
  }
  Bool interrupt(Action &action) const override {
    if (GameObject *source = objectOf(action)) {
      if (source->condition <= 0 || OnFire(*source)) {
        action.fail(String(u"Action Looking for Resource: target damaged"));
        poseOff(action);
      }
    } else {
      action.fail(String(u"Action Looking for Resource: target doesn't exist"));
      poseOff(action);
    }
    return false;
  }
  Bool perform(Action &action) const override {
    return HandWork(*this, action, garden_ ? Anim::work_garden : Anim::work_hand);
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    Task *task = action.task.get();
    // A garden haul goes on without this check; the pile kind stops before the goods leave the
    // source.
    if (!garden_ && task && !task->extra.other.valid()) {
      action.fail(String(u"Action Looking for Resource: target doesn't exist"));
      giveUp(owner);
      poseOff(action);
      return false;
    }
    // The carry is queued ahead of the take, so it already waits below when this action ends.
    CarryOn(action, owner, task);
    GameObject *source = objectOf(action);
    Storage *part = source ? source->storages.find(STORAGE_OUTPUT) : nullptr;
    // Just the last output item is looked at, and it must be a resource; an output ending in a
    // dish gives nothing.
    if (part && part->items.count() && part->items.last().kind == ITEM_RESOURCE) {
      if (garden_) source->cropMesh.clear();
      owner.takeItem(part->items.last(), part->items, action.extra.index, garden_, true);
    }
    if (source) {
      source->updateLook();
      // Kept in a flag because removeObject below may end the source and its storage, after which
      // part must not be relied on.
      const Bool hadPart = part != nullptr;
      // An emptied pile of goods is gone with its Task.
      if (part && part->isEmpty() && source->inGroup(u"resources")) {
        if (Task *t = action.task.get()) {
          // The task lets go of the pile before the pile is removed, and finished is set because
          // there is nothing left to haul.
          t->release();
          t->object.clear();
          t->finished = 1;
        }
        removeObject(*source);
      }
      if (hadPart) tavernState.refreshMenu();
    }
    poseOff(action);
    releaseTask(action, false);
    return true;
  }

 private:
  // The carry to the destination goes in two places below the top, so it runs after this one.
  static void CarryOn(Action &action, Character &owner, Task *task) {
    const ActionBase *carry = findAction(String(u"moveTostorage"));
    if (!carry) return;
    // n counts the actions before the insert: with three the carry goes in at 1, and with one or
    // two the index is held at 0.
    const Int n = owner.ai.actions.count();
    Action &next = owner.ai.actions.insertNew(n - 2 > 0 ? n - 2 : 0);
    next.setup(*carry, owner);
    next.setTask(task);
    if (task) next.setTarget(task->extra.other.get());
    next.extra.name = action.extra.name;
    next.start(false);
  }
  Bool garden_;
};

// Dishes and tools ------------------------------------------------------------------------------

String DishName(const Action &action) {
  if (Order *order = action.extra.order.get()) return order->name;
  WriteLogLine(String(u"Missing Order Link"));
  return String();
}


// Begin reserves a prepared dish for the owner and targets its holder; finish finds that
// reservation again, takes the dish out and puts a newly built one in the owner's hands.
class TakeFood : public ActionBase {
 public:
  String description(Action &action) const override { return String(u"Looking for ") + DishName(action); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Order *order = action.extra.order.get();
    if (!order) return false;
    // When reserveFor yields nothing the target stays invalid, and the return below refuses the
    // action.
    action.setTarget(preparedDishes.reserveFor(order->dishKey, action.owner.get()));
    return action.target.valid();
  }
  Bool perform(Action &action) const override { return ShortHandWork(*this, action); }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    poseOff(action);
    Order *order = action.extra.order.get();
    // The order can end while the dish is being fetched. Then nothing is taken, and the action
    // still counts as finished.
    if (!order) {
      WriteLogLine(String(u"Missing Order Link"));
      return true;
    }
    String dirty;
    GameObject *holder = objectOf(action);
    Storage *part = holder ? holder->storages.find(STORAGE_OUTPUT) : nullptr;
    Item *ready = part ? part->findReservedDish(order->dishKey, owner) : nullptr;
    if (ready) {
      // Copied out now, since the item is removed a few lines below.
      dirty = ready->dirtyKind;
      order->setQuality(ready->dish.quality);
      // The prepared list gives up the item while it still exists; the storage removes it after
      // that.
      preparedDishes.removeItem(*ready);
      part->items.removeElement(ready, true);
    } else {
      WriteLogLine(String(u"Food not found"));
    }
    Item &dish = owner.inventory.New();
    if (const Recipe *recipe = scenario.recipes.find(order->dishKey)) {
      dish.setDish(*recipe);
    } else {
      // Without a recipe the dish is filled in by hand from the order, with category 1 making it a
      // drink.
      dish.kind = order->category == 1 ? ITEM_DRINK : ITEM_DISH;
      dish.key = order->dishKey;
      dish.dish.recipeKey = order->dishKey;
      dish.dish.isDrink = order->category == 1;
      dish.value = 1;
    }
    // Set before takeVessel, which skips a dish that already has its dirty kind; otherwise a
    // second plate or mug would be used up.
    dish.dirtyKind = dirty;
    owner.carried.set(&dish);
    const Bool drink = dish.dish.isDrink != 0;
    takeVessel(owner, dish, drink ? u"mugs" : u"plates", drink ? u"dirtyMugs" : u"dirtyPlates");
    return true;
  }

  // Also used by TakeTool. The time is a fixed 3 seconds before scaling, not the kind's duration,
  // and no progress is set.
  static Bool ShortHandWork(const ActionBase &kind, Action &action) {
    Character &owner = *action.owner.get();
    poseOn(action, Anim::work_hand);
    setWait(kind, action, owner, 3, false);
    owner.stopMove();
    return true;
  }
};

class TakeTool : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Looking for tool"); }
  Bool perform(Action &action) const override { return TakeFood::ShortHandWork(*this, action); }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    // The tool is created here from extra.name; this step takes none out of a storage.
    Item &tool = owner.inventory.New();
    tool.makeTool(action.extra.name);
    owner.carried.set(&tool);
    poseOff(action);
    return true;
  }
};

// Started, it fails at once; a restored one waits a moment and drops nothing.
class PutDown : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Put down Object from hand"); }
  Bool begin(Action &) const override { return false; }
  Bool perform(Action &action) const override {
    if (action.extra.other.valid()) return true;
    Character &owner = *action.owner.get();
    action.waitTimer = scaleDuration(owner, 0.001f);
    poseOn(action, Anim::work_putDown);
    return true;
  }
  Bool finish(Action &) const override { return true; }
};

class QuickPutDown : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Put down Object from hand"); }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    Item *held = owner.carried.get();
    if (!held) return true;
    action.waitTimer = scaleDuration(owner, 1);
    poseOn(action, Anim::work_putDown);
    // Hidden here and dropped in finish, so the item stays carried until the wait is over.
    held->shown = 0;
    return true;
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    // Checked again because the item may have left the hands during the wait.
    if (owner.carried.valid()) {
      poseOff(action);
      owner.dropCarried();
    }
    return true;
  }
};

// Carrying into storages ------------------------------------------------------------------------

Bool Burning(GameObject &object) { return object.condition <= 0 || OnFire(object); }

// The carried resource into the target's main store, when the store stands and the owner has it.
void Store(Action &action) {
  GameObject *store = objectOf(action);
  // Returns without failing the action, leaving the goods with the owner; a caller that wants a
  // failure must check first, as Standing does.
  if (!store || !store->isReady() || OnFire(*store)) return;
  Storage *part = store->storages.find(STORAGE_STOCK);
  if (!part) return;
  Character &owner = *action.owner.get();
  if (Item *item = findResource(owner, action.extra.name)) owner.storeItem(*item, *part, store);
  tavernState.refreshMenu();
}

// Shared by both kinds: the pose on with whatever plays, the scaled time, standing still.
void CarryWork(const ActionBase &kind, Action &action) {
  Character &owner = *action.owner.get();
  setWait(kind, action, owner, kind.duration, true);
  owner.stopMove();
}

// The task is released but not marked finished, and unlike the resource fetches a carry also earns
// experience and tiredness through reward.
Bool CarryFinish(const ActionBase &kind, Action &action) {
  poseOff(action);
  releaseTask(action, false);
  reward(kind, *action.owner.get());
  return true;
}

String ResourceName(const String &key, const Char *unknown) {
  return key.is() && ::findResource(key) ? resourceDisplayName(key) : String(unknown);
}

// Begin checks the destination and, when the owner lacks the goods, pushes a fetch on top, which
// has to end before the carry goes on. Perform hands the goods over at the start of the wait;
// finish tidies up and rewards.
class MoveFromStorageToStorage : public ActionBase {
 public:
  String description(Action &action) const override {
    return String(u"Moving resource ") + ResourceName(action.extra.name, u"") + u" from storage to strorage";
  }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    Task *task = action.task.get();
    if (task) {
      if (!task->object.valid()) {
        action.fail(String(u"MoveFromStorageToStorage - Missing target"));
        return false;
      }
      action.setTarget(task->object.get());
    }
    // Tested before the fetch is pushed, so nobody goes for goods that have nowhere to go.
    if (!Standing(action)) return false;
    if (task) {
      action.extra.name = task->extra.name;
      action.extra.number = task->extra.number;
    }
    if (findResource(owner, action.extra.name)) return true;
    Action *fetch = pushKind(owner, u"takeRes");
    if (!fetch) return true;
    fetch->extra.name = action.extra.name;
    fetch->extra.number = action.extra.number;
    if (!fetch->start(true)) action.fail(String(u"Resource not found: ") + action.extra.name);
    return true;
  }
  Bool interrupt(Action &action) const override {
    GameObject *store = objectOf(action);
    // Burning is also true for an object whose condition is 0 or less, so destroyed targets are
    // caught too.
    if (!store || !Burning(*store)) return false;
    action.owner.get()->path.clear();
    action.fail(String(u"Action Looking for Resource: target destroyed or on fire"));
    return false;
  }
  Bool perform(Action &action) const override {
    CarryWork(*this, action);
    // The store may have burned or broken during the walk, so it is checked a second time before
    // the goods go in.
    if (!Standing(action)) return false;
    Store(action);
    return true;
  }
  Bool finish(Action &action) const override { return CarryFinish(*this, action); }

 private:
  // A broken or burning destination fails the action, and the goods are put down.
  static Bool Standing(Action &action) {
    GameObject *store = objectOf(action);
    if (!store) return true;
    const Char *why = !store->isReady() ? u"MoveFromStorageToStorage - target destroyed"
                      : OnFire(*store)  ? u"MoveFromStorageToStorage - target on fire"
                                        : nullptr;
    if (!why) return true;
    action.fail(String(why));
    if (Action *put = pushKind(*action.owner.get(), u"quickPutDown")) put->start(true);
    return false;
  }
};

// Unlike MoveFromStorageToStorage this kind expects the goods in the inventory already: it pushes
// no fetch, and its fail makes the owner put down what it holds.
class MoveToStorage2 : public ActionBase {
 public:
  String description(Action &action) const override {
    String text = String(u"Moving ") + ResourceName(action.extra.name, u"resourcess");
    if (TulObject *at = action.target.get()) return text + u" to " + at->name();
    return text + u" to unknow pos.";
  }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    GameObject *store = objectOf(action);
    // A missing target passes here but fails in interrupt.
    if (!store || !Burning(*store)) return true;
    action.fail(String(u"Action Looking for Resource: target destroyed or on fire"));
    giveUp(*action.owner.get());
    return false;
  }
  Bool interrupt(Action &action) const override {
    Character &owner = *action.owner.get();
    GameObject *store = objectOf(action);
    if (!store) {
      action.fail(String(u"Action Looking for Resource: target doesn't exist"));
      giveUp(owner);
      return false;
    }
    if (Burning(*store)) {
      action.fail(String(u"Action Looking for Resource: target destroyed or on fire"));
      giveUp(owner);
      return false;
    }
    // The first path point is compared with the store, and an empty path counts as distance 0.
    // With a reach of 1.5, a point 4 away fails the carry unless the owner is following, and one 1
    // away lets it go on.
    const Flt left = owner.path.count() ? Dist(owner.path[0], store->pos()) : 0;
    if (left <= action.reach || owner.moveState == MOVE_FOLLOWING) return false;
    action.fail(String(u"Action Looking for Resource: target unreachable"));
    giveUp(owner);
    return false;
  }
  Bool perform(Action &action) const override {
    CarryWork(*this, action);
    Store(action);
    return true;
  }
  Bool finish(Action &action) const override { return CarryFinish(*this, action); }
  // Replaces the shared fail so the goods don't stay in the owner's hands, then runs it. The last
  // call must name ActionBase, or it would call itself.
  void fail(Action &action) const override {
    if (Character *owner = action.owner.get())
      if (Action *put = pushKind(*owner, u"quickPutDown")) put->start(true);
    ActionBase::fail(action);
  }
};

// One object serves a whole kind, so anything that belongs to a single run is kept in the Action,
// not in a member.
TakeResources takeResources;
TakeCureForSickness takeCure;
TakeResources2 takeFromPile(false);
TakeResources2 takeFromGarden(true);
TakeFood takeFood;
TakeTool takeTool;
PutDown putDown;
QuickPutDown quickPutDown;
MoveFromStorageToStorage moveBetweenStorages;
MoveToStorage2 moveToStorage;
}  // namespace

// These names are the keys the kinds register under; actions are looked up by other keys, such as
// takeRes and quickPutDown, so the two sets must not be mixed.
void registerGoodsActionKinds() {
  registerActionKind("Action_TakeResources", takeResources);
  registerActionKind("Action_TakeCureForSickness", takeCure);
  registerActionKind("Action_TakeResources2", takeFromPile);
  registerActionKind("Action_TakeResources2Garden", takeFromGarden);
  registerActionKind("Action_TakeFood", takeFood);
  registerActionKind("Action_TakeTool", takeTool);
  registerActionKind("Action_PutDown", putDown);
  registerActionKind("Action_QuickPutDown", quickPutDown);
  registerActionKind("Action_MoveFromStorageToStorage", moveBetweenStorages);
  registerActionKind("Action_MoveToStorage2", moveToStorage);
}
