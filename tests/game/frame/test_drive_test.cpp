#include "game/frame/test_drive.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/app/state.h"
#include "game/frame/game_clock.h"
#include "game/frame/intro_states.h"
#include "game/frame/menu_states.h"
#include "game/frame/states.h"
#include "game/tavern/tavern_state.h"

namespace {
// Each step form reads; a line that does not fit its form is refused, naming it, and leaves no
// steps behind.
TEST(TestDriveSteps, EveryFormReadsAndAMalformedLineIsRefused) {
  std::string error;
  EXPECT_TRUE(TestDrive::load("# a comment\n\n"
                              "wait state MenuState 20   # trailing words go\n"
                              "wait mode 1 60\n"
                              "wait shown GUI_Alert bg 19 10\n"
                              "wait hour 2 7.0 300\n"
                              "pause 1.1\nframes 3\nkey F10\nkey escape\n"
                              "click GUI_MainMenu Sandbox 1 10\n"
                              "press Space until MenuState 30\n"
                              "script GameSpeed(4)\n"
                              "report game.txt\n",
                              error))
      << error;
  EXPECT_FALSE(TestDrive::finished());
  const char *bad[] = {
      "wait state NoSuchState 10",          // a state the driver does not know
      "wait state MenuState",               // no limit
      "wait state MenuState 0",             // a limit that is no time
      "wait mode one 10",                   // not a number
      "wait shown GUI_Alert bg 20 10",      // no such element kind
      "wait hour 2 10",                     // the hour missing
      "click GUI_MainMenu Sandbox 1",       // a click waits, so it has a limit
      "key NoSuchKey",                      // a key without a name
      "press Space until NoSuchState 10",   // a state the driver does not know
      "press Space MenuState 10",           // no "until"
      "press Space until MenuState",        // no limit
      "pause -1",                           // time does not run back
      "frames 0",
      "report",                             // no file
      "script",                             // no line
      "jump 3",                             // no such step
  };
  for (const char *line : bad) {
    error.clear();
    EXPECT_FALSE(TestDrive::load(std::string("pause 1\n") + line + "\n", error)) << line;
    EXPECT_NE(error.find(line), std::string::npos) << error;
    EXPECT_TRUE(TestDrive::finished()) << line;  // nothing kept of the file
  }
  TestDrive::reset();
}

TEST(TestDriveSteps, AStepFileThatDoesNotOpenIsNamed) {
  std::string error;
  EXPECT_FALSE(TestDrive::loadFile("/nonexistent/steps.txt", error));
  EXPECT_NE(error.find("/nonexistent/steps.txt"), std::string::npos) << error;
}

// The report names the running state and the game's numbers; states the driver saw run are
// listed in their order, each once for a stay.
TEST(TestDriveSteps, TheReportHoldsTheStateAndTheGamesNumbers) {
  Ko::State *current = Ko::CurrentState;
  const GameClock clock = gameClock;
  const Ko::Int gold = tavernState.gold;
  TestDrive::reset();
  std::string error;
  ASSERT_TRUE(TestDrive::load("frames 100\n", error)) << error;
  Ko::CurrentState = &SplashState1;
  TestDrive::frame();
  TestDrive::frame();
  Ko::CurrentState = &MenuState;
  TestDrive::frame();
  gameClock.hourOfDay = 7.25f;
  gameClock.day = 3;
  tavernState.gold = 35000;
  const std::string r = TestDrive::report();
  EXPECT_EQ(TestDrive::stateName(), "MenuState");
  for (const char *line : {"state MenuState\n", "frame 3\n", "states SplashState1 MenuState\n", "hour 7.250\n",
                           "day 3\n", "gold 35000\n", "mode 0\n"})
    EXPECT_NE(r.find(line), std::string::npos) << line << " in\n" << r;
  Ko::CurrentState = nullptr;
  EXPECT_EQ(TestDrive::stateName(), "");
  TestDrive::reset();
  Ko::CurrentState = current;
  gameClock = clock;
  tavernState.gold = gold;
}
}  // namespace
