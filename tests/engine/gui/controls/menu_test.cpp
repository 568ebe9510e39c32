// Menus, the menu bar and combo boxes driven by frames of keys and mouse input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/controls/menu.h"
#include "engine/gui/controls/region.h"
#include "tests/engine/gui/controls/list_fixture.h"

namespace Ko::ListTests {
namespace {
// The callbacks are plain functions and report through these globals. Menus::SetUp resets them
// before each test; the combo tests reset only ComboCalls, in build().
std::vector<std::u16string> Paths;
Int Opens = 0, Stays = 0, ComboCalls = 0;
void LogPath(const String &path, void *) { Paths.push_back(path()); }
void Open() { ++Opens; }
void Stay() { ++Stays; }

// File (Open, Save), a checkable Wrap, Stay that keeps the menu open, and Quit.
MenuNode FileTree() {
  MenuNode root;
  MenuNode &file = root.add(u"File");
  file.add(u"Open", Open);
  file.add(u"Save", Open);
  // Siblings after the sub-tree: adding may move the earlier nodes.
  root.add(u"Wrap").elm.setFlags(MENU_CHECKABLE);
  root.add(u"Stay", Stay).elm.setFlags(MENU_KEEP_OPEN);
  root.add(u"Quit", Open);
  return root;
}

class Menus : public ListFrames {
 protected:
  void SetUp() override {
    ListFrames::SetUp();
    Paths.clear();
    Opens = Stays = ComboCalls = 0;
  }
  // The menu is a fixture member and outlives this call, so it is cleared before the base class
  // tears down.
  void TearDown() override {
    menu.clear();
    ListFrames::TearDown();
  }
  // Leaves the menu active with its left-top corner at (-0.5, 0.5) and one frame run, so tests can
  // send input at once.
  void openMenu() {
    menu.create();
    menu.setData(FileTree());
    menu.func(LogPath);
    desktop().add(menu);
    menu.moveLeftTopTo(Vec2(-0.5f, 0.5f));
    menu.activate();
    frame();
  }
  // Element 0 is "File", so this holds only once setData has been given FileTree().
  Menu &sub() { return *menu.elms[0].menu; }
  // The middle of row v of a menu.
  static Vec2 rowOf(Menu &m, Int v) {
    // Rows count down from the top: with rows of 0.05, the middle of row 1 lies 0.075 below the
    // client area's top.
    return Vec2(m.clientRect().min.x + 0.05f, m.clientRect().max.y - (v + 0.5f) * m.list.rowHeight);
  }

  Menu menu;
};
}  // namespace

TEST_F(Menus, ChoosingByKeysReportsThePathFromTheRoot) {
  openMenu();
  ASSERT_TRUE(menu.visible);
  EXPECT_EQ(GUI.keyboard, &menu.list);
  // The first Down lands on row 0, not row 1: an opened menu starts without a chosen row.
  tap(HID_DOWN);
  EXPECT_EQ(menu.list.cursor, 0);
  tap(HID_RIGHT);
  ASSERT_TRUE(sub().visible);
  EXPECT_EQ(GUI.menu, &sub());
  EXPECT_EQ(sub().keyboardMode, 1);
  EXPECT_EQ(sub().list.cursor, 0);
  EXPECT_NEAR(sub().clientRect().max.y, menu.clientRect().max.y, 1e-5f);  // level with its row
  EXPECT_GE(sub().rect_.min.x, menu.clientRect().max.x - 1e-5f);          // beside, on the right
  // Left goes back with the cursor where it was.
  tap(HID_LEFT);
  EXPECT_EQ(GUI.menu, &menu);
  EXPECT_FALSE(sub().visible);
  EXPECT_EQ(menu.list.cursor, 0);
  EXPECT_EQ(menu.keyboardMode, 1);
  // Right enters "File" with the cursor on "Open", so Enter chooses it. The whole chain of menus
  // then closes, not just the innermost one.
  tap(HID_RIGHT);
  tap(HID_ENTER);
  EXPECT_EQ(Paths, (std::vector<std::u16string>{u"File\\Open"}));
  EXPECT_EQ(Opens, 1);  // queued, run in the same update
  EXPECT_FALSE(menu.visible);
  EXPECT_FALSE(sub().visible);
  EXPECT_EQ(GUI.menu, nullptr);
}

TEST_F(Menus, ChoosingByTheMouseOpensTheSubMenuBesideItsRow) {
  openMenu();
  // Pointing is enough to open the sub-menu; no button is pressed until a row is chosen.
  pointAt(rowOf(menu, 0));
  frame();
  frame();
  EXPECT_EQ(menu.list.cursor, 0);
  ASSERT_TRUE(sub().visible);
  // Leaving the parent's row for the sub-menu must not close the sub-menu.
  pointAt(rowOf(sub(), 1));
  frame();
  frame();
  EXPECT_EQ(GUI.menu, &sub());
  EXPECT_EQ(sub().list.cursor, 1);
  EXPECT_TRUE(sub().visible);
  button(true);
  frame();
  button(false);
  frame();
  EXPECT_EQ(Paths, (std::vector<std::u16string>{u"File\\Save"}));
  EXPECT_FALSE(menu.visible);
}

TEST_F(Menus, CheckableAndKeepOpenElementsLeaveTheMenuOpen) {
  openMenu();
  // Two Downs from no row reach "Wrap", and Enter checks it. Enter again on the same row unchecks
  // it, and one more Down reaches "Stay".
  struct Step {
    Int downs;
    Byte wrapOn;
    Int stays;
  } steps[] = {{2, 1, 0}, {0, 0, 0}, {1, 0, 1}};
  for (const Step &s : steps) {
    for (Int i = 0; i < s.downs; ++i) tap(HID_DOWN);
    tap(HID_ENTER);
    EXPECT_TRUE(menu.visible) << menu.list.cursor;
    EXPECT_EQ(GUI.menu, &menu) << menu.list.cursor;
    EXPECT_EQ(menu.elms[1].on, s.wrapOn) << menu.list.cursor;
    EXPECT_EQ(Stays, s.stays) << menu.list.cursor;
  }
  // Each toggle reports its path, unchecking as well as checking.
  EXPECT_EQ(Paths, (std::vector<std::u16string>{u"Wrap", u"Wrap", u"Stay"}));
  // Escape closes it.
  tap(HID_ESCAPE);
  EXPECT_FALSE(menu.visible);
}

TEST_F(Menus, ColumnsShowOnlyWhatTheRowsUse) {
  openMenu();
  EXPECT_TRUE(menu.list.column(0).visible);   // a checkable row
  EXPECT_TRUE(menu.list.column(4).visible);   // a row with a sub-menu
  EXPECT_FALSE(menu.list.column(2).visible);  // no shortcuts
  // Columns are decided for each menu by its own rows: the sub-menu has neither checkable rows nor
  // further sub-menus.
  EXPECT_FALSE(sub().list.column(0).visible);
  EXPECT_FALSE(sub().list.column(4).visible);
  // The menu wraps its list: 4 rows of 0.05 and no insets in the test skin.
  EXPECT_NEAR(menu.rect_.h(), 4 * 0.05f, 1e-5f);
  EXPECT_NEAR(menu.rect_.w(), menu.list.rect_.w(), 1e-5f);
  // An element without a name cannot be chosen; a hidden one is not listed.
  MenuNode root;
  root.add(u"");
  root.add(u"shown");
  root.add(u"gone").elm.setFlags(MENU_HIDDEN);
  Menu m;
  m.create();
  m.setData(root);
  // The nameless element is disabled but still listed, so two of the three elements count as
  // visible.
  EXPECT_EQ(m.elms[0].disabled, 1);
  EXPECT_EQ(m.list.visCount, 2);
}

TEST_F(Menus, MovesKeepTheMenuOnScreen) {
  menu.create();
  // The screen spans -4/3 to 4/3 by -1 to 1. A box 0.5 wide at 1.2 would end at 1.7, so its left
  // edge moves back to 4/3 - 0.5. With its top at -0.8 a box 0.5 high would reach -1.3, so the top
  // rises to -0.5.
  struct Case {
    Rect rect;
    Vec2 to;  // left-top
    Vec2 expect;
  } cases[] = {
      {Rect(0, -0.5f, 0.5f, 0), Vec2(1.2f, 0.2f), Vec2(4.0f / 3 - 0.5f, 0.2f)},
      {Rect(0, -0.5f, 0.5f, 0), Vec2(-2, -0.8f), Vec2(-4.0f / 3, -0.5f)},
      // Wider and taller than the screen: the left and top edges win.
      {Rect(0, -3, 3, 0), Vec2(0.5f, 0.5f), Vec2(-4.0f / 3, 1)},
  };
  for (const Case &c : cases) {
    menu.rect(c.rect);
    menu.moveLeftTopTo(c.to);
    EXPECT_NEAR(menu.rect_.min.x, c.expect.x, 1e-5f);
    EXPECT_NEAR(menu.rect_.max.y, c.expect.y, 1e-5f);
    EXPECT_NEAR(menu.clientRect().min.x, menu.rect_.min.x, 1e-5f);
  }
}

TEST_F(Menus, BarEntriesOpenTheirMenusAndArrowsWalkThem) {
  MenuNode root;
  root.add(u"File").add(u"New");
  root.add(u"Edit").add(u"Cut");
  root.add(u"View").add(u"Zoom");
  // Disabled before the bar is created, so the arrows have an entry to skip.
  root.children[1].elm.disabled = 1;
  MenuBar bar;
  bar.create(root);
  desktop().add(bar);
  bar.rect(Rect(-1, 0.745f, 1, 0.8f));
  ASSERT_EQ(bar.elms.count(), 3);
  EXPECT_NEAR(bar.elms[1].x, 0.055f * 0.8f, 1e-5f);
  click(Vec2(-0.98f, 0.77f));
  EXPECT_EQ(GUI.menu, &bar.elms[0].menu);
  EXPECT_EQ(bar.open, 0);
  // The menu hangs below the entry.
  EXPECT_NEAR(bar.elms[0].menu.rect_.max.y, 0.745f, 1e-5f);
  // Right from 0 skips the disabled 1 and reaches 2, then wraps to 0. Left wraps back to 2 and
  // skips 1 again on the way to 0.
  struct Step {
    Int hid, open;
  } steps[] = {{HID_RIGHT, 2}, {HID_RIGHT, 0}, {HID_LEFT, 2}, {HID_LEFT, 0}};
  for (const Step &s : steps) {
    tap(s.hid);
    frame();
    EXPECT_EQ(bar.open, s.open) << s.hid;
    EXPECT_EQ(GUI.menu, &bar.elms[s.open].menu) << s.hid;
  }
  // The bar is a local and is destroyed before TearDown runs, so the test clears it itself.
  bar.clear();
}

TEST_F(Menus, SubMenusOpenOnTheSideWithRoom) {
  openMenu();
  struct Case {
    Flt left;
    // In the second case only 0.01 is left between the menu and the screen's right edge, so the
    // sub-menu opens leftwards. The width is read here, which needs openMenu() to have sized the
    // menu.
    Bool right;
  } cases[] = {{-0.5f, true}, {4.0f / 3 - menu.rect_.w() - 0.01f, false}};
  for (const Case &c : cases) {
    menu.moveLeftTopTo(Vec2(c.left, 0.5f));
    pointAt(rowOf(menu, 0));
    frame();
    frame();
    ASSERT_TRUE(sub().visible) << c.left;
    if (c.right) EXPECT_NEAR(sub().rect_.min.x, menu.clientRect().max.x, 1e-5f);
    else EXPECT_NEAR(sub().rect_.max.x, menu.clientRect().min.x, 1e-5f);
    // Pointing away from both menus closes the sub-menu, so the next case has to open it afresh.
    pointAt(Vec2(-1.3f, -0.9f));
    frame();
    frame();
    EXPECT_FALSE(sub().visible) << c.left;
  }
}

TEST_F(Menus, ShortcutsPushTheirElementFromTheRootMenu) {
  MenuNode root;
  MenuNode &file = root.add(u"File");
  // The references to file and open stay good because nothing is added beside them afterwards.
  MenuNode &open = file.add(u"Open", Open);
  open.elm.kbsc.flags = KeyShortcut::CTRL;
  open.elm.kbsc.kind = KeyShortcut::KEY;
  open.elm.kbsc.code = 'O';
  menu.create();
  menu.setData(root);
  menu.func(LogPath);
  desktop().add(menu);  // hidden: shortcuts work without showing it
  // Ctrl has to be down for the whole tap, since the shortcut asks for it.
  key(HID_LCTRL, true);
  tap(18);  // O
  key(HID_LCTRL, false);
  frame();
  EXPECT_EQ(Paths, (std::vector<std::u16string>{u"File\\Open"}));
  EXPECT_EQ(Opens, 1);
  // A disabled element takes no shortcut.
  menu.elms[0].menu->elms[0].disabled = 1;
  key(HID_LCTRL, true);
  tap(18);
  key(HID_LCTRL, false);
  EXPECT_EQ(Opens, 1);
}

TEST_F(Menus, TappingAltOpensTheFirstShownEntryOfTheBar) {
  MenuNode root;
  root.add(u"Hidden").add(u"x");
  root.add(u"File").add(u"New");
  root.children[0].elm.setFlags(MENU_HIDDEN);
  MenuBar bar;
  bar.create(root);
  desktop().add(bar);
  bar.rect(Rect(-1, 0.745f, 1, 0.8f));
  enum : Int { HID_LALT = 226 };
  // With a mouse button held Alt does nothing.
  button(true);
  frame();
  tap(HID_LALT);
  frame();
  button(false);
  frame();
  EXPECT_EQ(bar.open, -1);
  tap(HID_LALT);
  frame();
  // The hidden entry keeps its index, so "File" is entry 1 and not 0.
  EXPECT_EQ(bar.open, 1);
  EXPECT_EQ(GUI.menu, &bar.elms[1].menu);
  // Opened by the keyboard, the menu already has its first row under the cursor.
  EXPECT_EQ(bar.elms[1].menu.list.cursor, 0);
  bar.clear();
}

TEST_F(Menus, ATallMenuScrollsAtTheScreenEdgeUntilItsEdgeArrives) {
  const Char *texts[70];
  for (const Char *&t : texts) t = u"r";
  menu.create();
  menu.setData(texts, 70);
  desktop().add(menu);
  // 70 rows of 0.05 make 3.5, on a screen 2 high. With the top at 1 the bottom lies at -2.5, so
  // 1.5 of the menu is out of sight.
  menu.moveLeftTopTo(Vec2(-0.5f, 1));
  menu.activate();
  ASSERT_NEAR(menu.rect_.h(), 3.5f, 1e-4f);
  EXPECT_NEAR(menu.rect_.max.y, 1, 1e-5f);
  pointAt(Vec2(-0.47f, -0.99f));
  frame();
  Flt top = menu.rect_.max.y;
  frames(10);
  // 14 rows of 0.05 a second, frames of 10 ms.
  EXPECT_NEAR(menu.rect_.max.y - top, 10 * 14 * 0.05f * 0.01f, 1e-3f);
  // At 0.7 a second, 300 frames could move it 2.1, more than the 1.5 that was hidden. It must stop
  // once its bottom reaches -1.
  frames(300);
  EXPECT_NEAR(menu.rect_.min.y, -1, 1e-4f);
  // Near the top edge it comes back down, stopping with its top on the screen's top.
  pointAt(Vec2(-0.47f, 0.99f));
  // The way back is 1.5 again, so these frames also suffice with some to spare.
  frames(300);
  EXPECT_NEAR(menu.rect_.max.y, 1, 1e-4f);
}

namespace {
class Combos : public ListFrames {
 protected:
  // The combo is cleared first, since as a fixture member it outlives the base class's teardown.
  void TearDown() override {
    combo.clear();
    ListFrames::TearDown();
  }
  // A labelRow of 255 means that no row is a label. ComboCalls is zeroed last, so calls made while
  // building do not count in the tests.
  void build(std::initializer_list<const char16_t *> names, Byte labelRow = 255) {
    combo.create();
    combo.rect(Rect(-0.5f, 0.4f, 0, 0.5f));
    desktop().add(combo);
    MenuNode root;
    for (const char16_t *n : names) root.add(n);
    if (labelRow != 255) root.children[labelRow].elm.setFlags(MENU_LABEL);
    combo.menu.setData(root);
    combo.func([](void *) { ++ComboCalls; }, nullptr, true);
    ComboCalls = 0;
  }
  ComboBox combo;
};
}  // namespace

TEST_F(Combos, AChosenPathShowsItsLastNameAndSelectsItsFirst) {
  build({u"File", u"Edit", u"View"});
  // Called directly, with the box as the user pointer. "file" finds "File", so case is ignored,
  // and "Open" becomes the text although the menu has no such row.
  ComboBox::MenuChosen(u"file\\Open", &combo);
  EXPECT_EQ(combo.selected, 0);
  EXPECT_EQ(combo.text, String(u"Open"));
  EXPECT_EQ(ComboCalls, 1);
  ComboBox::MenuChosen(u"file\\Open", &combo);
  EXPECT_EQ(ComboCalls, 1);  // nothing changed
  ComboBox::MenuChosen(u"View", &combo);
  EXPECT_EQ(combo.selected, 2);
  EXPECT_EQ(combo.text, String(u"View"));
  // With this flag the selection still follows the path while the text stays. A slash separates
  // names as a backslash does.
  combo.comboFlags |= COMBO_KEEP_TEXT;
  ComboBox::MenuChosen(u"Edit/Other", &combo);
  EXPECT_EQ(combo.selected, 1);
  EXPECT_EQ(combo.text, String(u"View"));
}

TEST_F(Combos, SetClampsOnlyWithItsFlag) {
  build({u"a", u"b", u"c"});
  // With three rows, 7 clamps to 2, or selects nothing without the flag. A negative index selects
  // nothing even with the flag: -3 becomes -1, not 0.
  struct Case {
    Byte flags;
    Int index, selected;
  } cases[] = {{COMBO_CLAMP, 7, 2}, {0, 7, -1}, {0, 1, 1}, {COMBO_CLAMP, -3, -1}};
  for (const Case &c : cases) {
    // Each case starts from row 0, quietly, so the result of the case before cannot pass for its
    // own.
    combo.set(0, QUIET);
    combo.comboFlags = c.flags;
    combo.set(c.index);
    EXPECT_EQ(combo.selected, c.selected) << Int(c.flags) << " " << c.index;
    EXPECT_EQ(combo.text, c.selected >= 0 ? String(combo.menu.rowName(c.selected)) : String());
  }
  // Quiet sets call nothing.
  ComboCalls = 0;
  // The last case left nothing selected, so this is a real change, and only QUIET keeps the
  // callback from running.
  combo.set(2, QUIET);
  EXPECT_EQ(ComboCalls, 0);
  combo.set(0);
  EXPECT_EQ(ComboCalls, 1);
}

TEST_F(Combos, StepsSkipRowsThatCannotBeChosen) {
  build({u"label", u"a", u"b", u"c"}, 0);
  // Row 0 is a label. From no selection, -1 finds nothing and 1 skips the label to row 1. Another
  // -1 stays there, as only the label lies before it. Then 2 reaches row 3, the last, where 1 has
  // no effect; -2 returns to row 1, and 0 changes nothing.
  struct Step {
    Int n, selected;
  } steps[] = {{-1, -1}, {1, 1}, {-1, 1}, {2, 3}, {1, 3}, {-2, 1}, {0, 1}};
  for (const Step &s : steps) {
    combo.step(s.n);
    EXPECT_EQ(combo.selected, s.selected) << s.n;
  }
  // Up and Down step a focused box.
  combo.activate();
  tap(HID_DOWN);
  EXPECT_EQ(combo.selected, 2);
}

TEST_F(Combos, AClickOpensTheMenuBelowAndAChosenRowClosesIt) {
  build({u"a", u"b", u"c"});
  click(Vec2(-0.25f, 0.45f));
  EXPECT_TRUE(combo.on);
  ASSERT_EQ(GUI.menu, &combo.menu);
  // The menu's top meets the box's bottom at 0.4, and its client area starts at the box's left
  // edge.
  EXPECT_NEAR(combo.menu.rect_.max.y, 0.4f, 1e-5f);
  EXPECT_NEAR(combo.menu.clientRect().min.x, -0.5f, 1e-5f);
  Vec2 row1(combo.menu.clientRect().min.x + 0.02f, combo.menu.clientRect().max.y - 1.5f * combo.menu.list.rowHeight);
  // The pointer rests on the row for a frame before the click.
  pointAt(row1);
  frame();
  click(row1);
  EXPECT_EQ(combo.selected, 1);
  EXPECT_EQ(combo.text, String(u"b"));
  EXPECT_EQ(ComboCalls, 1);
  EXPECT_FALSE(combo.menu.visible);
  frame();
  EXPECT_FALSE(combo.on);
}

TEST_F(Combos, TheWheelStepsTheBoxUnlessARegionsBarTookItFirst) {
  build({u"a", u"b", u"c"});
  Region region;
  region.create(Rect(-1, 0, 0, 0.6f));
  desktop().add(region);
  region.add(combo);
  // Set after the box joins the region, whose left-top corner (-1, 0.6) is the origin of these
  // coordinates.
  combo.rect(Rect(0.1f, -0.2f, 0.5f, -0.1f));  // (-0.9, 0.4) to (-0.5, 0.5) on screen
  combo.set(0, QUIET);
  pointAt(Vec2(-0.7f, 0.45f));
  frame();
  // A wheel step of -1 moves the selection forward, from 0 to 1.
  InputServices.mouseWheel(0, -1);
  frame();
  EXPECT_EQ(combo.selected, 1);
  // Content past the view makes the bar scrollable: it takes the wheel first.
  Ko::Test::Button tall;
  // Its bottom lies 2 below the region's top while the region is only 0.6 high, so the content
  // overflows.
  tall.create(Rect(0, -2, 0.1f, -1.9f));
  region.add(tall);
  ASSERT_TRUE(ScrollArea::InUse(region.area.vertical));
  InputServices.mouseWheel(0, -1);
  frame();
  // The selection stays at 1 and the offset grows: one wheel step must not act on both.
  EXPECT_EQ(combo.selected, 1);
  EXPECT_GT(region.area.vertical.wantedOffset(), 0);
  // The region and the button are locals, gone before TearDown runs. The children are cleared
  // before the region that holds them.
  combo.clear();
  tall.clear();
  region.clear();
}
}  // namespace Ko::ListTests
