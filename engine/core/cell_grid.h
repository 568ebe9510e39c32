#pragma once
// A sparse, unbounded 2D grid of cells at integer coordinates. The cells are the leaves of a tree
// whose inner nodes split their rectangle into 3 x 3 parts; asking for a cell outside the tree
// makes the tree three times wider and taller until it holds it. An optional flat table reaches
// the cells of one rectangle directly.
#include "engine/core/memc.h"
#include "engine/math/rect.h"

namespace Ko {
// A tree node; a leaf when both its ranges are a single value.
struct _Cell {
  void *data;  // the user's data of a leaf, null when none
  Int xMin, xSplit1, xSplit2, xMax;  // the column thirds end at xSplit1, xSplit2 and xMax
  Int yMin, ySplit1, ySplit2, yMax;
  _Cell *parent;       // null for the root
  _Cell *children[9];  // column third + 3 * row third; null until made

  Bool leaf() const { return xMin == xMax && yMin == yMax; }
  VecI2 xy() const { return VecI2(xMin, yMin); }
  Bool covers(Int x, Int y) const { return x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
};

class CellGrid {
 public:
  using CreateFunc = void (*)(_Cell &cell, const VecI2 &xy, void *user);  // every new leaf
  using DataDel = void (*)(_Cell &cell);                                  // every leaf with data
  using CellFunc = void (*)(_Cell &cell, void *user);

  void *user = nullptr;  // passed to the create function
  CreateFunc create = nullptr;
  DataDel dataDel = nullptr;

  CellGrid() = default;
  CellGrid(const CellGrid &) = delete;
  CellGrid &operator=(const CellGrid &) = delete;
  ~CellGrid() { del(); }

  // The cell at (x, y), made with the nodes above it when missing.
  _Cell &get(Int x, Int y);
  _Cell &get(const VecI2 &xy) { return get(xy.x, xy.y); }
  // The cell at (x, y) or null; nothing is made.
  _Cell *find(Int x, Int y) const;
  _Cell *find(const VecI2 &xy) const { return find(xy.x, xy.y); }

  // Makes every missing cell of the rectangle, then calls func for each of its cells.
  void createRect(const RectI &rect, CellFunc func, void *func_user);
  // func for each existing cell inside the rectangle, and for each existing cell.
  void walkRect(const RectI &rect, CellFunc func, void *func_user) const;
  void walkAll(CellFunc func, void *func_user) const;

  // The rectangle reached through the flat table; null or an inverted rectangle empties it.
  void setTable(const RectI *rect);
  void setTable(const RectI &rect) { setTable(&rect); }
  const RectI &tableRect() const { return table_rect_; }

  // The smallest rectangle holding every cell; (0, 0, 0, 0) and false when there is none.
  Bool bounds(RectI &rect) const;

  // Deletes every cell, handing cells with data to dataDel first; a cell with data and no
  // dataDel ends the program.
  void del();

  const _Cell *root() const { return root_; }

 private:
  _Cell *root_ = nullptr;
  Int table_width_ = 0;
  RectI table_rect_{0, 0, -1, -1};
  Mema<_Cell *> table_;

  // A node over the ranges, stored as child slot of parent when there is one.
  _Cell *newNode(_Cell *parent, Int slot, Long x_min, Long x_max, Long y_min, Long y_max);
  _Cell *descend(Int x, Int y);
  void grow();
  Long tableIndex(Int x, Int y) const {
    return (Long(y) - table_rect_.min.y) * table_width_ + (Long(x) - table_rect_.min.x);
  }
  void delNode(_Cell *node);
  void createIn(_Cell *node, const RectI &rect, CellFunc func, void *func_user);
};
}  // namespace Ko
