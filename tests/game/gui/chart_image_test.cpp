/*
 * Renders small charts into an image and reads the pixels back to check how values become columns.
 * A test calls create, then fill, which replaces the columns, recomputes the maximum, renders and
 * locks the image for reading. The lock stays until TearDown, so each test fills once.
 */
#include "game/gui/chart_image.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/io/pak_set.h"
#include "tests/engine/graphics/draw_fixtures.h"

namespace {
using namespace Ko;

class Chart : public Test::NullDrawing {
 protected:
  void SetUp() override {
    Paks.addExeResources();  // the shader files linked into this program
    NullDrawing::SetUp();
  }
  // Colours alternate so that neighbouring columns of equal height can still be told apart.
  void fill(const std::vector<Flt> &values) {
    chart.columns.clear();
    for (size_t i = 0; i < values.size(); ++i)
      chart.columns.New() = ChartValue{values[i], i % 2 ? Color(0, 0, 255, 255) : Color(255, 0, 0, 255)};
    // Column heights are shares of the maximum, so it must be current before rendering.
    chart.updateMax();
    chart.render();
    ASSERT_TRUE(chart.lockRead());
  }
  void TearDown() override {
    chart.unlock();
    chart.del();
    NullDrawing::TearDown();
    Paks.del();
  }
  // Pixel rows counted from the bottom.
  Color at(Int x, Int fromBottom) const { return chart.color(x, chart.height - 1 - fromBottom); }
  ChartImage chart;
};

TEST_F(Chart, StartsOpaqueBlackAndKeepsItWithoutColumns) {
  chart.create();
  EXPECT_EQ(chart.w(), 600);
  EXPECT_EQ(chart.h(), 200);
  fill({});
  for (Int x : {0, 1, 300, 599})
    for (Int y : {0, 100, 199}) EXPECT_EQ(chart.color(x, y), Color(0, 0, 0, 255)) << x << "," << y;
}

TEST_F(Chart, NinetyColumnsInSixHundredPixelsAreSixOrSevenWide) {
  chart.create();
  fill(std::vector<Flt>(90, 1.0f));
  std::vector<Int> widths;
  Color last = at(0, 0);
  Int run = 0;
  for (Int x = 0; x < 600; ++x) {
    Color c = at(x, 0);
    if (c != last) {
      widths.push_back(run);
      run = 0;
      last = c;
    }
    ++run;
    EXPECT_EQ(at(x, 199), c);  // the maximum fills to the top
  }
  // No colour change ends the last column, so its run is added after the loop.
  widths.push_back(run);
  ASSERT_EQ(widths.size(), 90u);
  for (Int w : widths) EXPECT_TRUE(w == 6 || w == 7) << w;
}

TEST_F(Chart, AColumnFillsItsShareOfTheMaximumAndZeroOrLessStaysClear) {
  chart.create();
  // The maximum is 5, so 2.5 fills half of the 200 rows: 0 to 99 are blue and 100 is clear.
  fill({0, -3, 5, 2.5f});  // 150 pixels each
  const Color clear(0, 0, 0, 0);
  for (Int y : {0, 199}) {
    EXPECT_EQ(at(10, y), clear);
    EXPECT_EQ(at(160, y), clear);
    EXPECT_EQ(at(310, y), Color(255, 0, 0, 255));
  }
  EXPECT_EQ(at(460, 99), Color(0, 0, 255, 255));
  EXPECT_EQ(at(460, 100), clear);
}

// With a maximum of 0 there is no share to take, and every column is filled to the top.
TEST_F(Chart, AllZerosFillEveryColumn) {
  chart.create();
  fill({0, 0, 0});
  EXPECT_EQ(chart.maximum, 0);
  for (Int x : {0, 250, 599})
    for (Int y : {0, 199}) EXPECT_EQ(at(x, y).a, 255) << x << "," << y;
  // Columns are 200 pixels wide here, so x = 250 lies in the second, blue one.
  EXPECT_EQ(at(250, 199), Color(0, 0, 255, 255));
}
}  // namespace
