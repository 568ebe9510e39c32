#include "engine/core/cell_grid.h"

#include <climits>

#include "engine/core/exit.h"

namespace Ko {
namespace {
// Half the width of the first root for a cell far out: (3^20 - 1) / 2.
constexpr Long kFirstReach = 1743392200;

// The splits of a range: thirds a..s1, s1+1..s2, s2+1..c, equal for 3^k values (the last may
// be empty for fewer than three).
void Split(Long a, Long c, Int &s1, Int &s2) {
  if (a < c) {
    Long w = c - a, f = (w < 3 ? w : w - 2) / 3;
    s1 = Int(a + f);
    s2 = Int(a + 2 * f + 1);
  } else {
    s1 = s2 = Int(a);
  }
}

// The first and last value of third t of a node's range; the last is below the first for an
// empty third.
inline Long ThirdLo(Int min, Int s1, Int s2, Int t) { return t == 0 ? Long(min) : (t == 1 ? Long(s1) + 1 : Long(s2) + 1); }
inline Long ThirdHi(Int s1, Int s2, Int max, Int t) { return t == 0 ? Long(s1) : (t == 1 ? Long(s2) : Long(max)); }
inline Int ThirdOf(Int v, Int s1, Int s2) { return v <= s1 ? 0 : (v <= s2 ? 1 : 2); }

// The range a new root covers around an old one of a..c: three times as wide, centred on a
// multiple of the new width, so that the old root is exactly one of its thirds. False when the
// range leaves the Int values.
Bool GrownRange(Long a, Long c, Long &lo, Long &hi) {
  Long w = 3 * (c - a + 1), h = w / 2;
  Long e = a < 1 ? a - h : a + h;
  e -= e % w;
  lo = e - h;
  hi = e + h;
  return lo >= INT_MIN && hi <= INT_MAX;
}

// Extremes of the existing leaves. Each visits only the thirds that can still beat the best
// value found so far.
void MinX(const _Cell *n, Long &best) {
  if (n->leaf()) {
    if (n->xMin < best) best = n->xMin;
    return;
  }
  for (Int col = 0; col < 3; ++col) {
    if (!(ThirdLo(n->xMin, n->xSplit1, n->xSplit2, col) < best)) continue;
    for (Int row = 0; row < 3; ++row)
      if (const _Cell *c = n->children[col + 3 * row]) MinX(c, best);
  }
}
void MaxX(const _Cell *n, Long &best) {
  if (n->leaf()) {
    if (n->xMax > best) best = n->xMax;
    return;
  }
  for (Int col = 2; col >= 0; --col) {
    if (!(ThirdHi(n->xSplit1, n->xSplit2, n->xMax, col) > best)) continue;
    for (Int row = 0; row < 3; ++row)
      if (const _Cell *c = n->children[col + 3 * row]) MaxX(c, best);
  }
}
void MinY(const _Cell *n, Long &best) {
  if (n->leaf()) {
    if (n->yMin < best) best = n->yMin;
    return;
  }
  for (Int row = 0; row < 3; ++row) {
    if (!(ThirdLo(n->yMin, n->ySplit1, n->ySplit2, row) < best)) continue;
    for (Int col = 0; col < 3; ++col)
      if (const _Cell *c = n->children[col + 3 * row]) MinY(c, best);
  }
}
void MaxY(const _Cell *n, Long &best) {
  if (n->leaf()) {
    if (n->yMax > best) best = n->yMax;
    return;
  }
  for (Int row = 2; row >= 0; --row) {
    if (!(ThirdHi(n->ySplit1, n->ySplit2, n->yMax, row) > best)) continue;
    for (Int col = 0; col < 3; ++col)
      if (const _Cell *c = n->children[col + 3 * row]) MaxY(c, best);
  }
}

// Column thirds from the lowest x, and within each the row thirds from the lowest y, of those
// that meet the rectangle.
template <typename F> void ForThirds(const _Cell *n, const RectI &r, F &&visit) {
  for (Int col = 0; col < 3; ++col) {
    Long x0 = ThirdLo(n->xMin, n->xSplit1, n->xSplit2, col), x1 = ThirdHi(n->xSplit1, n->xSplit2, n->xMax, col);
    if (x0 > x1 || x1 < r.min.x || x0 > r.max.x) continue;
    for (Int row = 0; row < 3; ++row) {
      Long y0 = ThirdLo(n->yMin, n->ySplit1, n->ySplit2, row), y1 = ThirdHi(n->ySplit1, n->ySplit2, n->yMax, row);
      if (y0 > y1 || y1 < r.min.y || y0 > r.max.y) continue;
      visit(col + 3 * row, x0, x1, y0, y1);
    }
  }
}

void WalkIn(_Cell *n, const RectI &r, CellGrid::CellFunc func, void *user) {
  if (n->leaf()) {
    func(*n, user);
    return;
  }
  ForThirds(n, r, [&](Int i, Long, Long, Long, Long) {
    if (_Cell *c = n->children[i]) WalkIn(c, r, func, user);
  });
}

void WalkAll(_Cell *n, CellGrid::CellFunc func, void *user) {
  if (n->leaf()) {
    func(*n, user);
    return;
  }
  for (Int col = 0; col < 3; ++col)
    for (Int row = 0; row < 3; ++row)
      if (_Cell *c = n->children[col + 3 * row]) WalkAll(c, func, user);
}
}  // namespace

_Cell *CellGrid::newNode(_Cell *parent, Int slot, Long x_min, Long x_max, Long y_min, Long y_max) {
  _Cell *n = static_cast<_Cell *>(AllocZero(sizeof(_Cell)));
  n->parent = parent;
  if (parent) parent->children[slot] = n;
  n->xMin = Int(x_min);
  n->xMax = Int(x_max);
  n->yMin = Int(y_min);
  n->yMax = Int(y_max);
  if (x_min == x_max && y_min == y_max) {
    n->xSplit1 = n->xSplit2 = n->xMin;
    n->ySplit1 = n->ySplit2 = n->yMin;
    if (table_rect_.includes(n->xy())) table_[Int(tableIndex(n->xMin, n->yMin))] = n;
    if (create) create(*n, n->xy(), user);
  } else {
    Split(x_min, x_max, n->xSplit1, n->xSplit2);
    Split(y_min, y_max, n->ySplit1, n->ySplit2);
  }
  return n;
}

_Cell *CellGrid::descend(Int x, Int y) {
  _Cell *n = root_;
  for (;;) {
    if (!n->covers(x, y)) return nullptr;
    if (n->leaf()) return n;
    Int col = ThirdOf(x, n->xSplit1, n->xSplit2), row = ThirdOf(y, n->ySplit1, n->ySplit2), i = col + 3 * row;
    if (!n->children[i])
      newNode(n, i, ThirdLo(n->xMin, n->xSplit1, n->xSplit2, col), ThirdHi(n->xSplit1, n->xSplit2, n->xMax, col),
              ThirdLo(n->yMin, n->ySplit1, n->ySplit2, row), ThirdHi(n->ySplit1, n->ySplit2, n->yMax, row));
    n = n->children[i];
  }
}

void CellGrid::grow() {
  _Cell *old = root_;
  Long x0, x1, y0, y1;
  Bool fits = GrownRange(old->xMin, old->xMax, x0, x1);
  fits = GrownRange(old->yMin, old->yMax, y0, y1) && fits;
  _Cell *n;
  if (fits) {
    n = newNode(nullptr, 0, x0, x1, y0, y1);
  } else {
    // The whole Int plane, with the old root as its middle part.
    n = newNode(nullptr, 0, INT_MIN, INT_MAX, INT_MIN, INT_MAX);
    n->xSplit1 = old->xMin - 1;
    n->xSplit2 = old->xMax;
    n->ySplit1 = old->yMin - 1;
    n->ySplit2 = old->yMax;
  }
  old->parent = n;
  n->children[ThirdOf(old->xMin, n->xSplit1, n->xSplit2) + 3 * ThirdOf(old->yMin, n->ySplit1, n->ySplit2)] = old;
  root_ = n;
}

_Cell &CellGrid::get(Int x, Int y) {
  if (table_rect_.includes(VecI2(x, y)))
    if (_Cell *c = table_[Int(tableIndex(x, y))]) return *c;
  if (!root_) {
    Long ax = x < 0 ? -Long(x) : x, ay = y < 0 ? -Long(y) : y;
    if (ax <= kFirstReach && ay <= kFirstReach) return *(root_ = newNode(nullptr, 0, x, x, y, y));
    root_ = newNode(nullptr, 0, -kFirstReach, kFirstReach, -kFirstReach, kFirstReach);
  }
  for (;;) {
    if (_Cell *c = descend(x, y)) return *c;
    grow();
  }
}

_Cell *CellGrid::find(Int x, Int y) const {
  if (table_rect_.includes(VecI2(x, y))) return table_[Int(tableIndex(x, y))];
  const _Cell *n = root_;
  while (n && n->covers(x, y)) {
    if (n->leaf()) return const_cast<_Cell *>(n);
    n = n->children[ThirdOf(x, n->xSplit1, n->xSplit2) + 3 * ThirdOf(y, n->ySplit1, n->ySplit2)];
  }
  return nullptr;
}

void CellGrid::createIn(_Cell *n, const RectI &r, CellFunc func, void *func_user) {
  if (n->leaf()) {
    func(*n, func_user);
    return;
  }
  ForThirds(n, r, [&](Int i, Long x0, Long x1, Long y0, Long y1) {
    _Cell *c = n->children[i] ? n->children[i] : newNode(n, i, x0, x1, y0, y1);
    createIn(c, r, func, func_user);
  });
}

void CellGrid::createRect(const RectI &rect, CellFunc func, void *func_user) {
  if (!rect.valid()) return;
  if (!root_ || root_->xMin > rect.min.x || root_->yMin > rect.min.y) get(rect.min);
  if (root_->xMax < rect.max.x || root_->yMax < rect.max.y) get(rect.max);
  createIn(root_, rect, func, func_user);
}

void CellGrid::walkRect(const RectI &rect, CellFunc func, void *func_user) const {
  if (root_ && rect.valid()) WalkIn(root_, rect, func, func_user);
}

void CellGrid::walkAll(CellFunc func, void *func_user) const {
  if (root_) WalkAll(root_, func, func_user);
}

void CellGrid::setTable(const RectI *rect) {
  RectI r = rect && rect->valid() ? *rect : RectI(0, 0, -1, -1);
  if (r == table_rect_) return;
  Long w = r.valid() ? Long(r.max.x) - r.min.x + 1 : 0, h = r.valid() ? Long(r.max.y) - r.min.y + 1 : 0;
  // A table beyond the Int count is beyond memory anyway.
  if (w > 0 && h > INT_MAX / w) OutOfMemoryExit(Long(sizeof(_Cell *)) * (INT_MAX / 2));
  table_rect_ = r;
  table_width_ = Int(w);
  table_.setNum(Int(w * h));
  ZeroMem(table_.data(), Long(table_.count()) * Long(sizeof(_Cell *)));
  walkRect(r, [](_Cell &c, void *u) {
    CellGrid &g = *static_cast<CellGrid *>(u);
    g.table_[Int(g.tableIndex(c.xMin, c.yMin))] = &c;
  }, this);
}

Bool CellGrid::bounds(RectI &rect) const {
  Long min_x = Long(INT_MAX) + 1;
  if (root_) MinX(root_, min_x);
  if (min_x > INT_MAX) {
    rect = RectI(0, 0, 0, 0);
    return false;
  }
  Long max_x = Long(INT_MIN) - 1, min_y = Long(INT_MAX) + 1, max_y = Long(INT_MIN) - 1;
  MaxX(root_, max_x);
  MinY(root_, min_y);
  MaxY(root_, max_y);
  rect = RectI(Int(min_x), Int(min_y), Int(max_x), Int(max_y));
  return true;
}

void CellGrid::delNode(_Cell *n) {
  for (Int i = 8; i >= 0; --i)
    if (n->children[i]) delNode(n->children[i]);
  if (n->data) {
    if (!dataDel) Exit(u"'_Cell.del' Cell has data but no data destructor");
    dataDel(*n);
  }
  if (n->leaf() && table_rect_.includes(n->xy())) table_[Int(tableIndex(n->xMin, n->yMin))] = nullptr;
  if (_Cell *p = n->parent) {
    for (_Cell *&slot : p->children)
      if (slot == n) slot = nullptr;
    Free(n);
  }
}

void CellGrid::del() {
  if (!root_) return;
  delNode(root_);
  Free(root_);
}
}  // namespace Ko
