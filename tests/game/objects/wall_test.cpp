// Walls: the painting catalogue, the cutaway fade and what each step of it draws, the
// construction look, the records of every version (damaged ones too) and the wall queries.
#include <gtest/gtest.h>

#include <set>

#include "building_fixture.h"
#include "engine/io/file.h"
#include "engine/math/random.h"
#include "game/objects/wall.h"
#include "support/path_floor_world.h"

namespace BuildingTest {
namespace {
class Walling : public BuildingWorld {
 protected:
  void SetUp() override {
    BuildingWorld::SetUp();
    asset("wall", &body.mesh, true);
    asset(AssetIds::Object::painting_default, &side.mesh);
    asset(AssetIds::Object::painting_stone3, &stone.mesh);
    asset(AssetIds::Object::building_wallConstruction, &construction.mesh);
    asset(AssetIds::Object::building_buildMarker, &marker.mesh);
    asset(AssetIds::Object::building_oldWall, &oldWall.mesh);
    asset(AssetIds::Object::building_oldWallSide, &oldSide.mesh);
  }
  // A wall placed in the wall map at the cell.
  Wall &build(const CellKey &cell, Bool instant = true, Int kind = WALL_PLAIN) {
    Wall &w = *Walls(cell);
    Object o;
    placing(o, object("wall"), Matrix(cell.pos()));
    w.place(o, instant);
    w.kind = kind;
    return w;
  }
  // How many of the draws queued one of the mesh's parts of that mask.
  static int Count(const std::vector<Queued> &draws, const TestMesh &mesh, UInt mask) {
    int n = 0;
    for (const Queued &q : draws)
      for (const MeshPart &p : mesh.mesh.lod0.parts)
        if (q.part == &p && p.drawMask == mask) ++n;
    return n;
  }
  static std::vector<Byte> Record(Wall &w) {
    File f;
    f.writeMem();
    EXPECT_TRUE(w.save(f));
    return Ko::Test::FileBytes(f);
  }
  static Bool Load(Wall &w, const std::vector<Byte> &bytes) {
    File f(bytes.data(), Int(bytes.size()));
    return w.load(f);
  }
  // A record of version 1 or 2 with the painting indexes, from a version 3 record of the wall.
  static std::vector<Byte> OldRecord(Wall &w, Int version, Int index1, Int index2) {
    File f;
    f.writeMem();
    f.put(&version, 4);
    f.put(&w.orientation, 1);
    Byte kind = Byte(w.kind);
    f.put(&kind, 1);
    f.put(&w.doorId, 4);
    f.put(&index1, 4);
    f.put(&index2, 4);
    for (const Char *text : {u"a", u"b", u"", u"d", u"e"}) f.putStr(text);
    std::vector<Byte> part;
    {
      File p;
      p.writeMem();
      w.Static::save(p);
      part = Ko::Test::FileBytes(p);
    }
    if (version == 1) {  // the older part: no version, no hidden byte
      part.erase(part.begin() + 29);
      part.erase(part.begin() + 17, part.begin() + 21);
    }
    f.put(part.data(), Long(part.size()));
    f.putStr(u"Wall");
    return Ko::Test::FileBytes(f);
  }

  TestMesh body, side{{1, 2}}, stone{{1, 2}}, construction, marker, oldWall, oldSide;
};

TEST_F(Walling, TheCatalogueHas63RowsInNameOrderWithTheDefaultFirst) {
  ASSERT_EQ(paintingCatalogue.count(), 63);
  EXPECT_TRUE(paintingCatalogue[0].name == u"");
  for (const Char *missing : {u"planks4", u"plaster5", u"plaster8", u"stone15", u"brick7", u"x_wall16"})
    EXPECT_EQ(paintingCatalogue.find(String(missing)), nullptr) << Text(missing);
  std::set<std::string> ids;
  for (Int i = 0; i < paintingCatalogue.count(); ++i) {
    const PaintingInfo &p = paintingCatalogue[i];
    EXPECT_EQ(p.value, 100);
    EXPECT_TRUE(p.icon.is());
    ids.insert(Text(p.iconId.toText()));
    ids.insert(Text(p.objectId.toText()));
    if (i) {
      EXPECT_LT(Compare(paintingCatalogue.key(i - 1), paintingCatalogue.key(i)), 0);
    }
  }
  EXPECT_EQ(ids.size(), 126u);  // every row its own pair of assets
  EXPECT_EQ(paintingAtIndex(999), &paintingCatalogue[0]);
  EXPECT_EQ(paintingAtIndex(-1), &paintingCatalogue[0]);
}

TEST_F(Walling, InBuildModeAndWithTheWallsShownTheWallBecomesFullyVisible) {
  PlayTest::TestClock clock(64);
  Wall &w = build(CellKey(1, 0, 0));
  FloorTiles(CellKey(0, 0, 0));  // a room behind the wall
  lookAlong(Vec(-1, -0.5f, 0));   // from outside
  for (auto setUp : {+[] { enterMode(4); }, +[] {
         enterMode(1);
         tavernState.wallsVisible = 1;
       }}) {
    setUp();
    w.visibility = 0;
    for (int frame = 0; frame < 32; ++frame) {
      clock.frames(1);
      w.draw();
    }
    EXPECT_EQ(w.visibility, 1.0f);
    takeSolids();
  }
}

TEST_F(Walling, SeenFromOutsideItFadesOutInHalfASecondKeepingItsBaseParts) {
  PlayTest::TestClock clock(64);
  Wall &w = build(CellKey(1, 0, 0));
  FloorTiles(CellKey(0, 0, 0));
  w.visibility = 1;
  w.draw();
  std::vector<Queued> full = takeSolids();
  EXPECT_EQ(Count(full, body, 1), 1);
  EXPECT_EQ(Count(full, side, 1), 2);  // the fading parts of both sides
  EXPECT_EQ(Count(full, side, 2), 0);
  ASSERT_NE(full[0].params, nullptr);
  EXPECT_EQ((*full[0].params)[0].value, Vec4(1, 1, 1, 1));

  // Looking from the other side, the cell behind holds no tile: the wall stays.
  lookAlong(Vec(1, -0.5f, 0));
  clock.frames(1);
  w.draw();
  EXPECT_EQ(w.visibility, 1.0f);
  takeSolids();

  lookAlong(Vec(-1, -0.5f, 0));
  std::vector<Queued> last;
  for (int frame = 1; frame <= 32; ++frame) {
    clock.frames(1);
    w.draw();
    last = takeSolids();
    if (frame == 16) {
      EXPECT_EQ(Count(last, side, 2), 0) << "at one half";
    } else if (frame == 17) {
      EXPECT_EQ(Count(last, side, 2), 2) << "below one half";
    } else if (frame == 31) {
      EXPECT_GT(w.visibility, 0);
    }
  }
  EXPECT_EQ(w.visibility, 0.0f);  // 32 frames of 1/64 s: half a second
  EXPECT_EQ(Count(last, body, 1), 0);
  EXPECT_EQ(Count(last, side, 1), 0);
  EXPECT_EQ(Count(last, side, 2), 2);
  // The back side is drawn turned half a turn about the wall's own y axis.
  for (const Queued &q : last) EXPECT_EQ(q.matrix.pos, Vec(1, 0, 0));
  EXPECT_EQ(last[0].matrix.x.x + last[1].matrix.x.x, 0.0f);
}

TEST_F(Walling, ANewWallShowsItsConstructionForAGameHourOutsideTheToolModes) {
  Wall &w = build(CellKey(1, 0, 0), false);
  EXPECT_EQ(w.buildTimer, 1.0f);
  w.draw();
  std::vector<Queued> drawn = takeSolids();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(Count(drawn, construction, 1), 1);
  enterMode(4);
  w.visibility = 1;
  w.draw();
  EXPECT_EQ(Count(takeSolids(), body, 1), 1);
  enterMode(1);
  gameClock.frameHours = 0.5f;
  w.update();
  w.draw();
  EXPECT_EQ(Count(takeSolids(), construction, 1), 1);
  w.update();
  w.draw();
  drawn = takeSolids();
  EXPECT_EQ(Count(drawn, construction, 1), 0);
  EXPECT_EQ(Count(drawn, body, 1), 1);
}

TEST_F(Walling, TheCurrentRecordKeepsThePaintingsAndTheDoorFrameShowsItsMarkerInTheToolModes) {
  Wall &w = build(CellKey(1, 0, 0), true, WALL_DOOR_FRAME);
  w.paint(String(u"stone3"), 2);
  w.paint(String(u"noSuchPainting"), 1);  // changes nothing
  w.doorId = 7;
  w.orientation = 0;
  EXPECT_TRUE(w.side1.name == u"");
  EXPECT_EQ(w.side2Mesh.get(), &stone.mesh);
  std::vector<Byte> bytes = Record(w);
  Walls.removeKey(CellKey(1, 0, 0));

  Wall &back = *Walls(CellKey(1, 0, 0));
  ASSERT_TRUE(Load(back, bytes));
  EXPECT_EQ(back.kind, WALL_DOOR_FRAME);
  EXPECT_EQ(back.doorId, 7);
  EXPECT_EQ(back.orientation, 0);
  EXPECT_TRUE(back.side2.name == u"stone3");
  EXPECT_EQ(back.side1Mesh.get(), &side.mesh);
  EXPECT_EQ(back.side2Mesh.get(), &stone.mesh);
  EXPECT_EQ(back.mesh.get(), &body.mesh);
  EXPECT_EQ(back.actor.group(), 4);
  EXPECT_EQ(Record(back), bytes);
  for (Int mode : {1, 3, 4}) {
    enterMode(mode);
    back.draw();
    EXPECT_EQ(Count(takeSolids(), marker, 1), mode == 1 ? 0 : 1) << mode;
  }
}

TEST_F(Walling, OldRecordsPaintByIndexAndAnIndexOutsideTheCatalogueGivesTheDefault) {
  Wall &w = build(CellKey(1, 0, 0));
  Int stone3 = -1;
  for (Int i = 0; i < paintingCatalogue.count(); ++i)
    if (paintingCatalogue[i].name == u"stone3") stone3 = i;
  ASSERT_GT(stone3, 0);
  struct Case {
    Int version, index1, index2;
    const Char *side1, *side2;
  } cases[] = {{1, 0, stone3, u"", u"stone3"}, {2, stone3, 0, u"stone3", u""}, {2, 999, -5, u"", u""}};
  for (const Case &c : cases) {
    Wall back;
    ASSERT_TRUE(Load(back, OldRecord(w, c.version, c.index1, c.index2))) << c.version;
    EXPECT_TRUE(back.side1.name == c.side1) << c.index1;
    EXPECT_TRUE(back.side2.name == c.side2) << c.index2;
    EXPECT_EQ(back.side1Mesh.get(), c.side1[0] ? &stone.mesh : &side.mesh);
    EXPECT_EQ(back.mesh.get(), &body.mesh);
    EXPECT_TRUE(back.pos() == Vec(1, 0, 0));
  }
}

TEST_F(Walling, TheOldestRecordTakesTheOldWallMeshes) {
  Wall &w = build(CellKey(1, 0, 0));
  File f;
  f.writeMem();
  Byte orientation = 0, kind = WALL_PLAIN;
  Int dropped[2] = {4, 5};
  f.put(&orientation, 1);
  f.put(&kind, 1);
  f.put(dropped, 8);
  f.putStr(u"sideA");
  f.putStr(u"../sideB");
  {
    File p;
    p.writeMem();
    w.Static::save(p);
    std::vector<Byte> part = Ko::Test::FileBytes(p);
    part.erase(part.begin() + 29);
    part.erase(part.begin() + 17, part.begin() + 21);
    f.put(part.data(), Long(part.size()));
  }
  f.put(&w.backMatrix, 48);
  f.pos(0);
  Wall old;
  ASSERT_TRUE(old.loadOld(f));
  EXPECT_EQ(old.mesh.get(), &oldWall.mesh);
  EXPECT_EQ(old.side1Mesh.get(), &oldSide.mesh);
  EXPECT_EQ(old.side2Mesh.get(), &oldSide.mesh);
  EXPECT_EQ(old.backMatrix.x, w.backMatrix.x);
}

TEST_F(Walling, DamagedRecordsAreLoggedAndFailOrFallBack) {
  Wall &w = build(CellKey(1, 0, 0));
  std::vector<Byte> bytes = Record(w);
  std::vector<Byte> wrong = bytes;
  wrong[wrong.size() - 1] = 'x';  // "Walx"
  Wall back;
  EXPECT_FALSE(Load(back, wrong));
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: Wall"), 1);
  // A version no game wrote fails even when the tag follows it at once.
  File unknown;
  unknown.writeMem();
  Int version = 4;
  unknown.put(&version, 4);
  unknown.putStr(u"Wall");
  unknown.pos(0);
  EXPECT_FALSE(back.load(unknown));
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: Wall"), 2);

  // A painting record with a wrong tag fails on its own.
  File p;
  p.writeMem();
  w.side1.save(p);
  std::vector<Byte> painting = Ko::Test::FileBytes(p);
  painting[painting.size() - 2] = 'x';  // tags ignore letter case, so a letter of its own
  PaintingInfo read;
  File pf(painting.data(), Int(painting.size()));
  EXPECT_FALSE(read.load(pf));
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: PaintingInfo"), 1);

  // A painting of the save that is no catalogue row, with an asset and an icon that cannot be
  // loaded, paints the default; an extra mesh name that would leave the data folder is unused.
  w.side2.name = u"customPainting";
  w.side2.objectId = UID(9, 9, 9, 9);
  w.side2.iconId = UID(8, 8, 8, 8);
  bytes = Record(w);
  File patched;
  patched.writeMem();
  {
    File src(bytes.data(), Int(bytes.size()));
    std::vector<Byte> head(10);
    src.get(head.data(), 10);
    patched.put(head.data(), 10);
    PaintingInfo a, b;
    a.load(src);
    b.load(src);
    a.save(patched);
    b.save(patched);
    src.getStr();
    patched.putStr(u"../../meshes/secret");
    Mema<Byte> rest;
    src.getRest(rest);
    patched.put(rest.data(), rest.count());
  }
  std::vector<Byte> custom = Ko::Test::FileBytes(patched);
  const std::string iconLine = "WARRINING: Painting icon not found: " + Text(UID(8, 8, 8, 8).toText());
  int iconLines = log.count(iconLine);
  Wall fallback;
  ASSERT_TRUE(Load(fallback, custom));
  EXPECT_EQ(log.count(iconLine), iconLines + 1);
  EXPECT_EQ(log.count("WARRINING: Painting asset not found: " + Text(UID(9, 9, 9, 9).toText())), 1);
  EXPECT_EQ(log.count("WARRINING: Mesh name refused: ../../meshes/secret"), 1);
  EXPECT_TRUE(fallback.side2.name == u"");
  EXPECT_EQ(fallback.side2Mesh.get(), &side.mesh);
  EXPECT_FALSE(fallback.extraMesh.is());
}

TEST_F(Walling, WallsAroundACellComeInTheOrderPlusXMinusXPlusZMinusZ) {
  Wall &px = build(CellKey(1, 0, 0)), &mx = build(CellKey(-1, 0, 0), true, WALL_WINDOW);
  Wall &pz = build(CellKey(0, 0, 1)), &mz = build(CellKey(0, 0, -1), true, WALL_WINDOW);
  build(CellKey(3, 0, 0));  // another cell's
  Memc<Wall *> all = wallsAround(CellKey(0, 0, 0), -1);
  ASSERT_EQ(all.count(), 4);
  EXPECT_EQ(all[0], &px);
  EXPECT_EQ(all[1], &mx);
  EXPECT_EQ(all[2], &pz);
  EXPECT_EQ(all[3], &mz);
  Memc<Wall *> windows = wallsAround(CellKey(0, 0, 0), WALL_WINDOW);
  ASSERT_EQ(windows.count(), 2);
  EXPECT_EQ(windows[0], &mx);
  EXPECT_EQ(windows[1], &mz);
  EXPECT_EQ(wallsAround(CellKey(10, 0, 10), -1).count(), 0);
}

TEST_F(Walling, ARoomsRandomWallOfAKindGivesUpAtItsFirstPickOfAnotherKind) {
  // One cell walled plainly on every side, one with windows on every side.
  Room &room = *Rooms(5);
  room.id = 5;
  room.cells.add(CellKey(0, 0, 0));
  room.cells.add(CellKey(4, 0, 0));
  for (const CellKey &c : {CellKey(1, 0, 0), CellKey(-1, 0, 0), CellKey(0, 0, 1), CellKey(0, 0, -1)}) build(c);
  for (const CellKey &c : {CellKey(5, 0, 0), CellKey(3, 0, 0), CellKey(4, 0, 1), CellKey(4, 0, -1)})
    build(c, true, WALL_WINDOW);
  int none = 0, windows = 0;
  Vec dir;
  for (int i = 0; i < 200; ++i) {
    Wall *w = room.randomWall(dir, WALL_WINDOW, Vec());
    if (!w) {
      ++none;
      continue;
    }
    ++windows;
    EXPECT_EQ(w->kind, WALL_WINDOW);
    EXPECT_EQ(Dist(w->pos(), Vec(4, 0, 0)), 1.0f);
    EXPECT_TRUE(w->pos() == Vec(4, 0, 0) + dir);
  }
  EXPECT_GT(none, 50);
  EXPECT_GT(windows, 50);

  // From a start point the wall counts only when a path leads to where one stands before it
  // (the start stands on ground in another path area), and its first pick decides: a pick that
  // finds no path draws no more than one that finds it.
  const Vec start(0, 0, 40);
  const Ko::Test::GroundRect underStart{-1, 39, 1, 41}, underRoom{-1, -1, 1, 1};
  Ko::Test::PathFloorWorld paths({underStart});
  ASSERT_TRUE(paths.built());
  Room one;
  one.cells.add(CellKey(0, 0, 0));
  const RandomGenerator seed = Random;
  EXPECT_EQ(one.randomWall(dir, -1, start), nullptr);
  const UInt afterMiss = Random(1u << 30);
  ASSERT_TRUE(paths.lay({underStart, underRoom}));
  Random = seed;
  Wall *w = one.randomWall(dir, -1, start);
  EXPECT_EQ(Random(1u << 30), afterMiss);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->pos() == dir);

  Room empty;
  EXPECT_EQ(empty.randomWall(dir, -1, Vec()), nullptr);
}
}  // namespace
}  // namespace BuildingTest
