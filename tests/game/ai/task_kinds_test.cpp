#include <string>
#include <vector>

#include "game/characters/guest.h"
#include "game/base/settings.h"
#include "game/base/notification_messages.h"
#include "game/content/scenario.h"
#include "game/tavern/base_resources.h"
#include "game/tavern/item.h"
#include "game/tavern/recipe.h"
#include "tests/game/ai/work_fixture.h"
#include "support/voice_lines.h"

namespace AITest {
namespace {

class TaskKinds : public WorkFixture {};

Flt ScoreOf(Task &task, Worker &worker) { return task.prototype->score(worker, task); }

TEST_F(TaskKinds, ScoresFollowWaitingIdlenessDistancePriorityAndTheirOwnTerms) {
  // Fuel: 0.1 x 10 h + 20 + 30 - 2 x 2 + 30 x (10 - 5) / 10 + 8 x 2 - 10.
  GameObject &oven = Device(Vec(2, 0, 0));
  Storage &fuel = oven.storagePart(STORAGE_SUPPLY);
  fuel.maxStacks = 1;
  fuel.stackLimit = 10;
  fuel.priority = 2;
  fuel.items.New() = ResourceItem(u"firewood", 5);
  Task &addFuel = Post("Task_AddFuel").attachToObject(&oven);
  addFuel.postedTime = 0;
  worker_.idleBonus = 30;
  EXPECT_FLOAT_EQ(ScoreOf(addFuel, worker_), 68);
  EXPECT_FLOAT_EQ(addFuel.score, 68);

  // Baking: 35 + 0 - 2 x 1 + 15 x 2 - 20.
  GameObject &bakery = Device(Vec(1, 0, 0));
  Task &bake = Post("Task_Breadoven").attachToObject(&bakery);
  worker_.idleBonus = 0;
  Duty(10, 2);
  EXPECT_FLOAT_EQ(ScoreOf(bake, worker_), 43);

  Task &fire = Post("Task_Extinguish").attachToObject(&bakery);
  EXPECT_FLOAT_EQ(ScoreOf(fire, worker_), 1000);

  // A gone object scores -1 and the score is kept.
  bakery.setId(UID().makeNew());  // the object it was posted for is gone
  EXPECT_FLOAT_EQ(ScoreOf(bake, worker_), -1);
  EXPECT_FLOAT_EQ(bake.score, -1);
}

TEST_F(TaskKinds, WashingAtPriorityOneAndCountersIgnoreWhatWorkersUsuallyBringIn) {
  GameObject &tub = Device(Vec(0, 0, 3));
  tub.storagePart(STORAGE_STOCK).priority = 1;
  Task &wash = Post("Task_WashDishes").attachToObject(&tub);
  worker_.idleBonus = 200;
  Duty(8, 3);
  EXPECT_LE(ScoreOf(wash, worker_), 0);
  worker_.at = Vec(0, 0, 3);
  EXPECT_FLOAT_EQ(ScoreOf(wash, worker_), 0);

  GameObject &bar = Device(Vec(4, 0, 0));
  Task &older = Post("Task_Counter").attachToObject(&bar);
  older.postedTime = 0;
  Task &newer = Post("Task_Counter").attachToObject(&bar);
  worker_.at = Vec();
  worker_.idleBonus = 10;
  EXPECT_FLOAT_EQ(ScoreOf(older, worker_), ScoreOf(newer, worker_));
  EXPECT_FLOAT_EQ(ScoreOf(newer, worker_), 10 - 4);
}

TEST_F(TaskKinds, RoomsWithAHolderOrAnAccessKindAndUnreachableStoresScoreNothing) {
  Room &hall = *Rooms.getOrCreate(3);
  hall.id = 3;
  // Its centre lies at (4, 0, 0), 1.5 above the cells' mean.
  hall.cells.add(CellKey(4, 0, 0));
  hall.cells.add(CellKey(4, -3, 0));
  Task &patrol = Post("Task_Patrol_Auto");
  patrol.roomId = 3;
  patrol.postedTime = Flt(gameClock.totalHours);
  worker_.idleBonus = 30;
  // 20 x 2 - 4^1.5 + 30 for an open room.
  EXPECT_FLOAT_EQ(ScoreOf(patrol, worker_), 40 - 8 + 30);
  hall.access = 2;
  EXPECT_EQ(ScoreOf(patrol, worker_), 0);
  hall.access = 0;
  Hand tenant;
  hall.renter.set(&tenant);
  EXPECT_EQ(ScoreOf(patrol, worker_), 0);

  GameObject &store = Store(Vec(2, 0, 0), {u"hop"});
  Task &storage = Post("Task_Storage").attachToObject(&store);
  EXPECT_GT(ScoreOf(storage, worker_), 0);
  store.reachable = 0;
  EXPECT_EQ(ScoreOf(storage, worker_), 0);
}

TEST_F(TaskKinds, ServingCountsVipsAndTenantsAndAFailedOrderEndsItsTask) {
  ::Guest guest;  // the game's guest: its VIP mark and rented room count
  guest.skeleton.root.matrix.pos = Vec(3, 0, 0);
  Order &order = orderList.New();
  order.dishKey = u"ale";
  Task &serve = Post("Task_Complete_Order");
  serve.character.set(&guest);
  serve.extra.order.set(&order);
  serve.postedTime = Flt(gameClock.totalHours);
  const Flt plain = ScoreOf(serve, worker_);
  EXPECT_FLOAT_EQ(plain, 95 - 3);
  guest.vip = 1;
  EXPECT_FLOAT_EQ(ScoreOf(serve, worker_), plain + 50);
  guest.rentedRoom = 1;
  EXPECT_FLOAT_EQ(ScoreOf(serve, worker_), plain + 70);
  guest.rentedRoom = 0;  // room 0 is no rented room here
  EXPECT_FLOAT_EQ(ScoreOf(serve, worker_), plain + 50);

  order.status = 5;
  EXPECT_FLOAT_EQ(ScoreOf(serve, worker_), -1);
  EXPECT_TRUE(serve.finished);
  serve.finished = 0;
  Duty(7, 2);
  serve.prototype->checkWorker(serve, worker_);
  EXPECT_TRUE(serve.finished);
  EXPECT_TRUE(serve.blocked);

  // A served order ends its task too, even for a waiter who holds another of its dish.
  order.status = 2;
  serve.finished = 0;
  serve.prototype->checkWorker(serve, worker_);
  EXPECT_FALSE(serve.finished);
  order.close(4);
  Item &another = worker_.inventory.New();
  another.setDish(*scenario.recipes.getOrCreate(String(u"ale")));
  serve.prototype->checkWorker(serve, worker_);
  EXPECT_TRUE(serve.finished);
  EXPECT_TRUE(serve.blocked);
  serve.finished = 0;
  EXPECT_FLOAT_EQ(ScoreOf(serve, worker_), -1);
  EXPECT_TRUE(serve.finished);
}

TEST_F(TaskKinds, ABodyInNoRoomOrAGuestRentingOneIsNotPickedUp) {
  ::Guest body;
  Task &pickup = Post("Task_PickupBody");
  pickup.character.set(&body);
  pickup.postedTime = Flt(gameClock.totalHours);
  body.room = -1;
  EXPECT_EQ(ScoreOf(pickup, worker_), 0);
  body.room = 4;
  EXPECT_FLOAT_EQ(ScoreOf(pickup, worker_), 100);
  body.rentedRoom = 2;
  EXPECT_EQ(ScoreOf(pickup, worker_), 0);
  body.rentedRoom = -1;
  pickup.character.clear();
  EXPECT_EQ(ScoreOf(pickup, worker_), 0);
}

// Without any duty a worker is offered only switching objects on and off and fighting a fire that
// still burns; a put-out fire is offered to nobody.
TEST_F(TaskKinds, AWorkerWithoutDutiesGetsOnlySwitchingAndABurningFire) {
  // Every good the kinds look for is in store, and the store takes the devices' bread.
  GameObject &store =
      Store(Vec(9, 0, 0), {u"firewood", u"wood", u"fertilizer", u"water", u"dirtyPlates", u"dirtyMugs", u"bread"});
  store.condition = 100;
  ASSERT_TRUE(isInLowerPriorityStorage(String(u"dirtyMugs"), 5));
  ASSERT_EQ(findStorageToPut(String(u"bread"), 4, Vec(1, 0, 0)), &store);
  Room &room = *Rooms.getOrCreate(1);
  room.id = 1;
  room.stains.New();
  Guest guest;
  Order &order = orderList.New();
  order.cooked = 1;
  std::vector<std::string> offered;
  for (const TaskRow &row : TaskTable) {
    GameObject &o = Device(Vec(1, 0, 0));
    o.var(String(u"dirtness")).set(50.0f);
    o.var(String(u"catch")).set(1.0f);
    o.condition = 50;
    o.storagePart(STORAGE_OUTPUT).items.New() = ResourceItem(u"bread", 4);
    Storage &fuel = o.storagePart(STORAGE_SUPPLY);
    fuel.maxStacks = 3;
    fuel.accepted.add(String(u"firewood"));
    fuel.items.New() = ResourceItem(u"firewood", 1);
    const std::string name = row.className;
    if (name == "Task_OFF_Object") o.switchedOn = 1;
    if (name == "Task_Extinguish") o.var(String(u"OnFire")).set(true);
    Task &task = taskManager.post(*findTaskClass(row.className)).attachToObject(&o);
    task.character.set(&guest);
    task.roomId = 1;
    task.extra.order.set(&order);
    task.prototype->checkWorker(task, worker_);
    if (!task.blocked) offered.push_back(name);
  }
  EXPECT_EQ(offered, (std::vector<std::string>{"Task_Extinguish", "Task_OFF_Object", "Task_ON_Object"}));

  GameObject &out = Device(Vec());
  Task &putOut = Post("Task_Extinguish").attachToObject(&out);
  putOut.prototype->checkWorker(putOut, worker_);
  EXPECT_TRUE(putOut.blocked);
  Duty(5, 2);
  putOut.prototype->checkWorker(putOut, worker_);
  EXPECT_TRUE(putOut.blocked);
}

TEST_F(TaskKinds, FinishedGoodsFindAStoreOrWarnOncePerObject) {
  Ko::Test::VoiceLines voices;
  voices.listen();
  // The warnings on the notification panel's list: category 0, and a click goes to the object.
  notificationMessages.removeAll();
  const NotificationHooks savedHooks = notificationHooks;
  notificationHooks.panelAdd = postToNotificationPanel;  // as the start-up wires the panel
  auto notes = [] {
    for (Int i = 0; i < notificationMessages.entries.count(); ++i) {
      EXPECT_EQ(notificationMessages.entries[i].category, 0);
      EXPECT_EQ(notificationMessages.entries[i].actionKind, 21);
    }
    return notificationMessages.entries.count();
  };
  // The catalogue knows bread and water.
  for (const Char *key : {u"bread", u"water"}) {
    BaseResources &r = *scenario.resources.getOrCreate(String(key));
    r.key = key;
    r.setup(1, 10, CacheRef<Image>(), UID());
  }
  const Bool voice = userSettings.voiceNotifications;
  userSettings.voiceNotifications = true;
  Duty(2, 2);

  // An emptied last entry goes and nothing is offered on that call.
  GameObject &bakery = Device(Vec());
  Storage &out = bakery.storagePart(STORAGE_OUTPUT);
  out.items.New() = ResourceItem(u"bread", 6);
  out.items.New() = ResourceItem(u"bread", 0);
  Task &carry = Post("Task_Resources").attachToObject(&bakery);
  carry.prototype->checkWorker(carry, worker_);
  EXPECT_TRUE(carry.blocked);
  EXPECT_EQ(out.items.count(), 1);
  EXPECT_EQ(notes(), 0);

  // No store takes bread: one warning however often workers look, and the object keeps a mark.
  carry.prototype->checkWorker(carry, worker_);
  EXPECT_EQ(voices.heard(), (std::vector<Ko::Test::VoiceLines::Line>{{"VedadeL20A", 30}}));
  for (int i = 0; i < 2; ++i) carry.prototype->checkWorker(carry, worker_);
  EXPECT_TRUE(carry.blocked);
  EXPECT_FLOAT_EQ(bakery.var(String(u"takeMe")).asFloat(), 24);
  EXPECT_EQ(notes(), 1);
  EXPECT_EQ(voices.heard().size(), 1u);

  // Water is marked but never warned of.
  GameObject &well = Device(Vec());
  well.storagePart(STORAGE_OUTPUT).items.New() = ResourceItem(u"water", 3);
  Task &water = Post("Task_Resources").attachToObject(&well);
  water.prototype->checkWorker(water, worker_);
  EXPECT_FLOAT_EQ(well.var(String(u"takeMe")).asFloat(), 24);
  EXPECT_EQ(notes(), 1);

  // With a store that takes bread the store becomes the destination.
  GameObject &pantry = Store(Vec(5, 0, 0), {});
  pantry.storagePart(STORAGE_STOCK).accepted.add(String(u"bread"));
  carry.prototype->checkWorker(carry, worker_);
  EXPECT_FALSE(carry.blocked);
  EXPECT_EQ(carry.extra.other.get(), &pantry);
  EXPECT_EQ(Text(carry.extra.name), "bread");
  userSettings.voiceNotifications = voice;
  notificationHooks = savedHooks;
  notificationMessages.removeAll();
  scenario.resources.clear();
}

// Packs lying at the road whose goods the menu waits for are carried first: the ale on the menu
// and the mugs it is poured into, while no store holds any; bread nobody cooks with waits.
TEST_F(TaskKinds, PacksOfGoodsTheMenuWaitsForAreUrgentUntilAStoreHoldsThem) {
  Duty(2, 2);
  Recipe &ale = *scenario.recipes.getOrCreate(String(u"ale"));
  ale.kind = 2;
  ale.ingredients.add(String(u"ale"));
  tavernState.menuPositions.New().key = u"ale";
  GameObject &cellar = Store(Vec(6, 0, 0), {});
  for (const char16_t *key : {u"ale", u"mugs", u"bread"}) cellar.storagePart(STORAGE_STOCK).accepted.add(String(key));
  cellar.reachable = 1;
  auto pack = [&](const char16_t *key) -> Task & {
    GameObject &lying = Device(Vec(1, 0, 0));
    lying.groups.add(String(u"resources"));
    lying.storagePart(STORAGE_OUTPUT).items.New() = ResourceItem(key, 10);
    return Post("Task_Resources").attachToObject(&lying);
  };
  struct Case {
    const char16_t *key;
    Bool urgent;
  } cases[] = {{u"ale", true}, {u"mugs", true}, {u"bread", false}};
  for (const Case &c : cases) {
    Task &carry = pack(c.key);
    carry.prototype->checkWorker(carry, worker_);
    ASSERT_FALSE(carry.blocked) << Text(String(c.key));
    EXPECT_EQ(carry.urgent != 0, c.urgent) << Text(String(c.key));
  }
  // Once some is stored, the rest comes in its turn.
  cellar.storagePart(STORAGE_STOCK).items.New() = ResourceItem(u"ale", 2);
  Task &more = pack(u"ale");
  more.prototype->checkWorker(more, worker_);
  EXPECT_FALSE(more.urgent);
  tavernState.menuPositions.clear();
  scenario.recipes.clear();
}

// A lone waiter with guests calling never cleared the tables, so the bar ran out of mugs and
// every drink failed for good. While the bar holds fewer clean mugs than lie dirty on the tables
// and a drink on the menu is in stock, a table's dirty mugs go ahead of taking another order that
// could not be poured.
TEST_F(TaskKinds, DishwareTheBarIsShortOfOutranksTakingAnOrder) {
  Duty(7, 3);
  Recipe &ale = *scenario.recipes.getOrCreate(String(u"ale"));
  ale.kind = 2;
  MenuPosition &drink = tavernState.menuPositions.New();
  drink.key = u"ale";
  GameObject &shelf = Store(Vec(3, 0, 0), {});
  for (const char16_t *key : {u"mugs", u"dirtyMugs", u"plates", u"dirtyPlates"})
    shelf.storagePart(STORAGE_STOCK).accepted.add(String(key));
  shelf.reachable = 1;
  Person<::Guest> calling;
  calling.at = Vec(1, 0, 0);
  Task &take = Post("Task_Geust_Order");
  take.character.set(&calling);
  GameObject &table = Device(Vec(1, 0, 0));
  table.groups.add(String(u"tables"));
  ObjectGroups::add(table);
  Task &clear = Post("Task_Resources").attachToObject(&table);
  clear.kind = 7;
  struct Case {
    const char16_t *dirty;
    Int clean, onTable;
    Bool aleInStock, first;
  } cases[] = {
      {u"dirtyMugs", 0, 2, true, true},
      {u"dirtyMugs", 1, 2, true, true},
      {u"dirtyMugs", 2, 2, true, false},
      {u"dirtyMugs", 5, 2, true, false},
      {u"dirtyMugs", 0, 2, false, false},   // nothing to pour into them
      {u"dirtyPlates", 0, 2, true, false},  // no dish on the menu is served on a plate
  };
  for (const Case &c : cases) {
    drink.available = c.aleInStock;
    Storage &stock = shelf.storagePart(STORAGE_STOCK);
    stock.items.clear();
    if (c.clean) stock.items.New() = ResourceItem(Equal(String(c.dirty), u"dirtyMugs") ? u"mugs" : u"plates", c.clean);
    Storage &left = table.storagePart(STORAGE_OUTPUT);
    left.items.clear();
    left.items.New() = ResourceItem(c.dirty, c.onTable);
    const std::string what = Text(String(c.dirty)) + " " + std::to_string(c.clean) + " clean" + (c.aleInStock ? "" : ", no ale");
    clear.prototype->checkWorker(clear, worker_);
    ASSERT_FALSE(clear.blocked) << what;
    EXPECT_EQ(clear.urgent != 0, c.first) << what;
    take.prototype->checkWorker(take, worker_);
    ASSERT_FALSE(take.blocked);
    EXPECT_EQ(ScoreOf(clear, worker_) > ScoreOf(take, worker_), c.first)
        << what << ": " << ScoreOf(clear, worker_) << " against " << ScoreOf(take, worker_);
  }
  tavernState.menuPositions.clear();
  scenario.recipes.clear();
}

TEST_F(TaskKinds, FuelPicksTheFirstStoredFuelAndAGoneDeviceEndsTheTask) {
  Duty(2, 2);
  Store(Vec(5, 0, 0), {u"coal"});
  GameObject &stove = Device(Vec());
  Storage &fuel = stove.storagePart(STORAGE_SUPPLY);
  fuel.maxStacks = 2;
  fuel.accepted.add(String(u"firewood"));
  fuel.accepted.add(String(u"coal"));
  Task &task = Post("Task_AddFuel").attachToObject(&stove);
  task.prototype->checkWorker(task, worker_);
  EXPECT_FALSE(task.blocked);
  EXPECT_EQ(Text(task.extra.name), "coal");
  fuel.items.New() = ResourceItem(u"coal", 1);
  fuel.items.New() = ResourceItem(u"coal", 1);
  task.prototype->checkWorker(task, worker_);
  EXPECT_TRUE(task.blocked);

  stove.setId(UID().makeNew());
  task.prototype->checkWorker(task, worker_);
  EXPECT_TRUE(task.finished);
}

TEST_F(TaskKinds, TheCookingTaskNamesItsOrderAndGossipHasItsAction) {
  Order &order = orderList.New();
  order.name = u"Stew";
  Task &cook = Post("Task_Cook");
  EXPECT_EQ(Text(cook.description()), "Cook ");
  cook.extra.order.set(&order);
  EXPECT_EQ(Text(cook.description()), "Cook Stew");
  EXPECT_EQ(Text(Post("Task_MakeBed").description()), "Clean");
  EXPECT_EQ(findTaskClass("Task_Gossip")->action, findActionClass("Action_Gossip"));
  EXPECT_EQ(findTaskClass("Task_Brewery_Continue")->action, nullptr);
}
}  // namespace
}  // namespace AITest

namespace AITest {
namespace {
// A full house weighs on the counter watch and on the guests' orders alike: however many guests
// there are, taking an order, drawing it and bringing it come before standing at the counter.
TEST_F(TaskKinds, TheCounterWatchNeverOutranksTakingDrawingAndServingAnOrder) {
  Duty(7, 2);
  Duty(18, 2);
  GameObject &bar = Device(Vec(4, 0, 0));
  Task &watch = Post("Task_CounterStand").attachToObject(&bar);
  Person<::Guest> seated;
  seated.at = Vec(2, 0, 0);
  Task &take = Post("Task_Geust_Order");
  take.character.set(&seated);
  Order &order = orderList.New();
  Task &draw = Post("Task_Cook");
  draw.extra.order.set(&order);
  Task &ahead = Post("Task_Cook");  // drawn ahead of any order: no crowd to serve
  draw.kind = ahead.kind = 18;     // a drink of the first tier is the counter's work
  Task &serve = Post("Task_Complete_Order");
  serve.character.set(&seated);
  serve.extra.order.set(&order);
  for (Task *t : {&watch, &take, &draw, &ahead, &serve}) t->postedTime = Flt(gameClock.totalHours);
  worker_.idleBonus = 30;
  for (Int guests : {0, 12, 40, 200}) {
    SCOPED_TRACE(guests);
    Guests.clear();
    for (Int i = 0; i < guests; ++i) Guests.New();
    const Flt standing = ScoreOf(watch, worker_);
    EXPECT_FLOAT_EQ(standing, 2.0f * Flt(guests) + 30 - 4);
    EXPECT_GT(ScoreOf(take, worker_), standing);
    EXPECT_GT(ScoreOf(draw, worker_), standing);
    // The drink drawn waits on the bar for its waiter, whom the crowd would keep at the counter.
    EXPECT_GT(ScoreOf(serve, worker_), standing);
    EXPECT_GT(ScoreOf(serve, worker_), ScoreOf(take, worker_));
    EXPECT_FLOAT_EQ(ScoreOf(ahead, worker_), 10 + 30 + 10);
  }
  Guests.clear();
}

// The game's guests answer the serving kinds: the VIP mark and a rented room count.
TEST_F(TaskKinds, TheGamesGuestsGiveTheirMarksToTheServingScores) {
  const InitSteps steps = initSteps;
  installWorkHooks();
  initSteps = steps;
  Person<::Guest> guest;
  guest.at = Vec(2, 0, 0);
  Task &serve = Post("Task_Complete_Order");
  serve.character.set(&guest);
  serve.postedTime = Flt(gameClock.totalHours);
  const Flt plain = ScoreOf(serve, worker_);
  guest.vip = 1;
  guest.rentedRoom = 2;
  EXPECT_FLOAT_EQ(ScoreOf(serve, worker_), plain + 70);
}
}  // namespace
}  // namespace AITest
