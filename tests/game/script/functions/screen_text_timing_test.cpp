// A script's screen text as the game draw ages it: by game time while the GUI shows, not at all
// while a script keeps the GUI hidden.
#include <gtest/gtest.h>

#include "engine/core/timer.h"
#include "event_test_support.h"
#include "game/base/game_state.h"
#include "game/base/world_overlays.h"

namespace {
using namespace Ko;

class ScriptScreenTextTiming : public EventTest::Fixture {
 protected:
  void TearDown() override {
    hideGui = guiHiddenByScript = 0;
    screenTexts.clear();
    EventTest::Fixture::TearDown();
  }
  // Game draws at 60 frames a second until the text is gone; the seconds they took.
  static double SecondsShown(PlayTest::TestClock &clock) {
    int frames = 0;
    for (; screenTexts.count() && frames < 600; ++frames) {
      clock.frames(1);
      GameState::draw();
    }
    return frames / 60.0;
  }
};

TEST_F(ScriptScreenTextTiming, ItLastsItsGameTimeAndWaitsWhileTheGuiIsHidden) {
  const struct {
    Flt speed;
    double seconds;
  } cases[] = {{1, 2.0}, {2, 1.0}};
  for (const auto &c : cases) {
    PlayTest::TestClock clock(60);
    Time.setSpeed(c.speed);
    screenTexts.clear();
    Run("DrawText('a', 0, 0, 2) HideGUI()");
    ASSERT_EQ(screenTexts.count(), 1);
    for (int i = 0; i < 300; ++i) {
      clock.frames(1);
      GameState::draw();
    }
    ASSERT_EQ(screenTexts.count(), 1) << c.speed;
    EXPECT_FLOAT_EQ(screenTexts[0].seconds, 2) << c.speed;
    Run("ShowGUI()");
    EXPECT_NEAR(SecondsShown(clock), c.seconds, 0.05) << c.speed;
  }
}
}  // namespace
