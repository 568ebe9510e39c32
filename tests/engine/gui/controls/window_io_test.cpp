// The file dialog over temporary folders, fed whole frames as the message procedure feeds the
// devices: names, extensions and the root, the listing, overwrite and trash questions, new
// folders, renames that keep both files, Up, picking folders, exploring and quick paths.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/program.h"
#include "engine/gui/controls/msg_box.h"
#include "engine/gui/controls/window_io.h"
#include "engine/io/filesystem.h"
#include "engine/platform/os/shell_posix.h"
#include "tests/engine/gui/controls/list_fixture.h"
#include "tests/support/temp_folder.h"

namespace Ko::WindowIOTests {
namespace {
namespace fs = std::filesystem;
using namespace FileDialog;
using ListTests::HID_ENTER;
using ListTests::HID_ESCAPE;
// USB HID usage numbers, the form in which tap names a key.
enum : Int { HID_BACKSPACE = 42, HID_F2 = 59, HID_F4 = 61, HID_DELETE = 76 };

// Encodes one UTF-16 unit at a time into one to three bytes: 0x17C gives 0xC5 0xBC. Surrogate
// pairs are not joined, so names compared through this must stay within the basic plane.
std::string U8(const String &s) {
  std::string out;
  for (Int i = 0; i < s.length(); ++i) {
    Char c = s[i];
    if (c < 0x80) out += char(c);
    else if (c < 0x800) out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
    else out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
  }
  return out;
}
String Str(const std::string &s) { return String(s.c_str()); }
// The temporary stream closes at the end of the statement, so the bytes are on disk before the
// next line of a test looks for them.
void WriteFile(const fs::path &p, const std::string &text) { std::ofstream(p, std::ios::binary) << text; }
// A file that can't be opened reads as an empty string, so comparing with non-empty text also
// proves that the file exists.
std::string ReadFile(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An environment variable set for a scope.
class EnvVar {
 public:
  // Keeps the name's pointer, not a copy: the name must outlive the object, as a string literal
  // does.
  EnvVar(const char *name, const std::string &value) : name_(name) {
    const char *old = std::getenv(name);
    // Null means the variable was unset, which the destructor must restore differently from a
    // variable set to an empty value.
    had_ = old != nullptr;
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    if (had_) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~EnvVar() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char *name_;
  Bool had_ = false;
  std::string old_;
};

// Paths handed to the callbacks, in call order. They are globals because the callbacks ignore
// their user pointer; SetUp empties them between tests.
std::vector<std::string> Loads, Saves;
void LoadCall(const String &path, void *) { Loads.push_back(U8(path)); }
void SaveCall(const String &path, void *) { Saves.push_back(U8(path)); }

class Dialogs : public ListTests::ListFrames {
 protected:
  void SetUp() override {
    ListFrames::SetUp();
    // Without fades a closed window is hidden at once, so tests can check visibility after a frame
    // or two.
    GUI.closeFade = 0;
    GUI.windowFade = 0;
    Loads.clear();
    Saves.clear();
    // Ends in a slash like the dialog's own rootPath, so expected paths are formed by appending a
    // name.
    root = tmp.str() + "/";
  }
  void TearDown() override {
    // The favorites, recent folders, data path and language outlive the fixture. Left as they are,
    // they would leak into the next test; 9 is the language under which the other tests expect
    // English captions.
    io.clear();
    Favorites().clear();
    Recent().clear();
    DataPath.clear();
    ProgramServices.language = 9;
    ListFrames::TearDown();
  }
  // Creates the dialog afresh over root and shows it. The else chain belongs to the second if, so
  // folder mode runs selectDir and then activate, while save and load need no separate activate.
  void open(const Char *exts, Byte m, const std::string &sub = std::string()) {
    io.create(String(exts), Str(root), Str(sub), LoadCall, SaveCall);
    if (m == MODE_FOLDER) io.selectDir();
    if (m == MODE_SAVE) io.save();
    else if (m == MODE_LOAD) io.load();
    else io.activate();
    frame();
  }
  // Types a name into the empty name line and presses Enter there.
  void enterName(const Char *name) {
    // The line may hold text from an earlier step, and typing would add to it.
    io.textline.clearText(QUIET);
    io.textline.activate();
    type(name);
    frame();
    tap(HID_ENTER);
    frames(2);
  }
  // Returns the visible row, which is what elementScreenRect and the cursor use, or -1 when the
  // name isn't listed.
  Int row(const char *name) {
    for (Int v = 0; v < io.list.visCount; ++v)
      if (U8(io.list.visToData(v)->name) == name) return v;
    return -1;
  }
  // A click on the row puts the cursor there and the keyboard on the list.
  void clickRow(const char *name) {
    Int v = row(name);
    // A failed assertion leaves this helper but not the calling test; it keeps -1 from reaching
    // elementScreenRect.
    ASSERT_GE(v, 0) << name;
    click(io.list.elementScreenRect(v).center());
  }
  // Entries read "type:name", with 1 for a disk, 2 for a folder and 3 for a file, in the order of
  // io.files.
  std::vector<std::string> listed() {
    std::vector<std::string> out;
    for (const WindowIO::File &f : io.files) out.push_back(std::to_string(f.type) + ":" + U8(f.name));
    return out;
  }

  // Declared before io, so the folder is removed after the dialog is destroyed.
  Ko::Test::TempFolder tmp;
  std::string root;
  WindowIO io;
};

// A wanted extension is recognised in either case, so A.JPG stays as typed, while a.txt has an
// unwanted one and becomes a.txt.png. The save callback writes no file, so no overwrite question
// comes up between the cases.
TEST_F(Dialogs, SavingAppendsTheFirstExtensionLoadingNothing) {
  struct Case {
    Byte mode;
    const Char *name;
    const char *want;
  } cases[] = {
      {MODE_SAVE, u"a", "a.png"},
      {MODE_SAVE, u"A.JPG", "A.JPG"},
      {MODE_SAVE, u"a.txt", "a.txt.png"},
      {MODE_LOAD, u"a", "a"},
  };
  for (const Case &c : cases) {
    Loads.clear();
    Saves.clear();
    open(u"png|jpg", c.mode);
    enterName(c.name);
    const std::vector<std::string> &got = c.mode == MODE_SAVE ? Saves : Loads;
    ASSERT_EQ(got.size(), 1u) << c.want;
    EXPECT_EQ(got[0], root + c.want);
    EXPECT_FALSE(io.visible);
  }
  // A loaded name keeps its parameters for the callback; its folder becomes the most recent.
  Loads.clear();
  open(u"png|jpg", MODE_LOAD);
  enterName(u"b.png?x=1");
  ASSERT_EQ(Loads.size(), 1u);
  EXPECT_EQ(Loads[0], root + "b.png?x=1");
  EXPECT_EQ(U8(Recent()[0]), root);
}

TEST_F(Dialogs, ANameIsTypedStraightIntoTheOpenedDialog) {
  for (Byte m : {MODE_LOAD, MODE_SAVE}) {
    Loads.clear();
    Saves.clear();
    // With a single extension, loading completes the name as well, so both modes give typed.png.
    // With two, as in the test above, loading leaves the name alone.
    open(u"png", m);
    EXPECT_EQ(GUI.keyboard, &io.textline) << int(m);
    type(u"typed");
    frame();
    tap(HID_ENTER);
    frames(2);
    EXPECT_EQ(m == MODE_SAVE ? Saves : Loads, (std::vector<std::string>{root + "typed.png"})) << int(m);
  }
}

TEST_F(Dialogs, ShowingDropsTheOnlyExtensionAndClimbingSubFoldersEmpty) {
  // The root is passed without its final slash and gains one; the sub folder climbs above the root
  // and is dropped whole.
  io.create(String(u"dat"), Str(tmp.str()), String(u"..\\x"), LoadCall, SaveCall);
  EXPECT_EQ(U8(io.rootPath), root);
  EXPECT_EQ(U8(io.subPath), "");
  // Set before load, because it is showing the dialog that strips the extension.
  io.textline.set(String(u"level.dat"), QUIET);
  io.load();
  EXPECT_EQ(U8(io.textline.text), "level");
  io.hide();
  // Backslashes become slashes and a final slash is added.
  io.setFolders(Str(tmp.str()), String(u"a\\b"));
  EXPECT_EQ(U8(io.subPath), "a/b/");
}

TEST_F(Dialogs, ListingShowsFoldersAndWantedFilesWithTheirSizes) {
  WriteFile(tmp.path("a.png"), "x");
  WriteFile(tmp.path("c.txt"), "x");
  WriteFile(tmp.path(".hidden.png"), "x");
  WriteFile(tmp.path("b.JPG"), "");
  // One byte over 1024 KB: sizes round up to whole kilobytes, so this shows as 1 025 KB with a
  // space between thousands, and the one-byte a.png as 1 KB.
  fs::resize_file(tmp.path("b.JPG"), 1048577);
  fs::create_directories(tmp.path("sub"));
  fs::create_directories(tmp.path(".dots"));
  open(u"png|jpg", MODE_LOAD);
  std::vector<std::string> got = listed();
  // The order in which a directory is read isn't fixed, so the names are sorted before comparing.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"2:sub", "3:a.png", "3:b.JPG"}));
  EXPECT_EQ(io.list.cursor, -1);
  for (const WindowIO::File &f : io.files) {
    String size = io.list.column(1).member.asText(&f);
    if (f.name == u"a.png") EXPECT_EQ(U8(size), "1 KB");
    else if (f.name == u"b.JPG") EXPECT_EQ(U8(size), "1 025 KB");
    else EXPECT_FALSE(size.is());
  }

  // Picking folders lists no files.
  io.clear();
  open(u"png|jpg", MODE_FOLDER);
  EXPECT_EQ(listed(), (std::vector<std::string>{"2:sub"}));
  EXPECT_FALSE(io.buttonRename.visible);
  EXPECT_FALSE(io.buttonDelete.visible);

  // With no folder at all the one fixed disk shows, its name the root itself.
  io.setFolders(String(), String());
  io.refresh();
  EXPECT_EQ(listed(), (std::vector<std::string>{"1:/"}));
}

TEST_F(Dialogs, SavingOverAFileAsksWithYesFocused) {
  WriteFile(tmp.path("old.png"), "old");
  open(u"png", MODE_SAVE);
  // The typed name gets its extension before the check for an existing file, so "old" meets
  // old.png.
  enterName(u"old");
  EXPECT_TRUE(Saves.empty());
  ASSERT_TRUE(io.overwriteWindow.visible);
  EXPECT_EQ(io.overwriteWindow.title, String(u"Overwrite \"old.png\""));
  EXPECT_EQ(GUI.keyboard, &io.overwriteYes);
  // The dialog takes no input while the question is open; the answer must enable it again.
  EXPECT_TRUE(io.isDisabled());

  // Escape answers no: nothing saved, the dialog usable again.
  tap(HID_ESCAPE);
  frames(2);
  EXPECT_FALSE(io.overwriteWindow.visible);
  EXPECT_FALSE(io.isDisabled());
  EXPECT_TRUE(io.visible);
  EXPECT_TRUE(Saves.empty());

  // Asking a second time shows that the earlier no left nothing behind.
  enterName(u"old");
  ASSERT_EQ(GUI.keyboard, &io.overwriteYes);
  tap(HID_ENTER);
  frames(3);
  EXPECT_EQ(Saves, (std::vector<std::string>{root + "old.png"}));
  EXPECT_FALSE(io.visible);
  EXPECT_FALSE(io.overwriteWindow.visible);
}

TEST_F(Dialogs, CreateDirectoryNeedsANameAndEntersTheNewFolder) {
  open(u"png", MODE_SAVE);
  // The name line is still empty, so a message appears instead of a new folder.
  click(io.buttonMakeDir.screenRect().center());
  frame();
  ASSERT_EQ(MsgBoxCount(), 1);
  EXPECT_EQ(MsgBoxAt(0)->title, String(u"Information"));
  MsgBoxAt(0)->hide();
  frame();

  // Two levels in one name: both are created, the dialog enters the inner one, and the name line
  // is emptied.
  io.textline.set(String(u"new\\inner"), QUIET);
  click(io.buttonMakeDir.screenRect().center());
  EXPECT_TRUE(fs::is_directory(tmp.path("new/inner")));
  EXPECT_EQ(U8(io.subPath), "new/inner/");
  EXPECT_FALSE(io.textline.text.is());
  EXPECT_EQ(MsgBoxCount(), 0);
}

TEST_F(Dialogs, DeleteMovesTheItemIntoTheTrash) {
  // Takes the place of the user's data folder, so the trash lands in Trash/files below it.
  // Declared before the variable's guard, it is removed after the environment is restored.
  Ko::Test::TempFolder data;
  EnvVar trash("XDG_DATA_HOME", data.str());
  WriteFile(tmp.path("victim.png"), "gone");
  WriteFile(tmp.path("keep.png"), "kept");
  open(u"png", MODE_LOAD);
  clickRow("victim.png");
  EXPECT_EQ(U8(io.textline.text), "victim.png");  // the name line follows the cursor onto files
  tap(HID_DELETE);
  frame();
  ASSERT_TRUE(io.recycleWindow.visible);
  EXPECT_EQ(io.recycleWindow.title, String(u"Move to Trash \"victim.png\""));
  EXPECT_EQ(GUI.keyboard, &io.recycleYes);
  tap(HID_ENTER);
  frames(2);

  EXPECT_FALSE(fs::exists(tmp.path("victim.png")));
  EXPECT_EQ(ReadFile(data.path("Trash/files/victim.png")), "gone");
  EXPECT_EQ(listed(), (std::vector<std::string>{"3:keep.png"}));
  EXPECT_FALSE(io.textline.text.is());
  EXPECT_FALSE(io.recycleWindow.visible);
  // The keyboard returns to the list, so the next key acts on a row.
  EXPECT_EQ(GUI.keyboard, &io.list);
}

TEST_F(Dialogs, ExplorePassesTheFolderAsOneArgument) {
  // The space, semicolon and command substitution would split or run if the path went through a
  // shell unquoted.
  std::string folder = tmp.str() + "/my dir; $(touch x)";
  fs::create_directories(folder);
  fs::path script = tmp.path("opener.sh"), out = tmp.path("args.txt");
  // The script records its argument count and arguments in a .part file and then renames it. The
  // rename makes args.txt appear complete, so the wait below can't read half of it.
  WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + out.string() + ".part\"\nmv \"" + out.string() +
                        ".part\" \"" + out.string() + "\"\n");
  fs::permissions(script, fs::perms::owner_all);
  Platform::SetShellOpener(script.c_str());
  open(u"png", MODE_LOAD, "my dir; $(touch x)");
  tap(HID_F4);
  frame();
  // The opener runs as a separate process; wait for its output for up to 500 times 10 ms, about
  // five seconds.
  for (Int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Reset before script goes out of scope and before another test could launch it.
  Platform::SetShellOpener(nullptr);
  // One argument, and without the final slash that the dialog keeps on its folders.
  EXPECT_EQ(ReadFile(out), "1\n" + folder + "\n");
  EXPECT_FALSE(fs::exists(tmp.path("my dir; $(touch x)/x")));
}

TEST_F(Dialogs, UpPutsTheCursorOnTheFolderLeft) {
  fs::create_directories(tmp.path("a/b/c"));
  fs::create_directories(tmp.path("a/other"));
  open(u"png", MODE_LOAD, "a/b");
  // An opened dialog has the keyboard on the name line, where Backspace would edit text instead of
  // going up.
  io.list.activate();
  tap(HID_BACKSPACE);
  frame();
  EXPECT_EQ(U8(io.subPath), "a/");
  // The cursor is -1 when no row is chosen, which must not reach visToData.
  ASSERT_GE(io.list.cursor, 0);
  EXPECT_EQ(U8(io.list.visToData(io.list.cursor)->name), "b");

  click(io.buttonUp.screenRect().center());
  EXPECT_EQ(U8(io.subPath), "");
  EXPECT_EQ(U8(io.list.visToData(io.list.cursor)->name), "a");
  // Enter on a folder row goes into it.
  io.list.activate();
  tap(HID_ENTER);
  frame();
  EXPECT_EQ(U8(io.subPath), "a/");
  EXPECT_TRUE(Loads.empty());
}

TEST_F(Dialogs, PickingAFolderEntersOnClickAndConfirmsOnEnter) {
  fs::create_directories(tmp.path("pick"));
  fs::create_directories(tmp.path("other"));
  WriteFile(tmp.path("file.png"), "x");
  open(u"png", MODE_FOLDER);
  // Text left in the name line must be dropped on entering a folder, or it would become part of
  // the picked path.
  io.textline.set(String(u"stale"), QUIET);
  clickRow("pick");
  EXPECT_EQ(U8(io.subPath), "pick/");
  EXPECT_FALSE(io.textline.text.is());
  EXPECT_TRUE(Loads.empty());
  // With the folder already entered by the click, Enter confirms the current folder, which reaches
  // the load callback with its final slash.
  io.list.activate();
  tap(HID_ENTER);
  frames(2);
  EXPECT_EQ(Loads, (std::vector<std::string>{root + "pick/"}));
  EXPECT_FALSE(io.visible);
}

TEST_F(Dialogs, RenamingOntoAnExistingNameKeepsBothFiles) {
  WriteFile(tmp.path("a.png"), "a");
  WriteFile(tmp.path("b.png"), "b");
  open(u"png", MODE_LOAD);
  clickRow("a.png");
  tap(HID_F2);
  frame();
  ASSERT_TRUE(io.renameWindow.visible);
  EXPECT_EQ(io.renameWindow.title, String(u"Rename \"a.png\""));
  EXPECT_EQ(GUI.keyboard, &io.renameLine);
  EXPECT_EQ(io.renameLine.edit.selection, 0);
  EXPECT_EQ(io.renameLine.edit.cursor, 1);  // the name before its extension

  // An existing name and one with a folder part are refused, leaving a.png in place. The accepted
  // name comes last because the earlier rounds need a.png under its old name.
  struct Case {
    const Char *name;
    const char *file;  // where a's data is afterwards
  } cases[] = {{u"b.png", "a.png"}, {u"../c.png", "a.png"}, {u"c.png", "c.png"}};
  for (const Case &c : cases) {
    // The first round uses the window opened above; later rounds reopen it with F2, which works
    // because the cursor still stands on a.png.
    if (!io.renameWindow.visible) {  // a refused name leaves the cursor where it was
      EXPECT_EQ(GUI.keyboard, &io.list);
      tap(HID_F2);
      frame();
    }
    ASSERT_TRUE(io.renameWindow.visible) << U8(String(c.name));
    io.renameLine.set(String(c.name), QUIET);
    tap(HID_ENTER);
    frames(2);
    EXPECT_FALSE(io.renameWindow.visible);
    EXPECT_FALSE(io.isDisabled());
    EXPECT_EQ(ReadFile(tmp.path(c.file)), "a") << c.file;
    EXPECT_EQ(ReadFile(tmp.path("b.png")), "b");
  }
  // The parent of the temporary folder is shared with other programs, so a c.png there counts only
  // if it holds a's data.
  EXPECT_FALSE(fs::exists(tmp.path("../c.png")) && ReadFile(tmp.path("../c.png")) == "a");
  EXPECT_EQ(U8(io.list.visToData(io.list.cursor)->name), "c.png");
}

TEST_F(Dialogs, NamesOutsideTheRootDoNothing) {
  fs::create_directories(tmp.path("data"));
  // Moves the root one level down, so paths just above it still fall inside the temporary folder.
  root = tmp.str() + "/data/";
  open(u"", MODE_LOAD);
  // One step up; a path that enters a folder and then climbs out past the root; and an absolute
  // path differing from the root in case alone, which counts as outside.
  const std::string outside[] = {"../x", "a/../../x", tmp.str() + "/DATA/x"};
  for (const std::string &name : outside) {
    io.textline.set(Str(name), QUIET);
    EXPECT_FALSE(io.fullPath().is()) << name;
    enterName(Str(name)());
    EXPECT_TRUE(io.visible);
  }
  EXPECT_TRUE(Loads.empty());
  // An absolute path below the root is accepted. The empty extension list adds nothing to x.
  enterName(Str(tmp.str() + "/data/x")());
  EXPECT_EQ(Loads, (std::vector<std::string>{root + "x"}));
}

TEST_F(Dialogs, QuickPathsGoToDataAndKeepFavorites) {
  // Points at a folder that doesn't exist: the menu must leave Desktop out and must not create the
  // folder.
  EnvVar desk("XDG_DESKTOP_DIR", tmp.path("Desk").string());
  fs::create_directories(tmp.path("game/ui"));
  DataPath = Str(tmp.str() + "/game/");
  open(u"png", MODE_LOAD, "game/ui");

  // Opens the menu and clicks the entry with this text. The entry's index is converted to a
  // visible row, since the menu's list places its rows by visible index.
  auto pick = [&](const char *text) {
    click(io.quickPath.screenRect().center());
    ASSERT_TRUE(io.quickPath.menu.visible);
    Int v = -1;
    for (Int i = 0; i < io.quickPath.entries.count(); ++i)
      if (U8(io.quickPath.entries[i].text) == text) v = io.quickPath.menu.list.absToVis(i);
    ASSERT_GE(v, 0) << text;
    click(io.quickPath.menu.list.elementScreenRect(v).center());
  };
  pick("Add to Favorites");
  for (const QuickEntry &e : io.quickPath.entries) EXPECT_NE(U8(e.text), "Desktop");
  EXPECT_FALSE(fs::exists(tmp.path("Desk")));
  ASSERT_EQ(Favorites().count(), 1);
  EXPECT_EQ(U8(Favorites()[0]), root + "game/ui/");

  pick("Data");
  // Going to a quick path drops the root, so the sub path holds the whole absolute path.
  EXPECT_EQ(U8(io.rootPath), "");
  EXPECT_EQ(U8(io.subPath), root + "game/");
  EXPECT_EQ(listed(), (std::vector<std::string>{"2:ui"}));
}

TEST_F(Dialogs, LayoutSpreadsTheTopRowAndFollowsTheSize) {
  open(u"png", MODE_LOAD);
  auto check = [&](const char *what) {
    Rect c = io.clientRect();
    // Positions inside the client have y growing upwards from a top at 0, so the bottom edge is at
    // minus the height.
    Flt right = c.w() - 0.06f, bottom = -c.h() + 0.06f;
    EXPECT_NEAR(io.buttonUp.rect_.min.x, 0.06f, 1e-5f) << what;
    EXPECT_NEAR(io.buttonUp.rect_.max.y, -0.03f, 1e-5f) << what;
    EXPECT_NEAR(io.quickPath.rect_.max.x, right, 1e-5f) << what;
    EXPECT_NEAR(io.buttonCancel.rect_.max.x, right, 1e-5f) << what;
    EXPECT_NEAR(io.buttonCancel.rect_.min.y, bottom, 1e-5f) << what;
    EXPECT_NEAR(io.buttonOk.rect_.min.y, io.buttonCancel.rect_.max.y + 0.02f, 1e-5f) << what;
    EXPECT_NEAR(io.textline.rect_.max.x, io.buttonOk.rect_.min.x - 0.06f, 1e-5f) << what;
    EXPECT_NEAR(io.region.rect_.min.y, io.textline.rect_.max.y + 0.04f, 1e-5f) << what;
    EXPECT_NEAR(io.region.rect_.max.y, io.buttonUp.rect_.min.y - 0.03f, 1e-5f) << what;
  };
  EXPECT_NEAR(io.rect_.w(), 1.3f, 1e-5f);
  EXPECT_NEAR(io.rect_.h(), 1.28f, 1e-5f);
  check("created");
  // Equal gaps between the four buttons and the box.
  Flt gap1 = io.buttonRename.rect_.min.x - io.buttonUp.rect_.max.x;
  Flt gap4 = io.quickPath.rect_.min.x - io.buttonExplore.rect_.max.x;
  EXPECT_NEAR(gap1, gap4, 1e-5f);
  io.rect(Rect(-1, -0.9f, 1, 0.9f));
  check("resized");
  io.rect(Rect(0, 0, 0.1f, 0.1f));  // held at the smallest size
  EXPECT_NEAR(io.rect_.w(), 1.0f + 0.03f + 0.12f, 1e-5f);
  EXPECT_NEAR(io.rect_.h(), 0.6f, 1e-5f);
  // Rename and Delete are hidden when picking folders, so the space is shared out again with
  // Explore between Up and the box.
  io.selectDir();
  check("folders");
  EXPECT_NEAR(io.buttonExplore.rect_.min.x - io.buttonUp.rect_.max.x, io.quickPath.rect_.min.x - io.buttonExplore.rect_.max.x,
              1e-5f);
}

TEST_F(Dialogs, PolishCaptions) {
  // Set before open, so that the captions are made in Polish.
  ProgramServices.language = 21;
  open(u"png|jpg", MODE_LOAD);
  // Starting from a String makes + join strings; two bare literals can't be added.
  EXPECT_EQ(io.title, Str("") + u"Wczytaj png, jpg - " + Str(root));
  EXPECT_EQ(io.buttonCancel.text, String(u"Anuluj"));
  // Switching the mode of the open dialog replaces the verb in the title and keeps the extensions
  // and folder.
  io.save();
  EXPECT_EQ(io.title, Str("") + u"Zapisz png, jpg - " + Str(root));
}
}  // namespace
}  // namespace Ko::WindowIOTests
