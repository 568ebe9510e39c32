// The card game's rules without its window: traits won, cards used up, the margin and the
// timed score and end.
#include "game/presentation/persuasion_cards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/timer.h"
#include "game/characters/innkeeper_skills.h"
#include "game/characters/wannabe_worker.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "persuasion_skills.h"

namespace {
using namespace Ko;

// The rules run without a window: tests press the game's buttons through its methods and move the
// clock by hand. Every skill starts at level 3, which gives three cards of each kind.
class CardGameRules : public ::testing::Test {
 protected:
  inline static ULong ticks = 0;
  void SetUp() override {
    ticks = 0;
    Time.setClock(TimeClock{[] { return ticks; }, 1000000});
    Time.create();
    PersuasionTest::GiveSkills(3);
  }
  void TearDown() override {
    PersuasionTest::ClearGame();
    // Time is created again once the system clock is back, so that later tests don't go on from
    // the fixture's counter.
    Time.setClock(SystemClock());
    Time.create();
  }
  void traits(Int n) { traitsOf(w, n); }
  // n may be at most 5, the number of keys below; a larger one would read past the array.
  static void traitsOf(WannabeWorker &w, Int n) {
    static const Char *const keys[] = {u"sly", u"tough", u"brave", u"loyal", u"smart"};
    for (Int i = 0; i < n; ++i) {
      Trait &t = *w.traits.getOrCreate(String(keys[i]));
      t.key = t.name = keys[i];
    }
  }
  // The clock counts a million ticks to the second, so 2.4 adds 2400000. The states see the new
  // time at their next update.
  static void seconds(Dbl s) { ticks += ULong(s * 1000000); }
  // The trait in play won (one intimidation card, threshold 0) or lost (no card, threshold 100).
  static void playTrait(Bool win) {
    PersuasionCardsGame &g = persuasionCards;
    ASSERT_EQ(g.current(), &g.selecting);
    // Overwrites the threshold that was drawn for the trait, so chance has no part in the outcome.
    g.target.threshold = win ? 0 : 100;
    if (win) g.layCard(0);
    g.bet();
    ASSERT_EQ(g.current(), &g.score);
    // Moves on at once instead of waiting out the time for which the score is shown.
    g.score.advance();
  }
  WannabeWorker w;
};

// The margin is twice the traits won minus all traits, and must be above 0. Two of three give 4 -
// 3 = 1, one of three 2 - 3 = -1, and two of four 0, so an even split fails.
TEST_F(CardGameRules, MoreThanHalfOfTheTraitsWonPersuades) {
  struct Case {
    Int traits;
    std::vector<bool> wins;
    Int margin;
  };
  for (const Case &c : {Case{3, {true, true, false}, 1}, Case{3, {true, false, false}, -1},
                        Case{4, {true, false, true, false}, 0}}) {
    // A new candidate for every case, or the traits of the case before would still be counted.
    WannabeWorker who;
    traitsOf(who, c.traits);
    PersuasionCardsGame &g = persuasionCards;
    g.start(who);
    // start prepares the game but enters no state; the first trait comes into play with
    // startButton.
    EXPECT_EQ(g.current(), nullptr);
    g.startButton();
    for (bool win : c.wins) playTrait(win);
    EXPECT_EQ(g.traitsWon, Int(std::count(c.wins.begin(), c.wins.end(), true)));
    EXPECT_EQ(g.current(), &g.end);
    EXPECT_EQ(persuasionResult.kind == PersuasionResult::Failure, c.margin <= 0) << c.traits;
  }
}

TEST_F(CardGameRules, CardsPlayOnlyWhatIsThereAndABareBetLoses) {
  traits(2);
  PersuasionCardsGame &g = persuasionCards;
  g.start(w);
  g.startButton();
  g.takeBack(4);  // none played
  EXPECT_EQ(g.available[4], 3);
  EXPECT_EQ(g.played[4], 0);
  // Available and played cards of a kind add up to 3 throughout: 0 + 3 after these calls, 1 + 2
  // after the take-back.
  for (Int k = 0; k < 4; ++k) g.layCard(4);  // the fourth finds none left
  EXPECT_EQ(g.available[4], 0);
  EXPECT_EQ(g.played[4], 3);
  g.takeBack(4);
  EXPECT_EQ(g.available[4], 1);
  EXPECT_EQ(g.played[4], 2);
  EXPECT_EQ(g.current(), &g.selecting);

  // The played cards are wiped directly so that the bet is made with nothing on the table.
  for (Int i = 0; i < PersuasionSkillCount; ++i) g.played[i] = 0;
  EXPECT_FLOAT_EQ(g.target.cardScore(g.played), 0.0f);
  g.bet();
  g.score.advance();
  EXPECT_EQ(g.traitsWon, 0);
  // A lost trait is used up like a won one, and play moves on to the next.
  EXPECT_EQ(g.traitIndex, 1);
  EXPECT_EQ(g.played[4], 0);  // reset for the next trait
}

TEST_F(CardGameRules, RunningOutOfCardsEndsTheGameAndCountsEveryTrait) {
  for (const Char *key : PersuasionSkillKeys) innkeeperSkills.find(String(key))->level = 0;
  // Two cards are left in the whole game, both of kind 0, the one playTrait lays.
  innkeeperSkills.find(u"intimidation")->level = 2;
  traits(4);
  PersuasionCardsGame &g = persuasionCards;
  g.start(w);
  g.startButton();
  playTrait(true);
  ASSERT_EQ(g.traitIndex, 1);
  playTrait(true);  // the last card
  // The game ends with two of the four traits unplayed, and those still count against the player.
  EXPECT_EQ(g.current(), &g.end);
  EXPECT_EQ(g.traitsWon, 2);
  EXPECT_EQ(persuasionResult.kind, PersuasionResult::Failure);  // margin 2 x 2 - 4 = 0
}

TEST_F(CardGameRules, ScoreAndEndKeepTheirTimes) {
  traits(1);
  w.salary = 100;
  PersuasionCardsGame &g = persuasionCards;
  g.start(w);
  g.startButton();
  // One card is enough to win the only trait, giving a margin of 2 x 1 - 1 = 1.
  g.target.threshold = 1;
  g.layCard(0);
  g.bet();
  seconds(2.4);
  g.current()->update();
  EXPECT_EQ(g.current(), &g.score);
  // Now 2.6 s into the score, which lasts somewhere between 2.4 and 2.6 s.
  seconds(0.2);
  g.current()->update();
  ASSERT_EQ(g.current(), &g.end);
  EXPECT_NE(persuasionResult.kind, PersuasionResult::Failure);
  seconds(1.9);
  g.current()->update();
  EXPECT_EQ(g.current(), &g.end);
  // The end counts its time from its own start: still there at 1.9 s, gone at 2.1 s.
  seconds(0.2);
  g.current()->update();
  EXPECT_EQ(g.current(), nullptr);
  EXPECT_TRUE(w.persuaded);
  EXPECT_EQ(currentModeId(), 1);
}

// A candidate without traits reads none: the start button ends the game as a failure.
TEST_F(CardGameRules, NoTraitsEndsAsAFailure) {
  PersuasionCardsGame &g = persuasionCards;
  // A marker value: if start set up a target although there is no trait, the key would change.
  g.target.trait.key = u"untouched";
  g.start(w);
  EXPECT_EQ(g.target.trait.key, u"untouched");
  g.startButton();
  EXPECT_EQ(g.current(), &g.end);
  EXPECT_EQ(persuasionResult.kind, PersuasionResult::Failure);
  EXPECT_EQ(persuasionResult.candidate, &w);
}
}  // namespace
