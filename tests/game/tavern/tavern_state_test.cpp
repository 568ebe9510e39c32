// Gold, fame and gossip of the tavern state, and what its resets leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/characters/world_shows.h"
#include "game/content/scenario.h"
#include "game/base/world_overlays.h"
#include "game/ai/virtual_target.h"
#include "game/base/game_clock.h"
#include "game/characters/guest.h"
#include "game/characters/portal.h"
#include "game/characters/resident.h"
#include "game/world/location.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/objects/wall.h"
#include "game/tavern/room.h"
#include "support/placeholder_assets.h"
#include "game/base/settings.h"
#include "game/tavern/tavern_state.h"
#include "support/voice_lines.h"
#include "tests/game/characters/guest_bodies.h"

namespace {
// The sound bank's lines the tavern asked for.
Ko::Test::VoiceLines voices;

// The tavern state, statistics, settings, hooks and sound lines are global, so the fixture saves
// or empties them around each test. A test that touches other globals, such as the scenario or the
// clock, has to clean those up itself.
class TavernStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = tavernHooks;
    voice_ = userSettings.voiceNotifications;
    voices.listen();
    tavernState.resetState();
    // Set by hand, so that the totals in the tests count from 0.
    tavernState.totalIncome = 0;
    statistics.clear();
  }
  void TearDown() override {
    voices.forget();
    tavernHooks = saved_;
    userSettings.voiceNotifications = voice_;
    tavernState.resetState();
    statistics.clear();
  }
  // Gives -1 when the category has no entry, which tells "nothing was booked" apart from a booked
  // amount of 0.
  static Ko::Flt Income(Ko::Int category) {
    const Statistic *s = statistics.income.find(category);
    return s ? s->today() : -1;
  }
  // The same for costs, with -1 for a category without an entry.
  static Ko::Flt Cost(Ko::Int category) {
    const Statistic *s = statistics.costs.find(category);
    return s ? s->today() : -1;
  }

  TavernHooks saved_;
  Ko::Bool voice_ = true;
  TavernState &t = tavernState;
};

TEST_F(TavernStateTest, IncomeStopsAtTheGoldLimit) {
  // 99999500 + 1000 would be 100000500, so the gold stops at 99999999. The total and the
  // statistics still count the full 1000.
  t.gold = 99999500;
  t.addGold(1000, 7);
  EXPECT_EQ(t.gold, 99999999);
  EXPECT_EQ(t.totalIncome, 1000);
  EXPECT_FLOAT_EQ(Income(7), 1000.0f);
  // The call named no guest group, so no group entry may appear.
  EXPECT_EQ(statistics.incomeByGroup.count(), 0);
  // An amount near the 32-bit end neither wraps the gold nor the total.
  t.goldLimit = 2147483647;
  // 2147483000 + 2147483647 is about twice what 32 bits with a sign can hold. Both sums must end
  // at 2147483647 instead of turning negative.
  t.gold = 2147483000;
  t.totalIncome = 2147483000;
  t.addGold(2147483647, 1, Ko::String(u"nobles"));
  EXPECT_EQ(t.gold, 2147483647);
  EXPECT_EQ(t.totalIncome, 2147483647);
  const Statistic *nobles = statistics.incomeByGroup.find(Ko::String(u"nobles"));
  ASSERT_NE(nobles, nullptr);
  EXPECT_TRUE(Ko::Equal(nobles->name, u"nobles", true));
  // A negative amount lowers the gold.
  t.gold = 10;
  t.addGold(-30, 7);
  // 10 - 30 = -20: addGold has an upper limit but doesn't stop at zero.
  EXPECT_EQ(t.gold, -20);
}

// spendGold is for purchases that may be refused: with 99 gold a price of 100 changes nothing and
// books nothing. removeGold takes the 100 anyway, leaves -1 and books the cost.
TEST_F(TavernStateTest, SpendingRefusesWhatRemovingAllows) {
  t.gold = 99;
  EXPECT_FALSE(t.spendGold(100, 4));
  EXPECT_EQ(t.gold, 99);
  EXPECT_FLOAT_EQ(Cost(4), -1.0f);  // nothing booked
  t.removeGold(100, 8);
  EXPECT_EQ(t.gold, -1);
  EXPECT_FLOAT_EQ(Cost(8), 100.0f);
  // Having exactly the price is enough, and leaves 0.
  t.gold = 100;
  EXPECT_TRUE(t.spendGold(100, 4));
  EXPECT_EQ(t.gold, 0);
  EXPECT_FLOAT_EQ(Cost(4), 100.0f);
}

// From 0.08, adding 0.05 gives 0.13 and passes 0.1, so the line is spoken. From 0.10 it gives
// 0.15, still within the same tenth, so nothing is heard. The last two cases pass the tenth as
// well, but the silent argument or the player's setting keeps them quiet.
TEST_F(TavernStateTest, ANewTenthOfFameSpeaksOnce) {
  const struct {
    Ko::Flt from;
    Ko::Bool silent, voice;
    size_t lines;
  } cases[] = {{0.08f, false, true, 1}, {0.10f, false, true, 0}, {0.08f, true, true, 0}, {0.08f, false, false, 0}};
  for (const auto &c : cases) {
    voices.clear();
    userSettings.voiceNotifications = c.voice;
    t.fame = c.from;
    t.addFame(0.05f, c.silent);
    EXPECT_EQ(voices.heard().size(), c.lines) << c.from << c.silent << c.voice;
    if (c.lines) {
      EXPECT_EQ(voices.heard()[0], (Ko::Test::VoiceLines::Line{"VedadeL1", -1}));
    }
    // The effective fame follows at once in all four cases, the silent one included.
    EXPECT_FLOAT_EQ(t.effectiveFame, t.fame);
  }
}

TEST_F(TavernStateTest, FameStopsAtItsLimitWithAllPoints) {
  // 99.5 + 10 is cut to 100. The points match the level reached, not the gain: fame rose by only
  // 0.5 here, yet there are 1000 points, ten for each whole point of fame.
  t.fame = 99.5f;
  t.addFame(10, true);
  EXPECT_FLOAT_EQ(t.fame, 100.0f);
  EXPECT_EQ(t.upgradePointsEarned, 1000);
  // Losing fame takes no point back.
  t.addFame(-50, true);
  EXPECT_EQ(t.upgradePointsEarned, 1000);
}

TEST_F(TavernStateTest, GossipFillsItsPoolToTheLimitAndCountsAll) {
  t.gossipEconomic = 40;
  t.gossipPolitical = 10;
  t.addGossipPoints(1, 30, false, Ko::Vec());
  // 40 + 30 = 70 is cut to the pool's limit of 50, while the statistic below counts the full 30.
  EXPECT_EQ(t.gossipEconomic, 50);
  const SimpleStat *stat = t.simpleStats.find(Ko::String(u"gossipEconomic"));
  ASSERT_NE(stat, nullptr);
  EXPECT_FLOAT_EQ(stat->value, 30.0f);
  // Every amount doubles at a chance of 100.
  t.extraGossipChance = 100;
  t.gossipAdventure = 0;
  t.addGossipPoints(3, 7, false, Ko::Vec());
  // 7 * 2 = 14. A chance of 100 makes the doubling certain, so the test doesn't depend on luck.
  EXPECT_EQ(t.gossipAdventure, 14);
  // Another type changes no pool; its bubble then shows no icon.
  Ko::Test::PlaceholderAssets assets;
  // Both lists are global, so they are emptied for the bubble counts below to belong to this test.
  worldShows.clear();
  bubbles.clear();
  t.addGossipPoints(4, 5, true, Ko::Vec(1, 2, 3));
  // The bubble passes through worldShows first, so this call has to come before bubbles is
  // counted.
  takeWorldShows();
  ASSERT_EQ(bubbles.count(), 1);
  EXPECT_FALSE(bubbles[0].icon.is());
  EXPECT_EQ(bubbles[0].worldPos, Ko::Vec(1, 2, 3));
  EXPECT_EQ(t.gossipPolitical, 10);
  t.addGossipPoints(2, 5, true, Ko::Vec());
  takeWorldShows();
  ASSERT_EQ(bubbles.count(), 2);
  ASSERT_TRUE(bubbles[1].icon.is());
  EXPECT_TRUE(Ko::Images.idOf(bubbles[1].icon.get()) == gossipPoolIcon(2));
  // Without this check the comparison above could also hold for two invalid ids.
  EXPECT_TRUE(gossipPoolIcon(2).valid());
  worldShows.clear();
  bubbles.clear();
}

// Fills the lists, calls resetProgress and checks them, then fills them again for resetState. A
// new list that belongs to one game should be added to both halves.
TEST_F(TavernStateTest, ResetsLeaveNoOldGameBehind) {
  t.gold = 500;
  t.fame = 3;
  t.letters.New().key = u"letter.first";
  t.adverts.New().locationKey = u"town";
  t.roomServices.New().kind = 2;
  t.scheduledRemovals.New();
  t.knownRecipes.known.New() = u"stew";
  t.randomAdventuresUnlocked = 1;
  t.gossipEconomic = 33;  // the pools carry over
  // What a game built and who came: a new one starts without any of it.
  FloorTiles(CellKey(0, 0, 0));
  Walls(CellKey(1, 0, 0));
  Rooms.getOrCreate(3);
  GameObjects.New();
  Workers.New();
  Guests.New();
  virtualTargets.get(Ko::String(u"bar"));
  t.resetProgress();
  // Counts can't be negative, so a sum of 0 means that each of the lists is empty.
  EXPECT_EQ(FloorTiles.count() + Walls.count() + Rooms.count() + GameObjects.count(), 0);
  EXPECT_EQ(Workers.count() + Guests.count() + virtualTargets.count(), 0);
  EXPECT_EQ(t.gold, 0);
  EXPECT_FLOAT_EQ(t.fame, 0.1f);
  // The reset leaves the effective fame at 1.0, apart from the fame of 0.1. It takes the
  // updateNeeds call further down to bring the two together.
  EXPECT_FLOAT_EQ(t.effectiveFame, 1.0f);
  EXPECT_EQ(t.letters.count(), 0);
  EXPECT_EQ(t.adverts.count(), 0);
  EXPECT_EQ(t.roomServices.count(), 0);
  EXPECT_EQ(t.scheduledRemovals.count(), 0);
  EXPECT_EQ(t.knownRecipes.known.count(), 0);
  EXPECT_TRUE(t.knownRecipes.models[13] == KnownRecipeModels[13]);
  EXPECT_EQ(t.randomAdventuresUnlocked, 0);
  EXPECT_EQ(t.gossipEconomic, 33);
  t.updateNeeds();
  EXPECT_FLOAT_EQ(t.effectiveFame, 0.1f);

  // Leaving a game (or loading one) empties the same lists.
  t.letters.New().key = u"letter.second";
  t.adverts.New().locationKey = u"town";
  t.roomServices.New().kind = 1;
  t.scheduledRemovals.New();
  t.knownRecipes.known.New() = u"pie";
  t.randomAdventuresUnlocked = 1;
  t.resetState();
  EXPECT_EQ(t.letters.count(), 0);
  EXPECT_EQ(t.adverts.count(), 0);
  EXPECT_EQ(t.roomServices.count(), 0);
  EXPECT_EQ(t.scheduledRemovals.count(), 0);
  EXPECT_EQ(t.knownRecipes.known.count(), 0);
  EXPECT_EQ(t.randomAdventuresUnlocked, 0);
}
}  // namespace

namespace {

// A TulObject that isn't a GameObject, for a scheduled removal whose target is not in the
// GameObjects list. It gives fixed answers for position and room.
class Thing : public TulObject {
 public:
  Ko::Vec pos() const override { return Ko::Vec(); }
  Ko::Int roomId() const override { return -1; }
};

// One tick of half an hour has to handle three scheduled removals and two adverts. Only the
// removal whose object is in the world and still carries the stored id is carried out; the other
// two entries stay in the list.
TEST_F(TavernStateTest, TickRemovesLiveScheduledObjectsAndEndedAdverts) {
  // The adverts' guests are free farmers of the mill.
  Ko::Test::PlaceholderAssets assets;
  Ko::Test::GuestBodies bodies;
  SocialGroup &farmers = *scenario.socialGroups.getOrCreate(Ko::String(u"farmers"));
  farmers.key = u"farmers";
  bodies.dress(farmers);
  Location &mill = scenario.localMap.locations.New();
  mill.key = u"mill";
  for (const char16_t *key : {u"r1", u"r2", u"r3", u"r4", u"r5"}) {
    Resident &r = *scenario.residents.getOrCreate(Ko::String(key));
    r.key = key;
    r.socialGroup = u"farmers";
    mill.residents.add(Ko::String(key));
  }
  // The fixture doesn't restore the clock, so the test keeps the old value.
  const Ko::Flt frameHours = gameClock.frameHours;
  gameClock.frameHours = 0.5f;
  GameObject &live = GameObjects.New();
  GameObject &kept = GameObjects.New();
  live.setId(Ko::UID().makeNew());
  kept.setId(Ko::UID().makeNew());
  Thing elsewhere;  // no world object: never removed
  elsewhere.setId(Ko::UID().makeNew());
  ScheduledRemoval &a = t.scheduledRemovals.New();
  // An entry holds both the address and the id. The address alone couldn't tell whether the same
  // object is still there.
  a.object = &live, a.id = live.id();
  ScheduledRemoval &b = t.scheduledRemovals.New();
  b.object = &kept, b.id = kept.id();
  kept.setId(Ko::UID().makeNew());  // another object at that address now
  ScheduledRemoval &c = t.scheduledRemovals.New();
  c.object = &elsewhere, c.id = elsewhere.id();
  // One advert still waits for its next guest; the other brings its last one and ends.
  for (Ko::Int left : {2, 1}) {
    Advert &advert = t.adverts.New();
    advert.locationKey = u"mill";
    advert.crier.targetGroups.add(Ko::String(u"farmers"));
    advert.guestsLeft = left;
    // With a frame of 0.5 hours the first timer goes from 3.0 to 2.5 and brings nobody. The
    // second, at 0.25, runs out, brings its one remaining guest and ends the advert.
    advert.timer = left == 2 ? 3.0f : 0.25f;
  }
  // Set by hand because the adverts were put straight into the list. The advert that ends has to
  // clear it.
  mill.advertRunning = 1;
  t.tick();
  // Put back before the first ASSERT, which would leave the test early and carry the long frame
  // into later tests.
  gameClock.frameHours = frameHours;
  ASSERT_EQ(GameObjects.count(), 1);
  // Compared by address: removing the first object must not move the second, since the removal
  // entries hold plain pointers.
  EXPECT_EQ(&GameObjects[0], &kept);
  ASSERT_EQ(t.scheduledRemovals.count(), 2);
  EXPECT_EQ(t.scheduledRemovals[0].object, &kept);
  ASSERT_EQ(Guests.count(), 1);
  // Which of the five residents comes is left open, so only the first letter their keys share is
  // checked.
  EXPECT_EQ(std::string(Ko::String8(Guests[0].validResident()->key)()).substr(0, 1), "r");
  EXPECT_EQ(mill.advertRunning, 0);
  ASSERT_EQ(t.adverts.count(), 1);
  EXPECT_EQ(t.adverts[0].guestsLeft, 2);
  EXPECT_FLOAT_EQ(t.adverts[0].timer, 2.5f);
  // The objects, guests and scenario entries are global, so they are removed here for the tests
  // that follow.
  GameObjects.clear();
  Guests.clear();
  scenario.localMap.locations.removeElement(&mill, true);
  scenario.residents.clear();
  scenario.socialGroups.clear();
}

// The ring menu's command 72 places its object; any other command nothing.
TEST_F(TavernStateTest, TheRingsPlacingCommandPutsItsObjectIntoTheWorld) {
  Ko::Test::PlaceholderAssets assets;
  // Both calls use the same place, so the command number alone makes the difference.
  t.placeRingObject(71, Ko::Vec(1, 0, 2));
  EXPECT_EQ(GameObjects.count(), 0);
  t.placeRingObject(72, Ko::Vec(1, 0, 2));
  EXPECT_EQ(GameObjects.count(), 1);
  GameObjects.clear();
}

TEST_F(TavernStateTest, MenuNeedsTheIngredientsOfItsKnownRecipes) {
  Recipe &stew = *scenario.recipes.getOrCreate(Ko::String(u"testStew"));
  // getOrCreate can return a recipe that already exists, so its ingredients are emptied first.
  stew.ingredients.clear();
  stew.ingredients.add(Ko::String(u"Meat"));
  stew.ingredients.add(Ko::String(u"carrot"));
  t.menuPositions.New().key = u"testStew";
  // A position whose recipe isn't in the scenario has to be passed over without stopping the
  // search.
  t.menuPositions.New().key = u"noSuchRecipe";
  const struct {
    const Ko::Char *key;
    // Keys match ignoring case in both directions: "meat" finds "Meat" and "CARROT" finds
    // "carrot". An empty key matches nothing.
    Ko::Bool used;
  } cases[] = {{u"meat", true}, {u"CARROT", true}, {u"flour", false}, {u"", false}};
  for (const auto &c : cases) EXPECT_EQ(t.menuUsesResource(Ko::String(c.key)), c.used);
  // The scenario outlives the test, and the fixture's reset is not relied on to remove the recipe.
  scenario.recipes.removeKey(Ko::String(u"testStew"));
}
}  // namespace
