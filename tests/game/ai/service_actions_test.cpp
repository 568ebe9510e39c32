// A waiter takes a seated guest's order, posts the work that follows and serves the dish, in
// the fixture tavern.
#include <gtest/gtest.h>

#include <string>

#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/need.h"
#include "game/ai/task_manager.h"
#include "game/characters/inventory.h"
#include "game/characters/profession.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/objects/game_object.h"
#include "game/tavern/item.h"
#include "game/tavern/prepared_dishes.h"
#include "game/tavern/recipe.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/tavern_state.h"
#include "game/base/notification_messages.h"
#include "support/fixture_tavern.h"
#include "support/placeholder_assets.h"
#include "support/resource_item.h"
#include "support/scripted_draws.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;
using Ko::Test::FixtureTavern;
using Ko::Test::ResourceItem;

using Ko::Test::Text;

// The player's notices: the rows the notification list got.
Int Notices() { return notificationMessages.entries.count(); }

class Service : public ::testing::Test {
 protected:
  void SetUp() override {
    // The panel as the start-up wires it: the AI's lines reach it through the hook.
    savedHooks_ = notificationHooks;
    notificationHooks.panelAdd = postToNotificationPanel;
    tavern_.buildPaths();
    ASSERT_TRUE(tavern_.pathsBuilt());
    notificationMessages.removeAll();
    tavernState.menuPositions.clear();
    tavernState.tipsUnlocked = 0;
    waiter_ = &tavern_.worker(Vec(4, 0, 8));
    waiter_->professionKey = professionOf(String(u"waiter")).key;  // a profession to gain experience in
    waiter_->level = 1;
    waiter_->moodSum = 0;
    waiter_->tiredness = 0;
    GameObject &table = tavern_.table(Vec(4, 0, 4));
    seat_ = &tavern_.chair(table, Vec(4, 0, 5));
    guest_ = &Seated();
    Dish("ale", 1, 2, 1);
  }
  void TearDown() override {
    notificationHooks = savedHooks_;
    notificationMessages.removeAll();
    preparedDishes.clear();
    orderList.clear();
    scenario.recipes.clear();
    scenario.resources.clear();
    scenario.socialGroups.clear();
    scenario.residents.clear();
    scenario.professions.clear();
    tavernState.menuPositions.clear();
    tavernState.simpleStats.clear();
    statistics.clear();
  }
  Guest &Seated() {
    Guest &g = tavern_.guest(Vec(4, 0, 5));
    g.attachToSlot(*seat_);
    g.ai.state.switchTo(String(u"WaitingGuest"), false);
    g.ai.variables.getOrCreate(String(u"orderKey"))->set(String(u"Drink"));
    return g;
  }
  static Recipe &Dish(const char *key, Int menuKind, Int recipeKind, Int tier) {
    MenuPosition &p = tavernState.menuPositions.New();
    p.key = key;
    p.name = key;
    p.kind = menuKind;
    p.price = 5;
    p.available = 1;
    Recipe &r = *scenario.recipes.getOrCreate(String(key));
    r.key = key;
    r.kind = recipeKind;
    r.tier = tier;
    return r;
  }
  Action &Run(const char *key, Task *task, Bool *started) {
    Action &a = waiter_->ai.pushAction();
    a.setup(*findAction(String(key)), *waiter_);
    if (task) a.setTask(task);
    *started = a.start(true);
    return a;
  }
  Task &Post(const char *kind_class, Order *order) {
    Task &t = taskManager.post(*findTaskClass(kind_class));
    t.character.set(guest_);
    if (order) t.extra.order.set(order);
    return t;
  }
  // The tasks of the kind posted for the guest.
  Memc<Task *> Posted(const char *key) {
    Memc<Task *> found;
    for (Int i = 0; i < guest_->tasks.count(); ++i)
      if (Task *t = guest_->tasks[i].get(); t && t->prototype && Equal(t->prototype->key, String(key)))
        found.add(t);
    return found;
  }
  // getOrder from start to finish; whether its perform took an order.
  Bool TakeOrder(Action **out = nullptr) {
    Bool started = false;
    Action &a = Run("getOrder", &Post("Task_Geust_Order", nullptr), &started);
    if (out) *out = &a;
    if (!started) return false;
    if (!a.prototype->perform(a)) {
      a.prototype->fail(a);
      return false;
    }
    a.prototype->finish(a);
    return true;
  }
  Order &Taken(const char *dish, Int category) {
    Order &o = orderList.New();
    o.status = 2;
    o.dishKey = dish;
    o.name = dish;
    o.category = category;
    o.price = 5;
    return o;
  }
  Item &Holding(const char *dish, const char *leftover) {
    Item &d = waiter_->inventory.New();
    d.setDish(*scenario.recipes.find(String(dish)));
    d.dirtyKind = leftover;
    waiter_->carried.set(&d);
    return d;
  }
  Bool Serve(Order &order, Bool *performed = nullptr) {
    Bool started = false;
    Action &a = Run("complateOrder", &Post("Task_Complete_Order", &order), &started);
    if (!started) return false;
    const Bool done = a.prototype->perform(a);
    if (performed) *performed = done;
    if (done) a.prototype->finish(a);
    else a.prototype->fail(a);
    return done;
  }

  Ko::Test::PlaceholderAssets assets_;
  FixtureTavern tavern_;
  Worker *waiter_ = nullptr;
  Guest *guest_ = nullptr;
  SlotSeat *seat_ = nullptr;
  NotificationHooks savedHooks_;
};

TEST_F(Service, TakingAnOrderPostsServingAndCookingAndTiresTheWaiter) {
  struct Case {
    Int tier;
    Byte vip;
    Int cookKind;
    Flt tiredness;
  } cases[] = {{1, 0, 18, 0.45f}, {2, 1, 11, 1.125f}};
  for (const Case &c : cases) {
    scenario.recipes.find(String(u"ale"))->tier = c.tier;
    guest_->vip = c.vip;
    waiter_->tiredness = 0;
    guest_->tasks.clear();
    guest_->chat.clear();
    Action *a = nullptr;
    ASSERT_TRUE(TakeOrder(&a)) << c.tier;
    Order *order = a->extra.order.get();
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->status, 1);
    EXPECT_EQ(order->taker.get(), waiter_);
    const Memc<Task *> serve = Posted("complateOrder"), cook = Posted("cook");
    ASSERT_EQ(serve.count(), 1);
    EXPECT_EQ(serve[0]->preferredWorker.get(), waiter_);
    EXPECT_EQ(serve[0]->extra.order.get(), order);
    ASSERT_EQ(cook.count(), 1);
    EXPECT_EQ(cook[0]->kind, c.cookKind);
    EXPECT_FALSE(cook[0]->preferredWorker.valid());
    // Handed over for a moment before anybody, the waiter too, may take it.
    cook[0]->blocked = 0;
    EXPECT_FALSE(cook[0]->isReady());
    const Dbl now = gameClock.totalHours;
    gameClock.totalHours = now + 0.06;
    EXPECT_TRUE(cook[0]->isReady());
    gameClock.totalHours = now;
    ASSERT_TRUE(guest_->chat.queue.count());
    EXPECT_EQ(Text(guest_->chat.queue.last()), "wantDrink");
    EXPECT_NEAR(waiter_->tiredness, c.tiredness, 1e-5f) << c.tier;
    ASSERT_NE(a->task.get(), nullptr);
    EXPECT_TRUE(a->task.get()->finished);
  }
}

TEST_F(Service, AReadyUnreservedDishGetsNoCookingTask) {
  GameObject &counter = tavern_.object(Vec(6, 0, 4), {u"counters"});
  Item &ready = counter.storagePart(STORAGE_OUTPUT).items.New();
  ready.setDish(*scenario.recipes.find(String(u"ale")));
  ready.holder.set(&counter);
  preparedDishes.add(ready);
  ASSERT_TRUE(TakeOrder());
  EXPECT_EQ(Posted("complateOrder").count(), 1);
  EXPECT_EQ(Posted("cook").count(), 0);
}

TEST_F(Service, AKeyTheMenuCannotServeDropsTheNeedOrLowersTheTenantsRequirement) {
  tavernState.menuPositions.clear();
  buildNeedCatalogue();
  guest_->needs.New() = Need(String(u"Drink"), guest_);
  ASSERT_GE(guest_->findNeed(String(u"Drink")), 0);
  ASSERT_FALSE(TakeOrder());
  EXPECT_LT(guest_->findNeed(String(u"Drink")), 0);
  EXPECT_EQ(Text(guest_->ai.state.currentKey), "wonderGuest");
  EXPECT_EQ(orderList.count(), 0);

  Guest &tenant = Seated();
  guest_ = &tenant;
  tenant.rentedRoom = 3;
  Need &wish = tenant.requirements.needs.New();
  wish.key = u"Drink";
  wish.weight = 20;
  tenant.needs.New() = Need(String(u"Drink"), &tenant);
  gameClock.totalHours = 30;
  ASSERT_FALSE(TakeOrder());
  EXPECT_GE(wish.weight, 19.6f - 1e-4f);
  EXPECT_LE(wish.weight, 19.8f + 1e-4f);
  // The tenant keeps its need but does not ask for it again until its cooling time is over.
  const Int drink = tenant.findNeed(String(u"Drink"));
  ASSERT_GE(drink, 0);
  EXPECT_FALSE(tenant.needs[drink].isReady());
  gameClock.totalHours = 30 + tenant.needs[drink].coolingLength + 0.1;
  EXPECT_TRUE(tenant.needs[drink].isReady());
  needCatalogue.clear();
  // The tenant was sent to its room state before the kind's fail took it back to its default.
  EXPECT_EQ(Text(tenant.ai.state.previousKey), "rent");
}

TEST_F(Service, ServingADrinkClosesTheOrderAndTheGuestPaysAndDrinks) {
  scenario.recipes.find(String(u"ale"))->tags.getOrCreate(String(u"alkohol"))->set(1);
  scenario.resources.getOrCreate(String(u"dirtyMugs"))->key = u"dirtyMugs";
  Order &order = Taken("ale", 1);
  Holding("ale", "dirtyMugs");
  gameClock.totalHours = 20.5;
  const Int gold = tavernState.gold;
  guest_->tasks.New().set(&Post("Task_Cook", &order));
  ASSERT_TRUE(Serve(order));
  EXPECT_EQ(order.status, 4);
  EXPECT_TRUE(order.closed);
  EXPECT_NEAR(order.endTime, 20.5f, 1e-4f);
  EXPECT_EQ(order.server.get(), waiter_);
  ASSERT_EQ(guest_->inventory.count(), 1);
  EXPECT_TRUE(guest_->inventory[0].isResource(String(u"dirtyMugs")));
  EXPECT_EQ(guest_->inventory[0].contents[0].quality, 2);
  EXPECT_EQ(Text(guest_->ai.state.currentKey), "eatingGuest");
  EXPECT_EQ(guest_->ai.activityValue, 1.0f);
  EXPECT_EQ(guest_->tasks.count(), 0);
  EXPECT_EQ(tavernState.gold, gold + 5);
  EXPECT_EQ(guest_->order.get(), &order);
  EXPECT_NEAR(guest_->drunkLevel, 1, 1e-5f);
  EXPECT_EQ(tavernState.simpleStats.find(String(u"alcoholGuest"))->value, 1);
  EXPECT_EQ(statistics.recipeSales.find(String(u"ale"))->today(), 1);
  EXPECT_EQ(waiter_->carried.get(), nullptr);
  EXPECT_EQ(waiter_->inventory.count(), 0);
  EXPECT_EQ(waiter_->ai.breakBlockCount, 0);
}

// A served order is done: its task ends with it, a second dish in a waiter's hands is not brought
// for it, and a later failure of the guest's next order leaves it served.
TEST_F(Service, AServedOrderEndsItsTaskAndNothingAfterwardsServesOrFailsItAgain) {
  Order &order = Taken("ale", 1);
  Holding("ale", "");
  Bool started = false;
  Task &serve = Post("Task_Complete_Order", &order);
  Action &a = Run("complateOrder", &serve, &started);
  ASSERT_TRUE(started);
  ASSERT_TRUE(a.prototype->perform(a));
  ASSERT_TRUE(a.prototype->finish(a));
  EXPECT_EQ(order.status, 4);
  EXPECT_TRUE(serve.finished);

  // The same task taken again by a waiter with another ale, while the guest drinks, brings none.
  Holding("ale", "");
  serve.finished = 0;
  Run("complateOrder", &serve, &started);
  EXPECT_FALSE(started);
  EXPECT_EQ(order.status, 4);

  // His next order goes unmade: the one he was served stays served.
  guest_->order.set(&order);
  Action &take = Run("getOrder", &Post("Task_Geust_Order", nullptr), &started);
  take.prototype->fail(take);
  EXPECT_EQ(order.status, 4);
  EXPECT_FALSE(order.text2.is());
}

// A drink on its way to the guest whose order failed meanwhile (its cook found no mug for a
// second one) is served all the same: served it is, with no reason of failure left on it for the day's book.
TEST_F(Service, AnOrderFailedMeanwhileButServedAllTheSameIsServed) {
  Order &order = Taken("ale", 1);
  Holding("ale", "");
  Bool started = false;
  Action &a = Run("complateOrder", &Post("Task_Complete_Order", &order), &started);
  ASSERT_TRUE(started);
  // On the waiter's way to the guest.
  order.fail(String(u"Resource not found: mugs"));
  ASSERT_EQ(order.status, 5);
  ASSERT_TRUE(a.prototype->perform(a));
  a.prototype->finish(a);
  EXPECT_EQ(order.status, 4);
  EXPECT_FALSE(order.text2.is()) << Text(order.text2);
}

// A waiter who fetched the plate after the dish holds the plate: the order's own dish is served
// and sold once, and an order whose dish is gone by then is not sold at all.
TEST_F(Service, TheOrdersDishIsServedAndSoldOnceWhateverTheWaiterHolds) {
  Dish("stew", 0, 1, 1);
  for (const char16_t *key : {u"plates", u"dirtyPlates"}) scenario.resources.getOrCreate(String(key))->key = key;
  Order &order = Taken("stew", 0);
  Holding("stew", "dirtyPlates");
  Item &plate = waiter_->inventory.New();
  ASSERT_TRUE(plate.setResource(String(u"plates"), 1, 2));
  waiter_->carried.set(&plate);
  const Int gold = tavernState.gold;
  ASSERT_TRUE(Serve(order));
  EXPECT_EQ(order.status, 4);
  EXPECT_EQ(tavernState.gold, gold + 5);
  ASSERT_EQ(guest_->inventory.count(), 1);
  EXPECT_TRUE(guest_->inventory[0].isResource(String(u"dirtyPlates")));
  for (Int i = 0; i < waiter_->inventory.count(); ++i)
    EXPECT_FALSE(waiter_->inventory[i].isDishOf(String(u"stew"))) << "the served dish stayed with the waiter";

  // The next order's dish, in hand at the start, is gone before it reaches the guest.
  guest_->ai.state.switchTo(String(u"WaitingGuest"), false);
  Order &next = Taken("stew", 0);
  Item &dish = Holding("stew", "dirtyPlates");
  ASSERT_TRUE(waiter_->inventory.New().setResource(String(u"plates"), 1, 2));  // the first one went with the dish
  Bool started = false;
  Action &a = Run("complateOrder", &Post("Task_Complete_Order", &next), &started);
  ASSERT_TRUE(started);
  waiter_->carried.clear();
  waiter_->inventory.removeElement(&dish, true);
  EXPECT_FALSE(a.prototype->perform(a));
  a.prototype->fail(a);
  EXPECT_EQ(next.status, 5);
  EXPECT_EQ(tavernState.gold, gold + 5);
  EXPECT_EQ(statistics.recipeSales.find(String(u"stew"))->today(), 1);
}

TEST_F(Service, ServingFailures) {
  Dish("stew", 0, 1, 1);
  struct Case {
    const char *name;
    const char *dish;
    Int category;
    Bool holdsDish;
    const char16_t *state;
    Bool starts;
    Int notices;
  } cases[] = {
      {"dish nowhere to fetch", "ale", 1, false, u"WaitingGuest", false, 0},
      {"food without plates", "stew", 0, true, u"WaitingGuest", false, 1},
      {"guest no longer waiting", "ale", 1, true, u"guestChatting", true, 0},
  };
  for (const Case &c : cases) {
    notificationMessages.removeAll();
    waiter_->inventory.clear();
    waiter_->carried.clear();
    waiter_->ai.actions.clear();
    waiter_->ai.breakBlockCount = 0;
    guest_->ai.state.switchTo(String(c.state), false);
    Order &order = Taken(c.dish, c.category);
    if (c.holdsDish) Holding(c.dish, "");
    Bool started = false;
    Action &a = Run("complateOrder", &Post("Task_Complete_Order", &order), &started);
    EXPECT_EQ(started, c.starts) << c.name;
    if (started) {
      EXPECT_FALSE(a.prototype->perform(a)) << c.name;
      a.prototype->fail(a);
    }
    EXPECT_EQ(order.status, 5) << c.name;
    EXPECT_TRUE(order.closed) << c.name;
    EXPECT_TRUE(order.text2.is()) << c.name << ": no reason";
    EXPECT_EQ(Notices(), c.notices) << c.name;
    EXPECT_EQ(waiter_->ai.breakBlockCount, 0) << c.name;
    EXPECT_EQ(Text(guest_->ai.state.currentKey), Text(String(c.state))) << c.name;
  }
}

// What a waiter puts away is not lost: a drink that cannot be served stands ready on the counter
// for the next order of it; with no counter it is poured away but its mug goes down dirty at his
// feet, so failed orders do not use up the mugs; goods go back to a store.
TEST_F(Service, WhatAWaiterPutsAwayIsNotLost) {
  scenario.resources.getOrCreate(String(u"dirtyMugs"))->key = u"dirtyMugs";
  const auto DirtyMugsIn = [](GameObject &o, Int part) { return o.storagePart(part).amountOf(String(u"dirtyMugs")); };
  const auto Packs = [] {
    Memc<GameObject *> packs;
    for (Int i = 0; i < GameObjects.count(); ++i)
      if (GameObjects[i].inGroup(u"resources")) packs.add(&GameObjects[i]);
    return packs;
  };
  for (const Bool counter : {true, false}) {
    GameObject *store = nullptr;
    if (counter) {
      store = &tavern_.object(Vec(6, 0, 8), {u"storages", u"counters"});
      Storage &stock = store->storagePart(STORAGE_STOCK);
      stock.priority = 2;
      stock.maxStacks = 4;
      stock.stackLimit = 20;
      stock.accepted.add(String(u"dirtyMugs"));
      stock.items.New() = ResourceItem(u"dirtyMugs", 3);
    }
    waiter_->inventory.clear();
    waiter_->carried.clear();
    waiter_->ai.actions.clear();
    waiter_->ai.breakBlockCount = 0;
    guest_->ai.state.switchTo(String(u"guestChatting"), false);
    Order &order = Taken("ale", 1);
    Holding("ale", "dirtyMugs");
    Bool started = false;
    Action &a = Run("complateOrder", &Post("Task_Complete_Order", &order), &started);
    ASSERT_TRUE(started) << counter;
    EXPECT_FALSE(a.prototype->perform(a)) << counter;
    a.prototype->fail(a);
    EXPECT_EQ(order.status, 5) << counter;
    EXPECT_EQ(waiter_->carried.get(), nullptr) << counter;
    EXPECT_EQ(waiter_->inventory.count(), 0) << counter << ": the ale stayed in hand";
    const Memc<GameObject *> packs = Packs();
    if (counter) {
      Storage *ready = store->storages.find(STORAGE_OUTPUT);
      ASSERT_NE(ready, nullptr);
      ASSERT_EQ(ready->items.count(), 1);
      EXPECT_TRUE(ready->items[0].isDishOf(String(u"ale")));
      EXPECT_EQ(Text(ready->items[0].dirtyKind), "dirtyMugs");
      EXPECT_EQ(preparedDishes.find(String(u"ale")), store);
      EXPECT_EQ(DirtyMugsIn(*store, STORAGE_STOCK), 3);
      EXPECT_EQ(packs.count(), 0);
      // Goods in hand go back to the store as they are.
      scenario.resources.getOrCreate(String(u"mugs"))->key = u"mugs";
      store->storagePart(STORAGE_STOCK).accepted.add(String(u"mugs"));
      Item &clean = waiter_->inventory.New();
      clean = ResourceItem(u"mugs", 3);
      waiter_->carried.set(&clean);
      putAwayHeld(*waiter_);
      EXPECT_EQ(waiter_->inventory.count(), 0);
      EXPECT_EQ(store->storagePart(STORAGE_STOCK).amountOf(String(u"mugs")), 3);
      preparedDishes.clear();
      store->condition = 0;  // out of the next round's search
      store->storagePart(STORAGE_STOCK).priority = 0;
    } else {
      ASSERT_EQ(packs.count(), 1);
      EXPECT_EQ(DirtyMugsIn(*packs[0], STORAGE_OUTPUT), 1);
      EXPECT_LT(Dist(static_cast<const GameObject &>(*packs[0]).pos(), waiter_->pos()), 1.0f);
    }
  }
}

TEST_F(Service, AWaiterServingFoodFetchesOnePlateFromAShelfBelowTheStorageLimit) {
  Dish("stew", 0, 1, 1);
  // Shelves as the furniture catalogue makes them: priorities up to 4 still give plates, a
  // store of priority 5 and more keeps them.
  for (const Int priority : {0, 2, 4, 5}) {
    GameObject &shelf = tavern_.object(Vec(8, 0, 8), {u"storages"});
    Storage &part = shelf.storagePart(STORAGE_STOCK);
    part.maxStacks = 4;
    part.stackLimit = 20;
    part.priority = priority;
    part.items.New() = ResourceItem(u"plates", 10);
    waiter_->inventory.clear();
    waiter_->carried.clear();
    waiter_->ai.actions.clear();
    waiter_->ai.breakBlockCount = 0;
    Order &order = Taken("stew", 0);
    Holding("stew", "");
    Bool started = false;
    Run("complateOrder", &Post("Task_Complete_Order", &order), &started);
    EXPECT_EQ(started, priority < 5) << priority;
    if (started) {
      const Action &fetch = waiter_->ai.actions.last();
      ASSERT_EQ(fetch.prototype, findAction(String(u"takeRes"))) << priority;
      EXPECT_EQ(fetch.target.get(), &shelf) << priority;
      EXPECT_EQ(fetch.extra.index, 1) << priority;  // one plate, not five
      EXPECT_NE(order.status, 5) << priority;
    } else {
      EXPECT_EQ(order.status, 5) << priority;
    }
    shelf.condition = 0;  // out of the next round's search
  }
}

TEST_F(Service, TheServiceRollAndItsPraise) {
  waiter_->level = 10;
  waiter_->moodSum = 25;
  SocialGroup &group = *scenario.socialGroups.getOrCreate(String(u"folk"));
  group.key = u"folk";
  for (const char *key : {"staffGood", "staffBad"}) {
    LikeBase &like = *group.likes.getOrCreate(String(key));
    like.key = key;
    like.value = 4;
    like.indifference = -1;  // always gained
  }
  Resident &r = *scenario.residents.getOrCreate(String(u"ann"));
  r.key = u"ann";
  r.socialGroup = u"folk";
  guest_->bindResident(&r);
  ASSERT_NE(guest_->socialGroup(), nullptr);

  struct Case {
    const char *kind;
    Flt draw;
    Int result;
    Bool negative;
  } cases[] = {{"getOrder", 0, 0, false}, {"getOrder", 65, 0, false}, {"getOrder", 65.5f, 1, false},
               {"complateOrder", 100, 1, true}};
  for (const Case &c : cases) {
    guest_->impressions.clear();
    Action &a = waiter_->ai.pushAction();
    a.setup(*findAction(String(c.kind)), *waiter_);
    a.setTarget(guest_);
    Ko::Test::ScriptDraws({c.draw});
    EXPECT_EQ(a.prototype->rollCritical(a), c.result) << c.kind << " " << c.draw;
    ASSERT_EQ(guest_->impressions.count(), c.result ? 1 : 0) << c.kind << " " << c.draw;
    if (c.result) {
      EXPECT_EQ(Text(guest_->impressions[0].key), "staffGood");
      EXPECT_EQ(Bool(guest_->impressions[0].negative), c.negative) << c.kind;
    }
    waiter_->ai.actions.clear();
  }
}
}  // namespace

namespace {
Item Units(const char16_t *key, Int amount, Int quality = 2) {
  Item item;
  item.kind = ITEM_RESOURCE;
  item.key = key;
  item.value = amount;
  ResourcesPack &pack = item.contents.New();
  pack.key = key;
  pack.amount = amount;
  pack.quality = quality;
  return item;
}

class Cooking : public Service {
 protected:
  void SetUp() override {
    Service::SetUp();
    ale_ = scenario.recipes.find(String(u"ale"));
    ale_->ingredients.clear();
    for (const char16_t *key : {u"hops", u"malt", u"water"}) ale_->ingredients.add(String(key));
    ale_->time = 5;
    Store(Vec(8, 0, 4), {Units(u"hops", 4), Units(u"water", 4), Units(u"mugs", 4)});
    order_ = &Taken("ale", 1);
    order_->status = 1;
  }
  GameObject &Store(const Vec &at, std::initializer_list<Item> items) {
    GameObject &o = tavern_.object(at, {u"storages"});
    Storage &s = o.storagePart(STORAGE_STOCK);
    s.maxStacks = 8;
    s.stackLimit = 100;
    for (const Item &item : items) s.items.New() = item;
    return o;
  }
  Task &CookTask() { return Post("Task_Cook", order_); }
  void HoldAll(Int quality) {
    for (const char16_t *key : {u"hops", u"malt", u"water", u"mugs"}) waiter_->inventory.New() = Units(key, 1, quality);
  }
  Int Count(const char16_t *key) {
    Int n = 0;
    for (Int i = 0; i < waiter_->inventory.count(); ++i)
      if (waiter_->inventory[i].isResource(String(key))) ++n;
    return n;
  }

  Recipe *ale_ = nullptr;
  Order *order_ = nullptr;
};

TEST_F(Cooking, MissingIngredientsAreFetchedFirstKeyOnTop) {
  waiter_->inventory.New() = Units(u"malt", 1);
  waiter_->inventory.New() = Units(u"mugs", 1);
  Bool started = false;
  Run("cook", &CookTask(), &started);
  ASSERT_TRUE(started);
  const Memx<Action> &stack = waiter_->ai.actions;
  ASSERT_EQ(stack.count(), 3);
  EXPECT_EQ(Text(stack[1].extra.name), "water");
  EXPECT_EQ(Text(stack[2].extra.name), "hops");
  EXPECT_EQ(order_->status, 2);
  EXPECT_EQ(order_->cook.get(), waiter_);
}

TEST_F(Cooking, AnIngredientNoStoreHoldsFailsTheOrderAndItsTaskWaitsAnHour) {
  ale_->ingredients.add(String(u"honey"));
  Task &task = CookTask();
  Bool started = true;
  Run("cook", &task, &started);
  EXPECT_FALSE(started);
  EXPECT_EQ(order_->status, 5);
  EXPECT_FALSE(order_->cook.valid());
  EXPECT_NEAR(task.delay, 1.0f, 1e-6f);
  EXPECT_EQ(waiter_->ai.breakBlockCount, 0);
}

// The drink was served from one poured ahead (or the guest left) before the cook got to it: the
// order keeps its end whether the cooking starts or fails.
// A guest whose taken order fails is not left waiting out his patience on the seat: he goes back to
// his default state, his need resting and counting the failure; a guest waiting for another order
// waits on.
TEST_F(Cooking, AGuestWhoseOrderFailsStopsWaitingForIt) {
  buildNeedCatalogue();
  guest_->needs.New() = Need(String(u"Drink"), guest_);
  ale_->ingredients.add(String(u"honey"));  // no store holds it
  for (const Bool own : {true, false}) {
    guest_->ai.state.switchTo(String(u"WaitingGuest"), false);
    Order &order = Taken("ale", 1);
    order.status = 1;
    order.guest.set(guest_);
    Order &other = Taken("ale", 1);
    guest_->order.set(own ? &order : &other);
    order_ = &order;
    waiter_->ai.actions.clear();
    Bool started = true;
    Run("cook", &CookTask(), &started);
    EXPECT_FALSE(started) << own;
    EXPECT_EQ(order.status, 5) << own;
    const Int drink = guest_->findNeed(String(u"Drink"));
    ASSERT_GE(drink, 0) << own;
    EXPECT_EQ(guest_->needs[drink].failures, 1) << own;
    EXPECT_FALSE(guest_->needs[drink].isReady()) << own << ": the need asks again at once";
    EXPECT_EQ(Text(guest_->ai.state.currentKey), own ? "wonderGuest" : "WaitingGuest") << own;
  }
  needCatalogue.clear();
}

TEST_F(Cooking, AnOrderEndedBeforeItsCookStartsKeepsItsEnd) {
  for (const Int end : {4, 5}) {
    for (const Bool missing : {false, true}) {
      SCOPED_TRACE(testing::Message() << "closed " << end << (missing ? ", an ingredient missing" : ""));
      waiter_->ai.actions.clear();
      waiter_->ai.breakBlockCount = 0;
      waiter_->inventory.clear();
      HoldAll(2);
      if (missing) ale_->ingredients.add(String(u"honey"));
      order_->close(end);
      Bool started = false;
      Run("cook", &CookTask(), &started);
      EXPECT_EQ(started, !missing);
      EXPECT_EQ(order_->status, end);
      EXPECT_TRUE(order_->closed);
      if (missing) ale_->ingredients.removeLast();
    }
  }
  // Failed for want of a mug, its serving task gone, but not yet closed: still failed after.
  waiter_->ai.actions.clear();
  waiter_->ai.breakBlockCount = 0;
  waiter_->inventory.clear();
  HoldAll(2);
  order_->closed = 0;
  order_->status = 5;
  order_->cook.clear();
  Bool started = false;
  Run("cook", &CookTask(), &started);
  EXPECT_TRUE(started);
  EXPECT_EQ(order_->status, 5);
  EXPECT_FALSE(order_->cook.get());
}

TEST_F(Cooking, ASureSuccessInTheHandsIsGreatAndTakesAMug) {
  HoldAll(2);
  waiter_->sureSuccesses = 1;
  Bool started = false;
  Action &a = Run("cook", &CookTask(), &started);
  ASSERT_TRUE(started);
  ASSERT_EQ(waiter_->ai.actions.count(), 1);  // nothing to fetch
  ASSERT_TRUE(a.prototype->perform(a));
  EXPECT_GT(a.waitTimer, 0);
  a.prototype->finish(a);
  EXPECT_EQ(waiter_->sureSuccesses, 0);
  Item *dish = waiter_->carried.get();
  ASSERT_NE(dish, nullptr);
  EXPECT_TRUE(dish->isDishOf(String(u"ale")));
  EXPECT_EQ(dish->dish.quality, 3);
  EXPECT_EQ(Text(dish->dirtyKind), "dirtyMugs");
  EXPECT_EQ(Count(u"mugs"), 0);
  EXPECT_EQ(Count(u"hops") + Count(u"malt") + Count(u"water"), 0);
  EXPECT_TRUE(order_->cooked);
  EXPECT_EQ(order_->quality, 3);
  EXPECT_EQ(waiter_->ai.breakBlockCount, 0);
}

TEST_F(Cooking, ACriticalFailureAtAStoveLeavesABadDishThere) {
  tavern_.buildPaths();
  ale_->equipment = u"stove";
  ale_->fuel = 1;
  GameObject &stove = tavern_.object(Vec(6, 0, 8), {u"stove"});
  stove.storagePart(STORAGE_OUTPUT);
  stove.storagePart(STORAGE_SUPPLY).items.New() = Units(u"wood", 3);
  HoldAll(3);
  waiter_->sureSuccesses = 1;  // the dish rolls great, the roll after it fails
  Ko::Test::ScriptDraws({0, 0, 0, 0});
  Bool started = false;
  Action &a = Run("cook", &CookTask(), &started);
  ASSERT_TRUE(started);
  EXPECT_EQ(a.target.get(), &stove);
  ASSERT_TRUE(a.prototype->perform(a));
  a.prototype->finish(a);
  Storage &out = *stove.storages.find(STORAGE_OUTPUT);
  ASSERT_EQ(out.items.count(), 1);
  EXPECT_EQ(out.items[0].dish.quality, 1);
  EXPECT_EQ(stove.storages.find(STORAGE_SUPPLY)->items[0].value, 2);
  EXPECT_EQ(preparedDishes.find(String(u"ale")), &stove);
  EXPECT_FALSE(order_->cooked);
  EXPECT_EQ(waiter_->carried.get(), nullptr);
}

TEST_F(Cooking, TheCounterSendsTheGuestOnByItsFirstNeed) {
  GameObject &bar = tavern_.object(Vec(6, 0, 4), {u"Counters"});
  // A free bed, so the night the counter sends the guest to can begin.
  GameObject &bed = tavern_.object(Vec(2, 0, 2), {u"beds"});
  bed.capacity = 1;
  bed.condition = 100;
  bed.reachable = 1;
  struct Case {
    const char16_t *need;
    const char *bubble;
    const char *pushed;
  } cases[] = {{u"Smoke", "wantPipe", nullptr}, {u"Sleep", "wantRoom", "guestSleep"}};
  for (const Case &c : cases) {
    Guest &g = tavern_.guest(Vec(6, 0, 5));
    g.ai.state.switchTo(String(u"waitingGuest"), false);
    g.needs.clear();
    g.needs.New().key = c.need;
    bar.users.New().set(&g);
    g.usedObject.set(&bar);
    waiter_->experience = 0;
    Task &task = taskManager.post(*findTaskClass("Task_Counter"));
    task.object.set(&bar);
    Bool started = false;
    Action &a = Run("counter", &task, &started);
    ASSERT_TRUE(started);
    ASSERT_TRUE(a.prototype->perform(a));
    EXPECT_EQ(a.target.get(), &bar);
    EXPECT_EQ(bar.users[0].get(), &g);
    a.prototype->finish(a);
    EXPECT_EQ(waiter_->experience, 50);
    ASSERT_TRUE(g.chat.queue.count());
    EXPECT_EQ(Text(g.chat.queue.last()), c.bubble);
    EXPECT_NE(g.usedObject.get(), &bar);  // the night may hold the bed by now
    if (c.pushed) {
      ASSERT_TRUE(g.ai.actions.count());
      EXPECT_EQ(Text(g.ai.actions.last().prototype->key), c.pushed);
    } else {
      EXPECT_EQ(Text(g.ai.state.currentKey), "waitingGuest");
    }
    bar.users.clear();
    waiter_->ai.actions.clear();
  }
}
}  // namespace
