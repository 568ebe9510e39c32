#pragma once
// Small spatial tools: uniform grids of about n cells over a box or a rectangle, for bucketing
// points, and a walker that lists the integer cells of a 2D grid that a segment passes through.
#include "engine/math/rect.h"

namespace Ko {
struct BoxGrid {
  VecI cells{1, 1, 1};  // per axis, each at least 1
  Vec cellSize;
  Box box;              // its min is the origin of cell (0, 0, 0)

  // Cells as close to cubes as the box allows, about n of them.
  void set(const Box &box, Int n);
  // The cell holding p, clamped into the grid.
  VecI cell(const Vec &p) const;
};

// The same in 2D over a rectangle: about n near-square cells, at least 1 x 1.
struct Grid2 {
  Int columns = 1, rows = 1;
  Vec2 cellSize;
  Vec2 origin;  // the corner of cell (0, 0)

  Grid2 &create(const Rect &rect, Int n);
  // The cell holding p, clamped into the grid.
  VecI2 cell(const Vec2 &p) const;
  Int cellIndex(const Vec2 &p) const {
    VecI2 c = cell(p);
    return c.y * columns + c.x;
  }
};

// Usage: start, then read current while active, calling step after each cell.
struct GridWalker {
  Bool active = false;
  Bool yMajor = false;   // the segment runs more along y than along x
  Bool pending = false;  // an intermediate cell is being reported; nextCell is already known
  Int steps = 0;         // major-axis steps left
  Int sign = 0;          // direction along the major axis: 1, -1 or 0
  VecI2 nextCell;
  VecI2 current;         // the cell to read
  Vec2 position;         // the point on the segment at the last step
  Vec2 advance;          // the move per major step

  void start(const Vec2 &from, const Vec2 &to);
  void step();
};

// Every cell of a unit grid that a segment in double precision touches, one step along x or y
// at a time from the cell of `from` to the cell of `to` (cell (i, j) covers [i, i + 1) x
// [j, j + 1)). Through a corner exactly, the cell beside it along x comes first, so no diagonal
// step skips a neighbour. Coordinates that are not finite or lie beyond the Int range give no
// cells. Usage: start, then read cell while active, calling step after each one.
struct GridTrace {
  Bool active = false;
  VecI2 cell;

  void start(const VecD2 &from, const VecD2 &to);
  void step();

 private:
  Int stepX_ = 0, stepY_ = 0;
  Long leftX_ = 0, leftY_ = 0;  // steps still to take along each axis
  Dbl nextX_ = 0, nextY_ = 0;   // segment parameter of the next border on each axis
  Dbl deltaX_ = 0, deltaY_ = 0;
};
}  // namespace Ko
