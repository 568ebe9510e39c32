// What the management windows share: each staff window made from the file the content tool
// wrote, a file lacking an element or giving it another kind ending the create, the close
// element glued only while the window is open, and a list's hover help.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/gui/controls/region.h"
#include "engine/gui/controls/window.h"
#include "game/content/list_elm.h"
#include "staff_fixture.h"

namespace {
using namespace Ko;
using MenuTest::Text8;
using StaffTest::StaffWindows;
using W = GameWindowId;

// Checks the staff windows from two sides: as made from the game's archive, and as made from
// descriptions spoiled on purpose. For the second, Description reads a window's source text,
// Without drops or swaps one line, and the result is written to a folder under the window's asset
// id before create runs. The remaining tests open a window or build a small list, change positions
// or the mouse, and run an update or a frame before reading the result, because gluing and hover
// help happen there.
std::string Description(const char *window) {
  std::ifstream in(std::string(KO_SOURCE_DIR) + "/content/gui/" + window + ".txt");
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// The description with its first line starting with `line` replaced (an empty one dropped).
std::string Without(std::string text, const std::string &line, const std::string &replacement = "") {
  // A match must begin a line. The very first line has no newline before it, so it is tested on
  // its own; elsewhere the found position is that of the newline, and the line starts one further.
  const size_t at = text[0] == line[0] && text.rfind(line, 0) == 0 ? 0 : text.find("\n" + line);
  EXPECT_NE(at, std::string::npos) << line;
  const size_t start = at == 0 ? 0 : at + 1, end = text.find('\n', start);
  // The count includes the line's own newline, so an empty replacement leaves no blank line, and
  // any other gets a newline back.
  text.replace(start, end - start + 1, replacement.empty() ? "" : replacement + "\n");
  return text;
}

// Adds nothing to StaffWindows; it gives these tests a suite name of their own.
class ShapeOfTheStaffWindows : public StaffWindows {};

TEST_F(ShapeOfTheStaffWindows, EachIsMadeFromTheArchiveHidden) {
  const struct {
    W id;
    GuiObjs *window;
    const Char *root;
  } windows[] = {{W::GUI_Worker, &guiWorker, u"MovingWindowWorker"},
                 {W::GUI_WorkerList, &guiWorkerList, u"bg"},
                 {W::GUI_WorkerHire, &guiWorkerHire, u"bg"},
                 {W::GUI_FireWorker, &guiFireWorker, u"bg"},
                 {W::GUI_LevelUp, &guiLevelUp, u""}};
  for (const auto &w : windows) {
    SCOPED_TRACE(GuiTest::NameOf(*w.window));
    EXPECT_TRUE(gameWindow(w.id).created);
    EXPECT_FALSE(w.window->get(w.root, GO_WINDOW).visible);
  }
  EXPECT_FALSE(guiWorker.isOpen());
  // Names of two kinds are two elements.
  EXPECT_NE(&guiWorker.get(u"mood", GO_WINDOW), &guiWorker.get(u"mood", GO_PROGRESS));
  EXPECT_NE(&guiFireWorker.get(u"close", GO_WINDOW), &guiFireWorker.get(u"close", GO_BUTTON));
}

TEST(StaffWindowFiles, AMissingElementOrOneOfAnotherKindEndsTheCreateWithItsName) {
  Ko::Test::PlaceholderAssets assets;
  GuiTest::WindowTable table(true);
  GuiTest::CurrentFolder folder;
  // An empty replacement removes the element, any other keeps its name under a different kind;
  // both must end with the same message. The space closing each `line` keeps a name from matching
  // a longer one that begins with it.
  struct Case {
    W id;
    const char *file, *line, *replacement, *missing;
    UID asset;
  } cases[] = {
      {W::GUI_FireWorker, "FireWorker", "Button fire ", "", "fire", AssetIds::Gui::FireWorker},
      {W::GUI_FireWorker, "FireWorker", "Window close ", "Region close rect=0.12,0.4,0.25,0.52", "close",
       AssetIds::Gui::FireWorker},
      {W::GUI_LevelUp, "LevelUp", "Image l6 ", "", "l6", AssetIds::Gui::LevelUp},
      {W::GUI_WorkerList, "WorkerList", "Region \"\" ", "", "", AssetIds::Gui::WorkerList},
      {W::GUI_WorkerHire, "WorkerHire", "Button w5 ", "Text w5", "w5", AssetIds::Gui::WorkerHire},
      {W::GUI_Worker, "Worker", "Progress mood ", "Text mood", "mood", AssetIds::Gui::Worker},
      {W::GUI_Worker, "Worker", "CheckBox bh8 ", "", "bh8", AssetIds::Gui::Worker},
      {W::GUI_Worker, "Worker", "Region sicknessEffectRegionBG ", "", "sicknessEffectRegionBG",
       AssetIds::Gui::Worker},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    folder.write(c.asset, GuiTest::GuiFile(Without(Description(c.file), c.line, c.replacement)));
    // The create runs in a child process, so its exit does not end the test program, and the next
    // case starts with the window table as it was. The unnamed region is reported with empty
    // quotes.
    EXPECT_EXIT(gameGui.create(c.id), ::testing::ExitedWithCode(255),
                std::string("Can't find Gui Object \"") + c.missing + "\"");
  }
}

TEST_F(ShapeOfTheStaffWindows, AHiddenWindowGetsNoUpdateAndItsCloseFrameStaysPut) {
  Worker &w = worker();
  GuiObj &bg = guiFireWorker.get(u"bg", GO_WINDOW), &close = guiFireWorker.get(u"close", GO_WINDOW);
  guiFireWorker.open(&w);
  const Rect before = close.rect_;
  // Moving bg does not carry close along; that is done in the window's update, which the next call
  // does not reach until show().
  bg.moveLeftTopTo(Vec2(-0.2f, 0.3f));
  gameGui.update();
  // Compared exactly, since nothing may have touched the rectangle; the glued position below is
  // computed and gets a tolerance.
  EXPECT_EQ(close.rect_.min.x, before.min.x);
  EXPECT_EQ(close.rect_.max.y, before.max.y);
  guiFireWorker.show();
  gameGui.update();
  // With bg's left top at (-0.2, 0.3), close starts 0.62 to the right of that edge and shares its
  // top.
  EXPECT_NEAR(close.rect_.min.x, 0.42f, 1e-5);
  EXPECT_NEAR(close.rect_.max.y, 0.3f, 1e-5);
}

TEST_F(ShapeOfTheStaffWindows, AListsTooltipIsTheSelectedRowsHelpOnlyWhileThatRowIsUnderTheMouse) {
  GuiObjs window;
  ASSERT_TRUE(GuiTest::Load(window, "Window bg rect=-0.5,-0.5,0.5,0.5\n"
                                    "Region rows parent=bg rect=0.05,-0.95,0.95,-0.05\n"));
  desktop().addObjs(window);
  // Declared before the list, so that the list, which shows these rows, is destroyed first.
  Memc<ListElm> rows;
  for (const Char *help : {u"first help", u"second help"}) {
    ListElm &r = rows.New();
    r.text = u"row";
    r.key2 = help;
  }
  List<ListElm> list;
  // The column reads a String at the offset of text, so the help in key2 is not shown in the row
  // itself.
  const ListColumn column(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), 1.0f, String(u"Name"));
  list.create().setColumns(&column, 1, false);
  window.get(u"rows", GO_REGION).add(list);
  list.setData(rows);
  window.show();
  frame();
  const Vec2 first = list.elementScreenRect(0).center(), second = list.elementScreenRect(1).center();
  struct Case {
    Int selected;
    Vec2 mouse;
    const char *tooltip;
  } cases[] = {{0, first, "first help"}, {0, second, ""}, {1, second, "second help"}, {-1, first, ""}};
  // One list serves all cases, so an empty tooltip after a filled one also proves that the old
  // help is cleared. A selection of -1 means no row, and then hovering gives nothing.
  for (const Case &c : cases) {
    list.cursor = c.selected;
    pointAt(c.mouse);
    // The help is worked out inside the frame, after the mouse has been placed.
    frameThen([&] { listHoverHelp(list); });
    EXPECT_EQ(Text8(list.desc), c.tooltip) << c.selected;
  }
  list.clearData(1);
  window.del();
}
}  // namespace
