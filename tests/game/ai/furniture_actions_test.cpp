// Work on furniture: a smash damages its object once, a throw of water takes one unit and lowers
// the flames, a fire-fighter holding water runs straight to the fire, fertilizing stops at 100
// and crafting fills the bench's output with ten sausages.
#include <gtest/gtest.h>

#include <string>

#include "content/asset_ids.h"
#include "game/objects/tul_particles.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/task.h"
#include "game/base/game_clock.h"
#include "game/characters/profession.h"
#include "game/content/scenario.h"
#include "game/objects/game_object.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_fire.h"
#include "support/fixture_tavern.h"
#include "support/resource_item.h"
#include "support/placeholder_assets.h"
#include "support/scripted_draws.h"

namespace {
using namespace Ko;
using Ko::Test::FixtureTavern;
using Ko::Test::ResourceItem;

Int Held(Character &who, const char16_t *key) {
  Int n = 0;
  for (Int i = 0; i < who.inventory.count(); ++i)
    if (who.inventory[i].isResource(String(key))) n += who.inventory[i].value;
  return n;
}
const ActionBase *Top(Character &who) { return who.ai.actions.count() ? who.ai.actions.last().prototype : nullptr; }

Action &Aim(Character &who, const char16_t *key, TulObject *target, Bool &started, Task *task = nullptr) {
  return Ko::Test::StartAction(who, key, started, target, task);
}

// A fire emergency of its own.
struct Record {
  static Record *now;
  Record() {
    now = this;
    tavernFire = TavernFireController();
  }
  ~Record() {
    tavernFire = TavernFireController();
    now = nullptr;
  }
};
Record *Record::now = nullptr;

class FurnitureWork : public ::testing::Test {
 protected:
  void SetUp() override {
    // A game hour of 100 s: the walkers' stuck check comes every 5 s.
    Ko::Test::StartActionClock();
  }
  void TearDown() override {
    // The smoke an extinguished fire puts up stays in the world's list with its particles.
    effectList.clear();
    gameClock.totalHours = 0;
    gameClock.timeUnits = 0;
    gameClock.frameTime = 0;
  }
  // The action icons and effect objects the kinds ask for.
  Ko::Test::PlaceholderAssets assets_;
  // A burning object of the flames.
  static GameObject &Fire(FixtureTavern &tavern, const Vec &at, Flt flames) {
    GameObject &o = tavern.object(at, {u"flammable"});
    o.var(String(u"onFire")).set(true);
    o.var(String(u"flames")).set(flames);
    return o;
  }
  // A store holding water in its stock.
  static GameObject &WaterStore(FixtureTavern &tavern, const Vec &at, Int amount) {
    GameObject &o = tavern.object(at, {u"storages"});
    Storage &s = o.storagePart(STORAGE_STOCK);
    s.priority = 2;
    s.maxStacks = 4;
    s.stackLimit = 50;
    s.accepted.add(String(u"water"));
    s.items.New() = ResourceItem(u"water", amount);
    return o;
  }
};

TEST_F(FurnitureWork, AThrowLowersTheFlamesByThirtyToFiftyAndPutsOutAtZero) {
  struct Case {
    Flt flames, draw, left;
    Bool out;
  } cases[] = {
      {40, 75, 0, true},     // a throw of 45
      {100, 50, 60, false},  // 40
      {100, 0, 70, false},   // the least, 30
      {60, 100, 10, false},  // the most, 50
  };
  for (const Case &c : cases) {
    FixtureTavern tavern;
    Record record;
    GameObject &fire = Fire(tavern, Vec(6, 0, 4), c.flames);
    Worker &w = tavern.worker(Vec(5, 0, 4));
    w.professionKey = professionOf(String(u"firefighter")).key;  // a profession to gain experience in
    w.inventory.New() = ResourceItem(u"water", 2);
    tavernFire.firefighters.add(&w);
    Action &a = w.ai.pushAction();
    a.setup(*findAction(String(u"extinguish")), w);
    a.setTarget(&fire);
    a.arrived = 1;
    ASSERT_TRUE(a.prototype->perform(a));
    EXPECT_FLOAT_EQ(a.waitTimer, 1.0f);
    EXPECT_EQ(a.animation, AssetIds::Animation::object_throwWater);
    Ko::Test::ScriptDraws({c.draw, 50, 50});  // the throw, then a skill roll of no critical result
    EXPECT_TRUE(a.prototype->finish(a));
    EXPECT_NEAR(fire.var(String(u"flames")).asFloat(), c.left, 1e-3) << c.flames << " " << c.draw;
    EXPECT_EQ(fire.varBool(u"OnFire"), !c.out) << c.flames << " " << c.draw;
    EXPECT_EQ(Held(w, u"water"), 1);
    EXPECT_FALSE(tavernFire.isFirefighter(w));  // off the fire's list after the throw
    EXPECT_EQ(w.running, 0);
    EXPECT_GT(w.experience, 0);
  }
  scenario.professions.clear();
}

TEST_F(FurnitureWork, AFireFighterHoldingWaterRunsStraightToTheFireAndThrowsEachUnitOnce) {
  FixtureTavern tavern;
  tavern.buildPaths();
  ASSERT_TRUE(tavern.pathsBuilt());
  Record record;
  GameObject &fire = Fire(tavern, Vec(10, 0, 4), 100);
  fire.var(String(u"flames")).set(100.0f);
  GameObject &store = WaterStore(tavern, Vec(4, 0, 12), 10);
  Worker &w = tavern.worker(Vec(4, 0, 4));
  w.inventory.New() = ResourceItem(u"water", 3);

  for (Int throwNo = 1; throwNo <= 3; ++throwNo) {
    Ko::Test::ScriptDraws({0, 50, 50});  // throws of 30 and no critical roll: 100 does not go out in three
    Bool started = false;
    Aim(w, u"extinguish", &fire, started);
    ASSERT_TRUE(started) << throwNo;
    // The water fetch ended itself at once.
    ASSERT_EQ(w.ai.actions.count(), 2);
    EXPECT_EQ(Top(w), findActionClass("Action_GetWater"));
    EXPECT_TRUE(w.ai.actions.last().finished);
    tavern.run(1);
    EXPECT_EQ(Top(w), findActionClass("Action_Extinguish"));
    EXPECT_EQ(w.running, 1);
    tavern.run(1);
    // Off at once: along the path from afar, turning to the fire once beside it.
    EXPECT_EQ(w.moveState, throwNo == 1 ? MOVE_FOLLOWING : MOVE_TURNING) << throwNo;
    EXPECT_LT(tavern.runUntilIdle(w, 300), 300);
    EXPECT_EQ(Held(w, u"water"), 3 - throwNo);
  }
  EXPECT_NEAR(fire.var(String(u"flames")).asFloat(), 10, 1e-3);
  EXPECT_EQ(store.storages.find(STORAGE_STOCK)->items[0].value, 10);  // never drawn from

  // Out of water: the fetch goes to the store and draws three.
  Bool started = false;
  Aim(w, u"extinguish", &fire, started);
  ASSERT_TRUE(started);
  ASSERT_EQ(Top(w), findActionClass("Action_GetWater"));
  EXPECT_FALSE(w.ai.actions.last().finished);
  EXPECT_EQ(w.ai.actions.last().target.get(), &store);
  EXPECT_LT(tavern.runUntilIdle(w, 600), 600);
  EXPECT_EQ(store.storages.find(STORAGE_STOCK)->items[0].value, 7);
  EXPECT_EQ(Held(w, u"water"), 2);  // three drawn, one thrown
  EXPECT_FALSE(fire.varBool(u"onFire"));  // 10 left, any throw puts it out
}

TEST_F(FurnitureWork, AFireFighterPutsDownFirstAndLeavesAFireThatIsOutOrWithoutWater) {
  FixtureTavern tavern;
  Record record;
  Worker &w = tavern.worker(Vec(4, 0, 4));
  GameObject &out = tavern.object(Vec(6, 0, 4), {u"flammable"});
  tavernFire.firefighters.add(&w);
  Bool started = true;
  Aim(w, u"extinguish", &out, started);
  EXPECT_FALSE(started);
  EXPECT_FALSE(tavernFire.isFirefighter(w));
  EXPECT_FALSE(tavernFire.noWater);
  EXPECT_EQ(w.ai.actions.count(), 1);  // no fetch was started, no flight
  w.ai.actions.clear();

  GameObject &fire = Fire(tavern, Vec(8, 0, 4), 50);
  tavernFire.firefighters.add(&w);
  Aim(w, u"extinguish", &fire, started);  // no store, no source
  EXPECT_FALSE(started);
  EXPECT_TRUE(tavernFire.noWater);
  EXPECT_FALSE(tavernFire.isFirefighter(w));
  ASSERT_GE(w.ai.actions.count(), 2);
  EXPECT_EQ(w.ai.actions.last().key, u"guestFleeHide");  // it runs from the fire
  w.ai.actions.clear();

  WaterStore(tavern, Vec(4, 0, 8), 5);
  // The store is found by its walking path.
  tavern.buildPaths();
  Item &tray = w.inventory.New();
  tray.kind = ITEM_DISH;
  w.carried.set(&tray);
  Aim(w, u"extinguish", &fire, started);
  ASSERT_TRUE(started);
  ASSERT_EQ(w.ai.actions.count(), 3);
  EXPECT_EQ(w.ai.actions[1].prototype, findActionClass("Action_GetWater"));
  EXPECT_FALSE(w.ai.actions[1].finished);
  EXPECT_EQ(Top(w), findActionClass("Action_QuickPutDown"));
  EXPECT_EQ(w.ai.actions[2].extra.number, 5);
}

TEST_F(FurnitureWork, ASmashDamagesTheNearestUnburningDestructibleOnce) {
  FixtureTavern tavern;
  tavern.buildPaths();
  ASSERT_TRUE(tavern.pathsBuilt());
  Worker &w = tavern.worker(Vec(4, 0, 4));
  Bool started = true;
  Aim(w, u"destroy", nullptr, started);
  EXPECT_FALSE(started);  // nothing to smash
  w.ai.actions.clear();

  GameObject &burning = tavern.object(Vec(5, 0, 4), {u"destructible"});
  burning.var(String(u"onFire")).set(true);
  GameObject &chair = tavern.object(Vec(9, 0, 4), {u"destructible"});
  Action &a = Aim(w, u"destroy", nullptr, started);
  ASSERT_TRUE(started);
  EXPECT_EQ(a.target.get(), &chair);
  EXPECT_LT(tavern.runUntilIdle(w, 300), 300);
  const Flt lost = 100 - chair.condition;
  EXPECT_GE(lost, 25);
  EXPECT_LE(lost, 40);
  EXPECT_EQ(burning.condition, 100);
}

TEST_F(FurnitureWork, FertilizingStopsAtAHundredAndCraftingMakesTenSausages) {
  FixtureTavern tavern;
  Worker &w = tavern.worker(Vec(4, 0, 4));
  for (Flt before : {80.0f, 20.0f}) {
    GameObject &garden = tavern.object(Vec(5, 0, 4), {u"gardens"});
    garden.var(String(u"fertilize")).set(before);
    w.inventory.New() = ResourceItem(u"fertilizer", 5);
    Task task;
    task.uid.makeNew();
    task.object.set(&garden);
    Bool started = false;
    Action &a = Aim(w, u"Fertilize", nullptr, started, &task);
    ASSERT_TRUE(started);
    EXPECT_EQ(w.ai.actions.count(), 1);  // it has the fertilizer
    EXPECT_EQ(a.target.get(), &garden);
    ASSERT_TRUE(a.prototype->perform(a));
    a.prototype->finish(a);
    EXPECT_FLOAT_EQ(garden.var(String(u"fertilize")).asFloat(), before > 50 ? 100.0f : before + 50);
    EXPECT_EQ(Held(w, u"fertilizer"), 0);
    w.ai.actions.clear();
  }

  GameObject &bench = tavern.object(Vec(6, 0, 4), {u"craftBenches"});
  bench.storagePart(STORAGE_OUTPUT);
  Task task;
  task.uid.makeNew();
  task.object.set(&bench);
  Bool started = false;
  Action &a = Aim(w, u"craft", nullptr, started, &task);
  ASSERT_TRUE(started);
  EXPECT_EQ(a.target.get(), &bench);
  ASSERT_TRUE(a.prototype->perform(a));
  EXPECT_GT(a.waitTimer, 0);
  a.prototype->finish(a);
  const Storage &out = *bench.storages.find(STORAGE_OUTPUT);
  ASSERT_EQ(out.items.count(), 1);
  EXPECT_EQ(out.items[0].value, 10);
  ASSERT_EQ(out.items[0].contents.count(), 1);
  EXPECT_TRUE(Equal(out.items[0].contents[0].key, u"sausage"));
  EXPECT_EQ(out.items[0].contents[0].quality, 2);
  EXPECT_EQ(bench.var(String(u"craft")).asFloat(), 1);
  w.ai.actions.clear();

  task.object.clear();
  Aim(w, u"craft", nullptr, started, &task);
  EXPECT_FALSE(started);  // a task without its bench
}
}  // namespace
