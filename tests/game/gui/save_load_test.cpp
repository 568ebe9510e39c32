/*
 * Drives the save and load window over real files in a Save folder below the working directory,
 * and checks both the files and the window. openIn() picks the mode, 1 for saving and 0 for
 * loading, and the tests then act through the name line, the list and the buttons. WriteHeader()
 * plants saves that have only a header; Saves(), ReadAll() and SaveTest::Parse() read back what
 * the window wrote. Loading is followed only up to the request: the chosen path, the starter and
 * the pending state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/datetime.h"
#include "engine/gui/controls/text_line.h"
#include "engine/io/file.h"
#include "engine/io/filesystem.h"
#include "game/base/end_states.h"
#include "game/base/save_game.h"
#include "menu_fixture.h"
#include "tests/game/frame/save_support.h"

namespace {
using namespace Ko;
using MenuTest::Text8;
using W = GameWindowId;
namespace fs = std::filesystem;

// Opened as binary so that no byte is translated. A file that can't be opened gives an empty
// string.
std::string ReadAll(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A save's header as an older or newer build wrote it: version, name and date, no picture.
void WriteHeader(const std::string &path, Int version, const Char *name, Int year) {
  File f;
  f.writeMem(256);
  f.put(&version, 4);
  f.putStr(String(name));
  DateTime t;
  t.year = year;
  t.month = 5;
  t.day = 1;
  t.save(f);
  // Back to the start, since the copy has to begin with the version and not behind the date just
  // written.
  f.pos(0);
  // A failure here ends only this helper; the calling test runs on.
  ASSERT_TRUE(CopyToSafe(f, String(path.c_str())));
}

// The order of a directory walk is unspecified, so the tests take saves[0] only after making sure
// that there is one file. A missing Save folder makes the iterator throw.
std::vector<fs::path> Saves() {
  std::vector<fs::path> out;
  for (const auto &e : fs::recursive_directory_iterator("Save"))
    if (e.is_regular_file()) out.push_back(e.path());
  return out;
}

class SaveWindow : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    if (HasFatalFailure()) return;
    fs::create_directories("Save/sub");
    create({W::GUI_Alert, W::GUI_SaveLoad});
  }
  void openIn(Int saveMode) {
    // Set before the window opens, because the title, the buttons and the name line depend on the
    // mode.
    guiSaveLoad.saveMode = saveMode;
    guiSaveLoad.show();
    guiSaveLoad.open();
    frame();
  }
  // The name stands for a text line, a button and a text, so the kind has to be given.
  TextLine &nameLine() { return guiSaveLoad.get<TextLine>(u"es", GO_TEXTLINE); }
  // The row clicked in the list, as the player picks it.
  void pick(Int row) {
    click(guiSaveLoad.list.elementScreenRect(row).center());
    ASSERT_EQ(guiSaveLoad.list.cursor, row);
  }
  std::vector<std::string> listedNames() {
    std::vector<std::string> out;
    // Goes through the visible positions, so the names come in the order the player sees.
    for (Int v = 0; v < guiSaveLoad.list.visCount; ++v) out.push_back(Text8(guiSaveLoad.list.visToData(v)->name));
    return out;
  }
};

// With nothing typed the file gets a random stem of 24 characters, while the name in the header
// stays empty and is not filled with that id.
TEST_F(SaveWindow, AnEmptyNameSavesUnderARandomIdWithAnEmptyHeaderName) {
  openIn(1);
  EXPECT_TRUE(visible(guiSaveLoad, u"es", GO_TEXTLINE));
  nameLine().set(String(), QUIET);
  call(guiSaveLoad, u"es");
  std::vector<fs::path> saves = Saves();
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].parent_path(), fs::path("Save"));
  EXPECT_EQ(saves[0].extension(), ".sav");
  EXPECT_EQ(saves[0].stem().string().size(), 24u);
  SaveTest::SavedFile s = SaveTest::Parse(ReadAll(saves[0]));
  EXPECT_TRUE(s.read);
  EXPECT_EQ(s.version, 2002);
  EXPECT_EQ(s.name, "");
  // The window stays open with the new save listed.
  EXPECT_TRUE(visible(guiSaveLoad, u""));
  EXPECT_EQ(guiSaveLoad.list.visCount, 1);
}

// The file name is made fit for the folder, but the header keeps the typed text unchanged. Of the
// dotted names only the one with spaces falls back to a random stem.
TEST_F(SaveWindow, ATypedNameStaysInsideTheSaveFolderAndTheHeaderKeepsIt) {
  struct Case {
    const Char *typed;
    bool randomName;
  } cases[] = {{u"../x", false}, {u"a/b\\c", false}, {u"/etc/x", false}, {u"..", false}, {u" . ", true}, {u"", true}};
  openIn(1);
  for (const Case &c : cases) {
    SCOPED_TRACE(Text8(c.typed));
    // Emptied for each case, so that the one file found is the one just written.
    fs::remove_all("Save");
    fs::create_directories("Save");
    nameLine().set(String(c.typed), QUIET);
    call(guiSaveLoad, u"es");
    std::vector<fs::path> saves = Saves();
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].parent_path(), fs::path("Save"));
    if (c.randomName) {
      EXPECT_EQ(saves[0].stem().string().size(), 24u);
    }
    EXPECT_EQ(SaveTest::Parse(ReadAll(saves[0])).name, Text8(c.typed));
  }
  // Where "../x" would have landed if it were followed from the Save folder.
  EXPECT_FALSE(fs::exists("x.sav"));
}

// The selected row decides the file and the name, and the typed text is ignored. Unlike saving
// under a new name, this closes the window.
TEST_F(SaveWindow, SavingOverASelectedRowKeepsItsNameAndClosesTheWindow) {
  WriteHeader("Save/sub/keep.sav", 2002, u"Old name", 2020);
  openIn(1);
  pick(0);
  nameLine().set(String(u"typed"), QUIET);
  call(guiSaveLoad, u"sl");
  std::vector<fs::path> saves = Saves();
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0], fs::path("Save/sub/keep.sav"));
  SaveTest::SavedFile s = SaveTest::Parse(ReadAll(saves[0]));
  EXPECT_TRUE(s.read);  // written again: now with a picture
  EXPECT_EQ(s.name, "Old name");
  EXPECT_GT(s.time.year, 2020);
  EXPECT_FALSE(visible(guiSaveLoad, u""));
}

// The order comes from the date in the header: c.sav is written last but stands in the middle with
// its 2022.
TEST_F(SaveWindow, TheListIsNewestFirstWithSubfoldersAndRemoveDeletesAtOnce) {
  WriteHeader("Save/a.sav", 2002, u"oldest", 2020);
  WriteHeader("Save/sub/b.sav", 2002, u"newest", 2024);
  WriteHeader("Save/c.sav", 2002, u"middle", 2022);
  openIn(0);
  EXPECT_FALSE(visible(guiSaveLoad, u"es", GO_TEXTLINE));
  EXPECT_EQ(listedNames(), (std::vector<std::string>{"newest", "middle", "oldest"}));
  pick(0);
  call(guiSaveLoad, u"remove");
  EXPECT_FALSE(fs::exists("Save/sub/b.sav"));
  EXPECT_EQ(listedNames(), (std::vector<std::string>{"middle", "oldest"}));
  // Without a row nothing goes.
  guiSaveLoad.list.cursor = -1;
  call(guiSaveLoad, u"remove");
  EXPECT_EQ(Saves().size(), 2u);
}

// The limit lies between the two versions: 648 is refused with a plain message and leaves the load
// request untouched, 649 is accepted.
TEST_F(SaveWindow, AnOldSaveIsRefusedWithoutALoadRequestAndANewOneStartsTheLoad) {
  WriteHeader("Save/old.sav", 648, u"old", 2020);
  openIn(0);
  pick(0);
  call(guiSaveLoad, u"sl");
  EXPECT_TRUE(visible(guiAlert, u"bg"));
  EXPECT_FALSE(guiAlert.get(u"yes", GO_BUTTON).visible);
  EXPECT_EQ(text(guiAlert, u"alert"), "This save file is from old version and can't be loaded.");
  EXPECT_EQ(saveList.loadRequested, 0);
  EXPECT_FALSE(saveList.chosenSavePath.is());
  EXPECT_EQ(chosenStarter, nullptr);
  EXPECT_EQ(PendingState, pending_);
  EXPECT_TRUE(visible(guiSaveLoad, u""));

  guiAlert.hide();
  // Removed so that row 0 is the new save when the list is filled again.
  fs::remove("Save/old.sav");
  WriteHeader("Save/new.sav", 649, u"new", 2020);
  openIn(0);
  pick(0);
  call(guiSaveLoad, u"sl");
  EXPECT_EQ(saveList.loadRequested, 1);
  EXPECT_EQ(Text8(saveList.chosenSavePath), "Save/new.sav");
  EXPECT_EQ(chosenStarter, &initializerLoad);
  EXPECT_EQ(PendingState, &LoadTransitState);
  EXPECT_FLOAT_EQ(MenuTest::FadeAsked, 1.0f);
  EXPECT_FALSE(visible(guiSaveLoad, u""));
}

// The same window is opened in both modes, one after the other, so the second half also shows that
// the controls for saving are hidden again.
TEST_F(SaveWindow, TheModeSetsTheTitleAndTheMainButton) {
  langTexts.set(String(u"gui.MainMenuSave"), String(u"Save title"), false);
  langTexts.set(String(u"gui.SLesButton"), String(u"Save it"), false);
  langTexts.set(String(u"basic.loadGame"), String(u"Load it"), false);
  openIn(1);
  EXPECT_EQ(text(guiSaveLoad, u"title"), "Save title");
  EXPECT_EQ(buttonText(guiSaveLoad, u"sl"), "Save it");
  EXPECT_TRUE(visible(guiSaveLoad, u"es", GO_BUTTON));
  openIn(0);
  EXPECT_EQ(text(guiSaveLoad, u"title"), "Load it");
  EXPECT_EQ(buttonText(guiSaveLoad, u"sl"), "Load it");
  EXPECT_FALSE(visible(guiSaveLoad, u"es", GO_BUTTON));
  EXPECT_FALSE(visible(guiSaveLoad, u"es", GO_TEXT));
}
}  // namespace
