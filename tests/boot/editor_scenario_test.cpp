// A small scenario and a world map made in the content editor by clicks and typing in the real
// executable, saved through their file dialogs, and loaded back by a second run, which finds
// every value in the windows that show it. The file dialogs open where the game keeps its files
// (scenarios in "Scenarios/", the rest beside the game) with the keyboard in their name line, so
// a name is typed without a click.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "boot/editor_frames.h"
#include "content/asset_ids.h"
#include "support/driven_game.h"
#include "support/temp_folder.h"
#include "support/x_server.h"

namespace {
using EditorFrames::Frame;
using EditorFrames::Place;
using EditorFrames::ReadFrame;
using EditorFrames::RunSteps;
using Play::ReadFile;

const std::string kStart = EditorFrames::kEnterEditor;
// The recipes window from the data hub's second row.
const char kRecipes[] =
    "click EditorModeBar data 1 30\n"
    "frames 10\n"
    "click row GUI_EditorData \"\" 1 30\n"
    "wait shown GUI_EditorRecipes new_R 1 30\n";
// The map tool's tabs, where they show (the tab strip's tabs are no elements).
const char kLocationsTab[] = "click at 61 40\n";
const char kMarkersTab[] = "click at 156 40\n";
const char kRoadsTab[] = "click at 252 40\n";

using EditorFrames::kResourcesWindow;

// The first run: a recipe "stew" of fish and onion made in a pot, of rarity 30; a resource "eel"
// whose icon is the three stars, picked by the image picker's search; the scenario "Marsh Test",
// starting with fish and the stew, saved as "marsh", and a world map of two places joined by a
// road saved as "marsh" too.
std::string MakingSteps() {
  return std::string(kStart) + kRecipes +
         "frames 10\n"
         "capture recipe_empty.png\n"
         "click GUI_EditorRecipes new_R 1 30\n"
         "click GUI_EditorRecipes nKey 17 30\n"
         "type stew\n"
         "click GUI_EditorRecipes add_R 1 30\n"
         "click row GUI_EditorRecipes \"\" 0 30\n"
         "click GUI_EditorRecipes addI 1 30\n"
         "click GUI_EditorRecipes ai 17 30\n"
         "type fish\n"
         "click GUI_EditorRecipes addIC 1 30\n"
         "click GUI_EditorRecipes addI 1 30\n"
         "click GUI_EditorRecipes ai 17 30\n"
         "type onion\n"
         "click GUI_EditorRecipes addIC 1 30\n"
         "click GUI_EditorRecipes equip 17 30\n"
         "type pot\n"
         // The rarity's button writes the ingredients back to the catalogue too.
         "click GUI_EditorRecipes r3 1 30\n"
         "frames 10\n"
         "capture recipe_made.png\n" +
         kResourcesWindow +
         "capture resource_empty.png\n"
         "click GUI_EditorResources new 1 30\n"
         "click GUI_EditorResources nr 17 30\n"
         "type eel\n"
         "click GUI_EditorResources addR 1 30\n"
         "frames 10\n"
         "click GUI_EditorResources changeImg 1 30\n"
         "click ImagePicker search 17 30\n"
         "type star3\n"
         "click row ImagePicker il 0 30\n"
         "click ImagePicker set 1 30\n"
         "frames 10\n"
         "capture resource_made.png\n"
         "click EditorModeBar options 1 30\n"
         "frames 10\n"
         "click GUI_EditorScenario name 17 30\n"
         "type Marsh Test\n"
         "click GUI_EditorScenario addR 1 30\n"
         "click GUI_EditorScenario r 17 30\n"
         "type fish\n"
         "click GUI_EditorScenario ar 1 30\n"
         "click GUI_EditorScenario addRec 1 30\n"
         "click row GUI_EditorScenario lr2 0 30\n"
         "click GUI_EditorScenario ar2 1 30\n"
         "frames 10\n"
         "capture scenario_made.png\n"
         "click GUI_EditorScenario save 1 30\n"
         "frames 10\n"
         "type marsh\n"
         "key Enter\n"
         "frames 10\n" +
         // A new world map with two places of the first kind and a road between them, saved.
         "click EditorModeBar map 1 30\n"
         "frames 20\n"
         "click GUI_EditorMap newMap 1 30\n"
         "frames 20\n"
         "capture map_empty.png\n"
         "click GUI_EditorMap new 1 30\n"
         "click row GUI_EditorMap l 0 30\n"
         "click at 900 400\n"
         "frames 10\n"
         "click at 1300 600\n"
         "frames 10\n" +
         kRoadsTab +
         "frames 10\n"
         "click GUI_EditorMap new 1 30\n"
         "click at 900 400\n"
         "frames 10\n"
         "click at 1300 600\n"
         "frames 10\n" +
         // A marker, and a third place taken away again by the delete tool.
         kMarkersTab +
         "frames 10\n"
         "click GUI_EditorMap new 1 30\n"
         "click at 1500 300\n"
         "frames 10\n" +
         kLocationsTab +
         "frames 10\n"
         "click GUI_EditorMap new 1 30\n"
         "click at 600 900\n"
         "frames 10\n"
         "capture map_three.png\n"
         "click GUI_EditorMap del 1 30\n"
         "click at 600 900\n"
         "frames 10\n"
         "capture map_made.png\n"
         "click GUI_EditorMap save 1 30\n"
         "frames 10\n"
         "type marsh\n"
         "key Enter\n"
         "frames 10\n"
         "close\n";
}

// The second run, in a game given the two files where the first one left them: both loaded
// through the same dialogs by their names, the scenario window, the recipe, the resource and the
// map captured.
std::string LoadingSteps() {
  return std::string(kStart) +
         "click EditorModeBar options 1 30\n"
         "frames 10\n"
         "capture scenario_empty.png\n"
         "click GUI_EditorScenario load 1 30\n"
         "frames 10\n"
         "type marsh.scenario\n"
         "key Enter\n"
         "frames 10\n"
         "capture scenario_loaded.png\n" +
         kRecipes +
         "click row GUI_EditorRecipes \"\" 0 30\n"
         "frames 10\n"
         "capture recipe_loaded.png\n" +
         kResourcesWindow +
         "click row GUI_EditorResources \"\" 0 30\n"
         "frames 10\n"
         "capture resource_loaded.png\n"
         "click EditorModeBar map 1 30\n"
         "frames 20\n"
         "click GUI_EditorMap load 1 30\n"
         "frames 10\n"
         "type marsh.map\n"
         "key Enter\n"
         "frames 20\n"
         "capture map_loaded.png\n"
         "close\n";
}

// A control's rect on three frames: the loaded one shows what the made one did (at most 2 % of
// its pixels apart), and both differ from the empty window in it.
struct Field {
  const char *name;
  double x0, y0, x1, y1;
};
void ExpectShownAgain(const Place &at, const Frame &empty, const Frame &made, const Frame &loaded,
                      const Field &f) {
  const long area = at.area(f.x0, f.y0, f.x1, f.y1);
  EXPECT_LE(at.changed(made, loaded, f.x0, f.y0, f.x1, f.y1) * 50, area) << f.name;
  EXPECT_GT(at.changed(empty, made, f.x0, f.y0, f.x1, f.y1) * 50, area) << f.name;
  EXPECT_GT(at.changed(empty, loaded, f.x0, f.y0, f.x1, f.y1) * 50, area) << f.name;
}

TEST(EditorScenario, ARecipeAPickedIconStartingListsAndARoadMadeByClicksAreSavedAndComeBackInASecondRun) {
  Ko::Test::XServer x(1920, 1200);
  ASSERT_TRUE(x.started()) << x.why();
  Ko::Test::TempFolder making("ko_editor_make_"), loading("ko_editor_load_");
  // Typed without a folder or an extension: the scenario goes to the game's "Scenarios/" with the
  // scenario's extension, the map beside the game with the map's.
  const std::filesystem::path file = making.path("Scenarios/marsh.scenario"), map = making.path("marsh.map");

  ASSERT_EQ(RunSteps(making, x, MakingSteps()), 0) << ReadFile(making.path("err.txt"));
  const std::string saved = ReadFile(file);
  ASSERT_FALSE(saved.empty()) << "no " << file;
  // The map keeps the ground it was drawn on.
  const Ko::UID ground = AssetIds::Image::MapBackground;
  EXPECT_NE(ReadFile(map).find(std::string(reinterpret_cast<const char *>(ground.b), sizeof(ground.b))), std::string::npos);
  // The resource's key, and the picked image's id right after it, as the resource keeps its icon.
  const Ko::UID stars = AssetIds::Image::icon_star3;
  const size_t eel = saved.find("eel");
  ASSERT_NE(eel, std::string::npos);
  const size_t icon = saved.find(std::string(reinterpret_cast<const char *>(stars.b), sizeof(stars.b)), eel);
  ASSERT_NE(icon, std::string::npos);
  EXPECT_LT(icon - eel, 16u);
  // The values stand in the file in the order the records keep them: the scenario's name and
  // starting lists, then the recipe's key, equipment and its two ingredients in the order added.
  size_t at = 0;
  for (const char *value : {"Marsh Test", "fish", "stew", "pot", "fish", "onion"}) {
    at = saved.find(value, at);
    ASSERT_NE(at, std::string::npos) << value;
    at += 1;
  }

  std::filesystem::create_directories(loading.path("Scenarios"));
  std::filesystem::copy_file(file, loading.path("Scenarios/marsh.scenario"));
  std::filesystem::copy_file(map, loading.path("marsh.map"));
  ASSERT_EQ(RunSteps(loading, x, LoadingSteps()), 0) << ReadFile(loading.path("err.txt"));
  for (const Ko::Test::TempFolder *run : {&making, &loading}) EditorFrames::ExpectCleanLog(ReadFile(run->path("log.txt")));
  const Frame recipeEmpty = ReadFrame(making.path("recipe_empty.png")),
              recipeMade = ReadFrame(making.path("recipe_made.png")),
              recipeLoaded = ReadFrame(loading.path("recipe_loaded.png")),
              scenarioEmpty = ReadFrame(loading.path("scenario_empty.png")),
              scenarioMade = ReadFrame(making.path("scenario_made.png")),
              scenarioLoaded = ReadFrame(loading.path("scenario_loaded.png"));
  for (const Frame *f : {&recipeEmpty, &recipeMade, &recipeLoaded, &scenarioEmpty, &scenarioMade, &scenarioLoaded}) {
    ASSERT_EQ(f->width, 1856);
    ASSERT_EQ(f->height, 1044);
  }
  // The recipe's key, equipment, rarity and ingredients, placed as the recipes window's file
  // gives them.
  const Place recipes(recipeMade, 2.4, 1.6);
  for (const Field &f : {Field{"key", 0.88, -0.11, 1.38, -0.18}, Field{"equipment", 0.88, -0.2, 1.56, -0.27},
                         Field{"rarity", 0.88, -0.48, 1.56, -0.52}, Field{"ingredients", 0.88, -0.81, 1.56, -1.1}})
    ExpectShownAgain(recipes, recipeEmpty, recipeMade, recipeLoaded, f);
  // The scenario's name and its starting resources.
  const Place scenarioWindow(scenarioMade, 2.4, 1.7);
  for (const Field &f : {Field{"name", 0.32, -0.02, 1.1, -0.09}, Field{"starting resources", 1.15, -0.11, 2.35, -0.8}})
    ExpectShownAgain(scenarioWindow, scenarioEmpty, scenarioMade, scenarioLoaded, f);

  // The resource's icon square: the picked stars, drawn alike after the load, where the new
  // window showed none.
  const Frame resourceEmpty = ReadFrame(making.path("resource_empty.png")),
              resourceMade = ReadFrame(making.path("resource_made.png")),
              resourceLoaded = ReadFrame(loading.path("resource_loaded.png"));
  for (const Frame *f : {&resourceEmpty, &resourceMade, &resourceLoaded}) ASSERT_EQ(f->width, 1856);
  const int ix0 = 648, ix1 = 712, iy0 = 136, iy1 = 200;
  const long iconArea = long(ix1 - ix0) * (iy1 - iy0);
  EXPECT_GT(EditorFrames::Changed(resourceEmpty, resourceMade, ix0, ix1, iy0, iy1).pixels * 4, iconArea);
  EXPECT_LE(EditorFrames::Changed(resourceMade, resourceLoaded, ix0, ix1, iy0, iy1).pixels * 50, iconArea);

  // The map: the two places stand where they were put, in the colour they had, and the road's
  // blue line joins them, in the made map and the loaded one; the new map had neither. The
  // ground is the one it was drawn on before the save, not black.
  const Frame mapEmpty = ReadFrame(making.path("map_empty.png")), mapMade = ReadFrame(making.path("map_made.png")),
              mapLoaded = ReadFrame(loading.path("map_loaded.png"));
  ASSERT_EQ(mapLoaded.width, 1856);
  ASSERT_EQ(mapEmpty.width, 1856);
  for (const auto &[x, y] : {std::pair{800, 900}, std::pair{1100, 950}, std::pair{1700, 800}, std::pair{1500, 300}}) {
    const unsigned char *p = &mapLoaded.rgb[(size_t(y) * mapLoaded.width + x) * 3];
    EXPECT_GT(p[0] + p[1] + p[2], 200) << x << "," << y;
    EXPECT_FALSE(mapMade.differs(mapLoaded, x, y)) << x << "," << y;
  }
  for (const auto &[x, y] : {std::pair{900, 400}, std::pair{1300, 600}}) {
    EXPECT_FALSE(mapMade.differs(mapLoaded, x + 10, y + 10)) << x;
    EXPECT_TRUE(mapMade.differs(mapEmpty, x + 10, y + 10)) << x;
  }
  auto blueAlong = [](const Frame &f) {
    int blue = 0;
    for (int i = 10; i < 90; ++i) {
      const int x = 900 + 400 * i / 100, y = 400 + 200 * i / 100;
      bool found = false;
      for (int dy = -2; dy <= 2 && !found; ++dy) {
        const unsigned char *p = &f.rgb[(size_t(y + dy) * f.width + x) * 3];
        found = p[2] > p[0] + 60 && p[2] > p[1] + 60;
      }
      blue += found;
    }
    return blue;
  };
  // The marker comes back; the place deleted before the save stays gone.
  const Frame mapThree = ReadFrame(making.path("map_three.png"));
  EXPECT_TRUE(mapMade.differs(mapEmpty, 1500, 300));
  EXPECT_FALSE(mapMade.differs(mapLoaded, 1500, 300));
  EXPECT_TRUE(mapThree.differs(mapMade, 610, 910));
  EXPECT_FALSE(mapMade.differs(mapLoaded, 610, 910));
  EXPECT_GT(blueAlong(mapMade), 60);
  EXPECT_GT(blueAlong(mapLoaded), 60);
  EXPECT_EQ(blueAlong(mapEmpty), 0);
}
}  // namespace
