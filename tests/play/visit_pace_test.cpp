// The played sandbox day's tavern, set up by its step file, open from the morning to 20 o'clock at
// the game's three speeds: on the driver's clock each frame lasts a sixtieth of a second, so a
// faster game takes longer steps, and the guests' visits must last as long in game time whatever
// the steps' length. Who comes differs between the speeds (the draws of the one generator come in
// another order as the frames fall otherwise), so the measure is the mean of the day's visits: a
// few lodgers' stays of nine hours would decide a mean of all by who happened to come.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/driven_game.h"
#include "support/temp_folder.h"

namespace {
namespace fs = std::filesystem;

using Play::ReadFile;

// The day's steps up to the line that speeds the game up, drawn one frame in ten.
std::string SetUp() {
  std::istringstream in(ReadFile(KO_STEPS_DIR "/sandbox_day.steps"));
  std::string steps = "draw 10\n";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("click GUI_Hud speedUp", 0) == 0) return steps;
    steps += line + "\n";
  }
  return std::string();
}

// The visits that ended by the report, each "visit <hours> from <total hours> <name>": the day's
// visits are those that began before 16 o'clock and lasted less than four hours, so that each of
// them had ended by 20 o'clock; the stays past that (a lodger's night) are counted apart.
// The game's hours since its start at 7 o'clock: 20 o'clock, and the longest day visit.
constexpr double kDayEnd = 13, kDayVisit = 4;

struct Visits {
  int day = -1, longer = 0;
  double meanHours = -1;
};

Visits Read(const std::string &report) {
  Visits v;
  if (report.empty()) return v;
  v.day = 0;
  double sum = 0;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);) {
    double hours = 0, from = 0;
    if (std::sscanf(line.c_str(), "visit %lf from %lf", &hours, &from) != 2) continue;
    if (from >= kDayEnd - kDayVisit) continue;
    if (hours >= kDayVisit) {
      ++v.longer;
      continue;
    }
    ++v.day;
    sum += hours;
  }
  if (v.day) v.meanHours = sum / v.day;
  return v;
}

// The tavern played at the speed to the hour (20 o'clock) in the folder; its visits, and its
// report when asked for.
Visits Play(int speed, const Ko::Test::TempFolder &folder, std::string &err, int hour = 20,
            std::string *report = nullptr) {
  const std::string setUp = SetUp();
  if (setUp.empty()) {
    err = "the day's step file has no speed step";
    return Visits();
  }
  std::ofstream(folder.path("steps.txt"), std::ios::binary)
      << setUp << "script GameSpeed(" << speed << ")\nwait hour 1 " << hour << " 2000\nreport visits.txt\n"
      << "key Escape\nclick GUI_GameMenu exit 1 30\nwait shown GUI_Alert yes 1 30\nclick GUI_Alert yes 1 30\n"
         "wait state ExitState 60\n";
  if (Play::RunDriven(folder, KO_GAME_PROGRAM, KO_PROJECT_PAK) != 0) {
    err = ReadFile(folder.path("err.txt"));
    return Visits();
  }
  if (report) *report = ReadFile(folder.path("visits.txt"));
  return Read(ReadFile(folder.path("visits.txt")));
}

// The visits begun before the game hour (since the start at 7 o'clock), by their start: the
// guest's name and the hour he came.
std::vector<std::pair<double, std::string>> EarlyVisits(const std::string &report, double before) {
  std::vector<std::pair<double, std::string>> early;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);) {
    double hours = 0, from = 0;
    char name[64] = {};
    if (std::sscanf(line.c_str(), "visit %lf from %lf %63s", &hours, &from, name) == 3 && from < before)
      early.emplace_back(from, name);
  }
  std::sort(early.begin(), early.end());
  return early;
}

TEST(VisitPace, AGuestsVisitLastsAsLongAtEverySpeed) {
  Visits at[3];
  std::string err[3];
  const int speeds[3] = {1, 2, 4};
  // The three days play side by side, each in its own process and folder.
  {
    Ko::Test::TempFolder folders[3] = {Ko::Test::TempFolder("ko_visits_"), Ko::Test::TempFolder("ko_visits_"),
                                       Ko::Test::TempFolder("ko_visits_")};
    std::vector<std::thread> days;
    for (int i = 0; i < 3; ++i) days.emplace_back([&, i] { at[i] = Play(speeds[i], folders[i], err[i]); });
    for (std::thread &day : days) day.join();
  }
  for (int i = 0; i < 3; ++i) {
    ASSERT_GE(at[i].day, 0) << "speed " << speeds[i] << ": " << err[i];
    std::printf("speed %d: %d day visits, %.3f game hours long on the mean; %d stays longer\n", speeds[i], at[i].day,
                at[i].meanHours, at[i].longer);
    EXPECT_GE(at[i].day, 10) << speeds[i];
  }
  const double longest = std::max({at[0].meanHours, at[1].meanHours, at[2].meanHours});
  const double shortest = std::min({at[0].meanHours, at[1].meanHours, at[2].meanHours});
  EXPECT_GT(shortest, 0);
  EXPECT_LT(longest, shortest * 1.05);
}

// Who comes, and when, is drawn by the arrivals alone: the first guests are the same at the
// slowest and the fastest speed and come at the same hours (within the fast game's step).
TEST(VisitPace, TheSameGuestsComeAtTheSameHoursAtEverySpeed) {
  const int speeds[2] = {1, 4};
  std::string report[2], err[2];
  {
    Ko::Test::TempFolder folders[2] = {Ko::Test::TempFolder("ko_arrivals_"), Ko::Test::TempFolder("ko_arrivals_")};
    std::vector<std::thread> days;
    for (int i = 0; i < 2; ++i)
      days.emplace_back([&, i] { Play(speeds[i], folders[i], err[i], 12, &report[i]); });
    for (std::thread &day : days) day.join();
  }
  ASSERT_FALSE(report[0].empty()) << err[0];
  ASSERT_FALSE(report[1].empty()) << err[1];
  const auto slow = EarlyVisits(report[0], 2), fast = EarlyVisits(report[1], 2);
  ASSERT_GE(slow.size(), 4u) << report[0];
  ASSERT_EQ(slow.size(), fast.size()) << report[0] << "\n---\n" << report[1];
  for (size_t i = 0; i < slow.size(); ++i) {
    EXPECT_EQ(slow[i].second, fast[i].second) << i;
    EXPECT_NEAR(slow[i].first, fast[i].first, 0.01) << slow[i].second;
  }
}
}  // namespace
