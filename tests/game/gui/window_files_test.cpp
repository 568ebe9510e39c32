// Every window of the game and of the editor made from the file that the content tool wrote into
// the game's archive, on the OpenGL device (the skin and its font need one), with the names each
// create (and the start-up's setting of the texts) asks for and its file lacks recorded instead of
// ending the program; and the recorder catching an element taken out of a description.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "engine/io/pak_set.h"
#include "game/gui/gui_element_images.h"
#include "gui_picture_fixture.h"
#include "missing_objects.h"
#include "tools/lib/pak_writer.h"

namespace {
using namespace Ko;
using W = GameWindowId;

class WindowFilesComplete : public Ko::Test::GuiPicture {
 protected:
  void SetUp() override {
    openGui();
    if (HasFatalFailure()) return;
    // TulButtons take their pictures from the element table, as at start-up.
    initGuiElementAssets();
  }
  void TearDown() override {
    for (Int i = 0; i < EditorWindowCount; ++i)
      if (editorWindows[i].window) editorWindows[i].window->del();
    editorModeBar.del();
    guiElementImages.map.clear();
    Ko::Test::GuiPicture::TearDown();
  }
  // The archive again without the overriding one.
  static void remount() {
    Paks.del();
    Paks.addExeResources();
    ASSERT_TRUE(Paks.addFile(String(KO_PROJECT_PAK)));
  }
};

// The editor's start makes the mode bar, then every row that has a create.
void CreateEditorWindows() {
  editorModeBar.create();
  createEditorWindows();
}

TEST_F(WindowFilesComplete, EveryWindowFindsEachElementItAsksForInItsFile) {
  GuiTest::MissingRecorder recorder;
  // In the start-up's order: the message box, the create-all list, the save and load window,
  // then the menu's, the end of the game's and any other window of the table.
  gameGui.create(W::GUI_Alert);
  gameGui.createAll();
  gameGui.create(W::GUI_SaveLoad);
  for (Int i = 0; i < GameWindowCount; ++i) {
    GameWindow &w = gameWindows[i];
    if (w.created) continue;
    EXPECT_NE(w.create, nullptr) << GuiTest::NameOf(*w.window) << " has no create";
    gameGui.create(GameWindowId(i));
  }
  // The texts that the start-up sets next reach further elements.
  gameGui.setTexts();
  Int editors = 0;
  CreateEditorWindows();
  for (const GameWindow &w : gameWindows)
    EXPECT_GT(w.window->entries.count(), 0) << GuiTest::NameOf(*w.window) << " loaded no file";
  for (Int i = 0; i < EditorWindowCount; ++i) {
    if (!editorWindows[i].create) continue;
    ++editors;
    EXPECT_GT(editorWindows[i].window->entries.count(), 0) << GuiTest::WindowName(*editorWindows[i].window);
  }
  EXPECT_GT(editorModeBar.entries.count(), 0);
  EXPECT_GE(editors, 24);  // the rows built so far; the others make nothing yet
  EXPECT_TRUE(recorder.missing.empty()) << recorder.list();
}

std::string Description(const std::string &key) {
  std::ifstream in(std::string(KO_SOURCE_DIR) + "/content/gui/" + key + ".txt");
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// The description without its line that starts with `line`.
std::string Without(std::string text, const std::string &line) {
  const size_t at = text.rfind(line, 0) == 0 ? 0 : text.find("\n" + line);
  EXPECT_NE(at, std::string::npos) << line;
  if (at == std::string::npos) return text;
  const size_t start = at == 0 ? 0 : at + 1, end = text.find('\n', start);
  text.erase(start, end == std::string::npos ? std::string::npos : end - start + 1);
  return text;
}

TEST_F(WindowFilesComplete, AnElementTakenOutOfADescriptionIsNamedWithItsWindowAndKind) {
  const struct {
    const char *key, *line, *expected;
    UID file;
    void (*create)();
  } cases[] = {
      {"Alert", "Button yes ", "GUI_Alert: Button \"yes\"", AssetIds::Gui::Alert,
       [] { gameGui.create(W::GUI_Alert); }},
      {"Alert", "Text alert ", "GUI_Alert: Text \"alert\"", AssetIds::Gui::Alert, [] { gameGui.create(W::GUI_Alert); }},
      {"HireOffers", "Text prof ", "GUI_HireOffers: Text \"prof\"", AssetIds::Gui::HireOffers,
       [] { gameGui.create(W::GUI_HireOffers); }},
      {"SandboxSetup", "Button close ", "GUI_SandboxSetup: Button \"close\"", AssetIds::Gui::SandboxSetup,
       [] { gameGui.create(W::GUI_SandboxSetup); }},
      {"EditorModeBar", "Button local ", "EditorModeBar: Button \"local\"", AssetIds::Gui::EditorModeBar,
       [] { editorModeBar.create(); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    const std::string description = Without(Description(c.key), c.line);
    const std::string pak = Tool::WritePak(
        {Tool::PakEntry::File(std::u16string(c.file.toText()()), GuiTest::GuiFile(description))});
    ASSERT_TRUE(Paks.addMem(pak.data(), Int(pak.size())));
    {
      GuiTest::MissingRecorder recorder;
      c.create();
      ASSERT_EQ(recorder.missing.size(), 1u) << recorder.list();
      EXPECT_EQ(recorder.missing[0].text(), c.expected);
    }
    // The whole description again: nothing is missing.
    remount();
    GuiTest::MissingRecorder recorder;
    c.create();
    EXPECT_TRUE(recorder.missing.empty()) << recorder.list();
  }
}
}  // namespace
