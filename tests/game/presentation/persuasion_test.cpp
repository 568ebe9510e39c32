/*
 * Checks the arithmetic that the card and wheel games share, by calling it directly with no game
 * running. A target is set up from a trait, a value and a base, and then gives skill factors, card
 * scores, a threshold and spin scores. The shared persuasionResult turns a wheel average or a card
 * margin into success or failure and applies an outcome to the candidate. It and the innkeeper's
 * skills are globals, so what one test leaves in them is there for the next. Tests that depend on
 * chance seed Random first.
 */
#include "game/presentation/persuasion.h"

#include <gtest/gtest.h>

#include "engine/math/random.h"
#include "game/characters/innkeeper_skills.h"
#include "game/characters/wannabe_worker.h"

namespace {
using namespace Ko;

// Name and key are set separately because the lookup can match on either one. Other fields keep
// their defaults.
Trait Named(const Char *name, const Char *key) {
  Trait t;
  t.name = name;
  t.key = key;
  return t;
}

TEST(PersuasionRules, FactorsFollowTheTraitsModifiers) {
  PersuasionTarget target;
  target.setUp(Named(u"lawful", u"lawful"), -1, 1);
  const Flt expected[PersuasionSkillCount] = {0.5f, 1.25f, 1.25f, 0.0f, 2.0f};
  for (Int i = 0; i < PersuasionSkillCount; ++i) EXPECT_FLOAT_EQ(target.skillFactor(i), expected[i]) << i;
  // An index outside the five skills gives the neutral factor 1 on both sides of the range.
  EXPECT_FLOAT_EQ(target.skillFactor(5), 1.0f);
  EXPECT_FLOAT_EQ(target.skillFactor(-1), 1.0f);

  target.setUp(Named(u"greedy", u"greedy"), -1, 1);
  // One card of skill 2 and two of skill 4. At neutral factors three cards would score 3, so the
  // 4.5 shows that the trait's modifiers count.
  const Int played[PersuasionSkillCount] = {0, 0, 1, 0, 2};
  EXPECT_FLOAT_EQ(target.cardScore(played), 4.5f);
}

TEST(PersuasionRules, ThresholdIsBasePlusUpToTwo) {
  PersuasionTarget target;
  // With a fixed seed the 200 draws repeat exactly, so the check that all three values turn up
  // can't fail by chance from run to run.
  Random.seed(UID(7, 7, 7, 7));
  bool seen[3] = {};
  for (Int n = 0; n < 200; ++n) {
    target.setUp(Named(u"sly", u"sly"), -4, 4);
    // These two stop the test before a threshold outside 4 to 6 could index past seen.
    ASSERT_GE(target.threshold, 4);
    ASSERT_LE(target.threshold, 6);
    seen[target.threshold - 4] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
  EXPECT_EQ(target.value, -4);
  EXPECT_EQ(target.base, 4);
}

TEST(PersuasionRules, SpinScoreUsesSkillLevelAndUsedSectors) {
  innkeeperSkills.skills.clear();
  for (const Char *key : PersuasionSkillKeys) innkeeperSkills.skills.getOrCreate(String(key))->key = key;
  PersuasionTarget target;
  target.setUp(Named(u"drunkard", u"drunkard"), -3, 3);
  Memc<Int> used;
  EXPECT_EQ(target.spinScore(1, used), 8);
  used.add(1);
  // The same sector drops from 8 to a flat -10 once it is in the used list.
  EXPECT_EQ(target.spinScore(1, used), -10);
  innkeeperSkills.find(u"wisdom")->level = 4;
  // Sector 4 is not in the used list, so it is scored normally, and wisdom's new level of 4 enters
  // the sum: 3 + 4 - 4 = 3.
  EXPECT_EQ(target.spinScore(4, used), 3 + 4 - 4);
  innkeeperSkills.skills.clear();
}

// A translated or unknown name must neither read nor add an unset row.
TEST(PersuasionRules, UnmatchedTraitPlaysNeutralAndAddsNoRow) {
  PersuasionTarget target;
  ASSERT_EQ(target.table.count(), 23);
  target.setUp(Named(u"Rechtschaffen", u"nosuchkey"), -1, 1);
  for (Int i = 0; i < PersuasionSkillCount; ++i) EXPECT_FLOAT_EQ(target.skillFactor(i), 1.0f) << i;
  // The count stays at 23 because a failed lookup must not insert a row.
  EXPECT_EQ(target.table.count(), 23);

  // The key matches nothing here, so the name alone has to find the row, whatever its capitals.
  // The factors are those of "lawful" in the first test.
  target.setUp(Named(u"Lawful", u"otherkey"), -1, 1);
  EXPECT_FLOAT_EQ(target.skillFactor(4), 2.0f);
  EXPECT_FLOAT_EQ(target.skillFactor(3), 0.0f);

  target.setUp(Named(u"Gesetzestreu", u"LAWFUL"), -1, 1);  // the key when the name is translated
  EXPECT_FLOAT_EQ(target.skillFactor(4), 2.0f);
  EXPECT_EQ(target.table.count(), 23);
}

// Both limits are exclusive: an average of 0.1 fails and 0.11 succeeds, a margin of 0 fails and 1
// succeeds.
TEST(PersuasionRules, WheelAndCardsSucceedOnlyAboveTheirLimits) {
  WannabeWorker w;
  w.salary = 100;
  struct Case {
    Flt average;
    bool success;
  };
  for (const Case &c : {Case{0.1f, false}, Case{0.11f, true}, Case{-1.0f, false}}) {
    persuasionResult.fromWheel(&w, c.average, CacheRef<Image>());
    EXPECT_EQ(persuasionResult.kind != PersuasionResult::Failure, c.success) << c.average;
    EXPECT_EQ(persuasionResult.title, c.success ? u"Persuasion successful!" : u"Failed to persuade the employee...");
  }
  for (Int margin : {0, -1}) {
    persuasionResult.fromCards(&w, margin);
    EXPECT_EQ(persuasionResult.kind, PersuasionResult::Failure) << margin;
    // The result object is shared with the wheel cases above, so a failure must show no change or
    // detail left from an earlier success.
    EXPECT_EQ(persuasionResult.change, 0);
    EXPECT_FALSE(persuasionResult.detail.is());
  }
  persuasionResult.fromCards(&w, 1);
  // Which outcome a success brings is drawn at random, so only failure is ruled out.
  EXPECT_NE(persuasionResult.kind, PersuasionResult::Failure);
  EXPECT_EQ(persuasionResult.candidate, &w);
}

TEST(PersuasionRules, OutcomesChangeTheCandidate) {
  Random.seed(UID(3, 1, 4, 1));
  for (Int n = 0; n < 50; ++n) {
    // A new worker for every draw, so each cut starts from 100 and not from a salary already
    // lowered. The change then lies between -50 and -20.
    WannabeWorker w;
    w.salary = 100;
    persuasionResult.candidate = &w;
    persuasionResult.apply(PersuasionResult::SalaryOutcome);
    EXPECT_GE(w.salary, 50);
    EXPECT_LE(w.salary, 80);
    EXPECT_EQ(persuasionResult.change, w.salary - 100);
    EXPECT_LT(persuasionResult.change, 0);
  }
  struct Case {
    PersuasionResult::Outcome outcome;
    // kind is numbered separately from the outcome, which is why the loop checks it and
    // outcomeIndex on their own.
    Int kind;
    const Char *detail;
    // A pointer to the member lets one loop check three different fields.
    Int WannabeWorker::*field;
    Int least, most;
  };
  const Case cases[] = {
      {PersuasionResult::MotivationOutcome, 1, u"Employees morale improved!", &WannabeWorker::motivation, 3, 6},
      {PersuasionResult::LoyaltyOutcome, 3, u"Employees loyality improved!", &WannabeWorker::loyalty, 3, 6},
      {PersuasionResult::LevelOutcome, 2, u"Employees advanced to a higher level!", &WannabeWorker::level, 1, 1},
  };
  for (const Case &c : cases) {
    WannabeWorker w;
    // Read before the outcome is applied, so the reported change is compared with what really
    // happened to the worker.
    const Int before = w.*c.field;
    persuasionResult.candidate = &w;
    persuasionResult.apply(c.outcome);
    EXPECT_EQ(persuasionResult.kind, c.kind);
    EXPECT_EQ(persuasionResult.outcomeIndex, Int(c.outcome));
    EXPECT_EQ(persuasionResult.detail, c.detail);
    EXPECT_EQ(persuasionResult.change, w.*c.field - before);
    EXPECT_GE(persuasionResult.change, c.least);
    EXPECT_LE(persuasionResult.change, c.most);
  }
}

TEST(PersuasionRules, OutcomeDrawsFollowTheWeights) {
  Random.seed(UID(0x1234, 0x5678, 9, 10));
  Int counts[4] = {};
  const Int draws = 100000;
  // The drawn outcome is used directly as an index, so it has to stay within 0 to 3.
  for (Int n = 0; n < draws; ++n) ++counts[persuasionResult.drawOutcome()];
  // The shares fit weights of 12, 5, 3 and 2 out of 22: 12 / 22 is 54.5 percent. At 100000 draws
  // the spread of the largest share is about 0.16 points, well inside the tolerance of 0.5.
  const double expected[4] = {54.5, 22.7, 13.6, 9.1};
  for (Int i = 0; i < 4; ++i) EXPECT_NEAR(100.0 * counts[i] / draws, expected[i], 0.5) << i;
}
}  // namespace
