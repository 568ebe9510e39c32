// Hostile guests: guards talk fusses down, a fuss picks its victim by nearness, the arsonist
// lights the nearest object that is not burning yet and flees, and a robber empties the stack
// it finds, the menu following at once.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/math/random.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/characters/resident.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/notifications.h"
#include "game/objects/game_object.h"
#include "game/objects/object_hooks.h"
#include "game/tavern/base_resources.h"
#include "game/tavern/recipe.h"
#include "game/tavern/room.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/tavern_fire.h"
#include "game/tavern/tavern_state.h"
#include "support/fixture_tavern.h"
#include "support/placeholder_assets.h"

namespace {
using namespace Ko;
using Ko::Test::FixtureTavern;

// The units of the resource in every main store, as the warehouse counts them.
Int StoredUnits(const String &resource) {
  Int units = 0;
  for (Int i = 0; i < GameObjects.count(); ++i)
    if (Storage *stock = GameObjects[i].storages.find(STORAGE_STOCK))
      for (Int k = 0; k < stock->items.count(); ++k)
        if (stock->items[k].isResource(resource)) units += stock->items[k].value;
  return units;
}

class Hostile : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRandom_ = Random;
    savedNotes_ = notificationHooks;
    Random.seed(UID(0x5eed0001u, 0x5eed0002u, 0x5eed0003u, 0x5eed0004u));
    // Straight walks, so the nearest by path is the nearest by distance.
    tavern.buildPaths();
    ASSERT_TRUE(tavern.pathsBuilt());
    notificationHooks.warehouseAmount = StoredUnits;
    tavernFire.reset();
  }
  void TearDown() override {
    tavernFire.reset();
    Random = savedRandom_;
    notificationHooks = savedNotes_;
    for (const char *key : {"bully", "near", "far", "idle"}) scenario.residents.removeKey(String(key));
    scenario.recipes.clear();
    scenario.resources.clear();
    tavernState.menuPositions.clear();
  }
  Guest &Visitor(const char *key, const Vec &at, Bool visiting = true) {
    Resident &r = *scenario.residents.getOrCreate(String(key));
    r.key = key;
    r.visiting = visiting;
    Guest &g = tavern.guest(at);
    g.bindResident(&r);
    return g;
  }
  // An object of the group whose body stands at the point, where the path searches measure to.
  GameObject &Placed(const Vec &at, const char16_t *group) {
    GameObject &o = tavern.object(at, {group});
    o.actor.create(Ball(0.3f, Vec()), 1, nullptr, true);
    o.actor.pos(at).obj(&o);
    return o;
  }
  void Guards(Int n) {
    for (Int i = 0; i < n; ++i) tavern.worker(Vec(30, 0, Flt(i))).professionKey = u"guard";
  }
  // How often in that many tries a fuss of the owner begins; each begun one's target counted.
  Int Fusses(Guest &owner, Int tries, std::map<const TulObject *, Int> *targets = nullptr) {
    Int began = 0;
    for (Int i = 0; i < tries; ++i) {
      Bool started = false;
      Action &fuss = Ko::Test::StartAction(owner, u"guestFussUp", started);
      began += started;
      if (started && targets) ++(*targets)[fuss.target.get()];
      owner.ai.actions.clear();
    }
    return began;
  }

  Ko::Test::PlaceholderAssets assets_;
  RandomGenerator savedRandom_;
  NotificationHooks savedNotes_;
  FixtureTavern tavern;
};

TEST_F(Hostile, EveryGuardHalvesTheChanceThatAFussStarts) {
  Guest &bully = Visitor("bully", Vec(2, 0, 2));
  Visitor("near", Vec(4, 0, 2));
  struct Case {
    Int guards;
    Flt share;
  };
  Int hired = 0;
  for (const Case c : {Case{0, 1.0f}, Case{1, 0.5f}, Case{2, 0.25f}, Case{3, 0.125f}}) {
    SCOPED_TRACE(c.guards);
    Guards(c.guards - hired);
    hired = c.guards;
    const Int tries = 10000;
    EXPECT_NEAR(Flt(Fusses(bully, tries)) / tries, c.share, 0.015f);
  }
}

TEST_F(Hostile, TheVictimIsDrawnByNearnessAndOnlyAmongVisitors) {
  Guest &bully = Visitor("bully", Vec(1, 0, 1));
  Guest &near = Visitor("near", Vec(11, 0, 1));   // 10 away: 60
  Guest &far = Visitor("far", Vec(1, 0, 31));     // 30 away: 1, never less
  Visitor("idle", Vec(2, 0, 1), false);           // beside the bully but not visiting
  const Int tries = 6100;
  std::map<const TulObject *, Int> targets;
  ASSERT_EQ(Fusses(bully, tries, &targets), tries);
  EXPECT_EQ(targets[&near] + targets[&far], tries);
  EXPECT_NEAR(targets[&far], tries / 61, 40);

  // The victim is the fuss's target and the bully's opponent; the fuss ends in a fight.
  Bool started = false;
  Action &fuss = Ko::Test::StartAction(bully, u"guestFussUp", started);
  ASSERT_TRUE(started);
  EXPECT_EQ(bully.ai.target.get(), fuss.target.get());
  ASSERT_TRUE(fuss.prototype->perform(fuss));
  EXPECT_FLOAT_EQ(fuss.waitTimer, 2.4f);
  Ko::Test::StartAction(bully, u"wanderAimlessly", started);
  fuss.prototype->finish(fuss);
  EXPECT_EQ(bully.ai.actions.count(), 0);
  EXPECT_EQ(String(bully.defaultState), String(u"fightingGuest"));
  EXPECT_EQ(String(bully.ai.state.currentKey), String(u"fightingGuest"));
}

TEST_F(Hostile, TheArsonistLightsTheNearestObjectNotBurningYetAndFlees) {
  Guest &arsonist = Visitor("bully", Vec(2, 0, 2));
  Bool started = true;
  Ko::Test::StartAction(arsonist, u"Arson", started);
  EXPECT_FALSE(started);  // nothing to burn
  arsonist.ai.actions.clear();

  GameObject &burning = Placed(Vec(3, 0, 2), u"flammable");
  burning.var(String(u"onFire")).set(true);
  GameObject &bench = Placed(Vec(8, 0, 2), u"flammable");
  Placed(Vec(14, 0, 2), u"flammable");
  Action &arson = Ko::Test::StartAction(arsonist, u"Arson", started);
  ASSERT_TRUE(started);
  EXPECT_EQ(arson.target.get(), static_cast<TulObject *>(&bench));
  EXPECT_TRUE(arsonist.running);
  ASSERT_TRUE(arson.prototype->perform(arson));
  EXPECT_FLOAT_EQ(arson.waitTimer, 2.0f);
  EXPECT_FLOAT_EQ(arson.fullDuration, 1.5f);
  EXPECT_EQ(tavernFire.active, 0);
  arson.prototype->finish(arson);
  EXPECT_TRUE(bench.var(String(u"onFire")).asBool());
  EXPECT_EQ(tavernFire.active, 1);  // the tavern fire started
  // The arson is done; fleeing, the arsonist's only action is the flight.
  ASSERT_EQ(arsonist.ai.actions.count(), 1);
  EXPECT_EQ(String(arsonist.ai.actions[0].prototype->key), String(u"guestFlee"));
  EXPECT_EQ(String(arsonist.ai.state.currentKey), String(u"fleeingGuest"));
  EXPECT_TRUE(arsonist.running);

  // An object that caught fire before the finish is not lit again.
  Guest &second = Visitor("near", Vec(9, 0, 2));
  GameObject &shelf = Placed(Vec(10, 0, 2), u"flammable");
  Action &again = Ko::Test::StartAction(second, u"Arson", started);
  ASSERT_TRUE(started);
  ASSERT_EQ(again.target.get(), static_cast<TulObject *>(&shelf));
  shelf.setOnFire();
  const Int slots = shelf.particleSlots.count();  // its flames and smoke
  again.prototype->finish(again);
  EXPECT_EQ(shelf.particleSlots.count(), slots);
}

TEST_F(Hostile, ARobberTakesTheWholeSmallStackAndTheMenuFollowsAtOnce) {
  BaseResources &pork = *scenario.resources.getOrCreate(String(u"pork"));
  pork.key = u"pork";
  pork.setup(6, 10, CacheRef<Image>(), UID());
  Recipe &roast = *scenario.recipes.getOrCreate(String(u"roast"));
  roast.key = u"roast";
  roast.kind = 1;
  roast.setup(CacheRef<Image>(), String());
  roast.addIngredient(String(u"pork"), true, scenario.resources);
  MenuPosition &dish = tavernState.menuPositions.New();
  dish.makeFood(roast);

  Room &pantry = tavern.room(-1, 2, 2, 4, 4);
  GameObject &store = Placed(Vec(2, 0, 2), u"storages");
  ASSERT_EQ(store.roomId(), pantry.id);
  Storage &stock = store.storagePart(STORAGE_STOCK);
  stock.priority = 2;
  ASSERT_TRUE(stock.items.New().setResource(String(u"pork"), 3, 2));
  dish.refresh();
  ASSERT_EQ(dish.available, 1);

  Guest &robber = Visitor("bully", Vec(12, 0, 12));
  // The only pork stands inside: robbing out finds none.
  Bool started = true;
  Action &outside = robber.ai.pushAction();
  outside.setup(*findAction(String(u"robOut")), robber);
  outside.extra.text = u"pork";
  EXPECT_FALSE(outside.start(true));
  robber.ai.actions.clear();

  Action &rob = robber.ai.pushAction();
  rob.setup(*findAction(String(u"rob")), robber);
  rob.extra.text = u"pork";
  started = rob.start(true);
  ASSERT_TRUE(started);
  EXPECT_TRUE(rob.crime);
  EXPECT_EQ(rob.target.get(), static_cast<TulObject *>(&store));
  EXPECT_EQ(rob.extra.number, 5);
  EXPECT_EQ(rob.prototype->rollCritical(rob), 0);
  ASSERT_TRUE(rob.prototype->perform(rob));
  EXPECT_FLOAT_EQ(rob.waitTimer, 4.0f);
  rob.prototype->finish(rob);

  EXPECT_EQ(stock.items.count(), 0);
  ASSERT_EQ(robber.inventory.count(), 1);
  EXPECT_TRUE(robber.inventory[0].isResource(String(u"pork")));
  EXPECT_EQ(robber.inventory[0].value, 3);
  EXPECT_EQ(dish.available, 0);
  EXPECT_EQ(robber.ai.actions.count(), 0);
  EXPECT_EQ(String(robber.defaultState), String(u"wonderGuest"));
  EXPECT_FALSE(robber.running);
}
}  // namespace
