// Cell keys, and the static building parts: what the storey, the hidden flag and the view let
// them draw, their actors, and their records read back (old, damaged and refused ones too).
#include <gtest/gtest.h>

#include "building_fixture.h"
#include "engine/io/file.h"
#include "game/base/cell_key.h"
#include "game/objects/static_part.h"

namespace BuildingTest {
namespace {
// Saves a part to memory and returns its bytes, for loading back, comparing or damaging.
std::vector<Byte> Record(Static &part) {
  File f;
  f.writeMem();
  EXPECT_TRUE(part.save(f));
  return Ko::Test::FileBytes(f);
}
// Reads a part from bytes through load, or through loadOld for the layout that has no version.
Bool Load(Static &part, const std::vector<Byte> &bytes, Bool old = false) {
  File f(bytes.data(), Int(bytes.size()));
  return old ? part.loadOld(f) : part.load(f);
}
// Compares exactly, without tolerance, since a matrix that was saved and loaded should keep every
// bit.
void ExpectMatrix(const Matrix &a, const Matrix &b) {
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.z, b.z);
  EXPECT_EQ(a.pos, b.pos);
}

TEST(CellKeys, PositionsFallIntoTwoUnitCellsAndKeysOrderByXThenYThenZ) {
  struct Case {
    Flt at;
    // Cells are centred on even numbers and reach 1 unit to each side. A point on the border goes
    // away from zero: 1.0 gives 2 and -1.0 gives -2, while 2.9 still gives 2.
    Int cell;
  } cases[] = {{0.9f, 0}, {-0.9f, 0}, {1.0f, 2}, {-1.2f, -2}, {2.9f, 2}, {3.0f, 4}, {-3.0f, -4}, {-1.0f, -2}};
  for (const Case &c : cases) {
    EXPECT_EQ(CellKey::cellCoordinate(c.at), c.cell) << c.at;
    EXPECT_TRUE(CellKey::fromPosition(Vec(c.at, 0.5f, -c.at)) == CellKey(c.cell, 0, CellKey::cellCoordinate(-c.at)));
  }
  // Nothing a file can hold breaks the grid.
  EXPECT_EQ(CellKey::cellCoordinate(std::nanf("")), 0);
  // Huge coordinates stop at a limit that an Int can hold, as converting 3e38 directly would be
  // undefined.
  EXPECT_EQ(CellKey::cellCoordinate(3e38f), 1000000000);

  // The smaller x decides even though y is larger; in the next line y decides in the same way over
  // z.
  EXPECT_LT(Compare(CellKey(-2, 4, 0), CellKey(0, 0, 0)), 0);
  EXPECT_LT(Compare(CellKey(0, -2, 9), CellKey(0, 0, 0)), 0);
  EXPECT_GT(Compare(CellKey(0, 0, 1), CellKey(0, 0, -1)), 0);
  Map<CellKey, Int> cells;
  // Added out of order on purpose: the map keeps its keys sorted by Compare, so the indices below
  // follow that order.
  for (const CellKey &k : {CellKey(0, 0, 0), CellKey(-2, 4, 0), CellKey(0, 0, -2), CellKey(0, -2, 4)}) *cells(k) = 1;
  ASSERT_EQ(cells.count(), 4);
  EXPECT_TRUE(cells.key(0) == CellKey(-2, 4, 0));
  EXPECT_TRUE(cells.key(1) == CellKey(0, -2, 4));
  EXPECT_TRUE(cells.key(2) == CellKey(0, 0, -2));
}

// Supplies two stored assets, one for parts in general and one for pillars, with separate meshes
// so that a test can tell which of them a part is using.
class Statics : public BuildingWorld {
 protected:
  void SetUp() override {
    BuildingWorld::SetUp();
    asset("part", &look.mesh, true);
    asset(AssetIds::Object::building_pillar, &pillarLook.mesh);
  }
  // A part of the kind placed at the point from the stored asset of that name.
  template <typename T> T &make(T &part, const Vec &at, const std::string &name = "part") {
    Object o;
    placing(o, object(name), Matrix(at));
    part.create(o);
    return part;
  }
  TestMesh look{{1}, {11, 22}}, pillarLook;
};

TEST_F(Statics, ThePartsAboveTheViewedStoreyDrawOnlyTheirShadowsAndTheHiddenOnesOnlyTranslucent) {
  Static part;
  make(part, Vec(0, 4, 0));
  // The part is one storey above the viewed one: it must vanish from sight but still cast its
  // shadow.
  part.level = 2;
  tavernState.viewedStorey = 1;
  part.drawPrepare();
  EXPECT_TRUE(takeSolids().empty());
  part.drawShadow();
  EXPECT_EQ(takeShadows().size(), 1u);

  tavernState.viewedStorey = 2;
  part.highlightOnce = 1;
  part.drawPrepare();
  std::vector<Queued> drawn = takeSolids();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].highlight, PartHighlightColour);
  EXPECT_EQ(drawn[0].matrix.pos, Vec(0, 4, 0));
  part.drawPrepare();  // the highlight lasts one draw
  EXPECT_EQ(takeSolids().at(0).highlight, 0u);

  part.hidden = 1;
  part.drawPrepare();
  EXPECT_TRUE(takeSolids().empty());
  // Blended parts are drawn at once instead of being queued, so the draws are counted on the
  // device, starting from none.
  null->resetCalls();
  part.drawBlend();
  EXPECT_EQ(null->draws().size(), 1u);

  // Out of the view nothing is drawn at all.
  part.hidden = 0;
  part.pos(Vec(900, 0, 0));
  part.drawPrepare();
  part.drawShadow();
  EXPECT_TRUE(takeSolids().empty());
  EXPECT_TRUE(takeShadows().empty());
}

TEST_F(Statics, PartsAreStaticActorsOfGroup31AndALoadedCeilingLeavesCollisionAndQueries) {
  Ceiling &fresh = make(*Ceilings(CellKey(0, 2, 0)), Vec(0, 2, 0));
  ASSERT_TRUE(fresh.actor.is());
  EXPECT_EQ(fresh.actor.group(), 31);
  EXPECT_TRUE(fresh.actor.collision());
  // The ray falls from y 6 to y -2 and so crosses the ceiling at y 2.
  EXPECT_TRUE(Physics.ray(Vec(0, 6, 0), Vec(0, -8, 0)));

  std::vector<Byte> bytes = Record(fresh);
  // The first ceiling has to go before the loaded one is tested, or the ray would still hit it.
  // The miss that follows proves that its actor went with it.
  Ceilings.removeKey(CellKey(0, 2, 0));
  EXPECT_FALSE(Physics.ray(Vec(0, 6, 0), Vec(0, -8, 0)));
  Ceiling &loaded = *Ceilings(CellKey(0, 2, 0));
  ASSERT_TRUE(Load(loaded, bytes));
  ASSERT_TRUE(loaded.actor.is());
  // Unlike a newly created ceiling, a loaded one keeps an actor that neither collides nor answers
  // rays.
  EXPECT_FALSE(loaded.actor.collision());
  EXPECT_FALSE(loaded.actor.ray());
  EXPECT_FALSE(Physics.ray(Vec(0, 6, 0), Vec(0, -8, 0)));
}

TEST_F(Statics, CeilingsShowOnlyInDartsAndPossessionAndCastNoShadowUnderAFixedSun) {
  Ceiling ceiling;
  make(ceiling, Vec(0, 2, 0));
  for (Int mode : {1, 3, 4, 6, 20}) {
    enterMode(mode);
    ceiling.drawPrepare();
    // Of these modes, only 6 and 20 put the ceiling in the solid queue.
    EXPECT_EQ(takeSolids().size(), mode == 6 || mode == 20 ? 1u : 0u) << mode;
  }
  ceiling.hidden = 1;
  ceiling.drawPrepare();
  EXPECT_TRUE(takeSolids().empty());
  // The hidden flag takes away the visible ceiling but not its shadow; only the fixed sun below
  // does that.
  ceiling.drawShadow();
  EXPECT_EQ(takeShadows().size(), 1u);
  gameClock.fixedSun = 1;
  ceiling.drawShadow();
  // The clock is shared, so the flag is put back before the check.
  gameClock.fixedSun = 0;
  EXPECT_TRUE(takeShadows().empty());
}

TEST_F(Statics, APillarComesBackWithThePillarMeshInTheWallsGroup) {
  Pilar &pillar = make(*Pillars(CellKey(1, 0, 1)), Vec(1, 0, 1));
  EXPECT_EQ(pillar.mesh.get(), &look.mesh);
  EXPECT_EQ(pillar.actor.group(), 4);
  std::vector<Byte> bytes = Record(pillar);
  Pilar loaded;
  ASSERT_TRUE(Load(loaded, bytes));
  // The mesh comes from the fixed pillar asset instead of the one the pillar was created with, so
  // the two may differ after loading.
  EXPECT_EQ(loaded.mesh.get(), &pillarLook.mesh);
  EXPECT_EQ(loaded.actor.group(), 4);
  EXPECT_EQ(loaded.physBody.get(), pillar.physBody.get());  // the body stays the saved asset's
}

TEST_F(Statics, ARecordRestoresItsFieldsAndAVariationTheMeshLostBecomesMinusOne) {
  Static part;
  Object o;
  Matrix at(Vec(1, 0, 0), Vec(4, 0, -2));
  at.x = Vec(0, 0, -2), at.y = Vec(0, 1.5f, 0), at.z = Vec(3, 0, 0);  // turned and scaled
  placing(o, object("part"), at);
  o.variation = 22;
  part.create(o);
  EXPECT_EQ(part.variation, 2);
  // The scale is the length of each axis: (0, 0, -2) gives 2, (0, 1.5, 0) gives 1.5 and (3, 0, 0)
  // gives 3.
  EXPECT_EQ(part.scale, Vec(2, 1.5f, 3));
  part.level = 3;
  part.savedValue = 7.25f;
  part.hidden = 1;
  std::vector<Byte> bytes = Record(part);

  Static back;
  ASSERT_TRUE(Load(back, bytes));
  EXPECT_EQ(back.level, 3);
  EXPECT_EQ(back.savedValue, 7.25f);
  EXPECT_EQ(back.hidden, 1);
  EXPECT_EQ(back.scale, part.scale);
  ExpectMatrix(back.matrix(), part.matrix());
  ExpectMatrix(back.drawMatrix(), part.drawMatrix());
  EXPECT_EQ(back.variation, 2);
  EXPECT_TRUE(back.id == part.id);
  EXPECT_EQ(back.objectAsset.get(), part.objectAsset.get());
  // Saving the loaded part must give the same bytes, which also covers fields not compared above.
  EXPECT_EQ(Record(back), bytes);

  // The variation's id kept by the record is gone from the mesh now.
  look.mesh.variations.entries[1].id = 33;
  Static lost;
  ASSERT_TRUE(Load(lost, bytes));
  // The record holds the variation's id, 22, not its index. With that id gone from the mesh, the
  // part must not fall back on whatever now stands in its place.
  EXPECT_EQ(lost.variation, -1);
}

TEST_F(Statics, TheOlderRecordHasNeitherVersionNorHiddenByte) {
  Static part;
  make(part, Vec(2, 0, 2));
  part.level = 1;
  part.hidden = 1;
  std::vector<Byte> bytes = Record(part);
  // The older layout: the engine part (17 bytes), then the level and the value without the
  // version before them and without the hidden byte after them.
  std::vector<Byte> old(bytes.begin(), bytes.begin() + 17);
  // Bytes 17 to 20 are the version and are left out; 21 to 28 hold the level and the value. The
  // next line skips byte 29, the hidden flag, and keeps the rest.
  old.insert(old.end(), bytes.begin() + 21, bytes.begin() + 29);
  old.insert(old.end(), bytes.begin() + 30, bytes.end());
  Static back;
  ASSERT_TRUE(Load(back, old, true));
  EXPECT_EQ(back.level, 1);
  // The part was saved hidden, but the old layout cannot say so, and it comes back visible.
  EXPECT_EQ(back.hidden, 0);
  EXPECT_EQ(back.mesh.get(), &look.mesh);
  EXPECT_EQ(back.pos(), Vec(2, 0, 2));
}

TEST_F(Statics, AMissingOrRefusedObjectAssetFailsThePartAndIsLogged) {
  Static part;
  make(part, Vec());
  std::vector<Byte> bytes = Record(part);
  // Item 6, the asset: a count byte 255 and the name "part" in 8-bit characters.
  const size_t at = 17 + 4 + 4 + 4 + 1;
  ASSERT_EQ(bytes[at], 255);
  // Builds a record with another asset name: the bytes before the asset, the new name, then
  // everything after the six bytes of the old one.
  auto named = [&](const char *name) {
    std::vector<Byte> out(bytes.begin(), bytes.begin() + at);
    File f;
    f.writeMem();
    f.putNameCompact(String(name)());
    std::vector<Byte> asset = Ko::Test::FileBytes(f);
    out.insert(out.end(), asset.begin(), asset.end());
    out.insert(out.end(), bytes.begin() + at + 1 + 1 + 4, bytes.end());
    return out;
  };
  UID unknown(7, 7, 7, 7);
  struct Case {
    std::string name, line;
  } cases[] = {
      {Text(unknown.toText()), "WARRINING: Object asset not found: " + Text(unknown.toText())},
      {"lostPart", "WARRINING: Object asset not found: lostPart"},
      {"../part", "WARRINING: Object asset name refused: ../part"},
  };
  for (const Case &c : cases) {
    Static back;
    EXPECT_FALSE(Load(back, named(c.name.c_str()))) << c.name;
    EXPECT_EQ(log.count(c.line), 1) << c.name;
    // A failed load must not leave a half-built part with a mesh or an actor.
    EXPECT_FALSE(back.mesh.is());
    EXPECT_FALSE(back.actor.is());
  }
  // The zero id names no asset, however many of its bytes were stored.
  {
    std::vector<Byte> zero(bytes.begin(), bytes.begin() + at);
    // The asset is replaced by a count of 4 and four zero bytes. It reads as the zero id, and the
    // part loads without an asset.
    zero.insert(zero.end(), {4, 0, 0, 0, 0});
    zero.insert(zero.end(), bytes.begin() + at + 6, bytes.end());
    Static none;
    EXPECT_TRUE(Load(none, zero));
    EXPECT_FALSE(none.objectAsset.is());
  }
  // A record cut short fails, and so does a placement that is not a number.
  Static back;
  // The asset ends at byte 36, so forty bytes stop inside the twelve-byte item that follows it.
  EXPECT_FALSE(Load(back, std::vector<Byte>(bytes.begin(), bytes.begin() + 40)));
  std::vector<Byte> bad = bytes;
  Flt nan = std::nanf("");
  // Past the asset come 12 bytes and then the matrix, whose three axes take 36 bytes before the
  // position.
  std::memcpy(&bad[at + 1 + 1 + 4 + 12 + 36], &nan, 4);  // the position's x
  EXPECT_FALSE(Load(back, bad));
  // The refused position must not reach the part, which stays at the origin.
  EXPECT_EQ(back.pos(), Vec());
}

TEST_F(Statics, SpecialItemsCountTheirTimeInGameHours) {
  SpecialItem &item = SpecialItems.New();
  gameClock.frameHours = 0.5f;
  EXPECT_TRUE(item.update());
  // A new item starts with 4 hours, and one frame of half an hour leaves 3.5.
  EXPECT_EQ(item.timeLeft, 3.5f);
}
}  // namespace
}  // namespace BuildingTest
