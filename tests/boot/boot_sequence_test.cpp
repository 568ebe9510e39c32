// The game executable started as a player starts it the first time: a copy of it and of its
// archive in a fresh folder, the headless window system, and the step driver pressing keys and
// clicking elements as a player would. One run plays every stage the built archive can carry;
// each test reads what its stage left: the driver's reports, the screenshots, the saves, the
// settings and the log. A stage whose assets the archive lacks is skipped, naming them, so it
// turns on by itself once the content tool writes them.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "engine/core/string.h"
#include "engine/graphics/image.h"
#include "engine/io/file.h"
#include "engine/io/pak_set.h"
#include "game/base/game_helpers.h"
#include "game/base/save_game.h"
#include "support/png_file.h"
#include "support/sandbox_steps.h"
#include "support/temp_folder.h"

namespace {
namespace fs = std::filesystem;
using namespace Ko;

std::string ReadFile(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A report of the driver: "name values..." lines; packs repeat.
struct Report {
  bool read = false;
  std::map<std::string, std::string> values;
  std::vector<std::string> recipes;
  struct Pack {
    std::string key;
    double x, y, z;
  };
  std::vector<Pack> packs;

  std::string operator[](const std::string &name) const {
    auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
  }
  double number(const std::string &name) const { return std::atof((*this)[name].c_str()); }
};

Report ReadReport(const fs::path &path) {
  Report r;
  std::ifstream in(path);
  if (!in) return r;
  r.read = true;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    if (name == "recipes") {
      for (std::string w; words >> w;) r.recipes.push_back(w);
    } else if (name == "pack") {
      Report::Pack p;
      words >> p.key >> p.x >> p.y >> p.z;
      r.packs.push_back(p);
    } else {
      std::string rest;
      std::getline(words, rest);
      r.values[name] = rest.empty() ? rest : rest.substr(1);
    }
  }
  return r;
}

// A PNG's size and whether its pixels hold more than one colour.
struct Picture {
  bool read = false;
  int width = 0, height = 0;
  bool oneColour = true;
};

Picture ReadPng(const fs::path &path) {
  Picture p;
  std::vector<unsigned char> pixels;
  if (!Ko::Test::ReadPng(path.string(), PNG_FORMAT_RGBA, pixels, p.width, p.height)) return p;
  p.read = true;
  for (size_t i = 4; i + 3 < pixels.size(); i += 4)
    if (!std::equal(pixels.begin(), pixels.begin() + 3, pixels.begin() + long(i))) {
      p.oneColour = false;
      break;
    }
  return p;
}

// What the archive holds of the assets each stage needs; empty when the stage can run.
struct ArchiveAssets {
  std::string gameMissing, dayMissing;
};

ArchiveAssets CheckArchive() {
  ArchiveAssets a;
  PakSet paks;
  if (!paks.addFile(String(KO_PROJECT_PAK))) {
    a.gameMissing = a.dayMissing = "the archive itself";
    return a;
  }
  auto has = [&](const UID &id) { return paks.find(id) != nullptr; };
  auto hasFile = [&](const UID &folder, const char16_t *name) {
    return paks.find(String(folder.toText()) + name) != nullptr;
  };
  std::vector<std::string> game, day;
  if (!has(AssetIds::Scenario::Sandbox)) game.push_back("the sandbox scenario");
  if (!has(AssetIds::Scenario::Base)) game.push_back("the base scenario");
  if (!hasFile(AssetIds::World::Tavern, u"/Settings")) game.push_back("the world's \"Settings\"");
  auto join = [](const std::vector<std::string> &names) {
    std::string s;
    for (const std::string &n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
  };
  a.gameMissing = join(game);
  a.dayMissing = a.gameMissing;
  return a;
}

// The steps of the whole sequence, up to the last stage the archive carries. Limits are hang
// guards: the intro plays its 35 seconds when the archive has no clip.
std::string Steps(bool game) {
  std::string s =
      // Each splash is skipped by the key; pushed until the next one runs, since on a loaded
      // machine a splash can also end on its own clock before a single push lands.
      "wait state SplashState1 60\n"
      "press Space until SplashState2 30\n"
      "press Space until SplashState3 30\n"
      "press Space until IntroVideoState 30\n"
      "wait state MenuState 180\n"
      "wait shown GUI_MainMenu Sandbox 1 30\n"
      "report menu.txt\n"
      "pause 2\nkey F10\nframes 10\n"  // once the menu's fade-in is over
      "click GUI_MainMenu Sandbox 1 30\n"
      "wait shown GUI_Alert bg 19 30\n"
      "report alert.txt\n"
      "click GUI_Alert yes 1 30\n"
      "frames 10\n";
  if (!game)
    return s +
           "click GUI_MainMenu exit 1 30\n"
           "wait state ExitState 60\n";
  return s +
         "click GUI_MainMenu Sandbox 1 30\n"
         "click GUI_SandboxSetup bs3 1 30\n"
         "wait state GameState 60\n"
         "wait mode 1 300\n"
         "script GameSpeed(0)\n"
         "frames 30\n"
         "report game.txt\n"
         // Nothing looks at the day's frames until the next report.
         + Play::kWaitDraw +
         "script GameSpeed(4)\n"
         "wait hour 2 7 600\n"
         "draw 1\n"
         "frames 30\n"
         "script GameSpeed(0)\n"
         "frames 10\n"
         "report day.txt\n"
         "key F5\nframes 30\n"
         "script AddGold(777)\n"
         "frames 5\n"
         "report changed.txt\n"
         "key F7\n"
         "wait mode 1 120\n"
         "frames 30\n"
         "report loaded.txt\n"
         "key F12\nframes 10\n"
         // F7 is the game's key in every mode: on the world map too.
         "script AddGold(333)\n"
         "click GUI_SideMenu map 1 30\n"
         "wait mode 2 30\n"
         "frames 10\n"
         "report map.txt\n"
         "key F7\n"
         "wait mode 1 120\n"
         "frames 10\n"
         "report mapload.txt\n"
         "key Escape\n"
         "click GUI_GameMenu exit 1 30\n"
         "wait shown GUI_Alert yes 1 30\n"
         "click GUI_Alert yes 1 30\n"
         "wait state ExitState 60\n";
}

// The one run of the game that every test reads.
struct BootRun {
  ArchiveAssets assets;
  int status = -1;
  std::string err;
  Test::TempFolder folder{"ko_boot_"};

  BootRun() {
    assets = CheckArchive();
    fs::create_directories(folder.path("Bin"));
    fs::copy_file(KO_GAME_PROGRAM, folder.path("quellmarsh"));
    fs::copy_file(KO_PROJECT_PAK, folder.path("Bin/Project.pak"));
    std::ofstream(folder.path("steps.txt")) << Steps(assets.gameMissing.empty());
    const std::string dir = folder.str();
    for (const char *d : {"data", "config", "cache"}) fs::create_directories(folder.path(d));
    std::string cmd = "cd '" + dir + "' && env KO_NO_MSGBOX=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy HOME='" +
                      dir + "' XDG_DATA_HOME='" + dir + "/data' XDG_CONFIG_HOME='" + dir +
                      "/config' XDG_CACHE_HOME='" + dir + "/cache' KO_TEST_DRIVE=steps.txt ./quellmarsh >out.txt 2>err.txt";
    int rc = std::system(cmd.c_str());
    status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    err = ReadFile(folder.path("err.txt"));
    KeepForPeople();
  }

  fs::path path(const std::string &name) const { return folder.path(name); }
  Report report(const std::string &name) const { return ReadReport(path(name)); }
  std::string log() const { return ReadFile(path("log.txt")); }
  // The driver's words when a step hung, or how the run ended.
  std::string why() const { return "exit status " + std::to_string(status) + "; " + err; }

  // The pictures and the log go where people look after a run.
  void KeepForPeople() const {
    std::error_code ec;
    const fs::path out = fs::path(KO_TEST_OUTPUT) / "boot";
    fs::create_directories(out, ec);
    const struct {
      const char *from, *to;
    } kept[] = {{"log.txt", "log.txt"}, {"err.txt", "err.txt"}, {"Screenshot/0.png", "menu.png"},
                {"Screenshot/1.png", "game.png"}};
    for (const auto &k : kept)
      if (fs::exists(path(k.from))) fs::copy_file(path(k.from), out / k.to, fs::copy_options::overwrite_existing, ec);
  }
};

BootRun *run = nullptr;

// A stage the archive cannot carry yet is skipped, naming what it lacks.
#define SKIP_WITHOUT(missing) \
  if (!(missing).empty()) GTEST_SKIP() << "The archive lacks " << (missing)

class BootSequence : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!run) run = new BootRun;
  }
};

TEST_F(BootSequence, TheSplashesPassWithAKeyAndTheIntroLeadsToTheMenu) {
  Report menu = run->report("menu.txt");
  ASSERT_TRUE(menu.read) << run->why();
  EXPECT_EQ(menu["state"], "MenuState");
  EXPECT_EQ(menu["mode"], "0");
}

TEST_F(BootSequence, F10InTheMenuWritesAScreenshotOfTheWindow) {
  Report menu = run->report("menu.txt");
  ASSERT_TRUE(menu.read) << run->why();
  Picture shot = ReadPng(run->path("Screenshot/0.png"));
  ASSERT_TRUE(shot.read) << run->why();
  std::istringstream size(menu["screen"]);
  int w = 0, h = 0;
  size >> w >> h;
  EXPECT_GT(w, 0);
  EXPECT_EQ(shot.width, w);
  EXPECT_EQ(shot.height, h);
  EXPECT_FALSE(shot.oneColour);
}

TEST_F(BootSequence, TheFirstSandboxPressOnlyRecommendsTheCampaign) {
  Report alert = run->report("alert.txt");
  ASSERT_TRUE(alert.read) << run->why();
  EXPECT_EQ(alert["state"], "MenuState");
}

TEST_F(BootSequence, TheSandboxStartsAtSevenWithItsGoldRecipesAndPacks) {
  SKIP_WITHOUT(run->assets.gameMissing);
  Report game = run->report("game.txt");
  ASSERT_TRUE(game.read) << run->why();
  EXPECT_EQ(game["state"], "GameState");
  EXPECT_EQ(game["mode"], "1");
  EXPECT_EQ(game["loading"], "0");
  // The clock, stopped as the game starts, stands at 7.0.
  EXPECT_NEAR(game.number("hour"), 7.0, 0.05);
  EXPECT_EQ(game["day"], "1");
  EXPECT_EQ(game["gold"], "35000");
  std::vector<std::string> recipes = game.recipes, expected = {"oatmeal", "breadSoup", "friedEggs",
                                                               "tableWine", "garlicBread", "lager"};
  std::sort(recipes.begin(), recipes.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(recipes, expected);
  // Six packs, each on its own point of the square spiral half a unit apart around (2, 0, -6).
  ASSERT_EQ(game.packs.size(), 6u);
  std::set<int> points;
  for (const Report::Pack &p : game.packs) {
    int found = -1;
    for (int i = 0; i < 64 && found < 0; ++i) {
      VecI2 s = spiralPoint(i);
      if (std::fabs(p.x - (2 + 0.5 * s.x)) < 1e-3 && std::fabs(p.z - (-6 + 0.5 * s.y)) < 1e-3) found = i;
    }
    EXPECT_GE(found, 0) << p.key << " at " << p.x << ", " << p.z;
    EXPECT_NEAR(p.y, 0, 1e-3) << p.key;
    points.insert(found);
  }
  EXPECT_EQ(points.size(), 6u);
}

// The path areas of the four ground areas are built and set.
TEST_F(BootSequence, TheFourGroundAreasGetTheirPaths) {
  SKIP_WITHOUT(run->assets.gameMissing);
  const std::string log = run->log();
  for (const char *cell : {"Area:0:0 calculated", "Area:0:-1 calculated", "Area:-1:0 calculated", "Area:-1:-1 calculated"})
    EXPECT_NE(log.find(cell), std::string::npos) << cell;
  size_t set = 0;
  for (size_t at = log.find("Area Path Set"); at != std::string::npos; at = log.find("Area Path Set", at + 1)) ++set;
  EXPECT_GE(set, 4u);
  EXPECT_EQ(log.find("Unable to create paths."), std::string::npos);
}

TEST_F(BootSequence, ADayAtSpeedFourEndsInItsAutosave) {
  SKIP_WITHOUT(run->assets.dayMissing);
  Report day = run->report("day.txt");
  ASSERT_TRUE(day.read) << run->why();
  EXPECT_EQ(day["day"], "2");
  EXPECT_GE(day.number("hour"), 7.0);
  File f;
  ASSERT_TRUE(f.read(String(run->path("Save/Autosave day 2.sav").c_str())));
  SaveHeader header;
  Image picture;
  ASSERT_TRUE(readSaveHeader(f, header, &picture));
  EXPECT_EQ(header.version, 2002);
  EXPECT_EQ(header.name, String(u"Autosave day 2"));
  EXPECT_EQ(picture.w(), 256);
  EXPECT_EQ(picture.h(), 192);
}

TEST_F(BootSequence, WithTheClockStoppedAQuickLoadGivesBackTheQuickSave) {
  SKIP_WITHOUT(run->assets.dayMissing);
  Report saved = run->report("day.txt"), changed = run->report("changed.txt"), loaded = run->report("loaded.txt");
  ASSERT_TRUE(loaded.read) << run->why();
  // The gold changed between the save and the load, so the load is what brings it back.
  EXPECT_EQ(changed.number("gold"), saved.number("gold") + 777);
  EXPECT_EQ(changed.number("book"), saved.number("book") + 777);
  EXPECT_EQ(loaded["gold"], saved["gold"]);
  EXPECT_EQ(loaded["day"], saved["day"]);
  EXPECT_NEAR(loaded.number("hour"), saved.number("hour"), 1e-3);
  // The statistics the save keeps come back with it: the books and the guests' visits.
  for (const char *name : {"book", "daybook", "costs", "daycost", "visits", "satisfied"})
    EXPECT_EQ(loaded[name], saved[name]) << name;
}

TEST_F(BootSequence, OnTheWorldMapF7LoadsTheQuickSaveToo) {
  SKIP_WITHOUT(run->assets.dayMissing);
  Report saved = run->report("day.txt"), map = run->report("map.txt"), loaded = run->report("mapload.txt");
  ASSERT_TRUE(loaded.read) << run->why();
  EXPECT_EQ(map["mode"], "2");
  EXPECT_EQ(map.number("gold"), saved.number("gold") + 333);
  EXPECT_EQ(loaded["mode"], "1");
  EXPECT_EQ(loaded["gold"], saved["gold"]);
  EXPECT_EQ(loaded["book"], saved["book"]);
  EXPECT_NEAR(loaded.number("hour"), saved.number("hour"), 1e-3);
}

TEST_F(BootSequence, F12InTheGameWritesAScreenshotOfTheWindow) {
  SKIP_WITHOUT(run->assets.dayMissing);
  Report game = run->report("game.txt");
  Picture shot = ReadPng(run->path("Screenshot/1.png"));
  ASSERT_TRUE(shot.read) << run->why();
  std::istringstream size(game["screen"]);
  int w = 0, h = 0;
  size >> w >> h;
  EXPECT_EQ(shot.width, w);
  EXPECT_EQ(shot.height, h);
  // The world's ground and the goods' packs lie in the picture.
  EXPECT_FALSE(shot.oneColour);
}

// Without the game's assets the run quits from the main menu instead; either way the program
// ends with 0 (the leak report and every fatal path end otherwise), the first run is over and
// the log holds no fault.
TEST_F(BootSequence, QuittingEndsCleanlyAndTheLogHoldsNoFault) {
  EXPECT_EQ(run->status, 0) << run->why();
  const std::string settings = ReadFile(run->path("Settings.txt"));
  EXPECT_NE(settings.find("Virgin=0"), std::string::npos) << settings;
  const std::string log = run->log();
  for (const char *fault : {"Can't load", "Can't find Gui Object", "Loading failed at data: ", "Script failed: ",
                            "NULL POINTER ERROR", "WARRINING: ", "Test drive: "})
    EXPECT_EQ(log.find(fault), std::string::npos) << fault << " in\n" << log;
}
}  // namespace

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  delete run;
  return result;
}
