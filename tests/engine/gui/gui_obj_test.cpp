#include "engine/gui/gui_obj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "engine/io/file.h"
#include "tools/writers/gobj_writer.h"
#include "gui_fixtures.h"

namespace Ko::Test {
using namespace Tool;
namespace {
class GuiTree : public GuiFrames {};

Bool NearRect(const Rect &a, const Rect &b) {
  const Flt e = 1e-6f;
  return std::fabs(a.min.x - b.min.x) < e && std::fabs(a.min.y - b.min.y) < e && std::fabs(a.max.x - b.max.x) < e &&
         std::fabs(a.max.y - b.max.y) < e;
}

TEST_F(GuiTree, SiblingsSortByLayerThenLevel) {
  Window w1, w2, w3, high;
  Button control;
  Menu menu;
  w1.create(Rect(-1, -1, 0, 0));
  w2.create(Rect(0, -1, 1, 0));
  w3.create(Rect(-1, 0, 0, 1));
  high.create(Rect(0, 0, 1, 1)).level = 65536;
  control.create(Rect(0, 0, 0.1f, 0.1f));
  menu.create(Rect(0, 0, 0.2f, 0.2f));
  Desktop &d = desktop();
  d.add(high).add(w1).add(w2).add(w3).add(menu).add(control);
  const GuiObjChildren &list = *d.children();
  ASSERT_EQ(list.count(), 6);
  // A window of level 0 goes after both others of level 0, still behind the message-box level.
  std::vector<GuiObj *> expected = {&control, &w1, &w2, &w3, &high, &menu};
  for (Int i = 0; i < 6; ++i) EXPECT_EQ(list[i], expected[i]) << i;
  for (GuiObj *o : expected) EXPECT_EQ(o->parent_, &d);

  // Adding to its own container changes nothing; activation brings a window to the end of its
  // group only.
  d.add(w1);
  EXPECT_EQ(list[1], &w1);
  w1.activate();
  EXPECT_EQ(list[3], &w1);
  EXPECT_EQ(list[4], &high);
}

TEST_F(GuiTree, AddingToItselfOrADescendantIsIgnored) {
  Window outer, inner;
  Text label;
  outer.create(Rect(-1, -1, 1, 1));
  inner.create(Rect(0, -0.5f, 0.5f, 0));
  desktop().add(outer);
  outer.add(inner);
  inner.add(label.create(Rect(0, -0.1f, 0.1f, 0)));

  inner.add(outer);   // its own ancestor
  inner.add(inner);   // itself
  label.add(inner);   // not a container kind
  Text never;         // kind 0
  inner.add(never);
  EXPECT_EQ(outer.parent_, &desktop());
  EXPECT_EQ(inner.parent_, &outer);
  EXPECT_EQ(inner.childCount(), 1);
  EXPECT_EQ(never.parent_, nullptr);

  // Moving a child to another container takes it out of the first.
  outer.add(label);
  EXPECT_EQ(label.parent_, &outer);
  EXPECT_EQ(inner.childCount(), 0);
  EXPECT_EQ(outer.childCount(), 2);
}

TEST_F(GuiTree, UpdateWalkReachesEveryChildOnceWhileTheListChanges) {
  Window w;
  Button a, b, c, late;
  w.create(Rect(-1, -1, 1, 1));
  desktop().add(w);
  for (Button *x : {&a, &b, &c}) w.add(x->create(Rect(0, -0.1f, 0.1f, 0)));
  std::vector<GuiObj *> order;
  for (Button *x : {&a, &b, &c, &late})
    x->onUpdate = [&order](GuiObj &self) { order.push_back(&self); };
  a.onUpdate = [&](GuiObj &self) {
    order.push_back(&self);
    w.add(late.create(Rect(0, -0.1f, 0.1f, 0)));  // goes after c
    w.bringToFront(a);                           // a now follows late
  };
  b.onUpdate = [&](GuiObj &self) {
    order.push_back(&self);
    w.removeChild(c);
  };
  frame();
  EXPECT_EQ(order, (std::vector<GuiObj *>{&a, &b, &late}));
  EXPECT_EQ(c.updates, 0);

  a.onUpdate = b.onUpdate = nullptr;
  frame();
  EXPECT_EQ(a.updates, 2);
  EXPECT_EQ(b.updates, 2);
  EXPECT_EQ(late.updates, 2);
  EXPECT_EQ(c.updates, 0);
}

TEST_F(GuiTree, HidingTheKeyboardObjectMovesTheFocusToTheNearestFocusableAncestor) {
  Window w;
  Button ok;
  Menu menu;
  w.create(Rect(-1, -1, 1, 1));
  ok.create(Rect(0, -0.1f, 0.1f, 0)).focus = true;
  desktop().add(w);
  w.add(ok);
  ok.activate();
  EXPECT_EQ(GUI.keyboard, &ok);
  EXPECT_EQ(GUI.keyboardWindow, &w);
  EXPECT_EQ(w.list.keyboardChild, &ok);

  ok.hide();
  EXPECT_EQ(GUI.keyboard, &w);
  EXPECT_EQ(w.list.keyboardChild, nullptr);

  // A window that holds the open menu closes it when it hides.
  menu.create(Rect(0, -0.2f, 0.2f, 0));
  w.add(menu);
  menu.activate();
  EXPECT_EQ(GUI.menu, &menu);
  w.hide();
  EXPECT_EQ(GUI.menu, nullptr);
  EXPECT_FALSE(menu.visible);
  EXPECT_EQ(GUI.keyboard, nullptr);  // the desktop takes no keyboard
}

TEST_F(GuiTree, AMenuInAnUnselectedTabDoesNotBecomeTheOpenMenu) {
  Window w;
  Tabs tabs;
  Menu menu;
  w.create(Rect(-1, -1, 1, 1));
  desktop().add(w);
  tabs.kind = GO_TABS;
  tabs.visible = 1;
  w.add(tabs);
  tabs.tabs[1].add(menu.create(Rect(0, -0.2f, 0.2f, 0)));
  menu.activate();
  EXPECT_EQ(GUI.menu, nullptr);
  tabs.selected = 1;
  menu.activate();
  EXPECT_EQ(GUI.menu, &menu);
}

TEST_F(GuiTree, DestroyedObjectsLeaveNoManagerPointerBehind) {
  Window w;
  w.create(Rect(-1, -1, 1, 1));
  desktop().add(w);
  {
    Button b;
    b.create(Rect(0, -0.1f, 0.1f, 0)).focus = true;
    w.add(b);
    b.activate();
    GUI.mouseObject = GUI.litObject = GUI.tooltipObject = &b;
    ASSERT_EQ(GUI.keyboard, &b);
  }
  EXPECT_EQ(GUI.keyboard, &w);
  EXPECT_EQ(GUI.mouseObject, nullptr);
  EXPECT_EQ(GUI.litObject, &w);
  EXPECT_EQ(GUI.tooltipObject, nullptr);
  EXPECT_EQ(w.childCount(), 0);
}

// A control that lives as long as the program (a member of a global window) is cleared at the
// shut-down, which then counts the blocks still held: its tooltip's text must go with it.
TEST_F(GuiTree, ClearingAControlFreesItsTooltipsText) {
  Button b;
  b.create(Rect(0, 0, 0.1f, 0.1f));
  const Int before = MemBlocks();
  b.setTooltip(String(u"a tooltip long enough to need a block of its own"));
  ASSERT_GT(MemBlocks(), before);
  b.clear();
  EXPECT_EQ(MemBlocks(), before);
  EXPECT_FALSE(b.desc.is());
}

TEST_F(GuiTree, GeometryEdgeCases) {
  Window w;
  Button b;
  w.create(Rect(-1, -1, 1, 1));
  desktop().add(w);
  w.add(b.create(Rect(0.1f, -0.3f, 0.4f, -0.1f)));

  b.size(-1, -1);
  EXPECT_TRUE(NearRect(b.rect_, Rect(0.1f, -0.1f, 0.1f, -0.1f)));
  b.size(0.2f, 0.1f);
  EXPECT_TRUE(NearRect(b.rect_, Rect(0.1f, -0.2f, 0.3f, -0.1f)));

  Int moves = w.childMoves;
  b.move(Vec2(0, 0));
  EXPECT_EQ(w.childMoves, moves);
  b.moveLeftTopTo(Vec2(0.5f, -0.5f));
  EXPECT_EQ(w.childMoves, moves + 1);
  EXPECT_TRUE(NearRect(b.rect_, Rect(0.5f, -0.6f, 0.7f, -0.5f)));
  b.resizeBy(Vec2(-1, -1));  // never turns over
  EXPECT_TRUE(NearRect(b.rect_, Rect(0.5f, -0.5f, 0.5f, -0.5f)));

  // The window's client corner is its left-top corner; the child's rect hangs below it.
  b.rect(Rect(0.2f, -0.5f, 0.6f, -0.25f));
  EXPECT_TRUE(NearRect(b.screenRect(), Rect(-0.8f, 0.5f, -0.4f, 0.75f)));
  // Borders hit: the point exactly on max.x (as the window's offset puts it) and the corner.
  Flt left = b.rect_.min.x + -1.0f, right = b.rect_.max.x + -1.0f, top = b.rect_.max.y + 1.0f;
  struct Probe {
    Flt x, y;
    Bool hits;
  };
  const Probe probes[] = {{right, 0.6f, true}, {left, top, true}, {right + 0.01f, 0.6f, false}, {-0.6f, 0.49f, false}};
  for (const Probe &p : probes) EXPECT_EQ(GUI.objectAt(Vec2(p.x, p.y)) == &b, p.hits) << p.x << ", " << p.y;
  b.hide();
  EXPECT_EQ(GUI.objectAt(Vec2(-0.6f, 0.6f)), &w);
}

TEST_F(GuiTree, StoredHeaderVersions) {
  struct Case {
    HeaderRecord h;
    Bool visible;
    std::u16string desc;
  };
  const Rect r(0.25f, -0.5f, 0.75f, 0);
  const Case cases[] = {
      {{0, false, false, r, u""}, false, u""},  // hidden byte 1
      {{0, true, true, r, u""}, true, u""},
      {{1, true, false, r, u"tip"}, true, u"tip"},
      {{2, false, false, r, u"gr\u00fc\u00df"}, false, u"gr\u00fc\u00df"},
      {{3, true, false, r, u"t\u0119cza"}, true, u"t\u0119cza"},
      {{4, false, true, r, u""}, false, u""},
  };
  for (const Case &c : cases) {
    Bytes bytes = HeaderBytes(c.h);
    File f(bytes.data(), Int(bytes.size()));
    Button b;
    b.desc = u"old";
    ASSERT_TRUE(b.load(f, u"")) << int(c.h.version);
    EXPECT_EQ(Bool(b.visible), c.visible) << int(c.h.version);
    EXPECT_EQ(Bool(b.disabled_), c.h.disabled) << int(c.h.version);
    EXPECT_TRUE(NearRect(b.rect_, r));
    EXPECT_EQ(std::u16string(b.desc()), c.desc) << int(c.h.version);
    EXPECT_EQ(f.left(), 0);
  }

  // The saver writes the newest version, which reads back the same.
  Button src;
  src.create(r, u"\u017c\u00f3\u0142w");
  File out;
  out.writeMem();
  ASSERT_TRUE(src.save(out));
  out.pos(0);
  Button back;
  ASSERT_TRUE(back.load(out, u""));
  EXPECT_TRUE(back.visible);
  EXPECT_EQ(std::u16string(back.desc()), u"\u017c\u00f3\u0142w");

  // An unknown version changes nothing (the classes clear themselves after a failed load).
  const Byte future[] = {5, 1, 0};
  File f(future, 3);
  EXPECT_FALSE(back.GuiObj::load(f, u""));
  EXPECT_TRUE(back.visible);
  EXPECT_EQ(std::u16string(back.desc()), u"\u017c\u00f3\u0142w");
}
}  // namespace
}  // namespace Ko::Test
