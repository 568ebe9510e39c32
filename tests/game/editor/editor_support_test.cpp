// The editor's right-click menu as the game's archive holds it (its size, the click on a drawn
// row, the click elsewhere), and the key-list operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/graphics/material.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/editor/editor_support.h"
#include "tests/game/gui/menu_fixture.h"

namespace {
using namespace Ko;

// Holds what the menu last handed to runAction. The count tells one run from several, and from
// none.
struct RunEntry {
  Int action = 0;
  void *target = nullptr;
  Int runs = 0;
};
// Stands outside the fixture because the runAction lambda captures nothing. SetUp resets it for
// each test.
RunEntry LastRun;

class EditorContextMenuTest : public MenuTest::MenuWindows {
 protected:
  EditorContextMenu &m = editorContextMenu;
  // Only the addresses matter: they show which entry was run. Five elements limit entries() to n
  // of at most 5.
  Int targets[5] = {};

  void SetUp() override {
    MenuWindows::SetUp();
    if (HasFatalFailure()) return;
    LastRun = RunEntry();
    m.runAction = [](Int action, void *target) {
      LastRun.action = action;
      LastRun.target = target;
      ++LastRun.runs;
    };
    m.create();
  }
  void TearDown() override {
    m.release();
    m.objs.del();
    // The menu is a global object that outlives the test, so the callback is taken out again.
    m.runAction = nullptr;
    MenuWindows::TearDown();
  }
  // Actions count from 1, so the 0 of a fresh RunEntry cannot pass for an entry: entries(3) gives
  // actions 1, 2 and 3 with targets 0, 1 and 2.
  Memc<CentextMenuElem> entries(Int n) {
    Memc<CentextMenuElem> out;
    for (Int i = 0; i < n; ++i) out.New().setEntry(String(u"entry ") + String(i), i + 1, &targets[i]);
    return out;
  }
  GuiObj &window() { return m.objs.get(u"", GO_WINDOW); }
  // The middle of the drawn row v.
  Vec2 rowAt(Int v) {
    Rect r = m.list.screenRect();
    // Screen y grows upwards, so rows are counted down from the top edge: the middle of row 1 lies
    // 1.5 row heights below max.y.
    return Vec2(r.center().x, r.max.y - (v + 0.5f) * m.list.rowHeight);
  }
};

TEST_F(EditorContextMenuTest, FiveEntriesGiveAMenuOfFiveZoomedRowsAtTheMouse) {
  EXPECT_FALSE(m.shown());
  pointAt(Vec2(-0.3f, 0.4f));
  frame();
  // With no entries there is nothing to choose, and the menu stays closed.
  m.show(entries(0));
  EXPECT_FALSE(m.shown());

  m.show(entries(5));
  ASSERT_TRUE(m.shown());
  EXPECT_FLOAT_EQ(m.list.zoom, 1.4f);
  Rect r = window().screenRect();
  EXPECT_NEAR(r.w(), 0.45f, 1e-5f);
  EXPECT_NEAR(r.h(), 5 * m.list.elementHeight * 1.4f, 1e-5f);
  // The top left corner sits at the mouse, since min.x is the left edge and max.y the top one.
  EXPECT_NEAR(r.min.x, Mouse.position.x, 1e-5f);
  EXPECT_NEAR(r.max.y, Mouse.position.y, 1e-5f);
  // The region is as high as the window, so all five rows fit in it.
  EXPECT_NEAR(m.objs.get(u"", GO_REGION).screenRect().h(), r.h(), 1e-5f);
  ASSERT_EQ(m.entries.count(), 5);
  EXPECT_EQ(m.entries[4].action, 5);
  EXPECT_EQ(m.entries[4].target, &targets[4]);
}

TEST_F(EditorContextMenuTest, AClickOnADrawnRowRunsItsEntryAndClosesTheMenu) {
  pointAt(Vec2(-0.5f, 0.5f));
  frame();
  m.show(entries(3));
  frame();
  click(rowAt(1));
  EXPECT_EQ(LastRun.runs, 1);
  // Row 1 is the second entry, whose action is 2 and whose target is element 1.
  EXPECT_EQ(LastRun.action, 2);
  EXPECT_EQ(LastRun.target, &targets[1]);
  EXPECT_FALSE(m.shown());
}

TEST_F(EditorContextMenuTest, AButtonHeldElsewhereOnlyClosesTheMenu) {
  pointAt(Vec2(-0.5f, 0.5f));
  frame();
  m.show(entries(3));
  frame();
  // A push over the list selects a row, which runs it; only the mouse over the list counts.
  pointAt(rowAt(0));
  frame();
  EXPECT_TRUE(m.overList());
  pointAt(Vec2(1.0f, -0.8f));
  // Being off the list is not enough to close the menu; a button has to be down too.
  frameThen([&] { m.clickAway(); });  // no button down
  EXPECT_FALSE(m.overList());
  EXPECT_TRUE(m.shown());
  InputServices.mouseButton(MOUSE_RIGHT, true);
  frameThen([&] { m.clickAway(); });
  // The button state lives outside the fixture, so it is let go before the test ends.
  InputServices.mouseButton(MOUSE_RIGHT, false);
  frame();
  EXPECT_FALSE(m.shown());
  EXPECT_EQ(LastRun.runs, 0);
}

TEST(EditorKeyLists, FindTextGivesTheLastMatchInAnyCaseAndIncludeTextAppendsOnlyNewTexts) {
  Memc<String> texts;
  for (const Char *t : {u"a", u"b", u"a"}) texts.New() = t;
  struct Case {
    const Char *text;
    // Index of the expected match, or -1 for none. "a" stands at 0 and 2 and gives 2; the empty
    // text matches nothing.
    Int found;
  } cases[] = {{u"a", 2}, {u"A", 2}, {u"b", 1}, {u"c", -1}, {u"", -1}};
  for (const Case &c : cases) EXPECT_EQ(findText(texts, String(c.text)), c.found) << String8(String(c.text))();
  // A text already in the list is refused with false, and the count stays at 3.
  EXPECT_FALSE(includeText(texts, String(u"b")));
  EXPECT_EQ(texts.count(), 3);
  EXPECT_TRUE(includeText(texts, String(u"c")));
  ASSERT_EQ(texts.count(), 4);
  EXPECT_EQ(findText(texts, String(u"C")), 3);
}
}  // namespace

namespace {
using namespace Ko;

class GroundMarkerDraw : public MenuTest::MenuWindows {};

TEST_F(GroundMarkerDraw, TheDecalTakesThePointTheSizeTheUndividedColourAndTheMaterial) {
  GroundMarker marker;
  drawGroundMarker(marker, Vec(2, 0.5f, -3));
  const Decal &d = marker.decal;
  EXPECT_NE(d.flags, 0);
  // The components stay in the range up to 255 and are not scaled down to 1.
  EXPECT_EQ(d.color, Vec4(0, 128, 255, 255));
  EXPECT_EQ(d.matrix.pos, Vec(2, 0.5f, -3));
  // The marker's size is carried by the matrix axes, each 3 long.
  for (const Vec *axis : {&d.matrix.x, &d.matrix.y, &d.matrix.z}) EXPECT_NEAR(axis->length(), 3.0f, 1e-5f);
  // One axis stands straight up from the ground.
  Flt up = 0;
  // Any of the axes may be the upright one, pointing up or down. As each is 3 long, a height of 3
  // is reached only by one with no tilt; a leaning axis would give less.
  for (const Vec *axis : {&d.matrix.x, &d.matrix.y, &d.matrix.z}) up = Max(up, Abs(axis->y));
  EXPECT_NEAR(up, 3.0f, 1e-5f);
  Material *expected = Materials.acquire(AssetIds::Material::editor_groundMarker);
  ASSERT_NE(expected, nullptr);
  EXPECT_EQ(d.material(), expected);
  // Gives back the reference taken by acquire above; the assert before it keeps a null from
  // getting here.
  Materials.releaseRef(expected);
}
}  // namespace
