// The ground cells a frustum covers: its corners seen from above, as a convex outline in cell
// units, traced row by row through the grid.
#include <climits>
#include <cmath>

#include "engine/core/memc.h"
#include "engine/graphics/renderer/frustum.h"
#include "engine/math/grid.h"
#include "engine/math/polygon.h"

namespace Ko {
namespace {
constexpr Int kHullRoom = 4096, kRowRoom = 8192;

Long LMin(Long a, Long b) { return a < b ? a : b; }
Long LMax(Long a, Long b) { return a > b ? a : b; }

// The floor as an Int, false beyond the Int range (or for a NaN).
Bool FloorCell(Dbl v, Long &out) {
  Dbl f = std::floor(v);
  // Written as a negated range check so that a NaN, which fails every comparison, is refused too.
  // Later casts to Int rely on this range.
  if (!(f >= -2147483648.0 && f < 2147483648.0)) return false;
  out = Long(f);
  return true;
}

// Squared distance from p to the unit square of cell c.
Dbl CellDist2(const VecD2 &p, const VecI2 &c) {
  // Zero while p lies within the cell's width. For cell 4, p.x = 2.5 gives 1.5 and p.x = 6 gives
  // 1.
  Dbl dx = Max(Max(Dbl(c.x) - p.x, p.x - (Dbl(c.x) + 1)), 0.0);
  Dbl dy = Max(Max(Dbl(c.y) - p.y, p.y - (Dbl(c.y) + 1)), 0.0);
  return dx * dx + dy * dy;
}

// The column interval of each row, empty while min is above max.
struct RowSpans {
  // One interval per row is enough because a convex outline covers an unbroken run of cells in
  // each row.
  Memt<VecI2, kRowRoom> spans;
  Long low = 0, high = -1;

  void init(Long lo, Long hi) {
    low = lo;
    high = hi;
    spans.setNum(Int(hi - lo + 1));
    // Reversed extremes let the first widen set both ends.
    for (VecI2 &s : spans) s = VecI2(INT_MAX, INT_MIN);
  }
  void widen(Int x, Int y) {
    // Traced lines can leave the kept rows, through padding for example. at has no such check, so
    // its callers must stay within low to high.
    if (y < low || y > high) return;
    VecI2 &s = spans[Int(y - low)];
    if (x < s.x) s.x = x;
    if (x > s.y) s.y = x;
  }
  const VecI2 &at(Int y) const { return spans[Int(y - low)]; }
};
}  // namespace

void Frustum::getIntersectingAreas(const MemPtr<VecI2> &cells, Flt cellSize, Bool distanceCheck, Bool ordered,
                                   Bool padded, const RectI *limit) const {
  // Cleared before any early return, so a failed call leaves an empty list.
  cells.clear();
  if (!(cellSize > 0) || !pointCount) return;
  const Dbl inv = 1.0 / cellSize, pad = padded ? 0.5 : 0;

  Memt<VecD2, kHullRoom> ground, hull, clipped;
  // Height is dropped and world z becomes y. With cells of 32, x = 80 becomes 2.5, which is column
  // 2.
  for (UInt i = 0; i < pointCount; ++i) ground.New() = VecD2(points[i].x * inv, points[i].z * inv);
  ConvexHull2D(hull, ground.data(), ground.count());
  if (!hull.count()) return;

  // The limit: the given rectangle, narrowed to the square around a limit sphere.
  Bool limited = limit != nullptr;
  Long lim[4] = {0, 0, 0, 0};
  if (limit) lim[0] = limit->min.x, lim[1] = limit->min.y, lim[2] = limit->max.x, lim[3] = limit->max.y;
  if (flags & FRUSTUM_LIMIT_BALL) {
    Dbl cx = limitBall.pos.x * inv, cz = limitBall.pos.z * inv, r = limitBall.r * inv + pad;
    Long sq[4];
    if (!FloorCell(cx - r, sq[0]) || !FloorCell(cz - r, sq[1]) || !FloorCell(cx + r, sq[2]) || !FloorCell(cz + r, sq[3]))
      return;
    if (limited) {
      // The overlap of both limits may be empty; the row and column checks further down then end
      // the call.
      lim[0] = LMax(lim[0], sq[0]), lim[1] = LMax(lim[1], sq[1]);
      lim[2] = LMin(lim[2], sq[2]), lim[3] = LMin(lim[3], sq[3]);
    } else {
      for (Int i = 0; i < 4; ++i) lim[i] = sq[i];
      limited = true;
    }
  }

  // Rows.
  Long rowLow = LONG_MAX, rowHigh = LONG_MIN;
  for (const VecD2 &p : hull) {
    Long row;
    if (!FloorCell(p.y - pad, row)) return;
    rowLow = LMin(rowLow, row);
    rowHigh = LMax(rowHigh, row);
  }
  // floor(v - 0.5) + 1 equals floor(v + 0.5), so this is the padded top row: v = 3.7 gives 3, then
  // 4.
  if (padded) ++rowHigh;
  if (limited) rowLow = LMax(rowLow, lim[1]), rowHigh = LMin(rowHigh, lim[3]);
  if (rowLow > rowHigh || rowHigh - rowLow >= INT_MAX / 2) return;

  // The outline inside the limit's sides.
  if (limited) {
    // Limits are inclusive, so the upper sides stand at max + 1, the far edge of the last cell.
    // Clipping keeps the trace short when the outline is much larger than the limit.
    const PlaneD2 sides[4] = {PlaneD2(VecD2(Dbl(lim[0]), 0), VecD2(-1, 0)), PlaneD2(VecD2(Dbl(lim[2]) + 1, 0), VecD2(1, 0)),
                              PlaneD2(VecD2(0, Dbl(lim[1])), VecD2(0, -1)), PlaneD2(VecD2(0, Dbl(lim[3]) + 1), VecD2(0, 1))};
    for (const PlaneD2 &side : sides) {
      ClipPoly(hull, side, clipped);
      hull.setNum(clipped.count());
      for (Int i = 0; i < clipped.count(); ++i) hull[i] = clipped[i];
      if (!hull.count()) return;
    }
  }

  RowSpans rows;
  rows.init(rowLow, rowHigh);
  GridTrace trace;
  for (Int i = 0, n = hull.count(); i < n; ++i) {
    VecD2 a = hull[i], b = hull[(i + 1) % n];
    if (padded) {
      Long cx, cy;
      // Marks the cells within half a cell of the corner, which the shifted edges can miss: (2.3,
      // 5.8) marks columns 1 to 2 and rows 5 to 6.
      if (FloorCell(a.x - 0.5, cx) && FloorCell(a.y - 0.5, cy) && cx < INT_MAX && cy < INT_MAX)
        for (Int dy = 0; dy < 2; ++dy)
          for (Int dx = 0; dx < 2; ++dx) rows.widen(Int(cx + dx), Int(cy + dy));
      // Outwards is to the left of a clockwise outline.
      VecD2 out(a.y - b.y, b.x - a.x);
      // Scales the larger component to half a cell: the edge (4, 2) has out = (-2, 4), which
      // becomes (-0.25, 0.5). Coinciding ends give m = 0 and no shift.
      Dbl m = Max(std::fabs(out.x), std::fabs(out.y));
      if (m > 0) {
        out *= 0.5 / m;
        a += out;
        b += out;
      }
    }
    // Only the border is traced; the cells between its two sides are filled by the row's minimum
    // and maximum.
    for (trace.start(a, b); trace.active; trace.step()) rows.widen(trace.cell.x, trace.cell.y);
  }

  Long colLow = LONG_MAX, colHigh = LONG_MIN;
  for (const VecI2 &s : rows.spans)
    if (s.x <= s.y) colLow = LMin(colLow, Long(s.x)), colHigh = LMax(colHigh, Long(s.y));
  if (limited) colLow = LMax(colLow, lim[0]), colHigh = LMin(colHigh, lim[2]);
  if (colLow > colHigh) return;

  // For a box the matrix position is its centre, not a viewpoint, so the range check is left out.
  const Bool distanceOn = distanceCheck && persp, ballOn = (flags & FRUSTUM_LIMIT_BALL) != 0;
  const VecD2 apex(matrix.pos.x * inv, matrix.pos.z * inv), ballCentre(limitBall.pos.x * inv, limitBall.pos.z * inv);
  const Dbl reach = range * inv + pad, ballReach = limitBall.r * inv + pad;
  auto emit = [&](Int x, Int y) {
    const VecI2 &s = rows.at(y);
    // The ordered walk crosses the whole bounding rectangle, so cells outside the outline are
    // dropped here.
    if (x < s.x || x > s.y) return;
    VecI2 c(x, y);
    if (distanceOn && CellDist2(apex, c) > reach * reach) return;
    if (ballOn && CellDist2(ballCentre, c) > ballReach * ballReach) return;
    cells.New() = c;
  };

  const Int c0 = Int(colLow), c1 = Int(colHigh), r0 = Int(rowLow), r1 = Int(rowHigh);
  if (!ordered) {
    for (Int y = r0; y <= r1; ++y) {
      const VecI2 &s = rows.at(y);
      for (Int x = Max(s.x, c0), end = Min(s.y, c1); x <= end; ++x) emit(x, y);
    }
    return;
  }

  // Nearer cells first: lines across the look direction, stepping along it.
  Flt lx = matrix.z.x, lz = matrix.z.z, m = Max(std::fabs(lx), std::fabs(lz));
  VecI2 d(0, 1);
  // Rounds the look direction to one of eight grid steps: (0.9, 0.3) becomes (1, 0) and (0.6, 0.5)
  // becomes (1, 1). Looking straight down keeps (0, 1).
  if (m > 0) d = VecI2(Int(std::lround(lx / m)), Int(std::lround(lz / m)));
  if (d == VecI2(0, 0)) d = VecI2(0, 1);
  VecI2 p(d.y, -d.x);
  // Turns the line's direction where needed so that it runs into the rectangle from the starting
  // border: d = (1, 0) would give (0, -1) and leave at once from the lowest row.
  if (d == VecI2(1, 0) || d == VecI2(1, 1) || d == VecI2(0, -1) || d == VecI2(-1, -1)) p = VecI2(-p.x, -p.y);
  Int h = d.x < 0 ? c1 : c0, j = d.y < 0 ? r1 : r0;
  for (;;) {
    for (Int x = h, y = j; x >= c0 && x <= c1 && y >= r0 && y <= r1; x += p.x, y += p.y) emit(x, y);
    // The start moves along one border, then up or down the next, so each cell is met once. For 3
    // columns, 2 rows and d = (1, 1) the starts are (0,0), (1,0), (2,0) and (2,1), covering all
    // six cells.
    if (d.x && h + d.x >= c0 && h + d.x <= c1) h += d.x;
    else if (d.y && j + d.y >= r0 && j + d.y <= r1) j += d.y;
    else break;
  }
}
}  // namespace Ko
