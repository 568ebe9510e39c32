#include "engine/core/timer.h"

#include <gtest/gtest.h>

#include <vector>


namespace Ko {
namespace {
// A clock the test moves by hand.
ULong FakeTicks = 0;
ULong ReadFake() { return FakeTicks; }

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeTicks = 1000;
    DisplaySyncOn = nullptr;
  }
  void TearDown() override { DisplaySyncOn = nullptr; }
  // A fresh timer on the fake clock, created at the current fake time.
  void start(ULong frequency) {
    timer = TimeClass();
    timer.setClock(TimeClock{ReadFake, frequency});
    timer.create();
  }
  // One frame that lasted `ticks`.
  void frame(ULong ticks) {
    FakeTicks += ticks;
    timer.update();
  }

  TimeClass timer;
};

TEST_F(TimerTest, FirstStepIsZeroAndTheSecondIsTheSmoothersFirstOutput) {
  start(60);
  frame(1);
  EXPECT_EQ(timer.step(), 0.0);
  EXPECT_EQ(timer.frame(), 1u);
  EXPECT_DOUBLE_EQ(timer.rawStep(), 1.0 / 60);
  frame(1);
  SmoothValue expected;
  expected.mode = 3;
  EXPECT_EQ(timer.step(), Dbl(expected.update(Flt(1.0 / 60))));
  EXPECT_EQ(timer.appTime(), timer.step());
}

// The one timer a program has is created again by each start: it then runs as a fresh one,
// with nothing of the frames before.
TEST_F(TimerTest, ATimerCreatedAgainRunsAsAFreshOne) {
  start(60);
  for (Int i = 0; i < 90; ++i) frame(3);
  ASSERT_GT(timer.fps(), 0.0f);
  timer.create();
  EXPECT_EQ(timer.step(), 0.0);
  EXPECT_EQ(timer.fps(), 0.0f);
  frame(1);
  EXPECT_EQ(timer.step(), 0.0);
  EXPECT_EQ(timer.frame(), 1u);
  frame(1);
  SmoothValue expected;
  expected.mode = 3;
  EXPECT_EQ(timer.step(), Dbl(expected.update(Flt(1.0 / 60))));
}

TEST_F(TimerTest, SixtyStepsOfASixtiethGiveSixtyFramesPerSecond) {
  start(60);
  Int updates = 0;
  while (timer.fps() == 0 && updates < 70) {
    frame(1);
    ++updates;
  }
  // The float window reaches one second at the 60th step, or one later by rounding.
  EXPECT_GE(updates, 60);
  EXPECT_LE(updates, 61);
  EXPECT_NEAR(timer.fps(), 60.0f, 0.01f);
}

TEST_F(TimerTest, SingleLongFrameRepeatsThePreviousStepOnce) {
  start(600);
  SmoothValue mirror;
  mirror.mode = 3;
  frame(10);  // the first frame is always skipped
  for (Int i = 0; i < 4; ++i) {
    frame(10);
    mirror.update(Flt(10.0 / 600));
  }
  Dbl before = timer.step();
  frame(100);  // more than three times the previous step
  EXPECT_EQ(timer.step(), before);
  EXPECT_DOUBLE_EQ(timer.rawStep(), 100.0 / 600);
  frame(10);  // measured again: the long step now counts as the previous one
  EXPECT_EQ(timer.step(), Dbl(mirror.update(Flt(10.0 / 600))));
  EXPECT_EQ(timer.framesToSkip(), 0);
}

TEST_F(TimerTest, VerticalSyncSparesJitteryFrames) {
  for (Bool sync : {false, true}) {
    start(600);
    DisplaySyncOn = sync ? +[]() -> Bool { return true; } : nullptr;
    SmoothValue mirror;
    mirror.mode = 3;
    frame(10);
    for (ULong ticks : {10, 30, 10}) {
      frame(ticks);
      mirror.update(Flt(ticks / 600.0));
    }
    Dbl before = timer.step();
    // 40 > 3 * 10, but the jitter of the last three steps (20 + 20 + 0) makes it ordinary with sync.
    frame(40);
    if (sync) EXPECT_EQ(timer.step(), Dbl(mirror.update(Flt(40 / 600.0))));
    else EXPECT_EQ(timer.step(), before);
  }
}

TEST_F(TimerTest, SkipFramesKeepsTheLargerRequest) {
  start(600);
  frame(10);
  frame(10);
  timer.skipFrames(1);
  timer.skipFrames(2);
  EXPECT_EQ(timer.framesToSkip(), 2);
  timer.skipFrames(1);
  EXPECT_EQ(timer.framesToSkip(), 2);
  Dbl step = timer.step();
  frame(20);
  frame(20);
  EXPECT_EQ(timer.step(), step);
  EXPECT_EQ(timer.framesToSkip(), 0);
}

// On a steady clock no frame is an outlier: neither a long one nor one asked to be skipped
// repeats the step before it, so each frame's step follows the clock alone.
TEST_F(TimerTest, ASteadyClockSkipsNoFrame) {
  timer = TimeClass();
  timer.setClock(TimeClock{ReadFake, 600, true});
  timer.create();
  SmoothValue mirror;
  mirror.mode = 3;
  frame(10);
  EXPECT_EQ(timer.step(), Dbl(mirror.update(Flt(10.0 / 600))));
  timer.skipFrames(2);
  EXPECT_EQ(timer.framesToSkip(), 0);
  frame(10);
  EXPECT_EQ(timer.step(), Dbl(mirror.update(Flt(10.0 / 600))));
  frame(100);
  EXPECT_EQ(timer.step(), Dbl(mirror.update(Flt(100.0 / 600))));
}

Int SpeedNotes = 0;
void NoteSpeed() { ++SpeedNotes; }

TEST_F(TimerTest, SpeedScalesGameTimeAndTellsTheSoundLayerOfChanges) {
  SoundSpeedChanged = NoteSpeed;
  SpeedNotes = 0;
  start(60);
  timer.setSpeed(1);
  EXPECT_EQ(SpeedNotes, 0);
  frame(1);
  frame(1);
  frame(1);
  Dbl game = timer.gameTime();
  EXPECT_DOUBLE_EQ(game, timer.appTime());
  timer.setSpeed(0);
  timer.setSpeed(0);
  EXPECT_EQ(SpeedNotes, 1);
  Dbl app = timer.appTime();
  frame(1);
  EXPECT_EQ(timer.gameStep(), 0.0);
  EXPECT_EQ(timer.gameTime(), game);  // game time stops
  EXPECT_GT(timer.appTime(), app);    // application time goes on
  timer.setSpeed(2);
  frame(1);
  EXPECT_DOUBLE_EQ(timer.gameStep(), 2 * timer.step());
  EXPECT_EQ(SpeedNotes, 2);
  SoundSpeedChanged = nullptr;
  timer.setSpeed(3);  // without a sound layer nothing is called
  EXPECT_EQ(SpeedNotes, 2);
}

TEST_F(TimerTest, AMaxGameStepHoldsBackASlowFrameAtSpeedOnly) {
  start(60);
  timer.setMaxGameStep(0.5);
  timer.setSpeed(4);
  // Steady frames of a fifth of a second: 0.8 game seconds each, held at 0.5.
  for (Int i = 0; i < 20; ++i) frame(12);
  EXPECT_NEAR(timer.step(), 0.2, 1e-3);
  EXPECT_DOUBLE_EQ(timer.gameStep(), 0.5);
  Dbl game = timer.gameTime();
  frame(12);
  EXPECT_DOUBLE_EQ(timer.gameTime() - game, 0.5);
  // At a speed whose step stays under the limit nothing changes.
  timer.setSpeed(2);
  frame(12);
  EXPECT_DOUBLE_EQ(timer.gameStep(), 2 * timer.step());
  timer.setMaxGameStep(0);
  timer.setSpeed(4);
  frame(12);
  EXPECT_DOUBLE_EQ(timer.gameStep(), 4 * timer.step());
}

TEST_F(TimerTest, StateTimeRestartsWhileApplicationTimeGoesOn) {
  start(60);
  for (Int i = 0; i < 5; ++i) frame(1);
  timer.setStateTime(0);
  frame(1);
  EXPECT_EQ(timer.stateTime(), timer.step());
  EXPECT_GT(timer.appTime(), timer.stateTime());
}

TEST_F(TimerTest, ClocksGiveSecondsAndWrappingMilliseconds) {
  struct Case {
    ULong frequency, start, later;
    UInt ms;
    Dbl seconds;
  } cases[] = {
      {1000000000ull, 300ull * 86400 * 1000000000ull, 300ull * 86400 * 1000000000ull + 1500000000ull, 1500, 1.5},
      {1000, 0xFFFFFFF6ull, 0x10000000Aull, 20, 0.02},  // the milliseconds wrap at 32 bits
      {0, 0xFFFFFFF6ull, 0x10000000Aull, 20, 0.02},     // a clock that counts milliseconds itself
  };
  for (const Case &c : cases) {
    FakeTicks = c.start;
    start(c.frequency);
    EXPECT_EQ(timer.counter(), c.frequency != 0);
    FakeTicks = c.later;
    EXPECT_EQ(timer.elapsedMs(), c.ms) << c.frequency;
    EXPECT_NEAR(timer.now(), c.seconds, 1e-9) << c.frequency;
  }
}

TEST(TimerSystemClockTest, RunsForward) {
  TimeClass timer;
  timer.create();
  Dbl a = timer.now();
  TimeClass::wait(2);
  Dbl b = timer.now();
  EXPECT_GE(a, 0.0);
  EXPECT_GT(b, a);
  EXPECT_TRUE(timer.counter());
}
}  // namespace
}  // namespace Ko
