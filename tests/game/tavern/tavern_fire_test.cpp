// The fire emergency: the first burning object sends every worker to the fire state and the
// guests away, water running out makes firefighters flee until a search finds some, the end sends
// everybody back, and the record refuses a wrong tag before it touches anybody.
#include <deque>
#include <gtest/gtest.h>

#include "../script/script_test_support.h"
#include "engine/io/file.h"
#include "game/ai/action.h"
#include "game/ai/fighting_module.h"
#include "game/characters/resident.h"
#include "game/base/game_clock.h"
#include "game/objects/game_object.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_fire.h"
#include "game/tavern/tavern_state.h"
#include "support/fixture_tavern.h"
#include "support/placeholder_assets.h"
#include "support/resource_item.h"

namespace {
using namespace Ko;
using Ko::Test::FixtureTavern;
using Ko::Test::ResourceItem;

String StateOf(const Character &c) { return c.ai.state.currentKey; }

// Guests the test marks as defending in a brawl: each gets a resident of its own whose module
// defends against a live opponent.
struct Defenders {
  std::deque<Resident> residents;
  FightingModule opponent;
  Defenders() { opponent.id = UID().makeNew(); }
  ~Defenders() {
    for (Int i = 0; i < Guests.count(); ++i)
      for (const Resident &r : residents)
        if (Guests[i].resident == &r) Guests[i].resident = nullptr;
  }
  void mark(Guest &guest) {
    Resident &r = residents.emplace_back();
    r.key = String(u"defender") + String(Int(residents.size()));
    guest.bindResident(&r);
    FightingModule *module = guest.fightingModule();
    ASSERT_NE(module, nullptr);
    module->opponent.set(&opponent);
    module->current = &module->defending;
  }
};

class TavernFire : public ::testing::Test {
 protected:
  void SetUp() override {
    tavernFire = TavernFireController();
    Ko::Test::StartActionClock();
  }
  void TearDown() override {
    tavernFire = TavernFireController();
    gameClock.totalHours = 0;
    gameClock.timeUnits = 0;
    gameClock.frameTime = 0;
  }
  static GameObject &Burning(FixtureTavern &tavern, const Vec &at) {
    GameObject &o = tavern.object(at, {u"flammable"});
    o.var(String(u"onFire")).set(true);
    o.var(String(u"flames")).set(50.0f);
    return o;
  }
  // A store with water in its stock: the extinguish a firefighter gets starts with fetching it.
  static Storage &WaterStore(FixtureTavern &tavern, const Vec &at) {
    Storage &s = tavern.object(at, {u"storages"}).storagePart(STORAGE_STOCK);
    s.priority = 2;
    s.maxStacks = 4;
    s.stackLimit = 50;
    s.accepted.add(String(u"water"));
    s.items.New() = ResourceItem(u"water", 5);
    return s;
  }
  static Action &Busy(FixtureTavern &tavern, Character &who) {
    Action *a = tavern.start(who, "wanderAimlessly");
    EXPECT_NE(a, nullptr);
    return *a;
  }
  Ko::Test::PlaceholderAssets assets_;
};

TEST_F(TavernFire, TheFirstFireSendsWorkersToItAndGuestsAwayASecondChangesNothing) {
  FixtureTavern tavern;
  Defenders defenders;
  Worker &w = tavern.worker(Vec(4, 0, 4));
  Guest &plain = tavern.guest(Vec(6, 0, 6));
  Guest &hiding = tavern.guest(Vec(8, 0, 6));
  Guest &defender = tavern.guest(Vec(10, 0, 6));
  hiding.hidden = 1;
  defenders.mark(defender);
  Busy(tavern, w);
  Burning(tavern, Vec(12, 0, 12));
  tavernFire.start();
  EXPECT_TRUE(tavernFire.active);
  EXPECT_FLOAT_EQ(tavernFire.startTime, 10);
  EXPECT_EQ(StateOf(w), u"tavernFire");
  EXPECT_EQ(w.defaultState, u"tavernFire");
  EXPECT_EQ(StateOf(plain), u"fleeingGuest");
  EXPECT_NE(StateOf(hiding), u"fleeingGuest");
  EXPECT_NE(StateOf(defender), u"fleeingGuest");
  // The worker's own work is gone (the fire state's frame sends it to fight later).
  for (Int i = 0; i < w.ai.actions.count(); ++i) EXPECT_NE(w.ai.actions[i].key, u"wanderAimlessly");

  w.ai.state.currentKey = u"working";
  gameClock.timeUnits = 11;
  tavernFire.start();
  EXPECT_FLOAT_EQ(tavernFire.startTime, 10);
  EXPECT_EQ(StateOf(w), u"working");
  // The next update's pass forces the worker back into the fire.
  tavernFire.update();
  EXPECT_EQ(StateOf(w), u"tavernFire");
  EXPECT_FLOAT_EQ(tavernFire.lastFleePass, 11);
}

TEST_F(TavernFire, AWorkerAskingForWorkGetsAnExtinguishAtABurningObject) {
  FixtureTavern tavern;
  tavern.buildPaths();  // the firefighter walks to the water
  Worker &w = tavern.worker(Vec(4, 0, 4));
  tavernFire.assignFirefighter(w);
  EXPECT_FALSE(tavernFire.isFirefighter(w));  // nothing burns
  EXPECT_EQ(w.ai.actions.count(), 0);
  GameObject &fire = Burning(tavern, Vec(12, 0, 12));
  WaterStore(tavern, Vec(4, 0, 8));
  tavernFire.assignFirefighter(w);
  EXPECT_TRUE(tavernFire.isFirefighter(w));
  EXPECT_FALSE(tavernFire.noWater);
  ASSERT_GE(w.ai.actions.count(), 1);
  EXPECT_EQ(w.ai.actions[0].key, u"extinguish");
  EXPECT_EQ(w.ai.actions[0].target.get(), &fire);
  tavernFire.removeFirefighter(w);
  EXPECT_FALSE(tavernFire.isFirefighter(w));
}

TEST_F(TavernFire, WithoutWaterFirefightersFleeUntilASearchFindsAWaterSource) {
  FixtureTavern tavern;
  tavern.buildPaths();
  Worker &w = tavern.worker(Vec(4, 0, 4));
  Burning(tavern, Vec(12, 0, 12));
  Storage &store = WaterStore(tavern, Vec(4, 0, 8));
  tavernFire.start();
  tavernFire.assignFirefighter(w);
  ASSERT_TRUE(tavernFire.isFirefighter(w));
  // The store runs dry; the worker's next fetch finds nothing.
  store.items.clear();
  tavernFire.firefighterOutOfWater(w);
  EXPECT_FALSE(tavernFire.isFirefighter(w));
  EXPECT_TRUE(tavernFire.noWater);
  EXPECT_FLOAT_EQ(tavernFire.lastWaterCheck, 0);  // the first search falls due at once
  ASSERT_GE(w.ai.actions.count(), 1);
  EXPECT_EQ(w.ai.actions.last().key, u"guestFleeHide");
  tavernFire.firefighterOutOfWater(w);
  EXPECT_FLOAT_EQ(tavernFire.lastWaterCheck, 1);

  // A well without water leaves the flag; once it holds water the next search clears it.
  GameObject &well = tavern.object(Vec(8, 0, 8), {u"waters"});
  Storage &out = well.storagePart(STORAGE_OUTPUT);
  tavernFire.update();
  EXPECT_TRUE(tavernFire.noWater);
  Item &water = out.items.New();
  water.kind = ITEM_RESOURCE;
  water.key = u"water";
  water.value = 5;
  water.contents.New().key = u"water";
  tavernFire.update();
  EXPECT_TRUE(tavernFire.noWater);  // within the interval of the last search
  gameClock.timeUnits = 14;
  tavernFire.update();
  EXPECT_FALSE(tavernFire.noWater);
}

// With no water anywhere the firefighter's first fetch fails at once, so the worker flees and is
// off the list the moment it was put on it.
TEST_F(TavernFire, AFirefighterFindingNoWaterAtAllIsNotLeftOnTheList) {
  FixtureTavern tavern;
  tavern.buildPaths();
  Worker &w = tavern.worker(Vec(4, 0, 4));
  Burning(tavern, Vec(12, 0, 12));
  tavernFire.start();
  tavernFire.assignFirefighter(w);
  EXPECT_FALSE(tavernFire.isFirefighter(w));
  EXPECT_TRUE(tavernFire.noWater);
  EXPECT_FLOAT_EQ(tavernFire.lastWaterCheck, 0);
  Int flights = 0;
  for (Int i = 0; i < w.ai.actions.count(); ++i) flights += w.ai.actions[i].key == u"guestFleeHide";
  EXPECT_EQ(flights, 1);
}

TEST_F(TavernFire, TheLastFireOutSendsEverybodyBackButDefenders) {
  FixtureTavern tavern;
  Defenders defenders;
  Worker &w = tavern.worker(Vec(4, 0, 4));
  Guest &renter = tavern.guest(Vec(6, 0, 6));
  Guest &plain = tavern.guest(Vec(8, 0, 6));
  Guest &defender = tavern.guest(Vec(10, 0, 6));
  renter.rentedRoom = 3;
  GameObject &a = Burning(tavern, Vec(12, 0, 12));
  GameObject &b = Burning(tavern, Vec(14, 0, 12));
  tavernFire.start();
  defenders.mark(defender);
  defender.ai.state.currentKey = u"fightingGuest";
  Busy(tavern, plain);
  ASSERT_GE(plain.ai.actions.count(), 1);

  a.var(String(u"onFire")).set(false);
  tavernFire.checkEnd();
  EXPECT_TRUE(tavernFire.active);  // one still burns
  EXPECT_EQ(StateOf(w), u"tavernFire");

  b.var(String(u"onFire")).set(false);
  tavernFire.checkEnd();
  EXPECT_FALSE(tavernFire.active);
  EXPECT_EQ(StateOf(w), u"working");
  EXPECT_EQ(w.defaultState, u"working");
  EXPECT_EQ(StateOf(renter), u"rent");
  EXPECT_EQ(StateOf(plain), u"wonderGuest");
  ASSERT_GE(plain.ai.actions.count(), 1);
  EXPECT_TRUE(plain.ai.actions.last().finished);  // failed, the AI removes it next
  EXPECT_EQ(StateOf(defender), u"fightingGuest");
}

TEST_F(TavernFire, ResetEndsTheEmergencyWithoutTouchingCharacters) {
  FixtureTavern tavern;
  Worker &w = tavern.worker(Vec(4, 0, 4));
  Burning(tavern, Vec(12, 0, 12));
  tavernFire.start();
  tavernFire.firefighters.add(&w);
  tavernFire.fleeInterval = 7;
  tavernFire.reset();
  EXPECT_FALSE(tavernFire.active);
  EXPECT_EQ(tavernFire.firefighters.count(), 0);
  EXPECT_FLOAT_EQ(tavernFire.fleeInterval, 7);
  EXPECT_FLOAT_EQ(tavernFire.waterInterval, 0);
  EXPECT_EQ(StateOf(w), u"tavernFire");  // characters untouched
}

class FireRecord : public TavernFire {
 protected:
  static void Write(File &f, Int version, Byte active, const Char *tag, Bool cut = false) {
    f.writeMem();
    f.put(&version, 4);
    const Flt start = 5, flee = 6, water = 7;
    f.put(&start, 4);
    f.put(&flee, 4);
    f.put(&active, 1);
    if (cut) {
      f.pos(0);
      return;
    }
    const Byte dry = 1;
    f.put(&dry, 1);
    f.put(&water, 4);
    f.putStr(tag);
    f.pos(0);
  }
};

TEST_F(FireRecord, AnActiveFireLoadedBackPutsWorkersInTheFireWithNoFirefighters) {
  FixtureTavern tavern;
  Worker &w = tavern.worker(Vec(4, 0, 4));
  tavernFire.active = 1;
  tavernFire.startTime = 3;
  tavernFire.lastFleePass = 4;
  tavernFire.noWater = 1;
  tavernFire.lastWaterCheck = 2;
  File f;
  f.writeMem();
  ASSERT_TRUE(tavernFire.save(f));
  f.pos(0);
  tavernFire = TavernFireController();
  tavernFire.firefighters.add(&w);
  ASSERT_TRUE(tavernFire.load(f));
  EXPECT_TRUE(tavernFire.active);
  EXPECT_TRUE(tavernFire.noWater);
  EXPECT_FLOAT_EQ(tavernFire.startTime, 3);
  EXPECT_FLOAT_EQ(tavernFire.lastFleePass, 4);
  EXPECT_FLOAT_EQ(tavernFire.lastWaterCheck, 2);
  EXPECT_EQ(tavernFire.firefighters.count(), 0);
  EXPECT_EQ(StateOf(w), u"tavernFire");
}

TEST_F(FireRecord, AFailedRecordChangesNobody) {
  struct Case {
    const Char *tag;
    Bool cut;
    Int warnings;
  } cases[] = {
      {u"TavernFireControllerX", false, 1},
      {u"tavernfirecontroller", false, 0},  // the tag compares ignoring case
      {u"TavernFireController", true, 1},
  };
  for (const Case &c : cases) {
    FixtureTavern tavern;
    Worker &w = tavern.worker(Vec(4, 0, 4));
    w.ai.state.currentKey = u"working";
    tavernFire = TavernFireController();
    ScriptTest::LogCapture log;
    File f;
    Write(f, 1, 1, c.tag, c.cut);
    EXPECT_EQ(tavernFire.load(f), c.warnings == 0);
    EXPECT_EQ(log.count("WARRINING: Loading failed at data: TavernFireController"), c.warnings);
    EXPECT_EQ(Bool(tavernFire.active), c.warnings == 0);
    EXPECT_EQ(StateOf(w), c.warnings ? u"working" : u"tavernFire");
  }
}
}  // namespace
