// A cook turns a recipe's ingredients into a dish at the nearest device of its equipment, on a
// buffet or in its own hands; a worker at the bar counter sends the guest standing there on to
// a room, a bath, a pipe or a drink; and a shift behind the counter.
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "game/base/text_keys.h"
#include "game/tavern/base_resources.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/device_actions.h"
#include "game/ai/actions/goods_actions.h"
#include "game/ai/actions/guest_visit_actions.h"
#include "game/ai/actions/service_actions.h"
#include "game/ai/need.h"
#include "game/ai/task_manager.h"
#include "game/characters/guest.h"
#include "game/characters/inventory.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/item.h"
#include "game/tavern/prepared_dishes.h"
#include "game/tavern/recipe.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_state.h"
#include "game/base/sound_bank.h"

using namespace Ko;
using namespace GoodsWork;

namespace {
Vec PosOf(const TulObject &at) { return at.pos(); }

void Notify(const String &text) {
  postPanelLine(text, CacheRef<Image>(), 0, NotificationKind::Plain, nullptr);
}

// Cook adds one in begin and takes it back in Refuse or finish, so the two have to balance. A new
// refusal in Cook::begin after the count was raised must go through Refuse, or the counter stays
// up.
void BlockBreak(Action &action, const ActionBase &kind, Int change) {
  Character &owner = *action.owner.get();
  owner.ai.breakBlockCount += change;
  owner.log(String(change > 0 ? u"Block Break Counter (+): " : u"Block Break Counter (-): ") +
            owner.ai.breakBlockCount + u"  in action " + kind.description(action));
}

// The recipe the action cooks: its order's dish, else the recipe key it was given.
const Recipe *RecipeOf(const Action &action) {
  // An order whose dishKey matches no recipe falls through to the name, so null comes back only
  // when both lookups fail.
  if (Order *order = action.extra.order.get())
    if (const Recipe *recipe = scenario.recipes.find(order->dishKey)) return recipe;
  return scenario.recipes.find(action.extra.name);
}

// A fetch of one unit from a store of priority below 5, on top of the owner and started.
Bool Fetch(Character &owner, const String &resource) {
  Action *fetch = pushKind(owner, u"takeRes");
  // False means either that no fetch could be pushed or that it did not start; callers treat both
  // as the resource being unavailable.
  if (!fetch) return false;
  fetch->extra.name = resource;
  fetch->extra.number = 5;
  fetch->extra.index = 1;
  return fetch->start(true);
}

// A drink poured ahead may be served from the counter before its own cook gets to it; an order
// already closed keeps its end.
void DropOrder(Action &action, const String &reason) {
  if (Order *order = action.extra.order.get(); order && !order->closed) {
    ServiceWork::failTakenOrder(*order, reason);
    // The cook is unlinked as well, so the failed order no longer points at a character that has
    // given it up.
    order->cook.clear();
  }
}

// The device burns the recipe's fuel out of its supply part, first items first.
void UseFuel(GameObject &device, Int amount) {
  Storage *supply = device.storages.find(STORAGE_SUPPLY);
  if (!supply) return;
  // With items of 3 and 10 and an amount of 5, the first is used up and removed and the second
  // drops to 8. Too little fuel simply empties the supply and the dish is still made.
  while (amount > 0 && supply->items.count()) {
    Item &item = supply->items[0];
    const Int used = item.value < amount ? item.value : amount;
    item.value -= used;
    // The first content entry mirrors the item's value, so both are reduced together.
    if (item.contents.count()) item.contents[0].amount -= used;
    amount -= used;
    // A used-up item has to leave the list: at the front with value 0 it would give nothing and
    // the loop would not end.
    if (item.value <= 0) supply->items.remove(0, true);
  }
}

// begin finds the device and gathers what the recipe needs, perform waits out the cooking time,
// and finish makes the dish. The recipe is looked up again in each step through RecipeOf.
class Cook : public ActionBase {
 public:
  String description(Action &action) const override {
    String text(u"Preparing ");
    if (Order *order = action.extra.order.get()) text += order->name;
    return text;
  }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    BlockBreak(action, *this, 1);
    action.target.clear();
    action.reach = 0.75f;
    Task *task = action.task.get();
    if (task) {
      // Order, recipe name and amount come from the task, and a negative index, which stands for
      // no amount, becomes 1.
      action.extra.order = task->extra.order;
      action.extra.name = task->extra.name;
      action.extra.index = task->extra.index < 0 ? 1 : task->extra.index;
    }
    const Recipe *recipe = task ? RecipeOf(action) : nullptr;
    if (!recipe) return Refuse(action, u"Action Cook - Missing Task");
    // By default the cook works where it stands; only a device found below makes it walk.
    action.walkToTarget = 0;
    // Equipment of which the tavern has none is passed over without a word. If there is some but
    // no nearest one is found, the player is told, and the action goes on without a device.
    if (recipe->equipment.is() && ObjectGroups::count(recipe->equipment) > 0) {
      owner.chat.add(String(u"startCooking"));
      if (GameObject *device = findNearestObjectByPath(PosOf(owner), recipe->equipment)) {
        action.setTarget(device);
        action.walkToTarget = 1;
      } else {
        soundBank.playVoice(u"VedadeL33", 45);
        Notify(langTexts.get(String(u"suggestions.needToCook"_tk), false));
      }
    }
    // Each ingredient is either held already or fetched by an action pushed on top of this one.
    // Going backwards leaves the first ingredient's fetch on top. One ingredient that cannot be
    // had ends the whole attempt.
    for (Int i = recipe->ingredients.count() - 1; i >= 0; --i) {
      const String &key = recipe->ingredients[i];
      if (findResource(owner, key) || Fetch(owner, key)) continue;
      DropOrder(action, String(u"Resource not found: ") + key);
      soundBank.playVoice(u"VedadeL25", 45);
      Memc<String> names;
      // The leading :: asks for the global lookup by key, not the GoodsWork one that searches a
      // character. A key it does not know is shown as it is.
      names.add(::findResource(key) ? resourceDisplayName(key) : key);
      names.add(recipe->displayName());
      Notify(langTexts.getWithNames(names, String(u"suggestions.runOutOfX"_tk)));
      return Refuse(action, (String(u"Resource not found: ") + action.extra.name)());
    }
    // Kind 2 is served in mugs, so one must be at hand before cooking starts; Make takes it from
    // the owner at the end.
    if (recipe->kind == 2 && !findResource(owner, String(u"mugs")) && !Fetch(owner, String(u"mugs"))) {
      soundBank.playVoice(u"VedadeL36", 45);
      Notify(langTexts.get(String(u"suggestions.needMugs"_tk), false));
      DropOrder(action, String(u"Resource not found: mugs"));
      // The order was just dropped, and clearing the link keeps later steps of this action away
      // from it.
      action.extra.order.clear();
      return Refuse(action, nullptr);
    }
    // An order that failed meanwhile has lost its serving task: set back to "Preparing" it would
    // keep its guest waiting for good. The drink is still made, and stands ready for the next.
    if (Order *order = action.extra.order.get(); order && !order->closed && order->status != OrderStatus::Failed) {
      order->status = OrderStatus::Preparing;
      order->cook.set(&owner);
    }
    return true;
  }
  Bool perform(Action &action) const override {
    const Recipe *recipe = RecipeOf(action);
    if (!recipe) return false;
    Character &owner = *action.owner.get();
    setWait(*this, action, owner, recipe->time, true);
    // With nothing to wait for, neither the device nor the pose is switched on.
    if (action.waitTimer <= 0) return true;
    if (GameObject *device = objectOf(action)) device->switchedOn = 1;
    poseOn(action, UID());
    return true;
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    BlockBreak(action, *this, -1);
    poseOff(action);
    const Recipe *recipe = RecipeOf(action);
    // Without a recipe nothing is made, but the pose, the break counter and the task are still
    // settled.
    if (recipe) Make(action, owner, *recipe);
    releaseTask(action, true);
    return true;
  }
  void fail(Action &action) const override {
    ActionBase::fail(action);
    if (Task *task = action.task.get()) task->delay = 1.0f;
  }
  Int rollCritical(Action &action) const override { return rollCleaning(*this, action); }

 private:
  // Begin refuses; the start that asked runs the kind's fail once.
  Bool Refuse(Action &action, const Char *reason) const {
    Character &owner = *action.owner.get();
    if (reason) owner.log(String(reason));
    BlockBreak(action, *this, -1);
    return false;
  }

  // The dish goes into the device's output, else onto a buffet, else into the owner's inventory.
  // Only a dish in the owner's hands marks the order as cooked here; the others are added to the
  // prepared dishes.
  void Make(Action &action, Character &owner, const Recipe &recipe) const {
    GameObject *device = objectOf(action);
    GameObject *holder = device;
    if (device) {
      device->condition -= Random.randomFloat(0, 2);
      device->switchedOn = 0;
    } else if (owner.inventory.count()) {
      holder = findNearestObjectByPath(PosOf(owner), String(u"Buffet"));
    }
    Order *order = action.extra.order.get();
    const Recipe *made = order ? scenario.recipes.find(order->dishKey) : nullptr;
    Item &dish = holder ? holder->storagePart(STORAGE_OUTPUT).items.New() : owner.inventory.New();
    // The order's own dish comes first; the recipe passed in is used when there is no order or its
    // key is unknown.
    dish.setDish(made ? *made : recipe);
    dish.dish.rollQuality(owner, device);
    if (holder) {
      dish.holder.set(holder);
      preparedDishes.add(dish);
    } else {
      if (order) {
        order->cooked = 1;
        // The quality can be copied now, because without a holder there is no device either, and
        // the critical roll below, which could still change it, is made only with a device.
        order->setQuality(dish.dish.quality);
      }
      owner.carried.set(&dish);
    }
    // Kind 1 uses up a plate and kind 2 a mug, each with its dirty counterpart; for other kinds
    // the vessel is null.
    takeVessel(owner, dish, recipe.kind == 1 ? u"plates" : recipe.kind == 2 ? u"mugs" : nullptr,
               recipe.kind == 1 ? u"dirtyPlates" : u"dirtyMugs");
    reward(*this, owner);
    if (device) {
      // The roll comes after rollQuality, so its result wins: -1 forces quality 1 and an accident
      // at the device, 1 forces quality 3, and otherwise the rolled quality stays. Fuel is used in
      // each case.
      const Int roll = rollCritical(action);
      if (roll == -1) {
        dish.dish.quality = 1;
        device->cookingAccident();
      }
      UseFuel(*device, recipe.fuel);
      if (roll == 1) dish.dish.quality = 3;
    }
  }
};

// The target from the task's object; refused, with the reason, without one.
Bool CounterTarget(const ActionBase &kind, Action &action, const Char *missing) {
  // The qualified call runs the base version directly. A plain kind.begin(action) would go back to
  // the derived begin, which calls this function, and never end.
  if (!kind.ActionBase::begin(action)) return false;
  Task *task = action.task.get();
  if (!task) return true;
  if (GameObject *object = task->object.get()) {
    action.setTarget(object);
    return true;
  }
  action.owner.get()->log(String(missing));
  return false;
}

class Counter : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Counter "); }
  Bool begin(Action &action) const override { return CounterTarget(*this, action, u"Action Counter - Missing Target"); }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    owner.chat.add(String(u"counter"));
    setWait(*this, action, owner, duration, true);
    return true;
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    poseOff(action);
    rollCritical(action);
    addExperience(owner, experience);
    const Worker *worker = asWorker(&owner);
    // The chance in percent is level / 3 + 3, so a worker of level 6 has 5 in 100; an owner that
    // is no worker brings no gossip.
    if (worker && Random.randomFloat(0, 100) < Flt(worker->level / 3 + 3))
      tavernState.addGossipPoints(Random(1, 3), 1, true, PosOf(owner));
    GameObject *counter = objectOf(action);
    // The first user of the counter is the guest being served; an empty counter still completes
    // the shift and gives its reward.
    Character *guest = counter && counter->users.count() ? counter->users[0].get() : nullptr;
    if (guest) SendOn(*guest);
    releaseTask(action, true);
    reward(*this, owner);
    return true;
  }

 private:
  static void SendOn(Character &guest) {
    // The place at the counter is given up on both sides before anything else, so it is free even
    // if the guest has no needs left.
    if (GameObject *used = guest.usedObject.get()) used->removeUser(guest);
    guest.usedObject.clear();
    if (!guest.needs.count()) return;
    // A copy, so the comparisons below do not depend on the needs list once the guest's state
    // changes.
    const String first = guest.needs[0].key;
    if (Equal(first, u"Sleep")) {
      Next(guest, u"wantRoom", u"guestSleep");
    } else if (Equal(first, u"Bath")) {
      Next(guest, u"wantBath", u"guestWaitForBath");
    } else if (Equal(first, u"Smoke")) {
      // Pipe and drink only put a bubble up; unlike room and bath, they start no action and switch
      // no state here.
      guest.chat.add(String(u"wantPipe"));
    } else if (Equal(first, u"Drink")) {
      guest.chat.add(String(u"wantDrink"));
    } else {
      guest.ai.state.switchTo(guest.defaultState(), false);
    }
  }
  static void Next(Character &guest, const Char *bubble, const Char *kind) {
    // The guest returns to its default state before the new action is pushed and started, so the
    // switch does not come on top of what that action sets up.
    guest.ai.state.switchTo(guest.defaultState(), false);
    guest.chat.add(String(bubble));
    if (Action *next = pushKind(guest, kind)) next->start(true);
  }
};

// Only stands watch for the duration: unlike Counter it sends no guest on and gives no experience
// or reward. At the end it puts away whatever the owner holds.
class CounterWatch : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Counter stand"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    action.reach = 0.8f;
    return CounterTarget(*this, action, u"Counter Stand - Missing Target");
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    setWait(*this, action, owner, duration, true);
    poseOn(action, UID());
    return true;
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    poseOff(action);
    putAwayHeld(owner);
    releaseTask(action, false);
    return true;
  }
};

Cook cook;
Counter counter;
CounterWatch counterWatch;
}  // namespace

void registerCookingActionKinds() {
  // Calls after the first do nothing, so the three shared objects are registered once.
  static Bool done = false;
  if (done) return;
  done = true;
  registerActionKind("Action_Cook", cook);
  registerActionKind("Action_Counter", counter);
  registerActionKind("Action_CounterWatch", counterWatch);
}
