/*
 * Steps a splash clock by hand and asks the alpha, film and subtitle functions about chosen times,
 * so their limits are checked without waiting in real time. The later tests call the states' own
 * functions directly and read PendingState to see which state was asked for. That variable is
 * shared by the whole program, so the tests that set it keep the old value and put it back at
 * their end.
 */
#include "game/base/intro_states.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/app/keyboard.h"
#include "engine/core/timer.h"
#include "engine/video/video.h"
#include "game/base/game_state.h"

namespace {
using namespace Ko;

// A splash fed frames of 0.25 s until t: whether it has left, input given only at the frame
// ending at inputAt.
Bool LeavesBy(Int splash, Flt inputAt, Flt until) {
  SplashClock clock;
  clock.start(splash);
  // Both tolerances absorb float error: until 1.0 takes four steps, and input at 0.5 falls on the
  // second alone. The first step ends at 0.25, so an inputAt of -1 means no input.
  for (Flt t = 0.25f; t <= until + 1e-4f; t += 0.25f)
    if (clock.step(splash, 0.25f, t > inputAt - 1e-4f && t < inputAt + 1e-4f, false)) return true;
  return false;
}

TEST(SplashStates, EarlyInputSkipsOnlyAfterTheFirstSecond) {
  for (Int splash : {1, 2}) {
    EXPECT_FALSE(LeavesBy(splash, 0.5f, 1.0f)) << splash;
    EXPECT_FALSE(LeavesBy(splash, 0.5f, 3.0f)) << splash;  // the early key is forgotten
    EXPECT_TRUE(LeavesBy(splash, 1.5f, 1.5f)) << splash;
  }
  // The third keeps the early key and leaves once a second has passed.
  EXPECT_FALSE(LeavesBy(3, 0.5f, 1.0f));
  // The limit itself does not count: at 1.0 the splash still stays, and 1.25 is the first step
  // beyond it.
  EXPECT_TRUE(LeavesBy(3, 0.5f, 1.25f));
}

TEST(SplashStates, LeaveAfterTheirDurationOrTheirFilm) {
  EXPECT_FALSE(LeavesBy(1, -1, 6.0f));
  EXPECT_TRUE(LeavesBy(1, -1, 6.25f));
  EXPECT_TRUE(LeavesBy(2, -1, 5.25f));
  EXPECT_TRUE(LeavesBy(3, -1, 7.25f));
  SplashClock clock;
  clock.start(1);
  // The last flag is enough by itself, after 0.1 s and with no input.
  EXPECT_TRUE(clock.step(1, 0.1f, false, true));
}

TEST(SplashStates, Alphas) {
  struct Case {
    Int splash;
    Flt t, alpha;
  } cases[] = {{1, 0.5f, 0}, {1, 2, 50}, {1, 5, 155}, {1, 9, 0}, {2, 1, 50}, {2, 3, 255},
               {2, 4, 155}, {3, 3, 255}, {3, 4, 255}, {3, 5, 255}, {3, 6, 155}};
  for (const Case &c : cases) EXPECT_NEAR(splashAlpha(c.splash, c.t), c.alpha, 1e-3f) << c.splash << " at " << c.t;
}

TEST(IntroFilm, LeavesAtItsEndOrAfter35Seconds) {
  EXPECT_TRUE(introFilmLeaves(20, false, true));
  EXPECT_FALSE(introFilmLeaves(20, false, false));
  EXPECT_TRUE(introFilmLeaves(20, true, false));
  // With neither flag set only the time counts, and exactly 35 still stays.
  EXPECT_FALSE(introFilmLeaves(35, false, false));
  EXPECT_TRUE(introFilmLeaves(35.01f, false, false));
}

TEST(CampaignSubtitles, KeysByLanguage) {
  struct Case {
    const Char *language, *first;
  } cases[] = {{u"", u"MovieAng_1_1"}, {u"german", u"MovieAng_1_1"}, {u"polish", u"MoviePL_1_1"}};
  for (const Case &c : cases) {
    Memc<FilmSubtitle> lines = campaignSubtitles(c.language);
    ASSERT_EQ(lines.count(), 28);
    // The lines are stored latest first: the opening one is last, and index 0 starts at 152.2 s.
    EXPECT_EQ(lines.last().key, String(c.first));
    EXPECT_NEAR(lines[0].start, 152.2f, 1e-4f);
  }
}

TEST(CampaignSubtitles, LineShownAtATime) {
  Memc<FilmSubtitle> lines = campaignSubtitles(u"");
  EXPECT_EQ(subtitleAt(lines, 0), nullptr);
  EXPECT_EQ(subtitleAt(lines, 4.7f), nullptr);
  ASSERT_NE(subtitleAt(lines, 5.0f), nullptr);
  EXPECT_EQ(subtitleAt(lines, 5.0f)->key, String(u"MovieAng_1_1"));
  // A line holds until the next one starts, just after 6.3 here; the final one is still returned
  // at 500.
  EXPECT_EQ(subtitleAt(lines, 6.3f)->key, String(u"MovieAng_1_1"));
  EXPECT_EQ(subtitleAt(lines, 6.31f)->key, String(u"MovieAng_1_2"));
  EXPECT_EQ(subtitleAt(lines, 500)->key, String(u"MovieAng_1_28"));
}

TEST(IntroStates, AFilmThatCannotBeCreatedEndsTheProgram) {
  // This style runs the statement in a freshly started child process, so the exit does not end the
  // test run and threads left by other tests do no harm.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        Video video;
        createFilm(video, UID(1, 2, 3, 4), false);
      },
      "Can't create video");
}

TEST(IntroStates, RestartLeadsBackIntoTheGame) {
  State *before = PendingState;
  ASSERT_NE(RestartState.update, nullptr);
  RestartState.update();
  EXPECT_EQ(PendingState, &GameState::state);
  PendingState = before;
}

// The splash counts the real time since its init: one long frame is a second of it all the
// same (the smoothed step drops it as a spike), and time spent before the init is not.
TEST(IntroStates, TheFirstSplashCountsRealTimeFromItsInit) {
  State *before = PendingState;
  if (!Time.now()) Time.create();
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  ASSERT_TRUE(SplashState1.init());
  Keyboard.push(KEY_SPACE, 0);
  // Cleared so that a null after the update proves no switch was asked for.
  PendingState = nullptr;
  ASSERT_TRUE(SplashState1.update());
  EXPECT_EQ(PendingState, nullptr) << "the time before the splash counted";
  Keyboard.release(KEY_SPACE);
  Keyboard.clear();
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  Time.update();  // one slow frame
  // A second press is needed because this splash forgets one made in its first second.
  Keyboard.push(KEY_SPACE, 0);
  ASSERT_TRUE(SplashState1.update());
  EXPECT_EQ(PendingState, &SplashState2);
  Keyboard.release(KEY_SPACE);
  Keyboard.clear();
  SplashState1.shut();
  PendingState = before;
}

TEST(IntroStates, StartShowsTheFirstSplashWithAFade) {
  State *before = PendingState;
  startIntro();
  EXPECT_EQ(PendingState, &SplashState1);
  PendingState = before;
}
}  // namespace
