#include "game/base/game_hooks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "engine/app/application.h"
#include "engine/core/hash.h"
#include "engine/core/memory.h"
#include "engine/core/timer.h"
#include "engine/gui/gui.h"
#include "engine/io/file.h"
#include "engine/platform/os/system_linux.h"
#include "engine/platform/store/store_local.h"
#include "frame_test_support.h"
#include "game/base/end_states.h"
#include "game/base/intro_states.h"
#include "game/frame/menu_states.h"
#include "game/base/modes.h"
#include "game/objects/hold_progress.h"
#include "game/objects/stain.h"
#include "tests/game/characters/test_character.h"
#include "engine/world/world.h"
#include "game/content/catalogues.h"
#include "game/content/name_database.h"
#include "game/content/scenario.h"
#include "game/content/calendar_defaults.h"
#include "game/presentation/cutscenes.h"
#include "game/base/sound_bank.h"
#include "game/script/script_records.h"
#include "game/script/script_runner.h"
#include "support/placeholder_assets.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;
namespace fs = std::filesystem;
using FrameTest::ReadFile;
using FrameTest::WriteFile;

using Ko::Test::Text;

// The start-up names the game's default skin; later tests make their own displays without it.
class Boot : public FrameTest::FrameFolder {
 protected:
  void SetUp() override {
    FrameFolder::SetUp();
    skin_ = GUI.defaultSkinId;
  }
  void TearDown() override {
    GUI.defaultSkinId = skin_;
    // InitPre caps the game step; the next test's timer runs uncapped, as a program's starts.
    Time.setMaxGameStep(0);
    FrameFolder::TearDown();
  }

 private:
  UID skin_;
};

// Init's cutscenes take their layers' Objects from the placeholders and give the meshes back
// before the placeholders go.
struct InitAssets {
  Ko::Test::PlaceholderAssets assets;
  ~InitAssets() {
    currentCutscene = nullptr;
    cutscenes.freeAll();
  }
};

// ------------------------------------------------------------------------------------------
// InitPre and the project

TEST_F(Boot, InitPreSetsUpTheProjectAndMountsTheGameArchive) {
  fs::create_directories(path("Bin"));
  fs::copy_file(KO_PROJECT_PAK, path("Bin/Project.pak"));
  UInt old_flags = MainApp.flags;
  MainApp.flags = 0;
  InitPre();
  EXPECT_EQ(MainApp.flags, 0xc04dcu);
  MainApp.flags = old_flags;
  EXPECT_EQ(Text(MainApp.name()), "Quellmarsh Inn");
  EXPECT_EQ(ProjectID, AssetIds::Project::Game);
  EXPECT_EQ(DisplayServices.resolution, VecI2(1920, 1080));
  EXPECT_TRUE(DisplayServices.fullScreenWanted);

  const char *names[] = {"ANIMAL",        "HELP_OBJECT", "MAP",           "OBJECT", "OBJ_CHARACTER",
                         "OBJ_ENEMY",     "OBJ_GRASS",   "OBJ_LOAD",      "OBJ_PARTICLES", "STATIC"};
  const UID ids[] = {AssetIds::ObjType::ANIMAL,    AssetIds::ObjType::HELP_OBJECT, AssetIds::ObjType::MAP,
                     AssetIds::ObjType::OBJECT,    AssetIds::ObjType::OBJ_CHARACTER, AssetIds::ObjType::OBJ_ENEMY,
                     AssetIds::ObjType::OBJ_GRASS, AssetIds::ObjType::OBJ_LOAD,    AssetIds::ObjType::OBJ_PARTICLES,
                     AssetIds::ObjType::STATIC};
  ASSERT_EQ(ObjTypes.count(), 10);
  EXPECT_EQ(std::string(ObjTypes.name()), "OBJ_TYPE");
  for (Int i = 0; i < 10; ++i) {
    EXPECT_STREQ(ObjTypes[i].name, names[i]);
    EXPECT_EQ(ObjTypes.find(ids[i]), i);  // records name their type by the id
  }
  EXPECT_EQ(ObjTypes.find(u"OBJ_LOAD"), OBJ_TYPE_LOAD);
  EXPECT_EQ(ObjTypeEnum, &ObjTypes);
  // The game archive's entries are readable by id.
  EXPECT_NE(Paks.find(AssetIds::Image::Cursor), nullptr);
}

TEST_F(Boot, TheScreensAroundAGameTakeTheArchivesPicturesAndOnlyFilmsItHolds) {
  fs::create_directories(path("Bin"));
  fs::copy_file(KO_PROJECT_PAK, path("Bin/Project.pak"));
  InitPre();
  // An earlier install without the archive keeps its empty films: this one starts afresh (the
  // test ends with the same shut-down).
  shutIntroMedia();
  installIntroMedia();
  for (const UID &id : {introMedia.splash1, introMedia.splash2, introMedia.splash3, introMedia.splash3Polish,
                        introMedia.splash3German, menuScreens.picture, menuScreens.campaignPicture,
                        menuScreens.campaignPicturePolish, menuScreens.campaignPictureGerman, menuScreens.subtitleStyle,
                        endScreens.endPicture, modeCutscene.overlayId, holdProgressPicture(0), holdProgressPicture(1)}) {
    EXPECT_TRUE(id.valid());
    EXPECT_NE(Paks.find(id), nullptr) << Text(id.toText());
  }
  EXPECT_EQ(introMedia.splash3German, AssetIds::Image::Splash3German);
  // A film the archive lacks stays empty, so its screen plays nothing instead of ending the game.
  struct Film {
    UID used, id;
  } films[] = {{introMedia.introFilm, AssetIds::Video::Intro},
               {introMedia.campaignFilm, AssetIds::Video::Campaign},
               {menuScreens.background, AssetIds::Video::Menu},
               {endScreens.creditsFilm, AssetIds::Video::Credits}};
  for (const Film &f : films) EXPECT_EQ(f.used, Paks.find(f.id) ? f.id : UID());
  shutIntroMedia();
  EXPECT_FALSE(introMedia.splash1.valid());
  EXPECT_EQ(introMedia.setSplash, nullptr);
  EXPECT_FALSE(modeCutscene.overlayId.valid());
}

TEST_F(Boot, TheManifestsIdsAreTheDerivedOnesAndDistinct) {
  std::set<std::string> seen;
  ASSERT_GT(AssetIds::TableCount, 0);
  for (const AssetIds::Entry &e : AssetIds::Table) {
    SCOPED_TRACE(std::string(e.kind) + "/" + e.key);
    EXPECT_TRUE(e.id.valid());
    EXPECT_TRUE(seen.insert(Text(e.id.toText())).second);
    if (!e.derived) continue;
    std::string name = std::string(e.kind) + "/" + e.key;
    EXPECT_EQ(e.id, MD5Digest(name.data(), Int(name.size())));
  }
}

// ------------------------------------------------------------------------------------------
// Init

// What Init had done by the time each of its hooks ran.
struct Seen {
  bool folders, physics, steam;
  Int songs;
  Flt viewRange, grass;
  Byte edge;
};
std::vector<std::string> order;
std::map<std::string, Seen> seen;
void Note(const char *name) {
  order.push_back(name);
  seen[name] = Seen{fs::exists("Save") && fs::exists("Scenarios") && fs::exists("Taverns"), Physics.created(),
                    steamStats.isInitialized(), screenEffects.gamePlaylist.songs.count(), gameOptions.viewRange.value, gameOptions.grassRange.value,
                    gameOptions.edgeSoften.value};
}

TEST_F(Boot, InitRunsItsStepsInOrder) {
  order.clear();
  seen.clear();
  InitSteps &s = initSteps;
#define STEP(name) s.name = [] { Note(#name); }
  STEP(cursor);
  STEP(defineCutscenes);
  STEP(defineVoiceLines);
  STEP(buildActionRegistry);
  STEP(buildTaskRegistry);
  STEP(createAlert);
  STEP(buildNeedCatalogue);
  STEP(initGuiElementAssets);
  STEP(createProfessions);
  STEP(createWorkerTraits);
  STEP(createGuestTraits);
  STEP(buildRoomTypeCatalogue);
  STEP(buildRoomServices);
  STEP(createNegativeStatuses);
  STEP(createSicknesses);
  STEP(createPositiveStatuses);
  STEP(buildCrops);
  STEP(buildPermits);
  STEP(buildLocationKinds);
  STEP(buildNameDatabase);
  STEP(buildRoadKinds);
  STEP(buildProps);
  STEP(buildAnimations);
  STEP(buildQuestPlaces);
  STEP(buildCampaignQuests);
  STEP(buildQuestThreats);
  STEP(buildQuestRewards);
  STEP(fillDefaultCalendar);
  STEP(buildDishCatalogue);
  STEP(createSocialGroups);
  STEP(preloadGuiAssets);
  STEP(createAllWindows);
  STEP(createViewPresets);
  STEP(loadGuiRecordImages);
  STEP(fillNeighbourOffsets);
  STEP(buildObjectTraits);
  STEP(createSaveLoad);
  STEP(showFirstSplash);
  STEP(startIntro);
#undef STEP
  frameHooks.setTexts = [] { Note("setTexts"); };
  gameOptions.grassRange.value = 10;

  ASSERT_TRUE(Init());
  // The windows and what stands on them come behind the first splash, once.
  createStartUpWindows();
  createStartUpWindows();
  const std::vector<std::string> expected = {
      "cursor", "defineCutscenes", "defineVoiceLines", "buildActionRegistry", "buildTaskRegistry",
      "createAlert", "buildNeedCatalogue", "initGuiElementAssets", "createProfessions", "createWorkerTraits",
      "createGuestTraits", "buildRoomTypeCatalogue", "buildRoomServices", "createNegativeStatuses",
      "createSicknesses", "createPositiveStatuses", "buildCrops", "buildPermits", "buildLocationKinds",
      "buildNameDatabase", "buildRoadKinds", "buildProps", "buildAnimations", "buildQuestPlaces",
      "buildCampaignQuests", "buildQuestThreats", "buildQuestRewards", "fillDefaultCalendar", "buildDishCatalogue",
      "createSocialGroups", "preloadGuiAssets", "showFirstSplash", "startIntro", "createAllWindows", "setTexts",
      "setTexts", "createViewPresets", "loadGuiRecordImages", "fillNeighbourOffsets", "buildObjectTraits",
      "createSaveLoad"};
  EXPECT_EQ(order, expected);
  // The cursor comes before the folders and the display options, the cutscenes after them and
  // before the grass range; the first-run preset before the registries; physics before the alert;
  // the store last.
  EXPECT_FALSE(seen["cursor"].folders);
  EXPECT_NE(seen["cursor"].edge, 2);
  EXPECT_TRUE(seen["defineCutscenes"].folders);
  EXPECT_EQ(seen["defineCutscenes"].edge, 2);
  EXPECT_FLOAT_EQ(seen["defineCutscenes"].grass, 10);
  EXPECT_FLOAT_EQ(seen["buildActionRegistry"].grass, 50);
  EXPECT_FLOAT_EQ(seen["buildActionRegistry"].viewRange, 150);
  EXPECT_FALSE(seen["buildTaskRegistry"].physics);
  EXPECT_EQ(seen["buildTaskRegistry"].songs, 0);
  EXPECT_TRUE(seen["createAlert"].physics);
  EXPECT_EQ(seen["createAlert"].songs, 4);
  EXPECT_FALSE(seen["startIntro"].steam);
  EXPECT_TRUE(steamStats.isInitialized());
  EXPECT_EQ(DisplayServices.changed, &onDisplayChange);
}

TEST_F(Boot, AFirstRunStartsInFullScreenWithTheFirstRunDefaults) {
  InitAssets assets;
  DisplayServices.mode(1920, 1080, false);
  ASSERT_TRUE(Init());
  EXPECT_FALSE(userSettings.settingsLoaded);
  EXPECT_TRUE(DisplayServices.fullScreenWanted);
  EXPECT_EQ(gameOptions.shadowMode.value, 1);
  EXPECT_EQ(userSettings.preset, 2);
  EXPECT_EQ(userSettings.shadowQuality, 3);
  EXPECT_FLOAT_EQ(userSettings.viewRange, 150);
  EXPECT_FLOAT_EQ(gameOptions.viewRange.value, 150);
  EXPECT_FLOAT_EQ(SoundVolume.global(), 0.3f);
  EXPECT_FLOAT_EQ(SoundVolume.group(SOUND_GROUP_MUSIC), 0.3f);
  EXPECT_FLOAT_EQ(SoundVolume.group(SOUND_GROUP_FX), 1.0f);
  EXPECT_FLOAT_EQ(gameOptions.mixOption.value, 0.2f);
  EXPECT_FALSE(D.vsync);
  EXPECT_FALSE(userSettings.verticalSync);
  EXPECT_FLOAT_EQ(gameOptions.grassRange.value, 50);
  EXPECT_EQ(gameOptions.edgeSoften.value, 2);
  for (const char *f : {"Save", "Scenarios", "Taverns"}) EXPECT_TRUE(fs::is_directory(path(f))) << f;
  // The steps whose owners exist ran; the songs join their lists once however often.
  defineMusic();
  EXPECT_EQ(screenEffects.gamePlaylist.songs.count(), 4);
  EXPECT_EQ(screenEffects.menuPlaylist.songs.count(), 1);
  EXPECT_GT(NameDatabase.count(), 0);
  EXPECT_EQ(scenario.calendar.yearLength, 120);
}

TEST_F(Boot, WithImagesToReadInitBuildsTheRecipesAndTheDefaultsGetTheirBuilders) {
  InitAssets assets;
  const ImageFileReaderFunc old_reader = ImageFileReader;
  ImageFileReader = [](Image &, const String &) -> Bool { return false; };
  struct Restore {
    ImageFileReaderFunc reader;
    ~Restore() {
      // The running record lets go of its images before the placeholders go.
      Mouse.setCursor(nullptr, VecI2(0, 0));
      // All the defaults built, the social groups too: a later test counts on none.
      scenario.del();
      ImageFileReader = reader;
    }
  } restore{old_reader};
  ASSERT_TRUE(Init());
  EXPECT_EQ(scenario.recipes.count(), 135);
  EXPECT_EQ(scenario.resources.count(), 0);
  // The main menu's defaults then build the rest.
  scenario.reset();
  scenario.setDefaults();
  EXPECT_EQ(scenario.resources.count(), 74);
  EXPECT_EQ(scenario.recipes.count(), 135);
  EXPECT_EQ(scenario.icons.count(), 74 + 135 + 147);
}

TEST_F(Boot, ASettingsFileKeepsItsValuesButNotItsGrassRangeOrOutline) {
  InitAssets assets;
  WriteFile(path("Settings.txt"), "Fullscreen=0 Vsync=1 Shadow=1 ViewRange=200 `Grass Range`=10 Outline=0");
  fs::create_directories(path("Save"));  // a folder that exists stays
  WriteFile(path("Save/keep.sav"), "x");
  ASSERT_TRUE(Init());
  EXPECT_TRUE(userSettings.settingsLoaded);
  EXPECT_FALSE(DisplayServices.fullScreenWanted);
  EXPECT_TRUE(D.vsync);
  EXPECT_EQ(gameOptions.shadowMapSize.value, 256);
  EXPECT_FLOAT_EQ(gameOptions.viewRange.value, 200);
  EXPECT_FLOAT_EQ(SoundVolume.global(), 1.0f);
  EXPECT_FLOAT_EQ(gameOptions.grassRange.value, 50);
  EXPECT_EQ(gameOptions.edgeSoften.value, 2);
  EXPECT_FALSE(userSettings.outlineEnabled);
  EXPECT_TRUE(fs::exists(path("Save/keep.sav")));
}

TEST_F(Boot, CollisionGroupsAndContactsOfTheGame) {
  initPhysics();
  ASSERT_TRUE(Physics.created());
  auto collide = [](Int a, Int b) { return (Physics.collisionGroups(a) >> b & 1) != 0; };
  const struct {
    Int a, b;
    bool collide;
  } pairs[] = {
      {1, 1, false},  {1, 9, false},  {1, 10, false}, {2, 10, false}, {10, 10, false}, {3, 2, false},
      {15, 1, false}, {1, 15, false}, {13, 10, false}, {1, 2, true},  {1, 4, true},    {2, 2, true},
      {1, 31, true},  {3, 4, true},   {15, 2, true},
  };
  for (const auto &p : pairs) {
    EXPECT_EQ(collide(p.a, p.b), p.collide) << p.a << ", " << p.b;
    EXPECT_EQ(collide(p.b, p.a), p.collide) << p.b << ", " << p.a;
  }
  EXPECT_TRUE(Physics.groundGroups >> GROUP_FURNITURE & 1);
  EXPECT_TRUE(Physics.reportContact(GROUP_STAIN, GROUP_CHARACTER));
  EXPECT_EQ(Physics.contactCallback(), &stainContact);
}

// A stain's step-in: the first actor a character's, the second a stain's; the kit may report
// the pair either way round.
TEST_F(Boot, AStainContactStepsInWhicheverOrderThePairCameIn) {
  static int step_ins = 0;
  StainReaction = [](Character &, Stain &) { ++step_ins; };
  TestCharacter walker;
  Stain stain, other_stain;
  ActorInfo chr, spot, spot2, nothing;
  chr.obj = &walker;
  spot.obj = &stain;
  spot2.obj = &other_stain;
  const struct {
    const ActorInfo *a, *b;
    int step_ins;
  } cases[] = {{&chr, &spot, 1}, {&spot, &chr, 1}, {&chr, &chr, 0}, {&spot, &spot2, 0}, {&chr, &nothing, 0}};
  for (const auto &c : cases) {
    Stain::forgetContacts();
    step_ins = 0;
    stainContact(*c.a, *c.b, nullptr, 0);
    EXPECT_EQ(step_ins, c.step_ins);
  }
  StainReaction = nullptr;
  Stain::forgetContacts();
}

TEST_F(Boot, TheCursorIsTheManifestsImageWithItsHotSpotAtTheTopLeft) {
  Ko::Test::PlaceholderAssets assets;
  setGameCursor();
  ASSERT_NE(Mouse.cursor, nullptr);
  ASSERT_NE(Mouse.cursor->image, nullptr);
  EXPECT_EQ(Images.idOf(Mouse.cursor->image), AssetIds::Image::Cursor);
  EXPECT_EQ(Mouse.cursor->hotSpot, VecI2(0, 0));
  // Without images counting for the mouse, the start-up keeps its reference.
  EXPECT_EQ(Images.references(Mouse.cursor->image), 1);
  EXPECT_EQ(assets.asked, std::vector<std::string>{Text(AssetIds::Image::Cursor.toText())});
  Mouse.setCursor(nullptr, VecI2(0, 0));
}

TEST_F(Boot, ShutClosesTheStoreAndClearsTheWorld) {
  Game::TheWorld.name = u"Worlds/Open";
  steamInit();
  ASSERT_TRUE(steamStats.isInitialized());
  Shut();
  EXPECT_FALSE(steamStats.isInitialized());
  EXPECT_EQ(Platform::StoreUser(), 0);
  EXPECT_FALSE(Game::TheWorld.is());
  Game::TheWorld.name = u"Worlds/Open";
  startStateDraw();  // the start state's draw clears the world too
  EXPECT_FALSE(Game::TheWorld.is());
}

// What the start-up fills, Shut gives back, block for block: the leak report at the end of
// every run counts what is left.
TEST_F(Boot, ShutGivesBackWhatTheStartUpFilled) {
  Shut();  // whatever earlier tests left
  MusicShut();
  Int before = MemBlocks();
  steamInit();
  ASSERT_TRUE(steamStats.isInitialized());
  defineObjectTypes();
  buildNameDatabase(NameDatabase);
  fillLoadingModels();
  defineMusic();
  fillDefaultCalendar();
  soundBank.defineVoiceLines();
  Script *script = scenario.addScript(u"everyFrame");
  script->source = "left = 7";
  script->locked = false;
  scriptList.rebuild(scenario.scripts);
  scriptList.runAll();
  ASSERT_EQ(scriptRunner.getGlobalInt("left"), 7);
  langTexts.set(u"gui.title", u"Quellmarsh Inn", false);
  userSettings.languageName = u"a language of a long name";
  userSettings.damagedFile = u"Settings.txt.bad";
  ASSERT_GT(MemBlocks(), before);

  Shut();
  MusicShut();  // the engine's sound shut-down, after Shut, frees the song table
  EXPECT_EQ(MemBlocks(), before);
  EXPECT_EQ(scriptRunner.getGlobalInt("left"), 0);  // a fresh script state
  EXPECT_EQ(ObjTypeEnum, nullptr);
  EXPECT_EQ(ObjTypes.count(), 0);
  EXPECT_EQ(scriptList.scripts.count(), 0);
  EXPECT_EQ(scenario.calendar.months.count(), 8);  // the calendar as constructed
  EXPECT_EQ(soundBank.count(), 0);
  EXPECT_FALSE(steamStats.isInitialized());
}

// ------------------------------------------------------------------------------------------
// The game program, started from a copy in a folder of its own

FrameTest::GameRun RunGame(const fs::path &folder, const std::string &env) {
  return FrameTest::RunProgram(KO_GAME_PROGRAM, folder, env);
}

TEST(GameProgram, WithoutItsArchiveTheGameEndsWithTheFatalMessage) {
  Ko::Test::TempFolder folder("ko_game_nopak_");
  FrameTest::GameRun r = RunGame(folder.root(), "KO_TEST_QUIT_AFTER_FRAMES=5");
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.err.rfind("Can't load Pak \"Bin/Project.pak\"", 0), 0u) << r.err;
  EXPECT_FALSE(fs::exists(folder.path("Save")));  // Init was never reached
}

TEST(GameProgram, WithItsArchiveTheGameStartsRunsFramesAndEndsCleanly) {
  Ko::Test::TempFolder folder("ko_game_run_");
  fs::create_directories(folder.path("Bin"));
  fs::copy_file(KO_PROJECT_PAK, folder.path("Bin/Project.pak"));
  FrameTest::GameRun r = RunGame(folder.root(), "KO_TEST_QUIT_AFTER_FRAMES=5");
  // The leak report finds nothing live: the shut-down released what the start-up filled.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  for (const char *f : {"Save", "Scenarios", "Taverns", "data/Quellmarsh Inn"})
    EXPECT_TRUE(fs::is_directory(folder.path(f))) << f;
  // The options window writes the settings once it is built with the other windows.
  EXPECT_TRUE(fs::is_regular_file(folder.path("Settings.txt")));
}
}  // namespace
