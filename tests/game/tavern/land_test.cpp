// The tavern bounds, the land grid, the script function that opens and closes land, and the
// permit catalogue.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <cmath>
#include <limits>

#include "game/script/script_functions.h"
#include "game/tavern/permits.h"
#include "game/tavern/tavern_state.h"

namespace {
// The tests work on the one global state, and nothing puts it back afterwards. Each test that
// looks at cells therefore first brings the grid to a state it knows.
TavernState &t = tavernState;

// The cells of value 1.
int OpenCells() {
  // Counting through landCell also works without a grid, where each cell reads 0.
  int n = 0;
  for (int x = 0; x < LandGridSize; ++x)
    for (int y = 0; y < LandGridSize; ++y) n += t.landCell(x, y) == 1;
  return n;
}

// The lower edge -32 belongs to the tavern and the upper edge 32 does not, on both axes. A NaN
// coordinate must count as outside.
TEST(LandGrid, BoundsAreHalfOpen) {
  const Ko::Flt nan = std::numeric_limits<Ko::Flt>::quiet_NaN();
  const struct {
    Ko::Flt x, z;
    Ko::Bool inside;
  } cases[] = {{31.9f, -32, true}, {-32, -32, true}, {32, 0, false}, {0, 32, false}, {nan, 0, false}, {0, nan, false}};
  for (const auto &c : cases)
    EXPECT_EQ(t.isInsideBounds(c.x, c.z), c.inside) << c.x << " " << c.z;
}

TEST(LandGrid, NewGameOpensAllAndTheSandboxPlotOnlyItsCells) {
  t.landGrid.del();
  EXPECT_EQ(t.landCell(0, 0), 0);  // no grid yet
  t.setLandRect(1, 0, 0, 4, 4);    // ignored without a grid
  EXPECT_EQ(OpenCells(), 0);
  t.resetProgress();
  EXPECT_EQ(OpenCells(), 64 * 64);
  EXPECT_TRUE(t.landAvailableAt(31.9f, 31.9f));
  // The arguments after the value are corner and size. From -32 a size of 64 ends before cell 32,
  // so after clipping this closes cells 0 to 31 on each axis, the part the loop checks.
  t.setLandRect(0, -32, -32, 64, 64);
  // Ten cells from 11 end at 20 and eight from 16 end at 23.
  t.setLandRect(1, 11, 16, 10, 8);
  for (int x = 0; x < 32; ++x)
    for (int y = 0; y < 32; ++y) EXPECT_EQ(t.landCell(x, y), (x >= 11 && x <= 20 && y >= 16 && y <= 23) ? 1 : 0) << x << "," << y;
  // Cells beyond the grid read as closed.
  EXPECT_EQ(t.landCell(-1, 0), 0);
  EXPECT_EQ(t.landCell(64, 0), 0);
  // World point (-32 + 2 * 11, -32 + 2 * 16) lies in the plot's first cell.
  EXPECT_TRUE(t.landAvailableAt(-10.0f, 0.0f));
  // (-10.1 + 32) / 2 = 10.95 falls in cell 10, one before the plot.
  EXPECT_FALSE(t.landAvailableAt(-10.1f, 0.0f));
}

// Each test gets a new Lua state and a grid with all cells closed, so OpenCells counts just what
// the script opened.
class LandScript : public ::testing::Test {
 protected:
  void SetUp() override {
    L = luaL_newstate();
    lua_register(L, "LandAvalible", Lua_LandAvalible);
    t.resetProgress();
    t.setLandRect(0, 0, 0, 64, 64);
  }
  void TearDown() override { lua_close(L); }
  // A failed assertion here leaves only this helper; the calling test goes on.
  void run(const char *code) { ASSERT_EQ(luaL_dostring(L, code), 0) << lua_tostring(L, -1); }
  lua_State *L = nullptr;
};

TEST_F(LandScript, OpensAndClosesClippedRectangles) {
  // Without a size the rectangle is one cell.
  run("LandAvalible(true, 5, 5)");
  EXPECT_EQ(OpenCells(), 1);
  EXPECT_EQ(t.landCell(5, 5), 1);
  // Cells -3 to 1 are clipped to 0 and 1 on each axis: four cells, and the one opened before makes
  // five.
  run("LandAvalible(true, -3, -3, 5, 5)");
  EXPECT_EQ(OpenCells(), 5);
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y) EXPECT_EQ(t.landCell(x, y), 1);
  run("LandAvalible(true, 62.7, 0, 9, 1)");  // truncated, then clipped at the edge
  EXPECT_EQ(t.landCell(62, 0), 1);
  EXPECT_EQ(t.landCell(63, 0), 1);
  run("LandAvalible(false, 0, 0, 64, 64)");
  EXPECT_EQ(OpenCells(), 0);
  // Huge finite rectangles cost no more than the grid.
  run("LandAvalible(true, -1e300, -1e300, 1e308, 1e308)");
  EXPECT_EQ(OpenCells(), 64 * 64);
}

TEST_F(LandScript, IgnoresBadArgumentsAndNonFiniteNumbers) {
  // A wrong type, a NaN, an infinity or a negative width makes the whole call do nothing. It must
  // not raise a Lua error either, since run expects the script to succeed.
  const char *calls[] = {
      "LandAvalible(true, 1)",        "LandAvalible(1, 1, 1)",         "LandAvalible(true, 'a', 1)",
      "LandAvalible(true, 0/0, 1)",   "LandAvalible(true, 1, 1/0)",    "LandAvalible(true, 1, 1, 0/0)",
      "LandAvalible(true, 1, 1, 1, -1/0)", "LandAvalible(true, 1, 1, -4, 2)",
  };
  for (const char *call : calls) {
    run(call);
    EXPECT_EQ(OpenCells(), 0) << call;
  }
  // A width that is not a number counts as 1.
  run("LandAvalible(true, 1, 1, 'wide', 2)");
  // One cell wide and two high.
  EXPECT_EQ(OpenCells(), 2);
}

TEST(Permits, BuildingTwiceLeavesTheSixInOrder) {
  buildPermitCatalogue();
  // The second build must replace the first list; appending would give twelve.
  buildPermitCatalogue();
  ASSERT_EQ(permitCatalogue.count(), 6);
  EXPECT_TRUE(Ko::Equal(permitCatalogue[0].name, u"Permision to sell Food", true));
  EXPECT_EQ(permitCatalogue[0].cost, 800);
  EXPECT_FLOAT_EQ(permitCatalogue[0].time, 4.0f);
  EXPECT_TRUE(Ko::Equal(permitCatalogue[2].name, u"Permision to sell Strong Alcohol", true));
  EXPECT_EQ(permitCatalogue[2].cost, 6000);
  EXPECT_TRUE(Ko::Equal(permitCatalogue[5].name, u"Permision to brew alcohols", true));
  EXPECT_FLOAT_EQ(permitCatalogue[5].time, 12.0f);
}
}  // namespace
