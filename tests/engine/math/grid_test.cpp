#include "engine/math/grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Ko {
namespace {
TEST(BoxGrid, CellCounts) {
  struct Case {
    const char *what;
    Box box;
    Int n;
    VecI cells;
  } cases[] = {
      {"a cube of side 4 in 64 cells", Box(Vec(-2, 0, 1), Vec(2, 4, 5)), 64, VecI(4, 4, 4)},
      {"1 x 2 x 4 in 64 cubes of 0.5", Box(Vec(0, 0, 0), Vec(1, 2, 4)), 64, VecI(2, 4, 8)},
      // Equal sides: after the shortest axis (x) comes y, so z takes the rounding of the rest.
      {"a cube in about 10", Box(Vec(0, 0, 0), Vec(3, 3, 3)), 10, VecI(2, 2, 3)},
      {"the shortest side is z", Box(Vec(0, 0, 0), Vec(8, 4, 2)), 64, VecI(8, 4, 2)},
      {"one cell", Box(Vec(0, 0, 0), Vec(5, 1, 3)), 1, VecI(1, 1, 1)},
      {"no cells asked for", Box(Vec(0, 0, 0), Vec(5, 1, 3)), 0, VecI(1, 1, 1)},
      {"a negative count", Box(Vec(0, 0, 0), Vec(5, 1, 3)), -20, VecI(1, 1, 1)},
      // A flat box has no volume: its thin axis gets one cell, the others share n.
      {"a flat box", Box(Vec(0, 0, 0), Vec(4, 4, 0)), 16, VecI(4, 4, 1)},
      {"a segment", Box(Vec(0, 0, 0), Vec(0, 0, 7)), 7, VecI(1, 1, 7)},
      {"a point", Box(Vec(1, 1, 1), Vec(1, 1, 1)), 5, VecI(1, 1, 5)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    BoxGrid g;
    g.set(c.box, c.n);
    EXPECT_EQ(g.cells, c.cells);
    EXPECT_EQ(g.box, c.box);
    Vec s = c.box.size();
    EXPECT_EQ(g.cellSize, Vec(s.x / Flt(c.cells.x), s.y / Flt(c.cells.y), s.z / Flt(c.cells.z)));
  }
}

TEST(BoxGrid, CellOfAPointIsClamped) {
  BoxGrid g;
  g.set(Box(Vec(-2, 0, 1), Vec(2, 4, 5)), 64);
  EXPECT_EQ(g.cell(Vec(-1.5f, 0.5f, 4.99f)), VecI(0, 0, 3));
  EXPECT_EQ(g.cell(Vec(0, 2, 3)), VecI(2, 2, 2));
  EXPECT_EQ(g.cell(Vec(-10, 2, 3)), VecI(0, 2, 2));     // left of the box
  EXPECT_EQ(g.cell(Vec(-2.5f, 2, 3)), VecI(0, 2, 2));   // less than one cell left: truncated to 0
  EXPECT_EQ(g.cell(Vec(2, 4, 5)), VecI(3, 3, 3));       // box.max
  EXPECT_EQ(g.cell(Vec(50, 1e30f, 9)), VecI(3, 3, 3));  // beyond box.max

  // A zero cell size never makes an index out of range.
  BoxGrid flat;
  flat.set(Box(Vec(0, 0, 0), Vec(4, 4, 0)), 16);
  EXPECT_EQ(flat.cell(Vec(1.5f, 2.5f, 0)), VecI(1, 2, 0));
  EXPECT_EQ(flat.cell(Vec(1.5f, 2.5f, 3)), VecI(1, 2, 0));
  EXPECT_EQ(flat.cell(Vec(1.5f, 2.5f, -3)), VecI(1, 2, 0));
}

std::vector<VecI2> Walk(const Vec2 &from, const Vec2 &to) {
  std::vector<VecI2> cells;
  GridWalker w;
  w.start(from, to);
  for (Int guard = 0; w.active && guard < 100; ++guard) {
    cells.push_back(w.current);
    w.step();
  }
  EXPECT_FALSE(w.active);
  return cells;
}

TEST(Grid2, NearSquareCellsAndClampedLookups) {
  const struct {
    Rect rect;
    Int n, columns, rows;
  } cases[] = {
      {Rect(0, 0, 4, 1), 4, 4, 1}, {Rect(0, 0, 4, 1), 0, 1, 1},  {Rect(0, 0, 1, 4), 4, 1, 4},
      {Rect(0, 0, 2, 2), 9, 3, 3}, {Rect(0, 0, 3, 2), 6, 3, 2},
      // Without area (points on a line or one point) the long side takes every cell.
      {Rect(0, 0, 4, 0), 5, 5, 1}, {Rect(1, 1, 1, 1), 3, 3, 1}, {Rect(0, 0, 0, 2), 2, 1, 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.n);
    Grid2 g;
    g.create(c.rect, c.n);
    EXPECT_EQ(g.columns, c.columns);
    EXPECT_EQ(g.rows, c.rows);
    EXPECT_FLOAT_EQ(g.cellSize.x * g.columns, c.rect.w());
    // Every point of the rectangle and beyond lands in a cell of the grid.
    for (Vec2 p : {c.rect.min, c.rect.max, c.rect.min - Vec2(5, 5), c.rect.max + Vec2(5, 5)}) {
      VecI2 cell = g.cell(p);
      EXPECT_TRUE(cell.x >= 0 && cell.x < g.columns && cell.y >= 0 && cell.y < g.rows);
    }
  }
  Grid2 g;
  g.create(Rect(0, 0, 4, 1), 4);
  EXPECT_EQ(g.cell(Vec2(-1, -1)), VecI2(0, 0));
  EXPECT_EQ(g.cell(Vec2(2.5f, 0.5f)), VecI2(2, 0));
  EXPECT_EQ(g.cell(Vec2(9, 9)), VecI2(3, 0));
  EXPECT_EQ(g.cellIndex(Vec2(3.5f, 0.5f)), 3);
}

TEST(GridWalker, ReportsTheCellsOfASegment) {
  using Cells = std::vector<VecI2>;
  struct Case {
    const char *what;
    Vec2 from, to;
    Cells cells;
  } cases[] = {
      {"no length", Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), {VecI2(0, 0)}},
      {"along x", Vec2(0.5f, 0.5f), Vec2(3.5f, 0.5f), {VecI2(0, 0), VecI2(1, 0), VecI2(2, 0), VecI2(3, 0)}},
      // The second step crosses the y border before the x border.
      {"y border first", Vec2(0.2f, 0.2f), Vec2(2.8f, 1.6f), {VecI2(0, 0), VecI2(1, 0), VecI2(1, 1), VecI2(2, 1)}},
      // The second step crosses the x border first.
      {"x border first", Vec2(0.2f, 0.1f), Vec2(2.8f, 1.1f), {VecI2(0, 0), VecI2(1, 0), VecI2(2, 0), VecI2(2, 1)}},
      {"y-major, downward",
       Vec2(0.5f, 3.5f),
       Vec2(1.5f, 0.2f),
       {VecI2(0, 3), VecI2(0, 2), VecI2(0, 1), VecI2(1, 1), VecI2(1, 0)}},
      {"exactly through corners", Vec2(0.5f, 0.5f), Vec2(2.5f, 2.5f), {VecI2(0, 0), VecI2(1, 1), VecI2(2, 2)}},
      {"negative start", Vec2(-0.5f, 0.5f), Vec2(-2.5f, 0.5f), {VecI2(-1, 0), VecI2(-2, 0), VecI2(-3, 0)}},
      {"whole numbers stay", Vec2(-1, 2), Vec2(-1, 4), {VecI2(-1, 2), VecI2(-1, 3), VecI2(-1, 4)}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Cells got = Walk(c.from, c.to);
    ASSERT_EQ(got.size(), c.cells.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].x, c.cells[i].x) << "cell " << i;
      EXPECT_EQ(got[i].y, c.cells[i].y) << "cell " << i;
    }
  }
}

TEST(GridWalker, StartAndStepState) {
  GridWalker w;
  w.step();  // never started: nothing happens
  EXPECT_FALSE(w.active);
  w.start(Vec2(0.2f, 0.2f), Vec2(2.8f, 1.6f));
  EXPECT_TRUE(w.active);
  EXPECT_FALSE(w.yMajor);
  EXPECT_EQ(w.steps, 2);
  EXPECT_EQ(w.sign, 1);
  EXPECT_NEAR(w.advance.x, 1.3f, 1e-6f);
  EXPECT_NEAR(w.advance.y, 0.7f, 1e-6f);
  w.step();
  w.step();
  EXPECT_TRUE(w.pending);  // (1, 1) reported, (2, 1) known
  EXPECT_EQ(w.current, VecI2(1, 1));
  EXPECT_EQ(w.nextCell, VecI2(2, 1));

  w.start(Vec2(-0.5f, 0.5f), Vec2(-0.5f, -3.5f));
  EXPECT_EQ(w.current, VecI2(-1, 0));
  EXPECT_TRUE(w.yMajor);
  EXPECT_EQ(w.sign, -1);
  EXPECT_EQ(w.steps, 4);
}

std::vector<VecI2> Traced(const VecD2 &from, const VecD2 &to) {
  std::vector<VecI2> cells;
  GridTrace t;
  for (t.start(from, to); t.active; t.step()) cells.push_back(t.cell);
  return cells;
}

TEST(GridTrace, EveryCellTouchedOneAxisStepAtATime) {
  struct Case {
    VecD2 from, to;
    std::vector<VecI2> cells;
  } cases[] = {
      {VecD2(0.5, 0.5), VecD2(0.7, 0.2), {VecI2(0, 0)}},
      {VecD2(0.5, 0.5), VecD2(3.5, 0.5), {VecI2(0, 0), VecI2(1, 0), VecI2(2, 0), VecI2(3, 0)}},
      // Backwards and below zero.
      {VecD2(0.5, 0.5), VecD2(-1.5, 0.5), {VecI2(0, 0), VecI2(-1, 0), VecI2(-2, 0)}},
      // A shallow slope crosses one row on the way.
      {VecD2(0.5, 0.8), VecD2(2.5, 1.2), {VecI2(0, 0), VecI2(1, 0), VecI2(1, 1), VecI2(2, 1)}},
      // Through a corner exactly: the neighbour along x first, none skipped.
      {VecD2(0.5, 0.5), VecD2(1.5, 1.5), {VecI2(0, 0), VecI2(1, 0), VecI2(1, 1)}},
      {VecD2(1.5, 1.5), VecD2(0.5, 0.5), {VecI2(1, 1), VecI2(0, 1), VecI2(0, 0)}},
  };
  for (const Case &c : cases) EXPECT_EQ(Traced(c.from, c.to), c.cells) << c.from.x << "," << c.from.y;
}

TEST(GridTrace, EndsInTheCellOfTheEndAndRefusesWhatHasNoCell) {
  // Far ends land exactly, whatever rounding the parameters take on the way.
  std::vector<VecI2> long_way = Traced(VecD2(0.1, 0.3), VecD2(1000.9, 777.7));
  ASSERT_FALSE(long_way.empty());
  EXPECT_EQ(long_way.back(), VecI2(1000, 777));
  EXPECT_EQ(long_way.size(), size_t(1000 + 777 + 1));
  const Dbl nan = std::nan("");
  EXPECT_TRUE(Traced(VecD2(nan, 0), VecD2(1, 1)).empty());
  EXPECT_TRUE(Traced(VecD2(0, 0), VecD2(1e12, 1)).empty());
}
}  // namespace
}  // namespace Ko
