/*
 * Backs the global save rows with records held in memory, so saving and loading can be run on
 * known data and compared. The row callbacks capture nothing and reach the fixture through the
 * static active() pointer, so they need an installed fixture whenever they run. Record, List,
 * Cells and Ids bind a row to one member through a template argument. The scenario and tavern rows
 * go to the real globals instead. The constructor installs and the destructor uninstalls, while
 * fill() supplies distinct values.
 */
#pragma once
// Stand-ins for the owners of the save file's rows: each row keeps small records of its own (a
// value and a text, versioned, with the row's end tag), the tavern row the tavern's gold and the
// clock's "Time", the scenario row the scenario's name. Installed, they fill the game state's
// and the world objects' rows; uninstalled, the rows are empty again.
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/io/file.h"
#include "engine/math/vec_int.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/save_game.h"
#include "game/base/world_objects.h"
#include "game/base/game_log.h"
#include "game/tavern/tavern_state.h"

namespace Ko::Test {
// A record as the rows' owners write theirs: int32 version 1, int32 value, text, end tag. The
// first version of the world-objects block holds the pieces' older form: the value alone.
struct RowRecord {
  Int value = 0;
  String text;

  Bool save(File &f, const Char *tag) const {
    Int version = 1;
    f.put(&version, 4);
    f.put(&value, 4);
    f.putStr(text);
    f.putStr(tag);
    return f.ok;
  }
  void reset() {
    value = 0;
    text.clear();
  }
  // The reset comes first, so a failed load never leaves the previous record's value or text
  // behind. In the older form four bytes are the whole record: no version, text or tag follows,
  // and the text stays empty.
  Bool load(File &f, const Char *tag, Bool older = false) {
    reset();
    if (older) return f.get(&value, 4);
    Int version = 0;
    f.get(&version, 4);
    if (version != 1) return false;
    f.get(&value, 4);
    f.getStr(text);
    // The tag closes the record, so a mismatch here shows that the reads before it fell out of
    // step with what was written.
    if (!f.ok || !f.getStrEqual(tag, true)) {
      LogWarning(String(u"Loading failed at data: ") + tag);
      return false;
    }
    return true;
  }
  Bool operator==(const RowRecord &o) const { return value == o.value && Equal(text, o.text, true); }
};
// The fewest bytes a stored record takes.
constexpr Int RowRecordBytes = 4 + 4 + 1 + 1;

class SaveRowsFixture {
 public:
  RowRecord localMap, jobMarket, statistics, tasks;
  Map<VecI, RowRecord> floorTiles, walls, ceilings, pillars;
  Map<Int, RowRecord> doors, rooms;
  // Stored and loaded as plain numbers; nothing here derives them from the ids in the maps.
  Int nextDoor = 0, nextRoom = 0;
  Memc<RowRecord> furniture, portals, workers, orders, guests;
  // The largest list a read asked for, and how often each list was emptied or resized.
  Int largestList = 0;
  // Count the calls of the linkSeats and roomsAfterLoad steps. Neither fill() nor install() sets
  // them back to zero, so a test compares against the count it started from.
  Int seatLinks = 0, roomSteps = 0;

  SaveRowsFixture() { install(); }
  ~SaveRowsFixture() { uninstall(); }
  SaveRowsFixture(const SaveRowsFixture &) = delete;
  SaveRowsFixture &operator=(const SaveRowsFixture &) = delete;

  // Null while no fixture is installed. With two fixtures alive, the one installed last answers
  // for the rows.
  static SaveRowsFixture *&active() {
    static SaveRowsFixture *rows = nullptr;
    return rows;
  }

  void install() {
    active() = this;
    GameStateRows &g = gameStateRows;
    g.scenario.save = [](File &f) {
      f.putStr(scenario.name);
      f.putStr(u"scenario");
      return f.ok;
    };
    g.scenario.load = [](File &f) {
      String name = f.getStr();
      if (!f.ok || !f.getStrEqual(u"scenario", true)) return Bool(false);
      // Assigned after the tag matches, so a failed read leaves the scenario's name as it was.
      scenario.name = name;
      return Bool(true);
    };
    g.tavern.save = [](File &f) {
      f.put(&tavernState.gold, 4);
      gameClock.save(f);
      f.putStr(u"tavern");
      return f.ok;
    };
    g.tavern.load = [](File &f) {
      Int gold = 0;
      f.get(&gold, 4);
      if (!f.ok || !gameClock.load(f) || !f.getStrEqual(u"tavern", true)) return Bool(false);
      // The gold waits for the tag like the scenario's name, but by then the clock has already
      // been loaded.
      tavernState.gold = gold;
      return Bool(true);
    };
    Record<&SaveRowsFixture::localMap>(g.localMap, u"LocalMap");
    Record<&SaveRowsFixture::jobMarket>(g.jobMarket, u"jobMarket");
    Record<&SaveRowsFixture::statistics>(g.statistics, u"statistic");
    Record<&SaveRowsFixture::tasks>(g.tasks, u"taskManager");
    List<&SaveRowsFixture::portals>(g.portals, u"portal");
    List<&SaveRowsFixture::workers>(g.workers, u"Worker");
    List<&SaveRowsFixture::orders>(g.orders, u"Order");
    List<&SaveRowsFixture::guests>(g.guests, u"Guest");

    WorldObjectRows &w = worldObjectRows;
    Cells<&SaveRowsFixture::floorTiles>(w.floorTiles, u"FloorTile");
    Cells<&SaveRowsFixture::walls>(w.walls, u"Wall");
    Cells<&SaveRowsFixture::ceilings>(w.ceilings, u"Ceiling");
    Cells<&SaveRowsFixture::pillars>(w.pillars, u"Pilar");
    Ids<&SaveRowsFixture::doors, &SaveRowsFixture::nextDoor>(w.doors, u"Door");
    Ids<&SaveRowsFixture::rooms, &SaveRowsFixture::nextRoom>(w.rooms, u"Room");
    List<&SaveRowsFixture::furniture>(w.furniture, u"GameObject");
    w.linkSeats = [] { ++active()->seatLinks; };
    w.roomsAfterLoad = [] { ++active()->roomSteps; };
  }
  void uninstall() {
    // A fixture that another has replaced must not empty the rows the newer one filled.
    if (active() != this) return;
    gameStateRows = GameStateRows();
    worldObjectRows = WorldObjectRows();
    active() = nullptr;
  }

  // A piece of every kind and a few of each list, each record its own value.
  void fill(Int seed) {
    // Each record takes the next number, 41 in all: seed 0 gives 1 to 16 to the cell maps, 17 to
    // 22 to doors and rooms, 23 to 37 to the lists and 38 to 41 to the single records. Seeds at
    // least 41 apart therefore share no value.
    Int v = seed;
    for (Map<VecI, RowRecord> *map : {&floorTiles, &walls, &ceilings, &pillars}) {
      map->clear();
      for (const VecI &key : {VecI(2, 0, 0), VecI(-2, 4, 0), VecI(0, 0, 2), VecI(0, 0, -2)})
        map->getOrCreate(key)->value = ++v;
    }
    for (Map<Int, RowRecord> *map : {&doors, &rooms}) {
      map->clear();
      // The ids are unordered and have gaps, so an id used as an index, or the reverse, shows up
      // in a comparison.
      for (Int id : {3, 1, 7}) map->getOrCreate(id)->value = ++v;
    }
    // Both lie past the highest id, 7, and they differ, so doors and rooms swapped on loading
    // would be noticed.
    nextDoor = 8;
    nextRoom = 9;
    for (Memc<RowRecord> *list : {&furniture, &portals, &workers, &orders, &guests}) {
      list->clear();
      for (Int i = 0; i < 3; ++i) list->New().value = ++v;
    }
    // These records are not cleared first: a text set on them earlier stays.
    for (RowRecord *r : {&localMap, &jobMarket, &statistics, &tasks}) r->value = ++v;
  }

 private:
  template <RowRecord SaveRowsFixture::*M> static void Record(SaveRecordRow &row, const Char *tag) {
    // A lambda without captures can still use a static. Each member given as M has its own `t`,
    // set on the first call and kept on later installs, so a member must stay with one tag.
    static const Char *t = tag;
    row.save = [](File &f) { return (active()->*M).save(f, t); };
    row.load = [](File &f) { return (active()->*M).load(f, t); };
  }

  template <Memc<RowRecord> SaveRowsFixture::*M> static void List(SaveListRow &row, const Char *tag) {
    static const Char *t = tag;
    row.count = [] { return (active()->*M).count(); };
    row.save = [](Int i, File &f) { return (active()->*M)[i].save(f, t); };
    row.resize = [](Int n) {
      SaveRowsFixture &s = *active();
      // Noted before the list grows, so a test can see how large a count the reader let through.
      if (n > s.largestList) s.largestList = n;
      Memc<RowRecord> &list = s.*M;
      while (list.count() > n) list.removeLast();
      // Runs after the trimming and before the growing, so the kept records are blank too and
      // nothing old passes for loaded data.
      for (RowRecord &r : list) r.reset();
      while (list.count() < n) list.New();
    };
    row.load = [](Int i, File &f) { return (active()->*M)[i].load(f, t); };
    // Version and value take 4 bytes each, text and tag at least 1 each: 10 in all.
    row.leastBytes = RowRecordBytes;
  }

  template <Map<VecI, RowRecord> SaveRowsFixture::*M> static void Cells(SaveCellMapRow &row, const Char *tag) {
    static const Char *t = tag;
    row.count = [] { return (active()->*M).count(); };
    row.keyAt = [](Int i) { return (active()->*M).key(i); };
    row.save = [](Int i, File &f) { return (active()->*M)[i].save(f, t); };
    row.clear = [] { (active()->*M).clear(); };
    // A key that occurs twice loads into the same record, so the later one wins and the count does
    // not grow. The record is created before its load, and remains if that fails.
    row.load = [](const VecI &key, File &f, Bool older) { return (active()->*M).getOrCreate(key)->load(f, t, older); };
    // Less than RowRecordBytes, because a cell in the older form is just its 4-byte value.
    row.leastBytes = 4;
  }

  template <Map<Int, RowRecord> SaveRowsFixture::*M, Int SaveRowsFixture::*N>
  static void Ids(SaveIdMapRow &row, const Char *tag) {
    static const Char *t = tag;
    row.count = [] { return (active()->*M).count(); };
    row.keyAt = [](Int i) { return (active()->*M).key(i); };
    row.save = [](Int i, File &f) { return (active()->*M)[i].save(f, t); };
    row.clear = [] { (active()->*M).clear(); };
    // Doors and rooms have no older form here, so `older` keeps its default of false.
    row.load = [](Int id, File &f) { return (active()->*M).getOrCreate(id)->load(f, t); };
    row.nextId = [] { return active()->*N; };
    row.setNextId = [](Int id) { active()->*N = id; };
    row.leastBytes = RowRecordBytes;
  }
};
}  // namespace Ko::Test
