// The list's data: index maps through the filter, the cursor across bindings, the sort order,
// sort keys from the headers, fitted columns and unbinding with and without callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/gui/controls/list_fixture.h"

namespace Ko::ListTests {
namespace {
std::vector<std::string> Log;
void LogFunc(void *) { Log.push_back("func"); }
void LogChanged(void *) { Log.push_back("selChanged"); }
void LogChanging(void *) { Log.push_back("selChanging"); }

std::vector<Int> Order(const _List &l) {
  std::vector<Int> out;
  for (Int v = 0; v < l.visCount; ++v) out.push_back(l.visToAbs(v));
  return out;
}

class ListData : public ListFrames {
 protected:
  void SetUp() override {
    ListFrames::SetUp();
    Log.clear();
    window.create(Rect(-1, -0.8f, 1, 0.8f));
    desktop().add(window);
    list.create();
    window.add(list);
  }
  void TearDown() override {
    list.clear();
    window.clear();
    ListFrames::TearDown();
  }
  void columns(std::initializer_list<ListColumn> cols) {
    std::vector<ListColumn> v(cols);
    list.setColumns(v.data(), Int(v.size()));
  }
  Ko::Test::Window window;
  List<Row> list;
};
}  // namespace

TEST_F(ListData, NoColumnsMeansNoHeader) {
  Memc<Row> rows;
  rows.New() = Row(1, 0, u"a");
  list.headerHeight = 0.3f;
  list.setData(rows);
  EXPECT_EQ(list.headerInUse(), 0);
  EXPECT_EQ(list.rowAt(-0.01f), 0);
  EXPECT_NEAR(list.rect_.h(), 0.05f, 1e-6f);
  // With a column the header comes back and rows start below it.
  columns({IntColumn(u"k", offsetof(Row, key))});
  EXPECT_NEAR(list.headerInUse(), 0.3f, 1e-6f);
  EXPECT_EQ(list.rowAt(-0.31f), 0);
  EXPECT_EQ(list.rowAt(-0.29f), -1);
}

TEST_F(ListData, TheFilterMapsVisibleAndAbsoluteIndexes) {
  Memc<Row> rows;
  Bool shown[10] = {};
  for (Int i = 0; i < 10; ++i) rows.New() = Row(i, 0, u"r");
  shown[2] = shown[5] = shown[7] = true;
  list.setData(rows, MemPtr<Bool>(shown, 10));
  EXPECT_EQ(list.absCount, 10);
  EXPECT_EQ(list.visCount, 3);
  EXPECT_EQ(Order(list), (std::vector<Int>{2, 5, 7}));
  EXPECT_EQ(list.absToVis(5), 1);
  EXPECT_EQ(list.absToVis(3), -1);
  EXPECT_EQ(list.visToData(1), &rows[5]);
  // Out of range asks give none.
  EXPECT_EQ(list.visToAbs(3), -1);
  EXPECT_EQ(list.absToVis(10), -1);
  EXPECT_EQ(list.visToData(-1), nullptr);
  EXPECT_EQ(list.visIndexOf(&rows[7]), 2);
  EXPECT_EQ(list.visIndexOf(&rows[3]), -1);
  // A filter shorter than the data hides the rest.
  list.setData(rows, MemPtr<Bool>(shown, 6));
  EXPECT_EQ(Order(list), (std::vector<Int>{2, 5}));
}

TEST_F(ListData, KeepHoldsTheCursorOnItsElementAcrossAResort) {
  Memc<Row> rows;
  for (Int i = 0; i < 8; ++i) rows.New() = Row(i, 7 - i, u"r");
  columns({IntColumn(u"key", offsetof(Row, key)), IntColumn(u"other", offsetof(Row, other))});
  list.flags |= LIST_MULTI_SELECT;
  list.sortBy(0, 0);
  list.setData(rows);
  list.cursor = 5;
  list.selection.add(5);
  list.selection.add(2);
  // The same data sorted by the other column: element 5 moves to row 2.
  list.sortBy(1, 0);
  EXPECT_EQ(list.cursor, 2);
  EXPECT_EQ(list.visToAbs(list.cursor), 5);
  rows.removeLast();
  rows.removeLast();
  rows.removeLast();
  list.setData(rows, MemPtr<Bool>(), true);
  EXPECT_EQ(list.cursor, -1);  // element 5 is gone
  EXPECT_EQ(list.selection.count(), 1);
  EXPECT_EQ(list.selection[0], 2);

  list.cursor = 1;
  Int element = list.visToAbs(1);
  list.setData(rows, MemPtr<Bool>(), true);
  EXPECT_EQ(list.visToAbs(list.cursor), element);
  list.setData(rows, MemPtr<Bool>(), false);
  EXPECT_EQ(list.cursor, -1);
  EXPECT_EQ(list.selection.count(), 0);
}

TEST_F(ListData, EqualKeysKeepContainerOrderInBothDirections) {
  Memc<Row> rows;
  Int keys[] = {2, 1, 2, 1, 2};
  for (Int i = 0; i < 5; ++i) rows.New() = Row(keys[i], 0, u"r");
  columns({IntColumn(u"key", offsetof(Row, key))});
  list.setData(rows);
  list.sortBy(0, 0);
  EXPECT_EQ(Order(list), (std::vector<Int>{1, 3, 0, 2, 4}));
  list.sortBy(0, 1);
  EXPECT_EQ(Order(list), (std::vector<Int>{0, 2, 4, 1, 3}));
  // Unsigned and text keys: -1 sorts last unsigned; texts in natural order.
  const char16_t *names[] = {u"b10", u"b9", u"a", u"b9", u"A"};
  for (Int i = 0; i < 5; ++i) rows[i] = Row(i == 1 ? -1 : i, 0, names[i]);
  columns({ListColumn(MEMBER_UINT, offsetof(Row, key), 4, 0.1f, u"u"), NameColumn(u"n")});
  list.setData(rows);
  list.sortBy(0, 0);
  EXPECT_EQ(Order(list), (std::vector<Int>{0, 2, 3, 4, 1}));
  // By name first, then by the unsigned key: "b10" after "b9", the two "b9" by their keys.
  list.sortBy(1, 0);
  EXPECT_EQ(Order(list), (std::vector<Int>{2, 4, 3, 1, 0}));
  // Group keys sort first, unsigned; then the keys (ascending numbers).
  Memc<Row> grouped;
  Int groups[] = {-1, 0, 1, 0};
  for (Int i = 0; i < 4; ++i) grouped.New() = Row(i, groups[i], u"g");
  list.setGroupMember(Int(offsetof(Row, other)));
  list.flags |= LIST_GROUP_SORT;
  list.setData(grouped);
  EXPECT_EQ(Order(list), (std::vector<Int>{1, 3, 2, 0}));
}

TEST_F(ListData, HeaderClicksShiftTheSortKeys) {
  Memc<Row> rows;
  for (Int i = 0; i < 3; ++i) rows.New() = Row(i, i % 2, u"r");
  columns({IntColumn(u"a", offsetof(Row, key), 0.2f), IntColumn(u"b", offsetof(Row, other), 0.2f),
           IntColumn(u"c", offsetof(Row, key), 0.2f), IntColumn(u"d", offsetof(Row, other), 0.2f)});
  list.setData(rows);
  // The header row lies along the list's top, inside the window's top-left corner.
  auto header = [&](Int i) { return Vec2(-1 + 0.2f * i + 0.1f, 0.8f - 0.02f); };
  struct Step {
    Int column;
    Int keys[3];
    Byte reverse[3];
  } steps[] = {
      {0, {0, -1, -1}, {0, 0, 0}},
      {0, {0, -1, -1}, {1, 0, 0}},  // the same header turns the order
      {1, {1, 0, -1}, {0, 1, 0}},
      {1, {1, 0, -1}, {1, 1, 0}},
      {0, {0, 1, -1}, {1, 1, 0}},   // key 1 swaps with key 0, directions kept
      {2, {2, 0, 1}, {0, 1, 1}},
      {3, {3, 2, 0}, {0, 0, 1}},    // a fourth column drops the old key 2
  };
  for (const Step &s : steps) {
    click(header(s.column));
    for (Int k = 0; k < 3; ++k) {
      EXPECT_EQ(list.sortColumn[k], s.keys[k]) << "after " << s.column << " key " << k;
      EXPECT_EQ(list.sortReverse[k], s.reverse[k]) << "after " << s.column << " key " << k;
    }
  }
  // Without sortByHeader a click changes nothing.
  list.flags &= ~LIST_SORT_BY_HEADER;
  click(header(1));
  EXPECT_EQ(list.sortColumn[0], 3);
}

TEST_F(ListData, ClickingTheImageColumnSwitchesTheLayout) {
  Memc<Row> rows;
  rows.New() = Row(0, 0, u"a");  // key and other read together as a null image pointer
  columns({IntColumn(u"a", offsetof(Row, key)), ListColumn(MEMBER_IMAGE_POINTER, 0, 8, 0.2f, u"img")});
  EXPECT_EQ(list.imageColumn, 1);
  list.setData(rows);
  click(Vec2(-1 + 0.3f, 0.78f));
  EXPECT_EQ(list.layoutMode, LIST_FLOW);
  EXPECT_EQ(list.sortColumn[0], -1);
  click(Vec2(-1 + 0.3f, 0.78f));
  EXPECT_EQ(list.layoutMode, LIST_ROWS);
}

TEST_F(ListData, AFittedColumnTakesItsWidestTextOrHeader) {
  Memc<Row> rows;
  rows.New() = Row(1, 0, u"ab");
  rows.New() = Row(2, 0, u"abcd");
  rows.New() = Row(3, 0, u"abc");
  // Cells at size 0.05, headers at the header height 0.055, every character as wide as its size.
  struct Case {
    const char16_t *header;
    Flt width;
  } cases[] = {{u"h", 4 * 0.05f + 0.02f}, {u"abcdefgh", 8 * 0.055f + 0.02f}};
  for (const Case &c : cases) {
    columns({NameColumn(c.header, -1), IntColumn(u"k", offsetof(Row, key), 0.1f)});
    list.setData(rows);
    EXPECT_NEAR(list.columnWidth(0), c.width, 1e-4f);
    EXPECT_NEAR(list.column(1).rect_.min.x, c.width, 1e-4f);
    EXPECT_NEAR(list.rect_.w(), c.width + 0.1f, 1e-4f);
  }
  // -2 is the parent's width, -3 the larger of both; other negative widths are 0.
  columns({NameColumn(u"h", -2), NameColumn(u"h", -3), NameColumn(u"h", -7)});
  list.setData(rows);
  EXPECT_NEAR(list.columnWidth(0), 2, 1e-4f);
  EXPECT_NEAR(list.columnWidth(1), 2, 1e-4f);
  EXPECT_EQ(list.columnWidth(2), 0);
}

TEST_F(ListData, ClearDataCallsByItsMode) {
  Memc<Row> rows;
  for (Int i = 0; i < 3; ++i) rows.New() = Row(i, 0, u"r");
  list.flags |= LIST_MULTI_SELECT;
  list.func(LogFunc).setSelChanged(LogChanged).setSelChanging(LogChanging);
  for (Int mode : {0, 1}) {
    Log.clear();
    list.setData(rows);
    list.cursor = 1;
    list.selection.add(1);
    list.clearData(mode);
    EXPECT_EQ(list.visCount, 0);
    EXPECT_EQ(list.cursor, -1);
    EXPECT_EQ(list.selection.count(), 0);
    EXPECT_EQ(list.visToData(0), nullptr);
    if (mode == 0) {
      EXPECT_EQ(Log, (std::vector<std::string>{"selChanging"}));  // at once; the rest is queued
      frame();
      EXPECT_EQ(Log, (std::vector<std::string>{"selChanging", "func", "selChanged"}));
    } else {
      frame();
      EXPECT_TRUE(Log.empty());
    }
  }
}

TEST_F(ListData, ContainersAndTreesBindInTheirOrder) {
  struct Node {
    Int key = 0;
    Memx<Node> kids;
  };
  Memx<Node> roots;
  Node &a = *static_cast<Node *>(&roots.New());
  a.key = 1;
  a.kids.New().key = 2;
  a.kids.New().key = 3;
  roots.New().key = 4;
  List<Node> tree;
  tree.create();
  tree.setDataTree(roots, Int(offsetof(Node, kids)));
  ASSERT_EQ(tree.absCount, 4);
  for (Int i = 0; i < 4; ++i) EXPECT_EQ(tree.absData(i)->key, i + 1);

  Map<Int, Row> map;
  for (Int k : {30, 10, 20}) *map.getOrCreate(k) = Row(k, 0, u"m");
  List<Row> byKey;
  byKey.create();
  byKey.setData(map);
  ASSERT_EQ(byKey.absCount, 3);
  EXPECT_EQ(byKey.absData(0)->key, 10);
  EXPECT_EQ(byKey.absData(2)->key, 30);

  Meml<Row> linked;
  for (Int i = 0; i < 3; ++i) linked.New() = Row(i, 0, u"l");
  List<Row> chain;
  chain.create();
  Bool shown[3] = {true, false, true};
  chain.setData(linked, MemPtr<Bool>(shown, 3));
  ASSERT_EQ(chain.visCount, 2);
  EXPECT_EQ(chain.visToData(1)->key, 2);

  Memb<Row> block;
  for (Int i = 0; i < 3; ++i) block.New() = Row(3 - i, 0, u"b");
  ListColumn c = IntColumn(u"k", offsetof(Row, key));
  list.setColumns(&c, 1);
  list.sortBy(0, 0);
  list.setData(block);
  EXPECT_EQ(Order(list), (std::vector<Int>{2, 1, 0}));
  EXPECT_EQ(list.visToData(0), &block[2]);
}

TEST_F(ListData, FlowCellsWrapAtTheWidthAndMapPointsToCells) {
  Memc<Row> rows;
  for (Int i = 0; i < 5; ++i) rows.New() = Row(0, 0, u"c");  // key and other: a null image
  // The image column is 1 wide: three cells of 0.3 fit a line.
  columns({ListColumn(MEMBER_IMAGE_POINTER, 0, 8, 1, u"img")});
  list.imageSize(Vec2(0.3f, 0.2f), 1.0f / 640, Rect(0, 0, 0, 0));
  list.setLayoutFlag(LIST_FLOW);
  list.setData(rows);
  Flt h = list.headerInUse();
  ASSERT_NE(list.cellRect(4), nullptr);
  EXPECT_NEAR(list.cellRect(2)->max.x, 0.9f, 1e-5f);
  EXPECT_NEAR(list.cellRect(3)->min.x, 0, 1e-5f);
  EXPECT_NEAR(list.cellRect(3)->max.y, -0.2f, 1e-5f);
  EXPECT_NEAR(list.rect_.h(), 0.4f + h, 1e-5f);
  struct Case {
    Vec2 at;
    Int index;
  } cases[] = {
      {Vec2(0.1f, -h - 0.1f), 0}, {Vec2(0.75f, -h - 0.1f), 2}, {Vec2(0.45f, -h - 0.3f), 4},
      {Vec2(0.75f, -h - 0.3f), -1},  // past the last cell of the second line
      {Vec2(0.1f, -h + 0.01f), -1},  // in the header
  };
  for (const Case &c : cases) EXPECT_EQ(list.indexAtLocal(c.at), c.index) << c.at.x << " " << c.at.y;
  EXPECT_EQ(list.rowAt(-h - 0.3f), 3);
  EXPECT_NEAR(list.rowTop(4), -h - 0.2f, 1e-5f);
  // A zoom of 0.5 puts six cells on a line: all five on one.
  list.zoomMin = 0.5f;
  list.setZoom(0.5f);
  EXPECT_NEAR(list.cellRect(4)->max.y, 0, 1e-5f);
}

TEST_F(ListData, ObjectsInCellsSitInTheirRowAndColumn) {
  Memc<Row> rows;
  for (Int i = 0; i < 4; ++i) rows.New() = Row(i, 0, u"r");
  columns({IntColumn(u"a", offsetof(Row, key), 0.2f), IntColumn(u"b", offsetof(Row, other), 0.3f)});
  list.sortBy(0, 1);  // rows shown 3, 2, 1, 0
  list.setData(rows);
  Ko::Test::Button inCell, outside;
  inCell.create(Rect(0, -0.04f, 0.1f, 0));
  outside.create(Rect(0, -0.04f, 0.4f, 0));
  list.addChild(inCell, 2, 1);
  list.addChild(outside, 0, 2);
  // Element 2 is the second row; column 1 starts at 0.2; a child past the columns widens the list.
  EXPECT_NEAR(list.rect_.w(), 0.5f, 1e-5f);
  list.layout();
  EXPECT_NEAR(list.rect_.w(), 0.9f, 1e-5f);
  Vec2 at(-1 + 0.2f + 0.05f, 0.8f - 0.055f - 0.05f - 0.02f);
  EXPECT_NEAR(inCell.screenPos().x, -1 + 0.2f, 1e-5f);
  EXPECT_NEAR(inCell.screenPos().y, 0.8f - 0.055f - 0.05f, 1e-5f);
  GuiObj *wheel = nullptr;
  EXPECT_EQ(desktop().test(GuiContext(), at, wheel), &inCell);
  EXPECT_EQ(inCell.parent_, &list);
  frame();
  EXPECT_GT(inCell.updates, 0);
  // Filtered out, it neither takes the pointer nor counts for the width.
  Bool shown[4] = {true, true, false, true};
  list.setData(rows, MemPtr<Bool>(shown, 4));
  EXPECT_EQ(desktop().test(GuiContext(), at, wheel), &list);
  EXPECT_TRUE(list.removeChild(outside));
  EXPECT_NEAR(list.rect_.w(), 0.5f, 1e-5f);
  EXPECT_FALSE(list.removeChild(outside));
  list.clearData(1);
  EXPECT_EQ(list.childCount(), 0);
  EXPECT_EQ(inCell.parent_, nullptr);
}

TEST_F(ListData, VisibleOnScreenNeedsShownAncestorsAndTheSelectedTab) {
  Ko::Test::Tabs tabs;
  tabs.kind = GO_TABS;
  tabs.visible = 1;
  window.add(tabs);
  Ko::Test::Button b;
  b.create(Rect(0, -0.1f, 0.1f, 0));
  tabs.tabs[1].add(b);
  tabs.tabs[1].visible = 0;  // a tab's own visible byte does not count
  EXPECT_FALSE(b.visibleOnScreen());
  tabs.selected = 1;
  EXPECT_TRUE(b.visibleOnScreen());
  window.visible = 0;
  EXPECT_FALSE(b.visibleOnScreen());
  window.visible = 1;
  b.visible = 0;
  EXPECT_FALSE(b.visibleOnScreen());
  EXPECT_TRUE(list.visibleOnScreen());
  b.clear();
  tabs.clear();
}

TEST_F(ListData, ACopyShowsTheSameRowsThroughItsOwnMaps) {
  Memc<Row> rows;
  for (Int i = 0; i < 4; ++i) rows.New() = Row(i, 0, u"r");
  columns({IntColumn(u"a", offsetof(Row, key))});
  list.sortBy(0, 1);
  list.setData(rows);
  list.cursor = 1;
  List<Row> other;
  other.copy(list);
  EXPECT_EQ(other.kind, GO_LIST);
  EXPECT_EQ(Order(other), (std::vector<Int>{3, 2, 1, 0}));
  EXPECT_EQ(other.visToData(0), &rows[3]);
  EXPECT_EQ(other.cursor, 1);
  EXPECT_EQ(other.columnCount(), 1);
  EXPECT_EQ(other.column(0).parent_, &other);
  // The maps are its own: re-sorting the original leaves the copy.
  list.sortBy(0, 0);
  EXPECT_EQ(Order(other), (std::vector<Int>{3, 2, 1, 0}));
  // A copy of an object never created clears.
  _List none;
  other.copy(none);
  EXPECT_EQ(other.kind, GO_NONE);
  EXPECT_EQ(other.visCount, 0);
}
}  // namespace Ko::ListTests
