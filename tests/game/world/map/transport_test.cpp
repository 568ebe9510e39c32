// Transports: random caravans, cargo delivered on the spiral, worker trips, the ways to and from
// a quest, the hover text, and the stored record.
#include "game/world/map/transport.h"

#include <gtest/gtest.h>

#include <functional>

#include "../quests/quest_test_support.h"
#include "engine/physics/physics.h"
#include "game/content/scenario.h"
#include "game/characters/animal.h"
#include "game/characters/portal.h"
#include "game/tavern/base_resources.h"
#include "game/tavern/room.h"
#include "game/tavern/storage.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "support/file_bytes.h"

namespace {
using namespace QuestTest;
using Ko::File;
using Ko::Flt;
using Ko::Int;
using Ko::String;
using Ko::Vec;
using Ko::Vec2;

using Transports = Quests;

// Sets the type and key and leaves the other fields at their defaults, so the expectations below
// rest on what the transport does with those two.
Merchandise Goods(Ko::Int type, const Ko::Char *key) {
  Merchandise m;
  m.type = type;
  m.key = key;
  return m;
}

TEST_F(Transports, RandomCaravansNeedThreePlaces) {
  LocalMap &map = scenario.localMap;
  AddPlace(map, u"a", Vec2(0, 0));
  AddPlace(map, u"b", Vec2(1, 0));
  map.relink();
  // With the timer at zero and 100 calls of 0.1 hours, 10 game hours pass with nothing spawned, so
  // it is the missing third place that holds the caravans back and not the wait.
  map.caravanTimer = 0;
  for (int i = 0; i < 100; ++i) {
    gameClock.frameHours = 0.1f;
    spawnRandomCaravans();
  }
  EXPECT_EQ(transports.count(), 0);
  AddPlace(map, u"c", Vec2(0, 1));
  map.relink();
  // The frame length is still 0.1 hours from the loop above, so these twenty calls cover 2 game
  // hours.
  for (int i = 0; i < 20 && !transports.count(); ++i) spawnRandomCaravans();
  ASSERT_EQ(transports.count(), 1);
  EXPECT_EQ(transports[0].kind, Transport::RANDOM);
  EXPECT_FLOAT_EQ(transports[0].speed, 0.15f);
  // The next one within 2 game hours.
  for (int i = 0; i < 20 && transports.count() == 1; ++i) spawnRandomCaravans();
  EXPECT_EQ(transports.count(), 2);
}

TEST_F(Transports, CargoLandsOnDistinctFreeSpiralSpots) {
  joinHomeAndCave(1);
  static std::vector<Vec> packs;
  packs.clear();
  // Around the tavern's delivery point, the spiral's first spot (0, -1) is taken by a stool and its
  // second (0, 0) lies in a room: the room's cell (10, 0, 20) holds x in [9, 11) and z in [19, 21),
  // so it holds the delivery point but neither the stool's spot nor the third and fourth spots.
  const Vec delivery = tavernState.stagePosition;
  tavernState.stagePosition = Vec(10.75f, 0, 19.25f);
  // The stool's actor needs a physics world, so this comes before any object is made.
  Ko::Physics.create(u"Bin", 1, false);
  GameObject &stool = GameObjects.New();
  stool.actor.create(Ko::Ball(0.1f, Vec(10.75f, 0.25f, 18.75f)), 1, nullptr, true).obj(&stool);
  // The room and its floor tile exist so that the spiral has a spot to refuse for lying indoors,
  // apart from the one the stool blocks.
  Rooms.getOrCreate(1)->id = 1;
  FloorTiles(CellKey(10, 0, 20))->room = 1;
  for (const Ko::Char *key : {u"wood", u"hops"}) {
    BaseResources &r = *scenario.resources.getOrCreate(String(key));
    r.key = key;
    // The 10 given here comes back below as the value of the item in the delivered pack.
    r.setup(1, 10, Ko::CacheRef<Ko::Image>(), Ko::UID());
  }
  for (const Ko::Char *key : {u"stew", u"pie"}) scenario.recipes.getOrCreate(String(key))->key = key;
  tavernState.knownRecipes.known.clear();
  // Packs and a recipe are mixed on purpose: a pack becomes an object on the ground, while a
  // recipe goes straight to the known recipes and takes no spot.
  Ko::Memc<Merchandise> order;
  order.add(Goods(Merchandise::PACK, u"wood"));
  order.add(Goods(Merchandise::RECIPE, u"stew"));
  order.add(Goods(Merchandise::PACK, u"hops"));
  Transport &t = transports.New();
  gameClock.frameHours = 0;
  t.startCargo(order, place(u"cave1"), place(u"home"), true);
  EXPECT_FLOAT_EQ(t.speed, 0.2f);
  EXPECT_EQ(Text(t.cargo[0].key), "hops");  // taken from the last
  // The bound turns a caravan that never arrives into a failed check instead of an endless loop.
  // The transport leaves the list on arrival, so t is not read after this point.
  for (int i = 0; i < 1000 && transports.count(); ++i) tick(0.5f);
  EXPECT_EQ(transports.count(), 0);
  for (Ko::Int i = 0; i < GameObjects.count(); ++i) {
    const GameObject &o = GameObjects[i];  // its point, as placed
    // The stool is in the same list but not in the resources group, so it is passed over here.
    if (!o.inGroup(String(u"resources"))) continue;
    const Storage *part = o.storages.find(STORAGE_OUTPUT);
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->items.count(), 1);
    EXPECT_EQ(part->items[0].value, 10);
    ASSERT_EQ(part->items[0].contents.count(), 1);
    EXPECT_EQ(part->items[0].contents[0].quality, 2);
    packs.push_back(o.pos());
  }
  ASSERT_EQ(packs.size(), 2u);
  // Spiral steps are half a unit. The third spot is one step in x from the delivery point, 10.75 +
  // 0.5 = 11.25, which is already outside the room's x range of [9, 11). The fourth adds a step in
  // z, 19.25 + 0.5 = 19.75.
  EXPECT_LT(Dist(packs[0], Vec(11.25f, 0, 19.25f)), 1e-4f);
  EXPECT_LT(Dist(packs[1], Vec(11.25f, 0, 19.75f)), 1e-4f);
  ASSERT_EQ(tavernState.knownRecipes.known.count(), 1);
  EXPECT_EQ(Text(tavernState.knownRecipes.known[0]), "stew");
  // The cargo's note and the learnt recipe's.
  EXPECT_EQ(notificationLog.entries.count(), 2);

  // Recipes alone bring no cargo note, only the learnt recipe's.
  Ko::Memc<Merchandise> recipes;
  recipes.add(Goods(Merchandise::RECIPE, u"pie"));
  // Start and destination are the same place, so ten ticks are plenty and the cargo is handed over
  // almost at once.
  transports.New().startCargo(recipes, place(u"home"), place(u"home"), false);
  for (int i = 0; i < 10 && transports.count(); ++i) tick(0.5f);
  EXPECT_EQ(transports.count(), 0);
  EXPECT_TRUE(tavernState.knownRecipes.contains(String(u"pie")));
  EXPECT_EQ(notificationLog.entries.count(), 3);
  // The lists and the physics world are global and would leak into later tests. Objects are
  // cleared before the physics world that holds their actors is deleted.
  tavernState.knownRecipes.known.clear();
  scenario.recipes.clear();
  GameObjects.clear();
  scenario.resources.clear();
  Rooms.clear();
  FloorTiles.clear();
  Ko::Physics.del();
  tavernState.stagePosition = delivery;
}

TEST_F(Transports, AChickenLandsAtTheDeliveryPointAndMovesIntoACoop) {
  joinHomeAndCave(1);
  const Vec delivery = tavernState.stagePosition;
  tavernState.stagePosition = Vec(3, 0, -4);
  Ko::Physics.create(u"Bin", 1, false);
  // The chicken stands as the rat's stand-in body.
  Ko::CacheRef<Ko::Object> asset(AssetIds::Object::animal_chicken);
  asset->mesh.set(AssetIds::Mesh::animal_ratBody, nullptr);
  GameObject &coop = GameObjects.New();
  // The id lets the chicken's home link name the coop, and the group registration lets the coop be
  // found without walking through the objects.
  coop.setId(Ko::UID().makeNew());
  coop.groups.add(String(u"chickencoops"));
  ObjectGroups::add(coop);
  Ko::Memc<Merchandise> order;
  order.add(Goods(Merchandise::CHICKEN, u""));
  transports.New().startCargo(order, place(u"cave1"), place(u"home"), false);
  for (int i = 0; i < 1000 && transports.count(); ++i) tick(0.5f);
  EXPECT_EQ(transports.count(), 0);
  ASSERT_EQ(Animals.count(), 1);
  Animal &chicken = Animals[0];
  EXPECT_EQ(chicken.kind, &ChickenKind);
  // An animal is put on the delivery point itself, unlike packs, which look for a free spot on the
  // spiral around it.
  EXPECT_LT(Dist(chicken.pos(), Vec(3, 0, -4)), 1e-4f);
  // Moving in is part of the delivery: the new animal is linked to the coop that was registered
  // before the caravan set out.
  EXPECT_EQ(chicken.homeObject(), &coop);
  EXPECT_EQ(notificationLog.entries.count(), 1);
  Animals.clear();
  ObjectGroups::clear();
  GameObjects.clear();
  Ko::Physics.del();
  tavernState.stagePosition = delivery;
}

TEST_F(Transports, AWorkerTripRunsItsScriptOnceAndComesBack) {
  joinHomeAndCave(1);
  countingScript(u"visit", "visits");
  Guest worker;
  worker.setId(Ko::UID().makeNew());
  // The worker is hidden as soon as the trip starts and stays off the tavern floor until the
  // transport brings him back, which is why hidden is checked on both sides of the loop.
  ASSERT_TRUE(sendWorkerToMap(worker, place(u"cave1"), u"visit"));
  EXPECT_TRUE(worker.hidden);
  EXPECT_FLOAT_EQ(transports[0].speed, 0.16f);
  int ticks = 0;
  for (; ticks < 1000 && transports.count(); ++ticks) tick(0.5f);
  EXPECT_EQ(transports.count(), 0);
  EXPECT_EQ(Global("visits"), 1);
  EXPECT_FALSE(worker.hidden);
  // Out and back along the road: about two lengths of it.
  EXPECT_GT(ticks * 0.5f * 0.16f, 1.9f);
}

TEST_F(Transports, NoSpeedMakesAStepCircleItsTarget) {
  joinHomeAndCave(3);
  Ko::Memc<Merchandise> order;
  order.add(Goods(Merchandise::RECIPE, u"pie"));
  Transport &t = transports.New();
  t.startCargo(order, place(u"cave1"), place(u"home"), false);
  // Set after startCargo, which gives the transport a speed of its own. One tick now covers 50
  // units on a road of 3, so a step that was not stopped at its target would jump past it and back
  // again.
  t.speed = 50;
  int ticks = 0;
  for (; ticks < 100 && transports.count(); ++ticks) tick(1);
  EXPECT_EQ(transports.count(), 0);
  // The upper bound of 100 only ends the loop; arriving in under 20 ticks shows that the caravan
  // did not swing around a waypoint.
  EXPECT_LT(ticks, 20);
}

TEST_F(Transports, ALoadedCaravanWalksOnFromWhereItWas) {
  joinHomeAndCave(2);
  Ko::Memc<Merchandise> order;
  order.add(Goods(Merchandise::RECIPE, u"pie"));
  Transport &t = transports.New();
  t.startCargo(order, place(u"cave1"), place(u"home"), false);
  for (int i = 0; i < 5; ++i) tick(1);
  // A copy, because clearing the list below ends the transport that t refers to.
  const Vec2 at = t.position;
  ContentTest::Stream s;
  saveTransports(s.f);
  transports.clear();
  ASSERT_TRUE(loadTransports(s.rewind()));
  ASSERT_EQ(transports.count(), 1);
  Transport &back = transports[0];
  EXPECT_FALSE(back.alwaysVisible);
  EXPECT_EQ(back.cargo.count(), 1);
  // Loading restores ids and plain values; the links to places and the way ahead are bound in this
  // second pass, which has to run before the first tick.
  relinkTransports();
  tick(0.1f);
  EXPECT_EQ(transports.count(), 1);
  // A tenth of an hour moves the caravan only slightly, while one sent off again from the cave
  // would be out by the five hours it had already walked.
  EXPECT_LT(Dist(back.position, at), 0.05f);
  for (int i = 0; i < 100 && transports.count(); ++i) tick(1);
  EXPECT_EQ(transports.count(), 0);
}

TEST_F(Transports, RelinkingBindsByIdAndLeavesUnknownOnesUnbound) {
  joinHomeAndCave(1);
  Workers.clear();
  Worker &worker = Workers.New();
  worker.setId(Ko::UID().makeNew());
  // Built by hand with stored ids alone, as a transport stands after loading, so whatever is bound
  // afterwards comes from relink.
  Transport trip;
  trip.kind = Transport::WORKER_TRIP;
  trip.worker.setId(worker.id());
  trip.destination.setId(place(u"cave1").id());
  trip.traveller.setId(hero.id());
  trip.relink();
  // The link holds a Character, so the worker's address is converted to that base before the two
  // are compared.
  EXPECT_EQ(trip.worker.get(), static_cast<Character *>(&worker));
  EXPECT_EQ(trip.destination.get(), &place(u"cave1"));
  EXPECT_EQ(trip.traveller.get(), &hero);
  // Binding the destination also works out the route, which a loaded transport needs to walk on.
  EXPECT_GT(trip.route.count(), 0);
  // Ids that match nothing give null links and no failure, so code that uses a link after
  // relinking must expect null.
  Transport lost;
  lost.destination.setId(Ko::UID().makeNew());
  lost.worker.setId(Ko::UID().makeNew());
  lost.relink();
  EXPECT_EQ(lost.destination.get(), nullptr);
  EXPECT_EQ(lost.worker.get(), nullptr);
  Workers.clear();
}

TEST_F(Transports, AQuestTravellerWhoseQuestIsGoneReturnsThroughAnEntrance) {
  joinHomeAndCave(1);
  Portal &entrance = Portals.New();
  entrance.position = Vec(4, 0, 5);
  entrance.open = 1;
  // An entrance counts for returning guests through the tavern's list of open portals, so being in
  // Portals alone is not enough for this setup.
  tavernState.openPortals.add(&entrance);
  QuestAdventurer &q = tavernState.adventurerQuests.New();
  QuestAdventurer::generate(q, 1, u"cave1", String());
  q.assign(&hero);
  // Guards the last check of this test: the reservation must exist here for its release to mean
  // anything.
  ASSERT_TRUE(heroResident.reservedId1.valid());
  // startQuestTrip hides the adventurer itself; this test starts the transport directly and so
  // hides him by hand.
  hero.hidden = 1;
  transports.New().startQuestTraveller(&hero, place(u"home"), q);
  // The quest goes while he is on his way, which leaves q dangling and the transport with an id
  // that no longer finds a quest. On arrival he must still be shown, placed at the entrance and
  // freed from his reservation.
  tavernState.adventurerQuests.clear();
  for (int i = 0; i < 100 && transports.count(); ++i) tick(0.5f);
  EXPECT_EQ(transports.count(), 0);
  EXPECT_EQ(hero.pos(), Vec(4, 0, 5));
  EXPECT_FALSE(hero.hidden);
  EXPECT_FALSE(heroResident.reservedId1.valid());
}

TEST_F(Transports, AnAdventurerComingHomeWaitsForHisCharacter) {
  joinHomeAndCave(1);
  Transport &t = transports.New();
  // The traveller is null and the id belongs to nobody, so there is no one to set down at home.
  t.startQuestReturn(nullptr, place(u"cave1"), &place(u"home"), Ko::UID().makeNew());
  // These 50 hours are far more than the 4-hour walk, so the transport has arrived and is being
  // kept, not still walking.
  for (int i = 0; i < 100; ++i) tick(0.5f);
  EXPECT_EQ(transports.count(), 1);
}

TEST_F(Transports, HoveringALoadedCaravanShowsItsArrival) {
  Transport t;
  t.kind = Transport::CARGO;
  t.cargo.add(Goods(Merchandise::PACK, u"wood"));
  t.speed = 0.1f;
  t.position = Vec2(1, 1);
  const struct {
    Flt remaining;
    const char *text;
  } cases[] = {{0.05f, "Arive in less than 1h"}, {0.35f, "Arive in 3h"}, {0.1f, "Arive in 1h"}};
  // Time left is the remaining distance over the speed, with fractions dropped: 0.35 / 0.1 = 3.5
  // gives 3h, 0.05 / 0.1 = 0.5 gives less than 1h, and exactly 1 already counts as 1h.
  for (const auto &c : cases) {
    t.remaining = c.remaining;
    // The caravan is drawn at ((1 + 1) * 10, (1 + 1) * 10) = (20, 20). The pointer is 0.4 away
    // here and still hits; a full unit away, below, it misses.
    EXPECT_EQ(Text(t.hoverText(Vec2(20, 20.4f), Vec2(1, 1), 10)), c.text);
  }
  EXPECT_EQ(Text(t.hoverText(Vec2(20, 21), Vec2(1, 1), 10)), "");  // too far
  t.kind = Transport::RANDOM;
  // The pointer is exactly on the caravan, so the empty text comes from the kind alone.
  EXPECT_EQ(Text(t.hoverText(Vec2(20, 20), Vec2(1, 1), 10)), "");
}

TEST_F(Transports, OlderRecordsReadTheirOwnFields) {
  // Version 1: no quest id and no traveller.
  ContentTest::Stream v1;
  // The record has no field names, so values must be written in the exact order in which version 1
  // is read.
  v1.i32(1).f32(1).f32(2).uid(Ko::UID());
  v1.f32(3).f32(4).f32(5).f32(6).u8(0).f32(7).f32(8).f32(0.1f).f32(9).i32(2).str("job").u8(0);
  const Ko::UID worker = Ko::UID().makeNew();
  v1.f.put(&worker, 16);
  v1.f.put(&worker, 16);
  // An empty cargo list, then one waypoint at (0.5, 0.5), two more zero integers and the closing
  // tag.
  v1.var(0).i32(1).f32(0.5f).f32(0.5f).i32(0).i32(0).str("transport");
  Transport t;
  ASSERT_TRUE(t.load(v1.rewind()));
  EXPECT_EQ(t.kind, 2);
  EXPECT_EQ(t.worker.storedId(), worker);
  EXPECT_FALSE(t.questId.valid());
  // Fields that the old version lacks keep their defaults, here ids that are not valid.
  EXPECT_FALSE(t.traveller.storedId().valid());
  EXPECT_EQ(t.waypoints.count(), 1);
  EXPECT_EQ(Text(t.scriptKey), "job");
  // Version 0: the position alone.
  ContentTest::Stream v0;
  v0.i32(0).f32(3).f32(4).str("transport");
  Transport p;
  ASSERT_TRUE(p.load(v0.rewind()));
  EXPECT_EQ(p.position, Vec2(3, 4));
  EXPECT_EQ(p.kind, 0);
}

TEST_F(Transports, DamagedRecordsFailLogged) {
  joinHomeAndCave(1);
  Ko::Memc<Merchandise> order;
  order.add(Goods(Merchandise::PACK, u"wood"));
  Transport &t = transports.New();
  t.startCargo(order, place(u"cave1"), place(u"home"), false);
  // Gives the quest id a value of its own, so the comparison after the full read could not pass on
  // a default.
  t.questId.makeNew();
  ContentTest::Stream s;
  t.save(s.f);
  const std::vector<Ko::Byte> bytes = Ko::Test::FileBytes(s.f);
  // Each shorter prefix, from no bytes at all to one byte short, must be refused, which covers a
  // cut inside any field as well as between two.
  for (size_t n = 0; n < bytes.size(); ++n) {
    File f(bytes.data(), Int(n));
    Transport r;
    EXPECT_FALSE(r.load(f)) << n;
  }
  File whole(bytes.data(), Int(bytes.size()));
  Transport r;
  ASSERT_TRUE(r.load(whole));
  EXPECT_EQ(r.questId, t.questId);
  EXPECT_EQ(r.landIcons.count(), 4);
  EXPECT_EQ(r.waterIcons.count(), 4);
  EXPECT_EQ(r.icon.get(), t.icon.get());

  // A list of 2^31 transports, and a waypoint count of 2^31 - 1.
  ContentTest::Stream list;
  list.var(0x80000000u);
  EXPECT_FALSE(loadTransports(list.rewind()));
  ContentTest::Stream points;
  points.i32(1).f32(0).f32(0).uid(Ko::UID()).f32(0).f32(0).f32(0).f32(0).u8(0).f32(0).f32(0).f32(0).f32(0).i32(1).str("").u8(0);
  points.f.put(&t.questId, 16);
  points.f.put(&t.questId, 16);
  points.var(0).i32(0x7FFFFFFF);
  Transport w;
  EXPECT_FALSE(w.load(points.rewind()));
  // The claimed count is checked before the list grows, so a damaged record cannot cause a huge
  // allocation.
  EXPECT_EQ(w.waypoints.count(), 0);
  // At least two, because the cut records above write the same line to the log.
  EXPECT_GE(log.count("WARRINING: Loading failed at data: transport"), 2);
}
}  // namespace
