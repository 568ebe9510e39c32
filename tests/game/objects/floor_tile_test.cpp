// Floor tiles: the cleaning-priority menu, the construction look and the finish effect, the
// record, the highlight of the painted room, and the room operations that walk a room's tiles.
#include <gtest/gtest.h>

#include "building_fixture.h"
#include "engine/io/file.h"
#include "engine/math/random.h"
#include "game/ai/task_manager.h"
#include "game/base/lang_texts.h"
#include "game/objects/floor_tile.h"
#include "game/objects/tul_particles.h"
#include "support/path_floor_world.h"

namespace BuildingTest {
namespace {
// The hook lambdas capture nothing, so they record into these two at namespace scope; SetUp
// empties both before each test.
int menusOpened = 0;
std::vector<Room *> roomWindows;

class Tiles : public BuildingWorld {
 protected:
  void SetUp() override {
    BuildingWorld::SetUp();
    asset("floor", &look.mesh, true);
    // The three construction ids share one mesh, so a draw of any of them counts as the
    // construction look, whichever one a tile uses.
    for (const UID &id : {AssetIds::Object::building_floorConstruction1, AssetIds::Object::building_floorConstruction2,
                          AssetIds::Object::building_floorConstruction3})
      asset(id, &construction.mesh);
    effectList.clear();
    menusOpened = 0;
    roomWindows.clear();
    objectHooks.openContextMenu = [](TulObject &) { ++menusOpened; };
    objectHooks.openRoomWindow = [](Room &r) { roomWindows.push_back(&r); };
    // Each text is its key plus "!", so a label such as "basic.about!" shows that it came through
    // the language table and is not the bare key.
    for (const char *key : {"basic.about", "basic.cleanPriority", "basic.cancel", "basic.lock", "basic.lowPriority",
                            "basic.mediumPriority", "basic.highPriority", "basic.veryHighPriority"})
      langTexts.set(String(key), String(key) + u"!", false);
  }
  void TearDown() override {
    effectList.clear();
    langTexts.map.clear();
    BuildingWorld::TearDown();
  }
  // The room number is written after place() and the room is not told of the tile; a test that
  // needs both directions also calls room() with the same cell. With instant false the tile starts
  // under construction.
  FloorTile &tile(const CellKey &cell, Int room = -1, Bool instant = true) {
    FloorTile &t = *FloorTiles(cell);
    Object o;
    placing(o, object("floor"), Matrix(cell.pos()));
    t.place(o, instant);
    t.room = room;
    return t;
  }
  Room &room(Int id, std::initializer_list<CellKey> cells) {
    Room &r = *Rooms(id);
    r.id = id;
    for (const CellKey &c : cells) r.cells.add(c);
    return r;
  }
  // A mesh is recognised by the address of its first part, so look and construction stay apart
  // even when their contents are alike.
  static Bool Drawn(const std::vector<Queued> &draws, const TestMesh &mesh) {
    for (const Queued &q : draws)
      if (q.part == &mesh.mesh.lod0.parts[0]) return true;
    return false;
  }
  TestMesh look, construction;
};

TEST_F(Tiles, TheMenuSetsTheRoomsCleaningPriorityAndIsEmptyOutsideRooms) {
  FloorTile &outside = tile(CellKey(8, 0, 8));
  EXPECT_EQ(outside.menu().count(), 0);
  Room &r = room(3, {CellKey(0, 0, 0)});
  FloorTile &t = tile(CellKey(0, 0, 0), 3);

  Memc<CentextMenuElem> main = t.menu();
  ASSERT_EQ(main.count(), 2);
  EXPECT_EQ(main[0].action, 3);
  EXPECT_TRUE(main[0].label == u"basic.about!");
  EXPECT_EQ(main[1].action, 6);
  EXPECT_EQ(main[1].param.asInt(), 1);
  EXPECT_TRUE(main[1].icon.is());

  t.onMenuChoice(main[0]);
  ASSERT_EQ(roomWindows.size(), 1u);
  EXPECT_EQ(roomWindows[0], &r);
  // Action 6 leaves the priority alone: it asks for the context menu once more, and the next
  // menu() call answers with the six submenu entries.
  t.onMenuChoice(main[1]);
  EXPECT_EQ(menusOpened, 1);
  Memc<CentextMenuElem> sub = t.menu();
  ASSERT_EQ(sub.count(), 6);
  EXPECT_EQ(sub[0].action, 84);
  // The stored numbers follow the labels but are not consecutive: the last choice stores 5, not 4.
  // The entry with action 84 comes first, so case i is found at sub[i + 1].
  struct Case {
    const char *label;
    Int stored;
  } cases[] = {{"basic.lock!", 0},         {"basic.lowPriority!", 1},      {"basic.mediumPriority!", 2},
               {"basic.highPriority!", 3}, {"basic.veryHighPriority!", 5}};
  for (Int i = 0; i < 5; ++i) {
    const CentextMenuElem &e = sub[i + 1];
    EXPECT_TRUE(e.label == String(cases[i].label)) << cases[i].label;
    EXPECT_EQ(e.action, 67);
    // -7 is none of the stored values, so a choice that wrote nothing could not pass on what the
    // round before left.
    r.cleaningPriority = -7;
    t.onMenuChoice(e);
    EXPECT_EQ(r.cleaningPriority, cases[i].stored) << cases[i].label;
  }
  // The submenu lasts one menu; the next is the main menu again.
  EXPECT_EQ(t.menu().count(), 2);

  // A tile whose room is gone does nothing with the room's actions.
  Rooms.removeKey(3);
  // The tile still carries room number 3, which now finds nothing. The reference r is not used
  // from here on, as its room was removed.
  t.onMenuAction(67, 5);
  t.onMenuAction(3, 0);
  EXPECT_EQ(roomWindows.size(), 1u);
  EXPECT_EQ(t.menu().count(), 0);
}

TEST_F(Tiles, ANewTileShowsItsConstructionInPlayForAGameHourThenItsFinishEffectOnce) {
  // The finish effect's asset, told apart by its image speed.
  ObjParam speed;
  // 7 is only a marker: it is read back below as the effect's imageSpeed, which proves that the
  // effect was made from this asset.
  speed.setFloat(7);
  speed.name = u"Image Speed";
  object(AssetIds::Object::building_floorFinishEffect).addParam(speed);
  FloorTile &t = tile(CellKey(2, 0, 0), -1, false);
  EXPECT_EQ(t.actor.group(), 5);
  // In mode 4 the finished look is drawn although construction has only begun; the same tile in
  // mode 1 shows the construction mesh.
  enterMode(4);
  t.drawPrepare();
  std::vector<Queued> drawn = takeSolids();
  EXPECT_TRUE(Drawn(drawn, look));
  EXPECT_FALSE(Drawn(drawn, construction));

  enterMode(1);
  // Four updates of 0.25 make one game hour. Each round draws before it updates, so the last draw
  // happens at 0.75 hours and still shows construction; even the update that completes the hour
  // starts no effect yet.
  gameClock.frameHours = 0.25f;
  for (int quarter = 0; quarter < 4; ++quarter) {
    t.drawPrepare();
    drawn = takeSolids();
    EXPECT_TRUE(Drawn(drawn, construction)) << quarter;
    EXPECT_FALSE(Drawn(drawn, look)) << quarter;
    t.update();
    EXPECT_EQ(effectList.count(), 0);
  }
  // Five more updates pass another 1.25 hours, enough for a repeated effect to show up as a second
  // list entry.
  for (int frame = 0; frame < 5; ++frame) t.update();
  ASSERT_EQ(effectList.count(), 1);
  TulParticles &finish = effectList[0];
  EXPECT_EQ(finish.particles.imageSpeed, 7.0f);
  EXPECT_EQ(finish.pos(), Vec(2, 0, 0));
  EXPECT_FLOAT_EQ(finish.particles.matrix.x.length(), 1.0f);
  EXPECT_EQ(finish.life, 6.0f);
  EXPECT_TRUE(t.decal.material());
  t.drawPrepare();
  EXPECT_TRUE(Drawn(takeSolids(), look));
}

TEST_F(Tiles, ALoadedTileKeepsItsRoomAndHiddenStateAndNeverPlaysTheEffect) {
  // Room 4 is never created: the tile keeps the bare number. It is saved unfinished, so the
  // finished state found after loading comes from load() and not from the record's source.
  FloorTile &t = tile(CellKey(0, 0, 2), 4, false);
  t.setHidden(true);
  EXPECT_FALSE(t.actor.collision());
  EXPECT_FALSE(t.actor.ray());
  File f;
  f.writeMem();
  ASSERT_TRUE(t.save(f));
  std::vector<Byte> bytes = Ko::Test::FileBytes(f);

  // Loading goes into the tile of another cell, so nothing checked below can be left over from the
  // first one.
  FloorTile &back = *FloorTiles(CellKey(0, 0, 4));
  File r(bytes.data(), Int(bytes.size()));
  ASSERT_TRUE(back.load(r));
  EXPECT_EQ(back.room, 4);
  EXPECT_EQ(back.hidden, 1);
  EXPECT_FALSE(back.actor.collision());
  EXPECT_FALSE(back.actor.ray());
  // A loaded tile counts as finished, with its timer at -1 and its effect marked as played. The
  // four one-hour updates below would otherwise be long enough to complete it and start the
  // effect.
  EXPECT_EQ(back.effectDone, 1);
  EXPECT_EQ(back.buildTimer, -1.0f);
  EXPECT_TRUE(back.decal.material());
  EXPECT_GE(back.dirtThreshold, 0.0f);
  EXPECT_LE(back.dirtThreshold, 0.4f);
  gameClock.frameHours = 1;
  for (int frame = 0; frame < 4; ++frame) back.update();
  EXPECT_EQ(effectList.count(), 0);
  back.drawShadow();  // hidden: no shadow
  EXPECT_TRUE(takeShadows().empty());

  // The older layout: the older part and the room.
  std::vector<Byte> old(bytes.begin(), bytes.begin() + 17);
  // The older record is cut out of the new one: bytes 17 to 20, byte 29 and the four bytes before
  // the last four are left out. The hidden flag is not carried over, so the tile reads as visible
  // although its source was hidden.
  old.insert(old.end(), bytes.begin() + 21, bytes.begin() + 29);
  old.insert(old.end(), bytes.begin() + 30, bytes.end() - 8);
  old.insert(old.end(), bytes.end() - 4, bytes.end());
  FloorTile older;
  File o(old.data(), Int(old.size()));
  ASSERT_TRUE(older.loadOld(o));
  EXPECT_EQ(older.room, 4);
  EXPECT_EQ(older.hidden, 0);

  // A tile whose part fails to load fails.
  std::vector<Byte> cut(bytes.begin(), bytes.begin() + 20);
  // Twenty bytes end inside the stretch from 17 to 20, so the record stops before the tile's part
  // is complete.
  FloorTile broken;
  File c(cut.data(), Int(cut.size()));
  EXPECT_FALSE(broken.load(c));
}

TEST_F(Tiles, ThePaintedRoomPulsesInTheRoomToolAndATilesFlashBecomesTheRooms) {
  Room &r = room(6, {CellKey(0, 0, 0)});
  FloorTile &t = tile(CellKey(0, 0, 0), 6);
  // The first row meets all three conditions: mode 4, tool 1 and the tile's own room selected.
  // Each other row breaks exactly one of them.
  struct Case {
    Int mode, tool, selected;
    Bool pulse;
  } cases[] = {{4, 1, 6, true}, {4, 1, 7, false}, {4, 5, 6, false}, {1, 1, 6, false}};
  for (const Case &c : cases) {
    enterMode(c.mode);
    modeBuild.tool = c.tool;
    modeBuild.roomId = c.selected;
    // Earlier draws are dropped, so the check sees only what this drawBlend() issued.
    null->resetCalls();
    t.drawBlend();
    EXPECT_EQ(null->draws().empty(), !c.pulse) << c.mode << " " << c.tool << " " << c.selected;
  }

  PlayTest::TestClock clock(64);
  // The first draw hands the flash to the room, resets the tile's to -1 and already takes 2/64
  // off: 2 becomes 1.96875, then 1.9375 after the second draw. These are exact binary fractions,
  // so plain equality holds.
  t.flash = 2;
  t.drawBlend();
  EXPECT_EQ(t.flash, -1.0f);
  EXPECT_EQ(r.flash, 2.0f - 2.0f / 64);
  t.drawBlend();
  EXPECT_EQ(r.flash, 2.0f - 4.0f / 64);
}

TEST_F(Tiles, ARandomReachablePointSearchesAllTilesOnceARoundAndGivesZeroWhenNoneIsReached) {
  // The tiles lie in path areas of their own (32 units each), so ground under one reaches no
  // other; the start stands on ground in another area again.
  Room &r = room(2, {CellKey(0, 0, 0), CellKey(64, 0, 0), CellKey(128, 0, 0), CellKey(192, 0, 0)});
  tile(CellKey(0, 0, 0), 2);
  tile(CellKey(64, 0, 0), 2);
  tile(CellKey(128, 0, 0), 2);  // the fourth cell has no tile
  const Vec start(0, 0, 40);
  const Ko::Test::GroundRect underStart{-1, 39, 1, 41};
  // Only the start has ground here, so no tile can be reached and both calls give the zero vector.
  // A found point cannot be mistaken for that, even on the tile at the origin, because it lies 0.3
  // from the centre.
  Ko::Test::PathFloorWorld paths({underStart});
  ASSERT_TRUE(paths.built());
  for (Int tries : {1, 3}) EXPECT_EQ(r.randomReachablePoint(start, tries), Vec()) << tries;
  // Three tries are three whole rounds: they draw what three calls of one try draw.
  const RandomGenerator seed = Random;
  r.randomReachablePoint(start, 3);
  const UInt afterThree = Random(1u << 30);
  // Putting the saved generator back replays the same sequence. If both ways draw equally often,
  // the next number drawn afterwards is the same too.
  Random = seed;
  for (Int i = 0; i < 3; ++i) r.randomReachablePoint(start, 1);
  EXPECT_EQ(Random(1u << 30), afterThree);
  // Whichever tile alone has ground, one round finds the point 0.3 from it, on the floor.
  for (Flt x : {0.0f, 64.0f, 128.0f}) {
    ASSERT_TRUE(paths.lay({underStart, {x - 1, -1, x + 1, 1}}));
    // A single try must succeed for each of the three positions, so a round may not stop at the
    // first tile that fails, nor at the cell without a tile.
    const Vec p = r.randomReachablePoint(start, 1);
    EXPECT_NEAR(Dist(p, Vec(x, 0, 0)), 0.3f, 1e-5f) << x;
    EXPECT_EQ(p.y, 0.0f);
  }
}

TEST_F(Tiles, APatrolPostedForARoomIsBoundToIt) {
  buildTaskRegistry();
  Room &r = room(9, {});
  r.postPatrolTask();
  ASSERT_EQ(r.tasks.count(), 1);
  Task *task = r.tasks[0].get();
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(Text(task->prototype->key), "patrolAuto");
  EXPECT_EQ(task->roomId, 9);
  // The room and the board refer to the same task object, not to two copies.
  EXPECT_EQ(taskManager.find(task->uid), task);
  // Without the patrol's kind on the board nothing is posted.
  taskRegistry.clear();
  r.postPatrolTask();
  EXPECT_EQ(r.tasks.count(), 1);
  EXPECT_EQ(taskManager.tasks.count(), 1);
  // The registry outlives this test, so it is filled again before leaving; the room lets go of its
  // task before the board is cleared.
  buildTaskRegistry();
  r.tasks.clear();
  taskManager.clear();
}
}  // namespace
}  // namespace BuildingTest
