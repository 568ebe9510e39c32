// The person layer: drink, sicknesses and their cure, the log, carrying and dropping, fleeing,
// seats, moods, rooms and the hooks it fills for the actions and objects.
#include <set>
#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "game/ai/action.h"
#include "game/ai/delayed_actions.h"
#include "game/ai/fighting_module.h"
#include "game/ai/actions/action_registry.h"
#include "game/characters/character_states.h"
#include "game/characters/guest.h"
#include "game/base/settings.h"
#include "game/objects/door.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/objects/slots.h"
#include "game/base/notifications.h"
#include "game/tavern/prepared_dishes.h"
#include "game/tavern/room.h"
#include "game/tavern/storage.h"
#include "game/tavern/base_resources.h"
#include "game/content/scenario.h"
#include "game/characters/portal.h"
#include "tests/game/characters/body_fixture.h"
#include "support/fixture_tavern.h"
#include "support/path_floor_world.h"
#include "support/utf8_text.h"
#include "support/voice_lines.h"

namespace ChrTest {
namespace {
using Ko::Test::Text;

class People : public BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    buildActionRegistry();
    delayedActionController.clear();
    notificationLog.clear();
    voiceLines.listen();
    userSettings.voiceNotifications = true;
  }
  void TearDown() override {
    GameObjects.clear();
    delayedActionController.clear();
    notificationLog.clear();
    userSettings = UserSettings();
    voiceLines.forget();
    BodyTest::TearDown();
  }
  // The voice lines the characters asked for.
  static const std::vector<Ko::Test::VoiceLines::Line> &voices() { return voiceLines.heard(); }
  static inline Ko::Test::VoiceLines voiceLines;
  // The notifications posted, text and kind, oldest first.
  static std::vector<std::pair<std::string, Int>> Notes() {
    std::vector<std::pair<std::string, Int>> posted;
    for (Int i = 0; i < notificationLog.entries.count(); ++i)
      posted.push_back({Text(notificationLog.entries[i].text), notificationLog.entries[i].kind});
    return posted;
  }
};

// Drink -------------------------------------------------------------------------------------------

TEST_F(People, DrinkSchedulesPassingOutOrVomitingByLevelAndTraits) {
  struct Case {
    Flt level;
    Bool worker;
    std::set<std::string> traits;
    Flt passOut, vomit;  // chances of each outcome
  };
  const Case cases[] = {
      {3, false, {}, 0.06f, 0.94f * 0.12f},
      {2, false, {}, 0, 0.03f},
      {2, true, {}, 0, 0.03f},
      {2, true, {"drunkard"}, 0, 0.015f},
      {2, true, {"tough"}, 0, 0.015f},
      {2, true, {"sickly"}, 0, 0.06f},
      {2, true, {"drunkard", "sickly"}, 0, 0.03f},
      {2, false, {"sickly"}, 0, 0.03f},  // a guest's traits do not count
      {1.5f, false, {}, 0, 0},
  };
  Random.seed(UID(7, 7, 7, 7));
  Worker worker;
  Character guest;
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << (c.worker ? " worker" : " guest") << " " << c.traits.size());
    delayedActionController.clear();
    Character &who = c.worker ? worker : guest;
    who.traits.clear();
    for (const std::string &key : c.traits) who.traits.New().key = String(key.c_str());
    const Int runs = 40000;
    for (Int i = 0; i < runs; ++i) who.setDrunkenness(c.level);
    EXPECT_EQ(who.drunkLevel, c.level);
    Int pass_out = 0, vomit = 0;
    const Memx<DelayedAction> &scheduled = delayedActionController.entries;
    for (Int i = 0; i < scheduled.count(); ++i) {
      const DelayedAction &s = scheduled[i];
      ASSERT_NE(s.prototype, nullptr);
      pass_out += Text(s.prototype->key) == "passOut";
      vomit += Text(s.prototype->key) == "Vomit";
      EXPECT_EQ(s.character.get(), &who);
      EXPECT_TRUE(s.delay == 3 || s.delay == 4 || s.delay == 5 || s.delay == 6) << s.delay;
      EXPECT_EQ(s.stopFirst, 1);
      EXPECT_FALSE(s.target.valid());
      EXPECT_EQ(Text(s.text), "");
    }
    EXPECT_NEAR(Flt(pass_out) / runs, c.passOut, 0.004f);
    EXPECT_NEAR(Flt(vomit) / runs, c.vomit, 0.004f);
  }
}

// Sicknesses --------------------------------------------------------------------------------------

Sickness Cold(Int effects = 0) {
  Sickness s;
  s.key = u"cold";
  s.text = u"a cold";
  for (Int i = 0; i < effects; ++i) s.activeEffects.New().kind = i;
  return s;
}

TEST_F(People, ASicknessIsAddedOnceWithOneNotificationAndPutsAWorkerOnSickWork) {
  Worker worker;
  worker.name_ = u"Bob";
  worker.ai.state.switchTo(String(u"working"), false);
  worker.addStatus(Cold());
  worker.addStatus(Cold());
  ASSERT_EQ(worker.sicknesses.count(), 1);
  EXPECT_EQ(worker.sicknesses[0].owner, &worker);  // started on its new owner
  ASSERT_EQ(Notes().size(), 1u);
  EXPECT_EQ(Notes()[0], (std::pair<std::string, Int>{"Bob is affected by a cold", 15}));
  EXPECT_EQ(voices(), (std::vector<std::pair<std::string, Int>>{{"VedadeL10", -1}}));
  EXPECT_EQ(Text(worker.defaultState), "workingSick");
  EXPECT_EQ(Text(worker.ai.state.currentKey), "workingSick");

  // A guest only falls sick; without the voice setting no line plays.
  userSettings.voiceNotifications = false;
  Character guest;
  guest.ai.state.switchTo(String(u"waiting"), false);
  guest.addStatus(Cold());
  EXPECT_EQ(guest.sicknesses.count(), 1);
  EXPECT_EQ(Text(guest.ai.state.currentKey), "waiting");
  Worker quiet;
  quiet.addStatus(Cold());
  EXPECT_EQ(voices().size(), 1u);

  // Positive statuses go in their own list, once; a plain status is no kind of either.
  PositiveStatus song;
  song.key = u"song";
  guest.addStatus(song);
  guest.addStatus(song);
  guest.addStatus(CharacterStatus());
  EXPECT_EQ(guest.positiveStatuses.count(), 1);
  EXPECT_EQ(guest.sicknesses.count(), 1);
}

TEST_F(People, CuringTheLastSicknessSendsOnlyAWorkerBackToWork) {
  // Symptoms of loyalty kind: each one undone gives its 1 back.
  Worker worker;
  const Flt loyal = worker.loyalty;
  Sickness flu = Cold(3);
  flu.key = u"flu";
  worker.addStatus(flu);
  worker.addStatus(Cold(2));
  for (Int i = 0; i < worker.sicknesses.count(); ++i)
    for (StatusEffect &e : worker.sicknesses[i].activeEffects) e.kind = 3, e.value = 1;
  worker.loyalty = loyal - 5;
  worker.cureSickness(0);
  EXPECT_FLOAT_EQ(worker.loyalty, loyal - 2);  // every symptom undone first
  EXPECT_EQ(worker.sicknesses.count(), 1);
  EXPECT_EQ(Text(worker.ai.state.currentKey), "workingSick");
  worker.cureSickness(5);  // no such place
  EXPECT_EQ(worker.sicknesses.count(), 1);
  worker.cureSickness(0);
  EXPECT_FLOAT_EQ(worker.loyalty, loyal);
  EXPECT_EQ(Text(worker.defaultState), "working");
  EXPECT_EQ(Text(worker.ai.state.currentKey), "working");

  // A cured guest keeps its default and current state.
  Character guest;
  guest.setDefaultState(String(u"wonderGuest"));
  guest.ai.state.switchTo(String(u"waiting"), false);
  guest.addStatus(Cold(1));
  guest.cureSickness(0);
  EXPECT_EQ(guest.sicknesses.count(), 0);
  EXPECT_EQ(Text(guest.defaultState), "wonderGuest");
  EXPECT_EQ(Text(guest.ai.state.currentKey), "waiting");
}

TEST_F(People, TheLogKeepsTheNewestTwoHundredLines) {
  Character chr;
  for (Int i = 0; i <= 200; ++i) chr.log(String(u"line ") + String(i));
  ASSERT_EQ(chr.log.count(), 200);
  EXPECT_EQ(Text(chr.log[0]), "line 1");
  EXPECT_EQ(Text(chr.log.last()), "line 200");
  chr.setDefaultState(String(u"rent"));
  EXPECT_EQ(Text(chr.log.last()), "Default State Changed: rent");
  EXPECT_EQ(Text(chr.log[0]), "line 2");
}

// Carrying --------------------------------------------------------------------------------------------

TEST_F(People, ACarriedToolDoesNotSlowTheCharacter) {
  struct Case {
    Int kind;
    Flt speed;
  };
  for (const Case &c : {Case{ITEM_TOOL, 1.4f}, Case{ITEM_DISH, 0.84f}, Case{ITEM_RESOURCE, 0.84f}}) {
    SCOPED_TRACE(c.kind);
    Character chr;
    Item &item = chr.inventory.New();
    item.kind = c.kind;
    chr.carried.set(&item);
    EXPECT_NEAR(chr.moveSpeed(), c.speed, 1e-5f);
  }
  // A reference whose item has gone carries nothing.
  Character chr;
  Item &item = chr.inventory.New();
  item.kind = ITEM_DISH;
  chr.carried.set(&item);
  item.id.makeNew();
  EXPECT_FALSE(chr.isCarrying());
}

TEST_F(People, ADroppedDishGoesOnTheNearestBuffetOrIsLost) {
  static GameObject *buffet;
  buffet = nullptr;
  preparedDishes.clear();
  auto listed = [] { return preparedDishes.entries.count(); };
  auto carrying = [this](Character &chr) -> Item & {
    Item &dish = chr.inventory.New();
    dish.kind = ITEM_DISH;
    dish.key = u"stew";
    dish.model.set(&mesh);
    chr.carried.set(&dish);
    return dish;
  };

  // No buffet anywhere: the dish is lost.
  Character lost;
  Item &gone = carrying(lost);
  lost.dropCarried();
  EXPECT_FALSE(lost.carried.valid());
  EXPECT_FALSE(gone.model.is());
  EXPECT_EQ(listed(), 0);
  // Ground, but no buffet on it: lost as well.
  Ko::Test::PathFloorWorld paths({{-2, -2, 2, 2}});
  ASSERT_TRUE(paths.built());
  Character none;
  carrying(none);
  none.dropCarried();
  EXPECT_EQ(listed(), 0);

  // With one it goes on the buffet's output, which takes a knock and goes off.
  buffet = &GameObjects.New();
  buffet->setId(UID(3, 3, 3, 3));
  buffet->switchedOn = 1;
  buffet->groups.add(String(u"Buffet"));
  ObjectGroups::add(*buffet);
  Character waiter;
  carrying(waiter);
  waiter.dropCarried();
  EXPECT_LT(buffet->condition, 100);
  EXPECT_GE(buffet->condition, 99);
  EXPECT_EQ(buffet->switchedOn, 0);
  const Storage *output = buffet->storages.find(STORAGE_OUTPUT);
  ASSERT_NE(output, nullptr);
  ASSERT_EQ(output->items.count(), 1);
  EXPECT_EQ(Text(output->items[0].key), "stew");
  EXPECT_EQ(output->items[0].holder.get(), buffet);
  // The dish on the buffet is listed as prepared, with the buffet as its holder.
  ASSERT_EQ(listed(), 1);
  EXPECT_EQ(preparedDishes.entries[0].holder.get(), buffet);
  EXPECT_EQ(preparedDishes.entries[0].itemId, output->items[0].id);
  preparedDishes.clear();
  buffet->storages.clear();
  ObjectGroups::removeObject(*buffet);
}

// The inventory's stack of the key taken in hand, holding the resource.
Item &CarryStack(Character &chr, const Char *key, const Char *resource, Int amount, Mesh &mesh) {
  Item &carried = chr.inventory.New();
  carried.kind = ITEM_RESOURCE;
  carried.key = key;
  carried.value = amount;
  carried.contents.New().key = resource;
  carried.model.set(&mesh);
  chr.carried.set(&carried);
  return carried;
}

// The resources packs spawned since the objects were emptied: the resource, amount, quality and
// where each lies.
struct Spawned {
  std::string key;
  Int amount, quality;
  Vec at;
};
std::vector<Spawned> SpawnedPacks() {
  std::vector<Spawned> packs;
  for (Int i = 0; i < GameObjects.count(); ++i) {
    const GameObject &o = GameObjects[i];  // its point, as placed
    if (!o.inGroup(String(u"resources"))) continue;
    const Storage *part = o.storages.find(STORAGE_OUTPUT);
    if (!part || !part->items.count() || !part->items[0].contents.count()) continue;
    const Item &item = part->items[0];
    packs.push_back({Text(item.contents[0].key), item.value, item.contents[0].quality, o.pos()});
  }
  return packs;
}

// The catalogue's entry of the resource, enough for a pack of it to be spawned.
void KnownResource(const Char *key) {
  BaseResources &r = *scenario.resources.getOrCreate(String(key));
  r.key = key;
  r.setup(1, 10, CacheRef<Image>(), UID());
}

TEST_F(People, OtherItemsDropAsAResourcesPackInFront) {
  KnownResource(u"wood");
  struct Case {
    Int inInventory;  // the inventory's stack of the key; 0: the carried item is the stack
    Int left;         // what stays of it; -1: it goes
  };
  for (const Case &c : {Case{0, -1}, Case{10, 3}, Case{7, -1}}) {
    SCOPED_TRACE(c.inInventory);
    GameObjects.clear();
    Character &chr = make<Character>(Matrix(Vec(2, 0, 0)));
    Item *stack = nullptr;
    if (c.inInventory) {
      stack = &chr.inventory.New();
      stack->key = u"logs";
      stack->value = c.inInventory;
    }
    CarryStack(chr, u"logs", u"wood", 7, mesh);
    chr.dropCarried();
    const std::vector<Spawned> packs = SpawnedPacks();
    ASSERT_EQ(packs.size(), 1u);
    EXPECT_EQ(packs[0].key, "wood");
    EXPECT_EQ(packs[0].amount, 7);
    EXPECT_EQ(packs[0].quality, 2);
    EXPECT_LT(Dist(packs[0].at, Vec(2, 0, 0.5f)), 1e-4f);
    // The first stack of the key loses the amount.
    if (c.left < 0) EXPECT_EQ(chr.inventory.count(), c.inInventory ? 1 : 0);
    else EXPECT_EQ(chr.inventory[0].value, c.left);
  }
  scenario.resources.clear();
}

// A door one metre wide in the wall z = 1, its middle at x = 0.5. A pack that would land in
// the doorway goes down a metre back from it on the carrier's side; elsewhere it lands in front.
TEST_F(People, APackDroppedInADoorwayLandsClearOfItOnTheCarriersSide) {
  KnownResource(u"mugs");
  Door &door = *Doors.getOrCreate(1);
  door.closedMatrix = Matrix(Vec(1, 0, 1));
  door.hinge = Vec(1, 0, 1);
  door.width = 1;
  struct Case {
    Vec carrier;  // facing +z, the pack half a metre ahead
    Vec landed;
  };
  for (const Case &c : {Case{Vec(0.5f, 0, 0.3f), Vec(0.5f, 0, 0)}, Case{Vec(0.3f, 0, 1.2f), Vec(0.3f, 0, 2)},
                        Case{Vec(0.5f, 0, 2.0f), Vec(0.5f, 0, 2.5f)}, Case{Vec(4, 0, 0.3f), Vec(4, 0, 0.8f)}}) {
    SCOPED_TRACE(testing::Message() << c.carrier.x << " " << c.carrier.z);
    GameObjects.clear();
    Character &chr = make<Character>(Matrix(c.carrier));
    CarryStack(chr, u"mugs", u"mugs", 10, mesh);
    chr.dropCarried();
    const std::vector<Spawned> spots = SpawnedPacks();
    ASSERT_EQ(spots.size(), 1u);
    EXPECT_LT(Dist(spots[0].at, c.landed), 1e-4f);
  }
  Doors.clear();
  scenario.resources.clear();
}

TEST_F(People, AStackTakenInHandIsCarriedWithTheMeshItsKindCallsFor) {
  // The tray prop's placeholder object is empty: it is given a mesh to carry drinks with.
  CacheRef<Object> tray(AssetIds::Object::prop_tray);
  tray->mesh.set(&mesh);
  Character &chr = make<Character>(Matrix(Vec(2, 0, 0)));
  Memx<Item> shelf;
  Item &logs = shelf.New();
  logs.kind = ITEM_RESOURCE;
  logs.key = u"wood";
  logs.value = 8;
  logs.contents.New().model.set(&mesh);
  Item &ale = shelf.New();
  ale.kind = ITEM_DRINK;
  ale.value = 5;
  // Fewer than five are not carried.
  chr.takeItem(logs, shelf, 3, false, true);
  EXPECT_FALSE(chr.carried.get());
  chr.takeItem(logs, shelf, -1, false, true);
  ASSERT_TRUE(chr.carried.get());
  EXPECT_EQ(chr.carried.get()->value, 5);
  EXPECT_EQ(chr.carried.get()->model.get(), static_cast<void *>(&mesh));
  chr.carried.clear();
  chr.takeItem(shelf[0], shelf, 5, false, true);
  ASSERT_TRUE(chr.carried.get());
  EXPECT_EQ(chr.carried.get()->kind, ITEM_DRINK);
  EXPECT_EQ(chr.carried.get()->model.get(), static_cast<void *>(&mesh));
  chr.carried.clear();
  chr.inventory.clear();
  tray->mesh.clear();
}

TEST_F(People, AFleeingWorkerOrRoomGuestHidesAndOtherGuestsRun) {
  struct Case {
    const char *who;  // "worker", "guest" or "character"
    Int rentedRoom;
    Byte tenancyLocked;
    const char *action;
  };
  for (const Case &c : {Case{"worker", -1, 0, "guestFleeHide"}, Case{"guest", -1, 0, "guestFlee"},
                        Case{"guest", 3, 0, "guestFleeHide"}, Case{"guest", -1, 1, "guestFleeHide"},
                        Case{"character", 3, 1, "guestFlee"}}) {
    SCOPED_TRACE(testing::Message() << c.who << " " << c.rentedRoom << " " << Int(c.tenancyLocked));
    Character *made = nullptr;
    if (std::string(c.who) == "worker") made = &make<Worker>();
    else if (std::string(c.who) == "guest") {
      Guest &guest = make<Guest>();
      guest.rentedRoom = c.rentedRoom;
      guest.tenancyLocked = c.tenancyLocked;
      made = &guest;
    } else made = &make<Character>();
    Character &chr = *made;
    chr.path.add(Vec(1, 0, 1));
    chr.flee();
    EXPECT_EQ(chr.path.count(), 0);
    ASSERT_EQ(chr.ai.actions.count(), 1);
    EXPECT_EQ(Text(chr.ai.actions.last().key), c.action);
    EXPECT_EQ(chr.ai.actions.last().owner.get(), &chr);
  }
}

TEST_F(People, AStainTripsOnlyAWalkingCharacterThatDoesNotDefend) {
  // A worker fights with its own module; a plain character has none.
  Worker &chr = make<Worker>();
  Character stain;  // anything selectable will do
  Random.seed(UID(1, 1, 1, 1));
  Int slips = 0;
  for (Int i = 0; i < 300; ++i) {
    chr.moveState = MOVE_FOLLOWING;
    chr.onSteppedOnStain(stain);
    if (chr.moveState == MOVE_IDLE) ++slips;
  }
  EXPECT_NEAR(slips, 100, 30);
  ASSERT_EQ(chr.ai.actions.count(), slips);
  EXPECT_EQ(Text(chr.ai.actions.last().key), "steppedOnStain");
  EXPECT_EQ(chr.ai.actions.last().target.get(), &stain);
  // Standing, defending or without a fighting module nothing happens.
  chr.ai.actions.clear();
  chr.stopMove();
  for (Int i = 0; i < 30; ++i) chr.onSteppedOnStain(stain);
  chr.moveState = MOVE_FOLLOWING;
  FightingModule opponent;
  opponent.id = UID().makeNew();
  chr.fightingData.opponent.set(&opponent);
  chr.fightingData.current = &chr.fightingData.defending;
  ASSERT_EQ(chr.fightingModule(), &chr.fightingData);
  for (Int i = 0; i < 30; ++i) chr.onSteppedOnStain(stain);
  EXPECT_EQ(chr.ai.actions.count(), 0);
  Character &plain = make<Character>();
  ASSERT_EQ(plain.fightingModule(), nullptr);
  for (Int i = 0; i < 30; ++i) {
    plain.moveState = MOVE_FOLLOWING;
    plain.onSteppedOnStain(stain);
  }
  EXPECT_EQ(plain.ai.actions.count(), 0);
  chr.fightingData.current = &chr.fightingData.none;
  chr.fightingData.opponent.clear();
}

// Seats, moods, rooms, hooks ------------------------------------------------------------------------

TEST_F(People, ASeatIsTakenAndLeftWithTheCollisionGroup) {
  Character &chr = make<Character>();
  GameObject &bench = GameObjects.New();
  bench.groups.add(String(u"Benches"));
  SlotSeat &seat = bench.seats.New();
  seat.owner = &bench;
  seat.user.set(&chr);
  chr.attachToSlot(seat);
  EXPECT_EQ(seat.taken, 1);
  EXPECT_EQ(chr.controller.actor.group(), 10);
  EXPECT_TRUE(chr.occupiesSlotOf(String()));
  EXPECT_TRUE(chr.occupiesSlotOf(String(u"benches")));
  EXPECT_FALSE(chr.occupiesSlotOf(String(u"Beds")));
  chr.busy = chr.following = 1;
  chr.releaseTargets(true);
  EXPECT_EQ(seat.taken, 0);
  EXPECT_FALSE(seat.user.valid());
  EXPECT_EQ(chr.slot, nullptr);
  EXPECT_EQ(chr.busy + chr.following, 0);
  EXPECT_EQ(chr.controller.actor.group(), 1);
  EXPECT_FALSE(chr.occupiesSlotOf(String()));
  // After a load the seat is taken again only when it has an owner, its flag untouched.
  chr.relinkSlot(seat);
  EXPECT_EQ(chr.slot, &seat);
  EXPECT_EQ(seat.taken, 0);
  SlotSeat loose;
  chr.slot = nullptr;
  chr.relinkSlot(loose);
  EXPECT_EQ(chr.slot, nullptr);
}

TEST_F(People, MoodsAreRemovedChangedOrAdded) {
  Character chr;
  EXPECT_EQ(chr.setMood(String(u"Fun"), 5, 6), 1);
  EXPECT_EQ(chr.setMood(String(u"Fun"), 3, 0), 0);
  ASSERT_NE(chr.findMood(String(u"Fun")), nullptr);
  EXPECT_EQ(chr.findMood(String(u"Fun"))->value, 3);
  EXPECT_EQ(chr.findMood(String(u"Fun"))->timeLeft, 6);  // a duration of 0 keeps the old one
  EXPECT_EQ(chr.setMood(String(u"Fun"), 2, 9), 0);
  EXPECT_EQ(chr.findMood(String(u"Fun"))->timeLeft, 9);
  EXPECT_EQ(chr.setMood(String(u"Fun"), 0, 0), -1);
  EXPECT_EQ(chr.findMood(String(u"Fun")), nullptr);
  EXPECT_EQ(chr.moods.count(), 0);
}

TEST_F(People, EnteringARoomDirtiesItAndAGuestCountsIt) {
  Guest guest;
  guest.room = 4;
  guest.onRoomChanged(-1);  // no such room
  for (Int id : {4, 5}) {
    Room &r = *Rooms.getOrCreate(id);
    r.id = id;
    r.dirt = id == 4 ? 99.8f : 10;
  }
  guest.onRoomChanged(-1);
  Worker worker;
  worker.room = 5;
  worker.onRoomChanged(4);
  EXPECT_FLOAT_EQ(Rooms.find(4)->dirt, 100);  // kept within 0..100
  EXPECT_FLOAT_EQ(Rooms.find(5)->dirt, 10.5f);
  // Only the guest's entry into a room that exists is counted for its visit.
  EXPECT_EQ(guest.roomVisits.count(), 1);
  ASSERT_NE(guest.roomVisits.find(4), nullptr);
  EXPECT_EQ(*guest.roomVisits.find(4), 1);
  Rooms.clear();
}

TEST_F(People, ACharacterSwitchesStatesLeavesPlacesAndTellsWhetherItIsStuck) {
  Character &chr = make<Character>();
  chr.ai.state.switchTo(String(u"stuckForever"), false);
  EXPECT_EQ(Text(chr.ai.state.currentKey), "stuckForever");
  chr.controller.actor.group(10);
  chr.releaseTargets(true);
  EXPECT_EQ(chr.controller.actor.group(), 1);
  EXPECT_FALSE(chr.isCarryingPerson());
  Character carried;
  chr.carriedPerson.set(&carried);
  EXPECT_TRUE(chr.isCarryingPerson());
  Action *pushed = &chr.ai.pushAction();
  EXPECT_EQ(pushed, &chr.ai.actions.last());

  // Stuck for good: paths were found and every one ends short of its entrance. The ground runs
  // to x = 8, an island lies under x = 10 and none near x = 90.
  Ko::Test::PathFloorWorld paths({{-1, -1, 8.16f, 1}, {9.5f, -1, 11, 1}});
  ASSERT_TRUE(paths.built());
  struct Case {
    std::vector<Vec> portals;
    Bool stuck;
  };
  const Case cases[] = {
      {{}, false},                                   // no entrance open
      {{Vec(3, 0, 0)}, false},                       // reached
      {{Vec(10, 0, 0)}, true},                       // the walk ends 2 short
      {{Vec(10, 0, 0), Vec(3, 0, 0)}, false},        // one way out is enough, in either order
      {{Vec(3, 0, 0), Vec(10, 0, 0)}, false},
      {{Vec(10, 0, 0), Vec(10.5f, 0, 0.5f)}, true},   // every way ends short
      {{Vec(10, 0, 0), Vec(90, 0, 0)}, true},        // one without a path is left out
      {{Vec(90, 0, 0), Vec(3, 0, 0)}, false},
      {{Vec(90, 0, 0)}, false},                      // no path found at all
  };
  for (const Case &c : cases) {
    tavernState.openPortals.clear();
    Portals.clear();
    for (const Vec &at : c.portals) {
      Portal &portal = Portals.New();
      portal.position = at;
      portal.open = 1;
    }
    for (Int i = 0; i < Portals.count(); ++i) tavernState.openPortals.add(&Portals[i]);
    EXPECT_EQ(chr.portalsUnreachable(), c.stuck) << c.portals.size();
    // The actions' stuck check switches only a character that is cut off.
    chr.ai.state.switchTo(String(u"wonder"), false);
    stuckForeverIfCutOff(chr);
    EXPECT_EQ(Text(chr.ai.state.currentKey), c.stuck ? "stuckForever" : "wonder") << c.portals.size();
  }
  tavernState.openPortals.clear();
  Portals.clear();
}
}  // namespace
}  // namespace ChrTest
