// The shared helpers: the square spiral, the condition wrapper, the clamped remap, the viewed
// storey over the pieces' actors, and the start-up's preloaded window assets.
#include "game/base/game_helpers.h"
#include "game/base/game_lookups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/graphics/renderer/camera.h"
#include "engine/physics/actor.h"
#include "engine/physics/physics.h"
#include "frame_test_support.h"
#include "game/tavern/tavern_state.h"
#include "support/placeholder_assets.h"

namespace {
using namespace Ko;

// Index 1 is the center and each ring ends on a corner at an odd square: 2 to 9 walk the first
// ring to (1, -1), 10 to 25 the second to (2, -2). Index 0 lies before the center and gives (0,
// -1), the same point as 8.
TEST(SpiralPoint, WalksTheRingsOfTheSquareSpiral) {
  const struct {
    Int index;
    VecI2 point;
  } cases[] = {{0, {0, -1}}, {1, {0, 0}}, {2, {1, 0}}, {3, {1, 1}}, {4, {0, 1}}, {5, {-1, 1}}, {6, {-1, 0}},
               {7, {-1, -1}}, {8, {0, -1}}, {9, {1, -1}}, {10, {2, -1}}, {17, {-2, 2}}, {25, {2, -2}}};
  for (const auto &c : cases) {
    VecI2 p = spiralPoint(c.index);
    EXPECT_EQ(p.x, c.point.x) << c.index;
    EXPECT_EQ(p.y, c.point.y) << c.index;
  }
}

// A call to os.exit that went through would end the test program itself, so that case also shows
// the call is out of a condition's reach. Text that does not parse, such as "then", counts as
// false.
TEST(EvaluateCondition, AnEmptyConditionHoldsAndOneThatCannotRunDoesNot) {
  const struct {
    const Char *condition;
    Bool holds;
  } cases[] = {{u"", true}, {u"1 < 2", true}, {u"2 < 1", false}, {u"os.exit()", false}, {u"io.write('x')", false},
               {u"then", false}};
  for (const auto &c : cases) EXPECT_EQ(evaluateCondition(String(c.condition)), c.holds) << Platform::ToUtf8(c.condition);
}

TEST(RemapClamped, HoldsTheEndsOutsideTheRange) {
  for (auto [in, out] : {std::pair{-10.0f, -25.0f}, {20.0f, 0.0f}, {50.0f, 25.0f}, {10.0f, -12.5f}}) {
    Flt v = in;
    // The value is changed in place. 10 is a quarter of the way from 0 to 40, so it lands a
    // quarter of the way from -25 to 25, at -12.5; -10 and 50 stop at the ends.
    remapClamped(v, 0, 40, -25, 25);
    EXPECT_FLOAT_EQ(v, out) << in;
  }
  EXPECT_FLOAT_EQ(distanceOutside(5, 0, 10), 0);
  EXPECT_FLOAT_EQ(distanceOutside(-2, 0, 10), 2);
  EXPECT_FLOAT_EQ(distanceOutside(13, 0, 10), 3);
}

// Tiles of storeys 0 and 2, one of them taken away, and a ceiling, each with an actor.
class ViewedStorey : public FrameTest::FrameFolder {
 protected:
  void SetUp() override {
    FrameFolder::SetUp();
    Physics.create(u"Bin", 1, false);
    for (Int i = 0; i < 4; ++i) actors[i].create(Box(Vec(Flt(i), 0, 0), Vec(Flt(i) + 0.5f, 0.1f, 0.5f)), 1, nullptr, true);
    storeyRows.floorTiles.count = [] { return Int(3); };
    storeyRows.floorTiles.at = [](Int i, StoreyPiece &p) {
      const Int storeys[] = {0, 2, 0};
      // The second field marks the piece as taken away, here the last tile, which lies on storey 0
      // and so would otherwise be in view.
      p = StoreyPiece{storeys[i], Byte(i == 2), &actors[i]};
      return Bool(true);
    };
    storeyRows.ceilings.count = [] { return Int(1); };
    storeyRows.ceilings.at = [](Int, StoreyPiece &p) {
      p = StoreyPiece{0, 0, &actors[3]};
      return Bool(true);
    };
  }
  // The rows go first because they hand out pointers to the actors, and the actors go before the
  // base fixture deletes the physics.
  void TearDown() override {
    storeyRows = StoreyRows();
    for (Actor &a : actors) a.del();
    tavernState.viewedStorey = 0;
    FrameFolder::TearDown();
  }
  static Actor actors[4];
};
Actor ViewedStorey::actors[4];

TEST_F(ViewedStorey, TilesAboveTheStoreyAndCeilingsLeaveTheQueriesAndTheCameraRises) {
  tavernState.viewedStorey = 1;
  Cam.at = VecD(5, 0, 7);
  // Storey 1 gives a height of 2, which is returned and also written to the camera's y; its x
  // stays.
  EXPECT_FLOAT_EQ(applyVisibleFloor(), 2);
  EXPECT_DOUBLE_EQ(Cam.at.y, 2);
  EXPECT_DOUBLE_EQ(Cam.at.x, 5);
  // Group 5 is for tiles up to the viewed storey, group 6 for those above it. The ceiling gets 6
  // although its storey 0 is below the viewed one.
  EXPECT_EQ(actors[0].group(), 5);
  EXPECT_EQ(actors[1].group(), 6);
  EXPECT_TRUE(actors[0].collision());
  EXPECT_TRUE(actors[0].ray());
  EXPECT_FALSE(actors[2].collision());
  EXPECT_FALSE(actors[2].ray());
  EXPECT_TRUE(actors[2].kinematic());
  EXPECT_EQ(actors[3].group(), 6);
  EXPECT_FALSE(actors[3].ray());
  // Raising the view brings the tile of storey 2 back to group 5, so the change is not one way.
  tavernState.viewedStorey = 2;
  applyVisibleFloor();
  EXPECT_EQ(actors[1].group(), 5);
}

TEST(PreloadGuiAssets, KeepsTheWindowsImagesAndTextStylesUntilReleased) {
  Ko::Test::PlaceholderAssets assets;
  preloadGuiAssets();
  EXPECT_EQ(preloadedImages(), 41);
  EXPECT_EQ(preloadedTextStyles(), 46);
  for (Int i = 1; i <= 41; ++i) {
    // The counts alone would not notice a wrong image, so every key from 1 to 41 must have an id
    // and that id must be among those asked for.
    const AssetIds::Entry *e = Ko::Test::PlaceholderAssets::FindKey("Image", "preload.image" + std::to_string(i));
    ASSERT_NE(e, nullptr) << i;
    EXPECT_NE(std::find(assets.asked.begin(), assets.asked.end(), Platform::ToUtf8(e->id.toText()())), assets.asked.end());
  }
  releaseGuiAssets();
  EXPECT_EQ(preloadedImages(), 0);
}
}  // namespace
