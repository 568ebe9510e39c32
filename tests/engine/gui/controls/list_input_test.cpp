// The list fed whole frames of keys, typed text, the wheel and the mouse as the message
// procedure feeds the devices; and its highlights drawn on the null device.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/touch.h"
#include "engine/graphics/display.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/window.h"
#include "engine/graphics/vertex_formats.h"
#include "tests/engine/graphics/draw_fixtures.h"
#include "tests/engine/gui/controls/list_fixture.h"

namespace Ko::ListTests {
namespace {
Int SelCalls = 0, CursorCalls = 0;

class ListInput : public ListFrames {
 protected:
  void SetUp() override {
    ListFrames::SetUp();
    SelCalls = CursorCalls = 0;
  }
  void TearDown() override {
    list.clear();
    window.clear();
    ListFrames::TearDown();
  }
  // The list at the top-left corner of a window `rows` rows high, holding n named rows.
  void build(Flt rowsShown, const std::vector<const char16_t *> &names, Flt width = 1) {
    window.create(Rect(-1, 0.8f - rowsShown * 0.05f, -1 + width, 0.8f));
    desktop().add(window);
    list.create();
    window.add(list);
    data.clear();
    for (size_t i = 0; i < names.size(); ++i) data.New() = Row(Int(i), 0, names[i]);
    list.setData(data);
    list.func([](void *) { ++CursorCalls; }).setSelChanged([](void *) { ++SelCalls; });
    list.activate();
  }
  void build(Flt rowsShown, Int n) { build(rowsShown, std::vector<const char16_t *>(size_t(n), u"r")); }
  // The middle of visible row v.
  static Vec2 rowAt(Int v) { return Vec2(-0.9f, 0.8f - (v + 0.5f) * 0.05f); }
  void ctrl(Bool down) { key(HID_LCTRL, down); }

  Ko::Test::Window window;
  List<Row> list;
  Memc<Row> data;
};
}  // namespace

TEST_F(ListInput, PageKeysMoveByTheWholeRowsInView) {
  struct Case {
    Flt rows;
    Int moved;
  } cases[] = {{10.3f, 9}, {1.2f, 1}, {3.6f, 3}};
  for (const Case &c : cases) {
    build(c.rows, 30);
    list.cursor = 0;
    tap(HID_PAGE_DOWN);
    EXPECT_EQ(list.cursor, c.moved) << c.rows;
    tap(HID_PAGE_UP);
    EXPECT_EQ(list.cursor, 0) << c.rows;
    list.clear();
  }
  EXPECT_GT(CursorCalls, 0);
}

TEST_F(ListInput, ArrowsStopAtTheEndsUnlessTheyWrap) {
  build(5, 4);
  struct Case {
    UInt flags;
    Int from, hid, to;
  } cases[] = {
      {0, 3, HID_DOWN, 3}, {LIST_WRAP_KEYS, 3, HID_DOWN, 0}, {LIST_WRAP_KEYS, -1, HID_UP, 3},
      {0, -1, HID_UP, 0},  {0, 0, HID_UP, 0},                {LIST_WRAP_KEYS, 0, HID_UP, 3},
      {0, 1, HID_END, 3},  {0, 2, HID_HOME, 0},
  };
  for (const Case &c : cases) {
    list.flags = (list.flags & ~LIST_WRAP_KEYS) | c.flags;
    list.cursor = c.from;
    tap(c.hid);
    EXPECT_EQ(list.cursor, c.to) << "from " << c.from << " key " << c.hid << " flags " << c.flags;
    EXPECT_EQ(list.keyboardDriven, 1);
  }
}

TEST_F(ListInput, TypedLettersFindTheFirstRowStartingWithThem) {
  build(5, {u"b", u"Aa", u"abc", u"ABD", u"ab"});
  ListColumn c = NameColumn(u"name");
  list.setColumns(&c, 1);
  type(u"a");
  frame();
  EXPECT_EQ(list.cursor, 1);
  type(u"B");
  frame();
  EXPECT_EQ(list.cursor, 2);  // "ab", case-insensitive, the first in display order
  EXPECT_EQ(list.typedCount, 2);
  // After 0.9 s the text is forgotten and a search starts again.
  frames(91);
  EXPECT_EQ(list.typedCount, 0);
  type(u"b");
  frame();
  EXPECT_EQ(list.cursor, 0);
  // An arrow key forgets it at once.
  tap(HID_DOWN);
  EXPECT_EQ(list.typedCount, 0);
  // Without typeToFind the letters do nothing.
  list.flags &= ~LIST_TYPE_TO_FIND;
  list.cursor = 4;
  type(u"a");
  frame();
  EXPECT_EQ(list.cursor, 4);
}

TEST_F(ListInput, CtrlWheelZoomsByItsStepWithinTheLimits) {
  build(5, 8);
  list.flags |= LIST_ZOOMABLE;
  pointAt(rowAt(1));
  frame();
  ctrl(true);
  struct Step {
    Flt wheel, zoom;
  } steps[] = {{1, 1.2f}, {1, 1.44f}, {1, 1.44f}, {-1, 1.2f}, {-1, 1}, {-1, 1 / 1.2f}};
  for (const Step &s : steps) {
    InputServices.mouseWheel(0, s.wheel);
    frame();
    EXPECT_NEAR(list.zoom, s.zoom, 1e-5f);
    EXPECT_NEAR(list.rowHeight, 0.05f * s.zoom, 1e-6f);
  }
  EXPECT_NEAR(list.rect_.h(), 8 * 0.05f / 1.2f, 1e-5f);
  // Without Ctrl, or without zoomable, the wheel leaves the zoom alone.
  ctrl(false);
  InputServices.mouseWheel(0, 1);
  frame();
  list.flags &= ~LIST_ZOOMABLE;
  ctrl(true);
  InputServices.mouseWheel(0, 1);
  frame();
  ctrl(false);
  EXPECT_NEAR(list.zoom, 1 / 1.2f, 1e-5f);
}

TEST_F(ListInput, APressKeepsAMultipleSelectionAndATapLeavesOne) {
  build(5, 4);
  list.flags |= LIST_MULTI_SELECT;
  list.selection.add(1);
  list.selection.add(3);
  pointAt(rowAt(1));
  frame();
  button(true);
  frame();
  EXPECT_EQ(list.selection.count(), 2);
  EXPECT_EQ(list.pendingIndex, 1);
  button(false);
  frame();
  ASSERT_EQ(list.selection.count(), 1);
  EXPECT_EQ(list.selection[0], 1);
  EXPECT_EQ(list.pendingIndex, -1);
  EXPECT_EQ(SelCalls, 1);

  // Ctrl toggles, Shift extends from the cursor, Alt deselects.
  struct Case {
    Int hid, row;
    std::vector<Int> selection;
  } cases[] = {
      {HID_LCTRL, 3, {1, 3}},
      {HID_LCTRL, 1, {3}},
      {HID_LSHIFT, 0, {3, 1, 0}},  // from the cursor on row 1 down to row 0
      {0xE2, 3, {1, 0}},           // left Alt
  };
  for (const Case &c : cases) {
    key(c.hid, true);
    click(rowAt(c.row));
    key(c.hid, false);
    frame();
    std::vector<Int> got(list.selection.data(), list.selection.data() + list.selection.count());
    EXPECT_EQ(got, c.selection) << "key " << c.hid << " row " << c.row;
  }
}

TEST_F(ListInput, CtrlAOnAFullSelectionChangesNothing) {
  build(5, 4);
  list.flags |= LIST_MULTI_SELECT;
  list.selection.add(2);
  ctrl(true);
  tap(HID_A);
  frame();
  EXPECT_EQ(list.selection.count(), 4);
  EXPECT_EQ(SelCalls, 1);
  list.selection.remove(0, true);
  list.selection.add(0);  // every element, out of order
  tap(HID_A);
  frame();
  ctrl(false);
  EXPECT_EQ(SelCalls, 1);
  std::vector<Int> got(list.selection.data(), list.selection.data() + list.selection.count());
  EXPECT_EQ(got, (std::vector<Int>{0, 1, 2, 3}));
  // A single-select list keeps no selection.
  list.flags &= ~LIST_MULTI_SELECT;
  list.selection.clear();
  ctrl(true);
  tap(HID_A);
  ctrl(false);
  EXPECT_EQ(list.selection.count(), 0);
}

TEST_F(ListInput, ATouchPicksItsRowAndATapOnASelectedOneKeepsOnlyIt) {
  build(5, 4);
  list.flags |= LIST_MULTI_SELECT;
  // The window's pointer events, in client pixels.
  auto touch = [&](InputLink::TOUCH kind, Int row) {
    Vec2 p = rowAt(row);
    VecI2 pixel(Int(p.x * 300 + 400), Int(300 - p.y * 300));
    if (kind == InputLink::TOUCH_DOWN) TouchPointerDown(7, pixel);
    else TouchPointerUp(7, pixel);
  };
  touch(InputLink::TOUCH_DOWN, 2);
  frame();
  EXPECT_EQ(list.cursor, 2);
  ASSERT_EQ(list.selection.count(), 1);
  EXPECT_EQ(list.selection[0], 2);
  touch(InputLink::TOUCH_UP, 2);
  frame();
  frame();
  EXPECT_EQ(CursorCalls, 1);
  EXPECT_EQ(SelCalls, 1);
  // A press on one of two selected rows waits for the tap to leave it alone.
  list.selection.add(0);
  touch(InputLink::TOUCH_DOWN, 0);
  frame();
  EXPECT_EQ(list.selection.count(), 2);
  touch(InputLink::TOUCH_UP, 0);
  frame();
  frame();
  ASSERT_EQ(list.selection.count(), 1);
  EXPECT_EQ(list.selection[0], 0);
}

TEST_F(ListInput, InARegionKeysScrollTheCursorIntoViewAndZoomKeepsTheRowUnderThePointer) {
  Region region;
  region.create(Rect(-1, 0.8f - 0.25f, 0, 0.8f));
  desktop().add(region);
  list.create();
  region.add(list);
  for (Int i = 0; i < 20; ++i) data.New() = Row(i, 0, u"r");
  list.setData(data);
  list.activate();
  SlideBar &bar = region.area.vertical;
  ASSERT_TRUE(ScrollArea::InUse(bar));
  EXPECT_NEAR(bar.total, 1, 1e-5f);
  tap(HID_END);
  EXPECT_EQ(list.cursor, 19);
  EXPECT_NEAR(bar.wantedOffset(), 1 - 0.25f, 1e-5f);
  frames(100);
  EXPECT_NEAR(bar.offset, 0.75f, 1e-4f);
  tap(HID_HOME);
  frames(100);
  EXPECT_NEAR(bar.offset, 0, 1e-4f);
  // Ctrl with Down held scrolls without moving the cursor.
  ctrl(true);
  key(HID_DOWN, true);
  frames(10);
  key(HID_DOWN, false);
  ctrl(false);
  frame();
  EXPECT_GT(bar.offset, 0.05f);
  EXPECT_EQ(list.cursor, 0);
  // Zooming in keeps the same row under the pointer.
  list.flags |= LIST_ZOOMABLE;
  bar.setOffset(0.2f);
  pointAt(Vec2(-0.6f, 0.8f - 0.12f));
  frame();
  Int under = list.indexAtScreen(Mouse.position);
  Flt within = -(Mouse.position.y - list.screenPos().y) / list.rowHeight;
  ctrl(true);
  InputServices.mouseWheel(0, 1);
  frame();
  ctrl(false);
  EXPECT_NEAR(list.zoom, 1.2f, 1e-5f);
  EXPECT_EQ(list.indexAtScreen(Mouse.position), under);
  EXPECT_NEAR(-(Mouse.position.y - list.screenPos().y) / list.rowHeight, within, 1e-3f);
  list.clear();
  region.clear();
}

TEST_F(ListInput, TitleRowsTakeTheCursorButNoSelection) {
  struct Titled {
    Int key = 0;
    String title;
  };
  window.create(Rect(-1, 0, 0, 0.8f));
  desktop().add(window);
  Memc<Titled> rows;
  rows.New().title = u"group";
  rows.New();
  list.create();
  window.add(list);
  list.flags |= LIST_MULTI_SELECT;
  list.titleMember = Int(offsetof(Titled, title));
  list.setData(rows);
  list.activate();
  click(rowAt(0));
  EXPECT_EQ(list.cursor, 0);
  EXPECT_EQ(list.selection.count(), 0);
  click(rowAt(1));
  EXPECT_EQ(list.selection.count(), 1);
}

TEST_F(ListInput, DraggedHeaderEdgesResizeDownToAMinimum) {
  build(5, 4);
  list.flags |= LIST_RESIZABLE_COLUMNS;
  ListColumn cols[2] = {IntColumn(u"a", offsetof(Row, key), 0.3f), IntColumn(u"b", offsetof(Row, other), 0.3f)};
  list.setColumns(cols, 2);
  Vec2 edge(-1 + 0.3f - 0.005f, 0.8f - 0.02f);
  pointAt(edge);
  frame();
  EXPECT_EQ(list.column(0).resizeEdge, 1);
  button(true);
  frame();
  pointAt(edge + Vec2(0.1f, 0));
  frame();
  EXPECT_NEAR(list.columnWidth(0), 0.4f, 0.005f);
  EXPECT_NEAR(list.column(1).rect_.min.x, list.columnWidth(0), 1e-5f);
  pointAt(edge + Vec2(-0.6f, 0));
  frame();
  EXPECT_NEAR(list.columnWidth(0), 0.03f, 1e-6f);
  button(false);
  frame();
  EXPECT_EQ(list.sortColumn[0], -1);  // the drag pushed no header
  // The left edge of the second header resizes the first column.
  pointAt(Vec2(-1 + 0.03f + 0.005f, 0.78f));
  frame();
  EXPECT_EQ(list.column(1).resizeEdge, -1);
  // Without resizableColumns no edge takes the pointer.
  list.flags &= ~LIST_RESIZABLE_COLUMNS;
  pointAt(edge);
  frame();
  EXPECT_EQ(list.column(0).resizeEdge, 0);
}

namespace {
Bool LoadBandSkin(GuiSkin &, const String &, void *) { return true; }

class ListDraws : public Test::NullDrawing {
 protected:
  void SetUp() override {
    NullDrawing::SetUp();
    GuiSkins.setLoadUser(LoadBandSkin, nullptr);
    GUI.defaultSkin = u"bands";
    ctx.visible = ctx.enabled = 1;
    ctx.offset = Vec2(-1, 0.5f);
    ctx.clip = ctx.client = Rect(-1, -0.5f, 1, 0.5f);
  }
  void TearDown() override {
    Ko::Test::DropGuiAssets();
    NullDrawing::TearDown();
  }
  GuiContext ctx;
};
}  // namespace

TEST_F(ListDraws, TheCursorIsAnOutlineOnlyInAMultiSelectList) {
  Memc<Row> rows;
  for (Int i = 0; i < 3; ++i) rows.New() = Row(i, 0, u"r");
  List<Row> l;
  l.create();
  l.setData(rows);
  l.cursorMode = 1;
  // A strip of 4 vertices fills; a line strip of 5 draws the outline.
  struct Case {
    UInt flags;
    Int vertices;
  } cases[] = {{0, 4}, {LIST_MULTI_SELECT, 5}};
  for (const Case &c : cases) {
    l.flags = c.flags;
    l.cursor = 1;
    null->resetCalls();
    l.draw(ctx);
    Batcher.end();
    EXPECT_EQ(null->calls("draw"), 1) << c.flags;
    EXPECT_EQ(null->lastDraw().count, c.vertices) << c.flags;
    std::vector<Vec2> v = drawn<Vec2>(c.vertices);
    Flt top = -1e9f, bottom = 1e9f;
    for (const Vec2 &p : v) top = Max(top, p.y), bottom = Min(bottom, p.y);
    EXPECT_NEAR(top, 0.5f - 0.05f, 0.01f);
    EXPECT_NEAR(bottom, 0.5f - 0.1f, 0.01f);
  }
  // Selected rows fill; a highlight colour of alpha 0 draws no lit row.
  l.flags = LIST_MULTI_SELECT;
  l.cursor = -1;
  l.selection.add(0);
  l.selection.add(2);
  l.lit = 1;
  GUI.defaultSkin->list.color1.a = 0;
  null->resetCalls();
  l.draw(ctx);
  Batcher.end();
  EXPECT_EQ(null->calls("draw"), 2);
  EXPECT_EQ(null->lastDraw().count, 4);
  // Hidden, nothing.
  l.visible = 0;
  null->resetCalls();
  l.draw(ctx);
  Batcher.end();
  EXPECT_EQ(null->calls("draw") + null->calls("drawIndexed"), 0);
}

namespace {
Bool LoadTextSkin(GuiSkin &skin, const String &, void *) {
  skin.list.textStyle = u"cells";
  return true;
}
}  // namespace

TEST_F(ListDraws, CellTextsNeedTheSkinsTextStyleAndItsClip) {
  Fonts.setLoadUser(LoadListFont, nullptr);
  TextStyles.setLoadUser(LoadCellStyle, nullptr);
  GuiSkins.setLoadUser(LoadTextSkin, nullptr);
  GUI.defaultSkin = u"texts";
  Memc<Row> rows;
  rows.New() = Row(12, 0, u"abc");
  rows.New() = Row(345, 0, u"de");
  List<Row> l;
  l.create();
  ListColumn cols[2] = {NameColumn(u"n", 0.3f), IntColumn(u"k", offsetof(Row, key), 0.2f)};
  l.setColumns(cols, 2, true);
  l.setData(rows);
  null->resetCalls();
  l.draw(ctx);
  Batcher.end();
  // One draw per cell, each character a quad of two triangles; the last is "345".
  EXPECT_EQ(null->calls("drawIndexed"), 4);
  EXPECT_EQ(null->lastDraw().count, 3 * 6);
  // A column outside the clip draws nothing of its cells.
  ctx.clip = Rect(-1, -0.5f, -0.75f, 0.5f);
  null->resetCalls();
  l.draw(ctx);
  Batcher.end();
  EXPECT_EQ(null->calls("drawIndexed"), 2);
  ctx.clip = ctx.client;
  // Without any skin no cell draws.
  GUI.defaultSkin.clear();
  null->resetCalls();
  l.draw(ctx);
  Batcher.end();
  EXPECT_EQ(null->calls("drawIndexed"), 0);
}

TEST_F(ListDraws, TheRowsOfAListInAWindowSitUnderItsHeaderOnWholePixels) {
  Fonts.setLoadUser(LoadListFont, nullptr);
  TextStyles.setLoadUser(LoadCellStyle, nullptr);
  GuiSkins.setLoadUser(LoadTextSkin, nullptr);
  GUI.defaultSkin = u"texts";
  Memc<Row> rows;
  for (Int i = 0; i < 20; ++i) rows.New() = Row(i, 0, u"row");
  // A window whose top lies a third of a pixel off the grid, and a list in its client area with
  // room for every row, as a region would size it.
  Ko::Window w;
  w.create();
  const Flt pixel = D.unitsPerPixel.y;
  w.rect(Rect(-1.5f, -0.95f, 1.5f, 0.95f - pixel / 3));
  List<Row> l;
  l.create();
  ListColumn cols[1] = {NameColumn(u"n", 0.5f)};
  l.setColumns(cols, 1, false);
  l.setData(rows);
  l.rect(Rect(0, -1.8f, 1.2f, 0));
  w.add(l);
  ASSERT_GT(l.headerInUse(), 0);
  GuiContext root;
  root.visible = root.enabled = 1;
  root.clip = root.client = Rect(-D.half.x, -D.half.y, D.half.x, D.half.y);
  null->resetCalls();
  w.draw(root);
  Batcher.end();

  // One draw per row, each "row" in three glyph quads of a 12-pixel cell with one pixel of padding.
  std::vector<Platform::GpuNullDevice::Draw> draws;
  for (const auto &d : null->draws())
    if (d.indexed) draws.push_back(d);
  ASSERT_EQ(draws.size(), 20u) << "every row drawn, none clipped";
  const Flt headerBottom = l.screenRect().max.y - l.headerInUse(), font = l.cellTextSize() / 10;
  auto onGrid = [](Flt units, Flt half, Flt perUnit) {
    Flt px = (half + units) * perUnit;
    return std::abs(px - std::round(px)) < 2e-3f;
  };
  for (Int v = 0; v < 20; ++v) {
    SCOPED_TRACE(v);
    ASSERT_EQ(draws[v].count, 3 * 6);
    Rect quad;
    for (Int k = 0; k < 4; ++k) {
      Vec2 p = vertex<Vtx2DFont>(draws[v].baseVertex + k).pos;
      if (k == 0) quad = Rect(p, p);
      quad.include(p);
    }
    EXPECT_TRUE(onGrid(quad.max.y, D.half.y, D.pixelsPerUnit.y)) << quad.max.y;
    EXPECT_TRUE(onGrid(quad.min.x, D.half.x, D.pixelsPerUnit.x)) << quad.min.x;
    // The glyph cell, padding left out, fills its row band but for the rounding to the grid.
    const Flt cellTop = quad.max.y - font, rowTop = headerBottom - v * l.rowHeight;
    EXPECT_NEAR(cellTop, rowTop, pixel * 1.01f);
    EXPECT_NEAR(cellTop - 10 * font, rowTop - l.rowHeight, pixel * 1.01f);
    EXPECT_LT(cellTop, headerBottom + pixel) << "under the header, but for the rounding to the grid";
  }
}
}  // namespace Ko::ListTests
