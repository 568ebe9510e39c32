// The editor's frame, its data hub and its scenario editor, made from the game's archive: the
// editor's start, the mode bar, the working copy's steps, the category switch, and the scenario
// files with their backups and automatic copy.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../gui/menu_fixture.h"
#include "engine/core/number_text.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/controls/window_io.h"
#include "engine/core/log.h"
#include "engine/io/file.h"
#include "engine/io/filesystem.h"
#include "game/content/scenario.h"
#include "game/editor/editor_data.h"
#include "game/editor/editor_frame.h"
#include "game/editor/editor_scenario.h"
#include "game/editor/editor_windows.h"
#include "game/editor/people_editors.h"
#include "game/frame/editor_start_state.h"
#include "game/editor/editor_state.h"
#include "game/base/game_state.h"
#include "game/base/mode.h"
#include "game/base/save_game.h"
#include "game/frame/starters.h"
#include "game/characters/portal.h"

namespace {
using namespace Ko;
using MenuTest::Text8;
namespace fs = std::filesystem;

std::string Bytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<none>";
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}
// Replaces the whole file. The stream closes on return, so the bytes can be read back at once.
void Write(const std::string &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}
// What Scenario::save writes of the running scenario.
std::string Saved() {
  // The file is kept in memory and rewound before reading, so left() gives the full length. A
  // failed save is noted with EXPECT, as ASSERT can't be used in a function that returns a value.
  File f;
  f.writeMem(65536);
  EXPECT_TRUE(scenario.save(f));
  f.pos(0);
  std::string out(size_t(f.left()), '\0');
  f.get(out.data(), f.left());
  return out;
}
std::vector<std::string> Keys(const Memc<String> &list) {
  std::vector<std::string> out;
  for (const String &k : list) out.push_back(Text8(k));
  return out;
}

// The game's row tables, the hide hook, the log's name and the scenario are globals that the
// editor's start changes, so the fixture keeps copies of what it replaces and empties the scenario
// on both sides of a test.
class EditorFrame : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    if (HasFatalFailure()) return;
    rows_ = gameStateRows;
    hideEditor_ = gameGui.hideEditorMainWindow;
    // The rows are copied whole, because a test may put its own create functions into the table.
    for (Int i = 0; i < EditorWindowCount; ++i) table_.push_back(editorWindows[i]);
    gameStateRows.scenario = SaveRecordRow();
    gameGui.hideEditorMainWindow = nullptr;
    installEditorFrame();
    installScenarioData();
    clearScenario();
    log_ = LogFileName();
    // The log goes to the test's current folder, where log() reads it by its bare name.
    SetLogFileName(MakeFullPath(String(u"log.txt")));
  }
  void TearDown() override {
    // The mode is left first, while the windows and the scenario it works on still stand.
    if (currentMode) currentMode->leave();
    currentMode = nullptr;
    // A test that ended early may have left a file fault armed; it must not strike the next test's
    // files.
    FailNextFileOp(FILE_FAULT_NONE);
    for (Int i = 0; i < EditorWindowCount; ++i) editorWindows[i] = table_[size_t(i)];
    gameStateRows = rows_;
    gameGui.hideEditorMainWindow = hideEditor_;
    editorState.del();
    clearScenario();
    // The entrances the editor's world was given go with it.
    freePortals();
    // The hub's list keeps its cursor between tests, and entering the data mode reopens the
    // selected category, so the choice is taken back here.
    guiEditorData.list.cursor = -1;
    inEditor = 0;
    SetLogFileName(log_);
    MenuWindows::TearDown();
  }
  // Sets the fields the tests rely on to known values after the reset. The path matters most: with
  // one left over, a change of mode would write an automatic copy under it.
  static void clearScenario() {
    scenario.reset();
    scenario.filePath.free();
    scenario.desc.free();
    scenario.startingRes.clear();
    scenario.startingRec.clear();
    scenario.ver = 1;
    scenario.gold = 5000;
    scenario.professions.clear();
  }
  // The editor's start: its engine state, then its starter.
  void start() {
    // The state's init comes before the starter, as in the running game. The ASSERT ends only this
    // helper, so a caller goes on after a failure.
    ASSERT_TRUE(EditorStartState.init());
    initializerEditor.run();
    frame();
  }
  static std::string line(GuiObjs &w, const Char *name) { return Text8(w.get<TextLine>(name, GO_TEXTLINE).text); }
  // The text is set without QUIET, so the line's callback is queued, and the frame then runs it.
  void type(GuiObjs &w, const Char *name, const Char *text) {
    w.get<TextLine>(name, GO_TEXTLINE).set(String(text));
    frame();
  }
  // The row of the visible index chosen, then the list's callback as a click runs it.
  void choose(List<ListElm> &list, Int v) {
    // Setting the cursor runs no callback by itself, so the list's function is called by hand. The
    // index counts visible rows, not records.
    list.cursor = v;
    if (list.func_) list.func_(list.funcUser);
    frame();
  }
  // Returns -1 after noting the failure, which as a cursor means that no row is chosen.
  Int rowOf(List<ListElm> &list, const char *text) {
    for (Int v = 0; v < list.visCount; ++v)
      if (Text8(list.visToData(v)->text) == text) return v;
    ADD_FAILURE() << "no row " << text;
    return -1;
  }
  static std::string log() { return Bytes("log.txt"); }

  GUI_EditorScenario &w = guiEditorScenario;

 private:
  GameStateRows rows_;
  void (*hideEditor_)() = nullptr;
  std::vector<EditorWindow> table_;
  String log_;
};

// ---------------------------------------------------------------------------------------------
// The frame.

std::vector<Int> created;
// An upper bound for the editor's window table, needed as a constant because the recorders below
// are made at compile time.
constexpr Int MaxRows = 64;
std::array<void (*)(), MaxRows> originalCreates;
// The table holds plain function pointers, which can't carry an index. Each index therefore gets a
// function of its own, which notes the number and passes the call on to the real create.
template <Int I> void Recorded() {
  created.push_back(I);
  originalCreates[I]();
}
template <size_t... I> constexpr std::array<void (*)(), MaxRows> Recorders(std::index_sequence<I...>) {
  return {Recorded<Int(I)>...};
}

TEST_F(EditorFrame, TheStartCreatesEveryBuiltWindowOnceInOrderAndShowsTheScenarioScreen) {
  // A longer table would run past the end of both arrays.
  ASSERT_LE(EditorWindowCount, MaxRows);
  const auto recorders = Recorders(std::make_index_sequence<MaxRows>());
  std::vector<Int> filled;
  for (Int i = 0; i < EditorWindowCount; ++i) {
    // Rows without a create function stay as they are and are not expected in the record.
    if (!editorWindows[i].create) continue;
    filled.push_back(i);
    originalCreates[size_t(i)] = editorWindows[i].create;
    editorWindows[i].create = recorders[size_t(i)];
  }
  created.clear();
  start();
  // Comparing the whole lists checks three things at once: no window left out, none made twice,
  // and the order of the table kept.
  EXPECT_EQ(created, filled);
  EXPECT_EQ(currentMode, modeOfId(16));
  EXPECT_TRUE(visible(w, u""));
  EXPECT_TRUE(visible(editorModeBar, u"bar", GO_REGION));
  EXPECT_FALSE(visible(w, u"ns"));
  EXPECT_FALSE(visible(w, u"src"));
  EXPECT_FALSE(visible(guiEditorData, u""));
  // The game GUI's hide-all takes the bar with it.
  gameGui.hideAll();
  // This goes through the hook in gameGui, which setup cleared before the editor's frame was
  // installed.
  EXPECT_FALSE(visible(editorModeBar, u"bar", GO_REGION));

  // A later start loads every file again into the same windows.
  created.clear();
  start();
  EXPECT_EQ(created, filled);
  EXPECT_TRUE(visible(editorModeBar, u"bar", GO_REGION));
  EXPECT_TRUE(visible(w, u""));
  call(editorModeBar, u"data");
  EXPECT_EQ(guiEditorData.list.visCount, EditorCategoryCount);
  // After the second start the list has to hang in the newly loaded region, not in one from the
  // first start.
  EXPECT_EQ(guiEditorData.list.regionParent(), &guiEditorData.get(u"", GO_REGION));
}

TEST_F(EditorFrame, TheModeBarSwitchesTheFiveModesAndTheActiveOneIsEnteredAgain) {
  start();
  const struct {
    const Char *button;
    Int mode;
  } buttons[] = {{u"map", 14}, {u"local", 15}, {u"options", 16}, {u"story", 17}, {u"data", 18}};
  // The data button comes last, so its window is the one expected to show after the loop.
  for (const auto &b : buttons) {
    call(editorModeBar, b.button);
    EXPECT_EQ(currentMode, modeOfId(b.mode)) << Text8(String(b.button));
  }
  EXPECT_TRUE(visible(guiEditorData, u""));
  call(editorModeBar, u"options");
  EXPECT_FALSE(visible(guiEditorData, u""));
  EXPECT_TRUE(visible(w, u""));

  // Pressed again, the scenario mode is left and entered: the window comes back and "_a" is written.
  scenario.filePath = u"P";
  scenario.name = u"first";
  // The scenario mode is already active here. The press must still leave it, since leaving is what
  // writes the automatic copy beside the path "P".
  call(editorModeBar, u"options");
  const std::string first = Bytes("P_a");
  EXPECT_EQ(first, Saved());
  // Hidden by hand, so that the window can only be visible again if the mode was really entered
  // anew.
  w.get(u"", GO_WINDOW).hide();
  scenario.name = u"second";
  call(editorModeBar, u"options");
  EXPECT_EQ(currentMode, modeOfId(16));
  EXPECT_TRUE(visible(w, u""));
  EXPECT_EQ(Bytes("P_a"), Saved());
  EXPECT_NE(Bytes("P_a"), first);
}

// Reads the window's description from the source tree, so the cases below start from the text the
// game itself uses.
std::string Description(const char *window) { return Bytes(std::string(KO_SOURCE_DIR) + "/content/gui/" + window + ".txt"); }
// The description without its line starting with `line`.
std::string Without(std::string text, const std::string &line) {
  // The line break in front ties the match to the start of a line, so the very first line can't be
  // found. In "A\nB\nC" with "B" the match is at 1 and the next break at 3; two characters go from
  // place 2, leaving "A\nC". For a last line without a break, erase stops at the end of the text.
  const size_t at = text.find("\n" + line);
  EXPECT_NE(at, std::string::npos) << line;
  if (at == std::string::npos) return text;
  const size_t end = text.find('\n', at + 1);
  text.erase(at + 1, end - at);
  return text;
}

// Takes one element line out of each description and expects the create to end the process, naming
// that element. An unnamed region is reported with an empty name.
TEST(EditorFrameFiles, AFileLackingAnElementEndsTheCreateWithItsName) {
  Ko::Test::PlaceholderAssets assets;
  GuiTest::WindowTable table(true);
  GuiTest::CurrentFolder folder;
  const struct {
    const char *file, *line, *missing;
    UID asset;
    void (*create)();
  } cases[] = {
      {"EditorModeBar", "Button data ", "data", AssetIds::Gui::EditorModeBar, [] { editorModeBar.create(); }},
      {"EditorData", "Region \"\" ", "", AssetIds::Gui::EditorData, [] { guiEditorData.create(); }},
      {"EditorScenario", "TextBox desc ", "desc", AssetIds::Gui::EditorScenario, [] { guiEditorScenario.create(); }},
      {"EditorScenario", "Region startingRec ", "startingRec", AssetIds::Gui::EditorScenario,
       [] { guiEditorScenario.create(); }},
      {"EditorScenario", "Button ar2 ", "ar2", AssetIds::Gui::EditorScenario, [] { guiEditorScenario.create(); }},
      {"EditorScenario", "Button confirm ", "confirm", AssetIds::Gui::EditorScenario, [] { guiEditorScenario.create(); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    // The shortened file is written under the asset's id in the test's folder before the create
    // asks for it.
    folder.write(c.asset, GuiTest::GuiFile(Without(Description(c.file), c.line)));
    // The create runs in a child process, because it ends the process with code 255; the test
    // itself goes on to the next case with no half-made window.
    EXPECT_EXIT(c.create(), ::testing::ExitedWithCode(255), std::string("Can't find Gui Object \"") + c.missing + "\"");
  }
}

// ---------------------------------------------------------------------------------------------
// The working copy.

struct Record {
  // The key is stored in the record as well as in the map, because the working copy finds its way
  // back to the catalogue by its own key.
  String key, text;
};

// A minimal editor window over a catalogue of its own, which tests the working copy's steps
// without a real editor. Choosing a row fills the copy, an edit changes the copy, and a commit
// carries the copy to the record with the same key.
class CopyWindow : public GuiEditor {
 public:
  Map<String, Record> catalogue;
  Record copy;
  Memc<ListElm> rows;
  List<ListElm> list;
  Int refreshes = 0;

  void create() {
    ASSERT_TRUE(GuiTest::Load(*this, "Window \"\"\nRegion list parent=\"\"\nTextLine text parent=\"\"\n"));
    const ListColumn column(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), 0.4f, String(u"Name"));
    list.create().setColumns(&column, 1, false);
    get(u"list", GO_REGION).add(list);
    // Both callbacks receive this window as a bare pointer, so it must stay in place while its
    // controls can still call back.
    list.func([](void *self) { static_cast<CopyWindow *>(self)->select(); }, this);
    get<TextLine>(u"text", GO_TEXTLINE).func([](void *self) { static_cast<CopyWindow *>(self)->onText(); }, this);
    if (GUI.desktop) GUI.desktop->addObjs(*this);
  }
  void rebuild() {
    rows.clear();
    // Goes from the last record to the first, so the keys a, b and c are listed as c, b, a.
    for (Int i = catalogue.count() - 1; i >= 0; --i) rows.New().set(catalogue[i].text, CacheRef<Image>(), catalogue.key(i));
    list.setData(rows);
  }
  void select() {
    // The record is looked up in the catalogue by the row's key, so a row may outlive its record;
    // refresh follows in either case.
    selectWorkingCopy(list.visToData(list.cursor), catalogue, copy);
    refresh();
  }
  void refresh() override {
    ++refreshes;
    // The copy is written back before the form is filled. Right after a choice both are equal, so
    // this changes nothing.
    commitWorkingCopy(catalogue, copy);
    // Set quietly, or showing the text would count as an edit and call onText.
    get<TextLine>(u"text", GO_TEXTLINE).set(copy.text, QUIET);
  }
  // The copy takes the text first, as the commit writes from the copy and not from the control.
  void onText() {
    copy.text = get<TextLine>(u"text", GO_TEXTLINE).text;
    commitWorkingCopy(catalogue, copy);
  }
};

TEST_F(EditorFrame, AnEditReachesTheStoredRecordAndAGoneKeyKeepsTheCopyAndWritesNothing) {
  CopyWindow c;
  c.create();
  for (const char *k : {"a", "b", "c"}) createRecord(c.catalogue, String(k)).text = String("T ") + k;
  c.rebuild();  // c, b, a
  choose(c.list, 2);
  EXPECT_EQ(Text8(c.copy.key), "a");
  EXPECT_EQ(line(c, u"text"), "T a");
  type(c, u"text", u"edited");
  EXPECT_EQ(Text8(c.catalogue.find(String(u"a"))->text), "edited");

  // The row's record went meanwhile: the copy stays, the form is still refreshed.
  c.catalogue.removeKey(String(u"b"));
  const Int before = c.refreshes;
  choose(c.list, 1);
  EXPECT_EQ(Text8(c.copy.key), "a");
  // One more refresh, even though the choice found no record.
  EXPECT_EQ(c.refreshes, before + 1);

  // Another window took the key away: the edit stays in the copy and makes no record.
  c.catalogue.removeKey(String(u"a"));
  // The copy still holds the key a. The commit finds no such record and must not bring it back.
  type(c, u"text", u"lost");
  EXPECT_EQ(Text8(c.copy.text), "lost");
  EXPECT_EQ(c.catalogue.find(String(u"a")), nullptr);
  // Of a, b and c only c is left.
  EXPECT_EQ(c.catalogue.count(), 1);
}

// A key that was typed is used as it stands; an empty one is replaced by an id text of 24
// characters, different on each of the two calls, so two unnamed records don't meet under one key.
TEST(EditorRecordKeys, ATypedKeyStaysAndAnEmptyOneBecomesANewIdText) {
  EXPECT_EQ(Text8(newRecordKey(String(u"ale"))), "ale");
  const String a = newRecordKey(String()), b = newRecordKey(String());
  EXPECT_EQ(a.length(), 24);
  EXPECT_NE(Text8(a), Text8(b));
  Map<String, Record> catalogue;
  EXPECT_EQ(Text8(createRecord(catalogue, a).key), Text8(a));
  EXPECT_NE(catalogue.find(a), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The data hub.

class DataHub : public EditorFrame {
 protected:
  // The hub's tests need the windows made, so the editor is started here; the data mode is left
  // for each test to enter.
  void SetUp() override {
    EditorFrame::SetUp();
    if (HasFatalFailure()) return;
    start();
  }
  void pick(const char *category) { choose(hub.list, rowOf(hub.list, category)); }
  // The category windows shown, by class name.
  std::vector<std::string> shown() {
    // Asks for the unnamed main window of every category, so a category window left open by
    // mistake turns up in the result. Names without a row or a made window are skipped.
    std::vector<std::string> out;
    for (const Char *name : EditorCategoryWindows) {
      const EditorWindow *row = findEditorWindow(name);
      if (row && row->window && visible(*row->window, u"")) out.push_back(Text8(String(name)));
    }
    return out;
  }
  GUI_EditorData &hub = guiEditorData;
};

TEST_F(DataHub, ListsTheTwentyCategoriesInOrderWithTheirIds) {
  const struct {
    const char *name;
    Int id;
  } expected[] = {{"Resources", 1},        {"Recipes", 2},  {"Static Objects", 9}, {"Shop Objects", 3},
                  {"Build", 10},           {"Calendar", 4}, {"Scripts", 5},        {"Social Groups", 6},
                  {"Custom Residents", 7}, {"Custom Workers", 8}, {"Names", 11},   {"Textes", 12},
                  {"Events", 13},          {"Needs", 14},   {"Professions", 15},   {"Challanges", 16},
                  {"Talks", 17},           {"Upgrades", 18}, {"Quests", 19},       {"Gossips", 20}};
  ASSERT_EQ(hub.list.visCount, 20);
  for (Int v = 0; v < 20; ++v) {
    // Row order and ids differ: Static Objects stands third but has id 9. Both are therefore
    // checked for every row.
    EXPECT_EQ(Text8(hub.list.visToData(v)->text), expected[v].name);
    EXPECT_EQ(hub.list.visToData(v)->number, expected[v].id);
  }
}

TEST_F(DataHub, TheFirstEntryShowsTheHubAloneAndEachChoiceOneWindowAtMost) {
  setMode(18);
  EXPECT_TRUE(visible(hub, u""));
  EXPECT_EQ(shown(), std::vector<std::string>{});
  for (const char *none : {"Static Objects", "Build", "Names", "Needs"}) {
    SCOPED_TRACE(none);
    // A category with a window is opened first each time, so that the empty result after the next
    // pick shows it was hidden rather than never opened.
    pick("Social Groups");
    EXPECT_EQ(shown(), std::vector<std::string>{"GUI_EditorSocialGroups"});
    pick(none);
    EXPECT_EQ(shown(), std::vector<std::string>{});
    EXPECT_TRUE(visible(hub, u""));
  }
  pick("Professions");
  EXPECT_EQ(shown(), std::vector<std::string>{"GUI_EditorProfession"});
  pick("Upgrades");
  EXPECT_EQ(shown(), std::vector<std::string>{"GUI_EditorUpgrades"});
}

TEST_F(DataHub, LeavingHidesEverythingAndReenteringReopensTheSelectedCategory) {
  setMode(18);
  EXPECT_EQ(currentModeId(), 18);
  pick("Calendar");
  EXPECT_EQ(shown(), std::vector<std::string>{"GUI_EditorCalendar"});
  // Leaving hides the category's window but keeps the row chosen in the hub, which is how the
  // calendar comes back at the end.
  setMode(16);
  EXPECT_EQ(currentModeId(), 16);
  EXPECT_FALSE(visible(hub, u""));
  EXPECT_EQ(shown(), std::vector<std::string>{});
  setMode(18);
  EXPECT_TRUE(visible(hub, u""));
  EXPECT_EQ(shown(), std::vector<std::string>{"GUI_EditorCalendar"});
}

// The gossips are reached from the hub's row as the designer reaches them, listing the lore the
// scenario holds before any "default"; another row hides them again.
TEST_F(DataHub, TheGossipsRowOpensTheGossipsEditorOnTheScenariosLore) {
  scenario.lore.clear();
  for (const Char *key : {u"lore001", u"lore002"}) scenario.lore.getOrCreate(String(key))->key = key;
  setMode(18);
  pick("Gossips");
  EXPECT_EQ(shown(), std::vector<std::string>{"GUI_EditorGossips"});
  GUI_EditorGossips &w = guiEditorGossips;
  ASSERT_EQ(w.list.visCount, 2);
  // The list runs against the order of the keys, so lore002 comes first.
  EXPECT_EQ(Text8(w.list.visToData(0)->key), "lore002");
  EXPECT_EQ(Text8(w.list.visToData(1)->key), "lore001");
  pick("Quests");
  EXPECT_EQ(shown(), std::vector<std::string>{"GUI_EditorQuests"});
  scenario.lore.clear();
}

// ---------------------------------------------------------------------------------------------
// The scenario editor.

class ScenarioEditor : public EditorFrame {
 protected:
  void SetUp() override {
    EditorFrame::SetUp();
    if (HasFatalFailure()) return;
    // The alert is made before the start, because failed saves and loads report through it and the
    // tests look for its window.
    create({GameWindowId::GUI_Alert});
    start();
  }
  Bool save(const char *name) { return GUI_EditorScenario::saveScenarioFile(String(name)); }
  // Reads the keys of the rows as shown, which can differ in case from the keys kept in the
  // scenario.
  std::vector<std::string> startRows() {
    std::vector<std::string> out;
    for (Int v = 0; v < w.startResourceList.visCount; ++v) out.push_back(Text8(w.startResourceList.visToData(v)->key));
    return out;
  }
};

// Each save moves the older files on by one place: P to P_b, P_b to P_b2, and so on up to P_b5.
// After seven saves P holds the seventh, P_b the sixth and P_b5 the second, while the first has
// dropped out.
TEST_F(ScenarioEditor, SavesRotateFiveBackupsAndMakeTheFileThePath) {
  std::vector<std::string> saves;
  for (Int i = 1; i <= 7; ++i) {
    scenario.name = String(u"save ") + String(std::to_string(i).c_str());
    ASSERT_TRUE(save("P"));
    saves.push_back(Saved());
    if (i == 3) {
      EXPECT_EQ(Bytes("P"), saves[2]);
      EXPECT_EQ(Bytes("P_b"), saves[1]);
      EXPECT_EQ(Bytes("P_b2"), saves[0]);
      // With three saves made there are only two older files, so no third backup may exist yet.
      EXPECT_EQ(Bytes("P_b3"), "<none>");
    }
  }
  EXPECT_EQ(Bytes("P"), saves[6]);
  EXPECT_EQ(Bytes("P_b"), saves[5]);
  EXPECT_EQ(Bytes("P_b5"), saves[1]);
  // The names ending in "@new" belong to files still being written; none may stay behind after a
  // save that succeeded.
  EXPECT_FALSE(fs::exists("P@new"));
  EXPECT_FALSE(fs::exists("P_b@new"));
  EXPECT_EQ(Text8(scenario.filePath), "P");
}

TEST_F(ScenarioEditor, AFailedWriteKeepsTheFileAndItsBackupAndSaysSo) {
  scenario.name = u"one";
  ASSERT_TRUE(save("P"));
  scenario.name = u"two";
  ASSERT_TRUE(save("P"));
  // At this point P holds "two" and P_b holds "one", and there is no second backup.
  const std::string p = Bytes("P"), b = Bytes("P_b");
  scenario.name = u"three";
  for (FILE_FAULT fault : {FILE_FAULT_CREATE, FILE_FAULT_WRITE, FILE_FAULT_FLUSH, FILE_FAULT_REPLACE}) {
    SCOPED_TRACE(int(fault));
    // Hidden before each fault, so the alert seen below belongs to this failure and not to the one
    // before.
    guiAlert.hide();
    FailNextFileOp(fault, 1, 3);
    EXPECT_FALSE(save("P"));
    FailNextFileOp(FILE_FAULT_NONE);
    EXPECT_EQ(Bytes("P"), p);
    EXPECT_EQ(Bytes("P_b"), b);
    // A second backup would mean that the older files were moved on although the save failed.
    EXPECT_EQ(Bytes("P_b2"), "<none>");
    EXPECT_FALSE(fs::exists("P@new"));
    EXPECT_FALSE(fs::exists("P_b@new"));
    EXPECT_TRUE(visible(guiAlert, u"bg"));
  }
  EXPECT_NE(log().find("The scenario could not be saved to P"), std::string::npos);
}

TEST_F(ScenarioEditor, OnlyAWholeLoadIsTakenOverAndSetsThePathForTheAutomaticCopy) {
  scenario.name = u"on disk";
  *scenario.variables.getOrCreate(String(u"v")) = Varible();
  // The file is written straight to disk, past the editor's save, so the scenario still has no
  // path afterwards.
  Write("P", Saved());
  scenario.name = u"in memory";
  // Before any load no automatic copy is written.
  setMode(18);
  EXPECT_FALSE(fs::exists("P_a"));

  // Half a file reads nothing: record and path stay, and the designer is told.
  const std::string whole = Bytes("P");
  Write("cut", whole.substr(0, whole.size() / 2));
  // Given a known path, so that a failed load which touched it would be noticed.
  scenario.filePath = u"before";
  guiAlert.hide();
  EXPECT_FALSE(GUI_EditorScenario::loadScenarioFile(String(u"cut")));
  EXPECT_EQ(Text8(scenario.name), "in memory");
  EXPECT_EQ(Text8(scenario.filePath), "before");
  // The variable made above is still there, so the failed load did not empty the record before
  // finding the file too short.
  EXPECT_EQ(scenario.variables.count(), 1);
  EXPECT_TRUE(visible(guiAlert, u"bg"));
  EXPECT_FALSE(GUI_EditorScenario::loadScenarioFile(String(u"absent")));
  EXPECT_EQ(Text8(scenario.filePath), "before");
  // Emptied again, so the path "P" checked below can only come from the load that succeeds.
  scenario.filePath.free();

  ASSERT_TRUE(GUI_EditorScenario::loadScenarioFile(String(u"P")));
  EXPECT_EQ(Text8(scenario.name), "on disk");
  EXPECT_EQ(line(w, u"name"), "on disk");
  // The variable v existed when the file was written, yet a load leaves the scenario with no
  // variables.
  EXPECT_EQ(scenario.variables.count(), 0);
  EXPECT_EQ(Text8(scenario.filePath), "P");
  setMode(15);
  // With a path set by the load, the same kind of mode change that wrote nothing before now writes
  // the copy.
  EXPECT_EQ(Bytes("P_a"), Saved());
}

TEST_F(ScenarioEditor, ANewScenarioHasNoFileUntilItIsSaved) {
  scenario.name = u"old";
  ASSERT_TRUE(save("A"));
  setMode(18);
  // Kept to show later that neither the new scenario nor its first save under another name touches
  // the old one's copy.
  const std::string oldCopy = Bytes("A_a");
  ASSERT_EQ(oldCopy, Saved());
  setMode(16);
  call(w, u"new");
  EXPECT_TRUE(visible(w, u"ns"));
  EXPECT_EQ(Text8(w.get<Window>(u"ns", GO_WINDOW).title), "New Scenario");
  call(w, u"confirm");
  EXPECT_FALSE(visible(w, u"ns"));
  EXPECT_EQ(Text8(scenario.name), "");
  // A new scenario is not empty: it starts with these five resources, in this order.
  EXPECT_EQ(Keys(scenario.startingRes), (std::vector<std::string>{"lager", "mugs", "plates", "cereals", "bread"}));
  EXPECT_EQ(Text8(scenario.filePath), "");
  setMode(18);
  // Confirming cleared the path, so this change of mode wrote nothing, and the copy of the old
  // scenario survives.
  EXPECT_EQ(Bytes("A_a"), oldCopy);
  ASSERT_TRUE(save("B"));
  setMode(15);
  EXPECT_EQ(Bytes("B_a"), Saved());
  EXPECT_EQ(Bytes("A_a"), oldCopy);
}

// During a test run the scenario holds changes made by the game, while the designer's state waits
// in the snapshot. Shutting down must put the snapshot back before writing the automatic copy, so
// the copy holds the designer's state and not the run's.
TEST_F(ScenarioEditor, AShutDownDuringATestRunStoresTheSnapshot) {
  scenario.filePath = u"P";
  scenario.name = u"changed by the run";
  editorState.snapshot().name = u"before the run";
  editorState.snapshot().filePath = u"P";
  editorState.snapshotPending = true;
  EditorStartState.shut();
  EXPECT_EQ(Text8(scenario.name), "before the run");
  EXPECT_FALSE(editorState.snapshotPending);
  EXPECT_EQ(Bytes("P_a"), Saved());
}

TEST_F(ScenarioEditor, StartListsAddWhatIsTypedAndRemoveEveryCaseOfAKey) {
  createRecord(scenario.resources, String(u"bread"));
  scenario.startingRes.clear();
  // The catalogue knows only "bread". The list holds it three times, once with a capital, and
  // "mugs" once without a record.
  for (const Char *k : {u"bread", u"mugs", u"Bread", u"bread"}) scenario.startingRes.add(String(k));
  w.refresh();
  // A key the catalogue holds in other case shows the catalogue's row.
  ASSERT_EQ(startRows(), (std::vector<std::string>{"bread", "mugs", "bread", "bread"}));
  EXPECT_FALSE(w.startResourceList.visToData(0)->image2.get());
  // A key the catalogue doesn't know carries the mark; the bread row above has no second image.
  EXPECT_EQ(w.startResourceList.visToData(1)->image2.id(), AssetIds::Image::editor_missingMark);
  // Row 3 is the last "bread". Removing it takes places 0, 2 and 3 together, since case is
  // ignored, and leaves only "mugs".
  choose(w.startResourceList, 3);
  call(w, u"removeRes");
  EXPECT_EQ(Keys(scenario.startingRes), std::vector<std::string>{"mugs"});

  // The chooser lists the catalogue; "ar" appends the typed text as it is, an empty one too.
  call(w, u"addR");
  EXPECT_TRUE(visible(w, u"sr"));
  ASSERT_EQ(w.resourceList.visCount, 1);
  choose(w.resourceList, 0);
  EXPECT_EQ(line(w, u"r"), "bread");
  // Choosing a row only fills the line, so clearing it afterwards makes the typed text empty, and
  // that is what the button adds.
  w.get<TextLine>(u"r", GO_TEXTLINE).clearText(QUIET);
  call(w, u"ar");
  EXPECT_FALSE(visible(w, u"sr"));
  EXPECT_EQ(Keys(scenario.startingRes), (std::vector<std::string>{"mugs", ""}));
  ASSERT_EQ(w.startResourceList.visCount, 2);
  const ListElm &added = *w.startResourceList.visToData(1);
  EXPECT_EQ(Text8(added.text), "");
  EXPECT_EQ(added.image2.id(), AssetIds::Image::editor_missingMark);
}

TEST_F(ScenarioEditor, SaveAndLoadGoThroughTheScenarioFilesDialog) {
  WindowIO &dialog = editorFileDialog(ScenarioFileDialog);
  call(w, u"save");
  EXPECT_TRUE(dialog.visible);
  EXPECT_EQ(dialog.mode, FileDialog::MODE_SAVE);
  std::vector<std::string> extensions;
  for (const String &e : dialog.extList) extensions.push_back(Text8(e));
  EXPECT_EQ(extensions, (std::vector<std::string>{".scenario", ".scenario_b", ".scenario_a"}));
  scenario.name = u"chosen";
  ASSERT_NE(dialog.saveFunc, nullptr);
  // Calls the dialog's own callback with a name, as if a file had been chosen, so the path from
  // dialog to save is tested without a click.
  dialog.saveFunc(String(u"Z.scenario"), dialog.funcUser);
  EXPECT_EQ(Bytes("Z.scenario"), Saved());
  EXPECT_EQ(Text8(scenario.filePath), "Z.scenario");

  scenario.name = u"other";
  call(w, u"load");
  EXPECT_EQ(dialog.mode, FileDialog::MODE_LOAD);
  // The name was changed to "other" in between, so "chosen" can only have come back from the file.
  dialog.loadFunc(String(u"Z.scenario"), dialog.funcUser);
  EXPECT_EQ(Text8(scenario.name), "chosen");
  dialog.hide();
}

TEST_F(ScenarioEditor, TheFieldsWriteThroughAndIncShowsTheNextVersion) {
  scenario.ver = 16;
  w.refresh();
  frame();
  EXPECT_EQ(line(w, u"ver"), "16");
  // The version goes from 16 to 17 in the scenario, and the line has to show the new number
  // without another refresh by the test.
  call(w, u"inc");
  EXPECT_EQ(scenario.ver, 17);
  EXPECT_EQ(line(w, u"ver"), "17");
  const struct {
    const Char *field, *typed;
    std::string stored;
  } cases[] = {{u"name", u"Moorside", "Moorside"}, {u"newDayScript", u"day", "day"}, {u"loadGameScript", u"go", "go"}};
  for (const auto &c : cases) {
    type(w, c.field, c.typed);
    // Picks the scenario's member by the name of the field; the last branch is taken for
    // loadGameScript, the only case left in the table.
    const String &stored = Equal(String(c.field), u"name")           ? scenario.name
                           : Equal(String(c.field), u"newDayScript") ? scenario.newDayScript
                                                                     : scenario.loadGameScript;
    EXPECT_EQ(Text8(stored), c.stored);
  }
  type(w, u"gold", u"1200");
  EXPECT_EQ(scenario.gold, 1200);
  type(w, u"ver", u"x");
  // The text is not a number, so the expected value is whatever ParseInt gives for it, and the
  // test doesn't fix that value itself.
  EXPECT_EQ(scenario.ver, ParseInt(u"x"));
  w.get<TextBox>(u"desc", GO_TEXTBOX).set(String(u"A moor inn"));
  frame();
  EXPECT_EQ(Text8(scenario.desc), "A moor inn");
}
}  // namespace
