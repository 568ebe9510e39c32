#include "game/frame/test_drive.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/app/state.h"
#include "game/base/game_clock.h"
#include "game/base/intro_states.h"
#include "game/frame/menu_states.h"
#include "game/base/states.h"
#include "game/base/notification_messages.h"
#include "game/ai/task.h"
#include "game/tavern/tavern_records.h"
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
                              "pause 1.1\nframes 3\nkey F10\nkey escape\nkey LeftControl+F2\nkey NumPad+\n"
                              "click GUI_MainMenu Sandbox 1 10\n"
                              "click row GUI_Warehouse res 0 10\n"
                              "click at 512 384\ndrag at 10 20 30 40\n"
                              "click world 0 4\ndrag world -2.5 4 6 8\nwheel -2\n"
                              "click map 0.55 0.3\ndrag map 0.1 0.2 0.3 0.4\nclick ring 2 10\n"
                              "rclick world 0 4\nrclick at 5 5\nrclick map 0 0\n"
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
      "key LeftControl+NoSuchKey",          // a chord of a key without a name
      "key LeftControl+",                   // a chord of one key
      "press Space until NoSuchState 10",   // a state the driver does not know
      "press Space MenuState 10",           // no "until"
      "press Space until MenuState",        // no limit
      "pause -1",                           // time does not run back
      "frames 0",
      "report",                             // no file
      "script",                             // no line
      "jump 3",                             // no such step
      "frames 1e300",                       // past any count of frames
      "wait mode 1e12 10",                  // no mode has that id
      "pause nan",                          // not a time
      "wait state MenuState inf",           // no limit at all
      "click row GUI_Warehouse res 0",      // a row click waits, so it has a limit
      "click row GUI_Warehouse res -1 10",  // rows count from 0
      "click at 512",                       // a pixel has two numbers
      "drag at 1 2 3",                      // a drag has two points
      "click world 0",                      // a ground point is x and z
      "drag world 0 4 nan 8",               // not a place
      "click map 0.5",                      // a map point is x and y
      "click ring 1",                       // a ring click waits, so it has a limit
      "click ring -1 10",                   // entries count from 0
      "click ring first 10",                // not a number
      "rclick world 0",                     // a ground point is x and z
      "rclick GUI_MainMenu Sandbox 1 10",   // the right button clicks points only
      "wheel 0",                            // no turn
      "wheel",                              // no notches
      "wheel 2 3",                          // one number only
  };
  for (const char *line : bad) {
    error.clear();
    EXPECT_FALSE(TestDrive::load(std::string("pause 1\n") + line + "\n", error)) << line;
    EXPECT_NE(error.find(line), std::string::npos) << error;
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
    EXPECT_TRUE(TestDrive::finished()) << line;  // nothing kept of the file
  }
  TestDrive::reset();
}

// Lines of any bytes: blank ones of any space characters are skipped, and the rest either read
// or are refused with their line number.
TEST(TestDriveSteps, AnyBytesReadOrGiveTheirLineNumber) {
  struct Case {
    std::string text;
    bool reads;
    const char *line;  // of the error
  };
  const Case cases[] = {
      {"\v", true, nullptr},
      {"\f\v \t\r\n\n\v\n", true, nullptr},
      {"pause 1\n\vframes\v2\f\n", true, nullptr},
      {std::string("pause 1\n\n\0", 11), false, "line 3: "},
      {std::string("frames \0 2", 10), false, "line 1: "},
      {"frames 2\n\x80\xff\xfe", false, "line 2: "},
      {"key \xc3\x84", false, "line 1: "},
      {"\x1b[2J\n", false, "line 1: "},
      {"pause 1\r\npause 2\r\nwait\r\n", false, "line 3: "},
      {"drag GUI_ServiceMenu chngPrice 13 20 0 30\n", true, nullptr},
      {"pause 1\ndrag GUI_ServiceMenu chngPrice 13 20 30\n", false, "line 2: "},
      {"drag GUI_ServiceMenu chngPrice 13 20 0 -1\n", false, "line 1: "},
      {"drag GUI_ServiceMenu chngPrice 99 20 0 30\n", false, "line 1: "},
  };
  for (const Case &c : cases) {
    std::string error;
    SCOPED_TRACE(testing::Message() << "text of " << c.text.size() << " bytes: " << c.text);
    EXPECT_EQ(TestDrive::load(c.text, error), c.reads) << error;
    if (c.line) {
      EXPECT_EQ(error.rfind(c.line, 0), 0u) << error;
      EXPECT_TRUE(TestDrive::finished());
    }
    TestDrive::reset();
  }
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
// The day's lines: who came, who got an order completed (each guest once), the book day by day
// and its sum over the income categories.
TEST(TestDriveSteps, TheReportBooksTheDayAndCountsServedGuestsOnce) {
  statistics.clear();
  orderList.clear();
  for (Ko::Flt v : {3.0f, 2.0f}) statistics.guestVisits.values.add(v);
  Statistic &food = *statistics.income.getOrCreate(1), &drinks = *statistics.income.getOrCreate(2);
  food.values.add(40);
  food.values.add(5);
  drinks.values.add(12);
  Ko::UID anna, bert;
  anna.makeNew();
  bert.makeNew();
  const struct {
    const Ko::UID *guest;
    Ko::Int status;
  } orders[] = {{&anna, 4}, {&anna, 4}, {&bert, 3}, {&bert, 5}};
  for (const auto &o : orders) {
    Order &order = orderList.New();
    order.guest.setId(*o.guest);
    order.status = o.status;
  }
  const std::string r = TestDrive::report();
  for (const char *line : {"\nentered 5\n", "\nserved 1\n", "\ndaybook 1 52\n", "\ndaybook 2 5\n", "\nbook 57\n"})
    EXPECT_NE(r.find(line), std::string::npos) << line << " in\n" << r;
  orderList.clear();
  statistics.clear();
}
// Who left, with what opinion and why, as the new-day report lists them; the satisfied; the last
// ten of the panel's notes.
TEST(TestDriveSteps, TheReportNamesWhatTheLeaversHeldAgainstTheTavernAndTheLastNotes) {
  statistics.clear();
  newDayReport.today.clear();
  notificationMessages.entries.clear();
  const struct {
    Ko::Int mood;
    const Ko::Char *opinion, *reason;
  } left[] = {{-5, u"longWaiting", u"noSeat"}, {0, u"", u""}, {12, u"cleaness", u"satisfied"}};
  for (const auto &l : left) {
    GuestSummary &s = newDayReport.today.New();
    s.number = l.mood;
    s.text2 = l.opinion;
    s.reason = l.reason;
  }
  statistics.guestsHappy.values.add(1);
  for (Ko::Int i = 0; i < 12; ++i) notificationMessages.entries.New().text = Ko::String(u"note") + i;
  const std::string r = TestDrive::report();
  for (const char *line : {"\nleft -5 longWaiting noSeat\nleft 0 - -\nleft 12 cleaness satisfied\n", "\nsatisfied 1\n", "\nnote note2\n", "\nnote note11\n"})
    EXPECT_NE(r.find(line), std::string::npos) << line << " in\n" << r;
  EXPECT_EQ(r.find("\nnote note1\n"), std::string::npos) << r;
  notificationMessages.entries.clear();
  newDayReport.today.clear();
  statistics.clear();
}
}  // namespace
