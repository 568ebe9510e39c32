// The spin wheel without its window: the sector under the marker and its tick, the turn's
// deceleration and return on the real clock while the game stands paused, scores and result icons, and a whole game.
#include "game/presentation/persuasion_wheel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/timer.h"
#include "game/characters/innkeeper_skills.h"
#include "game/characters/wannabe_worker.h"
#include "game/base/mode.h"
#include "game/base/modes.h"

namespace {
using namespace Ko;

// The fixture steps the wheel frame by frame on a hand-moved clock. It swaps the tick sound for a
// counter and puts the mode and the sound back afterwards, since modeWheel and persuasionWheel are
// shared by all tests.
class WheelGame : public ::testing::Test {
 protected:
  inline static ULong ticks = 0;
  // Static like ticks, as the sound hook is a plain function pointer and its lambda can capture
  // nothing.
  inline static Int tickCount = 0;
  void SetUp() override {
    ticks = 0;
    tickCount = 0;
    Time.setClock(TimeClock{[] { return ticks; }, 1000000});
    Time.create();
    Time.setSpeed(0);  // the world stands paused around the wheel
    // Runs the clock for about a second with the wheel left out, before anything is saved or
    // started.
    for (Int i = 0; i < 60; ++i) frame(false);
    savedMode_ = currentMode;
    savedTick_ = modeWheel.tickSound;
    modeWheel.tickSound = [] { ++tickCount; };
    installPersuasionWheelHooks();
    innkeeperSkills.skills.clear();
    for (const Char *key : PersuasionSkillKeys) {
      InnkeeperSkill &s = *innkeeperSkills.skills.getOrCreate(String(key));
      s.key = key;
      // Equal levels for all skills, so differences between sector scores don't come from the
      // innkeeper.
      s.level = 2;
    }
  }
  void TearDown() override {
    // The mode pointer is put back by plain assignment, and the candidate is cleared below because
    // it belongs to the fixture and is about to go.
    currentMode = savedMode_;
    modeWheel.current = nullptr;
    persuasionWheel.candidate = nullptr;
    modeWheel.tickSound = savedTick_;
    innkeeperSkills.skills.clear();
    Time.setSpeed(1);
    Time.setClock(SystemClock());
    Time.create();
  }
  // One frame at 60 per second: the clock, then the mode's update and GUI draw.
  static void frame(Bool wheel = true) {
    ticks += 1000000 / 60;
    Time.update();
    if (!wheel) return;
    modeWheel.update();
    modeWheel.drawGui();
  }
  static void frames(Dbl seconds) {
    for (Int i = 0, n = Int(std::lround(seconds * 60)); i < n; ++i) frame();
  }
  // Traits "k0", "k1" ... in key order, hidden where asked.
  void candidate(std::initializer_list<bool> hidden) {
    // The number becomes part of the key, so {true, false} makes a hidden "k0" and a visible "k1".
    Int i = 0;
    for (bool h : hidden) {
      const String key = String(u"k") + i++;
      Trait &t = *who_.traits.getOrCreate(key);
      t.key = t.name = key;
      t.hidden = h;
    }
    modeWheel.start(who_);
    // Puts the wheel straight into ready, so that the tests needn't wait for anything that comes
    // before it.
    persuasionWheel.setState(persuasionWheel.ready);
  }
  static PersuasionMinigameState *state() { return persuasionWheel.current(); }
  // Spin for a while, stop, and let the wheel slow down and come back.
  static void turn() {
    ASSERT_EQ(state(), &persuasionWheel.ready);
    // The same call does both jobs: in ready it starts the spin, in spinning it begins the slowing
    // down.
    modeWheel.current->card(0, -1);
    frames(0.3);
    modeWheel.current->card(0, -1);
    // Half a second of slowing down, two seconds of pause and return, and a little over so that
    // the last change of state has surely come.
    frames(0.5 + 2.0 + 0.05);
  }
  WannabeWorker who_;

 private:
  Mode *savedMode_ = nullptr;
  void (*savedTick_)() = nullptr;
};

// A sector spans 2 pi / 5, or 72 degrees, and its upper edge still belongs to it: exactly 72
// degrees reads 1, the next float above reads 2. Angles wrap in both directions, so -90 degrees
// reads 4 just as 270 does.
TEST_F(WheelGame, TheMarkerReadsTheSectorAndEachChangeTicksOnce) {
  struct Case {
    Flt angle;
    Int sector;
  } cases[] = {{Pi, 3}, {Flt(2 * M_PI / 5), 1}, {std::nextafter(Flt(2 * M_PI / 5), 2.0f), 2},
               {3 * Pi / 2, 4}, {-Pi / 2, 4}, {2 * Pi + 0.1f, 1}, {1.7f * Pi, 0}};
  for (const Case &c : cases) EXPECT_EQ(Mode_PersuassionMinigame::sectorOf(c.angle), c.sector) << c.angle;

  // At pi the marker is over deception, whose icon stands straight above the centre.
  candidate({false});
  modeWheel.angle = Pi;
  persuasionWheel.ready.drawIcons();
  const Vec2 above = persuasionWheel.ready.iconCentre(3) - modeWheel.wheelCentre;
  EXPECT_NEAR(above.x, 0, 1e-5f);
  EXPECT_NEAR(above.y, 0.3f, 1e-5f);

  // Sector 3 is the one at pi. Set by hand, it keeps the first update from counting a change that
  // no turn of the wheel caused.
  modeWheel.lastSector = 3;
  for (Int i = 0; i < 5; ++i) modeWheel.update();
  EXPECT_EQ(tickCount, 0) << "a still wheel";
  for (Int k = 1; k <= 3; ++k) {
    // One whole sector further. The second update at the same angle must not tick again.
    modeWheel.angle += 2 * Pi / 5;
    modeWheel.update();
    modeWheel.update();
    EXPECT_EQ(tickCount, k);
  }
}

TEST_F(WheelGame, StoppingAtOnceStillTurnsTheWheelWhileItSlowsDown) {
  candidate({false, false});
  modeWheel.current->card(0, -1);
  ASSERT_EQ(state(), &persuasionWheel.spinning);
  // No frame passes between start and stop, so any turning measured below comes from the slowing
  // down alone.
  modeWheel.current->card(0, -1);
  ASSERT_EQ(state(), &persuasionWheel.decelerating);
  const Flt from = modeWheel.angle;
  // At 0.45 s the wheel is still slowing; at 0.55 s it has passed the half second and gone on to
  // reset.
  frames(0.45);
  EXPECT_EQ(state(), &persuasionWheel.decelerating);
  frames(0.1);
  EXPECT_EQ(state(), &persuasionWheel.reset);
  // About 0.58 radians, or 33 degrees, even for a spin stopped at once.
  EXPECT_NEAR(modeWheel.angle - from, 0.58f, 0.05f);
  EXPECT_EQ(modeWheel.spins, 1);
  ASSERT_EQ(modeWheel.results.count(), 1);
  // The return begins with a pause, so the angle is still the one at which the sector was
  // recorded.
  EXPECT_EQ(persuasionWheel.lastRecorded, Mode_PersuassionMinigame::sectorOf(modeWheel.angle));
}

TEST_F(WheelGame, ResetTakesTheShorterWayBackAfterAPause) {
  candidate({false, false});
  modeWheel.spins = 1;
  // Rest is at pi plus whole turns. From here 3 pi lies 0.1 back, while the next rest forward is 2
  // pi - 0.1 away, so the wheel must turn backwards.
  modeWheel.angle = 3 * Pi + 0.1f;
  persuasionWheel.setState(persuasionWheel.reset);
  frames(0.5);
  EXPECT_NEAR(modeWheel.angle, 3 * Pi + 0.1f, 1e-5f) << "still during the pause";
  // At 1.5 s the wheel is on its way, strictly between start and rest, which shows that it glides
  // and doesn't jump.
  frames(1.0);
  EXPECT_LT(modeWheel.angle, 3 * Pi + 0.1f);
  EXPECT_GT(modeWheel.angle, 3 * Pi);
  frames(0.55);
  EXPECT_EQ(state(), &persuasionWheel.ready);
  EXPECT_NEAR(modeWheel.angle, 3 * Pi, 1e-5f);
  EXPECT_EQ(Mode_PersuassionMinigame::sectorOf(modeWheel.angle), 3);
}

TEST_F(WheelGame, AUsedSectorScoresMinusTenAndScoresMapToResultIcons) {
  candidate({false});
  modeWheel.angle = Pi;
  modeWheel.update();
  EXPECT_NE(modeWheel.power, -10);
  // Marks the sector under the marker as used. The angle stays the same, so the list alone
  // accounts for the new score.
  modeWheel.sectors.add(3);
  modeWheel.update();
  EXPECT_EQ(modeWheel.power, -10);
  EXPECT_EQ(modeWheel.bandPicture(modeWheel.power), 0);
  struct Case {
    Flt score;
    Int icon;
  } cases[] = {{3.5f, 4}, {2, 3}, {0, 2}, {-2, 1}, {-4, 0}, {3.0f, 3}};
  // A score of exactly 3 still gets icon 3, and 3.5 gets icon 4. At the low end -4 gets icon 0, as
  // does the -10 of a used sector above.
  for (const Case &c : cases) EXPECT_EQ(modeWheel.bandPicture(c.score), c.icon) << c.score;
}

TEST_F(WheelGame, AWholeGameSkipsHiddenTraitsAndEndsBackInPlayAfterTwoSeconds) {
  currentMode = &modeWheel;
  candidate({true, false, true, false});
  // Trait 0 is hidden, so the game opens on trait 1; after the first turn it passes over 2 and
  // lands on 3.
  EXPECT_EQ(modeWheel.traitIndex, 1);
  EXPECT_EQ(persuasionWheel.target.trait.key, u"k1");
  turn();
  EXPECT_EQ(modeWheel.traitIndex, 3);
  EXPECT_EQ(persuasionWheel.target.trait.key, u"k3");
  ASSERT_EQ(modeWheel.sectors.count(), 1);
  // The sector just recorded is now used, and would score -10 in the second turn.
  EXPECT_EQ(modeWheel.sectors[0], persuasionWheel.lastRecorded);
  turn();
  ASSERT_EQ(state(), &persuasionWheel.end);
  EXPECT_EQ(modeWheel.spins, 2);
  EXPECT_NEAR(persuasionWheel.total, modeWheel.results[0] + modeWheel.results[1], 1e-5f);
  frames(1.9);
  EXPECT_EQ(state(), &persuasionWheel.end);
  EXPECT_EQ(currentMode, &modeWheel);
  // The candidate is marked when the end's two seconds are over, not when the last spin stops.
  EXPECT_FALSE(who_.persuaded);
  frames(0.2);
  EXPECT_EQ(currentModeId(), 1);
  EXPECT_TRUE(who_.persuaded);
}

TEST_F(WheelGame, AnAverageOfExactlyATenthFails) {
  currentMode = &modeWheel;
  candidate({false});
  // With one spin counted the average equals the total, so 0.1 tests the limit itself.
  modeWheel.spins = 1;
  persuasionWheel.total = 0.1f;
  persuasionWheel.nextTurn();
  EXPECT_EQ(state(), &persuasionWheel.end);
  EXPECT_EQ(persuasionResult.kind, PersuasionResult::Failure);
  persuasionWheel.total = 0.11f;
  // Called again from the end state, nextTurn works the result out anew from the changed total.
  persuasionWheel.nextTurn();
  EXPECT_NE(persuasionResult.kind, PersuasionResult::Failure);
}

TEST_F(WheelGame, OnlyHiddenTraitsEndAsAFailureWithoutASpin) {
  currentMode = &modeWheel;
  candidate({true, true});
  // With no visible trait to play for, the press that would start a spin ends the game, and spins
  // stays at 0.
  modeWheel.current->card(0, -1);
  EXPECT_EQ(state(), &persuasionWheel.end);
  EXPECT_EQ(modeWheel.spins, 0);
  EXPECT_EQ(persuasionResult.kind, PersuasionResult::Failure);
}
}  // namespace
