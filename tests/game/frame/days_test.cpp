// The game's own loop over three game days: the real start-up, main loop and shut-down with the
// content archive the build writes, the game state entered through a load step of the test.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "frame_test_support.h"

namespace {
namespace fs = std::filesystem;

struct DaysSeen {
  int loaded = -1, ticked = -1, drawn = -1, day = -1, saves = -1;
  double hour = -1, total = -1;
  char last[64] = "";
};

DaysSeen Parse(const std::string &out) {
  DaysSeen s;
  std::sscanf(out.c_str(), "loaded=%d ticked=%d drawn=%d day=%d hour=%lf total=%lf saves=%d last=%63[^\n]", &s.loaded,
              &s.ticked, &s.drawn, &s.day, &s.hour, &s.total, &s.saves, s.last);
  return s;
}

TEST(GameDays, SeventyTwoHoursFromHour7EndOnDay4AtHour7WithANewDayEachDay) {
  Ko::Test::TempFolder folder("ko_game_days_");
  fs::create_directories(folder.path("Bin"));
  fs::copy_file(KO_PROJECT_PAK, folder.path("Bin/Project.pak"));
  // A window of its own size, so every frame is drawn.
  FrameTest::WriteFile(folder.path("Settings.txt"), "Fullscreen=0 Width=320 Height=180");
  FrameTest::GameRun r = FrameTest::RunProgram(KO_DAYS_PROGRAM, folder.root(), "KO_TEST_DAY_FRAMES=1800");
  // No leak report: the shut-down gave back what the game and its world held.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  DaysSeen s = Parse(r.out);
  EXPECT_EQ(s.loaded, 1) << r.out;
  EXPECT_EQ(s.ticked, 1800);
  EXPECT_EQ(s.drawn, s.ticked);  // every frame of the game drew the world
  EXPECT_EQ(s.day, 4);
  EXPECT_NEAR(s.hour, 7, 0.05);
  EXPECT_NEAR(s.total, 72, 0.05);
  EXPECT_EQ(s.saves, 3);
  EXPECT_EQ(std::string(s.last), "Autosave day 4");
  EXPECT_TRUE(fs::exists(folder.path("Settings.txt")));
}
}  // namespace
