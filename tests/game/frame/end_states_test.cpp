#include "game/base/end_states.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/mouse.h"
#include "game/base/game_state.h"
#include "game/base/intro_states.h"
#include "game/base/states.h"

namespace {
using namespace Ko;

std::vector<std::string> calls;

// Whatever the states ask of the windows and the film's sound, in order.
class EndStates : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    saved_ = endScreens;
    savedMedia_ = introMedia;
    before_ = PendingState;
    // Only these recorders: a start-up wired by an earlier test fills the rest.
    endScreens = EndScreens();
    introMedia = IntroMedia();
    endScreens.showCredits = [](Bool show) { calls.push_back(show ? "credits shown" : "credits hidden"); };
    endScreens.updateCredits = [] { calls.push_back("credits updated"); };
    endScreens.leaveMedia = [] { calls.push_back("media left"); };
    endScreens.hideSaveLoad = [] { calls.push_back("save/load hidden"); };
    endScreens.showEndWindow = [](Bool show) { calls.push_back(show ? "end shown" : "end hidden"); };
    introMedia.stopFilmSound = [] { calls.push_back("sound stopped"); };
    PendingState = nullptr;
  }
  void TearDown() override {
    endScreens = saved_;
    introMedia = savedMedia_;
    PendingState = before_;
    for (Byte b : {MOUSE_LEFT, MOUSE_RIGHT}) Mouse.release(b);
    Mouse.clear();
  }
  // One frame of the state, the right button pushed in it or not.
  void Frame(State &state, Bool input) {
    if (input) Mouse.push(MOUSE_RIGHT);
    state.update();
    if (input) Mouse.release(MOUSE_RIGHT);
    Mouse.clear();
  }
  EndScreens saved_;
  IntroMedia savedMedia_;
  State *before_ = nullptr;
};

TEST_F(EndStates, CreditsAndMediaStayUntilInputThenReturnToTheMenu) {
  Frame(CreditsState, false);
  EXPECT_EQ(PendingState, nullptr);
  Frame(CreditsState, true);
  EXPECT_EQ(PendingState, &MenuState);
  EXPECT_EQ(calls, (std::vector<std::string>{"credits updated", "credits updated", "sound stopped", "credits hidden"}));

  calls.clear();
  PendingState = nullptr;
  Frame(MediaState, false);
  EXPECT_EQ(PendingState, nullptr);
  Frame(MediaState, true);
  EXPECT_EQ(PendingState, &MenuState);
  EXPECT_EQ(calls, (std::vector<std::string>{"sound stopped", "media left"}));
}

TEST_F(EndStates, TheCreditsFilmStartsOverOnlyInItsLastHundredthOfASecond) {
  EXPECT_FALSE(filmRestarts(0, 60));
  EXPECT_FALSE(filmRestarts(59.98f, 60));
  EXPECT_TRUE(filmRestarts(59.995f, 60));
  EXPECT_TRUE(filmRestarts(61, 60));  // a sound that has run out
}

TEST_F(EndStates, EndOfGameLeavesWhileTheLeftButtonIsHeld) {
  ASSERT_TRUE(EndGameState.init());
  Frame(EndGameState, true);  // the right button does not count
  EXPECT_EQ(PendingState, nullptr);
  Mouse.push(MOUSE_LEFT);
  Mouse.clear();  // held from an earlier frame
  ASSERT_TRUE(Mouse.b(MOUSE_LEFT));
  EndGameState.update();
  EXPECT_EQ(PendingState, &MenuState);
  EndGameState.shut();
  EXPECT_EQ(calls, (std::vector<std::string>{"end shown", "end hidden"}));
}

TEST_F(EndStates, EndTextSitsBelowTheTopEdge) {
  for (Vec2 half : {Vec2(1.7778f, 1), Vec2(1.3333f, 1), Vec2(2.3704f, 1)}) {
    Vec2 end = endTextPosition(half);
    EXPECT_EQ(end.x, 0);
    EXPECT_NEAR(end.y, 0.65f, 1e-5f);
    EXPECT_LT(end.y, half.y);
  }
  EXPECT_EQ(endTitlePosition().y, 0.5f);
}

TEST_F(EndStates, LoadTransitHidesTheSaveWindowAndEntersTheGame) {
  ASSERT_NE(LoadTransitState.draw, nullptr);  // a state without a draw ends the main loop
  LoadTransitState.update();
  EXPECT_EQ(PendingState, &GameState::state);
  EXPECT_EQ(calls, (std::vector<std::string>{"save/load hidden"}));
}

}  // namespace
