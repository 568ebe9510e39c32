// Damaged saves of a played game: each fails its load with "Loading failed at data: " and the
// record's name in the log, the player sees the alert, and the game goes on as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/text.h"
#include "engine/gui/controls/text.h"
#include "engine/io/file.h"
#include "engine/physics/physics.h"
#include "engine/platform/os/system_linux.h"
#include "engine/app/state.h"
#include "game/base/end_states.h"
#include "game/base/loading.h"
#include "game/frame/starters.h"
#include "game/base/states.h"
#include "game/base/mode.h"
#include "game/base/save_game.h"
#include "game/base/save_list.h"
#include "game/base/world_objects.h"
#include "game/gui/game_gui.h"
#include "game/gui/game_windows.h"
#include "game/objects/game_object.h"
#include "game/play/saves_played_game.h"
#include "support/play_session.h"

using namespace Ko;
using namespace SavesPlay;

namespace {
std::string U8(const String &s) { return Platform::ToUtf8(s()); }

std::string LogText() {
  std::ifstream in(Play::Folder() + "/log.txt", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Where each record of the game-state block ends, written by the same rows the save writes.
struct Ends {
  std::vector<std::pair<std::string, Long>> at;
  Long objects = 0;  // where the world-objects block starts
};

void PutListRow(File &f, const SaveListRow &row) {
  f.putUInt(UInt(row.size()));
  for (Int i = 0; i < row.size(); ++i) row.save(i, f);
}

Ends RecordEnds() {
  const GameStateRows &r = gameStateRows;
  Ends e;
  File f;
  f.writeMem();
  auto mark = [&](const char *tag) { e.at.push_back({tag, f.pos()}); };
  if (r.scenario.save) r.scenario.save(f);
  mark("scenario");
  if (r.tavern.save) r.tavern.save(f);
  mark("tavern");
  e.objects = f.pos();
  saveWorldObjects(f);
  mark("world objects");
  Int none = 0;
  f.put(&none, 4);
  mark("residents");
  if (r.localMap.save) r.localMap.save(f);
  mark("LocalMap");
  if (r.jobMarket.save) r.jobMarket.save(f);
  mark("jobMarket");
  PutListRow(f, r.portals);
  mark("portal");
  if (r.statistics.save) r.statistics.save(f);
  mark("statistic");
  PutListRow(f, r.workers);
  mark("workers");
  PutListRow(f, r.orders);
  mark("Order");
  PutListRow(f, r.guests);
  mark("guests");
  if (r.tasks.save) r.tasks.save(f);
  mark("taskManager");
  return e;
}

class SavesDamaged : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(StartStoppedSandbox(game));
    std::string why;
    ASSERT_TRUE(BuildPlayedGame(why)) << why;
    ASSERT_TRUE(game.frames(30));
    Physics.stopSimulation();
    before = Checks();
    ASSERT_TRUE(saveGame(String()));
    whole = FileBytes(saveFilePath(String()));
    header = whole.size() - StateBytes(saveFilePath(String())).size();
    ends = RecordEnds();
  }

  // The damaged file as the quick save, quick loaded: it must fail with the record's message
  // and the alert, and give the game back as it was.
  void ExpectRefused(const std::string &bytes, const std::string &record, const std::string &what) {
    SCOPED_TRACE(what);
    WriteBytes(saveFilePath(String()), bytes);
    guiAlert.hide();
    size_t logged = LogText().size();
    EXPECT_FALSE(quickLoad());
    std::string log = LogText().substr(logged);
    EXPECT_NE(log.find("Loading failed at data: "), std::string::npos) << log.substr(0, 2000);
    if (!record.empty()) {
      EXPECT_NE(log.find("Loading failed at data: " + record), std::string::npos) << log.substr(0, 2000);
    }
    EXPECT_TRUE(guiAlert.get(u"bg", GO_WINDOW).visible);
    EXPECT_EQ(U8(guiAlert.get<Text>(u"alert", GO_TEXT).text), "The quick save could not be loaded");
    ASSERT_TRUE(game.frames(3));
    Physics.stopSimulation();
    std::vector<std::string> after = Checks();
    EXPECT_EQ(before, after) << Differences(before, after);
  }

  Play::Session game;
  std::vector<std::string> before;
  std::string whole;
  size_t header = 0;
  Ends ends;
};

TEST_F(SavesDamaged, TheRowsEndWhereTheSaveSaysTheyDo) {
  ASSERT_EQ(size_t(ends.at.back().second), whole.size() - header);
}

// A file cut inside each record, and right after it (the next record missing).
TEST_F(SavesDamaged, AFileCutAtEveryRecordFailsAndTheGameStays) {
  ASSERT_EQ(size_t(ends.at.back().second), whole.size() - header);
  Long start = 0;
  for (size_t k = 0; k < ends.at.size(); ++k) {
    const auto &[tag, end] = ends.at[k];
    if (end > start + 1) ExpectRefused(whole.substr(0, header + end - 1), "", "cut inside " + tag);
    if (k + 1 < ends.at.size())
      ExpectRefused(whole.substr(0, header + end), ends.at[k + 1].first, "cut after " + tag);
    start = end;
  }
}

TEST_F(SavesDamaged, ACountTheFileCannotHoldFails) {
  // The workers' count is the first byte after the statistics: a count of 2^28 in its place.
  Long at = 0;
  for (const auto &[tag, end] : ends.at)
    if (tag == "statistic") at = end;
  ASSERT_GT(at, 0);
  std::string bytes = whole;
  ASSERT_EQ(Byte(bytes[header + at]), 2);  // the two workers
  bytes.replace(header + at, 1, std::string("\x80\x80\x80\x80\x01", 5));
  ExpectRefused(bytes, "workers", "a count of 2^28 workers");
}

TEST_F(SavesDamaged, AnObjectOfAnUnknownKindFails) {
  // A piece of furniture's mesh, named by an id no asset has.
  UID mesh;
  for (Int i = 0; i < GameObjects.count() && !mesh.valid(); ++i) mesh = GameObjects[i].mesh.id();
  ASSERT_TRUE(mesh.valid()) << GameObjects.count() << " objects, none with a mesh of an id";
  const std::string id(reinterpret_cast<const char *>(mesh.b), 16);
  size_t found = whole.find(id, header + size_t(ends.objects));
  ASSERT_NE(found, std::string::npos);
  std::string bytes = whole;
  UID unknown;
  unknown.randomize();
  bytes.replace(found, 16, std::string(reinterpret_cast<const char *>(unknown.b), 16));
  ExpectRefused(bytes, "furniture", "an object of an unknown mesh");
}

TEST_F(SavesDamaged, TheLoadWindowRefusesAVersionItDoesNotKnow) {
  // The intact save with a header number no build wrote, the only save in the list.
  std::string bytes = whole;
  const Int unknown = 9999;
  std::memcpy(&bytes[0], &unknown, 4);
  WriteBytes(saveFilePath(String()), bytes);
  guiAlert.hide();
  ASSERT_TRUE(game.steps(
      "key Escape\n"
      "click GUI_GameMenu load 1 30\n"
      "wait shown GUI_SaveLoad sl 1 30\n"
      "frames 3\n"));
  ASSERT_EQ(saveList.saves.count(), 1);
  EXPECT_EQ(saveList.saves[0].version, 9999);
  guiSaveLoad.list.cursor = 0;
  ASSERT_TRUE(game.steps("click GUI_SaveLoad sl 1 30\nframes 5\n"));
  EXPECT_TRUE(guiAlert.get(u"bg", GO_WINDOW).visible);
  EXPECT_EQ(U8(guiAlert.get<Text>(u"alert", GO_TEXT).text),
            "This save file is from an unknown version and can't be loaded.");
  EXPECT_FALSE(isGameLoading());
  EXPECT_EQ(saveList.loadRequested, 0);
}

// A file that is no save at all (no header that reads) is left out of the list.
TEST_F(SavesDamaged, AFileThatDoesNotReadIsNoRowOfTheList) {
  WriteBytes(saveFolder() + u"broken.sav", std::string("\xd2\x07\x00\x00\x7f", 5));
  saveList.clearSavesAndFiles();
  saveList.scanSaves();
  ASSERT_EQ(saveList.saves.count(), 1);
  EXPECT_EQ(U8(saveList.saves[0].name), "QuickSave");
}

// Through the loading thread, a damaged save leads back to the menu with the alert.
TEST_F(SavesDamaged, TheLoadingThreadGoesBackToTheMenuWithTheAlert) {
  const String path = saveFolder() + u"cut.sav";
  WriteBytes(path, whole.substr(0, header + size_t(ends.at[2].second) - 1));
  guiAlert.hide();
  saveList.chosenSavePath = path;
  saveList.loadRequested = 1;
  chosenStarter = &initializerLoad;
  LoadTransitState.set(1.0f);
  ASSERT_TRUE(game.until([] { return CurrentState == &MenuState && !isGameLoading(); }, 3000));
  ASSERT_TRUE(game.frames(5));
  EXPECT_TRUE(guiAlert.get(u"bg", GO_WINDOW).visible);
  EXPECT_EQ(U8(guiAlert.get<Text>(u"alert", GO_TEXT).text), "The save could not be loaded: " + U8(path));
}
}  // namespace
