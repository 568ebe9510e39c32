/*
 * Runs objects through game time and checks what their timers bring about: harvests, eggs, honey,
 * burnt fuel, guarding and ageing effects. Frame sets how many hours the next step lasts and
 * update applies them, so Frame comes first. Timers are variables of the object that count down in
 * hours and are filled again when they run out. Many tests put a timer or a storage into the
 * wanted state directly, to reach one event without playing through what leads to it.
 */
#include "game/objects/object_work.h"
#include "object_work_fixture.h"

namespace FurnitureTest {
namespace {

class Production : public Working {
 protected:
  // What the planting action leaves: the timer full, switched on and planted.
  static void Plant(GameObject &g) {
    SetFloat(g, u"update", 24);
    SetFloat(g, u"updateMax", 24);
    g.switchedOn = 1;
    g.var(String(u"planted")).set(Int(1));
  }
  // Hours of whole-hour frames until the output part holds something; -1 within the limit.
  static Int HoursToHarvest(GameObject &g, Int limit = 200) {
    for (Int h = 1; h <= limit; ++h) {
      Frame(1);
      g.update();
      if (Amount(g.storagePart(STORAGE_OUTPUT))) return h;
    }
    return -1;
  }
};

TEST_F(Production, CropsAreHarvestedAfterTheirStages) {
  // The order matters: a menu choice counts from 1 among the crops that suit the object. The first
  // eight belong to gardens, so 8 is cereals; the last four belong to the trellis, so 4 is hop.
  for (const char *crop : {"turnip", "potato", "carrot", "garlic", "onion", "cabbage", "pumpkin", "cereals", "grapes",
                           "tomato", "beans", "hop"})
    tavernState.unlockedCrops.New() = String(crop);
  const struct {
    const char16_t *groups;
    Int choice;
    const char *yield;
    // The hours are whole rounds of the 24-hour timer: one for the trellis, two for most garden
    // crops here, three for cereals.
    Int hours;
  } cases[] = {
      {u"gardens", 1, "turnip", 48},  {u"gardens", 8, "cereals", 72}, {u"gardens", 7, "pumpkin", 48},
      {u"gardens", 6, "cabbage", 48}, {u"trellis", 1, "grapes", 24},  {u"trellis", 4, "hop", 24},
  };
  for (const auto &c : cases) {
    GameObject &g = setUp(c.groups);
    CentextMenuElem plant;
    plant.action = 24;
    plant.param.set(c.choice);
    // The menu choice settles which crop it is; Plant then starts the timer.
    g.onMenuChoice(plant);
    Plant(g);
    EXPECT_EQ(HoursToHarvest(g), c.hours) << c.yield;
    const Storage &out = *g.storages.find(STORAGE_OUTPUT);
    ASSERT_EQ(out.items.count(), 1) << c.yield;
    EXPECT_EQ(Text(out.items[0].key), c.yield);
    EXPECT_EQ(out.items[0].value, 5);
    // A harvest clears both marks, so the bed has to be planted again before anything grows.
    EXPECT_EQ(g.switchedOn, 0) << c.yield;
    EXPECT_EQ(g.var(String(u"planted")).asInt(), 0);
    // Harvested, the timers stand.
    Frame(100);
    g.update();
    EXPECT_EQ(out.items.count(), 1);
  }
}

TEST_F(Production, AnUnknownCropOnlyResetsItsTimerAndNoChoiceYieldsNothing) {
  GameObject &unknown = setUp(u"gardens");
  // The crop is written straight into the variable, as the menu would not offer an unknown one.
  unknown.var(String(u"crop")).set(String(u"mandrake"));
  unknown.var(String(u"cropsIndex")).set(Int(1));
  Plant(unknown);
  // 144 hours are exactly six rounds, so the timer has just been filled and reads 24 again below.
  EXPECT_EQ(HoursToHarvest(unknown, 24 * 6), -1);
  EXPECT_EQ(unknown.var(String(u"stage")).asInt(), 0);
  EXPECT_EQ(unknown.switchedOn, 1);
  EXPECT_FLOAT_EQ(GetFloat(unknown, u"update"), 24);

  GameObject &unchosen = setUp(u"gardens");
  unchosen.var(String(u"crop")).set(String(u"turnip"));
  // The crop has a name but cropsIndex is not set. After 48 hours, when a chosen turnip is ripe,
  // the stage has reached 2 and the plant stays in the ground.
  Plant(unchosen);
  EXPECT_EQ(HoursToHarvest(unchosen, 48), -1);
  EXPECT_EQ(unchosen.var(String(u"stage")).asInt(), 2);
  EXPECT_EQ(unchosen.switchedOn, 1);
  EXPECT_EQ(unchosen.var(String(u"planted")).asInt(), 1);
}

TEST_F(Production, ACoopLaysOnlyWhileItHasFeed) {
  GameObject &coop = setUp(u"chickencoops");
  Put(coop, STORAGE_SUPPLY, u"cereals", 1);
  // So long a fuel time keeps the feed from being used up during the test; 24 hours later 976 are
  // left.
  SetFloat(coop, u"updateFuel", 1000);
  Frame(24);
  coop.update();
  const Int laid = Amount(coop.storagePart(STORAGE_OUTPUT));
  // The number of eggs varies, so only its range is checked and later amounts are compared with
  // this one.
  EXPECT_GE(laid, 2);
  EXPECT_LE(laid, 4);
  EXPECT_FLOAT_EQ(GetFloat(coop, u"update"), 24);
  EXPECT_EQ(coop.var(String(u"care")).asInt(), 0);

  // The feed is gone: the timers stand and nothing is laid, however long.
  EXPECT_FLOAT_EQ(GetFloat(coop, u"updateFuel"), 976);
  coop.storagePart(STORAGE_SUPPLY).items.clear();
  Frame(10);
  coop.update();
  Frame(500);
  coop.update();
  EXPECT_FLOAT_EQ(GetFloat(coop, u"update"), 24);
  EXPECT_FLOAT_EQ(GetFloat(coop, u"updateFuel"), 976);
  EXPECT_EQ(Amount(coop.storagePart(STORAGE_OUTPUT)), laid);
  // Feed arrives: the timer runs on from where it stood.
  Put(coop, STORAGE_SUPPLY, u"cereals", 1);
  // The full 24 hours were left when the feed ran out. After 23 nothing may be laid yet; had the
  // idle hours counted, eggs would show already.
  Frame(23);
  coop.update();
  EXPECT_EQ(Amount(coop.storagePart(STORAGE_OUTPUT)), laid);
  Frame(1);
  coop.update();
  EXPECT_GT(Amount(coop.storagePart(STORAGE_OUTPUT)), laid);
}

TEST_F(Production, OtherProducers) {
  GameObject &hive = setUp(u"beehives");
  Frame(48);
  hive.update();
  const Storage &combs = *hive.storages.find(STORAGE_OUTPUT);
  ASSERT_EQ(combs.items.count(), 2);
  EXPECT_EQ(Text(combs.items[0].key), "honey");
  EXPECT_EQ(Text(combs.items[1].key), "wax");
  EXPECT_FLOAT_EQ(GetFloat(hive, u"update"), 48);

  GameObject &well = setUp(u"waters");
  // The pack a well starts with is taken away, so both packs counted below are new.
  well.storagePart(STORAGE_STOCK).items.clear();
  Frame(6);
  well.update();
  EXPECT_EQ(well.storages.find(STORAGE_STOCK)->items.count(), 2);

  // A dugout grows mushrooms only as a mushroom farm.
  GameObject &dugout = setUp(u"dugouts");
  // Called for its effect alone: the lookups below follow the pointer from find unchecked and need
  // the part to exist.
  dugout.storagePart(STORAGE_OUTPUT);
  dugout.switchedOn = 1;
  SetFloat(dugout, u"update", 0);
  dugout.update();
  EXPECT_EQ(Amount(*dugout.storages.find(STORAGE_OUTPUT)), 0);
  // Stage 2 is what turns this dugout into a mushroom farm; before, a timer that was due brought
  // nothing.
  dugout.var(String(u"stage")).set(Int(2));
  SetFloat(dugout, u"update", 0);
  Frame(0.01f);
  dugout.update();
  dugout.produce();
  EXPECT_EQ(Amount(*dugout.storages.find(STORAGE_OUTPUT)), 10);  // put on one stack
  EXPECT_EQ(dugout.storages.find(STORAGE_OUTPUT)->items.count(), 1);

  // The brewery counts every frame it is due.
  GameObject &brewery = setUp(u"brewery");
  brewery.var(String(u"brewery")).set(Int(0));
  Frame(0.01f);
  brewery.update();
  brewery.update();
  EXPECT_EQ(brewery.var(String(u"brewery")).asInt(), 2);
}

TEST_F(Production, TheLastFuelUnitBurnsPostsTheSuggestionsAndStopsTheTimers) {
  langTexts.set(u"suggestions.needCandles", u"Candles!", false);
  langTexts.set(u"suggestions.needFirewoord", u"Firewood!", false);
  GameObject &lamp = setUp(u"lights, fuelCandles, fuelWood");
  Put(lamp, STORAGE_SUPPLY, u"candle", 1);
  // The production timer is set far beyond the 24 hours of fuel, so it is still running when the
  // fuel ends.
  SetFloat(lamp, u"update", 100);
  lamp.fuelDays = 1;
  // One unit lasts fuelDays * 24 = 24 hours. Half an hour before that, nothing may be posted.
  Frame(23.5f);
  lamp.update();
  EXPECT_TRUE(Notes().empty());
  Frame(0.5f);
  lamp.update();
  EXPECT_EQ(lamp.storages.find(STORAGE_SUPPLY)->items.count(), 0);
  EXPECT_FLOAT_EQ(GetFloat(lamp, u"updateFuel"), 24);
  // Each of the two fuel groups posts its own suggestion, candles first.
  ASSERT_EQ(Notes().size(), 2u);
  EXPECT_EQ(Notes()[0], "Candles!/23");
  EXPECT_EQ(Notes()[1], "Firewood!/23");
  const Flt production = GetFloat(lamp, u"update");
  // 30 hours would outlast another unit, yet without fuel both timers stand and no suggestion is
  // repeated.
  Frame(30);
  lamp.update();
  EXPECT_EQ(GetFloat(lamp, u"update"), production);
  EXPECT_FLOAT_EQ(GetFloat(lamp, u"updateFuel"), 24);
  EXPECT_EQ(Notes().size(), 2u);

  // Without a supply part there is neither consumption nor a suggestion.
  GameObject &torch = setUp(u"lights");
  torch.fuelDays = 0.5f;
  Frame(25);
  torch.update();
  // The timer is filled to 0.5 * 24 = 12 once it runs out. The time by which the 25-hour frame
  // overshot is not taken off.
  EXPECT_FLOAT_EQ(GetFloat(torch, u"updateFuel"), 12);
  EXPECT_EQ(Notes().size(), 2u);
}

TEST_F(Production, GuardsProgressAndAlertsAge) {
  GameObject &post = setUp(u"guardPosts");
  post.productionInfos.New().total = 48;
  post.productionInfos[0].left = 48;
  post.alertTimer = 5;
  // Eight quarter hours make 2 hours: guarding gains 15 an hour, so 30, while 48 falls to 46 and
  // the alert from 5 to 3.
  for (Int i = 0; i < 8; ++i) {
    Frame(0.25f);
    post.update();
  }
  EXPECT_FLOAT_EQ(GetFloat(post, u"guarding"), 30);
  EXPECT_FLOAT_EQ(post.productionInfos[0].left, 46);
  EXPECT_FLOAT_EQ(post.productionInfos[0].progress, 1 - 46.0f / 48);
  EXPECT_FLOAT_EQ(post.alertTimer, 3);
  // A paused clock moves nothing.
  Frame(0);
  post.update();
  EXPECT_FLOAT_EQ(GetFloat(post, u"guarding"), 30);
}

// Each case changes the list by another route, so an answer remembered from earlier frames would
// be caught whichever way the names were altered.
TEST_F(Production, GroupsChangedAfterFramesDecideTheNextFrame) {
  // Each change is made once the object has run frames under its old groups.
  const struct {
    const char *what;
    void (*change)(GameObject &);
    bool guards;
  } cases[] = {
      {"added", [](GameObject &g) { g.groups.add(String(u"guardPosts")); }, true},
      {"renamed in place", [](GameObject &g) { g.groups[0] = u"GuardPosts"; }, true},
      {"through a loop", [](GameObject &g) { for (String &n : g.groups) n = u"guardposts"; }, true},
      {"copied from a post",
       [](GameObject &g) {
         ObjectGroupNames post;
         post.add(String(u"guardPosts"));
         g.groups = post;
       },
       true},
      {"cleared", [](GameObject &g) { g.groups.clear(); }, false},
  };
  for (const auto &c : cases) {
    // The object starts in the opposite state, so the change itself has to make the difference.
    GameObject &g = setUp(c.guards ? u"decor" : u"guardPosts");
    Frame(1);
    g.update();
    // A guard post has already gained from the first hour, so only the growth after the change is
    // compared.
    const Flt before = GetFloat(g, u"guarding");
    c.change(g);
    Frame(1);
    g.update();
    EXPECT_FLOAT_EQ(GetFloat(g, u"guarding") - before, c.guards ? 15 : 0) << c.what;
    // The lookup by constant and the one by name must agree after each kind of change.
    EXPECT_EQ(g.inGroup(ObjectGroupNames::GuardPosts), g.inGroup(u"guardPosts")) << c.what;
  }
}

TEST_F(Production, TimedParticleSlotsStopEmittingAndStay) {
  GameObject &g = setUp(u"decor");
  SlotParticle &slot = g.particleSlots.New();
  slot.timed = 1;
  slot.timeLeft = 1;
  slot.emitter.reborn = true;
  Frame(0.5f);
  g.update();
  EXPECT_TRUE(g.particleSlots[0].emitter.reborn);
  // 0.5 + 0.6 hours pass the time left of 1. Only emitter.reborn is turned off; the slot stays in
  // the list.
  Frame(0.6f);
  g.update();
  EXPECT_FALSE(g.particleSlots[0].emitter.reborn);
  EXPECT_EQ(g.particleSlots.count(), 1);
}

// With a span the time wraps as start + time modulo length: 4.5 in 2 to 5 gives 2 + 1.5 = 3.5, and
// 3 is back at 2, so the end itself is not sampled. With start and end both 0 the time passes
// unchanged, as 7 does.
TEST(AnimationLoop, SamplesWithinTheLoopedSpan) {
  const struct {
    Flt time, start, end, sampled;
  } cases[] = {
      {0, 2, 5, 2}, {1, 2, 5, 3}, {3, 2, 5, 2}, {4.5f, 2, 5, 3.5f}, {7, 0, 0, 7}, {1, 0, 2, 1}, {2.5f, 0, 2, 0.5f},
      {1, 3, 3, 3},  // an empty span holds its start
  };
  for (const auto &c : cases)
    EXPECT_FLOAT_EQ(AnimationSampleTime(c.time, c.start, c.end), c.sampled) << c.time << " " << c.start << " " << c.end;
}

}  // namespace
}  // namespace FurnitureTest
