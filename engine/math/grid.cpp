#include "engine/math/grid.h"

#include <climits>

namespace Ko {
namespace {
// A cell count from a real estimate: half away from zero, at least 1. Estimates that are not
// numbers (a flat box divides by a zero volume) count as 1, and huge ones stop at the Int range.
Int CellCount(Flt v) {
  if (!(v >= 0)) return 1;
  if (v >= 2147483520.0f) return INT_MAX;  // the largest float below 2^31
  return Max(Int(v + 0.5f), 1);
}

// The exact floor, kept inside the Int range (a NaN gives 0).
Int FloorInt(Flt v) {
  Flt f = std::floor(v);
  if (!(f >= -2147483648.0f)) return f < 0 ? INT_MIN : 0;
  if (f >= 2147483648.0f) return INT_MAX;
  return Int(f);
}

// Index along one axis: truncated toward zero and clamped into 0..cells-1. The comparisons come
// before the conversion, so a zero cell size (an infinite or NaN quotient) stays in range.
Int AxisCell(Flt p, Flt min, Flt size, Int cells) {
  Flt f = (p - min) / size;
  if (!(f >= 1)) return 0;
  if (f >= Flt(cells - 1)) return cells - 1;
  return Int(f);
}
}  // namespace

void BoxGrid::set(const Box &b, Int n) {
  Vec s = b.max - b.min;
  const Flt side[3] = {s.x, s.y, s.z};
  // a: the shortest side; m and l the other two, shorter first (ties: the axis after a).
  Int a = 0;
  if (side[1] < side[a]) a = 1;
  if (side[2] < side[a]) a = 2;
  Int m = (a + 1) % 3, l = (a + 2) % 3;
  if (side[l] < side[m]) {
    Int t = m;
    m = l;
    l = t;
  }
  Flt nf = Flt(n), volume = s.x * s.y * s.z;
  Int c[3];
  c[a] = CellCount(std::cbrt(nf / volume) * side[a]);
  c[m] = CellCount(std::sqrt(nf / (side[m] * side[l] * Flt(c[a]))) * side[m]);
  Long am = Long(c[a]) * c[m];
  Long cl = n >= 0 ? (n + am / 2) / am : (n - am / 2) / am;
  c[l] = cl < 1 ? 1 : (cl > INT_MAX ? INT_MAX : Int(cl));

  box = b;
  cells = VecI(c[0], c[1], c[2]);
  cellSize = Vec(s.x / Flt(c[0]), s.y / Flt(c[1]), s.z / Flt(c[2]));
}

VecI BoxGrid::cell(const Vec &p) const {
  return VecI(AxisCell(p.x, box.min.x, cellSize.x, cells.x), AxisCell(p.y, box.min.y, cellSize.y, cells.y),
              AxisCell(p.z, box.min.z, cellSize.z, cells.z));
}

Grid2 &Grid2::create(const Rect &r, Int n) {
  Flt w = r.max.x - r.min.x, h = r.max.y - r.min.y;
  Flt s = std::sqrt(Flt(n) / (w * h));
  // The shorter side takes its share first, the longer one the rest of n.
  auto split = [n](Int other) {
    Long c = n >= 0 ? (Long(n) + other / 2) / other : (Long(n) - other / 2) / other;
    return c < 1 ? 1 : Int(c);
  };
  if (w >= h) {
    rows = CellCount(s * h);
    columns = split(rows);
  } else {
    columns = CellCount(s * w);
    rows = split(columns);
  }
  origin = r.min;
  cellSize = Vec2(w / Flt(columns), h / Flt(rows));
  return *this;
}

VecI2 Grid2::cell(const Vec2 &p) const {
  return VecI2(AxisCell(p.x, origin.x, cellSize.x, columns), AxisCell(p.y, origin.y, cellSize.y, rows));
}

void GridWalker::start(const Vec2 &from, const Vec2 &to) {
  nextCell = current = VecI2(FloorInt(from.x), FloorInt(from.y));
  position = from;
  Long dx = Long(FloorInt(to.x)) - nextCell.x, dy = Long(FloorInt(to.y)) - nextCell.y;
  Long ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  yMajor = ay > ax;
  Long major = yMajor ? dy : dx;
  Long n = yMajor ? ay : ax;
  steps = n > INT_MAX ? INT_MAX : Int(n);
  sign = (major > 0) - (major < 0);
  advance = steps ? (to - from) / Flt(steps) : to - from;
  active = true;
  pending = false;
}

void GridWalker::step() {
  if (!active) return;
  if (pending) {
    current = nextCell;
    pending = false;
    return;
  }
  if (steps-- <= 0) {
    active = false;
    return;
  }
  Vec2 p = position + advance;
  Int nx, ny;
  Bool same;
  if (yMajor) {
    ny = AddWrap(nextCell.y, sign);
    nx = FloorInt(p.x);
    same = nx == nextCell.x;
  } else {
    nx = AddWrap(nextCell.x, sign);
    ny = FloorInt(p.y);
    same = ny == nextCell.y;
  }
  if (same) {
    nextCell = VecI2(nx, ny);
    current = nextCell;
  } else {
    // The minor axis moves one cell at most per step.
    if (yMajor) nx = nx < nextCell.x ? nextCell.x - 1 : nextCell.x + 1;
    else ny = ny < nextCell.y ? nextCell.y - 1 : nextCell.y + 1;
    // Which border the segment crosses first; the larger index is the shared border either way.
    Flt tx = (Flt(Max(nextCell.x, nx)) - position.x) / advance.x;
    Flt ty = (Flt(Max(nextCell.y, ny)) - position.y) / advance.y;
    if (tx < ty) {
      current = VecI2(nx, nextCell.y);
      pending = true;
    } else if (tx > ty) {
      current = VecI2(nextCell.x, ny);
      pending = true;
    } else {
      current = VecI2(nx, ny);  // exactly through the corner
    }
    nextCell = VecI2(nx, ny);
  }
  position = p;
}

namespace {
// The cell index of a coordinate, false when it has none.
Bool CellOf(Dbl v, Int &out) {
  Dbl f = std::floor(v);
  if (!(f >= -2147483648.0 && f < 2147483648.0)) return false;
  out = Int(f);
  return true;
}

// One axis of the trace: the step direction, the parameter of the first border and the one
// between borders.
void TraceAxis(Dbl from, Dbl delta, Int cell, Int &step, Dbl &next, Dbl &between) {
  constexpr Dbl kNever = 1e300;
  if (delta > 0) {
    step = 1;
    next = (Dbl(cell) + 1 - from) / delta;
    between = 1 / delta;
  } else if (delta < 0) {
    step = -1;
    next = (from - Dbl(cell)) / -delta;
    between = 1 / -delta;
  } else {
    step = 0;
    next = between = kNever;
  }
}
}  // namespace

void GridTrace::start(const VecD2 &from, const VecD2 &to) {
  Int x0, y0, x1, y1;
  active = CellOf(from.x, x0) && CellOf(from.y, y0) && CellOf(to.x, x1) && CellOf(to.y, y1);
  if (!active) return;
  cell = VecI2(x0, y0);
  TraceAxis(from.x, to.x - from.x, x0, stepX_, nextX_, deltaX_);
  TraceAxis(from.y, to.y - from.y, y0, stepY_, nextY_, deltaY_);
  leftX_ = Long(x1) - x0;
  leftY_ = Long(y1) - y0;
  if (leftX_ < 0) leftX_ = -leftX_;
  if (leftY_ < 0) leftY_ = -leftY_;
}

void GridTrace::step() {
  if (!active) return;
  // The counts decide when an axis is done, so rounding in the parameters never overshoots
  // the last cell.
  Bool alongX;
  if (!leftX_ && !leftY_) {
    active = false;
    return;
  }
  if (!leftX_) alongX = false;
  else if (!leftY_) alongX = true;
  else alongX = nextX_ <= nextY_;
  if (alongX) {
    cell.x += stepX_;
    nextX_ += deltaX_;
    --leftX_;
  } else {
    cell.y += stepY_;
    nextY_ += deltaY_;
    --leftY_;
  }
}
}  // namespace Ko
