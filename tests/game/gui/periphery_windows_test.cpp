// The tavern-template list and the windows that are created and hidden but never opened, made
// from the game's archive.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "engine/io/file.h"
#include "engine/io/filesystem.h"
#include "game/content/scenario.h"
#include "menu_fixture.h"
#include "tests/game/frame/wired_start_up.h"

namespace {
using namespace Ko;
using MenuTest::Text8;
using W = GameWindowId;
namespace fs = std::filesystem;

// A template's head as the template window writes it, then bytes no list reads.
void WriteTemplate(const std::string &file, const Char *name, const Char *author, const Char *description) {
  fs::create_directories("Taverns");
  File f;
  f.writeMem(256);
  f.putStr(String(name));
  f.putStr(String(author));
  f.putStr(String(description));
  f.putStr(String(u"the world objects"));
  f.pos(0);
  ASSERT_TRUE(CopyToSafe(f, String(("Taverns/" + file).c_str())));
}

class TavernList : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    if (HasFatalFailure()) return;
    create({W::GUI_TavernList});
  }
  bool open() { return visible(guiTavernList, u"bg"); }
  void pick(Int row) {
    click(guiTavernList.list.elementScreenRect(row).center());
    ASSERT_EQ(guiTavernList.list.cursor, row);
  }
  Int rowNamed(const char *name) {
    for (Int v = 0; v < guiTavernList.list.visCount; ++v)
      if (Text8(guiTavernList.list.visToData(v)->name) == name) return v;
    return -1;
  }
};

TEST_F(TavernList, APickedTemplateShowsItsNameAuthorAndDescription) {
  WriteTemplate("Inn.tavern", u"Inn", u"Ada", u"Two rooms and a cellar");
  WriteTemplate("Barn.tavern", u"Barn", u"Bo", u"One hall");
  WriteTemplate("notes.txt", u"Not listed", u"", u"");
  guiTavernList.fill();
  ASSERT_EQ(guiTavernList.list.visCount, 2);
  guiTavernList.show();
  frame();
  pick(rowNamed("Inn"));
  EXPECT_EQ(text(guiTavernList, u"name"), "Inn");
  EXPECT_EQ(text(guiTavernList, u"author"), "Ada");
  EXPECT_EQ(text(guiTavernList, u"desc"), "Two rooms and a cellar");
  pick(rowNamed("Barn"));
  EXPECT_EQ(text(guiTavernList, u"author"), "Bo");
  // A fill that finds fewer files lets go of the old rows.
  fs::remove("Taverns/Barn.tavern");
  guiTavernList.fill();
  EXPECT_EQ(guiTavernList.list.visCount, 1);
  EXPECT_EQ(guiTavernList.list.cursor, -1);
}

TEST_F(TavernList, YesHidesTheWindowWithOrWithoutATemplateThatReads) {
  WriteTemplate("Inn.tavern", u"Inn", u"Ada", u"");
  guiTavernList.fill();
  guiTavernList.show();
  frame();
  // No row under the cursor: only hidden, the texts as they were.
  call(guiTavernList, u"yes");
  EXPECT_FALSE(open());
  EXPECT_EQ(text(guiTavernList, u"name"), "");

  guiTavernList.show();
  frame();
  pick(0);
  // The file went after the scan: nothing loads, the window still closes.
  fs::remove("Taverns/Inn.tavern");
  call(guiTavernList, u"yes");
  EXPECT_FALSE(open());
}

TEST_F(TavernList, TheSandboxStartShowsTheListOnlyWhenATemplateIsThere) {
  FrameTest::WiredStartUp wired;
  GUI_TavernList::showFromSandboxStart();
  EXPECT_FALSE(open());
  WriteTemplate("Inn.tavern", u"Inn", u"Ada", u"");
  GUI_TavernList::showFromSandboxStart();
  EXPECT_TRUE(open());
  EXPECT_EQ(guiTavernList.list.visCount, 1);
}

// The windows nothing opens.
class Unopened : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    if (HasFatalFailure()) return;
    // Only these three: a game loaded before may have filled the database.
    scenario.residents.clear();
    for (const Char *key : {u"ann", u"bert", u"cora"}) {
      Resident &r = *scenario.residents.getOrCreate(String(key));
      r.key = key;
      r.name = String(key) + u" Name";
    }
    create({W::GUI_Residents, W::GUI_BuildItems, W::GUI_ResidentInfo, W::GUI_Market});
  }
  void TearDown() override {
    scenario.residents.clear();
    MenuWindows::TearDown();
  }
};

TEST_F(Unopened, AreHiddenAfterCreateAndAgainByHideAll) {
  struct Case {
    GuiObjs *window;
    const Char *root;
  };
  const Case cases[] = {{&guiResidents, u""}, {&guiBuildItems, u"bg"}, {&guiResidentInfo, u""}, {&guiMarket, u"loc"}};
  for (const Case &c : cases) EXPECT_FALSE(visible(*c.window, c.root)) << Text8(String(c.root));
  gameGui.hideAll();
  frame();
  for (const Case &c : cases) EXPECT_FALSE(visible(*c.window, c.root));
  // The picture window kept where its picture goes.
  EXPECT_GT(guiResidentInfo.pictureRect.max.x, guiResidentInfo.pictureRect.min.x);
  EXPECT_EQ(guiResidentInfo.windowLeftTop.x, guiResidentInfo.get(u"", GO_WINDOW).rect_.min.x);
}

TEST_F(Unopened, TheResidentsListCopiesTheDatabaseFromItsLastEntry) {
  ASSERT_EQ(guiResidents.residents.count(), 3);
  std::vector<std::string> keys;
  for (Int i = 0; i < guiResidents.residents.count(); ++i) keys.push_back(Text8(guiResidents.residents[i].key));
  EXPECT_EQ(keys, (std::vector<std::string>{"cora", "bert", "ann"}));
  EXPECT_EQ(guiResidents.residentList.absCount, 3);
  // Copies: a change of the database shows only after the next fill.
  scenario.residents.find(String(u"ann"))->name = String(u"Changed");
  EXPECT_EQ(Text8(guiResidents.residents[2].name), "ann Name");
  guiResidents.fill();
  EXPECT_EQ(Text8(guiResidents.residents[2].name), "Changed");
  EXPECT_EQ(guiResidents.list.absCount, 0);
}

TEST_F(Unopened, AnItemChoiceShowsThePressedButtonsImageNameAndPrice) {
  for (const Char *name : {u"i1", u"i2", u"i3", u"i4", u"i5", u"i6", u"i7"})
    EXPECT_FALSE(guiBuildItems.get(name, GO_BUTTON).visible) << Text8(String(name));
  guiBuildItems.text = String(u"Oak table");
  guiBuildItems.price = 120;
  call(guiBuildItems, u"i2");
  const Image *second = guiBuildItems.get<Button>(u"i2", GO_BUTTON).image.get();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, guiBuildItems.get<Button>(u"i1", GO_BUTTON).image.get());
  EXPECT_EQ(guiBuildItems.chosen, 1);
  EXPECT_EQ(guiBuildItems.get<GuiImage>(u"icon", GO_IMAGE).image.get(), second);
  EXPECT_EQ(text(guiBuildItems, u"name"), "Oak table");
  EXPECT_EQ(text(guiBuildItems, u"price"), "120");
  call(guiBuildItems, u"i3");
  EXPECT_EQ(guiBuildItems.chosen, 2);
  EXPECT_EQ(guiBuildItems.get<GuiImage>(u"icon", GO_IMAGE).image.get(),
            guiBuildItems.get<Button>(u"i3", GO_BUTTON).image.get());
}

TEST_F(Unopened, TheMarketsPageButtonsOnlyCount) {
  call(guiMarket, u"R_next");
  call(guiMarket, u"R_next");
  call(guiMarket, u"R_prev");
  EXPECT_EQ(guiMarket.page, 1);
  EXPECT_EQ(guiMarket.list.absCount, 0);
  EXPECT_FALSE(visible(guiMarket, u"loc"));
}
}  // namespace
