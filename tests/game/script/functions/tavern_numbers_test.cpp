// The script functions over script variables, the tavern's numbers and the game clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/timer.h"
#include "engine/math/random.h"
#include "event_test_support.h"
#include "game/base/game_hooks.h"
#include "game/base/notifications.h"
#include "game/tavern/tavern_records.h"

namespace {
using namespace Ko;
using ScriptTest::Results;
using Strings = std::vector<std::string>;

// Every test here works on process-wide objects (tavernState, statistics, notificationLog, Time),
// so what one test writes would reach the next unless the fixture puts it back.
class ScriptNumbers : public EventTest::Fixture {
 protected:
  void SetUp() override {
    EventTest::Fixture::SetUp();
    // The counts the game's actions keep, as another test may have left them.
    tavernState.simpleStats.clear();
  }
  // Restores the fields the tests below change, then lets the base fixture clean up last.
  // maxStorey is not in the list, so a test that sets it has to reset it itself.
  void TearDown() override {
    TavernState &t = tavernState;
    t.gold = 0;
    t.fameLimit = 100;
    t.goldLimit = 99999999;
    t.simpleStats.clear();
    statistics.clear();
    notificationLog.clear();
    Time.setSpeed(1);
    EventTest::Fixture::TearDown();
  }
};

TEST_F(ScriptNumbers, VariablesTakeTheirTypeFromTheValue) {
  scenario.variables.mapGetOrAdd(u"two")->set(Int(2));
  scenario.variables.mapGetOrAdd(u"text")->set(String(u"x"));
  struct Case {
    const char *call;
    Strings results;
  } cases[] = {
      {"Var('a', true)", {"f:1"}},      // a boolean is kept as the integer 1
      {"Var('a')", {"f:1"}},
      {"Var('b', '3.5')", {"f:3.5"}},   // a text holding a number is a number
      {"Var('c', 'word')", {"s:word"}},
      {"Var('c', {})", {"s:word"}},     // no value that fits: unchanged
      {"Var('n')", {}},                 // nil, the variable made typeless
      {"Var('')", {}},
      {"VarAdd('two', 1.7)", {"f:3"}},
      {"VarAdd('text', 2)", {"s:x2.000"}},
      {"VarAdd('text', 'y')", {"s:x2.000y"}},
      {"VarAdd('b', '1')", {"f:4.5"}},
      {"VarAdd('fresh', 5)", {}},       // never gives a type
      {"Var('A', 7)", {"f:7"}},         // another variable than "a"
      {"Var('a')", {"f:1"}},
  };
  // The rows share one set of variables and run in order, so a row may rely on an earlier one. An
  // integer variable stays an integer: 2 with 1.7 added gives 3, not 3.7. A text variable gets the
  // number appended with three decimals, so "x" becomes "x2.000" and then "x2.000y".
  for (const Case &c : cases) EXPECT_EQ(Results(c.call), c.results) << c.call;
  // find gives null for a missing name, so this proves that Var('n') left an entry behind, even
  // though it returned nothing.
  const Varible *n = scenario.variables.find(u"n");
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->type, VARIBLE_NONE);
  EXPECT_EQ(n->name, String(u"n"));
  EXPECT_NE(scenario.variables.find(u"a"), scenario.variables.find(u"A"));
  // Cleared first, so that the 7 checked below can come from this run alone. The assignment stands
  // after RemoveVar('absent'), which shows that removing an unknown name does not stop the script.
  ScriptTest::SetNil("r1");
  Run("RemoveVar('a') RemoveVar('absent') r1 = Var('A')");
  EXPECT_EQ(scenario.variables.find(u"a"), nullptr);
  EXPECT_EQ(scriptRunner.getGlobalInt("r1"), 7);
}

TEST_F(ScriptNumbers, TavernNumbersAndLimits) {
  TavernState &t = tavernState;
  t.gossipPolitical = 10;
  // A draw of 100 from GoldLvl's 90 to 110.
  Byte seed[16] = {};
  for (;; ++seed[0]) {
    Random.seed(seed);
    // The draw is made on a copy, so Random itself stays at the start of the seeded sequence and
    // its first draw from 90 to 110 is still the 100 found here. A row placed before GoldLvl that
    // draws a number would break this.
    RandomGenerator probe = Random;
    if (probe(90, 110) == 100) break;
  }
  struct Case {
    const char *call;
    Strings results;
  } cases[] = {
      {"Gold(12.9)", {"f:12"}},
      {"Gold('x')", {"f:12"}},            // not a number: read only
      {"GoldLimit('x')", {"f:0"}},        // read as a number either way
      {"GoldLimit(12345.9)", {"f:12345"}},
      {"FameLimit(3)", {"f:3"}},
      {"Fame(5)", {"f:50"}},              // above the limit all the same
      {"Fame()", {"f:50"}},
      {"Fame(3)", {"f:30"}},
      {"GoldLvl(-2)", {"f:-1500"}},
      {"Gold(999)", {"f:999"}},
      {"RemoveGold(1000)", {"b:false"}},
      {"Gold()", {"f:999"}},
      {"RemoveGold('x')", {"b:true"}},
      {"getSimpleStats('none')", {"i:-1"}},
      {"getSimpleStats()", {"i:-1"}},
      {"RatsKilled()", {"i:0"}},
      {"getGossips(2)", {"f:10"}},
      {"getGossips(4)", {"f:-1"}},
      {"getGossips()", {}},
      {"AddGossips(1)", {}},
      {"TradeRoadsNumber()", {"f:0"}},
      {"MaxTavernLevel(2)", {"f:2"}},
  };
  // State carries over between rows: Gold('x') reads the 12 stored by the row before, and
  // RemoveGold(1000) is refused at 999 gold and leaves all of it, as the next row shows.
  for (const Case &c : cases) EXPECT_EQ(Results(c.call), c.results) << c.call;
  EXPECT_EQ(t.maxStorey, 2);
  EXPECT_EQ(t.goldLimit, 12345);
  EXPECT_EQ(t.simpleStats.count(), 1);  // only RatsKilled made one
  EXPECT_NE(t.simpleStats.find(u"ratsKilled"), nullptr);
  // TearDown above does not restore this field. The checks before it are all EXPECTs, so a failure
  // cannot skip the reset.
  t.maxStorey = 0;
}

TEST_F(ScriptNumbers, AnInjectedLossTakesTheGoldBelowZeroAndPostsTheSignedAmount) {
  tavernState.gold = 10;
  Run("NotificationInject(-30)");
  EXPECT_EQ(tavernState.gold, -20);
  ASSERT_EQ(notificationLog.entries.count(), 1);
  EXPECT_EQ(notificationLog.entries[0].text, String(u"-30"));
  EXPECT_EQ(notificationLog.entries[0].kind, 0);
  // The gains continue from the debt: -20 + 25 = 5. The word is no number, so it leaves the gold
  // at 5 but still posts an entry, with a space where the sign would stand.
  Run("NotificationInject(25) NotificationInject('wood')");
  EXPECT_EQ(tavernState.gold, 5);
  ASSERT_EQ(notificationLog.entries.count(), 3);
  EXPECT_EQ(notificationLog.entries[1].text, String(u"+25"));
  EXPECT_EQ(notificationLog.entries[2].text, String(u" 0"));
}

TEST_F(ScriptNumbers, IncomeAddsEveryDayOfTheTotalAndTodayOfTheCategoriesButSix) {
  // getOrCreate makes a missing series, so calling this without adding a value leaves an empty
  // one.
  auto series = [](Int category) -> Statistic & { return *statistics.income.getOrCreate(category); };
  series(0).values.add(10.7f);
  series(0).values.add(20.6f);
  series(1).values.add(3.9f);
  for (Int c : {2, 3, 4, 5, 6, 7}) series(c);
  // Each value loses its fraction before it is added: 10 + 20 + 3 = 33, whereas the plain sum 35.2
  // would give 35.
  EXPECT_EQ(Results("getIncome()"), Strings{"f:33"});
  // Reading today's value from an empty category gives it a first entry of 0. Category 6 is
  // skipped, so its series stays empty.
  for (Int c : {2, 3, 4, 5, 7}) {
    ASSERT_EQ(series(c).values.count(), 1) << c;
    EXPECT_EQ(series(c).values[0], 0);
  }
  EXPECT_EQ(series(6).values.count(), 0);
}

TEST_F(ScriptNumbers, TheHourIsStoredUnwrappedAndTheSpeedStepsPressTheirControls) {
  EXPECT_EQ(Results("Hour(30)"), Strings{"f:30"});
  EXPECT_EQ(gameClock.hourOfDay, 30);
  gameClock.day = 4;
  gameClock.totalHours = 77.5;
  EXPECT_EQ(Results("DayPassed()"), Strings{"f:4"});
  EXPECT_EQ(Results("TimePassed()"), Strings{"f:77.5"});

  // 0 stops and 1 plays as the HUD's controls do; another step changes nothing.
  Time.setSpeed(2.7f);
  EXPECT_EQ(Results("GameSpeed()"), Strings{"f:2"});
  const struct {
    const char *call, *result;
    Int clock;
  } steps[] = {{"GameSpeed(0)", "f:0", 0}, {"GameSpeed(3)", "f:0", 0}, {"GameSpeed(1)", "f:1", 1}, {"GameSpeed()", "f:1", 1}};
  // Each row starts from the speed the row before left, so GameSpeed(3) reports the 0 set just
  // above it.
  for (const auto &s : steps) {
    EXPECT_EQ(Results(s.call), Strings{s.result}) << s.call;
    EXPECT_EQ(gameClock.speed, s.clock) << s.call;
  }
  // The HUD's speed-up and fastest run the game at 2 and 4.
  gameClock.speed = 0;
  // The clock was stopped beforehand, so the 1 below shows that a faster step also starts it
  // again. The factor itself is held by Time, while the clock's own speed stays at 1.
  EXPECT_EQ(Results("GameSpeed(2)"), Strings{"f:2"});
  EXPECT_FLOAT_EQ(Time.speed(), 2);
  EXPECT_EQ(gameClock.speed, 1);
  EXPECT_EQ(Results("GameSpeed(4)"), Strings{"f:4"});
  EXPECT_EQ(Results("GameSpeed()"), Strings{"f:4"});
}
}  // namespace
