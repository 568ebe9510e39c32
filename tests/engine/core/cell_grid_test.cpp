#include "engine/core/cell_grid.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <utility>
#include <vector>

#include "engine/math/random.h"

namespace Ko {
namespace {
using Key = std::pair<Int, Int>;

// Range of a node as (x min, x max, y min, y max).
void ExpectRange(const _Cell *c, Int x0, Int x1, Int y0, Int y1) {
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->xMin, x0);
  EXPECT_EQ(c->xMax, x1);
  EXPECT_EQ(c->yMin, y0);
  EXPECT_EQ(c->yMax, y1);
}

std::vector<Key> AllCells(const CellGrid &g) {
  std::vector<Key> cells;
  g.walkAll([](_Cell &c, void *u) { static_cast<std::vector<Key> *>(u)->push_back({c.xMin, c.yMin}); }, &cells);
  return cells;
}

// Every node covers exactly the third its parent gives it.
void CheckTree(const _Cell *n) {
  for (Int i = 0; i < 9; ++i) {
    const _Cell *c = n->children[i];
    if (!c) continue;
    EXPECT_EQ(c->parent, n);
    Int col = i % 3, row = i / 3;
    Long x0 = col == 0 ? Long(n->xMin) : (col == 1 ? Long(n->xSplit1) + 1 : Long(n->xSplit2) + 1);
    Long x1 = col == 0 ? n->xSplit1 : (col == 1 ? n->xSplit2 : n->xMax);
    Long y0 = row == 0 ? Long(n->yMin) : (row == 1 ? Long(n->ySplit1) + 1 : Long(n->ySplit2) + 1);
    Long y1 = row == 0 ? n->ySplit1 : (row == 1 ? n->ySplit2 : n->yMax);
    EXPECT_EQ(c->xMin, x0);
    EXPECT_EQ(c->xMax, x1);
    EXPECT_EQ(c->yMin, y0);
    EXPECT_EQ(c->yMax, y1);
    CheckTree(c);
  }
}

TEST(CellGrid, FirstCellsAndGrowth) {
  CellGrid g;
  _Cell &a = g.get(5, 7);
  EXPECT_EQ(g.root(), &a);  // a single leaf root
  EXPECT_TRUE(a.leaf());
  EXPECT_EQ(a.xy(), VecI2(5, 7));
  EXPECT_EQ(a.parent, nullptr);

  _Cell &b = g.get(6, 7);
  const _Cell *root = g.root();
  ExpectRange(root, 5, 7, 5, 7);
  EXPECT_EQ(root->xSplit1, 5);
  EXPECT_EQ(root->xSplit2, 6);
  EXPECT_EQ(root->children[6], &a);  // column third 0, row third 2
  EXPECT_EQ(root->children[7], &b);
  EXPECT_EQ(a.parent, root);
  for (Int i : {0, 1, 2, 3, 4, 5, 8}) EXPECT_EQ(root->children[i], nullptr);
  EXPECT_EQ(&g.get(5, 7), &a);
  EXPECT_EQ(&g.get(VecI2(6, 7)), &b);

  // Growth toward a cell at the other side of zero.
  CellGrid h;
  h.get(-3, 0);
  ExpectRange(h.root(), -3, -3, 0, 0);
  h.get(1, 0);
  ExpectRange(h.root(), -4, 4, -4, 4);
  CheckTree(h.root());
}

TEST(CellGrid, FindNeverCreates) {
  CellGrid g;
  Int created = 0;
  g.user = &created;
  g.create = [](_Cell &, const VecI2 &, void *user) { ++*static_cast<Int *>(user); };
  EXPECT_EQ(g.find(0, 0), nullptr);
  EXPECT_EQ(g.root(), nullptr);
  _Cell &c = g.get(10, -4);
  g.get(12, -2);
  EXPECT_EQ(created, 2);
  EXPECT_EQ(g.find(10, -4), &c);
  EXPECT_EQ(g.find(VecI2(11, -4)), nullptr);   // inside the tree, not made
  EXPECT_EQ(g.find(1000, 1000), nullptr);      // outside the tree
  EXPECT_EQ(created, 2);
  EXPECT_EQ(AllCells(g).size(), 2u);
}

TEST(CellGrid, CreateCallbackGetsTheLeaf) {
  CellGrid g;
  std::vector<Key> seen;
  g.user = &seen;
  g.create = [](_Cell &c, const VecI2 &xy, void *user) {
    EXPECT_TRUE(c.leaf());
    EXPECT_EQ(c.xy(), xy);
    static_cast<std::vector<Key> *>(user)->push_back({xy.x, xy.y});
  };
  g.get(3, 3);
  g.get(-8, 20);
  g.get(3, 3);
  EXPECT_EQ(seen, (std::vector<Key>{{3, 3}, {-8, 20}}));
}

TEST(CellGrid, FarCells) {
  CellGrid g;
  _Cell &far = g.get(2000000000, 5);  // beyond (3^20 - 1) / 2: the whole Int plane
  EXPECT_EQ(far.xy(), VecI2(2000000000, 5));
  ExpectRange(g.root(), INT_MIN, INT_MAX, INT_MIN, INT_MAX);
  EXPECT_EQ(&g.get(2000000000, 5), &far);
  _Cell &corner = g.get(INT_MIN, INT_MAX);
  EXPECT_EQ(corner.xy(), VecI2(INT_MIN, INT_MAX));
  _Cell &near = g.get(0, 0);
  EXPECT_EQ(g.find(INT_MIN, INT_MAX), &corner);
  EXPECT_EQ(g.find(0, 0), &near);
  EXPECT_EQ(g.find(2000000000, 5), &far);
  CheckTree(g.root());

  // A tree that grows past the Int range keeps its old root as the middle part.
  CellGrid h;
  h.get(1743392200, 0);
  const _Cell *old = h.root();
  ExpectRange(old, 1743392200, 1743392200, 0, 0);
  _Cell &edge = h.get(INT_MAX, INT_MIN);
  EXPECT_EQ(edge.xy(), VecI2(INT_MAX, INT_MIN));
  EXPECT_EQ(h.find(1743392200, 0), &h.get(1743392200, 0));
  CheckTree(h.root());
  RectI b;
  EXPECT_TRUE(h.bounds(b));
  EXPECT_EQ(b, RectI(1743392200, INT_MIN, INT_MAX, 0));
}

TEST(CellGrid, Bounds) {
  CellGrid g;
  RectI r(9, 9, 9, 9);
  EXPECT_FALSE(g.bounds(r));
  EXPECT_EQ(r, RectI(0, 0, 0, 0));
  g.get(2, 3);
  EXPECT_TRUE(g.bounds(r));
  EXPECT_EQ(r, RectI(2, 3, 2, 3));
  g.get(-1, 8);
  g.get(4, 0);
  EXPECT_TRUE(g.bounds(r));
  EXPECT_EQ(r, RectI(-1, 0, 4, 8));
  g.get(-900, 77);
  EXPECT_TRUE(g.bounds(r));
  EXPECT_EQ(r, RectI(-900, 0, 4, 77));
  // A root made for a far cell holds a node without cells; it does not count.
  CellGrid far;
  far.get(-2000000000, -2000000000);
  EXPECT_TRUE(far.bounds(r));
  EXPECT_EQ(r, RectI(-2000000000, -2000000000, -2000000000, -2000000000));
}

TEST(CellGrid, RectanglesAndWalks) {
  CellGrid g;
  Int created = 0;
  g.user = &created;
  g.create = [](_Cell &, const VecI2 &, void *user) { ++*static_cast<Int *>(user); };
  g.get(0, 0);
  std::vector<Key> visited;
  auto collect = [](_Cell &c, void *u) { static_cast<std::vector<Key> *>(u)->push_back({c.xMin, c.yMin}); };
  // The tree is made to span the rectangle, and every cell of it exists afterwards.
  g.createRect(RectI(-5, 2, 3, 6), collect, &visited);
  EXPECT_EQ(visited.size(), 45u);
  EXPECT_EQ(created, 46);
  std::map<Key, Int> once;
  for (const Key &k : visited) {
    EXPECT_TRUE(k.first >= -5 && k.first <= 3 && k.second >= 2 && k.second <= 6);
    ++once[k];
  }
  EXPECT_EQ(once.size(), 45u);
  // Lowest column thirds first, within them the lowest row thirds.
  EXPECT_EQ(visited.front(), Key(-5, 2));
  EXPECT_EQ(visited.back(), Key(3, 6));
  CheckTree(g.root());

  // A second pass makes nothing new.
  visited.clear();
  g.createRect(RectI(-5, 2, 3, 6), collect, &visited);
  EXPECT_EQ(visited.size(), 45u);
  EXPECT_EQ(created, 46);
  // An inverted rectangle does nothing.
  g.createRect(RectI(3, 0, 2, 0), collect, &visited);
  EXPECT_EQ(visited.size(), 45u);

  visited.clear();
  g.walkRect(RectI(-1, -1, 1, 3), collect, &visited);
  std::map<Key, Int> walked;
  for (const Key &k : visited) ++walked[k];
  EXPECT_EQ(walked, (std::map<Key, Int>{{{-1, 2}, 1}, {{-1, 3}, 1}, {{0, 0}, 1}, {{0, 2}, 1}, {{0, 3}, 1},
                                         {{1, 2}, 1}, {{1, 3}, 1}}));
  EXPECT_EQ(AllCells(g).size(), 46u);
  // createRect on an empty grid, and far from the root.
  CellGrid h;
  visited.clear();
  h.createRect(RectI(100, 100, 101, 100), collect, &visited);
  EXPECT_EQ(visited, (std::vector<Key>{{100, 100}, {101, 100}}));
  h.createRect(RectI(-50, -50, -50, -49), collect, &visited);
  EXPECT_EQ(visited.size(), 4u);
  CheckTree(h.root());
}

TEST(CellGrid, Table) {
  CellGrid g;
  g.get(1, 1);
  g.get(5, 5);
  g.setTable(RectI(0, 0, 3, 2));
  EXPECT_EQ(g.tableRect(), RectI(0, 0, 3, 2));
  EXPECT_EQ(g.find(1, 1), &g.get(1, 1));  // filled from the cells that existed
  EXPECT_EQ(g.find(2, 2), nullptr);       // in the table, not made
  _Cell &c = g.get(2, 2);                 // made, and entered in the table
  EXPECT_EQ(g.find(2, 2), &c);
  EXPECT_EQ(g.find(5, 5), &g.get(5, 5));  // outside the table: through the tree
  g.setTable(RectI(0, 0, 3, 2));          // unchanged: nothing to do
  EXPECT_EQ(g.find(2, 2), &c);
  // Moving the table refills it from the tree.
  g.setTable(RectI(2, 2, 6, 6));
  EXPECT_EQ(g.find(2, 2), &c);
  EXPECT_EQ(g.find(5, 5), &g.get(5, 5));
  EXPECT_EQ(g.find(1, 1), &g.get(1, 1));
  // Invalid rectangles empty it.
  g.setTable(RectI(4, 0, 3, 9));
  EXPECT_EQ(g.tableRect(), RectI(0, 0, -1, -1));
  g.setTable(nullptr);
  EXPECT_EQ(g.tableRect(), RectI(0, 0, -1, -1));
  EXPECT_EQ(g.find(2, 2), &c);
  // Deleting clears the entries.
  g.setTable(RectI(0, 0, 3, 3));
  g.del();
  EXPECT_EQ(g.root(), nullptr);
  EXPECT_EQ(g.find(1, 1), nullptr);
  EXPECT_EQ(g.find(2, 2), nullptr);
  _Cell &again = g.get(1, 1);
  EXPECT_EQ(g.find(1, 1), &again);
}

TEST(CellGrid, DeleteHandsDataToTheDestructor) {
  Int before = MemBlocks();
  {
    CellGrid g;
    static Int deleted;
    deleted = 0;
    g.dataDel = [](_Cell &c) {
      EXPECT_NE(c.data, nullptr);
      ++deleted;
    };
    static Int marker;
    g.get(0, 0).data = &marker;
    g.get(40, -3).data = &marker;
    g.get(7, 7);
    g.del();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(g.root(), nullptr);
    RectI r;
    EXPECT_FALSE(g.bounds(r));
    g.get(9, 9);  // usable again; the destructor frees it
  }
  EXPECT_EQ(MemBlocks(), before);
}

TEST(CellGridDeath, DataWithoutDestructorEndsTheProgram) {
  EXPECT_EXIT(
      {
        CellGrid g;
        static Int marker;
        g.get(3, 4).data = &marker;
        g.del();
      },
      ::testing::ExitedWithCode(255), "'_Cell\\.del' Cell has data but no data destructor");
}

// Random cells near and far, against a plain map.
TEST(CellGrid, AgreesWithAMap) {
  Int before = MemBlocks();
  {
    std::map<Key, _Cell *> cells;
    {
      CellGrid g;
      g.setTable(RectI(-8, -8, 8, 8));
      RandomGenerator r;
      for (Int i = 0; i < 3000; ++i) {
        Int range = i % 50 == 0 ? 2000000000 : (i % 5 == 0 ? 3000 : 30);
        Int x = r(-range, range), y = r(-range, range);
        _Cell &c = g.get(x, y);
        ASSERT_EQ(c.xy(), VecI2(x, y));
        auto it = cells.emplace(Key(x, y), &c).first;
        ASSERT_EQ(it->second, &c);
      }
      for (const auto &[k, c] : cells) ASSERT_EQ(g.find(k.first, k.second), c);
      EXPECT_EQ(AllCells(g).size(), cells.size());
      RectI b;
      ASSERT_TRUE(g.bounds(b));
      Int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
      for (const auto &[k, c] : cells) {
        x0 = Min(x0, k.first);
        x1 = Max(x1, k.first);
        y0 = Min(y0, k.second);
        y1 = Max(y1, k.second);
      }
      EXPECT_EQ(b, RectI(x0, y0, x1, y1));
      CheckTree(g.root());
    }
  }
  EXPECT_EQ(MemBlocks(), before);
}
}  // namespace
}  // namespace Ko
