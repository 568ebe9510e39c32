// Save games: where they go, what they hold in which order, what a load takes and refuses, and
// what the game keeps when a save or a load goes wrong.
#include "game/base/save_game.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/io/filesystem.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/script/scripted_event.h"
#include "game/world/location.h"
#include "game/base/game_state.h"
#include "game/frame/new_day.h"
#include "game/base/save_list.h"
#include "game/frame/starters.h"
#include "game/base/world_objects.h"
#include "save_support.h"
#include "support/placeholder_assets.h"

namespace {
using namespace Ko;
using SaveTest::Parse;
using SaveTest::SameButTimeAndPicture;
namespace fs = std::filesystem;

std::set<std::string> SaveFiles(const fs::path &folder) {
  std::set<std::string> names;
  for (const auto &e : fs::recursive_directory_iterator(folder)) names.insert(e.path().lexically_relative(folder).string());
  return names;
}

// Bytes as the rows' owners write them, composed by hand.
class Bytes {
 public:
  Bytes &i32(Int v) {
    s_.append(reinterpret_cast<const char *>(&v), 4);
    return *this;
  }
  Bytes &u8(Byte v) {
    s_.push_back(char(v));
    return *this;
  }
  Bytes &str(const std::string &text) {
    u8(Byte(text.size()));
    s_ += text;
    return *this;
  }
  Bytes &record(Int value, const std::string &tag) { return i32(1).i32(value).str("").str(tag); }
  Bytes &key(Int x, Int y, Int z) { return i32(x).i32(y).i32(z); }
  Bytes &raw(const std::string &bytes) {
    s_ += bytes;
    return *this;
  }
  const std::string &str() const { return s_; }

 private:
  std::string s_;
};

std::string ClockRecord() {
  File f;
  f.writeMem();
  gameClock.save(f);
  f.pos(0);
  Mema<Byte> bytes;
  f.getRest(bytes);
  return std::string(reinterpret_cast<const char *>(bytes.data()), size_t(bytes.count()));
}

class SaveLayout : public SaveTest::SaveFolder {};

TEST_F(SaveLayout, NamesBecomeFilesInsideTheSaveFolderAndTheHeaderKeepsTheName) {
  installSaveAndLoad();
  struct Case {
    std::string typed, file, header;
  } cases[] = {
      {"", "quicksave.sav", "QuickSave"},
      {"Evening", "Evening.sav", "Evening"},
      {"../x", ".__x.sav", "../x"},
      {"a/b", "a_b.sav", "a/b"},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(saveGame(String(c.typed.c_str()))) << c.typed;
    SaveTest::SavedFile s = Parse(save(c.file));
    EXPECT_TRUE(s.read) << c.typed;
    EXPECT_EQ(s.version, 2002) << c.typed;
    EXPECT_EQ(s.name, c.header) << c.typed;
    EXPECT_EQ(s.pictureWidth, 256) << c.typed;
    EXPECT_EQ(s.pictureHeight, 192) << c.typed;
  }
  // The day's autosave, as the new day asks for it.
  gameClock.day = 3;
  newDay();
  EXPECT_EQ(Parse(save("Autosave day 3.sav")).name, "Autosave day 3");
  // Nothing but blanks is no name.
  EXPECT_FALSE(saveGame(String(u"   ")));
  EXPECT_NE(log().find("WARRINING: A save needs a name"), std::string::npos);
  EXPECT_EQ(SaveFiles(path("Save")),
            (std::set<std::string>{"quicksave.sav", "Evening.sav", ".__x.sav", "a_b.sav", "Autosave day 3.sav"}));
  EXPECT_EQ(SaveFiles(folder.path("")).count("x.sav"), 0u);
}

TEST_F(SaveLayout, TheRowsFollowInTheirOrderWithEveryMapInItsOwnOrder) {
  rows.fill(100);
  scenario.name = u"Tale";
  tavernState.gold = 1234;
  gameClock.totalHours = 30;
  ASSERT_TRUE(saveGame(String()));
  // Keys as filled: (2, 0, 0) 101, (-2, 4, 0) 102, (0, 0, 2) 103, (0, 0, -2) 104 in each map from
  // floor tiles (101..104) to pillars (113..116); doors 3, 1, 7 are 117..119, rooms 120..122.
  auto descending = [](Bytes &b, Int first, const std::string &tag) {
    b.i32(4).key(2, 0, 0).record(first, tag).key(0, 0, 2).record(first + 2, tag);
    b.key(0, 0, -2).record(first + 3, tag).key(-2, 4, 0).record(first + 1, tag);
  };
  Bytes b;
  b.str("Tale").str("scenario");
  b.i32(1234).raw(ClockRecord()).str("tavern");
  b.i32(1);
  descending(b, 101, "FloorTile");
  b.i32(4).key(-2, 4, 0).record(106, "Wall").key(0, 0, -2).record(108, "Wall");
  b.key(0, 0, 2).record(107, "Wall").key(2, 0, 0).record(105, "Wall");
  descending(b, 109, "Ceiling");
  descending(b, 113, "Pilar");
  b.i32(8).i32(3).i32(7).record(119, "Door").i32(3).record(117, "Door").i32(1).record(118, "Door");
  b.i32(9).i32(3).i32(7).record(122, "Room").i32(3).record(120, "Room").i32(1).record(121, "Room");
  b.i32(3).record(125, "GameObject").record(124, "GameObject").record(123, "GameObject");
  b.i32(0);  // residents
  b.record(138, "LocalMap").record(139, "jobMarket");
  b.u8(3).record(126, "portal").record(127, "portal").record(128, "portal");
  b.record(140, "statistic");
  b.u8(3).record(129, "Worker").record(130, "Worker").record(131, "Worker");
  b.u8(3).record(132, "Order").record(133, "Order").record(134, "Order");
  b.u8(3).record(135, "Guest").record(136, "Guest").record(137, "Guest");
  b.record(141, "taskManager");
  EXPECT_EQ(Parse(save("quicksave.sav")).rest, b.str());
}

TEST_F(SaveLayout, VersionZeroReadsOnlyTheStaticPiecesInTheirOlderForm) {
  auto block = [](Int version) {
    Bytes b;
    b.i32(version);
    b.i32(1).key(0, 0, 0).i32(11);                 // floor tile, older form
    b.i32(1).key(0, 0, 0).record(12, "Wall");      // walls keep their record
    b.i32(1).key(0, 0, 0).i32(13);                 // ceiling
    b.i32(1).key(0, 0, 0).i32(14);                 // pillar
    b.i32(5).i32(1).i32(4).record(15, "Door");
    b.i32(6).i32(1).i32(2).record(16, "Room");
    b.i32(1).record(17, "GameObject");
    return b.str();
  };
  std::string old = block(0);
  File f(old.data(), Int(old.size()));
  ASSERT_TRUE(loadWorldObjects(f));
  EXPECT_EQ(rows.floorTiles.find(VecI(0, 0, 0))->value, 11);
  EXPECT_EQ(rows.walls.find(VecI(0, 0, 0))->value, 12);
  EXPECT_EQ(rows.ceilings.find(VecI(0, 0, 0))->value, 13);
  EXPECT_EQ(rows.pillars.find(VecI(0, 0, 0))->value, 14);
  EXPECT_EQ(rows.doors.find(4)->value, 15);
  EXPECT_EQ(rows.nextDoor, 5);
  EXPECT_EQ(rows.rooms.find(2)->value, 16);
  EXPECT_EQ(rows.nextRoom, 6);
  ASSERT_EQ(rows.furniture.count(), 1);
  EXPECT_EQ(rows.furniture[0].value, 17);
  EXPECT_EQ(rows.seatLinks, 1);
  EXPECT_EQ(rows.roomSteps, 1);
  // The same pieces under version 1 are not records.
  std::string current = block(1);
  File g(current.data(), Int(current.size()));
  EXPECT_FALSE(loadWorldObjects(g));
}

// A load sets up the special guests, whose pictures the archive would give.
class SaveLoad : public SaveTest::SaveFolder {
 protected:
  Ko::Test::PlaceholderAssets assets_;
};

TEST_F(SaveLoad, AQuickLoadGivesBackTheSavedGameInItsOrder) {
  rows.fill(0);
  tavernState.gold = 500;
  gameClock.totalHours = 43;
  gameClock.hourOfDay = 19;
  gameClock.day = 2;
  ASSERT_TRUE(saveGame(String()));
  std::string first = save("quicksave.sav");

  tavernState.gold = 9;
  gameClock.hourOfDay = 3;
  gameClock.day = 5;
  rows.fill(50);
  rows.workers.New().text = u"hired since";
  rows.furniture.removeLast();
  pathRebuildPending = 0;
  ASSERT_TRUE(quickLoad());
  EXPECT_EQ(tavernState.gold, 500);
  EXPECT_EQ(gameClock.day, 2);
  EXPECT_FLOAT_EQ(gameClock.hourOfDay, 19);
  ASSERT_EQ(rows.workers.count(), 3);
  ASSERT_EQ(rows.furniture.count(), 3);
  for (Int i = 0; i < 3; ++i) EXPECT_EQ(rows.furniture[i].value, 23 + i) << i;
  EXPECT_EQ(pathRebuildPending, 1);
  // Saved again, only the time and the picture may differ.
  ASSERT_TRUE(saveGame(String()));
  EXPECT_TRUE(SameButTimeAndPicture(first, save("quicksave.sav")));
}

TEST_F(SaveLoad, TheLoadBindsFurnitureRoomsPlaceEventsHostessesAndCharacterStatesAgain) {
  rows.fill(0);
  // A running event the save holds; the load reads it back in a new place.
  scriptedEvents.clear();
  scriptedEvents.New().id = UID(1, 2, 3, 4);
  ASSERT_TRUE(saveGame(String()));
  // A table on a tile of room 7, a place's event known by its id, a lady's services and a
  // guest's state object by its id, none of them bound yet.
  FloorTiles.getOrCreate(CellKey(0, 0, 0))->room = 7;
  GameObject &table = GameObjects.New();
  table.setId(UID().makeNew());
  Location &place = scenario.localMap.locations.New();
  place.events.New().id = UID(1, 2, 3, 4);
  Resident &lady = *scenario.residents.getOrCreate(String(u"lady"));
  Guest &guest = Guests.New();
  guest.ai.state.object.setId(table.id());

  ASSERT_TRUE(quickLoad());
  EXPECT_EQ(table.room, 7);
  ASSERT_EQ(scriptedEvents.count(), 1);
  EXPECT_EQ(place.events[0].event, &scriptedEvents[0]);
  EXPECT_EQ(lady.hostess.services.count(), 5);
  EXPECT_EQ(guest.ai.state.object.get(), &table);

  Guests.clear();
  scenario.residents.clear();
  scenario.localMap.locations.clear();
  scriptedEvents.clear();
  GameObjects.clear();
  FloorTiles.clear();
}

TEST_F(SaveLoad, QuickLoadFirstSwitchesToPlayAndWithoutAFileDoesNothing) {
  setMode(3);
  ASSERT_EQ(currentModeId(), 3);
  EXPECT_FALSE(quickLoad());
  EXPECT_EQ(currentModeId(), 3);
  ASSERT_TRUE(saveGame(String()));
  EXPECT_TRUE(quickLoad());
  EXPECT_EQ(currentModeId(), 1);
}

TEST_F(SaveLoad, OnlyTheHeaderVersionsOfTheSaveWindowLoad) {
  rows.fill(0);
  tavernState.gold = 77;
  ASSERT_TRUE(saveGame(String()));
  std::string bytes = save("quicksave.sav");
  for (Int version : {-1, 0, 648, 649, 2001, 2002, 2003}) {
    std::string v = bytes;
    std::memcpy(v.data(), &version, 4);
    FrameTest::WriteFile(path("Save/quicksave.sav"), v);
    tavernState.gold = 1;
    Bool takes = version > 648 && version <= 2002;
    EXPECT_EQ(quickLoad(), takes) << version;
    EXPECT_EQ(tavernState.gold, takes ? 77 : 1) << version;
  }
}

TEST_F(SaveLoad, ResidentsOfAnOlderFileMergeIntoTheDatabaseByName) {
  static ContentMap<Resident> database;
  database.clear();
  database.getOrCreate(String(u"Mira"))->desc = u"kept";
  database.getOrCreate(String(u"Oswin"))->desc = u"old";
  gameStateRows.residents.load = [](Resident &r, File &f) { return f.getStr(r.desc).ok; };
  gameStateRows.residents.entry = [](const String &name) { return database.getOrCreate(name); };
  ASSERT_TRUE(saveGame(String()));
  std::string bytes = save("quicksave.sav");
  // The residents count follows the scenario's and the tavern's records and the empty world
  // objects (the version and nine zeros).
  size_t at = bytes.size() - Parse(bytes).rest.size() + 10 + 4 + ClockRecord().size() + 7 + 40;
  std::string entries = Bytes().i32(2).str("Oswin").str("new").str("Tamsin").str("first").str();
  bytes.replace(at, 4, entries);
  FrameTest::WriteFile(path("Save/quicksave.sav"), bytes);
  ASSERT_TRUE(quickLoad());
  EXPECT_EQ(Platform::ToUtf8(database.find(String(u"Mira"))->desc()), "kept");
  EXPECT_EQ(Platform::ToUtf8(database.find(String(u"Oswin"))->desc()), "new");
  EXPECT_EQ(Platform::ToUtf8(database.find(String(u"Tamsin"))->name()), "Tamsin");
  EXPECT_EQ(Platform::ToUtf8(database.find(String(u"Tamsin"))->desc()), "first");
  database.freeAll();
}

class CutSaves : public SaveTest::SaveFolder {
 protected:
  Ko::Test::PlaceholderAssets assets_;
  // 200 positions over n bytes: 0, 1, evenly between, and the last.
  static std::vector<Long> Positions(Long n) {
    std::vector<Long> at{0, 1};
    for (Int k = 1; k < 197; ++k) at.push_back(1 + (n - 2) * k / 197);
    at.push_back(n - 1);
    return at;
  }
  // A state and its save, then another state whose save is B.
  std::string saveA() {
    rows.fill(0);
    tavernState.gold = 300;
    EXPECT_TRUE(saveGame(String()));
    return save("quicksave.sav");
  }
  void stateB() {
    rows.fill(40);
    tavernState.gold = 4000;
    gameClock.day = 6;
  }
};

TEST_F(CutSaves, AWriteCutAnywhereLeavesTheOldSaveWholeAndLoadable) {
  std::string a = saveA();
  stateB();
  ASSERT_TRUE(saveGame(String(u"b")));
  Long length = Long(save("b.sav").size());
  for (Long cut : Positions(length)) {
    FailNextFileOp(FILE_FAULT_WRITE, 1, cut);
    EXPECT_FALSE(saveGame(String())) << cut;
    ASSERT_EQ(save("quicksave.sav"), a) << cut;
  }
  FailNextFileOp(FILE_FAULT_NONE);
  EXPECT_EQ(SaveFiles(path("Save")), (std::set<std::string>{"quicksave.sav", "b.sav"}));
  ASSERT_TRUE(quickLoad());
  EXPECT_EQ(tavernState.gold, 300);
  EXPECT_EQ(rows.workers[0].value, 29);
}

// The save is written as it is made: a row that fails after much of the file is out still
// leaves the old save as it was and no temporary behind.
TEST_F(CutSaves, ARowThatFailsLateLeavesTheOldSaveAndNoTemporary) {
  std::string a = saveA();
  stateB();
  for (Int i = 0; i < 4000; ++i) rows.furniture.New().text = u"enough text that the file is written out before the end";
  gameStateRows.tasks.save = [](File &) { return false; };
  EXPECT_FALSE(saveGame(String()));
  EXPECT_EQ(save("quicksave.sav"), a);
  EXPECT_EQ(SaveFiles(path("Save")), (std::set<std::string>{"quicksave.sav"}));
  ASSERT_TRUE(quickLoad());
  EXPECT_EQ(tavernState.gold, 300);
}

TEST_F(CutSaves, ACutOrOverlongFileFailsToLoadAndTheGameGoesOnAsBefore) {
  saveA();
  stateB();
  ASSERT_TRUE(saveGame(String(u"b")));
  std::string b = save("b.sav");
  // Counts of 2^31 and 2^31 - 1 in the residents (int32) and the entrances (variable length).
  std::vector<std::string> files;
  size_t map = b.find(Bytes().record(rows.localMap.value, "LocalMap").str());
  ASSERT_NE(map, std::string::npos);
  for (Int huge : {Int(0x80000000u), 0x7FFFFFFF}) {
    std::string v = b;
    std::memcpy(v.data() + map - 4, &huge, 4);
    files.push_back(v);
  }
  size_t portals = b.find(Bytes().str("jobMarket").str()) + 10;
  for (const char *count : {"\x80\x80\x80\x80\x08", "\xFF\xFF\xFF\xFF\x07"}) {
    std::string v = b;
    v.replace(portals, 1, count, 5);
    files.push_back(v);
  }
  for (Long cut : Positions(Long(b.size()))) files.push_back(b.substr(0, size_t(cut)));

  stateB();
  tavernState.gold = 55;
  ASSERT_TRUE(saveGame(String(u"before")));
  std::string before = save("before.sav");
  rows.largestList = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    FrameTest::WriteFile(path("Save/quicksave.sav"), files[i]);
    ASSERT_FALSE(quickLoad()) << i;
    ASSERT_TRUE(saveGame(String(u"before"))) << i;
    ASSERT_TRUE(SameButTimeAndPicture(before, save("before.sav"))) << i;
  }
  // No list was ever made longer than the three of the saves (the restore reads one of them).
  EXPECT_LE(rows.largestList, 3);
  EXPECT_EQ(tavernState.gold, 55);
  EXPECT_NE(log().find("WARRINING: The quick save could not be loaded"), std::string::npos);
}

TEST_F(CutSaves, AWriterKilledMidWriteLeavesTheOldSaveAndItsTemporaryIsNotListed) {
  std::string a = saveA();
  const fs::path temporary = path("Save/quicksave.sav@new");
  bool caught = false;
  // A large game takes long enough to write that the writer is killed with its temporary file
  // half written; a writer that finished first is tried again with more to write.
  for (Int furniture = 100000; furniture <= 1600000 && !caught; furniture *= 2) {
    for (Int i = 0; i < furniture; ++i) rows.furniture.New().text = u"a long line of text that makes every record take room";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      saveGame(String());
      _exit(0);
    }
    std::error_code ec;
    while (!(fs::exists(temporary, ec) && fs::file_size(temporary, ec) > 0)) {
      int status = 0;
      if (waitpid(child, &status, WNOHANG) == child) {
        child = 0;
        break;
      }
    }
    if (child) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      caught = fs::exists(temporary, ec);
    }
    if (!caught) {
      // The writer won: its save replaced A, which is written again.
      rows.furniture.clear();
      fs::remove(temporary, ec);
      a = saveA();
    }
  }
  ASSERT_TRUE(caught);
  EXPECT_EQ(save("quicksave.sav"), a);
  saveList.clearSavesAndFiles();
  saveList.scanSaves();
  ASSERT_EQ(saveList.saves.count(), 1);
  EXPECT_EQ(Platform::ToUtf8(saveList.saves[0].name()), "QuickSave");
  EXPECT_EQ(saveList.saves[0].version, 2002);
  EXPECT_EQ(saveList.saves[0].picture.size.x, 256);
  rows.furniture.clear();
  ASSERT_TRUE(quickLoad());
  EXPECT_EQ(tavernState.gold, 300);
  EXPECT_EQ(rows.furniture.count(), 3);
  saveList.del();
}
}  // namespace
