// The game's own loop over game days: the real start-up, main loop and shut-down with the
// content archive the build writes, the game state entered through the loading thread and the
// sandbox starter.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "frame_test_support.h"
#include "save_support.h"

namespace {
namespace fs = std::filesystem;

struct DaysSeen {
  int loaded = -1, ticked = -1, drawn = -1, day = -1, saves = -1, trips = -1, gold = -1;
  double hour = -1, total = -1;
  char last[64] = "";
};

DaysSeen Parse(const std::string &out) {
  DaysSeen s;
  std::sscanf(out.c_str(), "loaded=%d ticked=%d drawn=%d day=%d hour=%lf total=%lf saves=%d trips=%d gold=%d last=%63[^\n]",
              &s.loaded, &s.ticked, &s.drawn, &s.day, &s.hour, &s.total, &s.saves, &s.trips, &s.gold, s.last);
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

TEST(GameDays, AQuickLoadAfterADayAndAHalfGivesBackTheQuickSaveAndSavesTheSameAgain) {
  Ko::Test::TempFolder folder("ko_game_trip_");
  fs::create_directories(folder.path("Bin"));
  fs::copy_file(KO_PROJECT_PAK, folder.path("Bin/Project.pak"));
  FrameTest::WriteFile(folder.path("Settings.txt"), "Fullscreen=0 Width=320 Height=180");
  FrameTest::GameRun r =
      FrameTest::RunProgram(KO_DAYS_PROGRAM, folder.root(), "KO_TEST_DAY_FRAMES=900 KO_TEST_ROUND_TRIP=1");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  DaysSeen s = Parse(r.out);
  EXPECT_EQ(s.loaded, 1) << r.out;
  EXPECT_EQ(s.trips, 3) << r.out;  // saved, loaded, saved again
  EXPECT_EQ(s.gold, 1250);
  EXPECT_EQ(s.day, 2);
  EXPECT_NEAR(s.hour, 19, 0.05);
  EXPECT_EQ(s.saves, 1);
  EXPECT_EQ(std::string(s.last), "Autosave day 2");
  std::string first = FrameTest::ReadFile(folder.path("Save/first.bin"));
  std::string again = FrameTest::ReadFile(folder.path("Save/quicksave.sav"));
  EXPECT_EQ(SaveTest::Parse(first).name, "QuickSave");
  EXPECT_TRUE(SaveTest::SameButTimeAndPicture(first, again));
  EXPECT_FALSE(fs::exists(folder.path("Save/quicksave.sav@new")));
}
}  // namespace
