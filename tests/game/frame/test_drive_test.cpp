#include "game/frame/test_drive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/app/state.h"
#include "engine/core/timer.h"
#include "engine/core/uid.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/world/path_world.h"
#include "engine/world/world.h"
#include "game/base/loading.h"
#include "game/base/path_manager.h"
#include "game/base/game_clock.h"
#include "game/base/intro_states.h"
#include "game/frame/menu_states.h"
#include "game/base/states.h"
#include "game/base/notification_messages.h"
#include "game/ai/task.h"
#include "game/script/script_runner.h"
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
                              "rclick world 0 4\nrclick at 5 5\nrclick map 0 0\nrclick GUI_PersuasionCards btn_wisdom 1 10\n"
                              "press Space until MenuState 30\n"
                              "type My Inn 2\ntype dart board   # spaces after the text go\ntype \xc3\x84rger \xf0\x9f\x8d\xba\n"
                              "script GameSpeed(4)\n"
                              "clock 30\nclock 12.5\nclock real\nseed 170\nseed 0\ndraw 10\ndraw 1\n"
                              "report game.txt\nclose\n",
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
      "rclick GUI_MainMenu Sandbox 10",     // an element's click has its kind and its limit
      "wheel 0",                            // no turn
      "wheel",                              // no notches
      "wheel 2 3",                          // one number only
      "clock",                              // no rate
      "clock 0",                            // frames that last for ever
      "clock -60",                          // time does not run back
      "clock fast",                         // not a rate
      "seed",                               // no number
      "seed -1",                            // seeds are whole numbers from 0
      "seed 1.5",
      "seed 1e300",                         // past any seed
      "draw 0",                             // one frame in 0
      "draw 2.5",                           // a whole count of frames
      "draw",
      "close now",                          // a close takes no words
      "type",                               // no text
      "type \xc3",                          // no UTF-8
      "type a\x01" "b",                     // a control character types no text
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
      // A byte-order mark before the first line, as an editor saves it; anywhere else it is a byte.
      {"\xEF\xBB\xBFpause 1\nframes 2\n", true, nullptr},
      {"\xEF\xBB\xBF\n\xEF\xBB\xBF", false, "line 2: "},
      {"pause 1\n\xEF\xBB\xBF" "frames 2\n", false, "line 2: "},
      // A line of 10 MB is quoted by its start.
      {"pause 1\n" + std::string(10 << 20, 'x') + "\n", false, "line 2: "},
  };
  for (const Case &c : cases) {
    std::string error;
    SCOPED_TRACE(testing::Message() << "text of " << c.text.size() << " bytes: " << c.text.substr(0, 80));
    EXPECT_EQ(TestDrive::load(c.text, error), c.reads) << error;
    if (c.line) {
      EXPECT_EQ(error.rfind(c.line, 0), 0u) << error;
      EXPECT_LE(error.size(), 300u) << error.substr(0, 300);
      EXPECT_TRUE(TestDrive::finished());
    }
    TestDrive::reset();
  }
}

// A script step is the rest of its line, '#' and all: Lua's length operator is no comment.
TEST(TestDriveSteps, AScriptStepRunsToTheEndOfItsLine) {
  std::string error;
  ASSERT_TRUE(TestDrive::load("# a comment\n  script driveLength = #'four' + #{1, 2} -- Lua's comment\n", error)) << error;
  TestDrive::frame();
  EXPECT_TRUE(TestDrive::finished());
  EXPECT_EQ(scriptRunner.getGlobalInt("driveLength"), 6);
  TestDrive::reset();
  scriptRunner.setGlobalNumber("driveLength", 0);
}

TEST(TestDriveSteps, AStepFileThatDoesNotOpenIsNamed) {
  std::string error;
  EXPECT_FALSE(TestDrive::loadFile("/nonexistent/steps.txt", error));
  EXPECT_NE(error.find("/nonexistent/steps.txt"), std::string::npos) << error;
}

// Under the driver each frame lasts a sixtieth of a second however long it took, until a step
// sets another rate or the system's clock; a seed step makes the game's draws repeat and a draw
// step thins out the drawn frames.
TEST(TestDriveSteps, TheDriversClockSeedAndDrawSteps) {
  Ko::TimeClass &time = Ko::Time;
  TestDrive::install();
  time.create();
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      time.update();
      TestDrive::frame();
    }
  };
  std::string error;
  ASSERT_TRUE(TestDrive::load("frames 3\nclock 20\nframes 3\nseed 170\ndraw 4\nclock real\nframes 100\n", error)) << error;
  frames(3);  // the rate step runs in the third
  EXPECT_NEAR(time.now(), 3.0 / 60, 1e-9);
  frames(1);
  EXPECT_NEAR(time.now(), 3.0 / 60 + 1.0 / 20, 1e-9);
  frames(1);  // the seed, draw and system clock steps run in the fifth
  EXPECT_NEAR(time.now(), 3.0 / 60 + 2.0 / 20, 1e-3);
  const Ko::RandomGenerator seeded = Ko::Random;
  TestDrive::seed(170);
  EXPECT_EQ(seeded.s0, Ko::Random.s0);
  EXPECT_EQ(seeded.s1, Ko::Random.s1);
  Ko::UID first, again;
  first.makeNew();
  TestDrive::seed(170);
  again.makeNew();
  EXPECT_EQ(first, again);
  TestDrive::seed(171);
  EXPECT_NE(seeded.s0, Ko::Random.s0);
  EXPECT_EQ(Ko::StateDrawEvery, 4);
  // On the system's clock the frames last what they took.
  const Ko::Dbl before = time.now();
  frames(5);
  EXPECT_GT(time.now() - before, 0.009);
  EXPECT_LT(time.now() - before, 5.0);

  TestDrive::reset();
  Ko::StateDrawEvery = 1;
  Ko::UID::kernelIds();
  Ko::Random.randomize();
  Ko::Physics.wholeFrames = false;
  Ko::PathWorld::WaitForTiles = false;
  pathManager.fixedFrames = false;
  loading.fixedFrames = false;
  Ko::Game::TheWorld.readAhead = true;
  time.setClock(Ko::SystemClock());
  time.create();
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
// The day's lines: who came, who got an order completed (each guest once), and what the save
// keeps: the books of income and costs day by day and their sums over the categories, the
// portions sold and each group's visits; not the running total of income, which it does not.
TEST(TestDriveSteps, TheReportBooksTheDayAndCountsServedGuestsOnce) {
  statistics.clear();
  orderList.clear();
  const Ko::Int total = tavernState.totalIncome;
  tavernState.totalIncome = 99;
  for (Ko::Flt v : {3.0f, 2.0f}) statistics.guestVisits.values.add(v);
  Statistic &food = *statistics.income.getOrCreate(1), &drinks = *statistics.income.getOrCreate(2);
  food.values.add(40);
  food.values.add(5);
  drinks.values.add(12);
  Statistic &staff = *statistics.costs.getOrCreate(2), &building = *statistics.costs.getOrCreate(4);
  staff.values.add(7);
  building.values.add(500);
  staff.values.add(8);
  statistics.recipeSales.getOrCreate(Ko::String(u"lager"))->values.add(4);
  statistics.recipeSales.getOrCreate(Ko::String(u"oatmeal"))->values.add(0);
  statistics.visitsByGroup.getOrCreate(Ko::String(u"Nobles"))->values.add(2);
  statistics.happyByGroup.getOrCreate(Ko::String(u"Nobles"))->values.add(1);
  statistics.incomeByGroup.getOrCreate(Ko::String(u"Nobles"))->values.add(30);
  statistics.visitsByGroup.getOrCreate(Ko::String(u"Outlaws"))->values.add(1);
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
  for (const char *line : {"\nentered 5\n", "\nserved 1\n", "\ndaybook 1 52\n", "\ndaybook 2 5\n", "\nbook 57\n",
                           "\ndaycost 1 507\n", "\ndaycost 2 8\n", "\ncosts 515\n", "\nsold lager 4\n",
                           "\ngroup Nobles visits 2 happy 1 income 30\ngroup Outlaws visits 1 happy 0 income 0\n"})
    EXPECT_NE(r.find(line), std::string::npos) << line << " in\n" << r;
  EXPECT_EQ(r.find("\nsold oatmeal"), std::string::npos) << r;
  EXPECT_EQ(r.find("\nincome "), std::string::npos) << r;
  tavernState.totalIncome = total;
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
