// The roof's blocks from the floor tiles: their corners and apex, the part they build, how
// neighbours shape them.
#include <gtest/gtest.h>

#include "building_fixture.h"
#include "game/objects/roof.h"

namespace BuildingTest {
namespace {
class Roofs : public BuildingWorld {
 protected:
  void SetUp() override {
    BuildingWorld::SetUp();
    roof.reset();
  }
  static void tiles(std::initializer_list<CellKey> cells) {
    for (const CellKey &c : cells) FloorTiles(c)->placement.pos = c.pos();
  }
  static void ExpectVec(const Vec &v, Flt x, Flt y, Flt z) {
    EXPECT_NEAR(v.x, x, 1e-6f);
    EXPECT_NEAR(v.y, y, 1e-6f);
    EXPECT_NEAR(v.z, z, 1e-6f);
  }
};

TEST_F(Roofs, ASingleTileGetsOneHippedBlockOfNineVerticesAndFourteenTriangles) {
  tiles({CellKey(0, 0, 0)});
  roof.rebuild();
  ASSERT_EQ(roof.elements.count(), 1);
  EXPECT_TRUE(roof.elements.key(0) == CellKey(0, 2, 0));
  EXPECT_TRUE(roof.materialId == AssetIds::Material::building_roof);
  const RoofElement &e = roof.elements[0];
  for (Int i : {0, 1, 4, 5}) ExpectVec(e.corners[i], i & 1 ? 1.25f : -1.25f, 2, i & 4 ? 1.25f : -1.25f);
  for (Int i : {2, 3, 6, 7}) ExpectVec(e.corners[i], i & 1 ? 0.25f : -0.25f, 3.5f, i & 4 ? 0.25f : -0.25f);
  ExpectVec(e.apex, 0, 3.5f, 0);

  ASSERT_EQ(e.shape.vtx.num, 9);
  ASSERT_EQ(e.shape.tri.num, 14);
  EXPECT_EQ(e.shape.vtx.pos[8], e.apex);
  EXPECT_EQ(e.shape.tri.ind[0], VecI(2, 1, 0));
  EXPECT_EQ(e.shape.tri.ind[13], VecI(6, 8, 2));
  EXPECT_EQ(e.cornerTex[0][0], Vec2(0.625f, 0.125f));
  EXPECT_EQ(e.cornerTex[0][1], Vec2(-0.125f, 1));
  EXPECT_EQ(e.cornerTex[0][2], Vec2(1.125f, 1));
  EXPECT_EQ(e.cornerTex[1][0], Vec2(0.375f, 0.125f));  // (s / 2, -h / 4)
  EXPECT_EQ(e.cornerTex[13][2], Vec2(0, 0));

  // The drawn part: a vertex for every triangle corner, in world coordinates, with the material.
  ASSERT_EQ(e.mesh.lod0.parts.count(), 1);
  const MeshBase &drawn = e.mesh.lod0.parts[0].base;
  ASSERT_EQ(drawn.vtx.num, 42);
  ASSERT_NE(drawn.vtx.tex0, nullptr);
  ASSERT_NE(drawn.vtx.nrm, nullptr);
  EXPECT_EQ(drawn.vtx.pos[0], e.corners[2]);
  EXPECT_EQ(drawn.vtx.tex0[2], Vec2(1.125f, 1));
  EXPECT_EQ(drawn.vtx.pos[3 * 10 + 1], e.apex);
  EXPECT_TRUE(e.mesh.lod0.parts[0].defaultVariation.material.is());
}

TEST_F(Roofs, NeighboursKeepTheSharedSideStraightAndATileBelowAnotherGetsNoBlock) {
  tiles({CellKey(0, 0, 0), CellKey(2, 0, 0), CellKey(0, 0, 4), CellKey(0, 2, 4), CellKey(8, -2, 8)});
  roof.rebuild();
  ASSERT_EQ(roof.elements.count(), 3);
  const RoofElement *left = roof.elements.find(CellKey(0, 2, 0));
  const RoofElement *right = roof.elements.find(CellKey(2, 2, 0));
  ASSERT_TRUE(left && right);
  for (Int i : {1, 3, 5, 7}) EXPECT_EQ(left->corners[i].x, 1.0f) << i;
  for (Int i : {0, 2, 4, 6}) EXPECT_EQ(right->corners[i].x, 1.0f) << i;
  EXPECT_EQ(left->corners[0].x, -1.25f);
  EXPECT_EQ(right->corners[5].x, 3.25f);
  EXPECT_FALSE(roof.elements.find(CellKey(0, 2, 4)));  // the upper tile's block instead
  EXPECT_TRUE(roof.elements.find(CellKey(0, 4, 4)));
  EXPECT_FALSE(roof.elements.find(CellKey(8, 0, 8)));  // no roof below the ground storey
}

TEST_F(Roofs, AnLShapedFloorPullsTheNotchCellsCornerAndApexTowardTheNotch) {
  tiles({CellKey(0, 0, 0), CellKey(2, 0, 0), CellKey(0, 0, 2)});
  roof.rebuild();
  const RoofElement &notch = *roof.elements.find(CellKey(0, 2, 0));
  // The diagonal cell (2, 2) is open: corner 5 out by the offset, corner 7 in by the slope.
  ExpectVec(notch.corners[5], 1.25f, 2, 1.25f);
  ExpectVec(notch.corners[7], 0.25f, 3.5f, 0.25f);
  // The apex is the middle of corners 7 and 2 again: without the notch it would lie at
  // (0.375, 3.5, 0.375), between the open corner 2 and the closed corner 7.
  ExpectVec(notch.apex, 0, 3.5f, 0);
  const RoofElement &end = *roof.elements.find(CellKey(2, 2, 0));
  ExpectVec(end.corners[5], 3.25f, 2, 1.25f);  // no notch at the end of the arm
}

TEST_F(Roofs, ASlopeChangedAndChangedBackGivesTheSameBlocks) {
  tiles({CellKey(0, 0, 0), CellKey(2, 0, 0), CellKey(2, 0, 2)});
  roof.rebuild();
  std::vector<Vec> first;
  for (Int i = 0; i < roof.elements.count(); ++i)
    for (const Vec &c : roof.elements[i].corners) first.push_back(c);
  roof.slope = 1.0f;
  roof.rebuild();
  EXPECT_NE(roof.elements[0].corners[2], first[2]);
  roof.slope = 0.75f;
  roof.rebuild();
  std::vector<Vec> again;
  for (Int i = 0; i < roof.elements.count(); ++i)
    for (const Vec &c : roof.elements[i].corners) again.push_back(c);
  EXPECT_EQ(again, first);
}

}  // namespace
}  // namespace BuildingTest
