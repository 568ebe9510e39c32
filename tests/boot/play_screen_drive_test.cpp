// The real executable in a folder of its own, driven by a step file as a player with a mouse: up
// to the main menu, "Sandbox", the game, then a HUD button and a side menu button clicked through
// the window system, each window they open waited for on screen, and the game left by its menu;
// then floors built by clicks on the world.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/driven_game.h"
#include "support/sandbox_steps.h"
#include "support/temp_folder.h"

namespace {
namespace fs = std::filesystem;

using Play::ReadFile;

const std::string kSteps = std::string(
    "press Space until MenuState 120\n"
    "wait shown GUI_MainMenu Sandbox 1 60\n") +
    Play::kMenuToSandbox +
    // The HUD's task button opens the task panel.
    "click GUI_Hud openTasks 1 30\n"
    "wait shown GUI_Hud task 19 30\n"
    "report tasks.txt\n"
    // The side menu's build button opens the build window, in build mode.
    "click GUI_SideMenu build 1 30\n"
    "wait shown GUI_BuildMode bg 19 30\n"
    "wait mode 4 30\n"
    "report build.txt\n"
    // Its storage button goes back to play and opens the warehouse.
    "click GUI_SideMenu storage 1 30\n"
    "wait shown GUI_Warehouse res 19 30\n"
    "wait mode 1 30\n"
    "report storage.txt\n"
    "key Escape\n"
    "click GUI_GameMenu exit 1 30\n"
    "wait shown GUI_Alert yes 1 30\n"
    "click GUI_Alert yes 1 30\n"
    "wait state ExitState 60\n";

// The game run in the folder on the steps; its exit status.
int RunGame(const Ko::Test::TempFolder &folder, const std::string &steps) {
  std::ofstream(folder.path("steps.txt")) << steps;
  return Play::RunDriven(folder, KO_GAME_PROGRAM, KO_PROJECT_PAK);
}

// A "name value" line of a report.
std::string Value(const std::string &report, const std::string &name) {
  const size_t at = report.find("\n" + name + " ");
  if (at == std::string::npos) return std::string();
  const size_t from = at + name.size() + 2;
  return report.substr(from, report.find('\n', from) - from);
}

// Floors laid by a click and a drag on the plot's ground, a room's worth of play, and the game
// left by its menu: the program ends with 0, and the log has no missing look or ground.
const std::string kBuildSteps = std::string(
    "press Space until MenuState 120\n"
    "wait shown GUI_MainMenu Sandbox 1 60\n") +
    Play::kMenuToSandbox +
    "frames 10\n"
    "report before.txt\n"
    "click GUI_SideMenu build 1 30\n"
    "wait mode 4 30\n"
    "click GUI_BuildMode rooms 1 30\n"
    "frames 5\n"
    "click world 0 4\n"
    "drag world 2 4 6 8\n"
    "frames 10\n"
    "report built.txt\n"
    "click GUI_SideMenu build 1 30\n"
    "wait mode 1 30\n"
    "script GameSpeed(4)\n"
    "pause 10\n"
    "key Escape\n"
    "click GUI_GameMenu exit 1 30\n"
    "wait shown GUI_Alert yes 1 30\n"
    "click GUI_Alert yes 1 30\n"
    "wait state ExitState 60\n";

TEST(PlayScreenDrive, FloorsBuiltByWorldClicksAndTheGameLeftByItsMenuEndWithZero) {
  Ko::Test::TempFolder folder("ko_build_");
  const int status = RunGame(folder, kBuildSteps);
  EXPECT_EQ(status, 0) << ReadFile(folder.path("err.txt"));
  // The tiles were paid for: the clicks reached the ground of the plot.
  const double before = std::atof(Value(ReadFile(folder.path("before.txt")), "gold").c_str());
  const double built = std::atof(Value(ReadFile(folder.path("built.txt")), "gold").c_str());
  EXPECT_GT(before, 0);
  EXPECT_LT(built, before);
  const std::string log = ReadFile(folder.path("log.txt"));
  EXPECT_EQ(log.find("No look mesh"), std::string::npos);
  EXPECT_EQ(log.find("no data in area"), std::string::npos);
}

TEST(PlayScreenDrive, AHudButtonAndSideMenuButtonsOpenTheirWindowsInTheRealGame) {
  Ko::Test::TempFolder folder("ko_screen_");
  const int status = RunGame(folder, kSteps);
  EXPECT_EQ(status, 0) << ReadFile(folder.path("err.txt"));
  // Each report names the mode the game was in when the window stood on screen.
  EXPECT_NE(ReadFile(folder.path("tasks.txt")).find("mode 1\n"), std::string::npos);
  EXPECT_NE(ReadFile(folder.path("build.txt")).find("mode 4\n"), std::string::npos);
  EXPECT_NE(ReadFile(folder.path("storage.txt")).find("mode 1\n"), std::string::npos);
}
}  // namespace
