// Adventurer quests: the campaign quest played from its definition to the adventurer's return,
// the threat roll against its shown chance, give-ups, generated quests and the manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/content/scenario.h"
#include "quest_test_support.h"

namespace {
using namespace QuestTest;
using Ko::Flt;
using Ko::Int;
using Ko::String;
using Ko::UID;

// Turns the journal into plain strings, so that a whole quest can be compared in one check, order
// included.
std::vector<std::string> Journal(const QuestAdventurer &q) {
  std::vector<std::string> lines;
  for (const QuestJournalLog &l : q.journal) lines.push_back(Text(l.text));
  return lines;
}

// Supplies the texts from which the journal is built. The #name1 mark is replaced by the
// adventurer's name, giving "prep Bram", and "win " is followed by the text of the beaten threat.
class CampaignQuest : public Quests {
 protected:
  CampaignQuest() {
    SetText(u"quest.report_prep", u"prep #name1");
    SetText(u"quest.report_arrive", u"arrive");
    SetText(u"quest.report_win", u"win ");
    SetText(u"quest.report_victory", u"victory");
    SetText(u"quest.str_thug", u"thug");
    SetText(u"quest.str_bear", u"bear");
    SetText(u"quest.cha_dog", u"dog");
  }
};

TEST_F(CampaignQuest, IsWonAtTheCaveAndRunsItsSuccessScriptOnceAtHome) {
  // 1 unit is a 4-hour walk home, 7 units 28 hours: longer than a finished quest waits.
  for (Flt distance : {1.0f, 7.0f}) {
    SCOPED_TRACE(distance);
    Clear();
    // The catalogues are built before the campaign, whose definitions take their threats and
    // rewards from them.
    QuestThreat::buildTable();
    QuestReward::buildTable();
    joinHomeAndCave(distance);
    countingScript(u"q.act1camp.succ", "succRuns");
    createCampaignQuests();
    QuestBase &def = *scenario.quests.find(u"act1campA");
    ASSERT_EQ(def.threats.count(), 3);
    EXPECT_EQ(Text(def.threats[0].key), "str_thug");
    EXPECT_EQ(Text(def.threats[2].key), "cha_dog");
    EXPECT_EQ(def.threats[1].difficulty, 3);
    EXPECT_EQ(def.threats[2].difficulty, 2);
    ASSERT_EQ(def.rewards.count(), 1);
    EXPECT_EQ(Text(def.rewards[0].key), "rew_money1");

    QuestAdventurer &q = tavernState.adventurerQuests.New();
    QuestAdventurer::fromBase(q, def);
    // The largest Int, so giving up practically never uses up the attempts of this quest.
    EXPECT_EQ(q.attemptsLeft, 2147483647);
    EXPECT_TRUE(q.noExpiry);
    EXPECT_EQ(Text(q.location), "cave1");
    // Creating the quest also marks its place, which keeps other quests away from it until this
    // one is removed.
    EXPECT_EQ(place(u"cave1").questId, q.id);
    EXPECT_EQ(q.threats[0].difficulty, 3);

    q.assign(&hero);
    EXPECT_EQ(heroResident.reservedId1, q.id);
    EXPECT_EQ(q.stats, stats()[0]);
    ASSERT_TRUE(startQuestTrip(hero, q.id));
    EXPECT_TRUE(hero.hidden);
    ASSERT_EQ(transports.count(), 1);
    EXPECT_EQ(transports[0].kind, Transport::TO_QUEST);
    EXPECT_FLOAT_EQ(transports[0].speed, 0.25f);
    // A trip to an unknown quest is refused, and the adventurer's current one is left as it is.
    EXPECT_FALSE(startQuestTrip(hero, Ko::UID().makeNew()));
    // At 0.25 units an hour the short road takes 4 hours, about 8 ticks, and the long one 28
    // hours, about 56, so 1000 is only a guard.
    int ticks = 0;
    while (!q.arrived && ticks++ < 1000) tick(0.5f);
    ASSERT_TRUE(q.arrived);
    EXPECT_TRUE(transports.count() == 0);
    EXPECT_EQ(q.currentThreat, 0);
    tick(0.01f);  // the first step comes with the first tick after the arrival
    EXPECT_EQ(q.currentThreat, 1);
    // Steps lie 3 hours apart. Exactly 3 hours after the first is not yet enough; the small tick
    // that follows carries the timer over.
    tick(3.0f);
    EXPECT_EQ(q.currentThreat, 1);
    tick(0.01f);
    EXPECT_EQ(q.currentThreat, 2);
    // The third and last threat is beaten in this tick, and the same tick ends the quest, counts
    // the completion and sends him home.
    tick(3.01f);
    const Ko::Dbl won = gameClock.totalHours;
    EXPECT_TRUE(q.finished);
    EXPECT_EQ(q.result, 1);
    EXPECT_EQ(def.completions, 1);
    EXPECT_EQ(Journal(q), (std::vector<std::string>{"prep Bram", "arrive", "win thug", "win bear", "win dog", "victory"}));
    ASSERT_EQ(transports.count(), 1);
    EXPECT_EQ(transports[0].kind, Transport::FROM_QUEST);

    // No further steps while he walks home, and the quest waits for him however long it takes.
    const UID id = q.id;
    for (ticks = 0; transports.count() && ticks < 1000; ++ticks) tick(1.0f);
    EXPECT_EQ(transports.count(), 0);
    // One hour of slack for the whole-hour ticks. For the long road this is over 27 hours, so the
    // quest has outlived the usual 24 because its adventurer was still away.
    EXPECT_GT(gameClock.totalHours - won, distance * 4 - 1);
    QuestAdventurer *home = tavernState.findQuest(id);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(Global("succRuns"), 1);
    EXPECT_FALSE(home->assigned);
    EXPECT_EQ(home->currentThreat, 0);
    EXPECT_EQ(Journal(*home).size(), 6u);
    EXPECT_FALSE(heroResident.reservedId1.valid());
    EXPECT_FALSE(hero.hidden);
    // It goes 24 hours after its end, freeing the cave.
    while (gameClock.totalHours + 1 < won + 24) tick(1.0f);
    // After the long road the 24 hours are already over and the loop above does not run. The quest
    // is still found because no tick has followed the one that brought him home; the next one
    // removes it.
    EXPECT_NE(tavernState.findQuest(id), nullptr);
    tick(2.0f);
    EXPECT_EQ(tavernState.findQuest(id), nullptr);
    EXPECT_FALSE(place(u"cave1").questId.valid());
    EXPECT_EQ(Global("succRuns"), 1);
  }
}

TEST_F(Quests, AQuestWithoutThreatsIsWonAtItsFirstStep) {
  QuestAdventurer &q = tavernState.adventurerQuests.New();
  q.id.makeNew();
  q.assign(&hero);
  // Called directly, which skips the trip and puts the adventurer at the quest at once.
  q.arrive();
  tick(0.1f);
  EXPECT_EQ(q.result, 1);
  EXPECT_TRUE(q.finished);
}

TEST_F(Quests, TheRollSucceedsAsOftenAsTheChanceShown) {
  const struct {
    Flt stat;
    Int difficulty;
    Flt shown;
  } cases[] = {{7, 7, 58.33f}, {2, 8, 0}, {3, 8, 2.78f}, {9, 4, 100}, {4.9f, 4, 58.33f}, {10, 4, 100}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.stat << " against " << c.difficulty);
    QuestThreat t;
    t.stat = 2;
    t.difficulty = c.difficulty;
    // Stat numbers start at 1 while the array starts at 0, so stat 2 is read from the second
    // element.
    Flt s[5] = {0, c.stat, 0, 0, 0};
    EXPECT_NEAR(QuestThreat::chance(t, s), c.shown, 0.01f);
    int wins = 0;
    const int n = 36000;
    for (int i = 0; i < n; ++i) wins += QuestThreat::roll(t, s);
    // With 36000 rolls the share strays by about 0.26 points at most as a standard deviation, so
    // 0.8 is tight without failing by chance.
    EXPECT_NEAR(100.0 * wins / n, c.shown, 0.8);
    if (c.shown == 0) {
      // Zero and one hundred are checked exactly, since the tolerance above would let a rare wrong
      // roll through.
      EXPECT_EQ(wins, 0);
    }
    if (c.shown == 100) {
      EXPECT_EQ(wins, n);
    }
  }
  // Without stats, or for a stat outside 1..5, the stat is 0.
  QuestThreat t;
  t.stat = 6;
  t.difficulty = 1;
  Flt s[5] = {9, 9, 9, 9, 9};
  // Stat 6 is out of range, so none of the nines is used. A stat of 0 against 1 needs an 8 or
  // more, 15/36 = 41.67.
  EXPECT_NEAR(QuestThreat::chance(t, s), 41.67f, 0.01f);
  // Null stats give no chance at all, even against a difficulty of 1.
  EXPECT_EQ(QuestThreat::chance(t, nullptr), 0);
}

TEST_F(Quests, ALostThreatGivesUpInHalfTheDrawsAtTheFirstAndAlwaysAtTheFifth) {
  for (Int at : {0, 4}) {
    QuestAdventurer q;
    q.notify = 0;
    // Large enough that 4000 give-ups cannot use the attempts up, which would finish the quest and
    // end the experiment.
    q.attemptsLeft = 1000000;
    // A difficulty of 50 is out of reach, so every roll is lost and only the decision to give up
    // varies.
    for (int i = 0; i < 5; ++i) q.threats.New().difficulty = 50;
    // An adventurer without stats (a guest without a resident) rolls 0.
    q.assign(&Guests.New());
    int giveUps = 0;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
      // Resolving a threat changes all of this, so the quest is put back to the same state before
      // each draw.
      q.assigned = q.arrived = 1;
      q.currentThreat = at;
      const Int before = q.attemptsLeft;
      q.resolveThreat();
      // A give-up costs one attempt and going on costs none, which is how the two outcomes are
      // told apart.
      if (q.attemptsLeft < before) {
        ++giveUps;
        // No place on the map: he is back at once and the quest waits again.
        EXPECT_FALSE(q.assigned);
        EXPECT_EQ(q.currentThreat, 0);
      } else {
        EXPECT_EQ(q.currentThreat, at + 1);
      }
    }
    // Half of 4000 is 2000 with a margin of 120, nearly four standard deviations of about 32.
    if (at == 0) EXPECT_NEAR(giveUps, n / 2, n * 0.03);
    else EXPECT_EQ(giveUps, n);
    EXPECT_FALSE(q.finished);
  }
}

TEST_F(Quests, AGiveUpOnTheLastAttemptFailsTheQuestAndItsImmediateReturnRunsTheFailureScript) {
  countingScript(u"fail", "failRuns");
  countingScript(u"succ", "succRuns");
  QuestAdventurer q;
  q.scriptFinishS = u"succ";
  q.scriptFinishF = u"fail";
  q.threats.New().difficulty = 50;
  q.threats[0].stat = 1;
  Flt s[5] = {};
  q.assign(&hero);
  // Assigning takes the stats from the hero's resident, so the zeros have to be put in afterwards.
  q.stats = s;
  q.arrived = 1;
  q.currentThreat = 4;  // past the threats' fifth place any loss gives up
  q.threats.New().difficulty = 50;
  q.threats.New().difficulty = 50;
  q.threats.New().difficulty = 50;
  q.threats.New().difficulty = 50;
  // The quest has one attempt by default, so this give-up is the last. It has no place to walk
  // home from, so the return happens inside this call and the failure script has already run when
  // it comes back.
  q.resolveThreat();
  EXPECT_TRUE(q.finished);
  EXPECT_EQ(q.result, 0);
  EXPECT_EQ(Global("failRuns"), 1);
  EXPECT_EQ(Global("succRuns"), 0);
}

TEST_F(Quests, GeneratedQuestsSpreadTheirLevelsPoints) {
  const struct {
    Int level;
    Int minPoints, maxPoints, rewards;
  } cases[] = {{9, 19, 26, 4}, {1, 3, 10, 1}, {4, 9, 16, 2}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.level);
    std::set<Int> points, counts;
    for (int i = 0; i < 400; ++i) {
      QuestAdventurer q;
      QuestAdventurer::generate(q, c.level, String(), String());
      Int sum = 0;
      for (const QuestThreat &t : q.threats) {
        EXPECT_GE(t.difficulty, 1);
        // A threat starts at difficulty 1, so only what lies above it counts as a point spent from
        // the level's budget.
        sum += t.difficulty - 1;
      }
      points.insert(sum);
      counts.insert(q.threats.count());
      EXPECT_EQ(q.rewards.count(), c.rewards);
      EXPECT_EQ(Text(q.name), "S");
      EXPECT_TRUE(q.id.valid());
    }
    // Both ends must be met exactly, so 400 quests have to reach the smallest and the largest
    // budget and never leave the range.
    EXPECT_EQ(*points.begin(), c.minPoints);
    EXPECT_EQ(*points.rbegin(), c.maxPoints);
    EXPECT_EQ(counts, (std::set<Int>{2, 3, 4, 5}));
  }
}

TEST_F(Quests, APlaceWithWeightsDrawsOnlyItsThreats) {
  const std::set<std::string> listed = {"str_thug", "str_bear", "dex_bush", "dex_guard",
                                        "int_guards", "cha_tired", "cha_greed", "end_climb"};
  std::set<std::string> drawn;
  SetText(u"quest.act2campGood", u"Camp");
  for (int i = 0; i < 300; ++i) {
    QuestAdventurer q;
    QuestAdventurer::generate(q, 3, String(), u"act2campGood");
    EXPECT_EQ(Text(q.name), "Camp");
    for (const QuestThreat &t : q.threats) drawn.insert(Text(t.key));
  }
  // Equality checks both directions: no threat from outside the list is drawn, and 300 quests of
  // at least two threats bring up each of the eight.
  EXPECT_EQ(drawn, listed);
}

TEST_F(Quests, TheManagersCountdownRunsAtTheQuestRatio) {
  joinHomeAndCave(1);
  // Ratio 0: never.
  tavernState.questsRatio = 0;
  questManager.countdown = 24;
  for (int i = 0; i < 1000; ++i) {
    // The frame length is set by hand and the manager updated alone, so no clock, transport or
    // quest step interferes.
    gameClock.frameHours = 1;
    questManager.update();
  }
  EXPECT_EQ(tavernState.adventurerQuests.count(), 0);
  // Ratio 2: 24 hours last 48.
  tavernState.questsRatio = 2;
  // At ratio 2 an hour takes half an hour off the countdown: 47 hours use 23.5 of the 24, and the
  // next 1.1 use 0.55, just past the end.
  gameClock.frameHours = 47;
  questManager.update();
  EXPECT_EQ(tavernState.adventurerQuests.count(), 0);
  gameClock.frameHours = 1.1f;
  questManager.update();
  ASSERT_EQ(tavernState.adventurerQuests.count(), 1);
  // The countdown is drawn anew when it runs out, somewhere between 24 and 48.
  EXPECT_GE(questManager.countdown, 24);
  EXPECT_LE(questManager.countdown, 48);
  // The one free site holds it, with the notification; the next finds none.
  const QuestAdventurer &q = tavernState.adventurerQuests[0];
  EXPECT_EQ(Text(q.location), "cave1");
  EXPECT_EQ(place(u"cave1").questId, q.id);
  EXPECT_EQ(notificationLog.entries.count(), 1);
  EXPECT_EQ(randomQuestSite(), nullptr);
  const UID second = questManager.generate();
  // With no free site a quest is still created, but without a location and without a notification,
  // so callers must not assume that it has a place.
  EXPECT_TRUE(tavernState.findQuest(second)->location.length() == 0);
  EXPECT_EQ(notificationLog.entries.count(), 1);
}

TEST_F(Quests, AWaitingQuestExpiresAfter240HoursUnlessItNeverExpires) {
  joinHomeAndCave(1);
  for (Ko::Byte never : {0, 1}) {
    SCOPED_TRACE(int(never));
    tavernState.adventurerQuests.clear();
    QuestAdventurer &q = tavernState.adventurerQuests.New();
    QuestAdventurer::generate(q, 1, u"cave1", String());
    q.noExpiry = never;
    const UID id = q.id;
    EXPECT_EQ(place(u"cave1").questId, id);
    // The clock stops at 239 hours, one short of the limit; the 1.5 that follow bring it to 240.5.
    for (int i = 0; i < 239; ++i) tick(1);
    EXPECT_NE(tavernState.findQuest(id), nullptr);
    tick(1.5f);
    EXPECT_EQ(tavernState.findQuest(id) == nullptr, !never);
    // The mark on the place lives exactly as long as the quest: expiry clears it, and a quest that
    // never expires keeps it.
    EXPECT_EQ(place(u"cave1").questId.valid(), Ko::Bool(never));
    // Clearing the list does not take the mark off the place, so it is removed by hand.
    place(u"cave1").questId.zero();
  }
}

TEST_F(Quests, RelinkingBindsTheStoredGuestOrLeavesTheQuestUnbound) {
  QuestAdventurer q;
  q.id.makeNew();
  // Only the id is set, as after a load; relink has to find the guest and fetch the stats from it.
  q.adventurer.setId(hero.id());
  q.relink();
  EXPECT_EQ(q.adventurer.get(), &hero);
  EXPECT_EQ(q.stats, stats()[0]);
  QuestAdventurer stray;
  stray.id.makeNew();
  stray.adventurer.setId(Ko::UID().makeNew());
  stray.relink();
  EXPECT_EQ(stray.adventurer.get(), nullptr);
  // With no guest there is nobody to take stats from, so they stay null along with the link.
  EXPECT_EQ(stray.stats, nullptr);
}

TEST_F(Quests, TheGameTakesAnAdventurersStatsAndQuestFromHisResident) {
  Resident &r = *scenario.residents.getOrCreate(Ko::String(u"bram"));
  r.key = u"bram";
  r.stats.stat1 = 3;
  r.stats.stat5 = 7;
  Guest &guest = Guests.New();
  guest.bindResident(&r);
  Guest &stranger = Guests.New();  // no resident: nothing to take or write
  QuestAdventurer q;
  q.id.makeNew();
  q.assign(&guest);
  ASSERT_NE(q.stats, nullptr);
  // The quest reads the resident's stats as an array of five, with stat1 at index 0 and stat5 at
  // index 4.
  EXPECT_EQ(q.stats[0], 3);
  EXPECT_EQ(q.stats[4], 7);
  EXPECT_TRUE(r.reservedId1 == q.id);
  EXPECT_EQ(guestOnQuest(q.id), &guest);
  // An empty id must not match, or a guest whose resident has no reservation would seem to be on a
  // quest.
  EXPECT_EQ(guestOnQuest(Ko::UID()), nullptr);
  QuestAdventurer other;
  other.assign(&stranger);
  EXPECT_EQ(other.stats, nullptr);
  // Writing an empty id is how a reservation is released, after which the lookup by quest finds
  // nobody.
  setResidentQuest(guest, Ko::UID());
  EXPECT_EQ(guestOnQuest(q.id), nullptr);
}
// A generated quest has no success script: once its adventurer is home after a victory it pays
// what it promised, by the reward's key; a lost one or a designed quest with a success script
// of its own pays nothing here.
TEST_F(Quests, AWonGeneratedQuestPaysItsRewardsWhenItsAdventurerIsHome) {
  const struct {
    const Ko::Char *reward;
    Int level;
    Int result;  // 1 won, 0 lost
    bool designed;
    Int gold, recipes;
    Flt influence;
  } cases[] = {
      {u"rew_money1", 3, 1, false, 300, 0, 0},  {u"rew_money2", 3, 1, false, 750, 0, 0},
      {u"rew_money3", 12, 1, false, 4500, 0, 0}, {u"rew_infl", 1, 1, false, 0, 0, QuestAdventurer::RewardInfluence},
      {u"rew_rec", 1, 1, false, 0, 1, 0},        {u"rew_thx", 5, 1, false, 0, 0, 0},
      {u"rew_money1", 3, 0, false, 0, 0, 0},     {u"rew_money1", 3, 1, true, 0, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Text(String(c.reward)) + " level " + std::to_string(c.level) + (c.result ? " won" : " lost") +
                 (c.designed ? " designed" : ""));
    Clear();
    QuestReward::buildTable();
    joinHomeAndCave(1.0f);
    // The village lies close to the cave and farTown well away on the other side, so the checks
    // below can tell that influence goes to the near town alone.
    Location &town = AddPlace(scenario.localMap, u"village", Ko::Vec2(1.2f, 0.3f));
    town.town = 1;
    AddPlace(scenario.localMap, u"farTown", Ko::Vec2(-3, 0)).town = 1;
    scenario.localMap.relink();
    Recipe &stew = *scenario.recipes.getOrCreate(String(u"stew"));
    stew.key = u"stew";
    stew.rarity = 1;
    // With stew the one recipe in the scenario and none known yet, a recipe reward has exactly one
    // thing it can teach.
    tavernState.knownRecipes.known.clear();
    if (c.designed) countingScript(u"q.won", "wonRuns");

    QuestAdventurer &q = tavernState.adventurerQuests.New();
    q.id.makeNew();
    q.level = c.level;
    q.location = u"cave1";
    if (c.designed) q.scriptFinishS = u"q.won";
    q.rewards.add(*questRewardCatalogue.find(String(c.reward)));
    q.assign(&hero);
    q.arrived = 1;
    // As the last step ends it.
    q.finished = 1;
    q.result = c.result;
    // The time of the end is set too, because the quest's 24-hour wait is counted from it.
    q.finishHour = gameClock.totalHours;
    q.returnHome();
    const Int gold = tavernState.gold;
    for (int ticks = 0; transports.count() && ticks < 100; ++ticks) {
      // Checked before each tick, so the tick that brings him home may pay while any earlier
      // payment fails.
      EXPECT_EQ(tavernState.gold, gold) << "paid before he is home";
      tick(1.0f);
    }
    ASSERT_EQ(transports.count(), 0);
    EXPECT_EQ(tavernState.gold - gold, c.gold);
    EXPECT_EQ(tavernState.knownRecipes.known.count(), c.recipes);
    EXPECT_FLOAT_EQ(town.influence, c.influence);
    EXPECT_FLOAT_EQ(scenario.localMap.findLocation(u"farTown")->influence, 0);
    // Once: the quest is home and reset, nothing pays again.
    for (int i = 0; i < 30; ++i) tick(1.0f);
    EXPECT_EQ(tavernState.gold - gold, c.gold);
  }
  // The stew recipe is global state that the next test should not find.
  scenario.recipes.clear();
}
}  // namespace
