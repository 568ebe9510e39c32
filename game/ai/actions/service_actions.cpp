// A waiter takes a seated guest's order and posts the serving and cooking work, then brings the
// dish (on a plate for food) and the guest pays and eats.
#include "game/ai/actions/service_actions.h"

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/goods_actions.h"
#include "game/ai/actions/guest_visit_actions.h"
#include "game/ai/need.h"
#include "game/ai/task_manager.h"
#include "game/characters/character_state.h"
#include "game/characters/guest.h"
#include "game/characters/inventory.h"
#include "game/characters/social_group.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/lang_texts.h"
#include "game/base/text_keys.h"
#include "game/base/notifications.h"
#include "game/tavern/item.h"
#include "game/tavern/prepared_dishes.h"
#include "game/tavern/recipe.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/tavern_state.h"
#include "game/base/sound_bank.h"

using namespace Ko;
using namespace GoodsWork;

namespace ServiceWork {
bool inState(const Character &guest, const char16_t *state) {
  const CharacterState &s = guest.ai.state;
  if (s.current) return Equal(s.current->key, state);
  return Equal(s.currentKey, state);
}

bool canBeServed(const Character &guest) {
  const CharacterState &s = guest.ai.state;
  Bool servable;
  if (s.current) {
    servable = s.current->servable;
  } else {
    // Named without a prototype: the states that carry the service flag.
    static const char16_t *const serving[] = {u"guestChatting", u"eatingGuest", u"smokingGuest", u"WaitingGuest",
                                              u"wedding"};
    servable = false;
    for (const char16_t *key : serving) servable = servable || Equal(s.currentKey, key);
  }
  return servable && guest.occupiesSlotOf(String());
}

void failTakenOrder(Order &order, const String &reason) {
  if (order.closed) return;
  order.fail(reason);
  Guest *guest = asGuest(dynamic_cast<Character *>(order.guest.get()));
  // Seated: waiting at the counter (for a room, a bath) is another wait.
  if (!guest || guest->order.get() != &order || !inState(*guest, u"WaitingGuest") ||
      !guest->occupiesSlotOf(String(u"seats")))
    return;
  guest->log(String(u"Order failed: ") + reason);
  // The need rests for its cooling time and counts a failure: the guest turns to his other needs
  // or goes, freeing his seat, rather than ordering the same in vain at once.
  if (const Varible *wanted = guest->ai.variables.find(String(u"orderKey")))
    if (const Int at = guest->findNeed(wanted->toText()); at >= 0) {
      Need &need = guest->needs[at];
      need.failures += 1;
      need.startCooling();
    }
  guest->ai.state.switchTo(guest->defaultState.is() ? guest->defaultState() : String(), false);
}
}  // namespace ServiceWork

using namespace ServiceWork;

namespace {
Flt DrawPercent() { return Random.randomFloat(0, 100); }

Vec PosOf(const Character &who) { return static_cast<const TulObject &>(who).pos(); }

void SpreadGossip(const Vec &at) { tavernState.addGossipPoints(Random(1, 3), 1, true, at); }

void ToState(Character &who, const Char *state) {
  who.ai.state.switchTo(String(state), false);
}

void ToDefaultState(Character &who) { ToState(who, who.defaultState.is() ? who.defaultState() : u""); }

void ReleaseHeld(Character &owner) {
  putAwayHeld(owner);
}

// The opinion of the guest's group about the staff, when its second draw passes the group's
// indifference.
void StaffImpression(Guest &guest, const Char *key, Bool negative) {
  SocialGroup *group = guest.socialGroup();
  if (!group) return;
  const String opinion(key);
  if (Random.randomFloat(0, 100) <= group->likeIndifference(opinion)) return;
  guest.impressions.New().set(opinion, String(u"Taking Order"), Flt(group->likeValue(opinion)), negative);
  guest.updateMood();
}

// The service roll: level and mood widen the band of a plain result less than the base roll.
Int ServiceRoll(const ActionBase &kind, Action &action, Bool praiseNegative) {
  Guest *guest = asGuest(dynamic_cast<Character *>(action.target.get()));
  Worker *worker = asWorker(action.owner.get());
  if (!guest || !worker) return 0;
  const Flt r = DrawPercent(), L = Flt(worker->level), M = worker->moodSum;
  if (r < 30 - L - M) {
    kind.onCriticalFail(action);
    StaffImpression(*guest, u"staffBad", true);
    return -1;
  }
  if (r > 100 - (L + M)) {
    StaffImpression(*guest, u"staffGood", praiseNegative);
    kind.onCriticalSuccess(action);
    return 1;
  }
  return 0;
}

void BlockBreak(Action &action, const ActionBase &kind, Int change, Bool logged) {
  Character &owner = *action.owner.get();
  owner.ai.breakBlockCount += change;
  if (logged)
    owner.log(String(change > 0 ? u"Block Break Counter (+): " : u"Block Break Counter (-): ") +
              owner.ai.breakBlockCount + u"  in action " + kind.description(action));
}

Task *PostFor(const char *kind_class, Guest &guest, Order &order) {
  const TaskBase *kind = findTaskClass(kind_class);
  if (!kind) return nullptr;
  Task &task = taskManager.post(*kind);
  task.character.set(&guest);
  task.extra.order.set(&order);
  guest.tasks.New().set(&task);
  return &task;
}

// How long a dish to cook waits for somebody else than the waiter who took its order.
constexpr Flt HandOverHours = 0.05f;

void Notify(const Char *key) {
  postPanelLine(langTexts.get(String(key), false), CacheRef<Image>(), 0, NotificationKind::Plain, nullptr);
}

class GetOrder : public ActionBase {
 public:
  String description(Action &action) const override {
    String text(u"Taking order from ");
    if (TulObject *t = action.target.get()) text += t->name();
    return text;
  }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    if (Task *task = action.task.get()) action.setTarget(task->character.get());
    Guest *guest = asGuest(dynamic_cast<Character *>(action.target.get()));
    if (!guest) return false;
    Character &owner = *action.owner.get();
    guest->spareText = owner.name();
    guest->log(String(u"allocated Worker:") + guest->spareText);
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    setWait(*this, action, owner, duration, true);
    poseOn(action, UID());
    Guest *guest = asGuest(dynamic_cast<Character *>(action.target.get()));
    if (!guest) return true;
    const Varible *wanted = guest->ai.variables.find(String(u"orderKey"));
    const String key = wanted ? wanted->toText() : String();
    Bool failed = false;
    if (Order *order = guest->chooseOrder(key, failed)) {
      order->taker.set(&owner);
      action.extra.order.set(order);
    }
    if (action.extra.order.valid()) return true;
    if (Task *task = action.task.get()) task->release();
    owner.log(String(u"Action Get Order - Missing Order"));
    guest->leaveReason = u"noMenu";
    if (wanted) {
      if (guest->rentedRoom < 0) {
        const Int at = guest->findNeed(key);
        if (at >= 0) guest->needs.remove(at, true);
      } else {
        if (Need *requirement = guest->requirements.find(key)) requirement->weight -= Random.randomFloat(0.2f, 0.4f);
        // A tenant keeps its need, so it would ask for the same again at once, forever while the
        // menu lacks it: the need rests for its cooling time and the tenant turns to the others.
        const Int at = guest->findNeed(key);
        if (at >= 0) guest->needs[at].startCooling();
      }
    }
    ToDefaultState(*guest);
    ToState(*guest, guest->rentedRoom < 0 ? u"wonderGuest" : u"rent");
    return false;
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    poseOff(action);
    if (Character *target = dynamic_cast<Character *>(action.target.get())) {
      if (DrawPercent() < 5) SpreadGossip(PosOf(*target));
      Guest *guest = asGuest(target);
      Order *order = action.extra.order.get();
      Worker *waiter = asWorker(&owner);
      if (guest && order) {
        if (Task *serve = PostFor("Task_Complete_Order", *guest, *order)) {
          serve->preferredWorker.set(&owner);
          if (waiter) serve->checkFor(*waiter);
        }
        const Recipe *recipe = scenario.recipes.find(order->dishKey);
        if (!preparedDishes.find(order->dishKey) && recipe) {
          if (Task *cook = PostFor("Task_Cook", *guest, *order)) {
            cook->kind = recipe->tier == 1 ? 18 : 11;
            // Handed over: for a moment the order taker goes on to the next guest, and a cook
            // or an innkeeper at the counter draws it; nobody else there, he draws it himself.
            cook->delay = HandOverHours;
            if (waiter) cook->checkFor(*waiter);
          }
          rollCritical(action);
        }
        if (order->category == 0) guest->chat.add(String(u"wantFood"));
        else if (order->category == 1) guest->chat.add(String(u"wantDrink"));
      }
      target->ai.activityValue = 0;
      target->log(String(u"Served by ") + owner.name());
      if (waiter) waiter->tiredness += guest && guest->vip ? value * 2.5f : value;
    }
    releaseTask(action, true);
    taskManager.markDirty();
    addExperience(owner, experience);
    return true;
  }
  void fail(Action &action) const override {
    Character &owner = *action.owner.get();
    poseOff(action);
    if (Guest *guest = asGuest(dynamic_cast<Character *>(action.target.get()))) {
      // His current order may be the one he has just been served.
      if (Order *order = guest->order.get()) order->fail(String(u"Action Get Order - Missing Order"));
      ToDefaultState(*guest);
    } else {
      WriteLogLine(String(u"Unexpected Behavior : Action get order at fail() function : invalid target"));
    }
    releaseTask(action, true);
    taskManager.markDirty();
    addExperience(owner, experience);
    action.finished = 1;
  }
  Int rollCritical(Action &action) const override { return ServiceRoll(*this, action, false); }
};

class CompleteOrder : public ActionBase {
 public:
  String description(Action &action) const override {
    String text(u"Completing Order: ");
    if (Order *order = action.extra.order.get()) text += order->name;
    return text;
  }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Task *task = action.task.get();
    if (!task) return false;
    Character &owner = *action.owner.get();
    BlockBreak(action, *this, 1, true);
    action.extra.order = task->extra.order;
    Order *order = action.extra.order.get();
    if (!order || order->closed || order->status == OrderStatus::Failed) return false;
    order->server.set(&owner);
    action.setTarget(task->character.get());
    Guest *guest = asGuest(task->character.get());
    if (!guest || !canBeServed(*guest)) {
      failTakenOrder(*order, String(u"Guest cannot be served"));
      ReleaseHeld(owner);
      return false;
    }
    guest->spareText = owner.name();
    guest->log(String(u"allocated Worker:") + guest->spareText);
    if (!HoldsDish(owner, order->dishKey)) {
      Action *fetch = pushKind(owner, u"takeFood");
      if (fetch) {
        fetch->extra.order.set(order);
        fetch->extra.number = 5;
        fetch->extra.index = 1;
      }
      if (!fetch || !fetch->start(true)) {
        failTakenOrder(*order, String(u"Food not found: ") + order->dishKey);
        // The kind's fail follows from the start that asked for this begin.
        owner.log(String(u"Food not found: ") + action.extra.name);
        return false;
      }
    }
    if (order->category != 0) return true;
    if (findResource(owner, String(u"plates"))) return true;
    if (requireResource(action, String(u"plates"), 1, 5)) return true;
    soundBank.playVoice(u"VedadeL37", 45);
    Notify(u"suggestions.needPlates"_tk);
    failTakenOrder(*order, String(u"Resource not found: plates"));
    owner.log(String(u"Resource not found: ") + action.extra.name);
    ReleaseHeld(owner);
    return false;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    owner.stopMove();
    Character *target = dynamic_cast<Character *>(action.target.get());
    if (!target) return true;
    Order *order = action.extra.order.get();
    if (!canBeServed(*target)) {
      if (order) order->fail(String(u"Is sleeping, leave him alone"));
      ReleaseHeld(owner);
      owner.log(String(u"Is sleeping, leave him alone"));
      return false;
    }
    if (!inState(*target, u"WaitingGuest")) {
      if (order) order->fail(String(u"Guest no longer waiting"));
      return false;
    }
    // The held item may be the plate fetched after the dish: the dish served is the order's own,
    // else one dish would stay in the hand and be sold again and again.
    Item *dish = owner.carried.get();
    if (order && (!dish || !dish->isDishOf(order->dishKey))) dish = HeldDish(owner, order->dishKey);
    if (order && !dish) {
      failTakenOrder(*order, String(u"Food not found: ") + order->dishKey);
      owner.log(String(u"Food not found: ") + order->dishKey);
      return false;
    }
    // Failed meanwhile (its cook ran out of mugs, say) but served all the same: served it is.
    if (order) {
      order->close(OrderStatus::Completed);
      order->text2.clear();
    }
    if (dish) {
      Guest *guest = asGuest(target);
      if (guest && dish->dirtyKind.is()) {
        Item &left = guest->inventory.New();
        left.makeResource(dish->dirtyKind, 1, 2);
      }
      removeFromInventory(owner, *dish);
    }
    return true;
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    BlockBreak(action, *this, -1, true);
    Order *order = action.extra.order.get();
    if (Character *target = dynamic_cast<Character *>(action.target.get())) {
      Guest *guest = asGuest(target);
      if (order) {
        Statistic &sales = *statistics.recipeSales.getOrCreate(order->dishKey);
        sales.current() += 1;
        if (guest) guest->order.set(order);
        const Recipe *recipe = scenario.recipes.find(order->dishKey);
        if (recipe && recipe->hasTag(String(u"alkohol"))) {
          target->setDrunkenness(target->drunkLevel + 1);
          target->chooseWalkAnimation();
          addSimpleStat(u"alcoholGuest", 1);
        }
      }
      ToState(*target, u"eatingGuest");
      target->ai.activityValue = 1.0f;
      target->tasks.clear();
      const Worker *waiter = asWorker(&owner);
      if (waiter && DrawPercent() < Flt(waiter->level / 3 + 3)) SpreadGossip(PosOf(*target));
      rollCritical(action);
      if (guest && order) guest->pay(*order, waiter);
      target->log(String(u"Served by ") + owner.name());
    } else {
      WriteLogLine(String(u"Finish error, target missing in action:") + description(action));
    }
    addExperience(owner, experience);
    if (Worker *waiter = asWorker(&owner)) waiter->tiredness += value;
    ReleaseHeld(owner);
    // Served, the order needs no more serving: offered again, the task would bring a second dish
    // to a guest who is eating.
    if (Task *task = action.task.get(); task && order && order->closed) {
      task->release();
      task->finished = 1;
      taskManager.markDirty();
    }
    return true;
  }
  void fail(Action &action) const override {
    if (Character *owner = action.owner.get()) {
      owner->ai.breakBlockCount -= 1;
      ReleaseHeld(*owner);
    }
    ActionBase::fail(action);
  }
  Int rollCritical(Action &action) const override { return ServiceRoll(*this, action, true); }

  static Item *HeldDish(Character &owner, const String &dish) {
    for (Int i = owner.inventory.count() - 1; i >= 0; --i)
      if (owner.inventory[i].isDishOf(dish)) return &owner.inventory[i];
    return nullptr;
  }
  static Bool HoldsDish(Character &owner, const String &dish) { return HeldDish(owner, dish) != nullptr; }
};

GetOrder getOrder;
CompleteOrder completeOrder;
}  // namespace

void registerServiceActionKinds() {
  static Bool done = false;
  if (done) return;
  done = true;
  registerActionKind("Action_GetOrder", getOrder);
  registerActionKind("Action_CompleteOrder", completeOrder);
}
