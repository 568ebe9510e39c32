// The events editor and its event-file windows made from the game's archive, driven through
// their elements on a scenario of their own: new events, rarity and rest, the jump to a
// conversation, and event files written, read back and read damaged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/controls/menu.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "engine/io/file.h"
#include "engine/io/filesystem.h"
#include "game/content/scenario.h"
#include "game/editor/editor_events.h"
#include "game/base/mode.h"
#include "game/script/script_runner.h"
#include "tests/game/gui/menu_fixture.h"

namespace {
using namespace Ko;
using MenuTest::Text8;

// Drives the events editor and its save and load windows through their elements, and compares
// scenarios by the bytes their records write. Events, conversations and scripts live in the global
// scenario; the editor changes one event through its working copy, and the save window collects
// from that copy what the event leads to. Files take the path from the save window's marked rows
// to disk, then to the load window's rows, and reach the scenario only through importMarked. This
// helper joins all three catalogues in one byte string, so two calls give equal results only for
// equal contents in equal order.
std::vector<Byte> Saved(const Scenario &s) {
  File f;
  f.writeMem();
  for (Int i = 0; i < s.events.count(); ++i) s.events[i].save(f);
  for (Int i = 0; i < s.conversations.count(); ++i) {
    f.putStr(s.conversations.key(i));
    s.conversations[i].save(f);
  }
  for (Int i = 0; i < s.scripts.count(); ++i) {
    f.putStr(s.scripts.key(i));
    s.scripts[i].save(f);
  }
  std::vector<Byte> bytes(size_t(f.size()));
  f.pos(0);
  f.get(bytes.data(), f.size());
  return bytes;
}

// Keeps the order of the rows, so the tests can check in which order entries were collected as
// well as which ones.
std::vector<std::string> RowKeys(const Memc<HubElem> &rows, Int kind) {
  std::vector<std::string> out;
  for (const HubElem &r : rows)
    if (r.kind == kind) out.push_back(Text8(r.key));
  return out;
}

// The three windows are globals that outlive a test, as do the scenario and the contents of the
// last event file, so setup starts from empty catalogues and teardown empties them all again.
class EventsEditor : public MenuTest::MenuWindows {
 protected:
  GUI_EditorEvents &w = guiEditorEvents;

  void SetUp() override {
    MenuWindows::SetUp();
    if (HasFatalFailure()) return;
    Clear();
    w.create();
    guiEditorEventsLoad.create();
    guiEditorEventsSave.create();
    w.open();
  }
  void TearDown() override {
    w.release();
    w.del();
    guiEditorEventsLoad.release();
    guiEditorEventsLoad.del();
    guiEditorEventsSave.release();
    guiEditorEventsSave.del();
    // Without this the next test would start with the last edited event still in the copy.
    w.workingCopy = EventDef();
    eventFileContents.clear();
    currentMode = nullptr;
    Clear();
    MenuWindows::TearDown();
  }
  static void Clear() {
    scenario.events.clear();
    scenario.conversations.clear();
    scenario.scripts.clear();
  }
  TextLine &line(const Char *name) { return w.get<TextLine>(name, GO_TEXTLINE); }
  // The lines are set quietly, so no field callback runs; onCreate alone reads the key and the
  // name.
  void create(const Char *key, const Char *name) {
    line(u"nsk").set(String(key), QUIET);
    line(u"nsn").set(String(name), QUIET);
    w.onCreate();
  }
  // Finds the row by key, as the place of a row depends on the order of the list. The cursor has
  // to be set first, because onSelect reads the choice from it. FAIL ends only this helper, not
  // the test that called it.
  void select(const Char *key) {
    for (Int v = 0; v < w.list.visCount; ++v)
      if (w.list.visToData(v)->key == key) {
        w.list.cursor = v;
        w.onSelect();
        return;
      }
    FAIL() << "no row " << Text8(String(key));
  }
  // Puts the record straight into the catalogue, past the window. The key is stored in the record
  // too, since getOrCreate is given it only as the map's key.
  static EventDef &event(const Char *key, const Char *conversation) {
    EventDef &e = *scenario.events.getOrCreate(String(key));
    e.key = key;
    e.c_key = conversation;
    return e;
  }
  // Makes a conversation of one line, which is also its start line, so the text shown for it is
  // "Hello" and the script reached through it is the one given.
  static Conversation &talk(const Char *key, const Char *script) {
    Conversation &c = *scenario.conversations.getOrCreate(String(key));
    c.key = key;
    c.name = String(u"N ") + key;
    DialogueLine &l = *c.lines.getOrCreate(String(u"l1"));
    l.key = u"l1";
    l.text = u"Hello";
    l.scriptKey = script;
    c.startLineKey = u"l1";
    return c;
  }
  static Script &script(const Char *key, const Char8 *code) {
    Script &s = *scenario.scripts.getOrCreate(String(key));
    s.key = key;
    s.name = String(u"S ") + key;
    s.source = code;
    return s;
  }
  // The save window filled with the copy's event (or every event) and written to the file.
  void save(const Char *file, Bool all) {
    // Opening fills the window's rows, and saveEventFile writes from those rows, so the order of
    // the two calls matters.
    guiEditorEventsSave.open(all);
    ASSERT_TRUE(saveEventFile(String(file)));
  }
};

TEST_F(EventsEditor, CreateReusesAKeyInAnyCaseAndOnlyRenames) {
  create(u"visit", u"Visit");
  EventDef &stored = *scenario.events.find(String(u"visit"));
  stored.minFame = 12;
  stored.c_key = u"talk";
  // The key differs only in case, so the stored record is found again: its name changes, while the
  // fame of 12 and the conversation set above stay.
  create(u"VISIT", u"Renamed");
  ASSERT_EQ(scenario.events.count(), 1);
  EXPECT_EQ(Text8(stored.key), "visit");
  EXPECT_EQ(Text8(stored.name), "Renamed");
  EXPECT_EQ(stored.minFame, 12);
  EXPECT_EQ(Text8(stored.c_key), "talk");
  create(u"", u"Nameless");
  ASSERT_EQ(scenario.events.count(), 2);
  // The order of the made key and "visit" in the map is not known beforehand, so both places are
  // looked at. An empty key is replaced by an id text of 24 characters.
  for (Int i = 0; i < 2; ++i)
    if (scenario.events.key(i) != u"visit") {
      EXPECT_EQ(scenario.events.key(i).length(), 24);
    }
}

TEST_F(EventsEditor, RarityAndRestAreStoredAndShownBack) {
  create(u"e", u"E");
  select(u"e");
  // The button r3 stores a weight of 30, and the slider shows it as a fraction of 100, thus 0.3.
  w.get<Button>(u"r3", GO_BUTTON).call(false);
  frame();
  EXPECT_EQ(scenario.events.find(String(u"e"))->weight, 30);
  EXPECT_FLOAT_EQ(w.get<Slider>(u"rare", GO_SLIDER).value, 0.3f);
  // The rest is kept as a whole number cut toward zero: 7.9 is stored as 7 and shown back as
  // "7.0", and -2.5 below becomes -2, where rounding down would give -3.
  line(u"rest").set(String(u"7.9"), QUIET);
  w.onField();
  EXPECT_EQ(scenario.events.find(String(u"e"))->rest, 7);
  EXPECT_EQ(Text8(line(u"rest").text), "7.0");
  line(u"rest").set(String(u"-2.5"), QUIET);
  w.onField();
  EXPECT_EQ(scenario.events.find(String(u"e"))->rest, -2);
  w.get<ComboBox>(u"target", GO_COMBOBOX).set(6, QUIET);
  w.onField();
  EXPECT_EQ(scenario.events.find(String(u"e"))->target, EVENT_TARGET_LOCATION);
}

TEST_F(EventsEditor, TheFirstLineOfTheConversationShowsAndAnUnknownOneStaysInTheDataMode) {
  talk(u"talk", u"");
  create(u"e", u"E");
  select(u"e");
  line(u"c_key").set(String(u"talk"), QUIET);
  w.onField();
  EXPECT_EQ(Text8(w.get<TextBox>(u"text", GO_TEXTBOX).text), "Hello");
  // The mode is set to 18 first, so that a jump to a conversation the scenario lacks can be seen
  // to leave it as it was.
  setMode(18);
  line(u"c_key").set(String(u"nothing"), QUIET);
  w.onField();
  w.onMoveTo();
  EXPECT_EQ(currentMode, modeOfId(18));
  EXPECT_EQ(Text8(w.get<TextBox>(u"text", GO_TEXTBOX).text), "");
}

TEST_F(EventsEditor, RemoveLeavesAnEmptyCopyThatWritesNothing) {
  create(u"a", u"A");
  create(u"b", u"B");
  select(u"a");
  w.onRemove();
  EXPECT_FALSE(scenario.events.contains(String(u"a")));
  EXPECT_EQ(Text8(w.workingCopy.key), "");
  // The copy's key is empty after the removal, so the edit finds no record to go to and the other
  // event keeps its name.
  line(u"name").set(String(u"Changed"), QUIET);
  w.onField();
  EXPECT_EQ(Text8(scenario.events.find(String(u"b"))->name), "B");
  // The second call finds learnRecipe already there and adds nothing, so the count is 2: "b" and
  // the default event.
  w.onDefault();
  w.onDefault();
  ASSERT_NE(scenario.events.find(String(u"learnRecipe")), nullptr);
  EXPECT_EQ(scenario.events.find(String(u"learnRecipe"))->lock, 1);
  EXPECT_EQ(scenario.events.count(), 2);
}

TEST_F(EventsEditor, AnExportFollowsConversationsScriptsAndTimersEachOnce) {
  event(u"e1", u"c1");
  event(u"e2", u"c2");
  event(u"e3", u"c3");  // reached by nothing
  talk(u"c1", u"s1");
  talk(u"c2", u"s3");
  talk(u"c3", u"");
  // From e1 the path is c1, then s1, which names e2, s2 and itself; e2 leads on to c2 and s3, and
  // s3 back to c1. The circles end because an entry is taken once, and "timerscript" in small
  // letters does no harm.
  script(u"s1", "TimerEvent(\"e2\", 5)\nTimerScript(\"s2\")\ntimerscript(\"s1\")");
  // Two scripts naming each other, and a call naming nothing.
  script(u"s2", "TimerScript(\"s1\")\nTimerConversation(\"none\")");
  script(u"s3", "TimerConversationLikeEvent(\"c1\")");
  w.workingCopy = *scenario.events.find(String(u"e1"));
  guiEditorEventsSave.open(false);
  const Memc<HubElem> &rows = guiEditorEventsSave.rows;
  // An entry reached from another is listed before it: e2 before e1, c2 before c1, and s1 last.
  // The event e3 and its conversation c3 are absent, as no entry leads to them.
  EXPECT_EQ(RowKeys(rows, EVENT_FILE_EVENT), (std::vector<std::string>{"e2", "e1"}));
  EXPECT_EQ(RowKeys(rows, EVENT_FILE_CONVERSATION), (std::vector<std::string>{"c2", "c1"}));
  EXPECT_EQ(RowKeys(rows, EVENT_FILE_SCRIPT), (std::vector<std::string>{"s2", "s3", "s1"}));
  for (const HubElem &r : rows) EXPECT_TRUE(r.marked);
  // The quoted parts are joined with nothing between them, and the text outside the quotes is
  // dropped.
  EXPECT_EQ(Text8(quotedText(String(u"Call(\"ab\", \"cd\")"))), "abcd");
}

TEST_F(EventsEditor, AllRowsUnmarkedGiveTheVersionAlone) {
  GuiTest::CurrentFolder folder;
  event(u"e1", u"c1");
  talk(u"c1", u"");
  w.workingCopy = *scenario.events.find(String(u"e1"));
  guiEditorEventsSave.open(false);
  // Rows start marked, so one toggle unmarks each of them.
  for (HubElem &r : guiEditorEventsSave.rows) r.toggle();
  ASSERT_TRUE(saveEventFile(u"none.event"));
  File f;
  ASSERT_TRUE(f.read(String(u"none.event")));
  // Only the four bytes of the version are left. Such a file still loads, and gives no rows.
  EXPECT_EQ(f.size(), 4);
  EXPECT_TRUE(loadEventFile(u"none.event"));
  EXPECT_EQ(guiEditorEventsLoad.rows.count(), 0);
}

TEST_F(EventsEditor, SavedFilesReadBackWholeAndEachLoadListsItsOwnEntries) {
  GuiTest::CurrentFolder folder;
  // Many fields get a value of their own, so that one lost on the way through the file shows up in
  // the comparison of bytes below.
  EventDef &e = event(u"e1", u"c1");
  e.name = u"Event";
  e.condition = u"Gold() > 5";
  e.extraEfect = u"x()";
  e.ignore = u"y()";
  e.canBeignored = 1;
  e.ignoreWait = 3.5f;
  e.minFame = 40;
  e.target = EVENT_TARGET_ROAD;
  e.extra = u"ex";
  e.specific = u"sp";
  e.showP = e.lock = e.force = 1;
  e.weight = 60;
  e.rest = 9;
  e.swName = u"sw";
  e.swDesc = u"desc";
  e.swIcon = u"si";
  e.cmdIcon = u"ci";
  Conversation &c = talk(u"c1", u"s1");
  c.lines.find(String(u"l1"))->answers.add(String(u"l1"));
  *c.lines.find(String(u"l1"))->variants.getOrCreate(String(u"german")) = u"Hallo";
  script(u"s1", "editedValue = 7");
  w.workingCopy = e;
  save(u"one.event", false);
  // A read script is compiled from its source at once; so is the one compared with it.
  scriptRunner.compile(*scenario.scripts.find(String(u"s1")));
  const std::vector<Byte> before = Saved(scenario);

  Clear();
  ASSERT_TRUE(loadEventFile(u"one.event"));
  // One event, one conversation and one script. Loading only lists them; the scenario changes with
  // importMarked.
  EXPECT_EQ(guiEditorEventsLoad.rows.count(), 3);
  guiEditorEventsLoad.importMarked();
  EXPECT_EQ(Saved(scenario), before);
  const EventDef &back = *scenario.events.find(String(u"e1"));
  // The condition travels with the event.
  EXPECT_EQ(Text8(back.condition), "Gold() > 5");
  EXPECT_EQ(back.weight, 60);
  EXPECT_EQ(back.rest, 9);
  EXPECT_EQ(Text8(scenario.conversations.find(String(u"c1"))->name), "N c1");

  // A second file lists only what it holds.
  Clear();
  event(u"e2", u"");
  w.workingCopy = *scenario.events.find(String(u"e2"));
  save(u"two.event", false);
  ASSERT_TRUE(loadEventFile(u"two.event"));
  // The three rows of the first file must be gone, which shows that a load replaces the list
  // instead of adding to it.
  ASSERT_EQ(guiEditorEventsLoad.rows.count(), 1);
  EXPECT_EQ(Text8(guiEditorEventsLoad.rows[0].key), "e2");
}

TEST_F(EventsEditor, AnImportedScriptRunsItsImportedCode) {
  GuiTest::CurrentFolder folder;
  event(u"e1", u"c1");
  talk(u"c1", u"s1");
  script(u"s1", "editedValue = 2");
  w.workingCopy = *scenario.events.find(String(u"e1"));
  save(u"s.event", false);
  Script &mine = *scenario.scripts.find(String(u"s1"));
  // The source is changed and run so that the record holds a compiled chunk giving 1. The import
  // has to replace that chunk along with the source, or the last run would still give 1 instead of
  // 2.
  mine.source = "editedValue = 1";
  scriptRunner.run(mine);  // compiled: the record holds the chunk of its old code
  ASSERT_EQ(scriptRunner.getGlobalInt("editedValue"), 1);
  ASSERT_TRUE(loadEventFile(u"s.event"));
  guiEditorEventsLoad.importMarked();
  scriptRunner.run(*scenario.scripts.find(String(u"s1")));
  EXPECT_EQ(scriptRunner.getGlobalInt("editedValue"), 2);
}

TEST_F(EventsEditor, AFileCutAtAnyByteImportsNothing) {
  GuiTest::CurrentFolder folder;
  event(u"e1", u"").name = u"Cut";
  w.workingCopy = *scenario.events.find(String(u"e1"));
  save(u"whole.event", false);
  File whole;
  ASSERT_TRUE(whole.read(String(u"whole.event")));
  std::vector<Byte> bytes(size_t(whole.size()));
  whole.get(bytes.data(), whole.size());
  // An unknown kind after a sound record damages the file too.
  std::vector<Byte> unknown = bytes;
  for (Byte b : {Byte(2), Byte(0), Byte(0), Byte(0)}) unknown.push_back(b);

  Clear();
  const std::vector<Byte> before = Saved(scenario);
  std::vector<std::vector<Byte>> damaged = {unknown};
  // The cuts go from 0 bytes to one less than the whole, so the complete file is not among the
  // damaged ones.
  for (size_t cut = 0; cut < bytes.size(); ++cut) damaged.emplace_back(bytes.begin(), bytes.begin() + long(cut));
  for (size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(i);
    File out;
    out.writeMem();
    // An empty cut has no data to point at, so nothing is put and the file is written with no
    // bytes.
    if (!damaged[i].empty()) out.put(damaged[i].data(), Long(damaged[i].size()));
    out.pos(0);
    ASSERT_TRUE(CopyToSafe(out, String(u"cut.event")));
    // A file of the version alone is sound and holds nothing.
    EXPECT_EQ(loadEventFile(u"cut.event"), damaged[i].size() == 4);
    EXPECT_EQ(guiEditorEventsLoad.rows.count(), 0);
    // Importing after a refused load must find nothing to bring in, so no rows of an earlier file
    // or of the readable part may remain.
    guiEditorEventsLoad.importMarked();
    EXPECT_EQ(Saved(scenario), before);
  }
}
}  // namespace
